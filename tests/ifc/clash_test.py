#!/usr/bin/python3
"""The reinforcement cage of the IFC model has no hard clash: over the
example, walls an engineer would draw (1.5 to 3.4 m high, toe and heel in
proportion, covers 50 to 100) and the random walls on which `twall check`
finds no error, no two bars' swept disks overlap by more than 0.5 mm, and
every mark has as many bars as the fabrication table counts.

    clash_test.py --twall TWALL --work DIR [--seeds A:B] [--crowded A:B] [--report]

--crowded fits the random walls of those seeds at a pitch of 50 whatever
check says of them as drawn: horizontal bars close above one another.

--report prints the clashes of every wall (and passes), for measuring a
build that still has them.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
import clash_check  # noqa: E402
import random_wall  # noqa: E402

TOLERANCE = 0.5


def round_to(v, step):
    return int(step * round(v / step))


def engineer_wall(height, cover, main, ends, change=None):
    """The design of a wall of footing + stem = height (mm): the footing
    about a sixth of it, the stem 300 to 400 thick, the base 0.65 of the
    height (1200 at least) with a toe of a sixth; all covers "cover", the second covers of
    the stem faces "ends" more; main bars of "main" mm at 250, the others
    D13 at 250."""
    D = max(300, round_to(height / 6, 50))
    H = height - D
    T = max(300, min(400, round_to(height / 9, 50)))
    Bt = max(300, round_to(height / 6, 50))
    Bh = min(2500, max(1200, round_to(0.65 * height, 50))) - Bt - T
    width = Bt + T + Bh
    c = cover
    # The horizontal stem bars from the footing's top layer (c under the
    # top of the footing) up to the stem's top cover and "ends" more.
    rise = H - ends
    m1 = max(2, int(rise // 250) - 2)
    m2 = 2
    p2 = 5 * int((rise - m1 * 250) / m2 // 5)
    # The distribution bars across the footing: five zones from the side
    # cover, 200 at the ends and 250 between.
    span = width - 2 * c
    inner = span - 2 * 400
    n3 = max(0, int(inner // 250) - 4)
    rest = inner - n3 * 250
    n2 = max(0, int(rest // 500))
    dist = [(13, 200, 2), (13, 250, n2), (13, 250, n3), (13, 250, n2), (13, 200, 2)]
    # F5 over the toe, two zones.
    toe = Bt - c
    f5 = [(13, 250, max(1, int(toe // 250) - 1)), (13, 250, 1)]

    def group(zones):
        zones = zones + [(0, 0, 0)] * (5 - len(zones))
        return [[len([z for z in zones if z[0]])], [z[0] for z in zones], [z[1] for z in zones],
                [z[2] for z in zones]]

    rows = [[Bt, T, Bh], [H, D], [1000, 1000], [c, c, c, c, c + ends, c + ends], [100]]
    for g in (
        group([(main, 250, 4)]),                       # F1
        group([(13, 250, 2), (13, 250, 2)]),           # F2
        group([(main, 250, 4), (main, 250, 0)]),       # F3
        group(dist),                                   # F4
        group(f5),                                     # F5
        group(dist),                                   # F6
        group([(main, 250, 4)]),                       # W1
        group([(13, 250, 4), (13, 250, 0)]),           # W2
        group([(13, 250, m1), (13, p2, m2)]),          # W3
        group([(13, 250, m1), (13, p2, m2)]),          # W4
        group([(13, 250, 4), (13, 250, 4)]),           # W5
    ):
        rows.extend(g)
    rows.append([13, 13, 4, 0])
    assert len(rows) == 50
    for line, values in (change or {}).items():
        rows[line - 1] = values
    return "".join(",".join(str(v) for v in row) + "\r\n" for row in rows)


# Five heights over the range, each with its own covers and bars.
ENGINEER_WALLS = [
    (1500, 50, 13, 30),
    (2000, 70, 16, 30),
    (2500, 100, 16, 0),
    (3000, 70, 19, 30),
    (3400, 100, 19, 30),
    (2800, 60, 16, 40),
    # A footing so thin that F3's hook reaches the top layer.
    (2250, 75, 22, 20),
    # The horizontal stem bars a diameter outside the vertical ones.
    (3200, 50, 16, 0),
]

# Walls of the same kind with lines of the design changed (line: values):
# back vertical bars of D25 at 150 among footing bars at 250, which no one
# move of the row clears (a toe long enough for F1 of D25); a top cover over the bottom cover and a diameter,
# which puts F6 over F3; a stem of 250 with covers of 120 and D29
# horizontal bars, which stand outside the vertical bars 10 apart and leave
# a D22 cap bar no room for a leg between them.
CHANGED_WALLS = [
    ("w1-at-150", (2600, 70, 25, 40),
     {1: [650, 300, 750], 31: [25, 0, 0, 0, 0], 32: [150, 0, 0, 0, 0], 33: [6, 0, 0, 0, 0]}),
    ("f6-over-f3", (2400, 70, 19, 30), {4: [70, 90, 70, 70, 100, 100]}),
    ("thin-stem", (2000, 70, 16, 50),
     {1: [500, 250, 650], 4: [70, 100, 120, 120, 120, 120], 39: [29, 29, 0, 0, 0], 43: [29, 29, 0, 0, 0],
      47: [22, 22, 0, 0, 0]}),
]

# Random walls past the seeds' range whose crowded cages take more than one
# move per way, fitted: a bar caught between two others, which neither
# order of its two moves clears (751 and 1858: a horizontal bar between a
# vertical bar and the end of F2; 977, 980, 1348, 1641, 1883); a vertical
# bar that must clear a bottom bar under its anchored leg and a top bar
# beside it (662); a vertical bar stepping along the wall onto the end of a
# horizontal bar (1007, 1178, 1944); horizontal bars of the two faces that
# leave the cap bar no room between them (629, 1696); F2's hook on a bottom
# bar (1504).
HARD_SEEDS = [629, 662, 751, 977, 980, 1007, 1178, 1348, 1504, 1641, 1696, 1858, 1883, 1944]


def run(twall, *args):
    return subprocess.run([twall, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def check_errors(twall, folder):
    r = run(twall, "check", folder, "--format", "json", "--lang", "en")
    try:
        return [f for f in json.loads(r.stdout or b"[]") if f["severity"] == "error"]
    except ValueError:
        return [{"text": "check printed no JSON"}]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--twall", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--seeds", default="0:40")
    p.add_argument("--crowded", default="0:0")
    p.add_argument("--report", action="store_true")
    a = p.parse_args()
    os.makedirs(a.work, exist_ok=True)
    layers = os.path.join(ROOT, "examples", "basic", "GasouT.dat")

    walls = []
    example = os.path.join(a.work, "example")
    shutil.rmtree(example, ignore_errors=True)
    os.makedirs(example)
    for f in ("tempoT.dat", "GasouT.dat"):
        shutil.copy(os.path.join(ROOT, "examples", "basic", f), example)
    walls.append(("example", example, True, None))
    engineer = [("wall%d-c%d-d%d" % w[:3], w, None) for w in ENGINEER_WALLS] + CHANGED_WALLS
    for name, (height, cover, main_d, ends), change in engineer:
        folder = os.path.join(a.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "tempoT.dat"), "w", newline="") as f:
            f.write(engineer_wall(height, cover, main_d, ends, change))
        shutil.copy(layers, folder)
        walls.append((name, folder, True, None))
    first, last = (int(v) for v in a.seeds.split(":"))
    for seed in list(range(first, last)) + [s for s in HARD_SEEDS if not first <= s < last]:
        folder = os.path.join(a.work, "seed%d" % seed)
        shutil.rmtree(folder, ignore_errors=True)
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "random_wall.py"),
                        "--seed", str(seed), "--out", folder], check=True,
                       stdout=subprocess.DEVNULL)
        walls.append(("seed%d" % seed, folder, False, None))
    first, last = (int(v) for v in a.crowded.split(":"))
    for seed in range(first, last):
        folder = os.path.join(a.work, "crowded%d" % seed)
        shutil.rmtree(folder, ignore_errors=True)
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "random_wall.py"),
                        "--seed", str(seed), "--out", folder], check=True,
                       stdout=subprocess.DEVNULL)
        walls.append(("crowded%d" % seed, folder, False, 50))

    failures = 0
    checked = 0
    for name, folder, must, spacing in walls:
        errors = check_errors(a.twall, folder) if spacing is None else ["fit"]
        if errors and not must:
            design = os.path.join(folder, "tempoT.dat")
            with open(design, newline="") as f:
                text = f.read()
            with open(design, "w", newline="") as f:
                f.write(random_wall.fitted_text(text, spacing or 100))
            errors = check_errors(a.twall, folder)
        if errors:
            # A wall an engineer would draw is one the checker accepts.
            if must:
                print("FAIL %s: check finds %s" % (name, errors[0]["text"]))
                failures += 1
            continue
        ifc = os.path.join(folder, "model.ifc")
        r = run(a.twall, "ifc", folder, "-o", ifc)
        if r.returncode != 0:
            print("FAIL %s: ifc ended %d: %s" % (name, r.returncode, r.stderr.decode()))
            failures += 1
            continue
        q = json.loads(run(a.twall, "quantities", folder, "--format", "json").stdout)
        bars = clash_check.Model(clash_check.read_step(ifc)).bars()
        checked += 1
        for mark, row in q["bars"].items():
            count = sum(1 for b in bars if b[1] == mark)
            if count != max(row["count"], 0):
                print("FAIL %s: %s has %d bars, the table %d" % (name, mark, count, row["count"]))
                failures += 1
        found = clash_check.clashes(bars, TOLERANCE)
        pairs = {}
        for depth, i, j in found:
            key = "x".join(sorted((bars[i][1], bars[j][1])))
            count, deep = pairs.get(key, (0, 0.0))
            pairs[key] = (count + 1, max(deep, depth))
        summary = ", ".join("%s %d (%.1f)" % (k, c, d) for k, (c, d) in sorted(pairs.items()))
        if found:
            print("%s %s: %d bars, %d clashes, deepest %.2f mm: %s" % (
                "CLASHES" if a.report else "FAIL", name, len(bars), len(found), found[0][0], summary))
            if not a.report:
                failures += 1
        else:
            print("%s: %d bars, no clash" % (name, len(bars)))
    print("%d walls, %d without a check error modelled, %d failed" % (len(walls), checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
