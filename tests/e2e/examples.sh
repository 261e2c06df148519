#!/bin/bash
# One example configuration of examples/, run whole by the programs as shipped:
#   examples.sh <tyxasrv> <tyxaclt> <tyxapxy> <examples dir> <name> <file> <server address>
#               <server hosts> <robot hosts> <proxy address>
# The server (and the proxy, where the row names one) starts on a copy of the examples with
# every fixed port moved to a free one; the robots then run a few seconds, and each program
# ends in order on SIGINT, having carried traffic without an error (once the robots stop, a
# server or proxy may only see the connections they left cut). Hosts other than "-" go
# to --fake_hosts. With the name "listed", the other arguments are the names of the rows,
# and every example that uses agents must have one.
set -u
. "$(dirname "$0")/lib.sh"
srv=$(realpath "$1")
clt=$(realpath "$2")
pxy=$(realpath "$3")
examples=$(realpath "$4")
case_name=$5
work=$(mktemp -d)
cd "$work" || exit 1
ulimit -n 4096

if [ "$case_name" = listed ]; then
    shift 5
    for file in "$examples"/*.wkx; do
        name=$(basename "$file" .wkx)
        grep -q '^use(' "$file" || continue
        [[ " $* " == *" $name "* ]] || fail "$name.wkx has no row in the table of examples"
    done
    exit 0
fi

file=$6
srv_addr=$7
srv_hosts=$8
robot_hosts=$9
pxy_addr=${10}

# the examples with each fixed port, and the addresses of the row, on a free port
cp "$examples"/* .
for port in $(grep -ohE ":[0-9]{2,5}'" ./*.wkx | tr -d ":'" | sort -u); do
    free=$(free_port)
    sed -i "s/:$port'/:$free'/g" ./*.wkx
    srv_addr=${srv_addr/%:$port/:$free}
    pxy_addr=${pxy_addr/%:$port/:$free}
done

# fake_hosts <hosts>: the option for hosts other than "-"
fake_hosts() {
    [ "$1" = - ] || echo "--fake_hosts $1"
}

# expect_clean <name> <console file> <rc> [lines]: an orderly end with traffic and no
# error; past the first <lines> lines, errors only of connections a stopped peer cut
expect_clean() {
    [ "$3" = 0 ] || fail "$1 exit code $3: $(tail -n 20 "$2")"
    local lines=${4:-$(wc -l <"$2")}
    local cut='\((s32\) Broken pipe|s104\) Connection reset by peer|c16\) connection closed before sending headers)$'
    local errors=0
    [ -z "${4:-}" ] || errors='[0-9]+'
    has "$2" "\| got [1-9][0-9]* xactions and $errors errors$"
    ! head -n "$lines" "$2" | grep -- "error:" ||
        fail "$1 errors: $(cat "$2")"
    ! tail -n "+$((lines + 1))" "$2" | grep -E -- "error:" | grep -Ev -- "$cut" ||
        fail "$1 errors other than cut connections: $(cat "$2")"
}

# shellcheck disable=SC2046
start_server "$file" "${srv_addr##*:}" $(fake_hosts "$srv_hosts")
if [ "$pxy_addr" != - ]; then
    spawn 120 "$pxy" --config "$file" --log pxy.log --verb_lvl 2 >pxy.out 2>&1
    pxy_pid=$spawned
    wait_serving "${pxy_addr##*:}" "$pxy_pid" || fail "tyxapxy does not start: $(cat pxy.out)"
    proxy_option="--proxy $pxy_addr"
fi
# shellcheck disable=SC2046,SC2086
spawn 120 "$clt" --config "$file" --log clt.log --verb_lvl 2 $(fake_hosts "$robot_hosts") \
    ${proxy_option:-} >clt.out 2>&1
clt_pid=$spawned
# a few seconds of traffic
sleep 4
srv_lines=$(wc -l <srv.out)
[ "$pxy_addr" = - ] || pxy_lines=$(wc -l <pxy.out)
stop_pid "$clt_pid"
expect_clean tyxaclt clt.out "$rc"
if [ "$pxy_addr" != - ]; then
    stop_pid "$pxy_pid"
    expect_clean tyxapxy pxy.out "$rc" "$pxy_lines"
fi
stop_server
expect_clean tyxasrv srv.out 0 "$srv_lines"
exit 0
