#!/usr/bin/env bash
# Whole runs of the zip's pik-calc.exe under Wine against the Linux build's
# pik-calc, as ratios in one run (Google Benchmark has no MinGW build here): a
# tolerance study of 10^6 samples on one thread (target: within 1.5x of Linux),
# and a single run with Wine's server already up (target: under 100 ms), the
# median of 11 after one run that warms the caches.
#   bench/windows_vs_linux.sh [LINUX_BUILD [WINDOWS_BUILD]]
# WINDOWS_BUILD is scripts/windows.sh's folder, with the zip and the Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build}/cli/pik-calc
windows_build=${2:-build-windows}
zip=$(ls "$windows_build"/pik-*-win64.zip)
unpacked=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$unpacked"' EXIT
python3 -m zipfile -e "$zip" "$unpacked"
exe=$(find "$unpacked" -name pik-calc.exe)
export LC_ALL=C.UTF-8 WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || cmake/wine-prefix.sh start "$WINEPREFIX"
windows() { wine "$exe" "$@"; }

nanoseconds() { # the wall time of one run
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $((end - start))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

wineserver -p  # stays up between the runs, as on a system where Wine is in use
windows --version >/dev/null

study=(--separator=. --jobs=1 --source=capacitor --C=470 --UC=250 --RiC=0.05
       --tolerance=C=10,L=5,UC=10,R=10 --samples=1000000)
lt=$(nanoseconds "$linux" "${study[@]}")
wt=$(nanoseconds windows "${study[@]}")
awk -v l="$lt" -v w="$wt" 'BEGIN { printf "tolerance study, 10^6 samples, 1 thread: Linux %.2f s, Windows under Wine %.2f s, ratio %.2f (target <= 1.5)\n", l / 1e9, w / 1e9, w / l }'

single=(--separator=. --R=0.1 --L=0.001)
"$linux" "${single[@]}" >/dev/null
windows "${single[@]}" >/dev/null
ls=$(for _ in $(seq 11); do nanoseconds "$linux" "${single[@]}"; done | median)
ws=$(for _ in $(seq 11); do nanoseconds windows "${single[@]}"; done | median)
awk -v l="$ls" -v w="$ws" 'BEGIN { printf "single run, median of 11: Linux %.1f ms, the zip'"'"'s pik-calc.exe under Wine (warm) %.1f ms (target < 100)\n", l / 1e6, w / 1e6 }'
