#!/bin/bash
# One end-to-end case of the client program, alone or against the server program on
# loopback, directly or through a real squid:
#   tyxaclt.sh <tyxaclt> <tyxasrv> <log_entries> <log_summary> <examples dir> <case>
# The runs take the example configuration with a free port and, where said, a shorter
# phase. A squid that cannot start exits 77 (skipped). Exit codes of -1 show as 255.
set -u
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
srv=$(realpath "$2")
log_entries=$(realpath "$3")
log_summary=$(realpath "$4")
examples=$(realpath "$5")
prog_name=tyxaclt
case_name=$6
work=$(mktemp -d)
cd "$work" || exit 1
ulimit -n 4096

# example_cfg [duration] [extra statement]: cfg.wkx, the example on a free port (srv_port),
# the phase lasting duration, the statement before the schedule
example_cfg() {
    srv_port=$(free_port)
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$srv_port'/" \
        -e "s/goal\.duration = 30sec/goal.duration = ${1:-30sec}/" \
        -e "s|^schedule(P);|${2:-}\nschedule(P);|" "$examples/simple.wkx" >cfg.wkx
    grep -q "127.0.0.1:$srv_port" cfg.wkx && grep -q "goal.duration = ${1:-30sec}" cfg.wkx ||
        fail "the example no longer reads as this test expects: $(cat cfg.wkx)"
}

# client <args...>: one run of the client on cfg.wkx, bounded in time; sets rc
client() {
    bounded 150 "$prog_name" "$prog" --config cfg.wkx "$@" >out 2>err
    rc=$?
}

# summary <log> <side>: the log reads to its trailer; its phase lines go into <side>.sum
summary() {
    "$log_entries" "$1" >entries || fail "$1 does not read to its trailer: $(tail -3 entries)"
    [ "$(tail -1 entries)" = trailer ] || fail "$1 lacks its trailer"
    "$log_summary" "$1" >"$2.sum" || fail "$1 has a broken phase record: $(cat "$2.sum")"
    grep -q "^$2 phase " "$2.sum" || fail "$1 has no $2 phase records: $(cat "$2.sum")"
}

# xactions <side>: the transactions of all its phases
xactions() {
    awk -v side="$1" '$1 == side && $2 == "phase" { n += $4 } END { print n + 0 }' "$1.sum"
}

# hit_percent <side> <phase>: the basic hit ratio of that phase
hit_percent() {
    awk -v side="$1" -v ph="$2:" '$1 == side && $3 == ph { print $8 }' "$1.sum"
}

# the console lines of a correct proxy's run: no check failed
proxy_errors='false hit|hit on uncachable object|hit on reload request|foreign HTTP reply|stale object|unsupported HTTP status code'

# status_listener <file>: takes status datagrams on a free loopback UDP port
# (listener_port), one line per datagram into <file>: its size, kind, label, log category,
# transactions, errors, sockets, reply rate and mean response time (ms); sets listener_pid
status_listener() {
    cat >listener.py <<'PY'
import socket, struct, sys
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.bind(("127.0.0.1", int(sys.argv[2])))
out = open(sys.argv[1], "w", buffering=1)
try:
    while True:
        data = sock.recv(4096)
        if len(data) != 112:
            out.write("size %d\n" % len(data))
            continue
        kind, size = struct.unpack(">ii", data[:8])
        label = data[8:24].rstrip(b"\0").decode("latin-1")
        rt_sec, rt_usec = struct.unpack(">ii", data[40:48])
        rep_mant, rep_exp = struct.unpack(">ii", data[56:64])
        xact, err, sockets, cat = struct.unpack(">iiii", data[96:112])
        out.write("size %d kind %d label %s cat %d xact %d err %d sock %d rate %.2f rptm %d\n" % (
            size, kind, label, cat, xact, err, sockets, rep_mant / 2147483647.0 * 2.0 ** rep_exp,
            rt_sec * 1000 + rt_usec // 1000))
except KeyboardInterrupt:
    pass
PY
    listener_port=$(free_port udp)
    spawn 200 python3 -u listener.py "$1" "$listener_port"
    listener_pid=$spawned
    wait_listening "$listener_port" udp || fail "the status listener does not start"
}

case "$case_name" in
notify)
    # one status datagram per interval, holding what the interval line shows
    example_cfg 4sec
    start_server cfg.wkx "$srv_port"
    status_listener status
    client --notify "127.0.0.1:$listener_port" --stats_cycle 1sec --label bench-7 --verb_lvl 2
    stop_server
    expect_rc 0
    sleep 0.2
    stop_pid "$listener_pid"
    grep '| i-' out | awk '{ print "xact " $3 " rate " $4 " rptm " $5 " sock " $8 }' >lines
    [ "$(wc -l <lines)" -ge 3 ] || fail "too few interval lines: $(cat out)"
    grep -v '^size 112 kind 1 label bench-7 cat 1 ' status &&
        fail "unexpected datagrams: $(cat status)"
    awk '{ print "xact " $10 " rate " $16 " rptm " $18 " sock " $14 }' status >datagrams
    # the notifier truncates the mean response time, the line rounds it
    paste -d'|' lines datagrams | awk -F'|' '{
        split($1, l, " "); split($2, d, " ")
        if (l[2] != d[2] || l[4] != d[4] || l[8] != d[8] || l[6] - d[6] > 1 || l[6] < d[6])
            { print "line: " $1 "; datagram: " $2; bad = 1 } }
        END { exit bad }' || fail "datagrams differ from the interval lines"
    [ "$(wc -l <lines)" = "$(wc -l <datagrams)" ] ||
        fail "$(wc -l <lines) interval lines, $(wc -l <datagrams) datagrams: $(cat status)"
    ;;
killed)
    # every interval's end reaches the disk: a killed client leaves its interval records
    example_cfg 60sec
    start_server cfg.wkx "$srv_port"
    spawn 100 "$prog" --config cfg.wkx --log clt.log --stats_cycle 1sec --verb_lvl 2 >out 2>err
    wait_for 15 eval '[ "$(grep -c "| i-" out)" -ge 3 ]' || fail "no interval lines: $(cat out err)"
    # the client itself, not the bound that runs it
    clt_pid=$(program_pid "$spawned")
    [ -n "$clt_pid" ] || fail "no client under $spawned"
    kill -KILL "$clt_pid"
    wait_end "$spawned"
    stop_server
    "$log_entries" clt.log >entries
    # the third line may come just before its interval's flush
    intervals=$(grep -c '^256$' entries)
    [ "$intervals" -ge 2 ] || fail "$intervals interval records in the killed client's log"
    ;;
loopback)
    example_cfg 10sec
    start_server cfg.wkx "$srv_port"
    client --log clt.log --verb_lvl 2
    stop_server
    expect_rc 0
    has out "\| shutdown reason: all 1 phases met their goals$" "\| i-meas " "\| p-meas "
    # xactions, replies/s, response time, hit percent, errors
    awk '$2 == "p-meas" { if ($6 != "0.00" || $7 != 0) exit 1; seen = 1 } END { exit !seen }' \
        out || fail "the phase line shows hits or errors: $(grep p-meas out)"
    awk '$2 ~ /^i-/ && $6 != "0.00" && $6 != "-1.00" { exit 1 }' out ||
        fail "an interval line shows hits: $(grep '| i-' out)"
    summary clt.log client
    summary srv.log server
    clt_n=$(xactions client)
    srv_n=$(xactions server)
    [ "$clt_n" -gt 100 ] || fail "only $clt_n transactions: $(cat client.sum)"
    [ "$clt_n" = "$srv_n" ] ||
        fail "client counted $clt_n transactions, server $srv_n: $(cat client.sum server.sum)"
    has out "\| got [0-9]+ xactions and 0 errors$"
    [ "$(hit_percent client meas)" = 0.00 ] || fail "direct hits: $(cat client.sum)"
    ;;
open-loop-rate)
    # one open-loop robot at 1000 requests per second, gaps far below a loop step
    example_cfg 4sec "R.req_rate = 1000/sec; R.pconn_use_lmt = const(100);"
    start_server cfg.wkx "$srv_port"
    client --verb_lvl 2
    stop_server
    expect_rc 0
    rate=$(awk '$2 == "p-meas" { print $3 / 4 }' out)
    [ -n "$rate" ] || fail "no phase line: $(cat out)"
    within "$rate" 1000 50 "open-loop robot's rate, per second, against the one asked"
    ;;
squid)
    # recurrence 50% of objects 80% cachable; twice the example phase, at its rate
    # (squid hits less when more fetches overlap), holds the ratio within five points
    expected=40
    example_cfg 60sec
    start_server cfg.wkx "$srv_port"
    start_squid
    client --log clt.log --verb_lvl 2 --proxy "127.0.0.1:$squid_port" --ign_false_hits off
    stop_server
    expect_rc 0
    has out "\| shutdown reason: all 1 phases met their goals$"
    lacks out "$proxy_errors"
    summary clt.log client
    clt_n=$(xactions client)
    [ "$clt_n" -gt 1000 ] || fail "only $clt_n transactions: $(cat client.sum)"
    clt_hits=$(hit_percent client meas)
    within "$clt_hits" "$expected" 5 "client hit ratio against recurrence x cachable share"
    stop_squid
    squid_hits=$(awk '{ n++ } $4 ~ /^TCP_(MEM_)?HIT\/|^TCP_REFRESH_UNMODIFIED\// { h++ }
        END { printf "%.2f", n ? 100 * h / n : -1 }' squid/access.log)
    within "$clt_hits" "$squid_hits" 5 "client hit ratio against squid's access log"
    ;;
squid-reloads | squid-ignore-reload)
    example_cfg 10sec 'R.req_types = ["Basic": 90%, "Reload": 10%];'
    start_server cfg.wkx "$srv_port"
    if [ "$case_name" = squid-reloads ]; then
        start_squid
    else
        # a broken proxy: squid answers reloads from its cache
        start_squid 'refresh_pattern . 60 100% 4320 ignore-reload'
    fi
    client --log clt.log --proxy "127.0.0.1:$squid_port"
    stop_server
    has out "\| shutdown reason: all 1 phases met their goals$"
    if [ "$case_name" = squid-reloads ]; then
        lacks out "$proxy_errors"
    else
        has out "error: .*hit on reload request"
    fi
    ;;
peer-icp)
    example_cfg 10sec "R.peer_icp = '127.0.0.1:3130';"
    client
    expect_rc 255
    has err "cfg.wkx:[0-9]+: peer_icp is not supported by the client program \(robot R\)$"
    lacks out "starting R"
    ;;
think-without-timing)
    example_cfg 10sec 'R.req_rate = undef(); R.xact_think = const(1sec);'
    client
    expect_rc 255
    has err "cfg.wkx:[0-9]+: xact_think needs req_rate or req_inter_arrival \(robot R\)$"
    ;;
two-freezers)
    example_cfg 10sec 'working_set_length(1min); working_set_cap(10);'
    client
    expect_rc 253
    [ "$(cat err)" = "tyxaclt: canot handle more than one WSS freezing conditions" ] ||
        fail "stderr: $(cat err)"
    lacks out "starting R"
    ;;
freeze-by-time | freeze-by-fill)
    if [ "$case_name" = freeze-by-time ]; then
        example_cfg 5sec 'working_set_length(2sec);'
        goal='first 2.00sec of the test'
    else
        example_cfg 5sec 'working_set_cap(20);'
        goal='first 20 fill objects of the test'
    fi
    start_server cfg.wkx "$srv_port"
    client --verb_lvl 5
    stop_server
    expect_rc 0
    has out "\| fyi: working set size goal: $goal$" "\| fyi: started freezing working set size$" \
        "\| shutdown reason: all 1 phases met their goals$"
    grep -n "" out | grep -E "starting 1 HTTP agents|working set size goal" | head -1 |
        grep -q "working set size goal" || fail "the goal comes after the robots start: $(cat out)"
    ;;
options)
    run --help
    expect_rc 0
    # the common group first, then the robots'
    has err "^  verb_lvl <int> " "^  proxy <host:port> " "^  icp_tout <time> "
    [ "$(grep -n verb_lvl err | head -1 | cut -d: -f1)" -lt \
        "$(grep -n proxy err | head -1 | cut -d: -f1)" ] || fail "groups out of order: $(cat err)"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
