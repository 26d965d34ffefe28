#!/bin/sh
# Times `twall ifc` against the bare run on the example design and on the
# largest wall the random-wall generator makes: the median of N runs of
# each as a process, taking turns, and their ratio; then a road of 1,000
# random walls in one model (below). A release build in build-bench;
# nothing here is a test.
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

# A road of walls in one model: WALLS random walls (seeds 1 to WALLS, 1,000
# unless TWALL_BENCH_ROAD_WALLS says), each of a random length from 2 to 30 m,
# written by one `twall ifc DIR... --length FILE -o road.ifc` on all cores:
# its time and size, and how long web-ifc (the pinned one of tests/ifc)
# takes to open it and to stream its meshes.
walls=${TWALL_BENCH_ROAD_WALLS:-1000}
/usr/bin/python3 - "$root/tools" "$work/road" "$walls" <<'PY'
import os, random, sys
sys.path.insert(0, sys.argv[1])
import random_wall
rng = random.Random(1)
with open(os.path.join(sys.argv[2] + ".csv"), "w") as f:
    f.write("wall,length_m\n")
    for seed in range(1, int(sys.argv[3]) + 1):
        name = "w%04d" % seed
        random_wall.write_wall(random_wall.wall_of(seed), os.path.join(sys.argv[2], name))
        f.write("road/%s,%.2f\n" % (name, rng.uniform(2, 30)))
PY
start=$(date +%s.%N)
(cd "$work" && "$build/twall" ifc road/w* --length road.csv -o road.ifc 2>"$work/road.err") || true
end=$(date +%s.%N)
echo "road of $walls walls on $(nproc) cores: ifc $(echo "$end - $start" | bc) s," \
     "$(stat -c %s "$work/road.ifc") bytes; $(tail -1 "$work/road.err" | sed 's/^twall ifc: //')"
if command -v node >/dev/null && command -v npm >/dev/null; then
  "$root/web/npm_install.sh" "$root/tests/ifc" "$build/ifc-npm" web-ifc >/dev/null
  NODE_PATH="$build/ifc-npm/node_modules" node - "$work/road.ifc" <<'JS'
const fs = require('fs');
const W = require('web-ifc');
(async () => {
  const api = new W.IfcAPI();
  await api.Init();
  const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
  let t = process.hrtime.bigint();
  const id = api.OpenModel(bytes);
  const open = Number(process.hrtime.bigint() - t) / 1e6;
  t = process.hrtime.bigint();
  let meshes = 0;
  api.StreamAllMeshes(id, () => { meshes++; });
  const stream = Number(process.hrtime.bigint() - t) / 1e6;
  console.log(`web-ifc: opens it in ${open.toFixed(0)} ms, streams its ${meshes} meshes in ${stream.toFixed(0)} ms`);
  api.CloseModel(id);
})();
JS
else
  echo "web-ifc: not timed, node or npm is missing"
fi
