# shellcheck shell=bash
# Sourced by the benchmark scripts: the one clock of whole runs. It is bash's
# own $EPOCHREALTIME, read without starting a process (a date(1) on each side
# of a run would cost about as much as a short run). bash writes it with the
# locale's decimal separator, so its digits are taken whole as microseconds.

# micros_to FILE COMMAND...: microseconds of one whole run of COMMAND, its
# output (stdout and stderr) into FILE; a failing COMMAND is timed all the same.
micros_to() {
    local into=$1 start end
    shift
    start=$EPOCHREALTIME
    "$@" >"$into" 2>&1 || true
    end=$EPOCHREALTIME
    echo $((10#${end//[.,]/} - 10#${start//[.,]/}))
}

# micros COMMAND...: the same, the output discarded.
micros() { micros_to /dev/null "$@"; }

# seconds COMMAND...: the same in seconds, six decimals after a full stop.
seconds() {
    local us
    us=$(micros "$@")
    printf '%d.%06d\n' $((us / 1000000)) $((us % 1000000))
}

# cpu_us VAR SCRATCH: the user and system CPU time of the shell's ended
# children so far, in microseconds, into VAR. times(1) runs in the shell itself
# (a command substitution's subshell has children of its own), so its report
# goes through the file SCRATCH.
cpu_us() {
    times >"$2"
    printf -v "$1" '%s' "$(awk 'NR == 2 { us = 0
        for (i = 1; i <= 2; i++) { split($i, p, "m"); us += (p[1] * 60 + p[2]) * 1e6 }
        printf "%.0f", us }' "$2")"
}
