#!/usr/bin/env bash
# Installs what the tests need, where it is missing: Debian's packages (as
# root). Changes nothing that is already there. The browser test installs
# its own pinned npm packages into the build tree (tests/web/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# The PDF: cairo with its fontconfig and FreeType, found by pkg-config; the
# sheet's font; poppler and librsvg to read the PDF and print the SVG back.
packages=(cmake g++ libgtest-dev python3-ezdxf emscripten chromium nodejs
          pkg-config libcairo2-dev fonts-ipafont-gothic poppler-utils librsvg2-bin python3-numpy)
need=()
for pkg in "${packages[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${need[*]}; run this as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
fi
