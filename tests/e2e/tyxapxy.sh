#!/bin/bash
# One end-to-end case of the proxy program on loopback:
#   tyxapxy.sh <tyxapxy> <tyxaclt> <tyxasrv> <examples dir> <case>
# relay: tyxaclt -> tyxapxy -> tyxasrv with the example configuration; squid: the same run,
# then squid in the proxy's place, and the two hit ratios; icp-sibling: squid with tyxapxy
# as its ICP sibling. A peer that cannot start exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
clt=$(realpath "$2")
srv=$(realpath "$3")
examples=$(realpath "$4")
prog_name=tyxapxy
case_name=$5
work=$(mktemp -d)
cd "$work" || exit 1
ulimit -n 4096

# recurrence 50% of objects 80% cachable
expected_hits=40

# example_cfg [duration] [cache statement]: cfg.wkx, the examples on free ports (srv_port,
# pxy_port), the phase lasting duration
example_cfg() {
    srv_port=$(free_port)
    pxy_port=$(free_port)
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$srv_port'/" \
        -e "s/goal\.duration = 30sec/goal.duration = ${1:-15sec}/" "$examples/simple.wkx" >simple.wkx
    sed -e "s/'127\.0\.0\.1:3128'/'127.0.0.1:$pxy_port'/" \
        -e "s/^use(X);/${2:-}\nuse(X);/" "$examples/proxy.wkx" >cfg.wkx
    grep -q "127.0.0.1:$srv_port" simple.wkx && grep -q "127.0.0.1:$pxy_port" cfg.wkx ||
        fail "the examples no longer read as this test expects: $(cat simple.wkx cfg.wkx)"
}

# start_proxy [idle time-out]: the proxy outlives the phases until it idles
start_proxy() {
    spawn 300 "$prog" --config cfg.wkx --log pxy.log --idle_tout "${1:-3sec}" --verb_lvl 2 \
        >pxy.out 2>pxy.err
    pxy_pid=$spawned
    wait_serving "$pxy_port" "$pxy_pid" || fail "tyxapxy does not start: $(cat pxy.out pxy.err)"
}

# stop_proxy: it ends by itself once idle, with no errors of its own
stop_proxy() {
    local rc
    wait_end "$pxy_pid" 30
    [ "$rc" = 0 ] || fail "tyxapxy exit code $rc: $(tail -n 20 pxy.out pxy.err)"
    grep -Eq "got [0-9]+ xactions and 0 errors" pxy.out || fail "tyxapxy errors: $(cat pxy.out)"
    has pxy.out "starting ${1:-0} ICP agents\.\.\."
}

# client <prefix> <proxy port>: one run through the proxy; the hit ratio in <prefix>_hits
client() {
    bounded 150 tyxaclt "$clt" --config cfg.wkx --verb_lvl 2 --ign_false_hits off \
        --log "$1.log" --proxy "127.0.0.1:$2" >"$1.out" 2>"$1.err" ||
        fail "tyxaclt exit code $?: $(tail -n 30 "$1.out" "$1.err")"
    has "$1.out" "\| shutdown reason: all 1 phases met their goals$" "got [0-9]+ xactions and 0 errors"
    lacks "$1.out" "$proxy_errors"
    local line
    line=$(awk '$2 == "p-meas"' "$1.out")
    [ -n "$line" ] || fail "no phase line: $(cat "$1.out")"
    [ "$(echo "$line" | awk '{ print $3 }')" -gt 300 ] || fail "too few transactions: $line"
    eval "$1_hits=$(echo "$line" | awk '{ print $6 }')"
}

# the console lines of a correct proxy's run: no check failed
proxy_errors='false hit|hit on uncachable object|hit on reload request|foreign HTTP reply|stale object|unsupported HTTP status code|premature end|error:'

case "$case_name" in
relay)
    example_cfg
    start_server cfg.wkx "$srv_port"
    start_proxy
    client clt "$pxy_port"
    stop_proxy
    within "$clt_hits" "$expected_hits" 5 "client hit ratio through tyxapxy"
    ;;
squid)
    # the whole example phase: two ratios of shorter runs drift apart too often
    example_cfg 30sec
    start_server cfg.wkx "$srv_port"
    start_proxy
    client pxy_clt "$pxy_port"
    stop_proxy
    # a fresh server: the public worlds of the first run would be repeats squid never saw
    stop_server
    start_server cfg.wkx "$srv_port"
    start_squid
    client squid_clt "$squid_port"
    stop_squid
    within "$pxy_clt_hits" "$expected_hits" 5 "client hit ratio through tyxapxy"
    within "$pxy_clt_hits" "$squid_clt_hits" 5 "hit ratios through tyxapxy and squid"
    ;;
icp-sibling)
    pxy_icp=$(free_port udp)
    squid_icp=$(free_port udp)
    example_cfg 15sec
    sed -i -e "s/cache = { capacity = 100MB; };/cache = { capacity = 100MB; icp_port = $pxy_icp; };/" cfg.wkx
    grep -q "icp_port = $pxy_icp" cfg.wkx || fail "the proxy example no longer reads as expected"
    start_server cfg.wkx "$srv_port"
    start_proxy 60sec
    world=00000001.00000002:00000003
    url() { echo "http://127.0.0.1:$srv_port/w$world/t01/_$(printf %08x "$1").txt"; }
    fetch() {
        curl -s -D - -o /dev/null --max-time 10 -x "127.0.0.1:$1" -H "X-Target: 127.0.0.1:$srv_port" \
            -H "X-Xact: $world $world" "$(url "$2")"
    }
    # the first cachable object goes into the proxy's cache
    held=
    for name in 1 2 3 4 5 6 7 8 9 10; do
        fetch "$pxy_port" "$name" >rep.txt
        grep -q "^HTTP/1.0 200 OK" rep.txt || fail "tyxapxy does not relay: $(cat rep.txt pxy.out)"
        if grep -q "^Cache-Control: public" rep.txt; then
            held=$name
            break
        fi
    done
    [ -n "$held" ] || fail "no cachable object among the first ten"
    fetch "$pxy_port" "$held" >rep.txt
    grep -q "^X-Xact: $world" rep.txt && fail "tyxapxy did not hit its cached object: $(cat rep.txt)"
    # squid ignores ICP replies from its own address, so its ICP socket takes another one
    start_squid "icp_port $squid_icp" "udp_incoming_address 127.0.0.2" \
        "cache_peer 127.0.0.1 sibling $pxy_port $pxy_icp no-digest no-netdb-exchange" \
        "icp_query_timeout 2000" "minimum_direct_rtt 0" "minimum_direct_hops 0"
    fetch "$squid_port" "$held" >held.txt
    fetch "$squid_port" 1000 >other.txt
    stop_squid
    has held.txt "^HTTP/1.[01] 200 OK"
    has other.txt "^HTTP/1.[01] 200 OK"
    has squid/access.log "TCP_MISS/200 .*/_$(printf %08x "$held")\\.txt .* SIBLING_HIT/127\\.0\\.0\\.1 " \
        "/_$(printf %08x 1000)\\.txt .* HIER_DIRECT/127\\.0\\.0\\.1 "
    kill -INT "$pxy_pid"
    stop_proxy 1
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
