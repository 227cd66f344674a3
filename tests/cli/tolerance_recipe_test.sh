#!/bin/bash
# Runs a README recipe for a split tolerance study for real and compares the
# merged report with the report of the same study run whole.
#   tolerance_recipe_test.sh PIK_CALC RECIPE
set -euo pipefail
pik=$1 recipe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Samples failing the capacitance check, a limit, four shards.
study=(--separator=. --source=capacitor --UC=250 --C=1000 --tolerance=C=10,L=5,UC=10 --seed=5
    '--limit=exact_peak.current_A<=225')
"$pik" "${study[@]}" --samples=40000 --jobs=2 > "$tmp/whole.txt"
PIK_CALC=$pik sh "$recipe" 40000 10000 "$tmp" "${study[@]}" > "$tmp/merged.txt"
ls "$tmp"/part*.tsv | wc -l | grep -qx 4 || { echo "FAIL: not four shards"; exit 1; }
if ! cmp "$tmp/whole.txt" "$tmp/merged.txt"; then
    diff "$tmp/whole.txt" "$tmp/merged.txt" | head -20
    echo "FAIL: the merged report differs from the whole run's"
    exit 1
fi
grep -q "Limits met by" "$tmp/merged.txt"
echo "1 passed, 0 failed"
