#!/bin/bash
# Shows rndcheck on a few distributions, wkx_test on an example configuration, a short
# tyxaprobe run on loopback and a short test of tyxaclt against tyxasrv, as a user would
# see them; see README.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rndcheck=$build/src/tools/rndcheck
# the table file is named relative to here, as its loading messages show
cd "$(dirname "$0")"

show() {
    echo
    echo "== rndcheck $*"
    "$rndcheck" "$@" 2>&1
}

show --distr const:5 --count 1000
show --distr unif:0,8 --count 10000
show --distr logn:4,2 --count 10000
show --distr table:retries.tbl,num --count 10000

# wkx_test: the example bench on loopback addresses, interpreted and printed back
wkx_test=$build/src/wkx/wkx_test
echo
echo "== wkx_test loopback.wkx"
"$wkx_test" loopback.wkx 2>&1

# tyxaprobe: one copy that is both the client and the server of one loopback link
tyxaprobe=$build/src/probe/tyxaprobe
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo
echo "== tyxaprobe --duration 3sec 127.0.0.1 127.0.0.1:$port"
timeout -s INT 60 "$tyxaprobe" --duration 3sec --stats_exchange_tout 5sec 127.0.0.1 "127.0.0.1:$port" 2>&1

# tyxasrv and tyxaclt: the smallest whole test, on a free port for about 20 seconds
tyxasrv=$build/src/server/tyxasrv
tyxaclt=$build/src/client/tyxaclt
log_summary=$build/tests/e2e/log_summary
run=$(mktemp -d)
srv_pid=
trap '[ -n "$srv_pid" ] && kill -INT "$srv_pid" 2>/dev/null; rm -rf "$run"' EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$port'/" -e "s/goal\.duration = 30sec/goal.duration = 20sec/" \
    simple.wkx >"$run/simple.wkx"
echo
echo "== tyxasrv --config simple.wkx (port $port) and tyxaclt --config simple.wkx --verb_lvl 2"
(cd "$run" && exec timeout -s INT 120 "$tyxasrv" --config simple.wkx --log srv.log) \
    >"$run/srv.out" 2>&1 &
srv_pid=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done
# the interval lines (i-), the phase line (p-) and the end of the run
(cd "$run" && timeout -s INT 120 "$tyxaclt" --config simple.wkx --log clt.log --verb_lvl 2 2>&1) |
    grep -E '\| (current time|starting|i-|p-|got |shutdown reason)'
kill -INT "$srv_pid"
wait "$srv_pid" || true
srv_pid=
echo
echo "== the phase records read back from the client's and the server's binary logs"
"$log_summary" "$run/clt.log" | grep -v '^trailer$'
"$log_summary" "$run/srv.log" | grep -v '^trailer$'
