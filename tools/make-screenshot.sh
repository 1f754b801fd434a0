#!/usr/bin/env bash
# Redraws the README's pictures of the editor: docs/editor.png (the pedal),
# docs/preset-browser.png (the preset browser) and docs/name-prompt.png (the
# name prompt of "Save"), each at the Medium size with the plug-in's
# pictures, drawn the way the snapshot tests draw the editor. Builds only the
# screenshot tool, in the Release build folder that tools/build-and-install.sh
# uses. Commit the pictures after a change to the pictures or to the
# editor's look.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build" --target tarnhowl_screenshot

screenshot="$build/tools/screenshot/Screenshot.bundle/Contents/x86_64-linux/tarnhowl_screenshot"

for view in editor:editor preset-browser:browser name-prompt:name-prompt; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$screenshot" "docs/${view%%:*}.png" Medium "${view#*:}"
done
