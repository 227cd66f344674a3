#!/usr/bin/env bash
# A batch of today's options (mains and capacitor lines at the initial texts,
# on one thread) through two builds of pik-calc, run alternately; prints the
# best time of each and their ratio, so that a change can be shown to keep a
# batch line as fast as before.
# Usage: bench/batch_versus.sh <pik-calc before> <pik-calc after> [lines] [rounds]
set -euo pipefail
# shellcheck source=bench/mixed_batch_lines.sh
source "$(dirname "$0")/mixed_batch_lines.sh"
# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
before="$1"
after="$2"
lines="${3:-20000}"
rounds="${4:-7}"
input="$(mktemp)"
trap 'rm -f "$input"' EXIT
mixed_batch_lines "$lines" >"$input"
batch_seconds() { seconds "$1" --batch --jobs=1 --separator=. <"$input"; }
best_before=1e9 best_after=1e9
for ((r = 0; r < rounds; ++r)); do
    b=$(batch_seconds "$before")
    a=$(batch_seconds "$after")
    best_before=$(awk -v x="$b" -v y="$best_before" 'BEGIN { print (x < y ? x : y) }')
    best_after=$(awk -v x="$a" -v y="$best_after" 'BEGIN { print (x < y ? x : y) }')
done
awk -v b="$best_before" -v a="$best_after" -v n="$lines" \
    'BEGIN { printf "%d lines, best of the rounds: before %.3f s, after %.3f s, after/before %.3f\n", n, b, a, a / b }'
