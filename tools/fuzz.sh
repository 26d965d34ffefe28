#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer and runs them side by side
# for a while each, starting from the kept corpus in tests/corpus.
#
#   tools/fuzz.sh [seconds, default 60] [design|layers|run|check|svg|cp932 ...]
#
# New interesting inputs go to build-fuzz/corpus/<target> (not into the
# repository; cleared at the next invocation); a crash is written to build-fuzz/artifacts/<target>/ and the
# script ends with status 1. Keep a crash as a regression case by copying
# it to tests/corpus/<target>/ under a name that says what it is.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-design layers run check svg cp932}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=${CXX:-clang++-14} cmake -S "$root" -B "$build" -DTWALL_FUZZ=ON -DTWALL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null

# A whole run, and the checker that runs the drawing pass too, is some
# thousand times slower than a read: the two share the spare cores as forked
# workers.
cores=$(nproc)
slow=0 fast=0
for t in $targets; do
  case $t in run | check) slow=$((slow + 1)) ;; *) fast=$((fast + 1)) ;; esac
done
slow_workers=1
[ "$slow" -gt 0 ] && slow_workers=$(((cores - fast) / slow))
[ "$slow_workers" -ge 1 ] || slow_workers=1

pids=""
for t in $targets; do
  extra=""
  case $t in run | check) [ "$slow_workers" -gt 1 ] && extra="-fork=$slow_workers" ;; esac
  # A DXF file of the example sheet is some 220 KB: the SVG sheet's inputs
  # may grow to that.
  max_len=4096
  [ "$t" = svg ] && max_len=262144
  corpus=$build/corpus/$t
  artifacts=$build/artifacts/$t
  # Each invocation starts from the kept corpus alone, so that a short run
  # does not spend its minute replaying what an earlier run found.
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  cp "$root/tests/corpus/$t/"* "$corpus/"
  "$build/tools/fuzz/${t}_fuzzer" "$corpus" \
    -dict="$root/tools/fuzz/$t.dict" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -max_len=$max_len -print_final_stats=1 \
    -artifact_prefix="$artifacts/" $extra >"$build/$t.log" 2>&1 &
  pids="$pids $!"
done

status=0
for pid in $pids; do wait "$pid" || status=1; done
for t in $targets; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$build/$t.log" | tail -1 | tr -d '#' || true)
  echo "$t: ${runs:-?} inputs tried, log $build/$t.log"
  for crash in "$build/artifacts/$t/"*; do
    [ -e "$crash" ] || continue
    echo "  found: $crash"
    status=1
  done
done
exit $status
