#!/usr/bin/env bash
# Builds everything but the window and the benchmarks with GCC under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the test suites.
# Exits non-zero when a build step or a test fails.
#
# Usage: scripts/sanitize.sh [build-dir]   (default: build-asan in the repository root)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-asan}"

# -O1, as the sanitizers advise: fast enough, with exact stack traces.
CC=gcc CXX=g++ cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DPIK_SANITIZE=ON -DPIK_BUILD_GUI=OFF -DPIK_BUILD_BENCH=OFF ${PIK_WERROR:+-DPIK_WERROR=$PIK_WERROR}
cmake --build "$build" --parallel "$(nproc)"
# No tests found is a failure: a sanitizer run that runs nothing proves nothing.
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$(nproc)"
