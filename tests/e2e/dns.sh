#!/bin/bash
# One end-to-end case of the DNS client against a real name server:
#   dns.sh <zonegen> <dns_lookup> <case>
# nsd runs in the foreground on a free loopback port, from a configuration and the zone
# that zonegen writes, all in a temporary directory; a case whose nsd cannot start is
# skipped (exit 77), and fails under CI.
set -u
. "$(dirname "$0")/lib.sh"
zonegen=$1
prog=$2
prog_name=dns_lookup
case_name=$3
work=$(mktemp -d)

# the program's arguments: <timeout msec> <servers> <names...>
# nsd_settled: nsd has ended, or it resolves a name of its zone (nsd_answers)
nsd_settled() {
    nsd_answers=
    kill -0 "$nsd_pid" 2>/dev/null || return 0
    run 100 "127.0.0.1:$nsd_port" h1.bench.test
    grep -qx 'h1.bench.test 10.0.1.1:80' "$work/out" && nsd_answers=yes
}

# start_nsd: nsd serving bench.test (h1-h3 at 10.0.1.1-3, and an alias of h2) on
# 127.0.0.1:$nsd_port, answering; skips the case when it cannot be started
start_nsd() {
    need nsd nsd
    local dir=$work/nsd attempt
    mkdir -p "$dir"
    (cd "$dir" && "$zonegen" --domain bench.test --addrs 10.0.1.1-3 --names 'h[1-3].bench.test' \
        >stanzas) || fail "zonegen failed"
    echo 'alias.bench.test. IN CNAME h2.bench.test.' >>"$dir/bench.test"
    for attempt in 1 2 3; do
        nsd_port=$(free_port both)
        cat >"$dir/nsd.conf" <<CONF
server:
    ip-address: 127.0.0.1
    port: $nsd_port
    do-ip6: no
    username: ""
    chroot: ""
    zonesdir: "$dir"
    database: ""
    pidfile: "$dir/nsd.pid"
    logfile: "$dir/nsd.log"
    xfrdfile: "$dir/xfrd.state"
    xfrdir: "$dir"
    zonelistfile: "$dir/zone.list"
    server-count: 1
remote-control:
    control-enable: no
zone:
    name: bench.test
    zonefile: "$dir/bench.test"
CONF
        spawn 120 nsd -d -c "$dir/nsd.conf" >"$dir/nsd.out" 2>&1
        nsd_pid=$spawned
        wait_for 10 nsd_settled
        [ -n "$nsd_answers" ] && return 0
        stop_pid "$nsd_pid" TERM
    done
    skip "nsd did not start: $(cat "$dir/nsd.out" "$dir/nsd.log" 2>/dev/null | tail -5)"
}

# expect <lines...>: the output of the last run, with the console's time prefixes
# cut and source lines shown as N
expect() {
    [ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat "$work/err")"
    sed -E 's/^[0-9]{3}\.[0-9]{2}\| //; s/\.cc:[0-9]+: /.cc:N: /' "$work/out" >"$work/got"
    diff -u <(printf '%s\n' "$@") "$work/got" >&2 || fail "unexpected output"
}

pos='src/runtime/DnsXact.cc:N: error:'

case $case_name in
resolve)
    start_nsd
    run 2000 "127.0.0.1:$nsd_port" h1.bench.test h2.bench.test. h3.bench.test alias.bench.test \
        missing.bench.test bench.test
    # the last two: a name the zone lacks, and one without an A record
    expect "${pos} 1/1 (c63) DNServer did not resolve domain name" \
        "${pos} 2/2 (c63) DNServer did not resolve domain name" \
        "h1.bench.test 10.0.1.1:80" "h2.bench.test. 10.0.1.2:80" "h3.bench.test 10.0.1.3:80" \
        "alias.bench.test 10.0.1.2:80" "missing.bench.test none" "bench.test none"
    ;;
timeout)
    # nothing listens on the port: the one time-out ends the lookup
    port=$(free_port udp)
    start=$(date +%s%N)
    run 300 "127.0.0.1:$port" h1.bench.test
    elapsed=$((($(date +%s%N) - start) / 1000000))
    expect "${pos} 1/1 (c58) timedout waiting for DNServer response" "h1.bench.test none"
    [ "$elapsed" -ge 300 ] || fail "ended after ${elapsed} ms, before the time-out"
    ;;
timeout-no-retry)
    # a time-out is not retried at the next server, although that one would answer;
    # the other way round the silent server is never asked
    start_nsd
    port=$(free_port udp)
    run 300 "127.0.0.1:$port,127.0.0.1:$nsd_port" h1.bench.test
    expect "${pos} 1/1 (c58) timedout waiting for DNServer response" "h1.bench.test none"
    run 300 "127.0.0.1:$nsd_port,127.0.0.1:$port" h1.bench.test
    expect "h1.bench.test 10.0.1.1:80"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
