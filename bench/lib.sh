# What the bench scripts share; sourced by them. A script run without arguments takes its
# programs from the build directory $BUILD (default: build/ at the top of the tree) and runs
# three rounds; cores come from SRV_CPUS and CLT_CPUS. With BENCH_RATIOS naming a file, each
# ratio a round measures is appended to it as one line: "<figure name> <ratio>", which
# bench/run.sh gathers into one table.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$bench_root/build}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# note_ratio <name> <ratio>: one measured ratio for bench/run.sh's table
note_ratio() {
    [ -n "${BENCH_RATIOS:-}" ] || return 0
    echo "$1 $2" >>"$BENCH_RATIOS"
}
