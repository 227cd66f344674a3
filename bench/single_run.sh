#!/usr/bin/env bash
# Whole single runs of two pik-calc builds side by side, in one run and
# alternating so that both see the same machine load: the median wall time of
# RUNS runs of each, from fork to exit, for the default mains circuit and the
# default capacitor bank, as the ratio after / before. Both builds must write
# the same bytes (the clock: bench/wall_clock.sh).
#
# usage: bench/single_run.sh BEFORE/pik-calc AFTER/pik-calc [RUNS]   (default 30)
# Exits 1 when a ratio is above the target of 0.50 or the outputs differ.
set -euo pipefail
before=$1 after=$2 runs=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
# The separator from the environment, as a user's run finds it.
for circuit in "" "--source=capacitor"; do
    read -ra args <<<"$circuit"
    "$before" "${args[@]}" >"$work/before.out" 2>&1 || true
    "$after" "${args[@]}" >"$work/after.out" 2>&1 || true
    if ! cmp -s "$work/before.out" "$work/after.out"; then
        echo "pik-calc ${circuit:-(defaults)}: OUTPUT DIFFERS"
        status=1
    fi
    : >"$work/before.times"
    : >"$work/after.times"
    for ((i = 0; i < runs; i++)); do
        micros "$before" "${args[@]}" >>"$work/before.times"
        micros "$after" "${args[@]}" >>"$work/after.times"
    done
    b=$(median <"$work/before.times")
    a=$(median <"$work/after.times")
    awk -v c="${circuit:-(defaults)}" -v n="$runs" -v b="$b" -v a="$a" 'BEGIN {
        printf "single run %-20s median of %d: before %7.2f ms  after %7.2f ms  after/before %.2f (target <= 0.50)\n",
            c, n, b / 1000, a / 1000, a / b
        exit (a / b <= 0.50) ? 0 : 1
    }' || status=1
    # CPU time hardly depends on the machine's load, unlike the wall time.
    cpu_us c0 "$work/cpu"
    for ((i = 0; i < runs; i++)); do "$before" "${args[@]}" >/dev/null 2>&1 || true; done
    cpu_us c1 "$work/cpu"
    for ((i = 0; i < runs; i++)); do "$after" "${args[@]}" >/dev/null 2>&1 || true; done
    cpu_us c2 "$work/cpu"
    awk -v n="$runs" -v b="$((c1 - c0))" -v a="$((c2 - c1))" 'BEGIN {
        printf "  and its CPU time (user + system), mean of %d:  before %7.2f ms  after %7.2f ms  after/before %.2f\n",
            n, b / n / 1000, a / n / 1000, a / b }'
done
exit $status
