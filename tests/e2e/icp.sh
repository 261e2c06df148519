#!/bin/bash
# One end-to-end case of the ICP client against peers on loopback:
#   icp.sh <icp_driver> <case>
# squid: a real squid with an ICP port answers a hit for an object fetched through it
# once from a small origin, and a miss for another; no-answer: a query to a port where
# nothing answers ends in the time-out. A squid that cannot start exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
prog_name=icp_driver
case_name=$2
work=$(mktemp -d)
pids=()
trap 'stop_all TERM' EXIT

# free_port <tcp|udp>: a loopback port nothing is bound to at the moment
free_port() {
    python3 -c 'import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_STREAM if sys.argv[1] == "tcp" else socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])' "$1"
}

# wait_for <seconds> <command...>: polls every 0.1 s until the command succeeds
wait_for() {
    local tries=$(($1 * 10))
    shift
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# query <peer address> <peer port> <name> <time-out ms>: the driver's output in $work/out
query() {
    timeout -s INT 20 "$prog" query "$origin_port" "$@" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" = 0 ] || fail "driver exit code $rc: $(cat "$work/out" "$work/err")"
}

# start_origin: python3's HTTP server on a loopback port, serving object 1 of the driver's world
start_origin() {
    local path
    origin_port=$(free_port tcp)
    path=$("$prog" path 1)
    mkdir -p "$work/www$(dirname "$path")"
    echo "object one" >"$work/www$path"
    (cd "$work/www" && exec timeout -s INT 60 python3 -m http.server "$origin_port" \
        --bind 127.0.0.1) >"$work/origin.log" 2>&1 &
    pids+=($!)
    wait_for 10 curl -sf -o /dev/null "http://127.0.0.1:$origin_port$path" ||
        fail "the origin does not serve $path: $(cat "$work/origin.log")"
    object_url="http://127.0.0.1:$origin_port$path"
}

# start_squid: squid in the foreground, HTTP on 127.0.0.1 and ICP on 127.0.0.3 (squid ignores
# queries from its own address), everything it writes in $work/squid
start_squid() {
    command -v squid >/dev/null || skip "squid is not installed (apt-get install squid)"
    http_port=$(free_port tcp)
    icp_port=$(free_port udp)
    mkdir "$work/squid"
    # as root squid runs as its unprivileged user, which must reach and write its logs
    if [ "$(id -u)" = 0 ]; then
        id proxy >/dev/null 2>&1 || skip "squid runs as root only with its user proxy"
        chmod 0755 "$work"
        chown proxy "$work/squid"
    fi
    cat >"$work/squid/squid.conf" <<CONF
http_port 127.0.0.1:$http_port
icp_port $icp_port
udp_incoming_address 127.0.0.3
icp_access allow all
http_access allow all
icp_hit_stale on
cache_mem 8 MB
maximum_object_size_in_memory 1 MB
refresh_pattern . 60 20% 4320
dns_nameservers 127.0.0.1
pinger_enable off
cache_log $work/squid/cache.log
access_log stdio:$work/squid/access.log
cache_store_log none
pid_filename $work/squid/squid.pid
coredump_dir $work/squid
shutdown_lifetime 0 seconds
CONF
    timeout -s INT 60 squid -N -f "$work/squid/squid.conf" >"$work/squid.out" 2>&1 &
    squid_pid=$!
    pids+=("$squid_pid")
    if ! wait_for 15 grep -q "Accepting ICP messages on 127.0.0.3:$icp_port" \
        "$work/squid/cache.log"; then
        skip "squid does not start: $(tail -n 15 "$work/squid.out" "$work/squid/cache.log" 2>&1)"
    fi
}

case "$case_name" in
squid)
    start_origin
    start_squid
    curl -sf -o /dev/null --max-time 10 --proxy "http://127.0.0.1:$http_port" "$object_url" ||
        fail "cannot fetch $object_url through squid"
    query 127.0.0.3 "$icp_port" 1 5000
    [ "$(cat "$work/out")" = "opcode 2" ] || fail "object 1: $(cat "$work/out" "$work/err")"
    query 127.0.0.3 "$icp_port" 2 5000
    [ "$(cat "$work/out")" = "opcode 3" ] || fail "object 2: $(cat "$work/out" "$work/err")"
    [ ! -s "$work/err" ] || fail "unexpected errors: $(cat "$work/err")"
    ;;
no-answer)
    origin_port=8080
    silent_port=$(free_port udp)
    start=$(date +%s%N)
    query 127.0.0.1 "$silent_port" 1 300
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    [ "$(cat "$work/out")" = "opcode 127" ] || fail "$(cat "$work/out" "$work/err")"
    [ "$elapsed_ms" -ge 300 ] || fail "ended after $elapsed_ms ms, before its time-out"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
