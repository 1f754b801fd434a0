#!/usr/bin/env bash
# Checks that our own C++ sources (engine/, editor/, tests/, bench/, tools/)
# are formatted as .clang-format says, with Debian 12's clang-format 14:
# prints each place that differs and fails. Build folders, generated files
# and the framework's sources lie outside these folders.
#
#   tools/check-format.sh [--fix]     (--fix reformats the files instead)
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=clang-format-14
command -v "$clang_format" >/dev/null || bash tools/setup.sh

mode=(--dry-run --Werror)
case "${1:-}" in
    "") ;;
    --fix) mode=(-i) ;;
    *)
        echo "usage: tools/check-format.sh [--fix]" >&2
        exit 2
        ;;
esac

folders=(engine editor tests bench tools)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # What git tracks, so a scratch file never fails the check.
    mapfile -t sources < <(git ls-files -- "${folders[@]}" | grep -E '\.(c|cc|cpp|h|hpp|mm)$')
else
    mapfile -t sources < <(find "${folders[@]}" -type f \
        \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.mm' \) | sort)
fi

"$clang_format" "${mode[@]}" "${sources[@]}"
echo "check-format: ${#sources[@]} files ${1:+re}formatted as .clang-format says"
