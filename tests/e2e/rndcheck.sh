#!/bin/bash
# One end-to-end case of the distribution tester: rndcheck.sh <program> <case>
# Exit codes of -1 show as 255 in a shell.
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
prog_name=rndcheck
case_name=$2
data=$(cd "$(dirname "$0")/data/rndcheck" && pwd)
work=$(mktemp -d)
# table files are named relative to here, as the loader's messages then show them
cd "$data" || exit 1


# the table line of a slot: "<slot> <min> <max> <count> <%> <acc%>"
row() {
    awk -v slot="$1" '$1 == slot && NF == 6 { print; exit }' "$work/out"
}

# between <low> <n> <high>: n is a whole number within the bounds
between() {
    [[ $2 =~ ^[0-9]+$ ]] && [ "$1" -le "$2" ] && [ "$2" -le "$3" ]
}

# the last line of the table
last_row() {
    awk 'NF == 6 && $1 != "#" { last = $0 } NF == 0 { print last; exit }' "$work/out"
}

# the value of a summary line, as in "max"
summary() {
    awk -F '\t ' -v label="$1:" '{ l = $1; gsub(/ /, "", l) } l == label { print $2; exit }' "$work/out"
}

# Cases with fixed output: exit code, stdout golden, stderr golden, arguments.
golden_case() {
    case $case_name in
    usage) echo "255 - usage.err" ;;
    help) echo "0 - usage.err --help" ;;
    no-distr) echo "255 - no-distr.err --count 10" ;;
    bad-count) echo "255 - bad-count.err --distr const:5 --count many" ;;
    bad-kind) echo "255 - bad-kind.err --distr cube:5" ;;
    table-type) echo "255 - table-type.err --distr table:weights.tbl,size" ;;
    const) echo "0 const5.out - --distr const:5" ;;
    hist-step) echo "0 const5.out - --distr const:5 --hist_step 5%" ;;
    no-trials) echo "0 empty.out - --distr const:5 --count 0" ;;
    table) echo "0 weights.out weights.err --distr table:weights.tbl,num" ;;
    *) return 1 ;;
    esac
}

if case_text=$(golden_case); then
    read -r want_rc want_out want_err args <<<"$case_text"
    # shellcheck disable=SC2086 # the arguments hold no blanks
    run ${args:-}
    [ "$rc" = "$want_rc" ] || fail "exit code $rc, expected $want_rc; stderr: $(cat "$work/err")"
    same "$work/out" "$want_out"
    same "$work/err" "$want_err"
    exit 0
fi

case $case_name in
out-file)
    # every stream goes to the file; with umask 0 its mode is exactly the 0644 asked for
    umask 0
    run --out "$work/console.txt" --distr const:5
    [ "$rc" = 0 ] || fail "exit code $rc"
    same "$work/out" -
    same "$work/err" -
    same "$work/console.txt" const5.out
    mode=$(stat -c %a "$work/console.txt")
    [ "$mode" = 644 ] || fail "file mode $mode, expected 644"
    ;;
out-fail)
    run --out "$work/missing/console.txt" --distr const:5
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    same "$work/out" -
    grep -q "cannot create '$work/missing/console.txt'" "$work/err" ||
        fail "no error naming the file: $(cat "$work/err")"
    ;;
exp-huge)
    # Draws above 2^31 record as 2147483647, in the last slot: with a mean of 1e10
    # that is e^(-2^31 / 1e10), about 81 % of them; the last row ends with that slot.
    run --distr exp:1e10 --count 10000
    [ "$rc" = 0 ] || fail "exit code $rc"
    read -r _ _ max count _ acc <<<"$(last_row)"
    [ "${max:-}" = 2147483646 ] || fail "last row: '$(last_row)'"
    between 7800 "${count:-}" 8400 || fail "$count of 10000 draws in the last row"
    [ "$acc" = 100.00 ] || fail "last row accumulates $acc %"
    [ -z "$(row 0)" ] || fail "draws below 0: '$(row 0)'"
    [ "$(summary max)" = 2147483647 ] || fail "max $(summary max)"
    [ "$(summary count)" = 10000 ] || fail "count $(summary count)"
    ;;
norm-negative)
    # draws of -1 and below fall under the range, into slot 0 (printed -1 to -1)
    run --distr norm:0,1 --count 10000
    [ "$rc" = 0 ] || fail "exit code $rc"
    read -r _ low high count _ _ <<<"$(row 0)"
    [ "${low:-}/${high:-}" = -1/-1 ] || fail "slot 0 row: '$(row 0)'"
    # about 16 % of a standard normal lies at -1 or below
    between 1000 "${count:-}" 2200 || fail "$count draws below 0"
    min=$(summary min)
    [ "${min:0:1}" = - ] || fail "min $min is not negative"
    ;;
norm-wide)
    # draws beyond the int32 range on both sides record as its ends
    run --distr norm:0,1e12 --count 1000
    [ "$rc" = 0 ] || fail "exit code $rc"
    [ "$(summary min)" = -2147483648 ] || fail "min $(summary min)"
    [ "$(summary max)" = 2147483647 ] || fail "max $(summary max)"
    ;;
output-full)
    run_full --distr const:5
    expect_full_output
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
