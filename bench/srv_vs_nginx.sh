#!/bin/bash
# tyxasrv's reply rate next to nginx's under ab, one after the other in each round, both
# pinned to the same cores, first with one request per connection, then with keep-alive.
#   bench/srv_vs_nginx.sh [tyxasrv] [object bytes] [requests] [concurrency] [rounds]
# Server cores: SRV_CPUS (default 2), ab's: CLT_CPUS (default 3). Needs Debian's nginx-light
# and apache2-utils (ab).
set -u
. "$(dirname "$0")/servers.sh"
prog=$(realpath "${1:-$build/src/server/tyxasrv}")
size=${2:-8192}
requests=${3:-50000}
concurrency=${4:-50}
rounds=${5:-3}
srv_cpus=${SRV_CPUS:-2}
ab_cpus=${CLT_CPUS:-3}
need_commands nginx-light nginx
need_commands apache2-utils ab
need_commands util-linux taskset
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT

# ab_rate <port> [-k]: requests per second of one ab run; failed requests, wrong lengths and,
# with -k, requests on fresh connections go to stderr
ab_rate() {
    local port=$1 kept=0
    shift
    [ "${1:-}" = -k ] && kept=$requests
    taskset -c "$ab_cpus" ab -q -n "$requests" -c "$concurrency" "$@" \
        -H "X-Target: 127.0.0.1:$port" "http://127.0.0.1:$port$object_path" >"$work/ab.out" 2>&1
    awk -v size="$size" -v kept="$kept" '
         /^Failed requests:/ && $3 != 0 { bad = $0 } /^Non-2xx responses:/ { bad = $0 }
         /^Document Length:/ && $3 != size { bad = $0 }
         /^Keep-Alive requests:/ && $3 < kept - '"$concurrency"' { bad = $0 }
         /^Requests per second:/ { rate = $4 }
         END { if (bad != "" || rate == "") { print "ab: " (bad != "" ? bad : "no rate") > "/dev/stderr" }
               print (rate == "" ? 0 : rate) }' "$work/ab.out"
}

# one_server <tyxasrv|nginx> [-k]: the rate of a fresh server under one ab run
one_server() {
    local port rate
    port=$(free_port)
    if [ "$1" = tyxasrv ]; then
        start_tyxasrv "$prog" "$srv_cpus" "$port"
    else
        start_nginx "$srv_cpus" "$port"
    fi
    shift
    rate=$(ab_rate "$port" "$@")
    stop_server
    echo "$rate"
}

echo "object ${size} bytes, $requests requests, concurrency $concurrency," \
    "servers on cpu $srv_cpus, ab on cpu $ab_cpus"
printf '%-6s %-11s %12s %12s %8s\n' round connections tyxasrv/s nginx/s ratio
for round in $(seq "$rounds"); do
    for mode in close keep-alive; do
        flag=()
        [ "$mode" = keep-alive ] && flag=(-k)
        t=$(one_server tyxasrv "${flag[@]}")
        n=$(one_server nginx "${flag[@]}")
        ratio=$(awk -v t="$t" -v n="$n" 'BEGIN { printf "%.2f", (n > 0 ? t / n : 0) }')
        note_ratio "tyxasrv/nginx,$mode" "$ratio"
        awk -v r="$round" -v m="$mode" -v t="$t" -v n="$n" -v q="$ratio" 'BEGIN {
            printf "%-6s %-11s %12.0f %12.0f %8s\n", r, m, t, n, q }'
    done
done
