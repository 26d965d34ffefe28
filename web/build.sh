#!/usr/bin/env bash
# Builds the design editor: the program's own sources compiled to
# WebAssembly with Debian's emscripten, and the page around them, into
# OUTDIR (default build-web/ at the top of the repository), ready for any
# static server. The objects are kept beside it in OUTDIR-obj/, so a second
# build only compiles what changed.
#
#   web/build.sh [OUTDIR]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${1:-$root/build-web}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
obj="${out%/}-obj"

for tool in emcmake emcc em++ cmake; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: $tool is missing (Debian: apt-get install emscripten cmake)" >&2; exit 1; }
done
# Debian's emscripten runs its JavaScript tools with the system node, which
# finds Debian's acorn and friends only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$obj/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$obj" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$obj" --target twall_wasm -j "$(nproc)"

cp "$obj/twall.js" "$obj/twall.wasm" "$out/"
cp "$here/index.html" "$here/editor.js" "$here/print_view.js" "$here/worker.js" "$here/style.css" "$here/favicon.svg" "$out/"
mkdir -p "$out/examples"
cp "$root/examples/basic/tempoT.dat" "$root/examples/basic/GasouT.dat" "$out/examples/"
echo "web/build.sh: the editor is in $out"
