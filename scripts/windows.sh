#!/usr/bin/env bash
# The Windows build of pik-calc: installs what is missing, cross-builds it with
# MinGW-w64 into build-windows/, runs its tests under Wine (against the Linux
# build in ${PIK_BUILD_DIR:-build}, which must exist) and makes
# build-windows/pik-<version>-win64.zip with its SHA-256 beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows
linux_build=${PIK_BUILD_DIR:-build}
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DPIK_LINUX_PIK_CALC="$PWD/$linux_build/cli/pik-calc" ${PIK_WERROR:+-DPIK_WERROR=$PIK_WERROR}
cmake --build build-windows
# Wine itself now and then fails a run that passes on the next try (seen: an
# exe that exits 1 with no output, a gone pipe reader not reported as such),
# so a test that fails is run once more; one that fails twice fails the leg.
ctest --test-dir build-windows -j8 --output-on-failure --repeat until-pass:2
(cd build-windows && cpack -G ZIP >/dev/null)
zip=$(ls build-windows/pik-*-win64.zip)
(cd build-windows && sha256sum "$(basename "$zip")" > "$(basename "$zip").sha256")
echo "$zip"
cat "$zip.sha256"
