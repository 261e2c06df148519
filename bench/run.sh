#!/bin/bash
# Every benchmark in turn, three rounds each, then one table of the ratios they measured:
# wkx_bench, then every bench/*_vs_*.sh with its defaults (see bench/lib.sh).
#   bench/run.sh [build directory]
# Cores: SRV_CPUS (servers, default 2) and CLT_CPUS (clients, wkx_bench; default 3), for
# every script alike. `make bench` runs this on the build it makes.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${1:-$root/build}")
export BUILD
BENCH_RATIOS=$(mktemp)
export BENCH_RATIOS
trap 'rm -f "$BENCH_RATIOS"' EXIT
. "$root/bench/lib.sh"
rounds=3

echo "== wkx_bench (cpu ${CLT_CPUS:-3})"
for round in $(seq "$rounds"); do
    out=$(taskset -c "${CLT_CPUS:-3}" "$BUILD/bench/wkx_bench") || echo "wkx_bench failed" >&2
    echo "$out" | grep '^scale 4 / scale 1:'
    # scale 4 / scale 1: parse 4.20, print 4.50, peak memory 3.25
    read -r parse print memory < <(echo "$out" |
        awk -F'[ ,]+' '/^scale 4 \/ scale 1:/ { print $7, $9, $12 }')
    note_ratio "wkx_bench,scale-4/scale-1,parse" "$parse"
    note_ratio "wkx_bench,scale-4/scale-1,print" "$print"
    note_ratio "wkx_bench,scale-4/scale-1,peak-memory" "$memory"
done

for script in "$root"/bench/*_vs_*.sh; do
    echo
    echo "== $(basename "$script")"
    bash "$script" || echo "$(basename "$script") failed" >&2
done

echo
echo "ratios over the rounds (servers on cpu ${SRV_CPUS:-2}, clients on cpu ${CLT_CPUS:-3})"
printf '%-46s %6s %6s %6s %6s\n' figure rounds min median max
sort -k1,1 -s "$BENCH_RATIOS" | awk '
    function flush() {
        if (n == 0)
            return
        # insertion sort of the few values of one figure
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
                t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
            }
        med = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%-46s %6d %6.2f %6.2f %6.2f\n", name, n, v[1], med, v[n]
        n = 0
    }
    $1 != name { flush(); name = $1 }
    { v[++n] = $2 + 0 }
    END { flush() }'
