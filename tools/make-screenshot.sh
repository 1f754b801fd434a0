#!/usr/bin/env bash
# Redraws the README's picture of the editor, docs/editor.png: the editor at
# its Medium size with the plug-in's pictures, drawn the way the snapshot
# tests draw it. Builds only the screenshot tool, in the Release build folder
# that tools/build-and-install.sh uses. Commit the picture after a change to
# the pictures or to the editor's look.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build" --target tarnhowl_screenshot

xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tools/screenshot/Screenshot.bundle/Contents/x86_64-linux/tarnhowl_screenshot" docs/editor.png Medium
