#!/bin/bash
# One end-to-end case of the monitors:
#   monitor.sh <dgrelayd> <tyxarrd> <tyxamon> <status_sender> <case>
# Everything runs on loopback inside a fresh temporary directory. Exit codes of -1 and -2
# show as 255 and 254; a case that needs rrdtool where it is missing exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
relayd=$1
feeder=$2
monitor=$3
sender=$4
case_name=$5
work=$(mktemp -d)
trap 'stop_all INT' EXIT
mkdir "$work/run"
cd "$work/run" || exit 1

create_cmd() {
    echo "test -f $1 || rrdtool create $1 --step 60 DS:xact:DERIVE:90:0:U DS:err:DERIVE:90:0:U" \
        "DS:rt:GAUGE:90:0:10000 DS:sock:GAUGE:90:0:U DS:dhr:GAUGE:90:0:100" \
        "RRA:AVERAGE:0.50:1:1440 RRA:AVERAGE:0.50:5:864 RRA:AVERAGE:0.50:60:168"
}

case $case_name in
relay-usage)
    prog=$relayd
    prog_name=dgrelayd
    for args in 0 abc -5 70000 "1 2"; do
        # shellcheck disable=SC2086
        run $args
        [ "$rc" = 255 ] || fail "exit code $rc for '$args', expected 255"
        [ "$(cat "$work/err")" = "usage: dgrelayd [udp_and_tcp_port]" ] ||
            fail "stderr for '$args': $(cat "$work/err")"
        [ -s "$work/out" ] && fail "stdout for '$args': $(cat "$work/out")"
    done
    ;;
relay-port-taken)
    start_relay
    prog=$relayd
    prog_name=dgrelayd
    run "$port"
    [ "$rc" = 254 ] || fail "exit code $rc, expected 254"
    grep -Eq "^cannot listen on TCP port $port: \(s98\) " "$work/err" ||
        fail "stderr: $(cat "$work/err")"
    kill -0 "$relay_pid" || fail "the first relay ended"
    ;;
feeder-usage)
    prog=$feeder
    prog_name=tyxarrd
    usage="usage: tyxarrd [--help] [--database <filename>] [dgrelayd_ip [dgrelayd_port]]"
    run --help
    [ "$rc" = 0 ] || fail "exit code $rc for --help"
    [ "$(cat "$work/err")" = "$usage" ] || fail "stderr for --help: $(cat "$work/err")"
    for args in --database "127.0.0.1 0" "127.0.0.1 x"; do
        # shellcheck disable=SC2086
        run $args
        [ "$rc" = 255 ] || fail "exit code $rc for '$args', expected 255"
        [ "$(cat "$work/err")" = "$usage" ] || fail "stderr for '$args': $(cat "$work/err")"
    done
    [ -z "$(ls -A)" ] || fail "files made: $(ls -A)"
    ;;
feeder-no-relay)
    prog=$feeder
    prog_name=tyxarrd
    start_relay
    kill -INT "$relay_pid"
    wait_end "$relay_pid"
    run 127.0.0.1 "$port"
    [ "$rc" = 254 ] || fail "exit code $rc, expected 254"
    grep -Eq "^failed to connect to dgrelay dispatcher at 127\.0\.0\.1:$port: \(s111\) " \
        "$work/err" || fail "stderr: $(cat "$work/err")"
    # --help after the first argument is the relay host
    run --database x.rrd --help
    [ "$rc" = 254 ] || fail "exit code $rc for '--database x.rrd --help', expected 254"
    grep -q "^cannot resolve --help: " "$work/err" || fail "stderr: $(cat "$work/err")"
    [ -z "$(ls -A)" ] || fail "files made: $(ls -A)"
    ;;
feeder-unknown-host)
    # a relay name that resolves to nothing is named as such; the lookup stays in a network
    # namespace of its own, so no query leaves the host
    unshare -rn true 2>/dev/null || skip "cannot make a network namespace (unshare -rn)"
    bounded 30 unshare unshare -rn bash -c 'exec -a "$0" "$@"' tyxarrd "$feeder" \
        nonexistent.invalid 18256 >"$work/out" 2>"$work/err"
    rc=$?
    expect_rc 254
    grep -Eq "^cannot resolve nonexistent\.invalid: .+" "$work/err" ||
        fail "stderr: $(cat "$work/err")"
    [ -z "$(ls -A)" ] || fail "files made: $(ls -A)"
    ;;
feeder-signal)
    need rrdtool rrdtool
    start_relay
    start_feeder --database -lead.rrd 127.0.0.1 "$port"
    [ -f ./-lead.rrd ] || fail "no database: $(cat "$work/feeder.err")"
    [ "$(cat "$work/feeder.err")" = "executing: $(create_cmd "'./-lead.rrd'")" ] ||
        fail "feeder stderr: $(cat "$work/feeder.err")"
    kill -TERM "$feeder_pid"
    wait_end "$feeder_pid"
    [ "$rc" = 0 ] || fail "exit code $rc after SIGTERM"
    [ -e tyxarrd.pid ] && fail "pid file left behind"
    kill -0 "$relay_pid" || fail "the relay ended with its listener"
    ;;
chain)
    # a minute and a few seconds: the feeder's first tick comes 60 s after its start
    need rrdtool rrdtool
    start_relay
    start_feeder --database "my db.rrd" 127.0.0.1 "$port"
    spawn 100 "$sender" "$port" chain-test 90 >"$work/sender.out" 2>&1
    sender_pid=$spawned
    update="rrdtool update 'my db.rrd' --template xact:err:rt:sock:dhr N:1234:5:120.00:1:50.00"
    wait_for 80 grep -qF "$update" "$work/feeder.out" ||
        fail "no update: $(cat "$work/feeder.out" "$work/feeder.err")"
    last() { rrdtool lastupdate "my db.rrd" | grep -q ': 1234 5 120.00 1 50.00$'; }
    wait_for 10 last || fail "rrdtool shows: $(rrdtool lastupdate "my db.rrd" 2>&1)"
    rrdtool info "my db.rrd" | grep -q '^step = 60$' || fail "database step"
    [ "$(cat "$work/feeder.out")" = "$update" ] || fail "feeder stdout: $(cat "$work/feeder.out")"

    # the relay goes: the feeder ends in order
    kill -INT "$sender_pid"
    kill -INT "$relay_pid"
    wait_end "$relay_pid"
    [ "$rc" = 0 ] || fail "relay exit code $rc"
    wait_end "$feeder_pid"
    [ "$rc" = 0 ] || fail "feeder exit code $rc"
    [ "$(tail -n 1 "$work/feeder.err")" = "dispatcher at 127.0.0.1:$port quit." ] ||
        fail "feeder stderr: $(cat "$work/feeder.err")"
    [ -e tyxarrd.pid ] && fail "pid file left behind"
    ;;
monitor-stub)
    prog=$monitor
    prog_name=tyxamon
    run --any args
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    [ "$(cat "$work/err")" = "tyxamon could not be built without a properly installed ncurses library" ] ||
        fail "stderr: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "stdout: $(cat "$work/out")"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
