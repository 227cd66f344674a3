#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows build of pik-calc needs: the MinGW-w64
# cross compiler (the -posix variant: the -win32 one has no std::thread), Wine to run
# the cross-built tests, and GoogleTest's sources to build it for MinGW.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    wine wine64
    googletest nlohmann-json3-dev cmake ninja-build zip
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
