#!/bin/bash
# The probe's throughput next to iperf3's, measured one after the other in each round on the
# same addresses, both ways at once, as megabits of 2^20 bits per second.
#   bench/probe_vs_iperf3.sh [tyxaprobe] [seconds] [rounds] [loopback|veth]...
# loopback: one probe copy, both ends, and both iperf3 processes on core CLT_CPUS (default 3).
# veth: two network namespaces made here, joined by a veth pair; the client ends (a probe
# copy, the iperf3 client) on CLT_CPUS, the server ends on SRV_CPUS (default 2). Without
# links named, both run as root, loopback alone otherwise.
# iperf3 is Debian's package (apt-get install iperf3); veth needs root and iproute2.
set -u
. "$(dirname "$0")/lib.sh"
usage='usage: probe_vs_iperf3.sh [tyxaprobe] [seconds] [rounds] [loopback|veth]...'
probe=$(realpath "${1:-$build/src/probe/tyxaprobe}")
seconds=${2:-10}
rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
links=(loopback)
[ "$(id -u)" = 0 ] && links+=(veth)
[ $# -gt 0 ] && links=("$@")
clt_cpus=${CLT_CPUS:-3}
srv_cpus=${SRV_CPUS:-2}
command -v iperf3 >/dev/null || {
    echo "iperf3 is not installed (apt-get install iperf3)" >&2
    exit 1
}
work=$(mktemp -d)
# the namespaces of the veth case, named after this run
ns_clt=tyxa-bench-clt-$$
ns_srv=tyxa-bench-srv-$$
clt_addr=10.231.$(($$ % 250)).1
srv_addr=10.231.$(($$ % 250)).2
cleanup() {
    [ -n "${srv_pid:-}" ] && kill -INT "$srv_pid" 2>/dev/null && wait "$srv_pid" 2>/dev/null
    ip netns del "$ns_clt" 2>/dev/null
    ip netns del "$ns_srv" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# make_veth: the two namespaces, each holding one end of a veth pair
make_veth() {
    ip netns add "$ns_clt" && ip netns add "$ns_srv" &&
        ip link add tyxab0 netns "$ns_clt" type veth peer name tyxab1 netns "$ns_srv" &&
        ip -n "$ns_clt" addr add "$clt_addr/24" dev tyxab0 &&
        ip -n "$ns_srv" addr add "$srv_addr/24" dev tyxab1 &&
        ip -n "$ns_clt" link set tyxab0 up && ip -n "$ns_srv" link set tyxab1 up &&
        ip -n "$ns_clt" link set lo up && ip -n "$ns_srv" link set lo up || {
        echo "cannot make the veth pair (root and iproute2 are needed)" >&2
        exit 1
    }
}

# on <clt|srv>: sets run to the prefix that puts a command on that side's cores, and in its
# namespace for veth
on() {
    run=(taskset -c "$clt_cpus")
    [ "$link" = loopback ] && return
    if [ "$1" = srv ]; then
        run=(ip netns exec "$ns_srv" taskset -c "$srv_cpus")
    else
        run=(ip netns exec "$ns_clt" taskset -c "$clt_cpus")
    fi
}

# prints "<out> <in>" of the client's link: client to server, server to client
probe_run() {
    local port=$1 clt=$2 srv=$3
    if [ "$link" = veth ]; then
        # the server copy outlasts the client copy, which collects its statistics
        on srv
        "${run[@]}" "$probe" --duration $((seconds + 60))sec --stats_exchange_tout 10sec \
            --servers "$srv:$port" >"$work/probe-srv.out" 2>&1 &
        srv_pid=$!
        sleep 0.5
    fi
    on clt
    timeout -s INT $((seconds + 30)) "${run[@]}" "$probe" --duration "${seconds}sec" \
        --contact_tout 100msec "$clt" "$srv:$port" >"$work/probe.out" 2>"$work/probe.err" || {
        echo "tyxaprobe failed: $(cat "$work/probe.err")" >&2
        exit 1
    }
    if [ -n "${srv_pid:-}" ]; then
        kill -INT "$srv_pid" 2>/dev/null
        wait "$srv_pid" 2>/dev/null
        srv_pid=
    fi
    awk 'NR == 2 { print $5, $4 }' "$work/probe.out"
}

# the same two figures from one bidirectional iperf3 stream
iperf3_run() {
    local port=$1 srv=$2
    on srv
    "${run[@]}" iperf3 --server --bind "$srv" --port "$port" --one-off >/dev/null 2>&1 &
    srv_pid=$!
    sleep 0.5
    on clt
    timeout -s INT $((seconds + 30)) "${run[@]}" iperf3 --client "$srv" --port "$port" --bidir \
        --time "$seconds" --json >"$work/iperf3.json" 2>"$work/iperf3.err"
    kill "$srv_pid" 2>/dev/null
    wait "$srv_pid" 2>/dev/null
    srv_pid=
    python3 - "$work/iperf3.json" <<'PY'
import json, sys
end = json.load(open(sys.argv[1]))["end"]
mbps = lambda s: s["bits_per_second"] / 2**20
print("%.2f %.2f" % (mbps(end["sum_received"]), mbps(end["sum_received_bidir_reverse"])))
PY
}

echo "${seconds}s per run; client ends on cpu $clt_cpus, server ends on cpu $srv_cpus (veth only)"
# the two directions share the link, so the sum is the steadier ratio
printf '%-6s %-8s %10s %10s %10s %10s %8s %8s %8s\n' round link probe_out probe_in iperf_out \
    iperf_in out_ratio in_ratio sum_ratio
for link in "${links[@]}"; do
    case $link in
    loopback) clt=127.0.0.1 srv=127.0.0.1 ;;
    veth)
        make_veth
        clt=$clt_addr srv=$srv_addr
        ;;
    *)
        echo "$usage" >&2
        exit 1
        ;;
    esac
    for round in $(seq "$rounds"); do
        port=$(free_port)
        read -r p_out p_in < <(probe_run "$port" "$clt" "$srv")
        read -r i_out i_in < <(iperf3_run "$port" "$srv")
        sum=$(awk -v po="$p_out" -v pi="$p_in" -v io="$i_out" -v ii="$i_in" \
            'BEGIN { printf "%.2f", (io + ii > 0 ? (po + pi) / (io + ii) : 0) }')
        note_ratio "tyxaprobe/iperf3,$link,both-ways" "$sum"
        awk -v r="$round" -v l="$link" -v po="$p_out" -v pi="$p_in" -v io="$i_out" -v ii="$i_in" \
            -v q="$sum" 'BEGIN {
            printf "%-6s %-8s %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f %8s\n", r, l, po, pi, io,
                ii, (io > 0 ? po / io : 0), (ii > 0 ? pi / ii : 0), q
        }'
    done
done
