#!/usr/bin/env bash
# Installs what the tests need, where it is missing: Debian's packages (as
# root). Changes nothing that is already there. The browser test installs
# its own pinned npm packages into the build tree (tests/web/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# The PDF: cairo with its fontconfig and FreeType, found by pkg-config; the
# sheet's font; poppler and librsvg to read the PDF and print the SVG back.
# IFC++ (with the Boost headers its own headers include) reads the IFC4 model.
packages=(cmake g++ libgtest-dev python3-ezdxf emscripten chromium
          pkg-config libcairo2-dev fonts-ipafont-gothic poppler-utils librsvg2-bin python3-numpy unzip
          strace libifcplusplus-dev libboost-dev)
need=()
for pkg in "${packages[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
# Node.js and npm may come from elsewhere (a nodejs that bundles npm would
# conflict with Debian's npm): Debian's only where the command is missing.
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${need[*]}; run this as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # A new machine's automatic updates may hold the package lock for a while.
  wait_for_lock=(-o DPkg::Lock::Timeout=600)
  apt-get "${wait_for_lock[@]}" update -qq
  apt-get "${wait_for_lock[@]}" install -y -qq "${need[@]}"
fi
