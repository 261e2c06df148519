#!/bin/bash
# One end-to-end case of the configuration test program: wkx_test.sh <program> <examples> <case>
# Exit codes of -1 show as 255 in a shell.
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
prog_name=wkx_test
examples=$2
case_name=$3
work=$(mktemp -d)
# configuration files are named relative to here, as their locations then show them
cd "$work" || exit 1

# same_text <file> <text>: the file holds exactly the text
same_text() {
    diff -u <(printf '%s' "$2") "$1" >&2 || fail "$(basename "$1") differs"
}

# has_line <line>: the standard output holds the line
has_line() {
    grep -qxF -- "$1" "$work/out" || fail "no line '$1' in the output"
}

# error <config text> <stderr>: the configuration stops with exit code -1
error() {
    printf '%s\n' "$1" >cfg.wkx
    run cfg.wkx
    expect_rc 255
    same_text "$work/err" "$2"$'\n'
}

case $case_name in
usage)
    run
    expect_rc 255
    same_text "$work/err" $'usage: wkx_test <input_file> [include_dir] ...\n'
    same_text "$work/out" ''
    ;;
include-order)
    # a name found in two directories comes from the first; one found only in
    # the second directory is read from there
    mkdir dir1 dir2
    printf 'int from = 1;\n' >dir1/both.wkx
    printf 'int from = 2;\n' >dir2/both.wkx
    printf 'int second = 2;\n' >dir2/second.wkx
    printf '#include "both.wkx"\n#include "second.wkx"\n' >main.wkx
    run main.wkx dir1 dir2
    expect_rc 0
    same_text "$work/out" $'from = 1;\nsecond = 2;\n'
    run main.wkx dir2 dir1
    expect_rc 0
    same_text "$work/out" $'from = 2;\nsecond = 2;\n'
    # locations inside an included file name the path it was opened by
    printf 'int x = ;\n' >dir2/second.wkx
    run main.wkx dir1 dir2
    expect_rc 255
    same_text "$work/err" $'dir2/second.wkx:1: syntax error near `;\'\n'
    ;;
include-missing)
    mkdir dir1 dir2
    printf '#include "none.wkx"\n' >main.wkx
    run main.wkx dir1 dir2
    expect_rc 255
    same_text "$work/err" $'main.wkx:1: cannot open `none.wkx\'; tried 3 location(s):\n\t none.wkx\n\t dir1/none.wkx\n\t dir2/none.wkx\n'
    ;;
stdin)
    (exec -a wkx_test "$prog" -) <<<'float f = 1; time t = 90sec;' >"$work/out" 2>"$work/err"
    rc=$?
    expect_rc 0
    same_text "$work/out" $'f = 1.00;\nt = 1.50min;\n'
    ;;
example)
    # run from elsewhere: the include directory finds contents.wkx
    run "$examples/loopback.wkx" "$examples"
    expect_rc 0
    same_text "$work/err" ''
    # numbers show two decimals; addresses fold into ranges
    has_line '    peak_req_rate = 40.00/sec;'
    has_line '        max_agent_load = 4.00/sec;'
    has_line '    addresses = ['"'"'127.2.128.1:8080/24'"'"'];'
    has_line '    addresses = ['"'"'127.1.0.1-5/24'"'"'];'
    has_line '    addresses = ['"'"'127.1.0.6-10/24'"'"'];'
    has_line '    req_rate = 4.00/sec;'
    has_line '    recurrence = 0.55;'
    has_line '        pop_distr = popZipf(0.60);'
    has_line '    req_types = ["IMS":20.00%,"Basic":80.00%];'
    has_line '        extensions = [".gif":80.00%,".jpeg":20.00%];'
    has_line '    cachable = 0.80;'
    has_line '        duration = 1.00min;'
    has_line '    load_factor_beg = 0.10;'
    has_line '    name = "meas";'
    # root items in declaration order, the included ones first
    grep -E '^[A-Za-z0-9_]+ = ' "$work/out" | cut -d' ' -f1 | tr '\n' ' ' >"$work/names"
    same_text "$work/names" 'cntImage cntHtml B scheme S R R1 R2 phWarm phMeas '
    ;;
simple-example)
    # the server and robot pair that the program tests start
    run "$examples/simple.wkx"
    expect_rc 0
    same_text "$work/err" ''
    has_line '    size = const(8192.00);'
    has_line '    cachable = 0.80;'
    has_line '        with_lmt = 1.00;'
    has_line '        expires = [now+const(3600.00):100.00%];'
    has_line '    addresses = ['"'"'127.0.0.1:9090'"'"'];'
    has_line '    pconn_use_lmt = const(100.00);'
    has_line '    origins = ['"'"'127.0.0.1:9090'"'"'];'
    has_line '    addresses = ['"'"'127.0.0.1'"'"'];'
    has_line '        pop_distr = popUnif();'
    has_line '    public_interest = 0.50;'
    has_line '        duration = 30.00sec;'
    grep -E '^[A-Za-z0-9_]+ = ' "$work/out" | cut -d' ' -f1 | tr '\n' ' ' >"$work/names"
    same_text "$work/names" 'cnt S R P '
    ;;
warning)
    printf 'int x = 1;\n{\n    int x = 2;\n}\n' >cfg.wkx
    run cfg.wkx
    expect_rc 0
    same_text "$work/err" $'cfg.wkx:3: warning: local `x\' shadows earlier declaration\ncfg.wkx:1: warning: this is the shadowed declaration\n'
    same_text "$work/out" $'x = 1;\n'
    ;;
syntax-error)
    error 'int x = 1 < 2;' 'cfg.wkx:1: syntax error near `<'"'"
    ;;
command-error)
    error 'int x = `exit 3`;' 'cfg.wkx:1: command `exit 3'"'"' probably failed.'
    ;;
redeclaration)
    error $'int x;\nint x;' $'cfg.wkx:2: redeclaration of `x\';\ncfg.wkx:1: possible location of the previous declaration'
    ;;
not-declared)
    error $'Robot R;\nR.x = 1;' 'cfg.wkx:2: `R.x'"'"' or its component is not declared'
    ;;
not-defined)
    error $'int x;\nint y = x;' 'cfg.wkx:1: `x'"'"' is not defined'
    ;;
unknown-type)
    error 'Goal g;' 'cfg.wkx:1: unknown type `Goal'"'"
    ;;
conversion)
    error $'Robot R;\nR.req_rate = 5sec;' 'cfg.wkx:2: assignment of incompatible type; no default conversion from `time'"'"' to `rate'"'"
    ;;
operator)
    error 'size s = 1KB * 0;' 'cfg.wkx:1: binary operator `*'"'"' cannot be applied to types `size'"'"' and `int'"'"
    ;;
unknown-function)
    error 'int x = foo(1);' 'cfg.wkx:1: unknown function, distribution, or popularity model `foo'"'"
    ;;
argument-count)
    error 'time_distr d = exp();' 'cfg.wkx:1: `exp'"'"' expected 1 arguments, got 0'
    ;;
procedure)
    error 'schedule(5);' 'cfg.wkx:1: entry of type `int'"'"' cannot be scheduled'
    ;;
group-assignment)
    error $'int[] a;\nint[] b;\n[a, b] = [1, 2, 3];' 'cfg.wkx:1: mismatch in the array sizes in non-randomized group assignment: 3 is not divisible by 2'
    ;;
percentages)
    error 'int[] a = [1: 60%, 2: 50%];' 'cfg.wkx:1: array probabilities add up to 110% which is more than 100%'
    ;;
address-range)
    error "addr[] a = '10.0.0.5-4';" "cfg.wkx:1: malformed address range constant: '10.0.0.5-4'"
    ;;
output-full)
    printf 'int x = 1;\n' >cfg.wkx
    run_full cfg.wkx
    expect_full_output
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
