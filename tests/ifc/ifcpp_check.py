#!/usr/bin/env python3
"""The IFC4 model read back by Debian's IFC++ (tests/ifc/ifcpp_read.cpp).

For the example, random walls and a road of three of them, written with
--schema IFC4: IFC++ loads every entity of the file, says nothing while it
reads, and finds every product below the project. What it makes of the
IFC4X3_ADD2 file of the example is printed, not judged: it knows no 4.3.
Ends 77 (skipped) with a message where the reader was not built.

  ifcpp_check.py --twall TWALL --reader READER --work DIR [--seeds A:B]
"""
import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--twall", required=True)
    p.add_argument("--reader", default="")
    p.add_argument("--work", required=True)
    p.add_argument("--seeds", default="0:20")
    a = p.parse_args()
    if not a.reader:
        print("skipped: IFC++ was not found when this tree was configured "
              "(Debian: apt-get install libifcplusplus-dev libboost-dev)")
        return 77
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    walls = []
    example = os.path.join(a.work, "example")
    os.makedirs(example)
    for f in ("tempoT.dat", "GasouT.dat"):
        shutil.copy(os.path.join(ROOT, "examples", "basic", f), example)
    walls.append(example)
    first, last = (int(v) for v in a.seeds.split(":"))
    for seed in range(first, last):
        d = os.path.join(a.work, "seed%d" % seed)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "random_wall.py"), "--seed", str(seed),
                        "--out", d], check=True)
        walls.append(d)

    passed = failed = 0
    models = []
    for d in walls:
        out = os.path.join(d, "ifc4.ifc")
        r = subprocess.run([a.twall, "ifc", d, "--schema", "IFC4", "-o", out], capture_output=True)
        if r.returncode == 1 and not os.path.exists(out):
            continue  # a refused design gets no model
        if r.returncode != 0:
            print("FAIL %s: ifc ended %d" % (d, r.returncode))
            failed += 1
            continue
        models.append((os.path.basename(d), out))
    drawn = [os.path.join(a.work, name) for name, _ in models][:3]
    lengths = os.path.join(a.work, "lengths.csv")
    with open(lengths, "w") as f:
        f.write("wall,length_m,station_m\n")
        for i, d in enumerate(drawn):
            f.write("%s,%s,\n" % (os.path.basename(d), ("12.5", "0.5", "7.25")[i]))
    road = os.path.join(a.work, "road.ifc")
    r = subprocess.run([a.twall, "ifc", *drawn, "--length", lengths, "--schema", "IFC4", "-o", road],
                       capture_output=True)
    if r.returncode != 0:
        print("FAIL road: ifc ended %d: %s" % (r.returncode, r.stderr.decode()))
        failed += 1
    else:
        models.append(("road", road))
    for name, path in models:
        r = subprocess.run([a.reader, path], capture_output=True, text=True)
        if r.returncode == 0:
            passed += 1
        else:
            failed += 1
            print("FAIL %s: %s %s" % (name, r.stdout.strip(), r.stderr.strip()))
        if name in ("example", "road"):
            print("%s (IFC4): %s" % (name, r.stdout.strip()))
    newer = os.path.join(example, "ifc4x3.ifc")
    subprocess.run([a.twall, "ifc", example, "-o", newer], check=True)
    r = subprocess.run([a.reader, newer], capture_output=True, text=True)
    print("example (IFC4X3_ADD2), not judged: %s" % r.stdout.strip())
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
