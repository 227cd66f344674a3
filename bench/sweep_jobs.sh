#!/usr/bin/env bash
# Sweeps through whole pik-calc runs, each figure the best of ROUNDS rounds
# that alternate, so that a change in the machine's load falls on all:
#   - 15,000 and 500 points on 8 threads against 1 (one build);
#   - 10,000 points on 8 threads against another build (say, an earlier commit).
# Usage: bench/sweep_jobs.sh [path/to/pik-calc] [baseline pik-calc] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
calc="${1:-$root/build/cli/pik-calc}"
baseline="${2:-}"
rounds="${3:-5}"

# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
sweep() { "$1" --separator=. --jobs="$2" --sweep=R=0.01:10:"$3"; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); CPUs available: $(nproc)"
for points in 15000 500; do
    one="" eight=""
    for ((r = 0; r < rounds; ++r)); do
        one=$(min "$one" "$(seconds sweep "$calc" 1 "$points")")
        eight=$(min "$eight" "$(seconds sweep "$calc" 8 "$points")")
    done
    awk -v n="$points" -v a="$one" -v b="$eight" \
        'BEGIN { printf "sweep of %d points: --jobs=1 %.4f s, --jobs=8 %.4f s: %.2fx faster on 8\n", n, a, b, a / b }'
done
if [[ -n "$baseline" ]]; then
    cmp <(sweep "$calc" 8 10000) <(sweep "$baseline" 8 10000) && echo "10000 points: output = baseline output"
    new="" old=""
    for ((r = 0; r < rounds; ++r)); do
        new=$(min "$new" "$(seconds sweep "$calc" 8 10000)")
        old=$(min "$old" "$(seconds sweep "$baseline" 8 10000)")
    done
    awk -v a="$new" -v b="$old" \
        'BEGIN { printf "sweep of 10000 points on 8 threads: %.4f s, baseline %.4f s: %.1fx faster\n", a, b, b / a }'
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
