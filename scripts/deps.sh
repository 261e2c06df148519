#!/bin/bash
# Installs the Debian packages that a goal needs and this machine lacks:
#   deps.sh build|demo|check|bench|fuzz|format|ci
# build: the programs; demo: `make demo'; check: every test with its real peers;
# bench: `make bench' and its reference tools; fuzz: the libFuzzer targets;
# format: the format check; ci: all but bench (.ci/run).
# The Makefile runs it before each goal, with LLVM naming the release of clang,
# libFuzzer and clang-format it uses. Says what it installs, and asks for root (sudo)
# only when something is missing.
set -euo pipefail

goal=${1:-}
llvm=${LLVM:-}

# each need is <package>:<command or file that shows it is installed>
build=(cmake:cmake g++:g++ make:make)
demo=("${build[@]}" python3:python3)
check=("${build[@]}"
    libgtest-dev:/usr/include/gtest/gtest.h
    python3:python3 # the parse-table check, free ports in the whole-program tests
    bind9-utils:named-checkzone
    iproute2:ip   # the network namespaces of the probe's and the application's tests
    procps:sysctl # loopback routes between those namespaces
    rrdtool:rrdtool
    nsd:nsd
    squid:squid
    curl:curl)
bench=("${build[@]}"
    apache2-utils:ab
    nginx-light:nginx
    squid:squid
    iperf3:iperf3
    iproute2:ip
    time:/usr/bin/time
    util-linux:taskset)
fuzz=("${build[@]}" "clang-$llvm:clang++-$llvm"
    "libclang-rt-$llvm-dev:/usr/lib/llvm-$llvm/lib/clang/*/lib/linux/libclang_rt.fuzzer-$(uname -m).a")
format=("clang-format-$llvm:clang-format-$llvm")

case $goal in
build) needs=("${build[@]}") ;;
demo) needs=("${demo[@]}") ;;
check) needs=("${check[@]}") ;;
bench) needs=("${bench[@]}") ;;
fuzz) needs=("${fuzz[@]}") ;;
format) needs=("${format[@]}") ;;
ci) needs=("${check[@]}" "${fuzz[@]}" "${format[@]}") ;;
*)
    echo "usage: [LLVM=<release>] $0 build|demo|check|bench|fuzz|format|ci" >&2
    exit 2
    ;;
esac
if [ -z "$llvm" ] && [[ $goal =~ ^(fuzz|format|ci)$ ]]; then
    echo "$0: set LLVM to the release of clang to use (the Makefile does)" >&2
    exit 2
fi

# installed <command or file pattern>: system programs count even where PATH lacks sbin
installed() {
    case $1 in
    /*) compgen -G "$1" >/dev/null ;;
    *) PATH=$PATH:/usr/sbin:/sbin command -v "$1" >/dev/null ;;
    esac
}

missing=()
for need in "${needs[@]}"; do
    package=${need%%:*}
    installed "${need#*:}" && continue
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "$0: installing what '$goal' needs and this machine lacks: ${missing[*]}"
sudo=()
if [ "$EUID" -ne 0 ]; then
    command -v sudo >/dev/null || {
        echo "$0: no sudo here; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
    }
    sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
