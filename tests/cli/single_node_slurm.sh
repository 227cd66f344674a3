# A Slurm cluster of one node for a test, sourced by bash: munged, slurmctld
# and slurmd run as root from a folder of their own (configuration, key,
# sockets, state, logs) on free loopback ports, without systemd, and are
# stopped by their process ids. Every wait has a deadline, so a daemon that
# does not come up fails the test instead of hanging it.
#
#   slurm_cluster_start DIR   starts the cluster in DIR (every folder above it
#                             searchable by all, as munged demands); exports SLURM_CONF
#   slurm_jobs_wait SECONDS   waits for every job submitted to end; fails
#                             (at once) when one did not complete
#   slurm_cluster_stop        cancels what is left and stops the daemons (idempotent)
#   slurm_cluster_logs        prints the daemons' logs, for a failure's report

slurm_pids=()
slurm_dir=""
# Each daemon also runs under timeout(1), so that none outlives a test killed
# before its trap could run (timeout passes a TERM on to the daemon).
slurm_daemon_limit=600

# Two TCP ports that are free on the loopback now (the kernel picks them).
slurm_free_ports() {
    python3 -c 'import socket
ss = [socket.socket() for _ in range(2)]
for s in ss: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in ss))'
}

# slurm_until SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it
# succeeds; gives up with a message after SECONDS, or at once when a daemon
# started so far has ended.
slurm_until() {
    local seconds=$1 what=$2 pid
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        for pid in "${slurm_pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && continue
            echo "FAIL: a daemon ended while waiting for $what" >&2
            return 1
        done
        if ((SECONDS >= deadline)); then
            echo "FAIL: $what not within $seconds s" >&2
            return 1
        fi
        sleep 0.1
    done
}

slurm_cluster_start() {
    slurm_dir=$1
    local d=$slurm_dir node ctld_port slurmd_port
    mkdir -p "$d/state" "$d/spool"
    # munged refuses a key that others may read.
    (umask 077 && head -c 1024 /dev/urandom >"$d/munge.key")
    timeout "$slurm_daemon_limit" munged --foreground --socket="$d/munge.socket" --key-file="$d/munge.key" \
        --pid-file="$d/munged.pid" --seed-file="$d/munged.seed" --log-file="$d/munged.log" \
        </dev/null >"$d/munged.out" 2>&1 &
    slurm_pids+=($!)
    slurm_until 10 "munged's socket" test -S "$d/munge.socket" || return 1

    # The node has a name of its own, so that two tests at once do not meet.
    node=pik$$
    read -r ctld_port slurmd_port < <(slurm_free_ports)
    : >"$d/plugstack.conf"
    cat >"$d/slurm.conf" <<EOF
ClusterName=pik
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$d/munge.socket
CredType=cred/munge
StateSaveLocation=$d/state
SlurmdSpoolDir=$d/spool/%n
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd.pid
SlurmctldLogFile=$d/slurmctld.log
SlurmdLogFile=$d/slurmd.log
PlugStackConfig=$d/plugstack.conf
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SchedulerType=sched/builtin
# A job starts as soon as it is submitted or its dependency is met, not on a
# later pass of the scheduler (3 s by default).
SchedulerParameters=batch_sched_delay=0
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
ReturnToService=2
InactiveLimit=0
KillWait=2
MinJobAge=600
NodeName=$node NodeHostname=$(hostname -s) NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
    export SLURM_CONF=$d/slurm.conf
    timeout "$slurm_daemon_limit" slurmctld -D -c -f "$SLURM_CONF" </dev/null >"$d/slurmctld.out" 2>&1 &
    slurm_pids+=($!)
    slurm_until 20 "slurmctld answering" timeout 5 scontrol ping || return 1
    timeout "$slurm_daemon_limit" slurmd -D -N "$node" -f "$SLURM_CONF" </dev/null >"$d/slurmd.out" 2>&1 &
    slurm_pids+=($!)
    slurm_until 20 "node $node idle" slurm_node_idle "$node"
}

slurm_node_idle() {
    timeout 5 sinfo -h -n "$1" -o %T | grep -qx idle
}

# The states of every job the cluster holds, one a line (array tasks each on
# their own line; ended jobs stay listed for MinJobAge).
slurm_job_states() {
    timeout 5 scontrol -o show job | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p'
}

# 0 once every job has completed, 1 while some are pending or running, 2 as
# soon as one has ended otherwise (a task that fails leaves the job that
# depends on it pending for ever).
slurm_jobs_state() {
    local states
    states=$(slurm_job_states) || return 1
    grep -qvE '^(PENDING|CONFIGURING|RUNNING|COMPLETING|COMPLETED)$' <<<"$states" && return 2
    [ -n "$states" ] && ! grep -qvx COMPLETED <<<"$states"
}

slurm_jobs_done() {
    local rc=0
    slurm_jobs_state || rc=$?
    ((rc == 2)) && slurm_job_failed=1
    ((rc == 0 || rc == 2))
}

# slurm_jobs_wait SECONDS: waits for every job submitted to end; fails unless
# they all completed.
slurm_jobs_wait() {
    slurm_job_failed=0
    slurm_until "$1" "every job ended" slurm_jobs_done || return 1
    if ((slurm_job_failed)); then
        echo "FAIL: a job did not complete:" >&2
        timeout 5 scontrol -o show job >&2
        return 1
    fi
}

slurm_cluster_logs() {
    local f
    for f in "$slurm_dir"/*.log "$slurm_dir"/*.out; do
        [ -f "$f" ] || continue
        echo "--- $f"
        tail -n 30 "$f"
    done
}

slurm_cluster_stop() {
    ((${#slurm_pids[@]})) || return 0
    timeout 5 scancel --full --quiet --user=root --partition=test 2>/dev/null || true
    local pid tries i
    # slurmd first, so that no job starts while the others go.
    for ((i = ${#slurm_pids[@]} - 1; i >= 0; i--)); do
        pid=${slurm_pids[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        for ((tries = 0; tries < 50; tries++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    slurm_pids=()
}
