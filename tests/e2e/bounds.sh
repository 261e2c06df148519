#!/bin/bash
# One end-to-end case of the work a peer can make a program do, which stays bounded:
#   bounds.sh <dgrelayd> <tyxarrd> <tyxasrv> <tyxaclt> <tyxapxy> <examples dir> <case>
# relay-high-descriptor: more listeners than the relay's scanner can watch; feeder-senders:
# a flood of distinct senders at the feeder; redirect-chain and proxy-redirect-chain: an
# origin whose every reply is a redirect, to the robot and to the proxy. Everything runs on
# loopback; a case whose peer or limit is missing exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
relayd=$(realpath "$1")
feeder=$(realpath "$2")
srv=$(realpath "$3")
clt=$(realpath "$4")
pxy=$(realpath "$5")
examples=$(realpath "$6")
case_name=$7
work=$(mktemp -d)
trap 'stop_all INT' EXIT
cd "$work" || exit 1

# alive <pid> <name>: the process still runs
alive() {
    kill -0 "$1" 2>/dev/null || fail "$2 ended: $(tail -n 20 ./*.out ./*.err 2>/dev/null)"
}

# redirect_cfg <server port> [proxy port]: simple.wkx whose server answers every request with
# a redirect to another of its objects, the phase lasting 6 s; proxy.wkx around it
redirect_cfg() {
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$1'/" -e "s/goal\.duration = 30sec/goal.duration = 6sec/" \
        -e 's/pconn_use_lmt = const(100);/& rep_types = [ "302 Found" ]; pop_model = { pop_distr = popUnif(); };/' \
        "$examples/simple.wkx" >simple.wkx
    grep -q "127.0.0.1:$1" simple.wkx && grep -q '"302 Found"' simple.wkx ||
        fail "the example no longer reads as this test expects: $(cat simple.wkx)"
    [ $# -gt 1 ] || return 0
    sed "s/'127\.0\.0\.1:3128'/'127.0.0.1:$2'/" "$examples/proxy.wkx" >proxy.wkx
    grep -q "127.0.0.1:$2" proxy.wkx || fail "proxy.wkx no longer reads as expected"
}

# xactions <file>: the N of the program's final "got N xactions"
xactions() {
    sed -nE 's/.*\| got ([0-9]+) xactions and [0-9]+ errors$/\1/p' "$1"
}

case $case_name in
relay-high-descriptor)
    # The relay takes listeners up to its socket limit and pauses there, the others wait
    # in its backlog. That limit lies n/33 + 10 descriptors below the process's own, so a
    # sanitizer build, whose checks need descriptors of their own, never runs out either.
    ulimit -n 20000 2>/dev/null || skip "the descriptor limit cannot be raised to 20000"
    start_relay
    python3 - "$port" "$(program_pid "$relay_pid")" >listeners.out 2>&1 <<'PY' || fail "listeners: $(cat listeners.out)"
import os, select, socket, sys, time
port, relay = int(sys.argv[1]), int(sys.argv[2])
record = b'\0\0\0\x01\0\0\0\x70' + b'\0' * 104

def relay_fds():
    return len(os.listdir('/proc/%d/fd' % relay))

def settle(poller, socks, got, limit):
    # reads until no listener has got anything new for a second
    quiet = time.time() + 1
    end = time.time() + limit
    while time.time() < min(quiet, end):
        for fd, _ in poller.poll(100):
            data = socks[fd].recv(4096)
            got[fd] = got.get(fd, b'') + data
            quiet = time.time() + 1
            if not data:
                poller.unregister(fd)

socks = {}
for i in range(12300):
    s = socket.socket()
    s.setblocking(False)
    s.bind(('127.0.0.%d' % (2 + i % 10), 0))
    try:
        s.connect(('127.0.0.1', port))
    except BlockingIOError:
        pass
    socks[s.fileno()] = s
# the relay accepts until it pauses
before, end = -1, time.time() + 30
while time.time() < end and relay_fds() != before:
    before = relay_fds()
    time.sleep(1)
udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
udp.sendto(record, ('127.0.0.1', port))
poller = select.poll()
for fd in socks:
    poller.register(fd, select.POLLIN)
got = {}
settle(poller, socks, got, 20)
# past the limit a listener waits in the backlog, or is closed at once
served = sum(1 for data in got.values() if len(data) == 132 and data[:112] == record)
closed = sum(1 for data in got.values() if not data)
odd = len(got) - served - closed
print('relay descriptors %d; listeners served %d, closed %d, waiting %d, odd %d' %
      (before, served, closed, len(socks) - len(got), odd))
if odd or served < 11000 or served == len(socks):
    sys.exit('every listener gets one whole record or, past the limit, nothing')

# once the first listeners have gone, the relay accepts again
for s in socks.values():
    s.close()
late = socket.create_connection(('127.0.0.1', port))
late.settimeout(0.2)
end = time.time() + 20
while time.time() < end:
    udp.sendto(record, ('127.0.0.1', port))
    try:
        if late.recv(132):
            print('a later listener is served')
            sys.exit(0)
    except socket.timeout:
        pass
sys.exit('the relay never accepts again')
PY
    cat listeners.out >&2
    alive "$relay_pid" dgrelayd
    has relay.err "TcpAcceptor\.cc:[0-9]+: \(s24\) Too many open files"
    stop_pid "$relay_pid"
    [ "$rc" = 0 ] || fail "relay exit code $rc: $(cat relay.err)"
    ;;
feeder-senders)
    # more senders than the feeder remembers: it stays small, warns once and keeps reading
    need rrdtool rrdtool
    start_relay
    start_feeder --database db.rrd 127.0.0.1 "$port"
    python3 - "$port" 8000 <<'PY' || fail "senders failed"
import socket, struct, sys, time
port, n = int(sys.argv[1]), int(sys.argv[2])
# a client-side status message of 112 bytes
msg = struct.pack('>ii', 1, 112) + b'x' * 16 + b'\0' * 72 + struct.pack('>iiii', 100, 1, 5, 1)
for i in range(n):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(('127.0.%d.%d' % (1 + i // 250, 2 + i % 250), 0))
    s.sendto(msg, ('127.0.0.1', port))
    s.close()
    if i % 500 == 499:
        time.sleep(0.01)  # within what the relay's socket buffer holds
PY
    # everything relayed is read
    drained() { [ "$(ss -Htn state established "( dport = :$port )" | awk '{ print $1 }')" = 0 ]; }
    sleep 1
    wait_for 20 drained || fail "the feeder falls behind: $(ss -tn "( dport = :$port )")"
    alive "$feeder_pid" tyxarrd
    rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$(program_pid "$feeder_pid")/status")
    echo "tyxarrd: $rss kB after 8000 senders" >&2
    [ "$rss" -lt 40960 ] || fail "tyxarrd holds $rss kB"
    [ "$(grep -c "^warning: more than 4096 senders report status; ignoring new ones until old ones expire$" feeder.err)" = 1 ] ||
        fail "feeder stderr: $(cat feeder.err)"
    stop_pid "$feeder_pid"
    [ "$rc" = 0 ] || fail "feeder exit code $rc: $(cat feeder.err)"
    ;;
redirect-chain)
    # the robot follows a chain only so far, so its phase ends at its goal and its rate holds
    srv_port=$(free_port)
    redirect_cfg "$srv_port"
    start_server simple.wkx "$srv_port" --sync_phases off
    bounded 30 tyxaclt "$clt" --config simple.wkx --verb_lvl 2 --sync_phases off >clt.out 2>clt.err
    rc=$?
    [ "$rc" = 0 ] || fail "tyxaclt exit code $rc (124: still running at 30 s): $(tail -n 5 clt.out)"
    has clt.out "\| shutdown reason: all 1 phases met their goals$"
    [ "$(grep -c "warning: redirect chain longer than 8 redirects; not following it further$" clt.out)" = 1 ] ||
        fail "no single warning: $(grep warning clt.out)"
    # 50 launches a second for 6 s, redirects included
    n=$(xactions clt.out)
    [ -n "$n" ] && [ "$n" -gt 100 ] && [ "$n" -lt 1000 ] || fail "tyxaclt made ${n:-no} transactions"
    ;;
proxy-redirect-chain)
    # one request through the proxy starts one bounded chain; then the proxy idles and ends
    srv_port=$(free_port)
    pxy_port=$(free_port)
    redirect_cfg "$srv_port" "$pxy_port"
    start_server simple.wkx "$srv_port" --sync_phases off
    # the origin learns a world of five objects to redirect to
    curl -s -o /dev/null --max-time 5 -H "X-Target: 127.0.0.1:$srv_port" \
        -H "X-Loc-World: 00000001.00000002:00000003 -1/5 0" \
        -H "X-Xact: 00000001.00000002:00000003 0000000a.0000000b:00000002" \
        "http://127.0.0.1:$srv_port/w00000001.00000002:00000003/t01/_00000001.txt" ||
        fail "curl got no reply from tyxasrv"
    spawn 60 "$pxy" --config proxy.wkx --idle_tout 3sec --verb_lvl 2 >pxy.out 2>pxy.err
    pxy_pid=$spawned
    wait_serving "$pxy_port" "$pxy_pid" || fail "tyxapxy does not start: $(cat pxy.out pxy.err)"
    curl -s -o /dev/null --max-time 5 -x "127.0.0.1:$pxy_port" -H "X-Target: 127.0.0.1:$srv_port" \
        "http://127.0.0.1:$srv_port/w00000001.00000002:00000003/t01/_00000001.txt" ||
        fail "curl got no reply through tyxapxy"
    wait_for 20 eval "! kill -0 $pxy_pid" || fail "tyxapxy never goes idle: $(tail -n 3 pxy.out)"
    wait_end "$pxy_pid"
    [ "$rc" = 0 ] || fail "tyxapxy exit code $rc: $(tail -n 5 pxy.out pxy.err)"
    has pxy.out "\| shutdown reason: inactivity timeout$" \
        "warning: redirect chain longer than 8 redirects; not following it further$"
    # the relayed request, then the fetch and its redirects
    n=$(xactions pxy.out)
    [ -n "$n" ] && [ "$n" -le 10 ] || fail "tyxapxy made ${n:-no} transactions"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
