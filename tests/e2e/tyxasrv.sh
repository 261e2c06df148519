#!/bin/bash
# One end-to-end case of the server program with curl as its client:
#   tyxasrv.sh <tyxasrv> <log reader> <examples> <case>
# The server runs the example configuration simple.wkx on a free loopback port. The squid
# case puts a real squid in front; a squid that cannot start exits 77 (skipped). Exit codes
# of -1 show as 255.
set -u
. "$(dirname "$0")/lib.sh"
prog=$(realpath "$1")
log_entries=$(realpath "$2")
examples=$(realpath "$3")
prog_name=tyxasrv
case_name=$4
srv=$prog
work=$(mktemp -d)
cd "$work" || exit 1

# world 1.1:2, content type 1 (the only one), the object name appended
path_of() {
    printf '/w00000001.00000001:00000002/t01/_%08x.txt' "$1"
}

# free_cfg: cfg.wkx, the example configuration with its server on a free port; sets port
free_cfg() {
    port=$(free_port)
    sed "s/127\.0\.0\.1:9090/127.0.0.1:$port/" "$examples/simple.wkx" >cfg.wkx
}

# serve [args...]: the example server on a free port (start_server); sets port and url
serve() {
    free_cfg
    start_server cfg.wkx "$port" "$@"
    url=http://127.0.0.1:$port
}

# fetch <name> [curl args...]: the reply's header in hdr (without carriage returns), its
# body in body; curl's exit code in rc
fetch() {
    local name=$1
    shift
    rm -f body
    curl -s --max-time 10 -D hdr.raw -o body -H "X-Target: 127.0.0.1:$port" "$@" \
        "$url$(path_of "$name")"
    rc=$?
    tr -d '\r' <hdr.raw >hdr
}

# field <name>: the value of a header field of the last reply
field() {
    sed -n "s/^$1: //p" hdr
}

# the number of a catalogue error before its text
catalogued='\(c[0-9]+\) '

http_date='[A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} GMT'

# expect_200 <connection line wanted: yes|no>: the header fields of a 200 in their order
expect_200() {
    local names expected
    [ "$(head -1 hdr)" = "HTTP/1.0 200 OK" ] || fail "status line: $(cat hdr)"
    names=$(sed -n 's/^\([A-Za-z-]*\): .*/\1/p' hdr | tr '\n' ' ')
    if [ "$(field Cache-Control)" = public ]; then
        expected="Cache-Control Date "
    else
        [ "$(field Cache-Control)" = private,no-cache ] && [ "$(field Pragma)" = no-cache ] ||
            fail "neither cachable nor uncachable: $(cat hdr)"
        expected="Cache-Control Pragma Date "
    fi
    [ "$1" = yes ] && expected+="Connection "
    expected+="Expires Last-Modified Content-Length Content-Type X-Target X-Phase-Sync-Pos "
    [ "$names" = "$expected" ] || fail "fields '$names', expected '$expected'"
    [ "$1" = no ] || [ "$(field Connection)" = keep-alive ] || fail "connection: $(cat hdr)"
    for f in Date Expires Last-Modified; do
        field "$f" | grep -Eqx "$http_date" || fail "$f is no HTTP date: $(cat hdr)"
    done
    [ "$(field Content-Length)" = 8192 ] || fail "length: $(cat hdr)"
    [ "$(stat -c %s body)" = 8192 ] || fail "a body of $(stat -c %s body) bytes"
    [ "$(field Content-Type)" = text/plain ] || fail "type: $(cat hdr)"
    [ "$(field X-Target)" = "127.0.0.1:$port" ] || fail "target: $(cat hdr)"
    [ "$(field X-Phase-Sync-Pos)" = -1 ] || fail "phase position: $(cat hdr)"
}

# find_cachable: fetches objects directly until one is cachable; sets cachable to its name
find_cachable() {
    for cachable in $(seq 1 40); do
        fetch "$cachable" --http1.0
        [ "$rc" = 0 ] || fail "curl exit code $rc for object $cachable"
        [ "$(field Cache-Control)" = public ] && return
    done
    fail "no cachable object among the first 40"
}

case $case_name in
options)
    # the servers' options are taken, the robots' refused
    serve --ign_urls off
    stop_server
    free_cfg
    for opt in "--proxy 127.0.0.1:3128" "--ports 1000-2000"; do
        # shellcheck disable=SC2086
        run --config cfg.wkx $opt
        expect_rc 255
        has err "^$prog_name: unknown option: \`$opt'\$"
    done
    ;;
not-local)
    run --config "$examples/simple.wkx" --fake_hosts 127.0.0.5
    expect_rc 255
    has err "^$prog_name: no Server matches local interface addresses\$"
    ;;
idle-tout)
    # the inactivity time-out stays at 300 s whatever the command line gives
    serve --idle_tout 1sec
    has srv.out $'^\tidle_tout: +5\\.00min$'
    sleep 3
    kill -0 "$srv_pid" 2>/dev/null || fail "the server stopped: $(cat srv.out srv.err)"
    stop_server
    has srv.out '\| shutdown reason: got shutdown signal$'
    grep -q "inactivity timeout" srv.out && fail "stopped for inactivity: $(cat srv.out)"
    ;;
reply)
    serve
    # HTTP/1.0 without keep-alive: no Connection line, and the server closes
    fetch 1 --http1.0
    [ "$rc" = 0 ] || fail "curl exit code $rc"
    expect_200 no
    # a request's transaction identifier comes back with its counter complemented
    fetch 1 --http1.0 -H "X-Xact: 0000000a.0000000b:0000000c 00000001.00000002:00000002"
    field X-Xact | grep -Eqx '[0-9a-f]{8}\.[0-9a-f]{8}:[0-9a-f]{8} 00000001\.00000002:7ffffffd' ||
        fail "transaction identifier: $(cat hdr)"
    # HTTP/1.1 keeps the connection: two objects, one connection
    curl -s --max-time 10 -H "X-Target: 127.0.0.1:$port" -w '%{num_connects} %{size_download}\n' \
        -o /dev/null "$url$(path_of 1)" -o /dev/null "$url$(path_of 2)" >connects ||
        fail "persistent fetches failed"
    [ "$(tr '\n' ' ' <connects)" = "1 8192 0 8192 " ] || fail "connections, sizes: $(cat connects)"
    fetch 2 --http1.0 -H "Connection: keep-alive"
    expect_200 yes
    stop_server
    grep -q 'error: ' srv.out && fail "errors: $(cat srv.out)"
    ;;
ims)
    serve
    fetch 1 --http1.0
    lmt=$(field Last-Modified)
    lmt_secs=$(date -u -d "$lmt" +%s) || fail "Last-Modified '$lmt' does not read"
    # an If-Modified-Since at the last-modification time or later gives a 304
    for delta in 0 60; do
        since=$(date -u -d "@$((lmt_secs + delta))" '+%a, %d %b %Y %H:%M:%S GMT')
        fetch 1 --http1.0 -H "If-Modified-Since: $since"
        [ "$rc" = 0 ] || fail "curl exit code $rc"
        [ "$(head -1 hdr)" = "HTTP/1.0 304 Not Modified" ] || fail "since $since: $(cat hdr)"
        names=$(sed -n 's/^\([A-Za-z-]*\): .*/\1/p' hdr | tr '\n' ' ')
        [ "$names" = "Date Expires " ] || fail "304 fields: '$names'"
        [ -s body ] && fail "a 304 with a body"
    done
    # one second before it, a 200
    since=$(date -u -d "@$((lmt_secs - 1))" '+%a, %d %b %Y %H:%M:%S GMT')
    fetch 1 --http1.0 -H "If-Modified-Since: $since"
    expect_200 no
    stop_server
    ;;
refused)
    # each request is closed without a reply and counted as its error; in the table "self"
    # stands for the server's address, and an empty host removes the Host field
    serve
    while IFS='|' read -r name host target error; do
        args=(-s --max-time 10 --http1.0 -o /dev/null -H "Host: ${host/self/127.0.0.1:$port}")
        [ -n "$target" ] && args+=(-H "X-Target: ${target/self/127.0.0.1:$port}")
        [ "$name" = foreign ] && request=/index.html || request=$(path_of "$name")
        curl "${args[@]}" "$url$request"
        rc=$?
        [ "$rc" = 52 ] || fail "curl exit code $rc, expected 52, for /$error/"
        wait_for 5 grep -Eq "error: [0-9]+/[0-9]+ $catalogued$error\$" srv.out || fail "no /$error/: $(cat srv.out)"
    done <<'CASES'
foreign|self|self|foreign HTTP request
1|foreign.test:80|self|foreign host name
1||self|missing host name in the request
1|self||missing target info in the request
CASES
    # a header cut short by the end of the connection
    printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n' "$(path_of 1)" >/dev/tcp/127.0.0.1/"$port"
    wait_for 5 grep -Eq "error: [0-9]+/[0-9]+ ${catalogued}premature end of msg header\$" srv.out ||
        fail "no premature end error: $(cat srv.out)"
    stop_server
    ;;
sigint)
    # the servers' statistics show in the interval lines; an interrupt ends a serving run
    # in order, with the whole log
    serve --stats_cycle 1sec
    fetch 1 --http1.0
    expect_200 no
    wait_for 5 grep -Eq '\| i-meas +1 ' srv.out || fail "no interval line of the reply: $(cat srv.out)"
    stop_server
    has srv.err '^got shutdown signal \(2\)$'
    has srv.out '\| got 1 xactions and 0 errors$' '\| shutdown reason: got shutdown signal$'
    [ "$(stat -c %a srv.log)" = 644 ] || fail "srv.log has mode $(stat -c %a srv.log)"
    "$log_entries" srv.log >entries || fail "srv.log does not read to its trailer: $(cat entries)"
    [ "$(tail -1 entries)" = trailer ] || fail "srv.log lacks its trailer"
    ;;
squid)
    # two fetches of one cachable object through squid: the second is squid's hit, and
    # the server saw only the first
    serve
    find_cachable
    stop_server
    start_squid
    serve
    for _ in 1 2; do
        fetch "$cachable" --proxy "http://127.0.0.1:$squid_port"
        [ "$rc" = 0 ] || fail "curl exit code $rc through squid"
        [ "$(stat -c %s body)" = 8192 ] || fail "a body of $(stat -c %s body) bytes through squid"
    done
    wait_for 5 eval '[ "$(wc -l <squid/access.log)" -ge 2 ]' || fail "access.log: $(cat squid/access.log)"
    awk '{ print $4 }' squid/access.log >results
    sed -n 1p results | grep -q '^TCP_MISS/200$' || fail "first fetch: $(cat squid/access.log)"
    sed -n 2p results | grep -Eq '^TCP_(MEM_)?HIT/200$' || fail "second fetch: $(cat squid/access.log)"
    stop_server
    has srv.out '\| got 1 xactions and 0 errors$'
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
