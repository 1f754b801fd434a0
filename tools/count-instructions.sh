#!/usr/bin/env bash
# Instructions per sample of the circuit stages, counted by callgrind. Wall
# time is noisy on shared machines; this count is not.
#
# Builds the benchmarks Release in their own folder (BUILD_DIR, default
# build/bench), then runs each "count/" benchmark at two lengths, N and
# 2N samples, and prints (instructions(2N) - instructions(N)) / N, so that
# start-up, preparation and warm-up cancel out.
#
# Usage: tools/count-instructions.sh [filter regex on case names]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench}"
filter="${1:-.}"
source "$root/tools/lib.sh"
share_compile_cache "$root"

if [ "${SKIP_BUILD:-0}" != 1 ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTARNHOWL_BUILD_BENCH=ON -DTARNHOWL_BUILD_TESTS=OFF > /dev/null
    cmake --build "$build" --target tarnhowl_bench > /dev/null
fi

bench="$build/bench/tarnhowl_bench"

collected() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" \
        --benchmark_filter="^$1\$" 2>&1 >/dev/null \
        | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

printf '%-36s %12s\n' "case" "instr/sample"

"$bench" --benchmark_list_tests=true | grep '^count/' | grep -E "$filter" | while read -r name; do
    samples="${name##*samples:}"
    samples="${samples%%/*}"
    # Only the short run of each pair starts a line; its partner has twice the samples.
    long="${name/samples:$samples/samples:$((samples * 2))}"
    if ! "$bench" --benchmark_list_tests=true | grep -qx "$long"; then
        continue
    fi
    short_count="$(collected "$name")"
    long_count="$(collected "$long")"
    per_sample="$(awk -v a="$short_count" -v b="$long_count" -v n="$samples" 'BEGIN { printf "%.1f", (b - a) / n }')"
    printf '%-36s %12s\n' "${name%/samples:*}" "$per_sample"
done
