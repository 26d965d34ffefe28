#!/bin/sh
# Runs designs and layer files that ask for more than the program gives
# through a release build of twall, one at a time in a folder of its own,
# and prints for each the exit status, the console line, the sizes of both
# files, the wall time and the peak memory; then the same for every command
# (check, quantities, svg, pdf, ifc and check --fix, each where this build
# has it) beside the bytes it read and wrote. Among the cases are the
# largest sheet (a DXF of just under 64 MiB) and a layer file of a million
# layers. Run by hand, not a test: a runaway that takes long or holds much
# memory shows up here.
#
#   tools/runaway.sh
#
# TWALL_BUILD names the release build folder (default build-runaway).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TWALL_BUILD:-$root/build-runaway}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWALL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target twall >/dev/null
# The PDF writer, where this build has one.
cmake --build "$build" -j"$(nproc)" --target twall_pdf >/dev/null 2>&1 || true
twall=$build/twall
work=$(mktemp -d /tmp/twall-runaway-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One folder per case, numbered in the order they are run, each with its
# two input files and a line naming it.
/usr/bin/python3 - "$root" "$work" "$twall" <<'EOF'
import os, subprocess, sys

root, work, twall = sys.argv[1:]
example = os.path.join(root, "examples", "basic")
design = open(os.path.join(example, "tempoT.dat"), "rb").read().decode("ascii").split("\r\n")
layers = open(os.path.join(example, "GasouT.dat"), "rb").read()
LIMIT = 64 << 20


def setting(values):
    """The example design with values replaced: {(line, place): text}, from 1."""
    lines = list(design)
    for (line, place), text in values.items():
        row = lines[line - 1].split(",")
        row[place - 1] = text
        lines[line - 1] = ",".join(row)
    return "\r\n".join(lines).encode("ascii")


def record(name):
    """A layer's record in the LAYER table: colour 7, linetype DOT."""
    return sum(len(v) + 2 for v in (b"LAYER", b"2", name, b"70", b"0", b"62", b"7", b"6", b"DOT",
                                    b"0"))


def filling(extra):
    """The example's layers and more, whose records take "extra" bytes."""
    count, longer = divmod(extra, record(b"L0000000"))
    names = [b"L%07d" % i for i in range(count - longer)] + [b"M%08d" % i for i in range(longer)]
    lines = layers.split(b"\r\n")[1:10] + [b"7 5 0.0 " + n for n in names]
    return b"\r\n".join([b"%d" % len(lines)] + lines) + b"\r\n"


def fifty_mb_of_layers():
    lines = [b"7 1 0.0 LAYER-%040d" % i for i in range(1000000)]
    return b"\r\n".join([b"1000000"] + lines) + b"\r\n"


def a_million_short_layers():
    lines = [b"7 1 0 L%07d" % i for i in range(1000000)]
    return b"\r\n".join([b"1000000"] + lines) + b"\r\n"


def first_value_of(digit, size):
    """The example design whose first value is digits of "digit" (bytes of
    one character) that make the file "size" bytes long."""
    rest = setting({})[len(design[0].split(",")[0]):]
    return digit * ((size - len(rest)) // len(digit)) + rest


FULL_WIDTH_ONE = "１".encode("cp932")


# The example's DXF size, to fill the rest of 64 MiB with layer records.
probe = os.path.join(work, "probe")
os.makedirs(probe)
for name in ("tempoT.dat", "GasouT.dat"):
    with open(os.path.join(example, name), "rb") as src, open(os.path.join(probe, name), "wb") as dst:
        dst.write(src.read())
subprocess.run([twall], cwd=probe, check=True, capture_output=True)
example_dxf = os.path.getsize(os.path.join(probe, "Twall.dxf"))
subprocess.run(["rm", "-rf", probe], check=True)

# Lines of the example design: 8 F1 pitches, 9 F1 counts, 21 F4 counts,
# 36/37 W2 pitches/counts, 45 W4 counts, 50 the tie line.
every_count = {(9 + 4 * g, z): "1000000" for g in range(11) for z in range(1, 6)}
cases = [
    ("example", setting({}), layers),
    ("value 1000000 (F1 pitch)", setting({(8, 5): "1000000"}), layers),
    ("value 1000000.5 (F1 pitch)", setting({(8, 5): "1000000.5"}), layers),
    ("value -1000000.5 (F1 pitch)", setting({(8, 5): "-1000000.5"}), layers),
    ("count 1000001 (W2)", setting({(37, 1): "1000001"}), layers),
    ("int -1000000.5 (last value, read -1000000)", setting({(50, 4): "-1000000.5"}), layers),
    ("pitch 1e308 (W2)", setting({(36, 1): "1e308"}), layers),
    ("width 2500.5 and pitch 1e308", setting({(1, 3): "1500.5", (36, 1): "1e308"}), layers),
    ("count 1000000 (W2)", setting({(37, 1): "1000000"}), layers),
    ("counts 5000 x 5000 (W2 x W4, stem ties)", setting({(37, 1): "5000", (45, 1): "5000"}),
     layers),
    ("counts 5000 x 5000 (F4 x F1, heel ties)", setting({(21, 5): "5000", (9, 1): "5000"}),
     layers),
    ("every count 1000000", setting(every_count), layers),
    ("layers: 100000000 announced", setting({}), b"100000000" + layers[1:]),
    ("layers: 2147483647 announced, none given", setting({}), b"2147483647\r\n"),
    ("layers: DXF of exactly 64 MiB", setting({}), filling(LIMIT - example_dxf)),
    ("layers: DXF of 64 MiB and 1 byte", setting({}), filling(LIMIT - example_dxf + 1)),
    ("layers: 50 MB file, 1000000 long names", setting({}), fifty_mb_of_layers()),
    ("layers: 50 MB file, 9 announced", setting({}), layers + b" " * 50000000),
    ("design: one number of 50 million digits", b"9" * 50000000 + b",400,1400\r\n", layers),
    ("design: one number of 64 MiB less a byte", first_value_of(b"9", LIMIT - 1), layers),
    ("design: 15 MB of full-width digits", first_value_of(FULL_WIDTH_ONE, 15000000), layers),
    ("design: 60 MB of full-width digits", first_value_of(FULL_WIDTH_ONE, 60000000), layers),
    # Line 41, the count of a stem group, set so that the DXF comes just
    # under the output bound.
    ("sheet of 64 MiB (line 41 count 38439)", setting({(41, 1): "38439"}), layers),
    ("layers: 1000000 short names", setting({}), a_million_short_layers()),
]
# Inputs that are no file's bytes: made in place.
SPARSE, FIFO, ZERO = "sparse", "fifo", "zero"
cases += [
    ("design: a sparse file of 2.5 GB", SPARSE, layers),
    ("design: a FIFO", FIFO, layers),
    ("layers: a link to /dev/zero", setting({}), ZERO),
]
for i, (name, design_bytes, layer_bytes) in enumerate(cases):
    folder = os.path.join(work, "%02d" % i)
    os.makedirs(folder)
    for file, data in (("tempoT.dat", design_bytes), ("GasouT.dat", layer_bytes),
                       ("name.txt", name.encode())):
        path = os.path.join(folder, file)
        if data == SPARSE:
            with open(path, "wb") as f:
                f.truncate(2500000000)
        elif data == FIFO:
            os.mkfifo(path)
        elif data == ZERO:
            os.symlink("/dev/zero", path)
        else:
            with open(path, "wb") as f:
                f.write(data)
EOF

printf '%-44s %6s %10s %10s %7s %9s  %s\n' case status Twall.dxf tempoT.scr "time/s" "peak/KiB" \
  message
for dir in "$work"/*/; do
  status=0
  (cd "$dir" && /usr/bin/time -f '%e %M' -o time.txt "$twall" >console.txt 2>&1) || status=$?
  message=$(iconv -f CP932 -t UTF-8 <"$dir/console.txt" | tr -d '\r\n')
  # The last line of time.txt; the one before it says the status was not 0.
  set -- $(tail -n 1 "$dir/time.txt")
  printf '%-44s %6s %10s %10s %7s %9s  %s\n' "$(cat "$dir/name.txt")" "$status" \
    "$(wc -c <"$dir/Twall.dxf")" "$(wc -c <"$dir/tempoT.scr")" "$1" "$2" "${message:--}"
done

# Every command over the same cases: its time and peak memory beside the
# bytes it read (the inputs, up to the bound) and wrote, and the bound the
# guide gives: four times those bytes and 32 MiB, eight times for check.
# check --fix comes last, as it mends the inputs in place (keeping each
# changed file as FILE.orig); a command of two words is written with ":".
commands="check quantities svg"
[ -f "$build/twall-pdf.so" ] && commands="$commands pdf"
"$twall" ifc --help >/dev/null 2>&1 && commands="$commands ifc"
commands="$commands check:--fix"
echo
printf '%-44s %-11s %6s %7s %9s %9s %9s %6s %9s\n' case command status "time/s" "peak/KiB" "read/KiB" \
  "wrote/KiB" "x" "bound/KiB"
for dir in "$work"/*/; do
  read_bytes=0
  for f in tempoT.dat GasouT.dat; do
    if [ -f "$dir/$f" ] && [ "$(stat -L -c %s "$dir/$f")" -le 67108864 ]; then
      read_bytes=$((read_bytes + $(stat -L -c %s "$dir/$f")))
    fi
  done
  for command in $commands; do
    words=$(echo "$command" | tr ':' ' ')
    status=0
    # shellcheck disable=SC2086
    (cd "$dir" && /usr/bin/time -f '%e %M' -o time.txt "$twall" $words >out.bin 2>err.txt) ||
      status=$?
    set -- $(tail -n 1 "$dir/time.txt")
    wrote=$(wc -c <"$dir/out.bin")
    for f in Twall.svg Twall.pdf Twall.ifc; do
      if [ -f "$dir/$f" ]; then wrote=$((wrote + $(wc -c <"$dir/$f"))); rm -f "$dir/$f"; fi
    done
    # A mended input is written anew beside its original.
    for f in tempoT.dat GasouT.dat; do
      if [ -f "$dir/$f.orig" ]; then
        wrote=$((wrote + $(wc -c <"$dir/$f") + $(wc -c <"$dir/$f.orig")))
      fi
    done
    times=4
    [ "${command%%:*}" = check ] && times=8
    awk -v c="$(cat "$dir/name.txt")" -v m="$words" -v s="$status" -v t="$1" -v p="$2" \
      -v r="$read_bytes" -v w="$wrote" -v k="$times" 'BEGIN {
        printf "%-44s %-11s %6s %7s %9s %9d %9d %6.1f %9d\n", c, m, s, t, p, r / 1024, w / 1024,
          p * 1024 / (r + w + 1), (k * (r + w) + 32 * 1048576) / 1024
      }'
  done
  rm -rf "$dir"
done
