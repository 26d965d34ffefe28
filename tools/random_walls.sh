#!/bin/sh
# Draws N random walls (default 1000) with the sanitizer build and checks
# every run through ezdxf. Usage: tools/random_walls.sh [N] [first seed]
# TWALL_BUILD names the build folder (default build-rw), TWALL_JOBS the
# number of walls drawn at once (default: all cores).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BUILD:-$root/build-rw}
count=${1:-1000}
first=${2:-1}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DTWALL_SANITIZE=ON -DTWALL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target twall >/dev/null
exec /usr/bin/python3 "$root/tools/random_walls.py" --twall "$build/twall" \
  --count "$count" --first-seed "$first" --jobs "${TWALL_JOBS:-$(nproc)}"
