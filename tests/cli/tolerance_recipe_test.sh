#!/bin/bash
# Runs a README recipe for a split tolerance study for real and compares the
# merged report with the report of the same study run whole.
#   tolerance_recipe_test.sh PIK_CALC RECIPE [--slurm]
# With --slurm the recipe submits to a Slurm cluster of one node that this test
# starts and stops itself (it needs root: exit 77, a skip, otherwise); the
# recipe prints the merge job's id, whose output is DIR/report.txt.
set -euo pipefail
pik=$1 recipe=$2 slurm=${3:-}
tmp=$(mktemp -d)
if [ "$slurm" = --slurm ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the Slurm recipe's test starts munged, slurmctld and slurmd, which needs root"
        rm -rf "$tmp"
        exit 77
    fi
    source "$(dirname "$0")/single_node_slurm.sh"
    # On failure, the daemons' logs say why; then the daemons are stopped
    # whatever happened.
    trap 'rc=$?; ((rc == 0)) || slurm_cluster_logs; slurm_cluster_stop; rm -rf "$tmp"; exit $rc' EXIT
    trap 'exit 130' INT TERM
    chmod 755 "$tmp"
    mkdir "$tmp/cluster"
    slurm_cluster_start "$tmp/cluster"
    echo "a node of its own up, SLURM_CONF=$SLURM_CONF"
else
    trap 'rm -rf "$tmp"' EXIT
fi
mkdir "$tmp/shards"
# Samples failing the capacitance check, a limit, four shards.
study=(--separator=. --source=capacitor --UC=250 --C=1000 --tolerance=C=10,L=5,UC=10 --seed=5
    '--limit=exact_peak.current_A<=225')
"$pik" "${study[@]}" --samples=40000 --jobs=2 >"$tmp/whole.txt"
PIK_CALC=$pik sh "$recipe" 40000 10000 "$tmp/shards" "${study[@]}" >"$tmp/recipe.out"
merged=$tmp/recipe.out
if [ "$slurm" = --slurm ]; then
    job=$(cut -d';' -f1 "$tmp/recipe.out")
    [[ $job =~ ^[0-9]+$ ]] || { echo "FAIL: the recipe printed no job id: $(cat "$tmp/recipe.out")"; exit 1; }
    slurm_jobs_wait 90
    merged=$tmp/shards/report.txt
    ls "$tmp"/shards/task-*.log | wc -l | grep -qx 4 || { echo "FAIL: not four array tasks"; exit 1; }
fi
ls "$tmp"/shards/part*.tsv | wc -l | grep -qx 4 || { echo "FAIL: not four shards"; exit 1; }
if ! cmp "$tmp/whole.txt" "$merged"; then
    diff "$tmp/whole.txt" "$merged" | head -20
    echo "FAIL: the merged report differs from the whole run's"
    exit 1
fi
grep -q "Limits met by" "$merged"
echo "1 passed, 0 failed"
