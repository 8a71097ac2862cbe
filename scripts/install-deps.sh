#!/usr/bin/env bash
# Installs what building, running and testing Kiv needs on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    cmake g++ make pkg-config lld
    qt6-base-dev libgl-dev libglx-dev libxkbcommon-dev
    libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation xvfb xauth x11-utils imagemagick
    clang-format hyperfine time
    libtomlplusplus-dev clang-14 libclang-rt-14-dev
    dbus dbus-x11 at-spi2-core libatspi2.0-dev xdotool
    orca python3-pyatspi python3-speechd speech-dispatcher speech-dispatcher-espeak-ng
    espeak-ng libao4
    libxml2-dev zlib1g-dev
    libssl-dev nlohmann-json3-dev
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ] || [ "${KIV_APT_UPDATE:-}" = 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    if [ "${#missing[@]}" -gt 0 ]; then
        "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
fi
