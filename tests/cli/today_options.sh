#!/usr/bin/env bash
# Sweeps of the options pik-calc had before the circuit options (both sources,
# 10 and 30 ms, check failures, a comma separator), written as one stream.
# Compared with golden/today_options.tsv, made by the build before those
# options were added, so that today's command lines keep their output byte
# for byte. Usage: today_options.sh <pik-calc> [<golden file>]
set -euo pipefail
pik_calc="$1"
run() {
    "$pik_calc" --separator=. --sweep=R=0.01:10:25:log --sweep=L=0.00001:1:16:log
    "$pik_calc" --separator=. --TImp=30 --sweep=R=0.01:10:25:log --sweep=L=0.00001:1:16:log
    "$pik_calc" --separator=. --source=capacitor --sweep=R=0.01:10:25:log --sweep=L=0.00001:1:16:log
    "$pik_calc" --separator=. --source=capacitor --sweep=C=90:1010:24 --sweep=RiC=0.001:3:16:log
    "$pik_calc" --separator=, --sweep=Ed=0:240:25 --sweep=Ri=0,01:1:10
    printf 'mains\t0.1\t0.001\t220\t0.25\t30\t1000\t300\t0.15\ncapacitor\t3\t0.001\t220\t0.25\t10\t500\t250\t0.15\nmains\t0.1\tx\t220\t0.25\t10\t1000\t300\t0.15\ncapacitor\t0.1\t0.001\t220\t0.25\t10\t1000\t301\t0.15\n' |
        "$pik_calc" --batch --separator=.
}
if [[ $# -lt 2 ]]; then
    run
else
    diff -u "$2" <(run) && echo "today's options: output unchanged"
fi
