#!/usr/bin/env bash
# Redraws every picture in the README, in docs/:
# - how the pedal sounds, drawn from the engine itself by tools/curves/:
#   curves-voices.png (the clipping stage's input-to-output curves for the
#   three voices) and curves-tone.png (the tone control's frequency response);
# - the window, drawn by tools/screenshot/ the way the snapshot tests draw
#   the editor, with the plug-in's pictures: the pedal at each window size
#   (editor-small.png, editor.png, editor-large.png) and, at the Medium size,
#   the preset browser, the name prompt of "Save", and the help and about
#   panels. The screenshots are taken with a home folder of their own, so
#   they never show the user's own presets.
# Builds only the two tools, in the Release build folder that
# tools/build-and-install.sh uses. Commit the pictures after a change to the
# circuit model, the pictures or the editor's look.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

bash tools/setup.sh

share_compile_cache
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build" --target tarnhowl_curves tarnhowl_screenshot

"$build/tools/curves/tarnhowl_curves" docs

screenshot="$PWD/$build/tools/screenshot/Screenshot.bundle/Contents/x86_64-linux/tarnhowl_screenshot"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

pictures=(
    editor-small:Small:editor editor:Medium:editor editor-large:Large:editor
    preset-browser:Medium:browser name-prompt:Medium:name-prompt
    help:Medium:help about:Medium:about
)
for picture in "${pictures[@]}"; do
    IFS=: read -r name size view <<< "$picture"
    HOME="$home" on_display "$screenshot" "docs/$name.png" "$size" "$view"
done
