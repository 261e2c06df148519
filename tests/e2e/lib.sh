# Helpers shared by the end-to-end case scripts. Before sourcing, the script sets
# prog (the program), prog_name (its name as run), case_name, work (a scratch
# directory) and, for golden files, data (their directory).

fail() {
    echo "FAIL [$case_name]: $*" >&2
    exit 1
}

# run <args...>: sets rc; the streams land in $work/out and $work/err
run() {
    (exec -a "$prog_name" "$prog" "$@") >"$work/out" 2>"$work/err"
    rc=$?
}

# same <file> <golden>: a golden of "-" means the file must be empty
same() {
    if [ "$2" = - ]; then
        [ -s "$1" ] && fail "$(basename "$1") should be empty, got:"$'\n'"$(cat "$1")"
    else
        diff -u "$data/$2" "$1" >&2 || fail "$(basename "$1") differs from $2"
    fi
    return 0
}
