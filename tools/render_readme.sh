#!/bin/sh
# Draws the README's pictures with twall svg: the whole sheet of the bundled
# example (docs/sheet.png), its cross-section (docs/cross_section.png), and
# the sheet at 1:100 of the 6 m wall in examples/tall (docs/sheet_1_100.png).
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
"$build/twall" svg "$root/examples/tall" --scale 1:100 -o "$work/tall.svg"
rsvg-convert -w 2400 -b white "$work/tall.svg" -o "$root/docs/sheet_1_100.png"
echo "docs/sheet.png, docs/cross_section.png and docs/sheet_1_100.png"
