#!/usr/bin/python3
"""Times the sheet at 1:100 of a 7 m wall against the example at 1:50.

    tools/benchmark_scale.py [--twall build-rel/twall] [--runs 301]

Runs twall draw on the two walls by turns, each run a process writing its
two files, and prints the median of each, the bytes each writes and the
ratio of the medians (the tall wall at 1:100 is to stay within 1.5 times the
example at 1:50). The 7 m wall is made as the sheet's whole-run test makes
its walls: 5000 wide (toe 1500, stem 600, heel 2900), footing 700 and stem
6300, strips of 1000, its zones following its sizes. Nothing here is a test.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import test_scale  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--twall", default=os.path.join(ROOT, "build-rel", "twall"))
    parser.add_argument("--runs", type=int, default=301)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="twall-bench-scale-")
    try:
        example = os.path.join(work, "example")
        tall = os.path.join(work, "tall")
        shutil.copytree(os.path.join(ROOT, "examples", "basic"), example)
        os.makedirs(tall)
        shutil.copy(os.path.join(ROOT, "examples", "basic", "GasouT.dat"), tall)
        with open(os.path.join(tall, "tempoT.dat"), "wb") as f:
            f.write(test_scale.wall_text(1500, 600, 2900, 6300, 700, 1000, 1000))
        cases = [("example at 1:50", [args.twall, "draw", example]),
                 ("7 m wall at 1:100", [args.twall, "draw", tall, "--scale", "1:100"])]
        times = {name: [] for name, _ in cases}
        for _ in range(args.runs):
            for name, command in cases:
                start = time.perf_counter()
                subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
                times[name].append(time.perf_counter() - start)
        medians = {}
        for (name, _), folder in zip(cases, (example, tall)):
            size = sum(os.path.getsize(os.path.join(folder, f)) for f in ("Twall.dxf", "tempoT.scr"))
            medians[name] = statistics.median(times[name])
            print("%-18s %8.3f ms (median of %d)  %9d bytes" % (name, medians[name] * 1e3,
                                                                 args.runs, size))
        print("ratio 7 m at 1:100 / example at 1:50   %.2f"
              % (medians["7 m wall at 1:100"] / medians["example at 1:50"]))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
