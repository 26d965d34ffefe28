#!/bin/sh
# Times the program on the example design, on the largest wall the
# random-wall generator makes and on the example beside a 50 MB layer file:
# one run as a process (with its peak memory), the drawing alone in memory,
# the bytes written and the ratio to a process that only writes those bytes,
# the two taking turns. A release build in build-bench; nothing here is a
# test.
#
#   tools/benchmark.sh [runs per figure, default 21]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BENCH_BUILD:-$root/build-bench}
runs=${1:-21}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWALL_BENCH=ON -DTWALL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target twall twall_bench twall_write_floor >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/example"
cp "$root/examples/basic/tempoT.dat" "$root/examples/basic/GasouT.dat" "$work/example/"
/usr/bin/python3 "$root/tools/random_wall.py" --largest --out "$work/largest" >/dev/null
# The example design beside a layer file of 50 MB: a million layers of
# long names, more than the output limit lets through.
mkdir "$work/layers50mb"
cp "$root/examples/basic/tempoT.dat" "$work/layers50mb/"
/usr/bin/python3 -c '
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("1000000\r\n")
    for i in range(1000000):
        f.write("7 1 0.0 LAYER-%040d\r\n" % i)
' "$work/layers50mb/GasouT.dat"

echo "cores: $(nproc)  ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
for design in example largest layers50mb; do
  echo "$design design:"
  "$build/tools/bench/twall_bench" "$work/$design" "$build/twall" \
    "$build/tools/bench/twall_write_floor" "$runs"
done
