#!/bin/sh
# Times `twall ifc` against the bare run on the example design and on the
# largest wall the random-wall generator makes: the median of N runs of
# each as a process, taking turns, and their ratio. A release build in
# build-bench; nothing here is a test.
#
#   tools/benchmark_ifc.sh [runs per figure, default 21]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BENCH_BUILD:-$root/build-bench}
runs=${1:-21}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWALL_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target twall >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/example"
cp "$root/examples/basic/tempoT.dat" "$root/examples/basic/GasouT.dat" "$work/example/"
/usr/bin/python3 "$root/tools/random_wall.py" --largest --out "$work/largest" >/dev/null

/usr/bin/python3 - "$build/twall" "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
twall, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def once(argv, cwd):
    t = time.perf_counter()
    subprocess.run(argv, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - t
for design in ("example", "largest"):
    d = os.path.join(work, design)
    bare, ifc = [], []
    for _ in range(runs):
        bare.append(once([twall], d))
        ifc.append(once([twall, "ifc", ".", "-o", "Twall.ifc"], d))
    b, i = statistics.median(bare), statistics.median(ifc)
    size = os.path.getsize(os.path.join(d, "Twall.ifc"))
    print(f"{design}: bare run {b * 1000:.2f} ms, ifc {i * 1000:.2f} ms "
          f"({size} bytes), ifc / bare = {i / b:.2f}")
PY
