#!/bin/bash
# The demo of examples/ runs whole and shows each of its parts: demo.sh <demo> <build dir>
set -u
. "$(dirname "$0")/lib.sh"
case_name=demo
work=$(mktemp -d)
bounded 110 demo.sh "$1" "$2" >"$work/out" 2>"$work/err"
rc=$?
expect_rc 0
has "$work/out" '^    S = \{$' '^    [0-9]+\.[0-9]+ Mbit/s in and [0-9]+\.[0-9]+ Mbit/s out$' \
    '^    hit ratio [0-9.]+%, expected about 40% \(recurrence 50% x cachable share 80%\)$' \
    "^== the logs, in $2/demo$" '^    client phase meas: [0-9]+ xactions, 0 errors, '
# both tests met their phases without an error
[ "$(grep -Ec '\| got [0-9]+ xactions and 0 errors$' "$work/out")" = 2 ] ||
    fail "a test had errors: $(cat "$work/out")"
[ "$(grep -c 'shutdown reason: all 1 phases met their goals$' "$work/out")" = 2 ] ||
    fail "a test did not meet its phase: $(cat "$work/out")"
exit 0
