#!/bin/bash
# One end-to-end case of the throughput probe: tyxaprobe.sh <program> <case>
# Every copy runs under `timeout -s INT' on loopback addresses; cases that need more
# addresses than 127.0.0.1 run in a network namespace of their own (skipped, exit 77,
# where one cannot be made). Exit codes of -1 and -3 show as 255 and 253.
set -u
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
prog_name=tyxaprobe
case_name=$2
work=$(mktemp -d)
cd "$work" || exit 1

pos='src/probe/TyxaProbe\.cc:[0-9]+: '
# a report line: number, client, server, inMbps, outMbps, conn, err
line_re='^ +[0-9]+  +[^ ]+ +[^ ]+ +-?[0-9]+\.[0-9]{2} +-?[0-9]+\.[0-9]{2} +[0-9]+ +[0-9]+$'

# refused <exit code> <stderr regex> <args...>
refused() {
    local code=$1 want=$2
    shift 2
    run "$@"
    [ "$rc" = "$code" ] || fail "exit code $rc, expected $code for: $*; stderr: $(cat "$work/err")"
    grep -Eq "$want" "$work/err" || fail "stderr for: $* lacks /$want/: $(cat "$work/err")"
    same "$work/out" -
}

# report_ok <file> <links>: the header, that many link lines (at least, with a "+"),
# an empty line and the total line
report_ok() {
    local file=$1 links=${2%+}
    head -1 "$file" | grep -q '^#link  *client_address  *server_address  *inMbps outMbps  conn   err$' ||
        fail "no report header in: $(cat "$file")"
    local lines
    lines=$(grep -Ec "$line_re" "$file")
    if [ "$2" = "$links" ]; then
        [ "$lines" = $((links + 1)) ] || fail "expected $links link lines and a total in: $(cat "$file")"
    else
        [ "$lines" -gt "$links" ] || fail "expected $2 link lines and a total in: $(cat "$file")"
    fi
    [ "$(wc -l <"$file")" = $((lines + 2)) ] || fail "stray lines in: $(cat "$file")"
    [ -z "$(tail -2 "$file" | head -1)" ] || fail "no empty line before the total: $(cat "$file")"
    tail -1 "$file" | grep -Eq '^    0 +any +any ' || fail "no total line in: $(cat "$file")"
}

# column <file> <line number> <field>: one field of a report line (1: the number)
column() {
    sed -n "$2p" "$1" | awk -v f="$3" '{ print $f }'
}

# in_netns: re-runs this case in a new network namespace that holds only 127.0.0.1
in_netns() {
    [ -n "${TYXAPROBE_NETNS:-}" ] && return
    need ip iproute2
    unshare -rn true 2>/dev/null || skip "cannot make a network namespace (unshare -rn)"
    # the copy in there makes a scratch directory of its own
    cd / && rm -rf "$work"
    TYXAPROBE_NETNS=1 exec unshare -rn bash "$script" "$prog" "$case_name"
}

# two_hosts <address> <peer address>: within in_netns, this namespace holds the address
# and a second one, entered with `nsenter -t $peer_pid -n', the peer address; a veth pair
# joins them, with loopback addresses routed over it
two_hosts() {
    local addr=$1 peer=$2
    in_netns
    ip link set lo up && ip addr add "$addr/32" dev lo || fail "cannot add $addr"
    # the holder of the second namespace names itself once it is in there
    spawn 120 unshare -n bash -c 'echo $$ >"$0"; exec sleep 120' "$work/peer.pid"
    wait_for 5 test -s "$work/peer.pid" || fail "no second network namespace"
    peer_pid=$(cat "$work/peer.pid")
    ip link add probe0 type veth peer name probe1 && ip link set probe1 netns "$peer_pid" ||
        fail "cannot make a veth pair"
    join_side probe0 "$addr" "$peer" || fail "cannot set up $addr"
    nsenter -t "$peer_pid" -n bash -c "$(declare -f join_side); join_side probe1 $peer $addr" ||
        fail "cannot set up $peer"
}

# join_side <veth> <own address> <other address>
join_side() {
    ip link set lo up && ip link set "$1" up && ip addr add "$2/32" dev lo 2>/dev/null
    sysctl -qw net.ipv4.conf.all.route_localnet=1 "net.ipv4.conf.$1.route_localnet=1" &&
        ip route add "$3/32" dev "$1" src "$2"
}

case $case_name in
usage)
    run
    [ "$rc" = 255 ] || fail "exit code $rc"
    grep -q '^usage: tyxaprobe \[--option ...\] \[clt_hosts srv_hosts:port\]$' "$work/err" ||
        fail "no usage line: $(cat "$work/err")"
    ;;
one-word)
    refused 255 '^malformed anonymous options, use --help$' 127.0.0.1
    ;;
no-servers)
    refused 255 '^no server addresses specified$' --clients 127.0.0.1
    ;;
malformed)
    refused 255 '^tyxaprobe: malformed host address: `127.0.0.5-4$' 127.0.0.5-4 127.0.0.1:9
    ;;
no-port)
    refused 255 '^127\.0\.0\.2: server address lacks port number$' 127.0.0.1 127.0.0.1:9,127.0.0.2
    ;;
not-local)
    in_netns
    ip link set lo up
    refused 253 '^tyxaprobe: no specified host addresses match local addresses$' \
        127.0.0.5 127.0.0.6:9
    grep -q '^all client host addresses:127.0.0.5$' "$work/err" || fail "no address report"
    grep -q '^all local addresses:  127\.0\.0\.1$' "$work/err" || fail "no local addresses"
    ;;
single-copy)
    port=$(free_port)
    run --duration 2sec --contact_tout 100msec 127.0.0.1 "127.0.0.1:$port"
    [ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat "$work/err")"
    # the client's link and the server's link of the accepted connection
    report_ok "$work/out" 2
    [ "$(column "$work/out" 2 2)" = 127.0.0.1 ] || fail "first link: $(sed -n 2p "$work/out")"
    awk 'NR == 2 || /^    0 / { if ($4 <= 0 || $5 <= 0 || $7 != 0) bad = 1 } END { exit bad }' \
        "$work/out" || fail "expected traffic without errors: $(cat "$work/out")"
    grep -Eq "^127\.0\.0\.1:$port: listening$" "$work/err" || fail "no listening line"
    grep -Eq "^127\.0\.0\.1: connecting to 127\.0\.0\.1:$port$" "$work/err" ||
        fail "no connecting line"
    ;;
two-copies)
    two_hosts 127.0.0.3 127.0.0.2
    port=$(free_port)
    # the server copy outlasts the client copy's duration, as it would on another host
    spawn 60 nsenter -t "$peer_pid" -n bash -c 'exec -a "$0" "$@"' "$prog_name" "$prog" \
        --duration 5sec --stats_exchange_tout 10sec --servers "127.0.0.2:$port" \
        >"$work/srv.out" 2>"$work/srv.err"
    srv_pid=$spawned
    wait_for 10 grep -q "^127\.0\.0\.2:$port: listening$" "$work/srv.err" ||
        fail "the server copy does not listen: $(cat "$work/srv.err")"
    # long enough that a server copy stamping its first accept with the time it began
    # waiting would report its link a third slower than the client copy does
    sleep 1
    run --duration 3sec --contact_tout 100msec 127.0.0.3 "127.0.0.2:$port"
    [ "$rc" = 0 ] || fail "client copy: exit code $rc; stderr: $(cat "$work/err")"
    stop_pid "$srv_pid" TERM
    grep -Eq "${pos}sending stats to 127\.0\.0\.3:[0-9]+$" "$work/srv.err" ||
        fail "the server copy sent no stats: $(cat "$work/srv.err")"
    # the client's own link, the server copy's link of the accepted connection, and
    # the server copy's links of later connections (the statistics request among them)
    report_ok "$work/out" 2+
    [ "$(column "$work/out" 2 2)" = 127.0.0.3 ] || fail "first link: $(sed -n 2p "$work/out")"
    [ "$(column "$work/out" 3 3)" = "127.0.0.2:$port" ] || fail "second link: $(sed -n 3p "$work/out")"
    awk 'NR == 2 || NR == 3 || /^    0 / { if ($4 <= 0 || $5 <= 0 || $7 != 0) bad = 1 } END { exit bad }' \
        "$work/out" || fail "expected traffic without errors: $(cat "$work/out")"
    # the two ends of the connection saw the same bytes over the same time: what one end
    # read, the other wrote
    awk 'function apart(a, b) { return (a > b ? a - b : b - a) / (a > b ? a : b) > 0.10 }
        NR == 2 { clt_in = $4; clt_out = $5 } NR == 3 { srv_in = $4; srv_out = $5 }
        END { exit apart(clt_in, srv_out) || apart(clt_out, srv_in) }' "$work/out" ||
        fail "the two ends of the link differ by more than 10 %: $(cat "$work/out")"
    ;;
no-server)
    port=$(free_port)
    run --duration 1sec --contact_tout 200msec --stats_exchange_tout 2sec 127.0.0.1 \
        "127.0.0.2:$port"
    [ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat "$work/err")"
    report_ok "$work/out" 1
    errors=$(column "$work/out" 2 7)
    [ "$errors" -ge 2 ] && [ "$errors" -le 6 ] || fail "expected about 4 errors: $(cat "$work/out")"
    [ "$(column "$work/out" 2 6)" = 0 ] || fail "no connection was made: $(cat "$work/out")"
    # the errors make the activity span, over which no byte was carried
    [ "$(column "$work/out" 2 4)" = 0.00 ] || fail "no traffic was carried: $(cat "$work/out")"
    grep -Eq "${pos}127\.0\.0\.2:$port: cannot connect to collect stats: .*; skipped$" "$work/err" ||
        fail "the unreachable server is not reported: $(cat "$work/err")"
    ;;
silent-server | garbage-server)
    # a peer that accepts and never answers, or answers with bytes that are no image
    port=$(free_port)
    mode=${case_name%-server}
    cat >peer.py <<'PY'
import socket, sys
port, mode = int(sys.argv[1]), sys.argv[2]
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.2", port))
s.listen(64)
held = []
while True:
    c, _ = s.accept()
    if mode == "garbage":
        c.recv(4)
        c.sendall(b"GIF89a" + b"x" * 40)
        c.close()
    else:
        held.append(c)
PY
    spawn 60 python3 peer.py "$port" "$mode"
    peer_pid=$spawned
    wait_listening "$port" || fail "the peer does not listen"
    run --duration 1sec --contact_tout 100msec --stats_exchange_tout 1sec 127.0.0.1 \
        "127.0.0.2:$port"
    [ "$rc" = 0 ] || fail "exit code $rc; stderr: $(cat "$work/err")"
    stop_pid "$peer_pid" TERM
    report_ok "$work/out" 1
    grep -q 'sending stats' "$work/err" && fail "a client end answered a server: $(cat "$work/err")"
    if [ "$mode" = silent ]; then
        want="cannot read stats: \(s110\) Connection timed out; skipped"
    else
        want="unreadable stats; skipped"
        grep -q '^127\.0\.0\.2:[0-9]*: unknown log file format$' "$work/err" ||
            fail "the reader's message is missing: $(cat "$work/err")"
    fi
    grep -Eq "${pos}127\.0\.0\.2:$port: $want$" "$work/err" ||
        fail "the peer is not reported as /$want/: $(cat "$work/err")"
    ;;
console)
    port=$(free_port)
    run --console probe.log --duration 1sec --contact_tout 100msec 127.0.0.1 "127.0.0.1:$port"
    [ "$rc" = 0 ] || fail "exit code $rc"
    same "$work/out" -
    same "$work/err" -
    grep -q '^tyxaprobe: Command: ' probe.log || fail "no command report in the file"
    grep -q '^#link ' probe.log || fail "no report in the file"
    [ "$(stat -c %a probe.log)" = 644 ] || fail "mode $(stat -c %a probe.log)"
    ;;
interrupt)
    port=$(free_port)
    spawn 60 "$prog" --duration none --contact_tout 100msec 127.0.0.1 "127.0.0.1:$port" \
        >"$work/out" 2>"$work/err"
    pid=$spawned
    wait_for 10 grep -q "^127\.0\.0\.1: connecting to 127\.0\.0\.1:$port$" "$work/err" ||
        fail "the copy does not connect: $(cat "$work/err")"
    # a second of traffic, then the interrupt
    sleep 1
    stop_pid "$pid" TERM
    [ "$rc" = 0 ] || fail "exit code $rc"
    report_ok "$work/out" 2
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
