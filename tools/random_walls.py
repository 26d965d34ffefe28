#!/usr/bin/python3
"""Runs random walls through twall and checks every run's files.

    random_walls.py --twall build/twall [--count 1000] [--first-seed 1]
                    [--jobs N] [--keep DIR] [--wild | --runaway]

Each wall (random_wall.py, seeds first-seed .. first-seed+count-1, and the
largest wall; with --wild, walls of any values the program must survive;
with --runaway, walls and layer files past the value or the output bound)
is drawn in a folder of its own; check_dxf.py then checks exit status,
console message, the DXF through ezdxf and the script, or the refusal. A
failing wall's folder is kept under --keep (default: a folder in /tmp) so
that it can be drawn again by hand. Exit status 1 when any wall failed.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_dxf  # noqa: E402
import random_wall  # noqa: E402


def run_one(twall, seed, timeout, wild, runaway):
    """Draws one wall; returns (seed, description, problems, folder)."""
    if seed is None:
        wall = random_wall.largest_wall()
    else:
        wall = random_wall.wall_of(seed, wild, runaway)
    folder = tempfile.mkdtemp(prefix="twall-wall-")
    random_wall.write_wall(wall, folder)
    _, limit = wall.expected_status()
    try:
        done = subprocess.run([twall], cwd=folder, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        return seed, wall.describe(), ["no end after %d s" % timeout], folder
    problems = []
    if done.stderr:
        problems.append("stderr: %s" % done.stderr.decode("utf-8", "replace")[-2000:])
    problems += check_dxf.check_run(folder, done.returncode, done.stdout, limit)
    return seed, wall.describe(), problems, folder


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--twall", required=True, help="the built program")
    p.add_argument("--count", type=int, default=1000)
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--timeout", type=int, default=120, help="seconds one run may take")
    p.add_argument("--keep", help="folder that receives the failing walls")
    p.add_argument("--wild", action="store_true",
                   help="walls of any values within the bounds, not plausible ones")
    p.add_argument("--runaway", action="store_true",
                   help="walls and layer files past the value or the output bound")
    args = p.parse_args(argv)
    twall = os.path.abspath(args.twall)

    seeds = [None] + list(range(args.first_seed, args.first_seed + args.count))
    failures = 0
    keep = args.keep
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(run_one, twall, seed, args.timeout, args.wild, args.runaway)
                for seed in seeds]
        for job in jobs:
            seed, description, problems, folder = job.result()
            name = "largest" if seed is None else "seed %d" % seed
            if problems:
                failures += 1
                if keep is None:
                    keep = tempfile.mkdtemp(prefix="twall-failed-walls-")
                os.makedirs(keep, exist_ok=True)
                kept = os.path.join(keep, "largest" if seed is None else "seed-%d" % seed)
                shutil.rmtree(kept, ignore_errors=True)
                shutil.move(folder, kept)
                print("FAIL %s: %s" % (name, description))
                for problem in problems[:10]:
                    print("    " + problem)
                print("    files: %s" % kept)
            else:
                shutil.rmtree(folder, ignore_errors=True)
    print("%d of %d walls passed" % (len(seeds) - failures, len(seeds)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
