#!/usr/bin/env bash
# Plays the finished product end to end, as a player would: builds and
# installs it exactly as the README says (tools/build-and-install.sh), but
# into a temporary home so that nothing of the user's is touched, then runs
# tests/e2e/standalone_e2e.py on the installed Standalone app in a window on
# a display of its own. Arguments go to the e2e script (--artefacts DIR keeps
# the screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

home=$(mktemp -d -t tarnhowl-install-XXXXXX)
trap 'rm -rf "$home"' EXIT

# The compile cache stays where it is for the user.
CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
export CCACHE_DIR

began=$(date +%s)
if ! HOME="$home" bash tools/build-and-install.sh > "$home/install.log" 2>&1; then
    tail -n 60 "$home/install.log"
    echo "tools/build-and-install.sh failed"
    exit 1
fi
echo "built and installed into $home in $(($(date +%s) - began)) s"

python3 tests/e2e/standalone_e2e.py --app "$home/.local/bin/Tarnhowl 2" "$@"
