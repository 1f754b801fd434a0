#!/usr/bin/env bash
# Redraws the README's pictures of how the pedal sounds from the engine itself:
# docs/curves-voices.png (the clipping stage's input-to-output curves for the
# three voices) and docs/curves-tone.png (the tone control's frequency
# response). Builds only the drawing tool, in the Release build folder that
# tools/build-and-install.sh uses. Commit the two pictures after a change to
# the circuit model.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build" --target tarnhowl_curves

"$build/tools/curves/tarnhowl_curves" docs
