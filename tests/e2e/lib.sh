# Helpers shared by the end-to-end case scripts. Before sourcing, the script sets
# prog (the program), prog_name (its name as run), case_name, work (a scratch
# directory) and, for golden files, data (their directory); tyxasrv's helpers run srv,
# the monitors' helpers relayd and feeder.
#
# Sourcing it traps the script's exit, SIGINT and SIGTERM: every process started with
# spawn is stopped and the scratch directory removed, however the case ends. Processes
# run in the script's process group, so a signal to the group (Ctrl-C, or CTest ending
# the test's process tree) reaches them too. The helpers also hold under set -e.

pids=()

# stop_all <signal>: the signal to every process in pids, then waits for them and removes
# the scratch directory; runs on exit (a script may trap it itself with another signal)
stop_all() {
    local pid
    # a second signal must not cut the cleanup short
    trap '' INT TERM
    for pid in "${pids[@]}"; do
        kill -"$1" "$pid" 2>/dev/null || true
    done
    # spawn's time bound kills what the signal does not end
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    pids=()
    [ -z "${work:-}" ] || rm -rf "$work"
}
trap 'stop_all TERM' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "FAIL [$case_name]: $*" >&2
    exit 1
}

# skip <reason>: the case cannot run here (exit 77); under CI (CI=true) a missing or
# failing peer is a failure instead
skip() {
    if [ "${CI:-}" = true ]; then
        fail "$*; CI must provide it"
    fi
    echo "SKIP [$case_name]: $*" >&2
    exit 77
}

# need <command> <package>: skips the case where the command is not installed
need() {
    command -v "$1" >/dev/null || skip "$1 is not installed (apt-get install $2)"
}

# bounded <seconds> <name> <program> <args...>: runs the program as <name> in this
# script's process group, interrupted (SIGINT) after <seconds>; a signal sent to the
# bound reaches the program, and one that the program outlives by 10 s kills it. The
# script waits for it as for a background job, so that its own SIGTERM or SIGINT ends
# it at once and the cleanup stops the program.
bounded() {
    local seconds=$1 name=$2 pid status
    shift 2
    local cmd=(timeout --foreground -k 10 -s INT "$seconds" bash -c 'exec -a "$0" "$@"' "$name" "$@")
    # spawn_as replaces its background shell, so that its pid is the bound's
    [ -z "${bound_by_exec:-}" ] || exec "${cmd[@]}"
    "${cmd[@]}" <&0 &
    pid=$!
    pids+=("$pid")
    status=0
    wait "$pid" || status=$?
    unset 'pids[-1]'
    return "$status"
}

# spawn_as <name> <seconds> <program> <args...>: bounded in the background; redirect the
# call to keep its streams; sets spawned to its pid and adds it to pids
spawn_as() {
    local name=$1
    shift
    bound_by_exec=exec bounded "$1" "$name" "${@:2}" &
    spawned=$!
    pids+=("$spawned")
}

# spawn <seconds> <program> <args...>: spawn_as the program's file name
spawn() {
    spawn_as "${2##*/}" "$@"
}

# wait_end <pid> [seconds]: waits for the process (20 s by default), its exit code in rc;
# one still going then fails the case
wait_end() {
    wait_for "${2:-20}" eval "! kill -0 $1" || fail "process $1 does not end"
    rc=0
    wait "$1" || rc=$?
}

# stop_pid <pid> [signal]: sends the signal (SIGINT by default), then wait_end
stop_pid() {
    kill -"${2:-INT}" "$1" 2>/dev/null || true
    wait_end "$1"
}

# run <args...>: a bounded run of the program as prog_name; sets rc; the streams land in
# $work/out and $work/err
run() {
    rc=0
    bounded 60 "$prog_name" "$prog" "$@" >"$work/out" 2>"$work/err" || rc=$?
}

# run_full <args...>: as run, with the standard output on a full device
run_full() {
    rc=0
    bounded 60 "$prog_name" "$prog" "$@" >/dev/full 2>"$work/err" || rc=$?
}

# expect_rc <code>: the last run's exit code
expect_rc() {
    [ "$rc" = "$1" ] ||
        fail "exit code $rc, expected $1; stdout: $(tail -n 30 "$work/out" 2>&1); stderr: $(cat "$work/err" 2>&1)"
}

# expect_full_output: the run failed as a full standard output makes it fail
expect_full_output() {
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    grep -Eq "cannot write standard output: \(s28\) " "$work/err" ||
        fail "unexpected stderr: $(cat "$work/err")"
}

# same <file> <golden>: a golden of "-" means the file must be empty
same() {
    if [ "$2" = - ]; then
        [ -s "$1" ] && fail "$(basename "$1") should be empty, got:"$'\n'"$(cat "$1")"
    else
        diff -u "$data/$2" "$1" >&2 || fail "$(basename "$1") differs from $2"
    fi
    return 0
}

# has <file> <regex...>: every pattern matches a line of the file
has() {
    local file=$1 re
    shift
    for re in "$@"; do
        grep -Eq -- "$re" "$file" || fail "$file lacks /$re/:"$'\n'"$(cat "$file")"
    done
}

# lacks <file> <regex...>: no pattern matches a line of the file
lacks() {
    local file=$1 re
    shift
    for re in "$@"; do
        ! grep -Eq -- "$re" "$file" || fail "$file has /$re/:"$'\n'"$(grep -E -- "$re" "$file")"
    done
}

# within <a> <b> <points> <what>: |a - b| <= points; prints both
within() {
    awk -v a="$1" -v b="$2" -v p="$3" 'BEGIN { d = a - b; exit !(d <= p && -d <= p) }' ||
        fail "$4: $1 and $2 are more than $3 points apart"
    echo "$4: $1 and $2" # the figures, for runs to compare (ctest -V)
}

# sockets <port> <state or any> <tables...>: a socket of /proc/net/<table> (and its IPv6
# twin) has that local port, in that state
sockets() {
    local port state=$2 table
    port=$(printf ':%04X' "$1")
    shift 2
    for table in "$@"; do
        cat "/proc/net/$table" "/proc/net/${table}6" 2>/dev/null || true
    done | awk -v p="$port" -v s="$state" '$2 ~ p "$" && (s == "any" || $4 == s) { f = 1 } END { exit !f }'
}

# free_port [tcp|udp|both]: a port that no socket of this machine uses at the moment, for
# TCP (the default), UDP or both; taken below the ephemeral range, where no connection of
# a test running beside this one takes it meanwhile
free_port() {
    local tables=(tcp udp) low port
    [ "${1:-tcp}" = both ] || tables=("${1:-tcp}")
    read -r low _ </proc/sys/net/ipv4/ip_local_port_range
    for _ in $(seq 1000); do
        port=$((10000 + SRANDOM % (low - 10000)))
        sockets "$port" any "${tables[@]}" || break
    done
    echo "$port"
}

# wait_for <seconds> <command...>: polls every 0.1 s until the command succeeds; false
# once the seconds have passed
wait_for() {
    local tries=$(($1 * 10))
    shift
    until "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# listening <port> [tcp|udp]: a socket of this machine listens on (or, for UDP, is bound
# to) the port; asked without connecting, so the listener sees nothing
listening() {
    if [ "${2:-tcp}" = tcp ]; then
        sockets "$1" 0A tcp
    else
        sockets "$1" 07 udp
    fi
}

# wait_listening <port> [tcp|udp]: polls until something listens on the port; false after 15 s
wait_listening() {
    wait_for 15 listening "$@"
}

# wait_serving <port> <pid>: polls until the process listens on the TCP port; false
# once it has ended, or after 15 s
wait_serving() {
    wait_for 15 eval "listening $1 || ! kill -0 $2" && kill -0 "$2" 2>/dev/null
}

# program_pid <pid>: the program that the spawned bound of that pid runs
program_pid() {
    ps -o pid= --ppid "$1" | tr -d ' '
}

# start_server <config> <port> [args...]: tyxasrv ($srv) in the background, with its
# console in srv.out and srv.err and its log in srv.log of the current directory, ready
# once it listens on the port; sets srv_pid
start_server() {
    local cfg=$1 port=$2
    shift 2
    spawn 300 "$srv" --config "$cfg" --log srv.log --verb_lvl 2 "$@" >srv.out 2>srv.err
    srv_pid=$spawned
    wait_serving "$port" "$srv_pid" || fail "tyxasrv does not start: $(cat srv.out srv.err)"
}

# stop_server: the server ends in order on SIGINT, its logs complete; rc stays the last run's
stop_server() {
    local rc
    stop_pid "$srv_pid"
    [ "$rc" = 0 ] || fail "tyxasrv exit code $rc: $(tail -n 20 srv.out srv.err)"
}

# start_squid [config lines...]: a real squid in the foreground on a free loopback port,
# caching in memory, with everything it writes in $work/squid (access.log in squid's
# format); the lines go at the end of its configuration (an icp_port among them is waited
# for too); sets squid_port and squid_pid. A squid that cannot start skips the case.
start_squid() {
    local dir=$work/squid icp_port attempt
    need squid squid
    mkdir -p "$dir"
    # as root squid runs as its unprivileged user, which must reach and write its files
    if [ "$(id -u)" = 0 ]; then
        id proxy >/dev/null 2>&1 || skip "squid runs as root only with its user proxy"
        chmod 0755 "$work"
        chown proxy "$dir"
    fi
    # its own names and those of the test's addresses come from a hosts file of its own,
    # and any other name fails within a second: no lookup leaves the machine or stalls it
    printf '127.0.0.1 localhost bench\n127.0.0.2 peer2\n127.0.0.3 peer3\n' >"$dir/hosts"
    for attempt in 1 2 3; do
        squid_port=$(free_port)
        cat >"$dir/squid.conf" <<CONF
http_port 127.0.0.1:$squid_port
http_access allow all
cache_mem 16 MB
maximum_object_size_in_memory 512 KB
visible_hostname bench
hosts_file $dir/hosts
dns_nameservers 127.0.0.1
dns_timeout 1 seconds
dns_retransmit_interval 1 seconds
pinger_enable off
pid_filename $dir/squid.pid
access_log stdio:$dir/access.log squid
cache_log $dir/cache.log
cache_store_log none
coredump_dir $dir
shutdown_lifetime 1 seconds
CONF
        printf '%s\n' "$@" >>"$dir/squid.conf"
        rm -f "$dir/cache.log"
        spawn 300 squid -N -f "$dir/squid.conf" >"$dir/squid.out" 2>&1
        squid_pid=$spawned
        wait_for 15 squid_settled
        squid_accepts && break
        ! kill -0 "$squid_pid" 2>/dev/null ||
            skip "squid does not start: $(tail -n 15 "$dir/squid.out" "$dir/cache.log" 2>&1)"
        wait "$squid_pid"
        # another process took the port meanwhile
        grep -q "Cannot bind socket .*:$squid_port: " "$dir/cache.log" ||
            skip "squid does not start: $(tail -n 15 "$dir/squid.out" "$dir/cache.log" 2>&1)"
    done
    squid_accepts || fail "no free port for squid"
    icp_port=$(sed -n 's/^icp_port \([0-9]*\)$/\1/p' "$dir/squid.conf")
    [ -z "$icp_port" ] || wait_for 15 grep -q "Accepting ICP messages on .*:$icp_port\$" \
        "$dir/cache.log" || skip "squid takes no ICP messages: $(tail -n 15 "$dir/cache.log" 2>&1)"
}

# squid_accepts: the squid of start_squid takes HTTP connections on squid_port
squid_accepts() {
    grep -q "Accepting HTTP Socket connections at .*127\.0\.0\.1:$squid_port" \
        "$work/squid/cache.log" 2>/dev/null
}

# squid_settled: it takes connections, or it has ended
squid_settled() {
    squid_accepts || ! kill -0 "$squid_pid" 2>/dev/null
}

# stop_squid: squid ends on SIGTERM, its logs written; rc stays the last run's
stop_squid() {
    local rc
    stop_pid "$squid_pid" TERM
}

# relay_settled: the relay has ended, or it listens on TCP and UDP (relay_ready)
relay_settled() {
    relay_ready=
    kill -0 "$relay_pid" 2>/dev/null || return 0
    listening "$port" tcp && listening "$port" udp && relay_ready=yes
}

# start_relay: dgrelayd ($relayd) on a port free for TCP and UDP, with its console in
# $work/relay.out and $work/relay.err; sets port and relay_pid (its time bound)
start_relay() {
    local attempt
    for attempt in 1 2 3; do
        port=$(free_port both)
        spawn 200 "$relayd" "$port" >"$work/relay.out" 2>"$work/relay.err"
        relay_pid=$spawned
        wait_for 5 grep -q "^Starting UDP to TCP dispatcher on port $port\$" "$work/relay.out" ||
            fail "no start line: $(cat "$work/relay.out" "$work/relay.err")"
        wait_for 5 relay_settled
        [ -n "$relay_ready" ] && return 0
        kill -0 "$relay_pid" 2>/dev/null && fail "the relay does not listen: $(cat "$work/relay.err")"
        # another process took the port meanwhile
        grep -q "^cannot listen on" "$work/relay.err" || fail "relay failed: $(cat "$work/relay.err")"
    done
    fail "no free port"
}

# start_feeder <args...>: tyxarrd ($feeder) in the current directory, with its console in
# $work/feeder.out and $work/feeder.err; sets feeder_pid (its time bound, which passes
# signals on)
start_feeder() {
    local own_pid
    spawn 200 "$feeder" "$@" >"$work/feeder.out" 2>"$work/feeder.err"
    feeder_pid=$spawned
    wait_for 10 test -s tyxarrd.pid || fail "no pid file: $(cat "$work/feeder.err")"
    own_pid=$(program_pid "$feeder_pid")
    [ "$(cat tyxarrd.pid)" = "$own_pid" ] || fail "pid file holds '$(cat tyxarrd.pid)', not $own_pid"
    [ "$(stat -c %a tyxarrd.pid)" = 644 ] || fail "pid file mode $(stat -c %a tyxarrd.pid)"
}
