#!/bin/bash
# The layer check run on small trees: what it must refuse and what it must let pass.
#   layers_test.sh <layers.sh>
set -u
check=${1:?usage: layers_test.sh <layers.sh>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# a tree of its own per case: src/<folder> for every folder, files added by the case
new_tree() {
    rm -rf "$work/tree"
    local folder
    for folder in xstd base wkx runtime app client server proxy tools probe monitor; do
        mkdir -p "$work/tree/src/$folder" "$work/tree/tests/$folder"
    done
    mkdir -p "$work/tree/tests/e2e"
}

# put <file below the tree> <text>
put() {
    mkdir -p "$(dirname "$work/tree/$1")"
    printf '%s\n' "$2" >"$work/tree/$1"
}

# refused <case> <expected message>: the check fails and names the include
refused() {
    if bash "$check" "$work/tree" 2>"$work/err"; then
        fail "$1: passed"
    elif ! grep -qF -- "$2" "$work/err"; then
        fail "$1: no \`$2' in: $(cat "$work/err")"
    fi
}

# passes <case>
passes() {
    bash "$check" "$work/tree" 2>"$work/err" || fail "$1: refused: $(cat "$work/err")"
}

# upward includes, one per pair of layers that must not meet
while read -r file target message; do
    new_tree
    put "$file" "#include \"$target/Thing.h\""
    refused "$file -> $target" "$message"
done <<'EOF'
src/xstd/Time.cc base src/xstd/Time.cc:1: `xstd' may not include from `base'
src/base/Opt.h wkx src/base/Opt.h:1: `base' may not include from `wkx'
src/wkx/DistrSym.cc runtime src/wkx/DistrSym.cc:1: `wkx' may not include from `runtime'
src/runtime/Comment.cc wkx src/runtime/Comment.cc:1: `runtime' may not include from `wkx'
src/app/App.cc client src/app/App.cc:1: `app' may not include from `client'
src/client/Robot.cc server src/client/Robot.cc:1: `client' may not include from `server'
src/server/Srv.cc proxy src/server/Srv.cc:1: `server' may not include from `proxy'
src/proxy/Cache.cc tools src/proxy/Cache.cc:1: `proxy' may not include from `tools'
src/tools/ZoneGen.cc probe src/tools/ZoneGen.cc:1: `tools' may not include from `probe'
src/tools/ZoneGen.cc proxy src/tools/ZoneGen.cc:1: `tools' may not include from `proxy'
src/tools/RndCheck.cc runtime src/tools/RndCheck.cc:1: `tools' may not include from `runtime'
src/probe/ProbeClt.cc client src/probe/ProbeClt.cc:1: `probe' may not include from `client'
src/probe/ProbeSrv.cc server src/probe/ProbeSrv.cc:1: `probe' may not include from `server'
src/probe/TyxaProbe.cc app src/probe/TyxaProbe.cc:1: `probe' may not include from `app'
src/monitor/Relay.cc proxy src/monitor/Relay.cc:1: `monitor' may not include from `proxy'
src/monitor/Feeder.cc wkx src/monitor/Feeder.cc:1: `monitor' may not include from `wkx'
tests/probe/ProbeTest.cc client tests/probe/ProbeTest.cc:1: `probe' may not include from `client'
src/wkx/gen/Tbl.cc app src/wkx/gen/Tbl.cc:1: `wkx' may not include from `app'
tests/xstd/TimeTest.cc base tests/xstd/TimeTest.cc:1: `xstd' may not include from `base'
tests/base/OptTest.cc wkx tests/base/OptTest.cc:1: `base' may not include from `wkx'
tests/base/LogTest.cc support/runtime tests/base/LogTest.cc:1: `base' may not include from `support/runtime'
tests/support/base/Walker.h runtime tests/support/base/Walker.h:1: `base' may not include from `runtime'
tests/support/runtime/Fake.h support/client tests/support/runtime/Fake.h:1: `runtime' may not include from `support/client'
EOF

new_tree
put tests/support/Loose.h '#include "xstd/String.h"'
refused "support outside a layer" "tests/support/Loose.h: test support lives in tests/support/<folder>"

new_tree
put tests/support/lib/Thing.h '#include "xstd/String.h"'
refused "unknown support folder" "folder \`lib' has no layer"

new_tree
put src/base/Opt.cc '#include "xstd/String.h"
#include <wkx/Lexer.h>'
refused "angle brackets" "src/base/Opt.cc:2: \`base' may not include from \`wkx'"

new_tree
put src/lib/Thing.cc '#include "xstd/String.h"'
refused "unknown folder" "folder \`lib' has no layer"

new_tree
put src/xstd/Time.cc '#include "xstd/Time.h"
#include <sys/time.h>
#include <gtest/gtest.h>
#include "Local.h"'
put src/proxy/Cache.cc '#include "client/Robot.h"
#include "server/Srv.h"
#include "wkx/Sym.h"
#include "runtime/Buf.h"
#include "app/App.h"'
put src/tools/ZoneGen.cc '#include "base/Opt.h"
#include "wkx/Range.h"'
put src/probe/Probe.cc '#include "runtime/Buf.h"
#include "wkx/Sym.h"'
put src/monitor/Relay.cc '#include "runtime/Buf.h"'
put src/wkx/WkxPp.cc 'const char *text = "#include \"runtime/Buf.h\"";
// #include "app/App.h"'
put tests/wkx/PpTest.cc '#include "RecordTestUtil.h"
#include "base/Opt.h"'
put tests/e2e/data/cfg.h '#include "proxy/Cache.h"'
put tests/client/XactTest.cc '#include "support/runtime/Fake.h"
#include "support/client/Robot.h"
#include "support/xstd/scan.h"'
put tests/support/runtime/Fake.h '#include "support/base/Log.h"
#include "base/Opt.h"
#include <gtest/gtest.h>'
put tests/support/CMakeLists.txt 'add_library(support STATIC)'
passes "allowed includes"

# fuzz targets: the layers of the libraries each links, its test support only when linked
fuzz_tree() {
    new_tree
    put fuzz/CMakeLists.txt 'tyxa_fuzz_target(dns_reply tyxa_runtime)
tyxa_fuzz_target(robot_reply tyxa_client tyxa_test_support)
  tyxa_fuzz_target(probe_image tyxa_probe)'
    put fuzz/replay.cc '#include <cstdio>'
}
while read -r file target message; do
    fuzz_tree
    put "$file" "#include \"$target/Thing.h\""
    refused "$file -> $target" "$message"
done <<'EOF'
fuzz/dns_reply.cc client fuzz/dns_reply.cc:1: fuzz target `dns_reply' may not include from `client'
fuzz/dns_reply.cc support/runtime fuzz/dns_reply.cc:1: fuzz target `dns_reply' may not include from `support/runtime'
fuzz/robot_reply.cc server fuzz/robot_reply.cc:1: fuzz target `robot_reply' may not include from `server'
fuzz/robot_reply.cc support/proxy fuzz/robot_reply.cc:1: fuzz target `robot_reply' may not include from `support/proxy'
fuzz/probe_image.cc monitor fuzz/probe_image.cc:1: fuzz target `probe_image' may not include from `monitor'
fuzz/unlisted.cc xstd fuzz/unlisted.cc:1: fuzz target `unlisted' may not include from `xstd'
EOF

fuzz_tree
put fuzz/HttpFuzz.h '#include "runtime/Buf.h"
#include "Deeper.h"'
put fuzz/Deeper.h '#include "client/Robot.h"'
put fuzz/dns_reply.cc '#include "HttpFuzz.h"'
put fuzz/robot_reply.cc '#include "HttpFuzz.h"'
refused "a fuzz header" "fuzz/Deeper.h:1: fuzz target \`dns_reply' may not include from \`client'"
grep -q "robot_reply" "$work/err" && fail "a fuzz header: refused for robot_reply, which links client"

fuzz_tree
put fuzz/CMakeLists.txt 'tyxa_fuzz_target(dns_reply tyxa_runtime tyxa_gadgets)'
put fuzz/dns_reply.cc '#include "runtime/Buf.h"'
refused "a library of no layer" "fuzz target \`dns_reply' links \`tyxa_gadgets', of no layer"

fuzz_tree
put fuzz/dns_reply.cc '#include "runtime/Buf.h"
#include "base/Log.h"
#include <sys/socket.h>'
put fuzz/robot_reply.cc '#include "client/Robot.h"
#include "app/Cfg.h"
#include "wkx/Sym.h"
#include "support/runtime/Fake.h"
#include "support/xstd/scan.h"
#include "HttpFuzz.h"'
put fuzz/HttpFuzz.h '#include "runtime/Buf.h"'
put fuzz/probe_image.cc '#include "probe/Image.h"
#include "wkx/Sym.h"'
passes "allowed fuzz includes"

[ "$failures" = 0 ] || exit 1
