#!/usr/bin/env bash
# Builds the plug-in and every test program with ThreadSanitizer, in a folder
# of its own, and runs the whole suite, host tests included. Any data race
# fails the run, except the framework's own one named in tests/host/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Every report is printed (halt_on_error=0); a program that saw one exits
# with 66, which fails its test. The render programs the host tests start
# inherit these options.
export TSAN_OPTIONS="suppressions=$PWD/tests/host/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4"
build=build/tsan

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNHOWL_BUILD_TESTS=ON -DTARNHOWL_SANITIZE=thread
cmake --build "$build" --target tarnhowl_test_programs

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
