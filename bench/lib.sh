# What the bench scripts share; sourced by them. A script run without arguments takes its
# programs from the build directory $BUILD (default: build/ at the top of the tree) and runs
# three rounds; cores come from SRV_CPUS and CLT_CPUS. With BENCH_RATIOS naming a file, each
# ratio a round measures is appended to it as one line: "<figure name> <ratio>", which
# bench/run.sh gathers into one table.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$bench_root/build}

# free_port: a loopback port nobody holds, below the ephemeral range, so that the connections
# of busy clients never take it before the server binds it: the end-to-end tests' helper, in a
# subshell of its own, whose exit the helpers' clean-up traps (with no scratch directory of ours)
free_port() {
    (work= && . "$bench_root/tests/e2e/lib.sh" && free_port tcp 127.0.0.1)
}

# note_ratio <name> <ratio>: one measured ratio for bench/run.sh's table
note_ratio() {
    [ -n "${BENCH_RATIOS:-}" ] || return 0
    echo "$1 $2" >>"$BENCH_RATIOS"
}
