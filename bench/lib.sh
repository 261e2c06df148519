# What the bench scripts share; sourced by them. A script run without arguments takes its
# programs from the build directory $BUILD (default: build/ at the top of the tree) and runs
# three rounds; cores come from SRV_CPUS and CLT_CPUS. With BENCH_RATIOS naming a file, each
# ratio a round measures is appended to it as one line: "<figure name> <ratio>", which
# bench/run.sh gathers into one table.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$bench_root/build}

# free_port: a loopback port nobody holds, below the ephemeral range, so that the connections
# of busy clients (these and others on the host) never take it before the server binds it
free_port() {
    python3 - <<'PY'
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
while True:
    port = random.randrange(10000, low)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        print(port)
        break
    except OSError:
        pass
    finally:
        s.close()
PY
}

# note_ratio <name> <ratio>: one measured ratio for bench/run.sh's table
note_ratio() {
    [ -n "${BENCH_RATIOS:-}" ] || return 0
    echo "$1 $2" >>"$BENCH_RATIOS"
}
