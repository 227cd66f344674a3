#!/usr/bin/env bash
# Installs the Debian 12 packages PIK needs to build, test and run.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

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
)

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

# The Russian documents' examples and the locale tests run under ru_RU.UTF-8
# and de_DE.UTF-8 (two comma locales); glibc needs them generated.
for name in ru_RU de_DE; do
    locale -a | grep -qx "$name.utf8" && continue
    $sudo sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    regenerate=1
done
[ -n "${regenerate:-}" ] && $sudo locale-gen >/dev/null

# The Windows leg of the tests (scripts/windows.sh): the cross compiler and Wine,
# listed in one place.
"$(dirname "$0")/install-windows-deps.sh"
exit 0
