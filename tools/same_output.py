#!/usr/bin/python3
"""Checks that two builds of twall write the same bytes.

    same_output.py --before OLD/twall --after NEW/twall [--count 500]

Draws the example, the largest wall and --count random walls (plausible
and wild, alternately) with both programs and compares exit status,
console, Twall.dxf and tempoT.scr byte for byte. Meant for a change that
must not alter the drawing, such as a faster number formatter. Exit
status 1 on the first difference.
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


def draw(program, wall_text, layers):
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
        return done.returncode, done.stdout, files[0], files[1]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def compare(before, after, name, wall_text):
    layers = random_wall.EXAMPLE_LAYERS
    a = draw(before, wall_text, layers)
    b = draw(after, wall_text, layers)
    labels = ("exit status", "console", "Twall.dxf", "tempoT.scr")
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
    args = p.parse_args(argv)
    before, after = os.path.abspath(args.before), os.path.abspath(args.after)

    with open(os.path.join(random_wall.ROOT, "examples", "basic", "tempoT.dat"), "rb") as f:
        cases = [("example", f.read()), ("largest", random_wall.largest_wall().text().encode())]
    for seed in range(1, args.count + 1):
        wall = random_wall.wild_wall(seed) if seed % 2 else random_wall.random_wall(seed)
        cases.append(("%s seed %d" % ("wild" if seed % 2 else "plausible", seed),
                      wall.text().encode()))
    differences = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for problem in pool.map(lambda c: compare(before, after, *c), cases):
            if problem:
                differences += 1
                print(problem)
    print("%d of %d designs drawn the same" % (len(cases) - differences, len(cases)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
