#!/bin/bash
# The library of the case scripts: library.sh <case> [scripts...]
# shared: none of the scripts defines a helper of lib.sh again (a copy drifts, as a skip
# without the CI check did), and none skips a case but through lib.sh's skip, which fails
# under CI. term, fail: a case that gets SIGTERM while it waits for a run, or that fails,
# leaves none of the processes it started behind.
set -u
lib=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$lib"
case_name=$1
shift
work=$(mktemp -d)

# a case that spawns a peer and names its processes in pids.txt, then fails or waits for a
# long run
cat >"$work/case.sh" <<'CASE'
. "$1"
case_name=$2
spawn 60 sleep 60
echo "$spawned $(program_pid "$spawned")" >"$3"
[ "$2" = fail ] && fail "as it should"
bounded 60 sleep sleep 60
CASE

# descendants <pid>: the processes below it
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        echo "$child"
        descendants "$child"
    done
}

case $case_name in
shared)
    helpers=$(sed -n 's/^\([a-z_]*\)() {$/\1/p' "$lib")
    for script in "$@"; do
        [ "$script" -ef "$lib" ] && continue
        for helper in $helpers; do
            ! grep -Eq "^[[:space:]]*(function[[:space:]]+)?$helper[[:space:]]*\(\)" "$script" ||
                fail "$(basename "$script") defines $helper of lib.sh again"
        done
        ! grep -Ev '^[[:space:]]*#' "$script" | grep -Eq '\bexit 77\b' ||
            fail "$(basename "$script") skips without lib.sh's skip"
    done
    ;;
term | fail)
    bash "$work/case.sh" "$lib" "$case_name" "$work/pids.txt" 2>"$work/err" &
    case_pid=$!
    pids+=("$case_pid")
    if [ "$case_name" = term ]; then
        # two bounds and their programs: the peer, and the run the case waits for
        wait_for 10 eval '[ "$(descendants "$case_pid" | grep -c .)" -ge 4 ]' ||
            fail "the case does not start: $(cat "$work/err")"
        descendants "$case_pid" >>"$work/pids.txt"
        kill -TERM "$case_pid"
    fi
    wait_end "$case_pid" 15
    started=$(tr '\n' ' ' <"$work/pids.txt" | xargs)
    wait_for 15 eval "! ps -o pid= -p '${started// /,}' >/dev/null" ||
        fail "left behind: $(ps -o pid=,args= -p "${started// /,}")"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
