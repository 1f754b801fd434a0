#!/usr/bin/env bash
# Validates the built VST3 and LV2 bundles with pluginval (Tracktion's plug-in
# validator) at strictness level 10, editor tests included, under xvfb-run.
#
#   tools/run-pluginval.sh [PLUGINVAL [BUILD_DIR]]
#
# PLUGINVAL is the pluginval binary (default: the PLUGINVAL environment
# variable). BUILD_DIR is a CMake build folder of this project (default:
# build/debug, the test build of tools/run-tests.sh); its bundles are brought
# up to date first. A format passes when pluginval exits with 0 and prints no
# "!!! Test" line; any failure fails the script. The full logs, with the
# random seed to repeat a run (--random-seed), go to BUILD_DIR/pluginval/.
#
# pluginval finds LV2 plug-ins only in ~/.lv2 and the system folders, so it
# runs with HOME (and XDG_CONFIG_HOME) in a temporary folder whose .lv2/
# holds a copy of the bundle; the plug-in's presets file is written there
# too, never into the user's own folders.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

pluginval="${1:-${PLUGINVAL:-}}"
build="${2:-build/debug}"

if [ -z "$pluginval" ] || [ ! -x "$pluginval" ]; then
    echo "run-pluginval: give the pluginval binary as first argument or in PLUGINVAL" >&2
    exit 2
fi
pluginval="$(cd "$(dirname "$pluginval")" && pwd)/$(basename "$pluginval")"

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "run-pluginval: $build is not a build folder (build first, e.g. bash tools/run-tests.sh)" >&2
    exit 2
fi
build="$(cd "$build" && pwd)"
share_compile_cache
config="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
cmake --build "$build" --target Tarnhowl2_VST3 Tarnhowl2_LV2

artefacts="$build/Tarnhowl2_artefacts/${config:-Release}"
vst3="$artefacts/VST3/Tarnhowl 2.vst3"
lv2="$artefacts/LV2/Tarnhowl 2.lv2"
lv2_uri="$(awk '/^</ { subject = $1 } /a lv2:Plugin/ { gsub(/[<>]/, "", subject); print subject; exit }' "$lv2/manifest.ttl")"

logs="$build/pluginval"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$logs" "$home/.lv2" "$home/.config"
cp -R "$lv2" "$home/.lv2/"

# pluginval also reads its options from the environment; none may drop tests.
unset SKIP_GUI_TESTS DISABLED_TESTS

status=0
validate() # format, what to validate
{
    local format="$1" target="$2" log="$logs/$1.log" code=0
    echo "== pluginval $format: $target"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        on_display "$pluginval" --strictness-level 10 --timeout-ms 120000 --validate "$target" >"$log" 2>&1 || code=$?

    local ran failed
    ran="$(grep -c '^Starting tests in: pluginval / ' "$log" || true)"
    failed="$(grep -c '^!!! Test' "$log" || true)"
    echo "   $ran test groups: $(sed -n 's/^Starting tests in: pluginval \/ \(.*\)\.\.\.$/\1/p' "$log" \
        | sed 's/^Scan for plugins located in: .*/Scan/' | paste -sd ',' | sed 's/,/, /g')"
    grep -E '^!!! WARNING|^INFO:|JUCE Assertion failure' "$log" | sort | uniq -c \
        | sed -E 's/^ *([0-9]+) (.*)/   \2 (x\1)/' || true

    if [ "$code" -ne 0 ] || [ "$failed" -ne 0 ] || [ "$ran" -eq 0 ]; then
        echo "run-pluginval: $format FAILED (exit code $code), see $log" >&2
        grep -E -A 12 '^!!! Test' "$log" >&2 || tail -n 40 "$log" >&2
        status=1
    else
        echo "   $format passed"
    fi
}

validate VST3 "$vst3"
validate LV2 "$lv2_uri"

exit "$status"
