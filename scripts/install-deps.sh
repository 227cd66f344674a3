#!/usr/bin/env bash
# Installs the Debian 12 packages PIK needs to build, test and run.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-format
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-gtk-platformtheme
    nlohmann-json3-dev
    xvfb xauth x11-utils imagemagick openbox xdotool
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-noto-core libxcb1-dev
    help2man man-db groff-base lintian appstream desktop-file-utils bash-completion
    dpkg-dev fakeroot file
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
