#!/bin/sh
# Times the program on the example design, on the largest wall the
# random-wall generator makes and on the example beside a 50 MB layer file:
# one run as a process (with its peak memory), the drawing alone in memory,
# the bytes written and the ratio to a process that only writes those bytes,
# the two taking turns. A release build in build-bench; nothing here is a
# test.
#
#   tools/benchmark.sh [runs per figure, default 21]
#
# On the example the run takes about 1.3 to 1.5 times its floor. Little of
# that is the start: under valgrind --tool=callgrind the program spends
# about 180 thousand instructions before main and after it (the loader,
# the C library, the runtime's few initialisers; the floor spends 175
# thousand) and 3.08 million in main, where the floor spends 0.33 million
# writing its bytes; the program takes 130 page faults, the floor 145
# (perf stat -e page-faults). The half millisecond between them is the
# drawing (the "in memory" figure) and the way the files are written: each
# beside the old one under a lock and renamed over it, 119 system calls
# where the floor makes 41 (strace -c).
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

# A 7 m wall, 5000 wide, drawn at 1:100: within 1.5 times the example at 1:50.
mkdir "$work/tall7m"
cp "$root/examples/basic/GasouT.dat" "$work/tall7m/"
/usr/bin/python3 -c '
import sys
sys.path.insert(0, sys.argv[1] + "/tests/e2e")
import test_scale
with open(sys.argv[2], "wb") as f:
    f.write(test_scale.wall_text(1500, 600, 2900, 6300, 700, 1000, 1000))
' "$root" "$work/tall7m/tempoT.dat"

echo "cores: $(nproc)  ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
for design in example largest layers50mb tall7m; do
  scale=1:50
  [ "$design" = tall7m ] && scale=1:100
  echo "$design design at $scale:"
  "$build/tools/bench/twall_bench" "$work/$design" "$build/twall" \
    "$build/tools/bench/twall_write_floor" "$runs" "$scale"
done
