#!/bin/bash
# tyxaclt against tyxasrv next to ab against nginx, one pair after the other in one run, on
# the same two cores (server on one, client on the other), with the same object size and
# concurrency: replies per second for one request per connection and for persistent
# connections, the ratio, and each client's CPU time per transaction (with one request per
# connection also tyxaclt's against the same nginx); then tyxaclt's resident memory with 10,
# 1000 and 10000 robots.
#   bench/client_vs_ab.sh [tyxaclt] [tyxasrv] [seconds] [concurrency] [object bytes] [rounds]
# Server core: SRV_CPUS (default 2), client core: CLT_CPUS (default 3). ab and nginx are
# Debian's (apt-get install apache2-utils nginx-light).
set -u
. "$(dirname "$0")/servers.sh"
clt=$(realpath "${1:-$build/src/client/tyxaclt}")
srv=$(realpath "${2:-$build/src/server/tyxasrv}")
seconds=${3:-10}
concurrency=${4:-16}
size=${5:-1024}
rounds=${6:-3}
srv_cpu=${SRV_CPUS:-2}
clt_cpu=${CLT_CPUS:-3}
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
# its largest resident size (KB), user and system seconds in $work/clt.rss
tyxaclt_run() {
    (cd "$work" && ulimit -n "$(ulimit -Hn)" && exec /usr/bin/time -f '%M %U %S' -o clt.rss \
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

# microseconds of CPU (user and system) per transaction: cpu_per_xact <time file> <xactions>
cpu_per_xact() {
    awk -v n="$2" '{ printf "%.1f", (n > 0 ? ($(NF - 1) + $NF) * 1e6 / n : 0) }' "$1"
}

# tyxaclt_pair <tyxasrv|nginx> <pconn members>: "<replies/s> <CPU us per xact>" of tyxaclt
tyxaclt_pair() {
    local port
    port=$(free_port)
    if [ "$1" = nginx ]; then
        start_nginx "$srv_cpu" "$port" origin
    else
        start_tyxasrv "$srv" "$srv_cpu" "$port"
    fi
    client_cfg "$port" "127.0.1.1-$concurrency" "$2"
    tyxaclt_run "127.0.1.1-$concurrency"
    stop_server
    awk -v s="$1" '$2 == "p-bench" && $NF != 0 { print "tyxaclt against " s ": " $NF " errors" > "/dev/stderr" }' \
        "$work/clt.out"
    echo "$(tyxaclt_rate) $(cpu_per_xact "$work/clt.rss" "$(awk '$2 == "p-bench" { print $3 }' "$work/clt.out")")"
}

# ab_pair [-k]: "<replies/s> <CPU us per xact>" of ab against nginx
ab_pair() {
    local port
    port=$(free_port)
    start_nginx "$srv_cpu" "$port"
    /usr/bin/time -f '%U %S' -o "$work/ab.time" taskset -c "$clt_cpu" ab -q -r -t "$seconds" \
        -n 100000000 -c "$concurrency" "$@" "http://127.0.0.1:$port$object_path" \
        >"$work/ab.out" 2>&1 || {
        echo "ab failed: $(tail -n 5 "$work/ab.out")" >&2
        exit 1
    }
    stop_server
    echo "$(awk '/^Requests per second:/ { print $4 }' "$work/ab.out")" \
        "$(cpu_per_xact "$work/ab.time" "$(awk '/^Complete requests:/ { print $3 }' "$work/ab.out")")"
}

echo "object ${size} bytes, concurrency $concurrency, ${seconds}s per run, cores $srv_cpu (server) and $clt_cpu (client)"
echo "clt_us, ab_us: CPU microseconds per transaction; clt_us@nginx: tyxaclt's against nginx"
printf '%-6s %-10s %12s %12s %7s %8s %8s %12s\n' round conns tyxaclt ab ratio clt_us ab_us \
    clt_us@nginx
for round in $(seq "$rounds"); do
    for conns in single persistent; do
        n_us=-
        if [ "$conns" = single ]; then
            read -r t t_us < <(tyxaclt_pair tyxasrv "")
            read -r a a_us < <(ab_pair)
            read -r _ n_us < <(tyxaclt_pair nginx "")
        else
            read -r t t_us < <(tyxaclt_pair tyxasrv "pconn_use_lmt = const(2147483647);")
            read -r a a_us < <(ab_pair -k)
        fi
        ratio=$(awk -v t="$t" -v a="$a" 'BEGIN { printf "%.2f", (a > 0 ? t / a : 0) }')
        note_ratio "tyxaclt/ab,$conns" "$ratio"
        [ "$n_us" != - ] && note_ratio "ab/tyxaclt,CPU-per-xact,same-nginx" \
            "$(awk -v a="$a_us" -v n="$n_us" 'BEGIN { printf "%.2f", (n > 0 ? a / n : 0) }')"
        awk -v r="$round" -v c="$conns" -v t="$t" -v a="$a" -v q="$ratio" -v tu="$t_us" \
            -v au="$a_us" -v nu="$n_us" 'BEGIN { printf "%-6s %-10s %12.2f %12.2f %7s %8s %8s %12s\n",
                r, c, t, a, q, tu, au, nu }'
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
    awk -v n="$robots" -v kb="$(awk '{ print $1 }' "$work/clt.rss")" -v rate="$(tyxaclt_rate)" \
        'BEGIN { printf "%-8s %12.1f %12.2f\n", n, kb / 1024, rate }'
done
