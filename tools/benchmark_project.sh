#!/bin/sh
# Times a road of walls: 1,000 random walls (tools/random_wall.py, seeds 1 to
# 1000), one folder each, drawn by one `twall draw DIR...` on all cores,
# against the time of one wall drawn alone times 1,000 / cores; then the
# same for `twall quantities` of all of them. A release build in
# build-bench; nothing here is a test.
#
#   tools/benchmark_project.sh [walls, default 1000] [-j, default the cores]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BENCH_BUILD:-$root/build-bench}
walls=${1:-1000}
cores=$(nproc)
jobs=${2:-$cores}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWALL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$cores" --target twall >/dev/null
twall=$build/twall

# In memory (/dev/shm) unless TWALL_BENCH_TMP names a folder: on a disk
# that other work shares, the figures are those of the disk.
base=${TWALL_BENCH_TMP:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/twall-road.XXXXXX")
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$root/tools" "$work/road" "$walls" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
import random_wall
for seed in range(1, int(sys.argv[3]) + 1):
    random_wall.write_wall(random_wall.wall_of(seed), os.path.join(sys.argv[2], "w%04d" % seed))
PY

# Seconds, to the millisecond, of the best of "$1" runs of the rest.
best_of() {
  runs=$1
  shift
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    i=$((i + 1))
  done
  echo "$best"
}

echo "cores: $cores  ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), -j $jobs, $walls walls"
echo "folders on: $(df --output=fstype "$work" | tail -n 1) ($base); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# One wall alone: the mean over all the walls, each drawn by its own process,
# one after the other (as a shell loop does it).
start=$(date +%s%N)
for d in "$work"/road/*/; do "$twall" draw "$d" >/dev/null 2>&1 || true; done
end=$(date +%s%N)
loop=$(( (end - start) / 1000 ))
one=$(( loop / walls ))
ideal=$(( one * walls / cores ))
echo "shell loop, one process per wall:   $(( loop / 1000 )) ms  ($one us a wall)"
echo "one wall x $walls / $cores cores:   $(( ideal / 1000 )) ms"
t=$(best_of 5 "$twall" draw -j "$jobs" "$work"/road/*/)
echo "twall draw -j $jobs, all walls:        $(( t / 1000 )) ms  ($(( t * 100 / ideal ))% of one wall x $walls / cores)"
t=$(best_of 5 "$twall" quantities -j "$jobs" "$work"/road/*/)
echo "twall quantities -j $jobs, all walls:  $(( t / 1000 )) ms"
t=$(best_of 3 "$twall" draw -j 1 "$work"/road/*/)
echo "twall draw -j 1, all walls:         $(( t / 1000 )) ms"
