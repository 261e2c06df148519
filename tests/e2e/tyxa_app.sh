#!/bin/bash
# One end-to-end case of the application's start-up, loop and stop, run through a
# program whose robots only announce themselves:
#   tyxa_app.sh <program> <log reader> <case>
# Robots run on loopback addresses given with --fake_hosts; nothing is sent. Exit
# codes of -1 show as 255.
set -u
. "$(dirname "$0")/lib.sh"
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
prog=$(realpath "$1")
log_entries=$(realpath "$2")
prog_name=tyxa_app
case_name=$3
work=$(mktemp -d)
cd "$work" || exit 1

# two robots with three addresses, one of them not local, and a robot after them
robots='Robot R = { kind = "first"; addresses = ['"'"'127.0.0.1'"'"', '"'"'10.0.0.9'"'"', '"'"'127.0.0.2'"'"']; };
Robot R2 = { kind = "second"; addresses = ['"'"'127.0.0.3'"'"']; };'
local_hosts=127.0.0.1-3

# cfg <phases text> [use list]: writes cfg.wkx
cfg() {
    printf '%s\n%s\nuse(%s);\n' "$robots" "$1" "${2:-R, R2}" >cfg.wkx
}

two_phases='Phase p1 = { name = "p1"; goal.duration = 1sec; };
Phase p2 = { name = "p2"; goal.duration = 1sec; };
schedule(p1, p2);'
long_phase='Phase long = { name = "long"; goal.duration = 1hour; };
schedule(long);'

# in_order <file> <regex>...: the first lines matching each regex come in this order
in_order() {
    local file=$1 last=0 n
    shift
    for re in "$@"; do
        n=$(grep -En -- "$re" "$file" | head -1 | cut -d: -f1)
        [ -n "$n" ] || fail "$file lacks /$re/:"$'\n'"$(cat "$file")"
        [ "$n" -gt "$last" ] || fail "/$re/ comes before an earlier line in:"$'\n'"$(cat "$file")"
        last=$n
    done
}

# log_complete <file>: mode 0644, and every entry reads up to the trailer
log_complete() {
    [ "$(stat -c %a "$1")" = 644 ] || fail "$1 has mode $(stat -c %a "$1")"
    "$log_entries" "$1" >entries || fail "$1 does not read to its trailer: $(cat entries)"
    [ "$(tail -1 entries)" = trailer ] || fail "$1 lacks its trailer"
}

# start_long: a run of one long phase in the background, with its console in out and err,
# ready once its signal handlers are in place (the agents start after them); sets bg_pid
start_long() {
    cfg "$long_phase"
    spawn_as "$prog_name" 50 "$prog" --config cfg.wkx --fake_hosts $local_hosts --sync_phases off \
        --verb_lvl 1 "$@" >out 2>err
    bg_pid=$spawned
    wait_for 10 grep -q "| starting [0-9]* HTTP agents" out || fail "the run does not start: $(cat out err)"
}

# stop_with <signal> <number>: a run in the background that the signal ends in order
stop_with() {
    start_long --log run.log
    stop_pid "$bg_pid" "$1"
    expect_rc 0
    has err "^got shutdown signal \($2\)$"
    in_order out "noticed shutdown signal \($2\)" "shutdown reason: got shutdown signal$"
    log_complete run.log
}

# in_netns: re-runs this case in a new network namespace of its own, skipped (77)
# where none can be made; aliases are only ever changed in there
in_netns() {
    [ -n "${TYXA_APP_NETNS:-}" ] && return 0
    unshare -rn true 2>/dev/null && unshare -rn ip link add tyxa0 type veth peer name tyxa1 2>/dev/null ||
        skip "cannot make a network namespace with a veth pair"
    # the copy in there makes a scratch directory of its own
    cd / && rm -rf "$work"
    TYXA_APP_NETNS=1 exec unshare -rn bash "$script" "$prog" "$log_entries" "$case_name"
}

# the interface that aliases go on: never the loopback or the default route's
alias_iface() {
    [ "$1" != lo ] || fail "refusing to change the aliases of lo"
    ! ip route show default | grep -qw "dev $1" || fail "refusing the default route's $1"
}

case $case_name in
no-config)
    run --verb_lvl 1
    expect_rc 255
    has err "^$prog_name: configuration file must be specified \(see --config option\)$"
    ;;
missing-config)
    run --config absent.wkx
    expect_rc 255
    has err "cannot open \`absent.wkx'"
    ;;
broken-config)
    printf 'Robot R = { kind = ; };\n' >cfg.wkx
    run --config cfg.wkx
    expect_rc 255
    [ -s err ] || fail "no message for a broken configuration"
    same out -
    ;;
start-up)
    # the report of options and configuration, local robots only, in configuration order
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --log run.log --verb_lvl 5 --sync_phases off \
        --fd_limit 100
    expect_rc 0
    in_order out '\| Command: .* --config cfg.wkx' '\| Configuration:$' \
        $'^\tfd_limit: +100$' $'^\tlog: +run.log$' $'^\tsample_log: +run.log$' '\| Phases:$' \
        '^ +p1 ' '^ +p2 ' '\| StatsSamples:$' \
        '\| FDs: [0-9]+ out of [0-9]+ FDs can be used; safeguard limit: 100$' \
        '\| resource usage: $' \
        '\| group-id: [0-9a-f]{8}\.[0-9a-f]{8}:[0-9a-f]{8} pid: [0-9]+$' \
        '\| current time: [0-9]+\.[0-9]{6} or [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} GMT$' \
        '\| fyi: WKX configuration stored \([0-9]+bytes\)$' \
        '\| fyi: current state \(1\) stored$' '\| starting 3 HTTP agents\.\.\.$' \
        '\| starting first \[1 / .*\] on 127\.0\.0\.1$' \
        '\| starting first \[2 / .*\] on 127\.0\.0\.2$' \
        '\| starting second \[3 / .*\] on 127\.0\.0\.3$' \
        '\| fyi: current state \(2\) stored$' '\| got 0 xactions and 0 errors$' \
        '\| shutdown reason: all 2 phases met their goals$'
    has out '\| fyi: no bench selected with use\(\); will not attempt to create agent addresses$'
    grep -q "10.0.0.9\]" out && fail "a robot on a foreign address was started"
    log_complete run.log
    # group id, configuration text, content kinds, first state; the last state before the trailer
    grep -Exv '1|2|257|258|259' entries | head -4 | tr '\n' ' ' | grep -qx '3 274 272 266 ' ||
        fail "unexpected entry order: $(tr '\n' ' ' <entries)"
    [ "$(grep -Exv '1|2|257|258|259' entries | tail -2 | head -1)" = 266 ] ||
        fail "no state entry at the end: $(tr '\n' ' ' <entries)"
    ;;
fake-hosts)
    # only the robots whose address is listed are made
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts 127.0.0.2,127.0.0.3 --verb_lvl 2 --sync_phases off
    expect_rc 0
    in_order out '\| starting first \[1 / .*\] on 127\.0\.0\.2$' \
        '\| starting second \[2 / .*\] on 127\.0\.0\.3$'
    [ "$(grep -c '| starting .* on ' out)" = 2 ] || fail "unexpected agents: $(cat out)"
    ;;
bad-fake-host)
    cfg "$two_phases"
    for entry in nonsense 127.0.0.300 "127.0.0.1-x"; do
        run --config cfg.wkx --fake_hosts "127.0.0.1,$entry"
        expect_rc 255
        has err "^$prog_name: cannot convert fake host \`$entry' to an IP address or range$"
    done
    ;;
not-local)
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts 127.0.0.7-8 --log run.log
    expect_rc 255
    in_order err "^$prog_name: no Robot matches local interface addresses$" \
        "^Robot addresses:\\['127\\.0\\.0\\.1','10\\.0\\.0\\.9','127\\.0\\.0\\.2-3'\\]$" \
        '^local addresses: 127\.0\.0\.7 127\.0\.0\.8$'
    # the exit hook still reports and closes the log
    has out '\| shutdown reason: fatal error$'
    log_complete run.log
    ;;
default-phase)
    cfg ''
    run --config cfg.wkx --fake_hosts $local_hosts --verb_lvl 2 --idle_tout 1sec
    expect_rc 0
    [ "$(grep -c 'no run phases were specified' err)" = 1 ] || fail "warning not once: $(cat err)"
    has err "^$prog_name: warning: no run phases were specified; generating and using default phase$"
    has out '^ +dflt ' '\| shutdown reason: inactivity timeout$'
    ;;
phases-end)
    # without idle_tout the end of the last phase stops the run
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off
    expect_rc 0
    has out '\| shutdown reason: all 2 phases met their goals$'
    ;;
inactivity)
    # with idle_tout the run goes on after the phases until it is idle that long
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --idle_tout 3sec
    expect_rc 0
    in_order out '\| was idle for at least [0-9.]+sec$' '\| shutdown reason: inactivity timeout$'
    grep -q "phases met their goals" out && fail "stopped at the end of the phases"
    ;;
sigint)
    stop_with INT 2
    ;;
sigterm)
    stop_with TERM 15
    ;;
fd-safeguard)
    # no descriptor left for sockets: the run stops before its first step
    cfg "$long_phase"
    run --config cfg.wkx --fake_hosts $local_hosts --fd_limit 0 --sync_phases off
    expect_rc 0
    in_order out '\| active file descriptors: 0; limit: 0$' \
        '\| shutdown reason: dangerously low on file descriptors$'
    ;;
debug-signal)
    start_long
    # one signal at a time, to the program itself (its bound passes on only stop signals):
    # each is seen before the next is sent
    for n in 1 2 3; do
        kill -USR1 "$(program_pid "$bg_pid")"
        wait_for 5 eval '[ "$(grep -c "^got debug signal" err)" = "$n" ]' || fail "signal $n unseen: $(cat err)"
    done
    stop_pid "$bg_pid"
    expect_rc 0
    in_order err '^got debug signal \(10\) detailed debugging enabled$' \
        '^got debug signal \(10\) reverting to configured debugging level$' \
        '^got shutdown signal \(2\)$'
    [ "$(grep -c 'detailed debugging enabled' err)" = 2 ] || fail "toggle lost: $(cat err)"
    ;;
log-symlink)
    # a fixed log name never writes through a link into another file
    cfg "$two_phases"
    echo keep >target
    ln -s target run.log
    run --config cfg.wkx --fake_hosts $local_hosts --log run.log
    expect_rc 255
    has err "^$prog_name: cannot create binary log; run.log: "
    [ "$(cat target)" = keep ] || fail "the link target was written"
    ;;
log-devices)
    # a character device takes the log; one that cannot hold it fails the run
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --log /dev/null
    expect_rc 0
    lacks err 'binary log'
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --log /dev/full
    expect_rc 28
    has err "^$prog_name: binary log incomplete; /dev/full: \(s28\) No space left on device$"
    ;;
log-fifo)
    # refused at once: opening a FIFO for the log never waits for its reader
    cfg "$two_phases"
    mkfifo run.log
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --log run.log
    expect_rc 255
    has err "^$prog_name: cannot create binary log; run.log: not a regular file or character device$"
    ;;
log-full-disk)
    # a disk without room: the write error once, then a failed run that names the log
    if [ -z "${TYXA_APP_MOUNTNS:-}" ]; then
        unshare -rm true 2>/dev/null || skip "cannot make a mount namespace (unshare -rm)"
        # the copy in there makes a scratch directory of its own
        cd / && rm -rf "$work"
        TYXA_APP_MOUNTNS=1 exec unshare -rm bash "$script" "$prog" "$log_entries" "$case_name"
    fi
    mkdir small
    mount -t tmpfs -o size=64k tmpfs small 2>/dev/null || skip "cannot mount a tmpfs"
    trap 'umount "$work/small"; stop_all TERM' EXIT
    head -c 1M /dev/zero >small/fill 2>/dev/null
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --log small/run.log
    expect_rc 28
    has err "^$prog_name: binary log incomplete; small/run.log: \(s28\) No space left on device$"
    [ "$(grep -c 'OLog\.cc:[0-9]*: (s28)' err)" = 1 ] || fail "write errors: $(cat err)"
    ;;
unique-ids)
    # identifiers asked for before the identifier space is set get it all the same
    printf '%s\n%s\nuse(R);\n' \
        "Robot R = { kind = \"u\"; world = uniqId(); addresses = ['127.0.0.1']; };" \
        "$two_phases" >cfg.wkx
    run --config cfg.wkx --fake_hosts 127.0.0.1 --sync_phases off --unique_world off \
        --label unique --local_rng_seed 7 --verb_lvl 2
    expect_rc 0
    has out $'^\tlabel: +00000007\\.[0-9a-f]{8}:[0-9a-f]{8}$' \
        '\| starting u \[1 / 00000007\.[0-9a-f]{8}:[0-9a-f]{8}\] on 127\.0\.0\.1$'
    ;;
logs)
    # a sample log of its own and a console file, all complete and 0644
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --verb_lvl 2 \
        --log run.log --sample_log smpl.log --sample_log_buf_size 200KB --console con.txt
    expect_rc 0
    same out -
    [ "$(stat -c %a con.txt)" = 644 ] || fail "console file mode $(stat -c %a con.txt)"
    # the buffer in force: the capacity doubled past the size asked for
    has con.txt $'^\tsample_log: +smpl.log$' $'^\tsample_log_buf_size: *256.000KB$' \
        '\| shutdown reason: all 2 phases met their goals$'
    log_complete run.log
    log_complete smpl.log
    ;;
huge-log-buffer)
    cfg "$two_phases"
    run --config cfg.wkx --fake_hosts $local_hosts --log run.log --log_buf_size 1024MB
    expect_rc 255
    has err "^$prog_name: binary log buffer size must be below 1GB; got: 1073741824 bytes for run.log$"
    ;;
server-hosts)
    # every server address is a number, and only one server has it
    content='Content C = { kind = "c"; mime = { type = "text/plain"; extensions = [".txt"]; };
      size = const(1KB); };'
    for servers in \
        "Server S = { contents = [C]; addresses = ['127.0.0.1:8080', 'srv.test:8080']; };|server host address must be an IP, got: srv\.test:8080$" \
        "Server S = { contents = [C]; addresses = ['127.0.0.1:8080', '127.0.0.1:8080']; };|server address 127\.0\.0\.1:8080 repeated twice!$"; do
        printf '%s\n%s\n%s\n%s\nuse(R, S);\n' "$robots" "$content" "${servers%%|*}" "$two_phases" >cfg.wkx
        run --config cfg.wkx --fake_hosts $local_hosts
        expect_rc 255
        has err "^src/app/RunBinder\.cc:[0-9]+: ${servers#*|}"
    done
    # servers on distinct numbers start up
    printf '%s\n%s\n%s\n%s\nuse(R, S, S2);\n' "$robots" "$content" \
        "Server S = { contents = [C]; addresses = ['127.0.0.1:8080', '127.0.0.1:8081']; };" \
        "Server S2 = { contents = [C]; addresses = ['127.0.0.2:8080']; };
$two_phases" >cfg.wkx
    run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off
    expect_rc 0
    has out '\| shutdown reason: all 2 phases met their goals$'
    ;;
aliases)
    # the old aliases of the bench's interface go; one per robot address comes
    in_netns
    ip link set lo up && ip link add tyxa0 type veth peer name tyxa1 && ip link set tyxa0 up &&
        ip addr add 10.77.0.1/24 dev tyxa0 && ip addr add 10.77.0.200/24 dev tyxa0 ||
        fail "cannot set up tyxa0"
    alias_iface tyxa0
    printf '%s\n' \
        "Bench B = { client_side = { hosts = ['10.77.0.1', '10.78.0.1'];" \
        "  addr_mask = 'tyxa0::10.77.0.0'; }; };" \
        "Robot R = { kind = \"aliased\"; addresses = ['10.77.0.11', '10.77.0.12'," \
        "  '10.77.1.13/16', '10.77.0.14']; };" \
        "$two_phases" "use(R, B);" >cfg.wkx
    run --config cfg.wkx --sync_phases off --verb_lvl 6
    expect_rc 0
    has out '\| fyi: created 2 agent addresses total$'
    in_order out '\| starting aliased \[1 / .*\] on 10\.77\.0\.11$' \
        '\| starting aliased \[2 / .*\] on 10\.77\.0\.12$'
    [ "$(grep -c '| starting aliased' out)" = 2 ] || fail "unexpected robots: $(cat out)"
    ip -4 -o addr show dev tyxa0 >addrs
    has addrs ' 10\.77\.0\.1/24 ' ' 10\.77\.0\.11/24 ' ' 10\.77\.0\.12/24 '
    grep -q '10\.77\.0\.200' addrs && fail "old alias kept: $(cat addrs)"
    grep -q '10\.77\.\(1\.13\|0\.14\)' addrs && fail "aliases of the other host: $(cat addrs)"
    ;;
alias-reasons)
    # why no alias is made, in the order the checks run
    cfg "$two_phases" 'R, R2, B'
    for bench in "Bench B = { };" \
        "Bench B = { client_side = { hosts = ['127.0.0.1']; }; };" \
        "Bench B = { client_side = { hosts = ['127.0.0.1']; addr_mask = '127.0.0.0'; }; };" \
        "Bench B = { client_side = { hosts = ['127.0.0.1', '127.0.0.2', '127.0.0.3'];
           addr_mask = 'tyxa0::127.0.0.0'; }; };"; do
        cfg "$bench"$'\n'"$two_phases" 'R, R2, B'
        run --config cfg.wkx --fake_hosts $local_hosts --sync_phases off --verb_lvl 5
        expect_rc 0
        grep -h 'will not attempt to create agent addresses' out >>reasons
    done
    diff -u - <(sed -E 's/^[0-9.]+\| //' reasons) <<'END' || fail "unexpected reasons"
fyi: no real host addresses for Robot side specified; will not attempt to create agent addresses
fyi: no address mask for Robot agents; will not attempt to create agent addresses
fyi: no interface name for address mask for Robot agents; will not attempt to create agent addresses
fyi: the number of virtual agent addresses (4) is not divisible by the number of real host addresess (3); will not attempt to create agent addresses
END
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
