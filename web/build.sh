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

for tool in emcmake emcc em++ cmake npm; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: $tool is missing (Debian: apt-get install emscripten cmake npm)" >&2; exit 1; }
done
# Debian's emscripten runs its JavaScript tools with the system node, which
# finds Debian's acorn and friends only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$obj/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$obj" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$obj" --target twall_wasm -j "$(nproc)"

cp "$obj/twall.js" "$obj/twall.wasm" "$out/"
# The page and its modules, as they are.
site_files=(index.html style.css favicon.svg manifest.webmanifest
  twall_module.js protocol.js state.js texts.js dom.js
  editor.js files.js readings.js edit.js runner.js answer.js field_spans.js form.js layer_table.js
  text_views.js findings.js sheet_view.js quantities.js downloads.js status_line.js keeping.js store.js history.js
  offline.js text_marks.js sheet_patch.js raw_bytes.js zip.js long_file.js sheet_canvas.js print_view.js
  worker.js painter.js view3d.js view3d_worker.js)
for f in "${site_files[@]}"; do cp "$here/$f" "$out/"; done

# The 3D view draws with three.js, pinned by web/package-lock.json and
# installed with npm ci beside the objects (again only when the lock file
# changed); its modules are copied into the site, so the page loads nothing
# from elsewhere.
npm_dir="$obj/npm"
"$here/npm_install.sh" "$here" "$npm_dir" three
three="$npm_dir/node_modules/three"
mkdir -p "$out/vendor/three"
cp "$three/build/three.module.js" "$three/build/three.core.js" "$three/LICENSE" "$out/vendor/three/"
mkdir -p "$out/examples"
cp "$root/examples/basic/tempoT.dat" "$root/examples/basic/GasouT.dat" "$out/examples/"
# The service worker caches every file the site loads, the 3D view's
# library included (a view first opened with no network finds it there),
# under a name made from the bytes of them all, so that a site with any file
# changed replaces the cache.
cached=(./ twall.js twall.wasm examples/tempoT.dat examples/GasouT.dat "${site_files[@]}"
  vendor/three/three.module.js vendor/three/three.core.js)
version="$(cd "$out" && cat "${cached[@]:1}" | sha256sum | cut -c1-16)"
list="$(printf "'%s', " "${cached[@]}")"
sed -e "s|^const VERSION = .*|const VERSION = '$version';|" \
    -e "s|^const FILES = .*|const FILES = [${list%, }];|" "$here/service_worker.js" >"$out/service_worker.js"
echo "web/build.sh: the editor is in $out"
