#!/bin/bash
# What one tyxaclt core pays per transaction as its open connections grow: N robots, each with
# one persistent connection to tyxasrv, share a fixed offered rate, so that most connections
# sit idle and every scan still walks them all. Prints the client core's busy share and CPU
# microseconds per transaction over the steady part of the run (from /proc), the reply rate
# reached, and the cost over that of the fewest connections.
#   bench/client_conns.sh [tyxaclt] [tyxasrv] [rate/s] [seconds] [robot counts...]
# Server core: SRV_CPUS (default 2), client core: CLT_CPUS (default 3).
set -u
. "$(dirname "$0")/servers.sh"
clt=$(realpath "${1:-$build/src/client/tyxaclt}")
srv=$(realpath "${2:-$build/src/server/tyxasrv}")
rate=${3:-2000}
seconds=${4:-30}
shift $(($# < 4 ? $# : 4))
counts=("${@:-100}")
[ $# -eq 0 ] && counts=(100 1000 10000)
srv_cpu=${SRV_CPUS:-2}
clt_cpu=${CLT_CPUS:-3}
size=1024
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT

# robot_addrs <n>: n loopback robot addresses, 250 to a /24
robot_addrs() {
    local n=$1
    if [ "$n" -le 250 ]; then
        echo "127.2.1.1-$n"
    else
        echo "127.2.1-$(((n + 249) / 250)).1-250"
    fi
}

# cpu_ticks <pid>: user and system clock ticks of a process so far
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

echo "offered $rate replies/s in all, ${seconds}s per run, cores $srv_cpu (server) and $clt_cpu (client)"
printf '%-8s %8s %10s %10s %12s\n' robots busy_% us/xact replies/s over_first
first=
for n in "${counts[@]}"; do
    port=$(free_port)
    start_tyxasrv "$srv" "$srv_cpu" "$port"
    addrs=$(robot_addrs "$n")
    server_cfg "$port"
    {
        sed '/^Phase P/,$d' "$work/srv.wkx"
        cat <<CFG
Robot R = { kind = "R"; origins = S.addresses; addresses = ['$addrs'];
    req_rate = $(awk -v r="$rate" -v n="$n" 'BEGIN { printf "%.6f", r / n }')/sec;
    pconn_use_lmt = const(2147483647); };
Phase B = { name = "bench"; goal.duration = ${seconds}sec; };
schedule(B);
use(S, R);
CFG
    } >"$work/clt.wkx"
    (cd "$work" && ulimit -n "$(ulimit -Hn)" && exec timeout -s INT $((seconds + 120)) \
        taskset -c "$clt_cpu" "$clt" --config clt.wkx --fake_hosts "$addrs" --sync_phases off \
        --file_scan poll --verb_lvl 1) >"$work/clt.out" 2>"$work/clt.err" &
    runner=$!
    # the steady part: after the connections are open, before the phase ends
    from=$((seconds / 3))
    sleep "$from"
    # the client runs under timeout
    pid=$(pgrep -P "$runner")
    t0=$(cpu_ticks "$pid")
    s0=$(date +%s.%N)
    sleep $((seconds - from - 3))
    t1=$(cpu_ticks "$pid")
    s1=$(date +%s.%N)
    wait "$runner"
    stop_server
    reached=$(awk '$2 == "p-bench" { print $4 }' "$work/clt.out")
    read -r busy us < <(awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$(getconf CLK_TCK)" \
        -v r="$reached" 'BEGIN { cpu = (t1 - t0) / hz; wall = s1 - s0;
            printf "%.1f %.1f\n", 100 * cpu / wall, (r > 0 ? cpu / wall / r * 1e6 : 0) }')
    [ -n "$first" ] || first=$us
    awk -v n="$n" -v b="$busy" -v u="$us" -v r="$reached" -v f="$first" \
        'BEGIN { printf "%-8s %8s %10s %10.2f %12.2f\n", n, b, u, r, (f > 0 ? u / f : 0) }'
done
