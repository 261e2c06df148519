#!/bin/bash
# usage: scripts/format-check.sh <clang-format program>
# Names every C++ source of the tree that the root .clang-format would change, and fails
# if there is one.
set -euo pipefail
clang_format=$1
cd "$(dirname "$0")/.."

mapfile -t sources < <(find src tests fuzz bench -name '*.cc' -o -name '*.h' | sort)
report=$("$clang_format" --dry-run -Werror "${sources[@]}" 2>&1) && exit 0
# each place off reads "<file>:<line>:<column>: error: code should be clang-formatted"
off=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
    <<<"$report" | sort -u)
if [ -z "$off" ]; then
    echo "$report" >&2
    exit 1
fi
echo "format-check: these sources differ from .clang-format (fix: $clang_format -i <file>):" >&2
echo "$off" >&2
exit 1
