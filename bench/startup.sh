#!/usr/bin/env bash
# Time from starting pik to its window being mapped, against a minimal Qt
# Widgets program showing a dialog sized by a layout around one label, both
# under the same Xvfb server in one run, alternating so that both see the same
# machine load.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]   (a Release build; default build, 30)
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-30}
pik="$build/ui/pik"
floor="$build/bench/startup/pik_startup_floor"
probe="$build/tests/ui/pik_window_probe"
for f in "$pik" "$floor" "$probe"; do
    [ -x "$f" ] || { echo "missing $f: build with tests and benchmarks on" >&2; exit 2; }
done

if [ -z "${PIK_STARTUP_UNDER_XVFB:-}" ]; then
    PIK_STARTUP_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of each first to warm the page cache and fontconfig's cache.
"$probe" "$pik" >/dev/null
"$probe" "$floor" >/dev/null
pik_times=() floor_times=()
for ((i = 0; i < runs; i++)); do
    pik_times+=("$("$probe" "$pik")")
    floor_times+=("$("$probe" "$floor")")
done
pik_ms=$(printf '%s\n' "${pik_times[@]}" | median)
floor_ms=$(printf '%s\n' "${floor_times[@]}" | median)
awk -v p="$pik_ms" -v f="$floor_ms" -v n="$runs" 'BEGIN {
    printf "window shown, median of %d runs: pik %.1f ms, one-label Qt dialog %.1f ms, ratio %.2f (target <= 1.20)\n", n, p, f, p / f
    exit (p / f <= 1.20) ? 0 : 1
}'
