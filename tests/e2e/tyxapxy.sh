#!/bin/bash
# One end-to-end case of the proxy program on loopback:
#   tyxapxy.sh <tyxapxy> <tyxaclt> <tyxasrv> <log_summary> <examples dir> <case>
# relay: tyxaclt -> tyxapxy -> tyxasrv with the example configuration; squid: the same run,
# then squid in the proxy's place, and the two hit ratios; icp-sibling: squid with tyxapxy
# as its ICP sibling; retry: an origin that closes kept connections; the bench runs
# (redirects and the others after them): tyxaclt through tyxapxy with what a bench uses;
# icp-no-port: a configuration refused. A peer that cannot start exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
clt=$(realpath "$2")
srv=$(realpath "$3")
log_summary=$(realpath "$4")
examples=$(realpath "$5")
prog_name=tyxapxy
case_name=$6
work=$(mktemp -d)
cd "$work" || exit 1
ulimit -n 4096

# recurrence 50% of objects 80% cachable
expected_hits=40

# example_cfg [duration] [statement]: cfg.wkx, the examples on free ports (srv_port,
# pxy_port), the phase lasting duration, the statement before the schedule
example_cfg() {
    srv_port=$(free_port)
    pxy_port=$(free_port)
    sed -e "s/'127\.0\.0\.1:9090'/'127.0.0.1:$srv_port'/" \
        -e "s/goal\.duration = 30sec/goal.duration = ${1:-15sec}/" \
        -e "s|^schedule(P);|${2:-}\nschedule(P);|" "$examples/simple.wkx" >simple.wkx
    sed -e "s/'127\.0\.0\.1:3128'/'127.0.0.1:$pxy_port'/" "$examples/proxy.wkx" >cfg.wkx
    grep -q "127.0.0.1:$srv_port" simple.wkx && grep -q "127.0.0.1:$pxy_port" cfg.wkx ||
        fail "the examples no longer read as this test expects: $(cat simple.wkx cfg.wkx)"
}

# bench_cfg: cfg.wkx, a bench of one origin S (srv_port), the robot R and the proxy X
# (pxy_port) for a 15 s phase; these change it:
#   contents, direct: the origins' contents and what robots ask for directly
#   robot_rate, phase_len: R's request rate (200/sec) and the phase's length (15sec)
#   srv_extra, robot_extra, xr_extra: members of S, R and the proxy's robot XR
#   origins: R's origins (S's address by default); xr_origins: XR's (the same)
#   more: records after S; more_agents: what it adds to use()
bench_cfg() {
    srv_port=$(free_port)
    pxy_port=$(free_port)
    cat >cfg.wkx <<WKX
ObjLifeCycle olc = { birthday = const(0sec); length = const(1day); variance = 0%;
                     with_lmt = 100%; expires = [now + const(1hour)]; };
Content cnt = { kind = "cnt"; mime = { type = "text/plain"; extensions = [".txt"]; };
                size = const(8KB); cachable = 80%; obj_life_cycle = olc; };
Content img = { kind = "image"; mime = { type = "image/gif"; extensions = [".gif"]; };
                size = exp(4.5KB); cachable = 80%; obj_life_cycle = olc; };
Content page = { kind = "HTML"; mime = { type = "text/html"; extensions = [".html"]; };
                 size = exp(8.5KB); cachable = 80%; obj_life_cycle = olc;
                 may_contain = [img]; embedded_obj_cnt = zipf(13); };
Server S = { kind = "S"; contents = [${contents:-cnt}]; direct_access = [${direct:-cnt}];
             pconn_use_lmt = const(100); addresses = ['127.0.0.1:$srv_port']; ${srv_extra:-} };
${more:-}
Robot R = { kind = "R"; origins = ${origins:-S.addresses}; addresses = ['127.0.0.1'];
            pop_model = { pop_distr = popUnif(); }; recurrence = 50%; public_interest = 50%;
            req_rate = ${robot_rate:-200/sec}; ${robot_extra:-} };
Robot XR = { kind = "X-fetch"; origins = ${xr_origins:-${origins:-S.addresses}}; req_rate = 0/sec;
             ${xr_extra:-} };
Server XS = { kind = "X-serve"; contents = [${contents:-cnt}]; pconn_use_lmt = const(100); };
Proxy X = { kind = "X"; addresses = ['127.0.0.1:$pxy_port']; client = XR; server = XS;
            cache = { capacity = 100MB; }; };
Phase P = { name = "meas"; goal.duration = ${phase_len:-15sec}; };
schedule(P);
use(S, R, X${more_agents:-});
WKX
}

# start_proxy [idle time-out] [configuration]: the proxy outlives the phases until it
# idles; a time-out of "-" gives no --idle_tout at all
start_proxy() {
    local idle=(--idle_tout "${1:-3sec}")
    [ "${1:-}" = - ] && idle=()
    spawn 300 "$prog" --config "${2:-cfg.wkx}" --log pxy.log "${idle[@]}" --verb_lvl 2 \
        >pxy.out 2>pxy.err
    pxy_pid=$spawned
    wait_serving "$pxy_port" "$pxy_pid" || fail "tyxapxy does not start: $(cat pxy.out pxy.err)"
}

# stop_proxy: it ends by itself once idle, with no errors of its own
stop_proxy() {
    local rc
    wait_end "$pxy_pid" 30
    [ "$rc" = 0 ] || fail "tyxapxy exit code $rc: $(tail -n 20 pxy.out pxy.err)"
    grep -Eq "got [0-9]+ xactions and 0 errors" pxy.out || fail "tyxapxy errors: $(cat pxy.out)"
    has pxy.out "starting ${1:-0} ICP agents\.\.\."
}

# client <prefix> <proxy port> [phases]: one run through the proxy (ign_false_hits and
# clt_opts change its options); the hit ratio in <prefix>_hits
client() {
    bounded 150 tyxaclt "$clt" --config cfg.wkx --verb_lvl 2 --ign_false_hits "${ign_false_hits:-off}" \
        --log "$1.log" --proxy "127.0.0.1:$2" ${clt_opts:-} >"$1.out" 2>"$1.err" ||
        fail "tyxaclt exit code $?: $(tail -n 30 "$1.out" "$1.err")"
    has "$1.out" "\| shutdown reason: all ${3:-1} phases met their goals$" "got [0-9]+ xactions and 0 errors"
    lacks "$1.out" "$proxy_errors"
    local line
    line=$(awk '$2 == "p-meas"' "$1.out")
    [ -n "$line" ] || fail "no phase line: $(cat "$1.out")"
    echo "$1: $line"
    [ "$(echo "$line" | awk '{ print $3 }')" -gt 300 ] || fail "too few transactions: $line"
    eval "$1_hits=$(echo "$line" | awk '{ print $6 }')"
}

# the world of the URLs that the single-request cases ask for
world=00000001.00000002:00000003

# get <port> <name> [curl args...]: the header of the reply to a request for the object
# name, through the proxy on the port unless it is the origin's
get() {
    local port=$1 name=$2 via=()
    shift 2
    [ "$port" = "$srv_port" ] || via=(-x "127.0.0.1:$port")
    curl -s -D - -o /dev/null --max-time 10 "${via[@]}" -H "X-Target: 127.0.0.1:$srv_port" \
        -H "X-Xact: $world $world" "$@" \
        "http://127.0.0.1:$srv_port/w$world/t01/_$(printf %08x "$name").txt" | tr -d '\r'
}

# hold_cachable: the first cachable object of the first ten goes into the proxy's cache;
# its name in held, its miss in miss.txt and its hit in hit.txt
hold_cachable() {
    local name
    held=
    for name in 1 2 3 4 5 6 7 8 9 10; do
        get "$pxy_port" "$name" >miss.txt
        grep -q "^HTTP/1.0 200 OK" miss.txt || fail "tyxapxy does not relay: $(cat miss.txt pxy.out)"
        if grep -q "^Cache-Control: public" miss.txt; then
            held=$name
            break
        fi
    done
    [ -n "$held" ] || fail "no cachable object among the first ten"
    get "$pxy_port" "$held" >hit.txt
    grep -q "^X-Xact: $world" hit.txt && fail "tyxapxy did not hit its cached object: $(cat hit.txt)"
    return 0
}

# the console lines of a correct proxy's run: no check failed
proxy_errors='false hit|hit on uncachable object|hit on reload request|foreign HTTP reply|stale object|unsupported HTTP status code|premature end|error:'

case "$case_name" in
relay)
    # four times the example's rate: enough transactions to hold the ratio within five points
    example_cfg 15sec 'R.req_rate = 200/sec;'
    start_server cfg.wkx "$srv_port"
    start_proxy
    client clt "$pxy_port"
    stop_proxy
    within "$clt_hits" "$expected_hits" 5 "client hit ratio through tyxapxy"
    ;;
squid)
    # twice the example phase, at its rate (squid hits less when more fetches overlap):
    # two ratios of fewer transactions drift apart too often
    example_cfg 60sec
    start_server cfg.wkx "$srv_port"
    start_proxy
    client pxy_clt "$pxy_port"
    stop_proxy
    # a fresh server: the public worlds of the first run would be repeats squid never saw
    stop_server
    start_server cfg.wkx "$srv_port"
    start_squid
    client squid_clt "$squid_port"
    stop_squid
    within "$pxy_clt_hits" "$expected_hits" 5 "client hit ratio through tyxapxy"
    within "$pxy_clt_hits" "$squid_clt_hits" 5 "hit ratios through tyxapxy and squid"
    ;;
serving)
    # without --idle_tout, the end of the proxy's own phases does not stop it while its
    # client, with one phase more, still talks to it; SIGINT does
    example_cfg 8sec
    sed -e 's/#include "simple.wkx"/#include "one.wkx"/' cfg.wkx >pxy.wkx
    cp simple.wkx one.wkx
    sed -i -e 's/^schedule(P);$/Phase P2 = { name = "more"; goal.duration = 4sec; };\nschedule(P, P2);/' simple.wkx
    grep -q "schedule(P, P2);" simple.wkx && grep -q '#include "one.wkx"' pxy.wkx ||
        fail "the examples no longer read as this test expects"
    start_server cfg.wkx "$srv_port"
    start_proxy - pxy.wkx
    client clt "$pxy_port" 2
    kill -0 "$pxy_pid" 2>/dev/null || fail "tyxapxy stopped before its client: $(tail -n 20 pxy.out)"
    kill -INT "$pxy_pid"
    stop_proxy
    has pxy.out "\| shutdown reason: got shutdown signal$"
    ;;
icp-sibling)
    pxy_icp=$(free_port udp)
    squid_icp=$(free_port udp)
    example_cfg 15sec
    sed -i -e "s/cache = { capacity = 100MB; };/cache = { capacity = 100MB; icp_port = $pxy_icp; };/" cfg.wkx
    grep -q "icp_port = $pxy_icp" cfg.wkx || fail "the proxy example no longer reads as expected"
    start_server cfg.wkx "$srv_port"
    start_proxy 60sec
    hold_cachable
    # squid ignores ICP replies from its own address, so its ICP socket takes another one
    start_squid "icp_port $squid_icp" "udp_incoming_address 127.0.0.2" \
        "cache_peer 127.0.0.1 sibling $pxy_port $pxy_icp no-digest no-netdb-exchange" \
        "icp_query_timeout 2000" "minimum_direct_rtt 0" "minimum_direct_hops 0"
    get "$squid_port" "$held" >held.txt
    get "$squid_port" 1000 >other.txt
    stop_squid
    has held.txt "^HTTP/1.[01] 200 OK"
    has other.txt "^HTTP/1.[01] 200 OK"
    has squid/access.log "TCP_MISS/200 .*/_$(printf %08x "$held")\\.txt .* SIBLING_HIT/127\\.0\\.0\\.1 " \
        "/_$(printf %08x 1000)\\.txt .* HIER_DIRECT/127\\.0\\.0\\.1 "
    kill -INT "$pxy_pid"
    stop_proxy 1
    ;;
retry)
    # an origin that closes each kept connection when its second request comes: the
    # proxy's fetch of that request goes on with its retry on a new connection
    example_cfg 30sec
    grep -q "Robot XR = .*pconn_use_lmt = const(100);" cfg.wkx ||
        fail "the proxy example's robot no longer keeps its origin connections"
    cat >origin.py <<'PY'
import email.utils, socket, sys
lsn = socket.socket()
lsn.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
lsn.bind(("127.0.0.1", int(sys.argv[1])))
lsn.listen(8)
while True:
    conn, _ = lsn.accept()
    for served in range(2):
        req = b""
        while b"\r\n\r\n" not in req:
            got = conn.recv(4096)
            if not got:
                break
            req += got
        if served or not got:
            break
        fields = dict(l.split(": ", 1) for l in req.decode().split("\r\n")[1:] if ": " in l)
        group, xact = fields["X-Xact"].split()
        counter = ~int(xact[-8:], 16) & 0x7fffffff
        echo = "%s %s%08x" % (group, xact[:-8], counter)
        conn.sendall(("HTTP/1.0 200 OK\r\nCache-Control: public\r\nDate: %s\r\n"
                      "Connection: keep-alive\r\nContent-Length: 100\r\nX-Xact: %s\r\n\r\n"
                      % (email.utils.formatdate(usegmt=True), echo)).encode() + b"x" * 100)
    conn.close()
PY
    spawn 60 python3 origin.py "$srv_port" >origin.out 2>&1
    wait_serving "$srv_port" "$spawned" || fail "the origin does not start: $(cat origin.out)"
    start_proxy 5sec
    for name in 1 2; do
        curl -s -D - -o body.txt --max-time 10 -x "127.0.0.1:$pxy_port" \
            -H "X-Target: 127.0.0.1:$srv_port" -H "X-Xact: $world $world" \
            "http://127.0.0.1:$srv_port/w$world/t01/_0000000$name.txt" >rep$name.txt ||
            fail "no reply to request $name: $(cat rep$name.txt pxy.out)"
        has rep$name.txt "^HTTP/1.0 200 OK"
        [ "$(stat -c %s body.txt)" = 100 ] || fail "request $name got a cut body: $(cat rep$name.txt)"
    done
    stop_proxy
    ;;
redirects | reload-ims | containers | two-origins | own-timing)
    # runs a bench makes, each through the proxy with no error on either side
    case "$case_name" in
    redirects)
        srv_extra='rep_types = [ "302 Found": 10%, "Basic" ]; pop_model = { pop_distr = popUnif(); };'
        # a followed redirect names a repeated object, which a hit cannot vouch for
        ign_false_hits=on
        ;;
    reload-ims) robot_extra='req_types = [ "IMS": 20%, "Reload": 10%, "Basic" ];' ;;
    containers)
        contents='page, img'
        direct=page
        robot_extra='embed_recur = 100%;'
        # a page's images are hits or misses together: only thousands of transactions hold
        # the ratio within a point or two (squid's on this workload: 35.7 to 37.9)
        robot_rate=400/sec
        phase_len=20sec
        ;;
    two-origins)
        # the proxy's robot fetches for both but makes objects only for S
        origins='[ S.addresses, S2.addresses ]'
        xr_origins=S.addresses
        s2_port=$(free_port)
        more="Server S2 = { kind = \"S2\"; contents = [cnt]; direct_access = [cnt];
                       pconn_use_lmt = const(100); addresses = ['127.0.0.1:$s2_port']; };"
        more_agents=', S2'
        ;;
    own-timing) xr_extra='req_rate = 5/sec; pconn_use_lmt = const(100);' ;;
    esac
    bench_cfg
    start_server cfg.wkx "$srv_port"
    start_proxy
    client clt "$pxy_port"
    # a proxy whose robot keeps its own pace never idles: it is stopped as a user stops it
    [ "$case_name" != own-timing ] || kill -INT "$pxy_pid"
    stop_proxy
    within "$clt_hits" "$expected_hits" 5 "client hit ratio through tyxapxy"
    case "$case_name" in
    redirects)
        # the robot got the origin's redirects, as it does without the proxy
        "$log_summary" clt.log >clt.sum || fail "clt.log has a broken phase record: $(cat clt.sum)"
        awk '$3 == "meas:" && $10 > 0 { ok = 1 } END { exit !ok }' clt.sum ||
            fail "no redirect reached the robot: $(cat clt.sum)"
        ;;
    two-origins) has srv.out "starting S2 " ;;
    own-timing) has pxy.out "starting X-fetch " ;;
    esac
    ;;
validators | health | unknown-origin)
    # single requests with curl: a cachable object's hit carries the origin's Last-Modified
    # and Expires, and its validator gets the 304 the origin gives; /health is answered
    # by the proxy; a target outside the address map is refused, the next request served
    example_cfg 15sec
    start_server cfg.wkx "$srv_port"
    # the origin's times count from its start: a proxy started later must not count its own
    sleep 2
    start_proxy 30sec
    case "$case_name" in
    validators)
        hold_cachable
        for field in Last-Modified Expires; do
            [ "$(grep "^$field: " hit.txt)" = "$(grep "^$field: " miss.txt)" ] ||
                fail "the hit's $field is not the origin's: $(cat miss.txt hit.txt)"
        done
        lmt=$(sed -n 's/^Last-Modified: //p' miss.txt)
        get "$srv_port" "$held" -H "If-Modified-Since: $lmt" >origin-ims.txt
        get "$pxy_port" "$held" -H "If-Modified-Since: $lmt" >proxy-ims.txt
        has origin-ims.txt "^HTTP/1.0 304 Not Modified"
        has proxy-ims.txt "^HTTP/1.0 304 Not Modified"
        ;;
    health)
        curl -s -D - -o /dev/null --max-time 10 "http://127.0.0.1:$pxy_port/health" >health.txt
        has health.txt "^HTTP/1.0 200 OK"
        ;;
    unknown-origin)
        curl -s -D - -o /dev/null --max-time 10 -x "127.0.0.1:$pxy_port" -H "X-Target: 127.0.0.9:1" \
            -H "X-Xact: $world $world" "http://127.0.0.1:$srv_port/w$world/t01/_00000001.txt" >refused.txt
        [ -s refused.txt ] && fail "a reply for an unknown origin: $(cat refused.txt)"
        get "$pxy_port" 2 >served.txt
        has served.txt "^HTTP/1.0 200 OK"
        ;;
    esac
    kill -INT "$pxy_pid"
    if [ "$case_name" = unknown-origin ]; then
        wait_end "$pxy_pid" 30
        [ "$rc" = 0 ] || fail "tyxapxy exit code $rc: $(tail -n 20 pxy.out pxy.err)"
        has pxy.out "\\(c[0-9]+\\) request for unknown origin server" "got [0-9]+ xactions and 1 errors"
    else
        stop_proxy
    fi
    ;;
icp-peer)
    # a client fills squid; a second one with the same objects goes through tyxapxy, whose
    # robot asks squid by ICP and fetches the hits from squid's HTTP side
    squid_icp=$(free_port udp)
    xr_icp=$(free_port udp)
    example_cfg 15sec
    start_server cfg.wkx "$srv_port"
    start_squid "icp_port $squid_icp" "icp_access allow all"
    clt_opts='--unique_world off'
    ign_false_hits=on
    client fill "$squid_port"
    sed -i -e "s|req_rate = 0/sec; };|req_rate = 0/sec; icp_port = $xr_icp; peer_icp = '127.0.0.1:$squid_icp'; peer_http = '127.0.0.1:$squid_port'; };|" cfg.wkx
    grep -q "peer_http" cfg.wkx || fail "the proxy example no longer reads as expected"
    start_proxy
    client clt "$pxy_port"
    stop_proxy 1
    stop_squid
    has squid/access.log " UDP_HIT/000 " " TCP_[A-Z_]*HIT/200 [0-9]+ GET http://127\\.0\\.0\\.1:$srv_port/"
    lacks squid/access.log "/400 "
    ;;
icp-no-port)
    # an ICP peer to ask, but no port for the ICP client to ask from
    example_cfg 10sec
    sed -i -e "s|req_rate = 0/sec; };|req_rate = 0/sec; peer_icp = '127.0.0.1:3130'; };|" cfg.wkx
    grep -q "peer_icp" cfg.wkx || fail "the proxy example no longer reads as expected"
    run --config cfg.wkx --log pxy.log
    expect_rc 255
    has err "cfg.wkx:[0-9]+: peer_icp needs an icp_port for the ICP client \\(robot X-fetch\\)$"
    lacks out "starting [0-9]+ ICP agents"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
