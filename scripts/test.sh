#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ (Release) and runs every test suite.
# PIK_WERROR=ON makes compiler warnings errors (CI sets it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIK_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${PIK_WERROR:+-DPIK_WERROR=$PIK_WERROR}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
