#!/bin/bash
# The case scripts share lib.sh: library.sh <scripts...>
# None of them defines a helper of lib.sh again (a copy drifts, as a skip without the CI
# check did), and none skips a case but through lib.sh's skip, which fails under CI.
set -u
lib=$(dirname "$0")/lib.sh
. "$lib"
case_name=library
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
exit 0
