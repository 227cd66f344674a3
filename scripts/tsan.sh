#!/usr/bin/env bash
# Builds the threaded parts (the ordered engine, the design studies and
# pik-calc's --jobs) with GCC under ThreadSanitizer and runs their suites: a
# data race or a lock-order inversion fails the run. Only these suites: the
# rest of the program runs on one thread, and the sanitizer costs time.
#
# Usage: scripts/tsan.sh [build-dir]   (default: build-tsan in the repository root)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tsan}"
suites=(study_ordered_engine_test study_tolerance_study_test sweep_command_test
        tolerance_command_test cli_batch_jobs_test cli_sweep_command_test cli_tolerance_command_test)

CC=gcc CXX=g++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DPIK_SANITIZE_THREAD=ON -DPIK_BUILD_GUI=OFF -DPIK_BUILD_BENCH=OFF \
    ${PIK_WERROR:+-DPIK_WERROR=$PIK_WERROR}
cmake --build "$build" --target pik-calc "${suites[@]}"
# A report makes the process exit non-zero; halt_on_error stops at the first.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
pattern="^($(IFS='|'; echo "${suites[*]}"))\$"
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$(nproc)" -R "$pattern"
