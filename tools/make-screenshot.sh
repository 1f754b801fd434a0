#!/usr/bin/env bash
# Redraws the README's pictures of the editor, drawn the way the snapshot
# tests draw it, with the plug-in's pictures: the pedal at each window size
# (docs/editor-small.png, docs/editor.png, docs/editor-large.png), and at the
# Medium size the preset browser, the name prompt of "Save", and the help and
# about panels. Builds only the screenshot tool, in the Release build folder
# that tools/build-and-install.sh uses. The tool runs with a home folder of
# its own, so the pictures never show the user's own presets. Commit the
# pictures after a change to the pictures or to the editor's look.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build" --target tarnhowl_screenshot

screenshot="$PWD/$build/tools/screenshot/Screenshot.bundle/Contents/x86_64-linux/tarnhowl_screenshot"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

for picture in editor-small:Small:editor editor:Medium:editor editor-large:Large:editor \
               preset-browser:Medium:browser name-prompt:Medium:name-prompt \
               help:Medium:help about:Medium:about; do
    IFS=: read -r name size view <<< "$picture"
    HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "$screenshot" "docs/$name.png" "$size" "$view"
done
