#!/usr/bin/env bash
# Whole runs of `pik-calc --batch`, timed in one run so that the figures are
# ratios on the same machine under the same load:
#   - lines/s of --jobs=8 against --jobs=1 on the same 20,000 mixed lines
#     (calculations of both sources over a spread of values, failed checks,
#     texts that are not numbers, arithmetic faults, empty lines);
#   - optionally, --jobs=1 and the plain three-line output against another
#     build of pik-calc (say, of an earlier commit);
#   - the peak memory of --jobs=8 on a 5,000,000-line input streamed through
#     a pipe (one line in 20 calculates, the rest fail their check and cost
#     little, so the run takes a minute or so; the memory is the streaming's).
# Usage: bench/batch_jobs.sh [path/to/pik-calc] [path/to/baseline/pik-calc]
set -euo pipefail
# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
calc="${1:-$root/build/cli/pik-calc}"
baseline="${2:-}"
lines=20000
repeats=5
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The mixed lines, the same on every run (awk's generator with a fixed seed).
mixed_lines() {
    awk -v n="$1" 'BEGIN {
        srand(20261222)
        m[0] = "1"; m[1] = "2.5"; m[2] = "0.33"; m[3] = "4.7"; m[4] = "6.8"
        for (i = 0; i < n; i++) {
            k = int(rand() * 20)
            if (k == 0) { print ""; continue }
            if (k == 1) { print "mains\t0.1\t0.001\t230\t0.25\t10\t1000\t300\t0.15"; continue }
            if (k == 2) { print "capacitor\tx\t0.001\t220\t0.25\t10\t1000\t300\t0.15"; continue }
            if (k == 3) { print "mains\t1e3000\t0.001\t220\t0.25\t10\t1000\t300\t0.15"; continue }
            src = (rand() < 0.5) ? "mains" : "capacitor"
            printf "%s\t%se%d\t%se%d\t%d\t%se%d\t%d\t%d\t%d\t%se%d\n", src,
                m[int(rand() * 5)], int(rand() * 5) - 3, m[int(rand() * 5)], -int(rand() * 4) - 1,
                1 + int(rand() * 220), m[int(rand() * 5)], -int(rand() * 3) - 1,
                (rand() < 0.5) ? 10 : 30, 100 + int(rand() * 901), 1 + int(rand() * 300),
                m[int(rand() * 5)], -int(rand() * 3) - 1
        }
    }'
}

# Best wall time of $repeats runs of a command line, in seconds.
best_time() {
    local best="" t
    for ((r = 0; r < repeats; r++)); do
        t=$(seconds "$@")
        if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    echo "$best"
}

best_time_once() { seconds "$@"; }
min() { if [[ -z "$1" ]] || awk -v t="$2" -v b="$1" 'BEGIN { exit !(t < b) }'; then echo "$2"; else echo "$1"; fi; }

batch() { "$1" --batch --separator=. "${@:2}" <"$work/mixed.tsv"; }
three_lines() {
    for ((i = 0; i < 200; i++)); do "$1" --separator=. --source=capacitor >/dev/null; done
}

mixed_lines "$lines" >"$work/mixed.tsv"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); CPUs available: $(nproc)"

t1=$(best_time batch "$calc" --jobs=1)
t8=$(best_time batch "$calc" --jobs=8)
awk -v n="$lines" -v a="$t1" -v b="$t8" 'BEGIN {
    printf "--jobs=1: %d lines in %.3f s, %.0f lines/s\n", n, a, n / a
    printf "--jobs=8: %d lines in %.3f s, %.0f lines/s (%.2fx --jobs=1)\n", n, b, n / b, a / b
}'
cmp <(batch "$calc" --jobs=1) <(batch "$calc" --jobs=8) && echo "--jobs=8 output = --jobs=1 output"

if [[ -n "$baseline" ]]; then
    # An earlier pik-calc may stop at an empty line: both read the lines without.
    grep -v '^$' "$work/mixed.tsv" >"$work/full.tsv"
    n_full=$(wc -l <"$work/full.tsv")
    full_new() { "$calc" --batch --separator=. --jobs=1 <"$work/full.tsv"; }
    full_old() { "$baseline" --batch --separator=. <"$work/full.tsv"; }
    cmp <(full_new) <(full_old) && echo "--jobs=1 output = baseline output"
    # The two alternate, round after round, so that a change in the machine's
    # load falls on both; each keeps its best round.
    best_new="" best_old=""
    best_three_new="" best_three_old=""
    for ((round = 0; round < repeats; round++)); do
        t=$(best_time_once full_new); best_new=$(min "$best_new" "$t")
        t=$(best_time_once full_old); best_old=$(min "$best_old" "$t")
        t=$(best_time_once three_lines "$calc"); best_three_new=$(min "$best_three_new" "$t")
        t=$(best_time_once three_lines "$baseline"); best_three_old=$(min "$best_three_old" "$t")
    done
    awk -v n="$n_full" -v a="$best_new" -v b="$best_old" 'BEGIN {
        printf "%d lines without empty ones: --jobs=1 %.3f s (%.0f lines/s), baseline %.3f s (%.0f lines/s): %.3fx its time\n", n, a, n / a, b, n / b, a / b
    }'
    awk -v a="$best_three_new" -v b="$best_three_old" 'BEGIN {
        printf "200 three-line runs: %.3f s, baseline %.3f s: %.3fx its time\n", a, b, a / b
    }'
fi

# 5,000,000 lines through a pipe: one calculation in 20 lines.
awk 'BEGIN {
    for (i = 0; i < 5000000; i++)
        if (i % 20 == 0) print "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15"
        else print "mains\t0.1\t0.001\t230\t0.25\t10\t1000\t300\t0.15"
}' | /usr/bin/time -f "%M %e" -o "$work/time" "$calc" --batch --separator=. --jobs=8 >/dev/null
read -r kib seconds <"$work/time"
awk -v k="$kib" -v s="$seconds" 'BEGIN {
    printf "5000000 lines, --jobs=8: peak memory %.1f MB (maximum resident set), %.1f s\n", k / 1024, s
}'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
