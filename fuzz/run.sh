#!/bin/bash
# usage: fuzz/run.sh <build dir> <seconds> [parallel runs]
# Runs every fuzz target of the build for that long from its seed corpus and its kept
# findings, several at a time (default: one per two processors), and fails on any finding
# (kept under <build dir>/fuzz/artifacts/). Inputs the fuzzer finds go to a scratch copy
# of the corpus, never into the seeds. Each run's output is in <build dir>/fuzz/logs/.
set -euo pipefail
build=$1
seconds=$2
parallel=${3:-$(( ($(nproc) + 1) / 2 ))}
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/corpus
findings=$here/findings
logs=$build/fuzz/logs
mkdir -p "$logs"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# fuzz_one <target>: one run into its log, then a line of its executions; false on a finding
fuzz_one() {
    local target=$1 name=${1##*/fuzz_} scratch artifacts
    scratch=$root/$name
    artifacts="$build/fuzz/artifacts/$name/"
    mkdir "$scratch" && mkdir -p "$artifacts" && cp "$seeds/$name"/* "$scratch"/ || return 1
    [ ! -d "$findings/$name" ] || cp "$findings/$name"/* "$scratch"/ || return 1
    if "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch" >"$logs/$name.log" 2>&1; then
        echo "fuzz: $name: $(grep -m1 -o 'number_of_executed_units: [0-9]*' "$logs/$name.log")"
    else
        echo "fuzz: $name has a finding in $artifacts; its log:" >&2
        tail -n 40 "$logs/$name.log" >&2
        return 1
    fi
}

echo "fuzz: every target for ${seconds}s, $parallel at a time"
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n
    done
    { fuzz_one "$target" || touch "$root/failed"; } &
done
wait
[ ! -e "$root/failed" ]
