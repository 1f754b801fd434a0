#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Non-interactive and idempotent: packages already present are left alone.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev
    libxrandr-dev libxrender-dev libgl-dev libcurl4-openssl-dev
    lv2-dev lilv-utils jalv
    xvfb xauth fonts-dejavu-core
    xdotool x11-apps x11-utils openbox
    python3 librsvg2-bin fonts-dejavu-extra
    clang libclang-rt-14-dev
    clang-format-14   # CI's format check
    valgrind
    ladspa-sdk        # pluginval, built by CI, needs its header
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
