#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded number of
# inputs, starting from a copy of its seed corpus so the repository's stays as
# it is. Exits non-zero when a target crashes or a sanitizer reports.
#
# Usage: scripts/fuzz.sh [build-dir]   (default: build-fuzz in the repository root)
# PIK_FUZZ_RUNS: inputs per target (default 20000).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-fuzz}"
runs="${PIK_FUZZ_RUNS:-20000}"
targets=(read_number_fuzz calculate_fuzz sweep_text_fuzz tolerance_text_fuzz batch_line_fuzz solve_text_fuzz)

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIK_BUILD_FUZZ=ON -DPIK_BUILD_GUI=OFF -DPIK_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
    ${PIK_WERROR:+-DPIK_WERROR=$PIK_WERROR}
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
    corpus="$work/$target"
    cp -r "$root/fuzz/corpus/$target" "$corpus"
    echo "== $target: $runs runs"
    # A crashing input is kept in the build directory as <target>-crash-<sha1>.
    "$build/fuzz/$target" -runs="$runs" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$target-" "$corpus"
done
