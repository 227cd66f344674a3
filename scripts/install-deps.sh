#!/usr/bin/env bash
# Installs the Debian 12 packages PIK needs to build, test and run, the Windows
# leg's included; with --windows only the Windows leg's (scripts/windows.sh).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

# The Windows build of pik-calc: the MinGW-w64 cross compiler (the -posix
# variant: the -win32 one has no std::thread), Wine to run the cross-built
# tests, and GoogleTest's sources to build it for MinGW.
windows_packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    wine wine64
    googletest nlohmann-json3-dev cmake ninja-build zip
)

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-format clang-tidy-14 python3-mpmath
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-gtk-platformtheme
    nlohmann-json3-dev libicu-dev
    xvfb xauth x11-utils imagemagick openbox xdotool
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-noto-core libxcb1-dev
    help2man po4a gettext man-db groff-base lintian appstream desktop-file-utils bash-completion
    librsvg2-bin poppler-utils qt6-translations-l10n
    dpkg-dev fakeroot file
    locales python3 jq parallel python3-jsonschema
    slurmctld slurmd slurm-client munge
    "${windows_packages[@]}"
)
[ "${1:-}" = --windows ] && packages=("${windows_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = --windows ] && exit 0

# The Russian documents' examples and the locale tests run under ru_RU.UTF-8
# and de_DE.UTF-8 (two comma locales); glibc needs them generated.
for name in ru_RU de_DE; do
    locale -a | grep -qx "$name.utf8" && continue
    $sudo sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    regenerate=1
done
[ -n "${regenerate:-}" ] && $sudo locale-gen >/dev/null
exit 0
