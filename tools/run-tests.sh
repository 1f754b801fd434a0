#!/usr/bin/env bash
# Installs what is needed, builds the plug-in and every test program, and runs
# the whole suite. Windows, menus and focus need a display: the suite runs
# under xvfb-run.
#
#   tools/run-tests.sh [BUILD_TYPE] [CMake options...]
#
# BUILD_TYPE is Debug (the default: JUCE's assertions are live and fail the
# tests), Release (what ships and what the benchmarks measure) or
# RelWithDebInfo. The build goes to build/<build type in lower case>, or to
# TARNHOWL_TEST_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

type=Debug
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    type="$1"
    shift
fi
case "$type" in
    Debug | Release | RelWithDebInfo | MinSizeRel) ;;
    *) echo "run-tests: unknown build type '$type'" >&2; exit 2 ;;
esac

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build="${TARNHOWL_TEST_BUILD_DIR:-build/${type,,}}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTARNHOWL_BUILD_TESTS=ON "$@"
cmake --build "$build"

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
