#!/bin/bash
# Shows rndcheck on a few distributions and wkx_test on an example configuration, as a
# user would see them; see README.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rndcheck=$build/src/tools/rndcheck
# the table file is named relative to here, as its loading messages show
cd "$(dirname "$0")"

show() {
    echo
    echo "== rndcheck $*"
    "$rndcheck" "$@" 2>&1
}

show --distr const:5 --count 1000
show --distr unif:0,8 --count 10000
show --distr logn:4,2 --count 10000
show --distr table:retries.tbl,num --count 10000

# wkx_test: the example bench on loopback addresses, interpreted and printed back
wkx_test=$build/src/wkx/wkx_test
echo
echo "== wkx_test loopback.wkx"
"$wkx_test" loopback.wkx 2>&1
