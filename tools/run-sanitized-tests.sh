#!/usr/bin/env bash
# Builds the plug-in and every test program a second time with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own,
# and runs the whole suite; any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build=build/asan

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNHOWL_BUILD_TESTS=ON -DTARNHOWL_SANITIZE=ON
cmake --build "$build" --target tarnhowl_test_programs

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
