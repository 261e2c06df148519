#!/bin/bash
# tyxaclt against tyxasrv next to ab against nginx, one pair after the other in one run, on
# the same two cores (server on one, client on the other), with the same object size and
# concurrency: replies per second for one request per connection and for persistent
# connections, and the ratio; then tyxaclt's resident memory with 10, 1000 and 10000 robots.
#   bench/client_vs_ab.sh <tyxaclt> <tyxasrv> [seconds] [concurrency] [object bytes] [rounds]
# ab and nginx are Debian's (apt-get install apache2-utils nginx-light).
set -u
usage='usage: client_vs_ab.sh <tyxaclt> <tyxasrv> [seconds] [concurrency] [object bytes] [rounds]'
clt=$(realpath "${1:?$usage}")
srv=$(realpath "${2:?$usage}")
seconds=${3:-10}
concurrency=${4:-16}
size=${5:-1024}
rounds=${6:-3}
srv_cpu=2
clt_cpu=3
. "$(dirname "$0")/servers.sh"
need_commands apache2-utils ab
need_commands nginx-light nginx
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT

# client_cfg <port> <robot addresses> <robot members>: $work/clt.wkx, the server's
# configuration with robots and a phase of its own
client_cfg() {
    server_cfg "$1"
    {
        sed '/^Phase P/,$d' "$work/srv.wkx"
        cat <<CFG
Robot R = { kind = "R"; origins = S.addresses; addresses = ['$2']; $3 };
Phase B = { name = "bench"; goal.duration = ${seconds}sec; };
schedule(B);
use(S, R);
CFG
    } >"$work/clt.wkx"
}

# tyxaclt_run <robot addresses> <robot members>: the client's stdout in $work/clt.out;
# its largest resident size (KB) in $work/clt.rss
tyxaclt_run() {
    (cd "$work" && ulimit -n "$(ulimit -Hn)" && exec /usr/bin/time -f %M -o clt.rss \
        timeout -s INT $((seconds + 300)) taskset -c "$clt_cpu" "$clt" --config clt.wkx \
        --fake_hosts "$1" --sync_phases off --file_scan poll --verb_lvl 1) \
        >"$work/clt.out" 2>"$work/clt.err" || {
        echo "tyxaclt failed: $(tail -n 5 "$work/clt.out" "$work/clt.err")" >&2
        exit 1
    }
}

# the reply rate of the client's phase line: p-bench <xactions> <replies/s> ...
tyxaclt_rate() {
    awk '$2 == "p-bench" { print $4 }' "$work/clt.out"
}

# tyxaclt_pair <pconn members>: replies/s of tyxaclt against tyxasrv
tyxaclt_pair() {
    local port
    port=$(free_port)
    start_tyxasrv "$srv" "$srv_cpu" "$port"
    client_cfg "$port" "127.0.1.1-$concurrency" "$1"
    tyxaclt_run "127.0.1.1-$concurrency"
    stop_server
    tyxaclt_rate
}

# ab_pair [-k]: replies/s of ab against nginx
ab_pair() {
    local port
    port=$(free_port)
    start_nginx "$srv_cpu" "$port"
    taskset -c "$clt_cpu" ab -q -r -t "$seconds" -n 100000000 -c "$concurrency" "$@" \
        "http://127.0.0.1:$port$object_path" >"$work/ab.out" 2>&1 || {
        echo "ab failed: $(tail -n 5 "$work/ab.out")" >&2
        exit 1
    }
    stop_server
    awk '/^Requests per second:/ { print $4 }' "$work/ab.out"
}

echo "object ${size} bytes, concurrency $concurrency, ${seconds}s per run, cores $srv_cpu (server) and $clt_cpu (client)"
printf '%-6s %-10s %12s %12s %7s\n' round conns tyxaclt ab ratio
for round in $(seq "$rounds"); do
    for conns in single persistent; do
        if [ "$conns" = single ]; then
            t=$(tyxaclt_pair "")
            a=$(ab_pair)
        else
            t=$(tyxaclt_pair "pconn_use_lmt = const(2147483647);")
            a=$(ab_pair -k)
        fi
        awk -v r="$round" -v c="$conns" -v t="$t" -v a="$a" \
            'BEGIN { printf "%-6s %-10s %12.2f %12.2f %7.2f\n", r, c, t, a, (a > 0 ? t / a : 0) }'
    done
done

# resident memory: the robots share 1000 requests per second, against one tyxasrv
echo
printf '%-8s %12s %12s\n' robots rss_MB replies/s
for robots in 10 1000 10000; do
    case $robots in
    10) addrs=127.0.2.1-10 ;;
    1000) addrs=127.2.1-4.1-250 ;;
    10000) addrs=127.2.1-40.1-250 ;;
    esac
    port=$(free_port)
    start_tyxasrv "$srv" "$srv_cpu" "$port"
    client_cfg "$port" "$addrs" "req_rate = $(awk -v n="$robots" 'BEGIN { printf "%.4f", 1000 / n }')/sec;"
    tyxaclt_run "$addrs"
    stop_server
    awk -v n="$robots" -v kb="$(cat "$work/clt.rss")" -v rate="$(tyxaclt_rate)" \
        'BEGIN { printf "%-8s %12.1f %12.2f\n", n, kb / 1024, rate }'
done
