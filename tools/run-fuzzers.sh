#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded time.
# Exits non-zero on any crash, leak, sanitizer report or broken invariant.
#
#   tools/run-fuzzers.sh [seconds per target]     (default 30)
#
# Without clang it says so and does nothing. Findings are written to
# build/fuzz/findings/; the corpus grows in build/fuzz/corpus/.
set -euo pipefail

seconds="${1:-30}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
targets=(state presets_file)
source "$root/tools/lib.sh"
share_compile_cache "$root"

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
    echo "run-fuzzers: clang not found, fuzz targets not built" >&2
    exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNHOWL_BUILD_TESTS=OFF \
    -DTARNHOWL_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/#/tarnhowl_fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    log="$findings/run.log"

    echo "run-fuzzers: $target for ${seconds}s"
    if "$build/tests/fuzz/tarnhowl_fuzz_$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$root/tests/fuzz/seeds/$target" >"$log" 2>&1; then
        grep -E "^stat::number_of_executed_units|^Done" "$log" || true
    else
        echo "run-fuzzers: $target FAILED, see $log" >&2
        tail -n 60 "$log" >&2
        status=1
    fi
done

exit "$status"
