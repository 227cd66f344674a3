#!/usr/bin/env bash
# Tolerance studies whose every sample passes its checks, two pik-calc builds
# side by side in one run, alternating run by run so that both see the same
# machine load:
# microseconds a sample (the median of RUNS whole runs, start-up included) on
# one thread and on 8, the ratio before / after, and the after build's 8
# threads against its one.
# Usage: bench/tolerance_versus.sh BEFORE/pik-calc AFTER/pik-calc [SAMPLES [RUNS]]
#        (SAMPLES: 1000000, RUNS: 5)
set -euo pipefail
# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
before="$1"
after="$2"
samples="${3:-1000000}"
runs="${4:-5}"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# per_sample JOBS ARGS...: the median microseconds a sample of each build,
# "BEFORE AFTER", the two builds' runs taken in turn so that a change in the
# machine's load between them falls on both alike.
per_sample() {
    local jobs=$1 b a
    shift
    local times_b=() times_a=()
    for ((r = 0; r < runs; ++r)); do
        times_b+=("$(micros "$before" --separator=. --jobs="$jobs" --samples="$samples" "$@")")
        times_a+=("$(micros "$after" --separator=. --jobs="$jobs" --samples="$samples" "$@")")
    done
    b=$(printf '%s\n' "${times_b[@]}" | median | awk -v n="$samples" '{ printf "%.3f", $1 / n }')
    a=$(printf '%s\n' "${times_a[@]}" | median | awk -v n="$samples" '{ printf "%.3f", $1 / n }')
    echo "$b $a"
}

study() {  # study NAME ARGS...
    local name="$1" b1 a1 b8 a8
    shift
    read -r b1 a1 < <(per_sample 1 "$@")
    read -r b8 a8 < <(per_sample 8 "$@")
    awk -v n="$name" -v b1="$b1" -v a1="$a1" -v b8="$b8" -v a8="$a8" 'BEGIN {
        printf "%s\n  1 thread:  before %.3f us  after %.3f us  ratio %.2fx\n", n, b1, a1, b1 / a1
        printf "  8 threads: before %.3f us  after %.3f us  ratio %.2fx\n", b8, a8, b8 / a8
        printf "  after, 8 threads against 1: %.2fx\n", a1 / a8 }'
}

echo "$samples samples a run, median of $runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
study "mains --Ed=200 --tolerance=R=10,L=5,Ed=10,Ri=20 (0 % failed)" \
    --Ed=200 --tolerance=R=10,L=5,Ed=10,Ri=20
study "capacitor --C=500 --UC=200 --tolerance=C=10,L=5,UC=10,R=10 (0 % failed)" \
    --source=capacitor --C=500 --UC=200 --tolerance=C=10,L=5,UC=10,R=10
