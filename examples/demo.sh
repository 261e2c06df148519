#!/bin/bash
# Shows rndcheck on a few distributions, wkx_test on an example configuration and a short
# tyxaprobe run on loopback, as a user would see them; see README.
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
