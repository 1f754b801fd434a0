#!/usr/bin/env bash
# Installs what is needed, builds the plug-in and every test program, and runs
# the whole suite. Windows, menus and focus need a display: the suite runs
# under xvfb-run.
#
#   tools/run-tests.sh [BUILD_TYPE] [--asan | --tsan] [CMake options...]
#
# BUILD_TYPE is Debug (the default: JUCE's assertions are live and fail the
# tests), Release (what ships and what the benchmarks measure),
# RelWithDebInfo or MinSizeRel.
#
# --asan builds with AddressSanitizer and UndefinedBehaviorSanitizer, --tsan
# with ThreadSanitizer (it cannot be combined with the others); any report
# fails the run, except the framework's own race named in tests/host/tsan.supp.
# Both build only what the suite runs (tarnhowl_test_programs), not the
# benchmarks or the other tools.
#
# The build goes to build/<name>: the build type in lower case (build/debug,
# build/release), the sanitizer for its Debug build (build/asan, build/tsan),
# both joined for another type (build/asan-release); or to
# TARNHOWL_TEST_BUILD_DIR. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# limit the jobs of the build and of the run (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

usage() # exit code
{
    sed -n 's/^#   \(tools\/run-tests.sh .*\)/usage: \1/p' "$0" >&2
    exit "$1"
}

type=Debug
sanitizer=
cmake_options=()
for argument in "$@"; do
    case "$argument" in
        Debug | Release | RelWithDebInfo | MinSizeRel) type="$argument" ;;
        --asan | --tsan)
            if [ -n "$sanitizer" ] && [ "$sanitizer" != "${argument#--}" ]; then
                echo "run-tests: --asan and --tsan are builds of their own, give one" >&2
                exit 2
            fi
            sanitizer="${argument#--}"
            ;;
        -h | --help) usage 0 ;;
        -*) cmake_options+=("$argument") ;;
        *)
            echo "run-tests: unknown build type '$argument'" >&2
            usage 2
            ;;
    esac
done

bash tools/setup.sh

share_compile_cache
name="${type,,}"
targets=()
case "$sanitizer" in
    "")
        sanitize=OFF
        ;;
    asan)
        sanitize=ON
        targets=(--target tarnhowl_test_programs)
        export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        ;;
    tsan)
        sanitize=thread
        targets=(--target tarnhowl_test_programs)
        # Every report is printed (halt_on_error=0); a program that saw one
        # exits with 66, which fails its test. The render programs the host
        # tests start inherit these options.
        export TSAN_OPTIONS="suppressions=$PWD/tests/host/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4"
        ;;
esac
if [ -n "$sanitizer" ]; then
    name="$sanitizer"
    [ "$type" = Debug ] || name="$sanitizer-${type,,}"
fi
build="${TARNHOWL_TEST_BUILD_DIR:-build/$name}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTARNHOWL_BUILD_TESTS=ON \
    -DTARNHOWL_SANITIZE="$sanitize" "${cmake_options[@]}"
cmake --build "$build" "${targets[@]}"

on_display ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
