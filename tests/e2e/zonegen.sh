#!/bin/bash
# One end-to-end case of the zone generator: zonegen.sh <program> <case>
# The program runs inside a fresh temporary directory, where it writes its zone files.
# Exit codes of -1 show as 255 in a shell; a case without its zone checker exits 77 (skipped).
set -u
. "$(dirname "$0")/lib.sh"
prog=$1
prog_name=zonegen
case_name=$2
data=$(cd "$(dirname "$0")/data/zonegen" && pwd)
work=$(mktemp -d)
mkdir "$work/run"
cd "$work/run" || exit 1

no_files() {
    local left
    left=$(ls -A)
    [ -z "$left" ] || fail "files made although the run failed: $left"
}

# refused <stderr regex> <args...>: exit code 255, the one message, and no file made
refused() {
    local want=$1
    shift
    run "$@"
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255 for: $*; stderr: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "expected one error line for: $*, got: $(cat "$work/err")"
    grep -Eq "$want" "$work/err" || fail "stderr for: $* is '$(cat "$work/err")', expected /$want/"
    same "$work/out" -
    no_files
}

# invalid <stderr golden> <args...>: a validation failure, exit code 255, no file made
invalid() {
    local want=$1
    shift
    run "$@"
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255 for: $*"
    same "$work/out" -
    same "$work/err" "$want"
    no_files
}

pos='^src/tools/ZoneGen\.cc:[0-9]+: '

case $case_name in
usage)
    run
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    same "$work/out" -
    same "$work/err" usage.err
    no_files
    ;;
help)
    run --help
    [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
    same "$work/out" -
    same "$work/err" usage.err
    no_files
    ;;
missing-option)
    invalid no-domain.err --addrs 10.0.1.1 --names h1
    invalid no-list.err --domain bench.test --addrs 10.0.1.1-2
    invalid no-list.err --domain bench.test --names 'h[1-2]'
    ;;
pairing)
    umask 000
    run --domain bench.test --addrs 10.0.1.1-2 --names 'h[1-2]'
    [ "$rc" = 0 ] || fail "exit code $rc, stderr: $(cat "$work/err")"
    same "$work/err" -
    same "$work/out" stanzas.out
    files=$(find . -mindepth 1 -printf '%P ' | tr ' ' '\n' | sort | tr '\n' ' ')
    [ "$files" = "bench.test bench.test.rev " ] || fail "unexpected files: $files"
    # the forward file line by line: the header, then "<name>. IN A <address>" per pair
    same bench.test bench.test
    same bench.test.rev bench.test.rev
    for f in bench.test bench.test.rev; do
        [ "$(stat -c %a "$f")" = 644 ] || fail "$f has mode $(stat -c %a "$f"), expected 644"
    done
    ;;
rerun)
    # a second run replaces the files instead of appending to them
    printf 'stale line that is longer than any zone file\n%.0s' {1..20} >bench.test
    run --domain bench.test --addrs 10.0.1.1-2 --names 'h[1-2]'
    [ "$rc" = 0 ] || fail "exit code $rc, stderr: $(cat "$work/err")"
    same bench.test bench.test
    same bench.test.rev bench.test.rev
    ;;
reverse-checkzone)
    need named-checkzone bind9-utils
    run --domain bench.test --addrs 192.168.1.1-3 --names 'h[1-3].bench.test'
    [ "$rc" = 0 ] || fail "exit code $rc, stderr: $(cat "$work/err")"
    named-checkzone -D -o "$work/dump" 168.192.in-addr.arpa bench.test.rev >"$work/check" 2>&1 ||
        fail "named-checkzone rejects the reverse zone:"$'\n'"$(cat "$work/check")"
    grep -q 'loaded serial 20000833' "$work/check" || fail "serial not loaded: $(cat "$work/check")"
    # every pair must load, none dropped as out of zone
    for i in 1 2 3; do
        grep -Eiq "^$i\.1\.168\.192\.in-addr\.arpa\.[[:space:]].*[[:space:]]PTR[[:space:]]+h$i\.bench\.test\.$" \
            "$work/dump" || fail "PTR for 192.168.1.$i missing:"$'\n'"$(cat "$work/dump")"
    done
    [ "$(grep -c 'PTR' "$work/dump")" = 3 ] || fail "expected 3 PTR records:"$'\n'"$(cat "$work/dump")"
    ;;
stanzas-checkconf)
    need named-checkconf bind9-utils
    run --domain bench.test --addrs 192.168.1.1-3 --names 'h[1-3].bench.test'
    [ "$rc" = 0 ] || fail "exit code $rc, stderr: $(cat "$work/err")"
    named-checkconf "$work/out" >"$work/check" 2>&1 ||
        fail "named-checkconf rejects the stanzas:"$'\n'"$(cat "$work/check")"
    ;;
length-mismatch)
    refused "${pos}address and name ranges differ in length: 3 addresses, 2 names$" \
        --domain bench.test --addrs 10.0.1.1-3 --names 'h[1-2]'
    refused "${pos}address and name ranges differ in length: 1 addresses, 2 names$" \
        --domain bench.test --addrs 10.0.1.1 --names 'h[1-2]'
    ;;
malformed)
    refused "${pos}malformed address range: \`10\.0\.0\.5-4'$" \
        --domain bench.test --addrs 10.0.0.5-4 --names h1
    refused "${pos}malformed address range: \`10\.0\.0\.1/33'$" \
        --domain bench.test --addrs 10.0.0.1/33 --names h1
    refused "${pos}malformed name range: \`host_1'$" \
        --domain bench.test --addrs 10.0.0.1 --names host_1
    refused "${pos}malformed name range: \`h\[1-2'$" \
        --domain bench.test --addrs 10.0.0.1-2 --names 'h[1-2'
    ;;
not-ipv4)
    refused "${pos}not an IPv4 address: \`10\.0\.0\.256' in address range \`10\.0\.0\.255-256'$" \
        --domain bench.test --addrs 10.0.0.255-256 --names 'h[1-2]'
    refused "${pos}not an IPv4 address: \`10\.0\.0\.1:80' in address range \`10\.0\.0\.1:80'$" \
        --domain bench.test --addrs 10.0.0.1:80 --names h1
    refused "${pos}not an IPv4 address: \`gw\.lab' in address range \`gw\.lab'$" \
        --domain bench.test --addrs gw.lab --names h1
    ;;
too-large)
    refused "${pos}address range is too large: \`10\.0-16\.0-255\.0-255' \(more than 1000000 items\)$" \
        --domain bench.test --addrs 10.0-16.0-255.0-255 --names h1
    ;;
bad-domain)
    for domain in ../bench.test bench/test 'bench test' bench.test. .bench.test bench..test; do
        refused "${pos}malformed domain: \`" --domain "$domain" --addrs 10.0.1.1 --names h1
    done
    ;;
unwritable)
    mkdir bench.test.rev
    run --domain bench.test --addrs 10.0.1.1 --names h1
    [ "$rc" = 255 ] || fail "exit code $rc, expected 255"
    grep -Eq "${pos}cannot write \`bench\.test\.rev': \(s21\) " "$work/err" ||
        fail "unexpected stderr: $(cat "$work/err")"
    same "$work/out" -
    ;;
output-full)
    run_full --domain bench.test --addrs 10.0.1.1 --names h1
    expect_full_output
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
