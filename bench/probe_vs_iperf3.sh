#!/bin/bash
# The probe's loopback throughput next to iperf3's, measured one after the other in one
# run on the same addresses, both ways at once, as megabits of 2^20 bits per second.
#   bench/probe_vs_iperf3.sh <tyxaprobe> [seconds] [rounds]
# iperf3 is Debian's package (apt-get install iperf3).
set -u
probe=${1:?usage: probe_vs_iperf3.sh <tyxaprobe> [seconds] [rounds]}
seconds=${2:-10}
rounds=${3:-3}
command -v iperf3 >/dev/null || {
    echo "iperf3 is not installed (apt-get install iperf3)" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# prints "<out> <in>" of the client's link: client to server, server to client
probe_run() {
    local port
    port=$(free_port)
    timeout -s INT $((seconds + 30)) "$probe" --duration "${seconds}sec" --contact_tout 100msec \
        127.0.0.1 "127.0.0.1:$port" >"$work/probe.out" 2>"$work/probe.err" || {
        echo "tyxaprobe failed: $(cat "$work/probe.err")" >&2
        exit 1
    }
    awk 'NR == 2 { print $5, $4 }' "$work/probe.out"
}

# the same two figures from one bidirectional iperf3 stream
iperf3_run() {
    local port pid
    port=$(free_port)
    iperf3 --server --bind 127.0.0.1 --port "$port" --one-off >/dev/null 2>&1 &
    pid=$!
    sleep 0.5
    timeout -s INT $((seconds + 30)) iperf3 --client 127.0.0.1 --port "$port" --bidir \
        --time "$seconds" --json >"$work/iperf3.json" 2>"$work/iperf3.err"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    python3 - "$work/iperf3.json" <<'PY'
import json, sys
end = json.load(open(sys.argv[1]))["end"]
mbps = lambda s: s["bits_per_second"] / 2**20
print("%.2f %.2f" % (mbps(end["sum_received"]), mbps(end["sum_received_bidir_reverse"])))
PY
}

# the two directions share the loopback, so the sum is the steadier ratio
printf '%-6s %10s %10s %10s %10s %8s %8s %8s\n' round probe_out probe_in iperf_out iperf_in \
    out_ratio in_ratio sum_ratio
for round in $(seq "$rounds"); do
    read -r p_out p_in < <(probe_run)
    read -r i_out i_in < <(iperf3_run)
    awk -v r="$round" -v po="$p_out" -v pi="$p_in" -v io="$i_out" -v ii="$i_in" 'BEGIN {
        printf "%-6s %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f %8.2f\n", r, po, pi, io, ii, po / io,
            pi / ii, (po + pi) / (io + ii)
    }'
done
