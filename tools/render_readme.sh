#!/bin/sh
# Draws the README's two pictures from the bundled example with twall svg:
# the whole sheet (docs/sheet.png) and the cross-section (docs/cross_section.png).
# Needs Debian's librsvg2-bin (rsvg-convert) and fonts-ipafont-gothic, the sheet's font.
#
#   tools/render_readme.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BUILD:-$root/build-readme}
cmake -S "$root" -B "$build" -DTWALL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target twall >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/twall" svg "$root/examples/basic" -o "$work/sheet.svg"
rsvg-convert -w 2400 -b white "$work/sheet.svg" -o "$root/docs/sheet.png"
# The cross-section stands around (10000, 42000) of the sheet; the picture's
# y runs downwards, so its window starts at y = -48300.
sed 's/viewBox="[^"]*"/viewBox="5600 -48300 8600 9300"/' "$work/sheet.svg" >"$work/section.svg"
rsvg-convert -w 1200 -b white "$work/section.svg" -o "$root/docs/cross_section.png"
echo "docs/sheet.png and docs/cross_section.png"
