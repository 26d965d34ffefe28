#!/usr/bin/python3
"""Checks that two builds of twall write the same bytes.

    same_output.py --before OLD/twall --after NEW/twall [--count 500] [--commands]

Draws the example, the largest wall and --count random walls (plausible
and wild, alternately) with both programs and compares exit status,
console, Twall.dxf and tempoT.scr byte for byte. With --commands it also
compares what draw --header, svg, pdf (A1, and A3 in black; each program
with its PDF writer beside it), ifc, quantities (CSV and JSON) and check (text
and JSON, both languages) write for each design. Meant for a change that
must not alter the drawing, such as a faster number formatter. Exit
status 1 when any design differs.

A build older than the value and output bounds draws designs that a newer
one refuses; with --before-bounds such a refusal counts apart, provided the
design does hold a value outside -1000000 ... 1000000 (value bound) or the
older build wrote more than 64 MiB to a file (output bound).
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import random_wall  # noqa: E402


COMMANDS = [
    ["draw", ".", "--header"],
    ["svg", ".", "-o", "-"],
    ["pdf", ".", "-o", "-"],
    ["pdf", ".", "--paper", "A3", "--mono", "-o", "-"],
    ["ifc", ".", "-o", "-"],
    ["quantities", "."],
    ["quantities", ".", "--format", "json"],
    ["check", "."],
    ["check", ".", "--lang", "en", "--format", "json"],
]


def draw(program, wall_text, layers, commands=False):
    folder = tempfile.mkdtemp(prefix="twall-same-")
    try:
        with open(os.path.join(folder, "tempoT.dat"), "wb") as f:
            f.write(wall_text)
        shutil.copyfile(layers, os.path.join(folder, "GasouT.dat"))
        done = subprocess.run([program], cwd=folder, stdout=subprocess.PIPE, timeout=300)
        files = []
        for name in ("Twall.dxf", "tempoT.scr"):
            with open(os.path.join(folder, name), "rb") as f:
                files.append(f.read())
        result = [done.returncode, done.stdout, files[0], files[1]]
        for command in COMMANDS if commands else []:
            ran = subprocess.run([program] + command, cwd=folder, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=300)
            written = b""
            if command[0] == "draw":
                with open(os.path.join(folder, "Twall.dxf"), "rb") as f:
                    written = f.read()
            result.append((ran.returncode, ran.stdout, ran.stderr, written))
        return tuple(result)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


VALUE_BOUND = "入力値の制限を超えています。\r\n".encode("cp932")
OUTPUT_BOUND = "出力の制限を超えています。\r\n".encode("cp932")
OUTPUT_LIMIT = 64 << 20


def outside_value_bound(wall_text):
    sys.path.insert(0, os.path.join(random_wall.ROOT, "tests", "twin"))
    import twin  # noqa: E402
    design = twin.out.readDesign(wall_text)
    return any(not -1000000 <= v <= 1000000 for v in twin._design_values(design))


def compare(before, after, name, wall_text, before_bounds=False, commands=False):
    """None when the same, "bound" when refused by the newer bounds only,
    else what differs."""
    layers = random_wall.EXAMPLE_LAYERS
    a = draw(before, wall_text, layers, commands)
    b = draw(after, wall_text, layers, commands)
    if before_bounds and a[0] == 0 and b[0] == 1:
        if b[1] == VALUE_BOUND and outside_value_bound(wall_text):
            return "bound"
        if b[1] == OUTPUT_BOUND and max(len(a[2]), len(a[3])) > OUTPUT_LIMIT:
            return "bound"
    labels = ("exit status", "console", "Twall.dxf", "tempoT.scr") + tuple(
        " ".join(c) for c in (COMMANDS if commands else []))
    for label, x, y in zip(labels, a, b):
        if x != y:
            return "%s: %s differs" % (name, label)
    return None


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--before", required=True)
    p.add_argument("--after", required=True)
    p.add_argument("--count", type=int, default=500)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--before-bounds", action="store_true",
                   help="the older build predates the value and output bounds")
    p.add_argument("--commands", action="store_true",
                   help="compare the outputs of the commands as well")
    args = p.parse_args(argv)
    before, after = os.path.abspath(args.before), os.path.abspath(args.after)

    with open(os.path.join(random_wall.ROOT, "examples", "basic", "tempoT.dat"), "rb") as f:
        cases = [("example", f.read()), ("largest", random_wall.largest_wall().text().encode())]
    for seed in range(1, args.count + 1):
        wall = random_wall.wild_wall(seed) if seed % 2 else random_wall.random_wall(seed)
        cases.append(("%s seed %d" % ("wild" if seed % 2 else "plausible", seed),
                      wall.text().encode()))
    differences = refused = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for problem in pool.map(
                lambda c: compare(before, after, *c, args.before_bounds, args.commands), cases):
            if problem == "bound":
                refused += 1
            elif problem:
                differences += 1
                print(problem)
    same = len(cases) - differences - refused
    print("%d of %d designs drawn the same" % (same, len(cases)))
    if refused:
        print("%d refused by the newer build's bounds, as they must be" % refused)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
