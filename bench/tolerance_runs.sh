#!/usr/bin/env bash
# Whole pik-calc runs of a million tolerance samples on 8 threads (median of 5,
# timed from outside), each with the share of its samples that failed their
# input checks: a failed sample never reaches the model and costs little, so
# a figure is honest only beside that share.
# Usage: bench/tolerance_runs.sh [path/to/pik-calc] [samples] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
calc="${1:-$root/build/cli/pik-calc}"
samples="${2:-1000000}"
runs="${3:-5}"

# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

study() {  # study NAME ARGS...
    local name="$1" failed t
    shift
    local run=("$calc" --separator=. --jobs=8 --samples="$samples" "$@")
    # The report's first line names the failed samples when there are any.
    failed=$("${run[@]}" | awk 'NR == 1 && / failed / { gsub(/[()]/, "", $5); print $5 " %"; found = 1 } END { if (!found) print "0 %" }')
    t=$(for ((r = 0; r < runs; ++r)); do seconds "${run[@]}"; done | median)
    printf '%-44s %8.3f s  failed %s\n' "$name" "$t" "$failed"
}

echo "$samples samples, --jobs=8, median of $runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
study "capacitor C=500 UC=200 (C,L,UC,R)" --source=capacitor --C=500 --UC=200 \
    --tolerance=C=10,L=5,UC=10,R=10
study "capacitor, initial texts (C,L,UC,R)" --source=capacitor --tolerance=C=10,L=5,UC=10,R=10
study "mains Ed=200 (R,L,Ed,Ri)" --Ed=200 --tolerance=R=10,L=5,Ed=10,Ri=20
