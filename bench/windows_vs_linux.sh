#!/usr/bin/env bash
# Whole runs of the zip's pik-calc.exe under Wine against the Linux build's
# pik-calc, as ratios in one run (Google Benchmark has no MinGW build here),
# alternating so that both see the same machine load:
# - a tolerance study of 10^6 samples on one thread, the median of RUNS runs of
#   each: wall time and CPU time (target: within 1.5x of Linux). The CPU time is
#   the process's own (Wine's server, not a child, is not in it); it hardly
#   depends on the machine's load, where Wine's wall time does;
# - a single run with Wine's server already up, the median of 11 after one run
#   that warms the caches (target: under 100 ms).
#   bench/windows_vs_linux.sh [LINUX_BUILD [WINDOWS_BUILD [RUNS]]]   (RUNS: 3)
# WINDOWS_BUILD is scripts/windows.sh's folder, with the zip and the Wine prefix.
# The clock: bench/wall_clock.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build}/cli/pik-calc
windows_build=${2:-build-windows}
runs=${3:-3}
zip=$(ls "$windows_build"/pik-*-win64.zip)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
python3 -m zipfile -e "$zip" "$work/zip"
exe=$(find "$work/zip" -name pik-calc.exe)
export LC_ALL=C.UTF-8 WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || cmake/wine-prefix.sh start "$WINEPREFIX"
windows() { wine "$exe" "$@"; }

# shellcheck source=bench/wall_clock.sh
source "$(dirname "$0")/wall_clock.sh"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Up between the runs, as on a system where Wine is in use; the first run
# starts Wine's helper processes, kept off this script's pipes.
wineserver -p </dev/null >/dev/null 2>&1
windows --version </dev/null >/dev/null 2>&1

study=(--separator=. --jobs=1 --source=capacitor --C=470 --UC=250 --RiC=0.05
       --tolerance=C=10,L=5,UC=10,R=10 --samples=1000000)
: >"$work/l.wall"
: >"$work/w.wall"
: >"$work/l.cpu"
: >"$work/w.cpu"
for ((i = 0; i < runs; i++)); do
    cpu_us c0 "$work/cpu"
    micros "$linux" "${study[@]}" >>"$work/l.wall"
    cpu_us c1 "$work/cpu"
    micros windows "${study[@]}" >>"$work/w.wall"
    cpu_us c2 "$work/cpu"
    echo $((c1 - c0)) >>"$work/l.cpu"
    echo $((c2 - c1)) >>"$work/w.cpu"
done
awk -v n="$runs" -v lw="$(median <"$work/l.wall")" -v ww="$(median <"$work/w.wall")" \
    -v lc="$(median <"$work/l.cpu")" -v wc="$(median <"$work/w.cpu")" 'BEGIN {
    printf "tolerance study, 10^6 samples, 1 thread, median of %d: wall Linux %.2f s, Windows under Wine %.2f s, ratio %.2f; CPU Linux %.2f s, Windows %.2f s, ratio %.2f (target <= 1.5)\n",
        n, lw / 1e6, ww / 1e6, ww / lw, lc / 1e6, wc / 1e6, wc / lc }'

single=(--separator=. --R=0.1 --L=0.001)
micros "$linux" "${single[@]}" >/dev/null
micros windows "${single[@]}" >/dev/null
: >"$work/l.single"
: >"$work/w.single"
for _ in $(seq 11); do
    micros "$linux" "${single[@]}" >>"$work/l.single"
    micros windows "${single[@]}" >>"$work/w.single"
done
awk -v l="$(median <"$work/l.single")" -v w="$(median <"$work/w.single")" 'BEGIN {
    printf "single run, median of 11: Linux %.1f ms, the zip'"'"'s pik-calc.exe under Wine (warm) %.1f ms (target < 100)\n", l / 1e3, w / 1e3 }'
