#!/bin/bash
# What the tools are for, in under a minute on loopback addresses: the example bench as
# wkx_test reads it, the probe's figure for one link, a direct test of tyxaclt against
# tyxasrv, and the same test through the caching proxy tyxapxy with its hit ratio; the
# logs stay in <build>/demo. See README.
#   demo.sh [build directory]
set -euo pipefail
examples=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
case_name=demo
# the processes the demo starts are the tests' own: bounded, and stopped however it ends
. "$examples/../tests/e2e/lib.sh"
srv=$build/src/server/tyxasrv
clt=$build/src/client/tyxaclt
pxy=$build/src/proxy/tyxapxy
log_summary=$build/tests/e2e/log_summary
logs=$build/demo
rm -rf "$logs"
mkdir -p "$logs"

title() {
    echo
    echo "== $*"
}

# indent <file>: the lines of the file, indented
indent() {
    sed 's/^/    /' "$@"
}

title "wkx_test loopback.wkx: the example bench as every program reads it (the first lines)"
(cd "$examples" && "$build/src/wkx/wkx_test" loopback.wkx) >"$logs/loopback.txt"
grep -A 8 '^S = {' "$logs/loopback.txt" | indent
echo "    ... $(wc -l <"$logs/loopback.txt") lines in all, in $logs/loopback.txt"

title "tyxaprobe: what one loopback link carries, both ends in one copy, 2 seconds"
port=$(free_port)
bounded 30 tyxaprobe "$build/src/probe/tyxaprobe" --duration 2sec 127.0.0.1 "127.0.0.1:$port" \
    >"$logs/probe.out" 2>"$logs/probe.err"
awk '$1 == 1 { printf "    %s Mbit/s in and %s Mbit/s out\n", $4, $5 }' "$logs/probe.out"

# workload <directory> <config> <phase> [proxy]: tyxasrv and tyxaclt (through tyxapxy with a
# proxy) on a copy of the example with free ports and a phase that long
workload() {
    local dir=$logs/$1 cfg=$2 phase=$3 proxy=${4:-} srv_port pxy_port
    srv_port=$(free_port)
    pxy_port=$(free_port)
    mkdir "$dir"
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$srv_port'/" \
        -e "s/goal\.duration = 30sec/goal.duration = $phase/" "$examples/simple.wkx" >"$dir/simple.wkx"
    sed -e "s/'127\.0\.0\.1:3128'/'127.0.0.1:$pxy_port'/" "$examples/proxy.wkx" >"$dir/proxy.wkx"
    cd "$dir"
    start_server "$cfg" "$srv_port"
    local via=()
    if [ -n "$proxy" ]; then
        # the proxy outlives its phases until it idles, so that it serves the robot's last requests
        spawn 120 "$pxy" --config "$cfg" --log pxy.log --verb_lvl 2 --idle_tout 10sec \
            >pxy.out 2>pxy.err
        pxy_pid=$spawned
        wait_serving "$pxy_port" "$pxy_pid" || fail "tyxapxy does not start: $(cat pxy.out pxy.err)"
        via=(--proxy "127.0.0.1:$pxy_port")
    fi
    bounded 120 tyxaclt "$clt" --config "$cfg" --log clt.log --verb_lvl 2 "${via[@]}" \
        >clt.out 2>clt.err || fail "tyxaclt exit code $?: $(tail clt.out clt.err)"
    [ -z "$proxy" ] || stop_pid "$pxy_pid"
    stop_server
    echo "    columns: transactions, replies/s, response time (ms), hit ratio (%), errors"
    grep -E '\| (p-|got |shutdown reason)' clt.out | indent
    cd "$logs"
}

title "tyxaclt -> tyxasrv, simple.wkx: 50 requests a second for 10 seconds, direct"
workload direct simple.wkx 10sec

recurrence=$(sed -n 's/.*recurrence = \([0-9]*\)%;.*/\1/p' "$examples/simple.wkx")
cachable=$(sed -n 's/.*cachable = \([0-9]*\)%;.*/\1/p' "$examples/simple.wkx")
title "tyxaclt -> tyxapxy -> tyxasrv, proxy.wkx: the same robot through the caching proxy, 15 seconds"
workload proxy proxy.wkx 15sec proxy
awk -v want=$((recurrence * cachable / 100)) -v r="$recurrence" -v c="$cachable" '$2 == "p-meas" {
    printf "    hit ratio %s%%, expected about %d%% (recurrence %d%% x cachable share %d%%)\n", $6, want, r, c
}' proxy/clt.out

title "the logs, in $logs"
echo "    direct/ and proxy/: each program's console lines (*.out; --verb_lvl 2 adds the i- lines"
echo "    of every statistics interval), its errors (*.err) and its binary log (*.log)"
if [ -x "$log_summary" ]; then
    echo "    the phase records of a binary log: $log_summary <log>, for instance:"
    "$log_summary" proxy/clt.log | grep -v '^trailer$' | indent
fi
