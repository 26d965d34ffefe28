#!/bin/sh
# Builds the program as it ships, the way the README's first command builds
# it and `cmake --install` installs it: a release build without sanitizers,
# the C++ runtime linked in, installed under DIR/prefix. The test build runs
# its whole-run tests against DIR/prefix/bin/twall as well.
#
#   tools/build_shipped.sh DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: tools/build_shipped.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

cmake -S "$root" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DTWALL_TESTS=OFF >/dev/null
cmake --build "$dir/build" -j8 >/dev/null
rm -rf "$dir/prefix"
cmake --install "$dir/build" --prefix "$dir/prefix" >/dev/null

program="$dir/prefix/bin/twall"
# What users install needs no C++ runtime of the machine it runs on.
if ldd "$program" | grep -q 'libstdc++'; then
  echo "tools/build_shipped.sh: $program needs the shared C++ runtime" >&2
  exit 1
fi
echo "$program"
