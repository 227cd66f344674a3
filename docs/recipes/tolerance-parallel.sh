#!/bin/sh
# A tolerance study split into shards by sample index, run side by side by GNU
# parallel, and merged into the report of the whole run (byte for byte).
#
#   tolerance-parallel.sh SAMPLES SHARD DIR STUDY-OPTION...
#
# SAMPLES the study's samples, SHARD the samples of each task (SAMPLES a
# multiple of it), DIR where the samples files go. PIK_CALC names pik-calc.
set -eu
pik=${PIK_CALC:-pik-calc}
samples=$1 shard=$2 dir=$3
shift 3
seq 0 "$shard" $((samples - 1)) |
    parallel --quote --halt now,fail=1 "$pik" "$@" --samples="$samples" \
        --sample-range={}:"$shard" --samples-out="$dir"/part{}.tsv
"$pik" --tolerance-report "$dir"/part*.tsv
