#!/bin/bash
# usage: fuzz/run.sh <build dir> <seconds>
# Runs every fuzz target of the build for that long from its seed corpus and its kept
# findings, and fails on any finding (kept under <build dir>/fuzz/artifacts/). Inputs the
# fuzzer finds go to a scratch copy of the corpus, never into the seeds.
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/corpus
findings=$here/findings

status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    scratch=$(mktemp -d)
    artifacts="$build/fuzz/artifacts/$name/"
    mkdir -p "$artifacts"
    cp "$seeds/$name"/* "$scratch"/
    [ ! -d "$findings/$name" ] || cp "$findings/$name"/* "$scratch"/
    echo "fuzz: $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch"; then
        echo "fuzz: $name has a finding in $artifacts" >&2
        status=1
    fi
    rm -rf "$scratch"
done
exit $status
