#!/usr/bin/python3
"""Times twall svg and twall pdf against the bare run of the same wall.

    /usr/bin/python3 tools/benchmark_pictures.py --twall build/twall [--runs 21]

On the example and on the largest wall tools/random_wall.py makes: each
command as a whole process, in turns, the median of the runs in
milliseconds and its ratio to the bare run's. Use a release build; nothing
here is a test.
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


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("--twall", default=os.path.join(ROOT, "build", "twall"))
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args(argv)
    twall = os.path.abspath(args.twall)
    work = tempfile.mkdtemp()
    try:
        example = os.path.join(work, "example")
        os.makedirs(example)
        for name in ("tempoT.dat", "GasouT.dat"):
            shutil.copy(os.path.join(ROOT, "examples", "basic", name), example)
        largest = os.path.join(work, "largest")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "random_wall.py"), "--largest",
                        "--out", largest], check=True, capture_output=True)
        for label, folder in (("example", example), ("largest wall", largest)):
            commands = {
                "bare run": ([twall], folder),
                "svg": ([twall, "svg", folder, "-o", os.path.join(work, "sheet.svg")], work),
                "pdf A1": ([twall, "pdf", folder, "-o", os.path.join(work, "sheet.pdf")], work),
            }
            times = {name: [] for name in commands}
            for _ in range(args.runs):
                for name, (command, cwd) in commands.items():
                    start = time.perf_counter()
                    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
                    times[name].append(time.perf_counter() - start)
            bare = statistics.median(times["bare run"])
            sizes = {"svg": os.path.getsize(os.path.join(work, "sheet.svg")),
                     "pdf A1": os.path.getsize(os.path.join(work, "sheet.pdf"))}
            print(f"{label} ({args.runs} runs each, median):")
            for name, values in times.items():
                median = statistics.median(values)
                size = f", {sizes[name] / 1024:.0f} KiB" if name in sizes else ""
                print(f"  {name:9s} {median * 1000:7.1f} ms  {median / bare:5.1f} x the bare run{size}")
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
