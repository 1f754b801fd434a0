#!/usr/bin/env bash
# Installs what is needed, builds the plug-in and every test program (Debug,
# so JUCE's assertions are live and fail the tests), and runs the whole suite.
# Windows, menus and focus need a display: the suite runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build="${TARNHOWL_TEST_BUILD_DIR:-build/debug}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNHOWL_BUILD_TESTS=ON "$@"
cmake --build "$build"

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
