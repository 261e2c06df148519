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

# query <peer address> <peer port> <name> <time-out ms>: the driver's output in $work/out
query() {
    run query "$origin_port" "$@"
    [ "$rc" = 0 ] || fail "driver exit code $rc: $(cat "$work/out" "$work/err")"
}

# start_origin: python3's HTTP server on a loopback port, serving object 1 of the driver's world
start_origin() {
    local path
    origin_port=$(free_port tcp)
    path=$("$prog" path 1)
    mkdir -p "$work/www$(dirname "$path")"
    echo "object one" >"$work/www$path"
    spawn 60 python3 -m http.server "$origin_port" --bind 127.0.0.1 --directory "$work/www" \
        >"$work/origin.log" 2>&1
    wait_for 10 curl -sf -o /dev/null "http://127.0.0.1:$origin_port$path" ||
        fail "the origin does not serve $path: $(cat "$work/origin.log")"
    object_url="http://127.0.0.1:$origin_port$path"
}

# start_icp_squid: squid with HTTP on 127.0.0.1 and ICP on 127.0.0.3 (squid ignores
# queries from its own address); sets http_port and icp_port
start_icp_squid() {
    icp_port=$(free_port udp)
    start_squid "icp_port $icp_port" "udp_incoming_address 127.0.0.3" "icp_access allow all" \
        "icp_hit_stale on" "refresh_pattern . 60 20% 4320"
    http_port=$squid_port
}

case "$case_name" in
squid)
    start_origin
    start_icp_squid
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
