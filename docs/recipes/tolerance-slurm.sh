#!/bin/sh
# A tolerance study as a Slurm job array, one task per shard of sample
# indices, and a dependent job that merges the shards into the report of the
# whole run (byte for byte) once every task has ended well.
#
#   tolerance-slurm.sh SAMPLES SHARD DIR STUDY-OPTION...
#
# SAMPLES the study's samples, SHARD the samples of each task (SAMPLES a
# multiple of it), DIR a folder every node sees; the report is DIR/report.txt.
# PIK_CALC names pik-calc.
set -eu
pik=${PIK_CALC:-pik-calc}
samples=$1 shard=$2 dir=$3
shift 3
tasks=$((samples / shard))
quoted=""
for a in "$@"; do quoted="$quoted '$(printf '%s' "$a" | sed "s/'/'\\\\''/g")'"; done
array=$(sbatch --parsable --array=0-$((tasks - 1)) --output="$dir"/task-%a.log \
    --wrap="exec '$pik' $quoted --samples=$samples \
--sample-range=\$((SLURM_ARRAY_TASK_ID * $shard)):$shard \
--samples-out='$dir'/part\$SLURM_ARRAY_TASK_ID.tsv")
sbatch --parsable --dependency=afterok:"$array" --output="$dir"/report.txt \
    --wrap="exec '$pik' --tolerance-report '$dir'/part*.tsv"
