#!/bin/bash
# tyxapxy's reply rate next to squid's, one after the other in each round: the same origin
# (tyxasrv), the same client workload (the content of examples/proxy.wkx, closed-loop robots
# that keep their connections to the proxy) at the same hit ratio, each proxy pinned to one
# core with a 2048 MB cache. Per proxy: replies/s, the client's hit ratio and errors, and
# the proxy's CPU time per reply; then the ratio of the rates.
#   bench/proxy_vs_squid.sh [tyxapxy] [tyxaclt] [tyxasrv] [seconds] [robots] [rounds]
# Proxy core: SRV_CPUS (default 2), the client's: CLT_CPUS (default 3), the origin's:
# ORIGIN_CPUS (default 4). Needs Debian's squid.
set -u
. "$(dirname "$0")/servers.sh"
pxy=$(realpath "${1:-$build/src/proxy/tyxapxy}")
clt=$(realpath "${2:-$build/src/client/tyxaclt}")
srv=$(realpath "${3:-$build/src/server/tyxasrv}")
seconds=${4:-20}
robots=${5:-64}
rounds=${6:-3}
pxy_cpus=${SRV_CPUS:-2}
clt_cpus=${CLT_CPUS:-3}
origin_cpus=${ORIGIN_CPUS:-4}
need_commands squid squid
need_commands util-linux taskset
robot_addrs=127.0.1.1-$robots
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -INT "$p" 2>/dev/null; done; wait; rm -rf "$work"' EXIT

# bench_cfg: $work/cfg.wkx, the examples on free ports (srv_port, pxy_port) with robots on
# robot_addrs that send their next request as soon as a reply is in, over kept connections
bench_cfg() {
    srv_port=$(free_port)
    pxy_port=$(free_port)
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$srv_port'/" \
        -e "s/addresses = \['127\.0\.0\.1'\];/addresses = ['$robot_addrs'];/" \
        -e "s|req_rate = 50/sec;|pconn_use_lmt = const(100);|" \
        -e "s/goal\.duration = 30sec/goal.duration = ${seconds}sec/" \
        "$bench_root/examples/simple.wkx" >"$work/simple.wkx"
    sed -e "s/'127\.0\.0\.1:3128'/'127.0.0.1:$pxy_port'/" \
        -e "s/capacity = 100MB;/capacity = 2048MB;/" "$bench_root/examples/proxy.wkx" >"$work/cfg.wkx"
    grep -q "'$robot_addrs'" "$work/simple.wkx" && grep -q "pconn_use_lmt" "$work/simple.wkx" &&
        grep -q "capacity = 2048MB" "$work/cfg.wkx" || {
        echo "the examples no longer read as this script expects" >&2
        exit 1
    }
}

# start <name> <cpus> <program> <args...>: one program of the bench in $work; sets started
start() {
    local name=$1 cpus=$2
    shift 2
    (cd "$work" && ulimit -n "$(ulimit -Hn)" && exec taskset -c "$cpus" "$@") \
        >"$work/$name.out" 2>&1 &
    started=$!
    pids+=("$started")
}

# stop <pid>: SIGINT, then waits for it
stop() {
    kill -INT "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# cpu_ticks <pid>: user and system time of the process so far, in clock ticks
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

start_squid() {
    local dir=$work/squid addr
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then
        chmod 0755 "$work"
        chown proxy "$dir"
    fi
    # every robot address has a name here, so that squid's lookups of its clients are
    # answered at once and never pile up waiting for a name server
    {
        echo "127.0.0.1 localhost bench"
        for addr in $(seq "$robots"); do echo "127.0.1.$addr robot$addr"; done
    } >"$dir/hosts"
    cat >"$dir/squid.conf" <<CONF
http_port 127.0.0.1:$pxy_port
http_access allow all
cache_mem 2048 MB
maximum_object_size_in_memory 512 KB
visible_hostname bench
hosts_file $dir/hosts
dns_nameservers 127.0.0.1
pinger_enable off
pid_filename $dir/squid.pid
access_log none
cache_log $dir/cache.log
cache_store_log none
coredump_dir $dir
shutdown_lifetime 1 seconds
CONF
    start squid "$pxy_cpus" squid -N -f "$dir/squid.conf"
    proxy_pid=$started
}

# one_run <tyxapxy|squid>: sets result to "<replies/s> <hit %> <errors> <proxy CPU us
# per reply>"
one_run() {
    local srv_pid ticks xacts rate hits errors
    bench_cfg
    start srv "$origin_cpus" "$srv" --config cfg.wkx --sync_phases off
    srv_pid=$started
    wait_listening "$srv_port" || { echo "tyxasrv does not start: $(cat "$work/srv.out")" >&2; exit 1; }
    if [ "$1" = tyxapxy ]; then
        start pxy "$pxy_cpus" "$pxy" --config cfg.wkx --sync_phases off
        proxy_pid=$started
    else
        start_squid
    fi
    # squid takes a while to start on a busy host
    wait_listening "$pxy_port" || wait_listening "$pxy_port" || wait_listening "$pxy_port" ||
        { echo "$1 does not start: $(cat "$work/"*.out)" >&2; exit 1; }
    (cd "$work" && ulimit -n "$(ulimit -Hn)" && exec timeout -s INT $((seconds + 60)) \
        taskset -c "$clt_cpus" "$clt" --config cfg.wkx --fake_hosts "$robot_addrs" \
        --proxy "127.0.0.1:$pxy_port" --sync_phases off --verb_lvl 1) >"$work/clt.out" 2>&1
    ticks=$(cpu_ticks "$proxy_pid")
    stop "$proxy_pid"
    stop "$srv_pid"
    pids=()
    # p-meas <xactions> <replies/s> <response ms> <hit %> <errors>
    read -r xacts rate hits errors < <(awk '$2 == "p-meas" { print $3, $4, $6, $7 }' "$work/clt.out")
    result=$(awk -v r="${rate:-0}" -v h="${hits:--1}" -v e="${errors:--1}" -v t="$ticks" \
        -v n="${xacts:-0}" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.0f %.2f %d %.1f", r, h, e, (n > 0 ? t / hz * 1e6 / n : 0) }')
}

echo "$robots robots on core $clt_cpus keeping their proxy connections, ${seconds}s per run;" \
    "proxy on core $pxy_cpus, origin on core $origin_cpus"
printf '%-6s %10s %7s %6s %8s %10s %7s %6s %8s %7s\n' round tyxapxy/s hit% errs us/rep \
    squid/s hit% errs us/rep ratio
for round in $(seq "$rounds"); do
    one_run tyxapxy
    read -r t th te tc <<<"$result"
    one_run squid
    read -r s sh se sc <<<"$result"
    ratio=$(awk -v t="$t" -v s="$s" 'BEGIN { printf "%.2f", (s > 0 ? t / s : 0) }')
    note_ratio "tyxapxy/squid,persistent" "$ratio"
    printf '%-6s %10s %7s %6s %8s %10s %7s %6s %8s %7s\n' "$round" "$t" "$th" "$te" "$tc" \
        "$s" "$sh" "$se" "$sc" "$ratio"
done
