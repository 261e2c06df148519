# Helpers shared by the end-to-end case scripts. Before sourcing, the script sets
# prog (the program), prog_name (its name as run), case_name, work (a scratch
# directory) and, for golden files, data (their directory).

# stop_all <signal>: the signal to every process in pids, then waits for them and removes
# the scratch directory; scripts that start peers trap it on EXIT
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill -"$1" "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL [$case_name]: $*" >&2
    exit 1
}

# run <args...>: sets rc; the streams land in $work/out and $work/err
run() {
    (exec -a "$prog_name" "$prog" "$@") >"$work/out" 2>"$work/err"
    rc=$?
}

# run_full <args...>: as run, with the standard output on a full device
run_full() {
    (exec -a "$prog_name" "$prog" "$@") >/dev/full 2>"$work/err"
    rc=$?
}

# expect_full_output: the run failed as a full standard output makes it fail
expect_full_output() {
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    grep -Eq "cannot write standard output: \(s28\) " "$work/err" ||
        fail "unexpected stderr: $(cat "$work/err")"
}

# same <file> <golden>: a golden of "-" means the file must be empty
same() {
    if [ "$2" = - ]; then
        [ -s "$1" ] && fail "$(basename "$1") should be empty, got:"$'\n'"$(cat "$1")"
    else
        diff -u "$data/$2" "$1" >&2 || fail "$(basename "$1") differs from $2"
    fi
    return 0
}

# skip <reason>: the case cannot run here (exit 77); under CI a missing peer is a failure
skip() {
    if [ "${CI:-}" = true ]; then
        fail "$*; CI must provide it"
    fi
    echo "SKIP [$case_name]: $*" >&2
    exit 77
}

# has <file> <regex...>: every pattern matches a line of the file
has() {
    local file=$1 re
    shift
    for re in "$@"; do
        grep -Eq -- "$re" "$file" || fail "$file lacks /$re/:"$'\n'"$(cat "$file")"
    done
}

# lacks <file> <regex...>: no pattern matches a line of the file
lacks() {
    local file=$1 re
    shift
    for re in "$@"; do
        ! grep -Eq -- "$re" "$file" || fail "$file has /$re/:"$'\n'"$(grep -E -- "$re" "$file")"
    done
}

# free_port: a loopback TCP port nothing is bound to at the moment, below the kernel's
# ephemeral range, so that no connection of another program takes it before the test binds it
free_port() {
    python3 - <<'PY'
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for _ in range(100):
    port = random.randrange(max(1024, low - 12000), low)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    print(port)
    break
else:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    print(s.getsockname()[1])
PY
}

# wait_listening <port>: polls until something accepts on the port; false after 15 s
wait_listening() {
    local tries=150
    until (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
