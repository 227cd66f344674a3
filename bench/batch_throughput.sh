#!/usr/bin/env bash
# Calculations per second of `pik-calc --batch` on a stream of mains and
# capacitor calculations at the initial texts.
# Usage: bench/batch_throughput.sh [path/to/pik-calc] [lines]
set -euo pipefail
# shellcheck source=bench/mixed_batch_lines.sh
source "$(dirname "$0")/mixed_batch_lines.sh"
# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
calc="${1:-$root/build/cli/pik-calc}"
lines="${2:-4000}"
input="$(mktemp)"
trap 'rm -f "$input"' EXIT
mixed_batch_lines "$lines" >"$input"
t=$(seconds "$calc" --batch --separator=. <"$input")
awk -v n="$lines" -v t="$t" \
    'BEGIN { printf "%d calculations in %.3f s: %.0f calculations/s\n", n, t, n / t }'
