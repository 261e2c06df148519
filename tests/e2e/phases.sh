#!/bin/bash
# One end-to-end case of how the phases of the client and server programs end, on loopback:
#   phases.sh <tyxaclt> <tyxasrv> <log_summary> <case>
# Each run takes free ports and is bounded in time; exit codes of -1 show as 255.
set -u
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
srv=$(realpath "$2")
log_summary=$(realpath "$3")
prog_name=tyxaclt
case_name=$4
work=$(mktemp -d)
cd "$work" || exit 1

# the robots' rate: each phase's record holds about this many transactions a second
rate=50

# write_cfg <file> <statements>: one content kind and server S on port_a and port_b, then
# the statements (robots, phases, schedule and use)
write_cfg() {
    cat >"$1" <<CFG
Content cnt = {
    kind = "cnt";
    mime = { type = "text/plain"; extensions = [".txt"]; };
    size = const(8KB);
    cachable = 80%;
    obj_life_cycle = { birthday = const(0sec); length = const(1day); variance = 0%;
                       with_lmt = 100%; expires = [now + const(1hour)]; };
};
Server S = {
    kind = "S";
    contents = [cnt];
    pconn_use_lmt = const(100);
    addresses = ['127.0.0.1:$port_a', '127.0.0.1:$port_b'];
};
$2
CFG
}

# robot <name> <origin port> <public interest>: a robot record on 127.0.0.1
robot() {
    echo "Robot $1 = { kind = \"$1\"; origins = ['127.0.0.1:$2']; addresses = ['127.0.0.1'];
    pop_model = { pop_distr = popUnif(); }; recurrence = 50%; public_interest = $3;
    req_rate = $rate/sec; };"
}

# client <cfg> <args...>: one run of the client to its end, bounded in time; sets rc
client() {
    local cfg=$1
    shift
    bounded 60 "$prog_name" "$prog" --config "$cfg" --log clt.log "$@" >out 2>err
    rc=$?
}

# xactions <log> <phase>: the transactions of that phase's stored record
xactions() {
    "$log_summary" "$1" >"$1.sum" || fail "$1 has a broken phase record: $(cat "$1.sum")"
    awk -v ph="$2:" '$3 == ph { print $4; found = 1 } END { exit !found }' "$1.sum" ||
        fail "$1 has no record of phase $2: $(cat "$1.sum")"
}

# at_least <a> <b> <what>: a >= b
at_least() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }' || fail "$3: $1 is below $2"
}

port_a=$(free_port)
port_b=$(free_port)
until [ "$port_b" != "$port_a" ]; do
    port_b=$(free_port)
done
case "$case_name" in
warmup-private-robot)
    # the warm-up waits for public objects on A only: nobody makes them on B
    write_cfg cfg.wkx "$(robot R1 "$port_a" 50%)
$(robot R2 "$port_b" 0%)
Phase P = { name = \"meas\"; goal.duration = 3sec; };
schedule(P);
use(S, R1, R2);"
    start_server cfg.wkx "$port_a"
    client cfg.wkx --verb_lvl 3
    stop_server
    expect_rc 0
    has out "\| fyi: server scan completed with all local robots ready to hit all 1 visible servers$" \
        "\| shutdown reason: all 1 phases met their goals$"
    at_least "$(xactions clt.log meas)" $((rate * 2 * 3 / 2)) "transactions of both robots"
    ;;
server-last-goal)
    # The server's goal comes after the client's: the client unlocks its synchronisation
    # point on the server's first reply and goes on in its cold phase, where its position
    # must stay at the end of the last phase for the server to end its own.
    write_cfg clt.wkx "$(robot R "$port_a" 50%)
Phase P = { name = \"meas\"; goal.duration = 2sec; };
schedule(P);
use(S, R);"
    sed 's/goal\.duration = 2sec/goal.duration = 6sec/' clt.wkx >srv.wkx
    start_server srv.wkx "$port_a"
    spawn_as "$prog_name" 60 "$prog" --config clt.wkx --log clt.log --verb_lvl 2 \
        --idle_tout 1min >out 2>err
    clt_pid=$spawned
    wait_for 10 grep -q "| p-meas " out || fail "the client's phase does not end: $(cat out err)"
    wait_for 10 grep -q "| p-meas " srv.out ||
        fail "the server's phase does not end after its goal: $(cat srv.out srv.err)"
    # traffic of the cold phase, which the server's record must not take
    sleep 2
    stop_pid "$clt_pid"
    expect_rc 0
    stop_server
    has out "\| shutdown reason: got shutdown signal$"
    meas=$(xactions srv.log meas)
    total=$(sed -nE 's/.*\| got ([0-9]+) xactions and [0-9]+ errors$/\1/p' srv.out)
    [ -n "$total" ] || fail "no final count: $(cat srv.out)"
    # the client starts a little after the server, later on a busy machine
    at_least "$meas" $((rate * 2)) "the server's phase transactions against 2 s of traffic"
    at_least $((rate * 7)) "$meas" "7 s of traffic against the server's phase transactions"
    at_least "$total" $((meas + rate)) "the server's transactions against its phase's"
    ;;
zero-load-phase | zero-load-phase-unsynced)
    # the silent phase ends without waiting at a synchronisation point: nothing would carry
    # the peers' positions
    sync=()
    [ "$case_name" = zero-load-phase ] || sync=(--sync_phases off)
    write_cfg cfg.wkx "$(robot R "$port_a" 50%)
Phase P1 = { name = \"one\"; goal.duration = 4sec; load_factor_beg = 1.0; };
Phase P2 = { name = \"pause\"; goal.duration = 4sec; load_factor_beg = 0; };
Phase P3 = { name = \"two\"; goal.duration = 4sec; load_factor_beg = 1.0; };
schedule(P1, P2, P3);
use(S, R);"
    start_server cfg.wkx "$port_a" "${sync[@]}"
    client cfg.wkx --verb_lvl 2 "${sync[@]}"
    stop_server
    expect_rc 0
    has out "\| shutdown reason: all 3 phases met their goals$"
    one=$(xactions clt.log one)
    pause=$(xactions clt.log pause)
    two=$(xactions clt.log two)
    at_least "$one" $((rate * 3)) "the first phase's transactions against 3 s of traffic"
    # those launched before the pause may end in it
    at_least 3 "$pause" "the silent phase's transactions"
    # resumed within a second of the phase's start, and without a burst of owed launches
    at_least "$two" $((one * 6 / 10)) "the third phase's transactions against the first's"
    at_least $((one * 14 / 10)) "$two" "the first phase's transactions against the third's"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
