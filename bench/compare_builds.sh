#!/usr/bin/env bash
# Whole runs of two pik-calc builds side by side, in one run and alternating so
# that both see the same machine load, as ratios (before / after):
#   - a batch of mixed mains and capacitor lines on one thread;
#   - a 10,000-point sweep on 8 threads, and a 15,000- and a 500-point sweep on
#     8 threads against 1 (the after build);
#   - a tolerance study;
#   - a single run (median of 30 runs each, by bench/single_run.sh);
# and checks that both write the same bytes on 100,000 random batch lines.
# Needs only bash, awk and cmp.
# Usage: bench/compare_builds.sh BEFORE/pik-calc AFTER/pik-calc
set -euo pipefail
# shellcheck source=bench/mixed_batch_lines.sh
source "$(dirname "$0")/mixed_batch_lines.sh"
# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
before="$1"
after="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT


ratio() {  # ratio NAME BEFORE_S AFTER_S
    awk -v n="$1" -v b="$2" -v a="$3" 'BEGIN { printf "%-42s before %9.4f s  after %9.4f s  ratio %7.1fx\n", n, b, a, b / a }'
}

# Random batch lines: every source, values spread over the accepted ranges.
awk -v n=100000 'BEGIN {
    srand(20261222);
    for (i = 0; i < n; ++i) {
        src = (i % 2) ? "capacitor" : "mains";
        printf "%s\t%.4g\t%.4g\t%.4g\t%.4g\t%s\t%.4g\t%.4g\t%.4g\n", src,
            10 ^ (rand() * 4 - 3), 10 ^ (rand() * 4 - 5), 1 + rand() * 219, 10 ^ (rand() * 3 - 3),
            (rand() < 0.5) ? "10" : "30", 100 + rand() * 900, 1 + rand() * 299, 10 ^ (rand() * 3 - 3)
    } }' >"$work/random.tsv"
"$before" --batch --separator=. --jobs=4 <"$work/random.tsv" >"$work/before.out" 2>&1 || true
"$after" --batch --separator=. --jobs=4 <"$work/random.tsv" >"$work/after.out" 2>&1 || true
if cmp -s "$work/before.out" "$work/after.out"; then
    echo "100000 random batch lines: identical output ($(wc -c <"$work/after.out") bytes)"
else
    echo "100000 random batch lines: OUTPUT DIFFERS"; cmp "$work/before.out" "$work/after.out" || true
fi

mixed_batch_lines 4000 >"$work/mixed.tsv"
b=$(seconds "$before" --batch --separator=. --jobs=1 <"$work/mixed.tsv")
a=$(seconds "$after" --batch --separator=. --jobs=1 <"$work/mixed.tsv")
ratio "batch, 4000 mixed lines, 1 thread" "$b" "$a"

b=$(seconds "$before" --separator=. --jobs=8 --sweep=R=0.01:10:10000)
a=$(seconds "$after" --separator=. --jobs=8 --sweep=R=0.01:10:10000)
ratio "sweep, 10000 points, 8 threads" "$b" "$a"
for points in 15000 500; do
    one=$(seconds "$after" --separator=. --jobs=1 --sweep=R=0.01:10:$points)
    eight=$(seconds "$after" --separator=. --jobs=8 --sweep=R=0.01:10:$points)
    ratio "after: sweep $points points, 1 vs 8 threads" "$one" "$eight"
done

b=$(seconds "$before" --separator=. --jobs=1 --tolerance=L=5,R=5 --samples=20000)
a=$(seconds "$after" --separator=. --jobs=1 --tolerance=L=5,R=5 --samples=20000)
ratio "tolerance, 20000 mains samples, 1 thread" "$b" "$a"

# A single run lasts about as long as the two date(1) runs around it, so it is
# timed by a script of its own, with bash's clock.
"$(dirname "$0")/single_run.sh" "$before" "$after" 30 || true
