#!/bin/sh
# The commands over many folders draw their walls on threads side by side:
# this builds the program with ThreadSanitizer (build-tsan) and runs the
# project test and every command over 120 random walls on 15 threads (pdf
# too where cairo is found); any
# report of a data race fails it.
#
#   tools/thread_check.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_TSAN_BUILD:-$root/build-tsan}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWALL_SANITIZE_THREAD=ON \
  -DTWALL_TESTS=OFF >/dev/null
cmake --build "$build" -j8 >/dev/null
export TSAN_OPTIONS="halt_on_error=1 exitcode=99"
/usr/bin/python3 "$root/tests/e2e/test_project.py" --twall "$build/twall"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$root/tools" "$work" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
import random_wall
for seed in range(1, 121):
    random_wall.write_wall(random_wall.wall_of(seed), os.path.join(sys.argv[2], "w%03d" % seed))
PY
commands="draw svg ifc check quantities"
# pdf where this build has its writer.
[ -f "$build/twall-pdf.so" ] && commands="$commands pdf"
for command in $commands; do
  status=0
  "$build/twall" "$command" -j 15 "$work"/*/ >/dev/null 2>"$work/$command.err" || status=$?
  if [ "$status" -eq 99 ] || grep -q ThreadSanitizer "$work/$command.err"; then
    cat "$work/$command.err"
    exit 1
  fi
  echo "$command: $(tail -n 1 "$work/$command.err")"
done
echo "no data race"
