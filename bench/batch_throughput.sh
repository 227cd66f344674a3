#!/usr/bin/env bash
# Calculations per second of `pik-calc --batch` on a stream of mains and
# capacitor calculations at the initial texts.
# Usage: bench/batch_throughput.sh [path/to/pik-calc] [lines]
set -euo pipefail
# shellcheck source=bench/mixed_batch_lines.sh
source "$(dirname "$0")/mixed_batch_lines.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
calc="${1:-$root/build/cli/pik-calc}"
lines="${2:-4000}"
input="$(mktemp)"
trap 'rm -f "$input"' EXIT
mixed_batch_lines "$lines" >"$input"
start=$(date +%s.%N)
"$calc" --batch --separator=. <"$input" >/dev/null
end=$(date +%s.%N)
awk -v n="$lines" -v s="$start" -v e="$end" \
    'BEGIN { printf "%d calculations in %.3f s: %.0f calculations/s\n", n, e - s, n / (e - s) }'
