#!/usr/bin/python3
"""Random plausible retaining walls for twall, seeded and repeatable.

    random_wall.py --seed 7 --out DIR        tempoT.dat and GasouT.dat in DIR
    random_wall.py --largest --out DIR       the largest wall this generator makes
    random_wall.py --seed 7 --describe       what wall seed 7 is, without writing
    random_wall.py --seed 7 --runaway --out DIR   a wall that asks for too much
    random_wall.py --seed 7 --fitted 100 --out DIR  the wall, its spacings fitted

Dimensions, covers, zones, diameters, pitches and counts lie in the ranges
real walls use, and no value stands in a zone the drawing never draws (W1
has one zone, W2 and W5 two); about half of the walls also carry one or two edge values:
zero counts, a toe of exactly 1000 or 999.9, an F1 pitch of 125, 250 or
another value, widths and heights at and over the 2500 / 3500 limits, zone
counts of 0 and above 5, and diameters outside the unit-mass table. The
layer file is the bundled example's.

A runaway wall (--runaway) is a plausible wall that asks for more than the
program gives: a value past -1000000 ... 1000000 (or one exactly at the
bound, which is drawn), a count of bars within the bound that would write
far past the 64 MiB output bound, two counts that multiply in the stem
elevation, or a layer file that announces millions of layers. The
expected outcome follows the program's order: a LAYER table past the output
bound is refused before anything else, then the width, the height, the
values, and last the drawing past the output bound.

Standard library only, so that /usr/bin/python3 runs it anywhere.
"""

import argparse
import os
import random
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE_LAYERS = os.path.join(ROOT, "examples", "basic", "GasouT.dat")

WIDTH_LIMIT = 2500
HEIGHT_LIMIT = 3500
# No number of the design may lie outside -VALUE_BOUND ... VALUE_BOUND.
VALUE_BOUND = 1000000

# The diameters the unit-mass table knows, and a few it does not.
TABLE_DIAMETERS = [13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51]
OTHER_DIAMETERS = [0, 6, 10, 20, 57]
PITCHES = [100, 125, 150, 200, 250, 300]

# File order of the eleven bar groups.
GROUPS = ["f1", "f2", "f3", "f4", "f5", "f6", "w1", "w2", "w3", "w4", "w5"]
# The zones of each group some picture or table reads a value of, zones 1
# to this: W1 draws zone 1 only, F4 and F6 all five. A plausible wall
# writes nothing past them, as an engineer who knows the drawing does.
DRAWN_ZONES = {"f1": 3, "f2": 5, "f3": 2, "f4": 5, "f5": 3, "f6": 5,
               "w1": 1, "w2": 2, "w3": 3, "w4": 3, "w5": 2}

EDGES = [
    "zero_counts",
    "toe_1000",
    "toe_999.9",
    "f1_pitch_125",
    "f1_pitch_250",
    "f1_pitch_other",
    "width_at_limit",
    "width_over_limit",
    "height_at_limit",
    "height_over_limit",
    "zone_count_0",
    "zone_count_over_5",
    "diameter_outside_table",
    "zero_dimensions",
]


def number(v):
    """A value as the design file writes it: whole numbers without decimals,
    anything else as the shortest text that reads back as the same double."""
    if isinstance(v, int):
        return str(v)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    return repr(v)


class Wall:
    """One design: the fields of tempoT.dat, in file order."""

    def __init__(self):
        self.toe = self.stem = self.heel = 0.0
        self.height = self.footing = 0.0
        self.left = self.right = 0.0
        self.covers = [0.0] * 6  # bottom, top, front, back, toe end, heel end
        self.top_cover = 0.0
        # group -> [zoneCount, diameters[5], pitches[5], counts[5]]
        self.groups = {g: [0, [0] * 5, [0.0] * 5, [0] * 5] for g in GROUPS}
        self.ties = [13, 13, 0, 0]
        self.edges = []
        # The bytes of GasouT.dat; None for the bundled example's.
        self.layers = None
        # What a runaway wall knows of its output: the LAYER table alone
        # passes the output bound, or the drawing does.
        self.layers_past_output_bound = False
        self.drawing_past_output_bound = False

    def width(self):
        return self.toe + self.stem + self.heel

    def total_height(self):
        return self.footing + self.height

    def values(self):
        """Every number of the design file, in file order."""
        return [v for row in self.rows() for v in row]

    def expected_status(self):
        """(1, the refusal: "width", "height", "values" or "output") or
        (0, None), in the order the program meets them: the LAYER table is
        written before the design is looked at."""
        if self.layers_past_output_bound:
            return 1, "output"
        if self.width() > WIDTH_LIMIT:
            return 1, "width"
        if self.total_height() > HEIGHT_LIMIT:
            return 1, "height"
        if any(not -VALUE_BOUND <= v <= VALUE_BOUND for v in self.values()):
            return 1, "values"
        if self.drawing_past_output_bound:
            return 1, "output"
        return 0, None

    def rows(self):
        rows = [
            [self.toe, self.stem, self.heel],
            [self.height, self.footing],
            [self.left, self.right],
            list(self.covers),
            [self.top_cover],
        ]
        for g in GROUPS:
            zones, diameters, pitches, counts = self.groups[g]
            rows += [[zones], diameters, pitches, counts]
        rows.append(self.ties)
        return rows

    def text(self):
        return "".join(",".join(number(v) for v in row) + "\r\n" for row in self.rows())

    def describe(self):
        status, limit = self.expected_status()
        return "width %s height %s edges [%s] expect %d%s" % (
            number(self.width()), number(self.total_height()), ", ".join(self.edges), status,
            " (%s)" % limit if limit else "")


def plausible(rng):
    w = Wall()
    w.stem = float(rng.choice(range(200, 601, 50)))
    w.toe = float(rng.choice(range(300, 1201, 50)))
    # Walls fit the sheet unless an edge value says otherwise.
    w.heel = float(rng.choice(range(300, max(350, int(WIDTH_LIMIT - w.toe - w.stem) + 1), 50)))
    w.footing = float(rng.choice(range(300, 801, 50)))
    w.height = float(rng.choice(range(500, 3001, 100)))
    if w.total_height() > HEIGHT_LIMIT:
        w.height = HEIGHT_LIMIT - w.footing
    w.left = float(rng.choice([500, 750, 1000, 1250, 1500]))
    w.right = float(rng.choice([500, 750, 1000, 1250, 1500]))
    w.covers = [float(rng.choice([70, 80, 100, 120])) for _ in range(6)]
    w.top_cover = float(rng.choice([50, 70, 100]))
    for g in GROUPS:
        zones = rng.randint(1, 5)
        d = rng.choice(TABLE_DIAMETERS[:6])
        diameters = [d if k < zones else 0 for k in range(5)]
        if zones > 1 and rng.random() < 0.3:
            diameters[1] = rng.choice(TABLE_DIAMETERS)
        pitches = [float(rng.choice(PITCHES)) if k < zones else 0.0 for k in range(5)]
        counts = [rng.randint(1, 10) if k < zones else 0 for k in range(5)]
        # Drawn as above and then cut to the zones drawn, so that every
        # seed keeps the rest of its wall.
        drawn = DRAWN_ZONES[g]
        for values in (diameters, pitches, counts):
            values[drawn:] = [0] * (5 - drawn)
        w.groups[g] = [min(zones, drawn), diameters, pitches, counts]
    w.groups["f1"][2][0] = float(rng.choice([125, 250]))
    w.ties = [13, rng.choice([13, 16]), rng.randint(0, 8), 0]
    return w


def apply_edge(w, edge, rng):
    w.edges.append(edge)
    if edge == "zero_counts":
        for g in rng.sample(GROUPS, rng.randint(1, 4)):
            w.groups[g][3] = [0] * 5
    elif edge == "toe_1000":
        w.toe = 1000.0
    elif edge == "toe_999.9":
        w.toe = 999.9
    elif edge == "f1_pitch_125":
        w.groups["f1"][2][0] = 125.0
    elif edge == "f1_pitch_250":
        w.groups["f1"][2][0] = 250.0
    elif edge == "f1_pitch_other":
        w.groups["f1"][2][0] = float(rng.choice([100, 150, 200, 124.9, 250.5, 300]))
    elif edge == "width_at_limit":
        w.heel = WIDTH_LIMIT - w.toe - w.stem
    elif edge == "width_over_limit":
        w.heel = WIDTH_LIMIT - w.toe - w.stem + rng.choice([0.1, 1.0, 50.0, 1000.0])
    elif edge == "height_at_limit":
        w.height = HEIGHT_LIMIT - w.footing
    elif edge == "height_over_limit":
        w.height = HEIGHT_LIMIT - w.footing + rng.choice([0.1, 1.0, 100.0])
    elif edge == "zone_count_0":
        for g in rng.sample(GROUPS, rng.randint(1, 3)) + ["f4", "f6"][: rng.randint(0, 2)]:
            w.groups[g][0] = 0
    elif edge == "zone_count_over_5":
        for g in rng.sample(GROUPS, rng.randint(1, 3)) + ["f4", "f6"][: rng.randint(0, 2)]:
            w.groups[g][0] = rng.choice([6, 7, 10, 99])
    elif edge == "diameter_outside_table":
        for g in rng.sample(GROUPS, rng.randint(1, 3)):
            w.groups[g][1][rng.randint(0, 1)] = rng.choice(OTHER_DIAMETERS)
        if rng.random() < 0.3:
            w.ties[1] = rng.choice(OTHER_DIAMETERS)
    elif edge == "zero_dimensions":
        for field in rng.sample(["toe", "stem", "heel", "height", "footing"], rng.randint(1, 2)):
            setattr(w, field, 0.0)


def random_wall(seed):
    """The wall of one seed: the same seed always gives the same wall."""
    rng = random.Random(seed)
    w = plausible(rng)
    roll = rng.random()
    edges = 0 if roll < 0.5 else (1 if roll < 0.85 else 2)
    for edge in rng.sample(EDGES, edges):
        apply_edge(w, edge, rng)
    return w


def wild_wall(seed):
    """Not a plausible wall: any value the program promises to survive,
    lengths within a million millimetres either way, counts, zone counts
    and diameters within a few hundred. Most of these are refused by the
    limits; those that pass draw with odd and negative values. A heel or a
    stem height that brings a wall within the width or height limit may
    lie past the value bound, which refuses it."""
    rng = random.Random(seed)
    w = Wall()

    def length():
        pick = rng.random()
        if pick < 0.2:
            return 0.0
        if pick < 0.5:
            return float(rng.randint(-1000, 3000))
        if pick < 0.8:
            return round(rng.uniform(-1e6, 1e6), rng.randint(0, 3))
        return rng.choice([1e6, -1e6, 0.5, -0.5, 1e-300, 999.9, 1000.0, 2500.0])

    def small():
        return rng.choice([0, 0, 1, -1, rng.randint(-300, 300), rng.randint(-20, 60)])

    w.toe, w.stem, w.heel = length(), length(), length()
    w.height, w.footing = length(), length()
    # Keep about half of them within the limits, or nothing would be drawn.
    if rng.random() < 0.5 and w.width() > WIDTH_LIMIT:
        w.heel = WIDTH_LIMIT - w.toe - w.stem - abs(length())
    if rng.random() < 0.5 and w.total_height() > HEIGHT_LIMIT:
        w.height = HEIGHT_LIMIT - w.footing - abs(length())
    w.left, w.right = length(), length()
    w.covers = [length() for _ in range(6)]
    w.top_cover = length()
    for g in GROUPS:
        w.groups[g] = [small(), [small() for _ in range(5)], [length() for _ in range(5)],
                       [small() for _ in range(5)]]
    w.ties = [small(), small(), small(), small()]
    w.edges = ["wild"]
    return w


def largest_wall():
    """Every range at its top: the widest and highest wall that still draws,
    five zones everywhere, the largest counts and the smallest pitch."""
    w = Wall()
    w.toe, w.stem, w.heel = 1200.0, 600.0, 700.0
    w.footing, w.height = 800.0, 2700.0
    w.left = w.right = 1500.0
    w.covers = [70.0] * 6
    w.top_cover = 50.0
    for g in GROUPS:
        w.groups[g] = [5, [51] * 5, [100.0] * 5, [10] * 5]
    w.groups["f1"][2][0] = 125.0
    w.ties = [13, 51, 8, 0]
    w.edges = ["largest"]
    return w


# ---- runaway walls ----

HEADER_FIELDS = ["toe", "stem", "heel", "height", "footing", "left", "right"] + [
    "covers[%d]" % k for k in range(6)] + ["top_cover"]
FIELD_COUNT = len(HEADER_FIELDS) + 16 * len(GROUPS) + 4


def field_name(i):
    """The name of value i of the design file, in file order."""
    if i < len(HEADER_FIELDS):
        return HEADER_FIELDS[i]
    i -= len(HEADER_FIELDS)
    if i < 16 * len(GROUPS):
        g, k = GROUPS[i // 16], i % 16
        if k == 0:
            return g + ".zones"
        part, zone = [("diameter", k), ("pitch", k - 5), ("count", k - 10)][(k - 1) // 5]
        return "%s.%s[%d]" % (g, part, zone)
    return "ties[%d]" % (i - 16 * len(GROUPS))


def field_kind(i):
    """"length", "zones", "diameter", "pitch", "count" or "tie"."""
    if i < len(HEADER_FIELDS):
        return "length"
    i -= len(HEADER_FIELDS)
    if i >= 16 * len(GROUPS):
        return "tie"
    k = i % 16
    return "zones" if k == 0 else ["diameter", "pitch", "count"][(k - 1) // 5]


def set_value(w, i, v):
    """Sets value i of the design file, in file order."""
    if i < len(HEADER_FIELDS):
        name = HEADER_FIELDS[i]
        if name.startswith("covers"):
            w.covers[int(name[7])] = v
        else:
            setattr(w, name, v)
        return
    i -= len(HEADER_FIELDS)
    if i >= 16 * len(GROUPS):
        w.ties[i - 16 * len(GROUPS)] = v
        return
    group, k = w.groups[GROUPS[i // 16]], i % 16
    if k == 0:
        group[0] = v
    else:
        group[1 + (k - 1) // 5][(k - 1) % 5] = v


# Counts of one zone that wrote past the output bound in every plausible
# wall tried from 500000 bars on: each bar of these is drawn, or its pitch
# chained, once or more. Other zones' bars are drawn only when the zone is
# in use, or take fewer bytes.
RUNAWAY_COUNTS = [("f1", 1), ("f2", 1), ("f3", 1), ("f4", 4), ("f4", 5), ("f5", 1), ("f5", 2),
                  ("f6", 1), ("f6", 2), ("f6", 3), ("f6", 4), ("f6", 5), ("w1", 1), ("w2", 1),
                  ("w3", 1), ("w3", 2), ("w4", 1), ("w4", 2), ("w5", 1)]
RUNAWAYS = ["value_past", "value_at_bound", "count", "counts_multiply", "layers_announced"]
# What can join a runaway to try the order of the refusals.
SECOND_RUNAWAYS = ["value_past", "layers_announced", "width_over_limit", "height_over_limit"]
# Announced layers enough for the LAYER table to pass 64 MiB whatever the
# layer file holds: every record takes at least 37 bytes.
RUNAWAY_LAYER_COUNT = 2000000


def past_value(rng, integer):
    if integer:
        return rng.choice([VALUE_BOUND + 1, -VALUE_BOUND - 1, 2147483647, -2147483648,
                           rng.choice([1, -1]) * rng.randint(VALUE_BOUND + 1, 2147483647)])
    return rng.choice([VALUE_BOUND + 0.5, -VALUE_BOUND - 0.5, 1000000.0000001, 1e308, -1e308,
                       rng.choice([1, -1]) * rng.uniform(1e6, 1e12)])


def runaway_layers(rng, count):
    """A layer file that announces count layers and holds few or none."""
    with open(EXAMPLE_LAYERS, "rb") as f:
        example = f.read().split(b"\r\n")
    shape = rng.choice(["example", "count_only", "few"])
    if shape == "example":
        lines = example[1:10]
    elif shape == "count_only":
        lines = []
    else:
        lines = [b"%d %d 0.0 %s" % (rng.randint(1, 7), rng.randint(0, 6), line.split()[-1])
                 for line in rng.sample(example[1:10], rng.randint(1, 5))]
    return b"\r\n".join([b"%d" % count] + lines) + b"\r\n", shape


def apply_runaway(w, kind, rng):
    if kind in ("width_over_limit", "height_over_limit"):
        apply_edge(w, kind, rng)
    elif kind == "value_past":
        i = rng.randrange(FIELD_COUNT)
        v = past_value(rng, field_kind(i) not in ("length", "pitch"))
        set_value(w, i, v)
        w.edges.append("%s %s=%s" % (kind, field_name(i), number(v)))
    elif kind == "value_at_bound":
        # Drawn as it stands: only a count or a diameter of a million
        # would run past the output bound.
        i = rng.randrange(FIELD_COUNT)
        integer = field_kind(i) not in ("length", "pitch")
        sign = -1 if field_kind(i) in ("count", "diameter") else rng.choice([1, -1])
        v = sign * VALUE_BOUND if integer else float(sign * VALUE_BOUND)
        set_value(w, i, v)
        w.edges.append("%s %s=%s" % (kind, field_name(i), number(v)))
    elif kind == "count":
        g, zone = rng.choice(RUNAWAY_COUNTS)
        v = rng.choice([VALUE_BOUND, rng.randint(800000, VALUE_BOUND)])
        w.groups[g][3][zone - 1] = v
        w.drawing_past_output_bound = True
        w.edges.append("%s %s.count[%d]=%d" % (kind, g, zone, v))
    elif kind == "counts_multiply":
        # Tie strokes stand in as many columns as W2 places bars and as
        # many rows as a quarter of the W4 bars.
        a, b = rng.randint(1, 2), rng.randint(1, 2)
        va, vb = rng.randint(3000, 6000), rng.randint(3000, 6000)
        w.groups["w2"][3][a - 1] = va
        w.groups["w4"][3][b - 1] = vb
        w.drawing_past_output_bound = True
        w.edges.append("%s w2.count[%d]=%d w4.count[%d]=%d" % (kind, a, va, b, vb))
    elif kind == "layers_announced":
        count = rng.choice([100000000, 2147483647,
                            rng.randint(RUNAWAY_LAYER_COUNT, 2147483647)])
        w.layers, shape = runaway_layers(rng, count)
        w.layers_past_output_bound = True
        w.edges.append("%s %d (%s)" % (kind, count, shape))


def runaway_wall(seed):
    """A plausible wall that asks for too much, with now and then a second
    excess that the program meets earlier or later."""
    rng = random.Random(seed)
    w = plausible(rng)
    kinds = [rng.choice(RUNAWAYS)]
    if rng.random() < 0.4:
        kinds.append(rng.choice(SECOND_RUNAWAYS))
    for kind in kinds:
        apply_runaway(w, kind, rng)
    return w


def write_wall(w, out_dir, text=None):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "tempoT.dat"), "w", newline="") as f:
        f.write(w.text() if text is None else text)
    if w.layers is None:
        shutil.copyfile(EXAMPLE_LAYERS, os.path.join(out_dir, "GasouT.dat"))
    else:
        with open(os.path.join(out_dir, "GasouT.dat"), "wb") as f:
            f.write(w.layers)


def fitted_text(text, spacing=100):
    """The design text with one spacing of "spacing" in every zone in use
    (F1 keeps its pitch, which the heel ties need) and ties of D13, as the
    plan and the tables draw them. The zones' spacings are drawn at random,
    1 to 10 of 100 to 300 mm whatever the member, so that nearly every wall
    puts bars past its strip, its footing or the top of its stem; fitted,
    most of them are walls the checker accepts, their bars as crowded as
    their diameters and the spacing make them."""
    lines = text.split("\r\n")
    for g in range(11):
        for line in (8 + 4 * g, 9 + 4 * g):
            pitch = line == 8 + 4 * g
            values = lines[line - 1].split(",")
            for k, v in enumerate(values):
                if float(v) != 0 and not (g == 0 and pitch and k == 0):
                    values[k] = str(spacing) if pitch else "1"
            lines[line - 1] = ",".join(values)
    ties = lines[49].split(",")
    lines[49] = ",".join(["13", "13"] + ties[2:])
    return "\r\n".join(lines)


def wall_of(seed, wild=False, runaway=False):
    """The wall of one seed in the mode asked for."""
    if runaway:
        return runaway_wall(seed)
    return wild_wall(seed) if wild else random_wall(seed)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--seed", type=int, default=0)
    p.add_argument("--largest", action="store_true", help="the largest wall instead of a seed's")
    p.add_argument("--wild", action="store_true",
                   help="any values within the bounds the program must survive")
    p.add_argument("--runaway", action="store_true",
                   help="a wall past the value bound or the output bound")
    p.add_argument("--out", help="folder to write tempoT.dat and GasouT.dat into")
    p.add_argument("--describe", action="store_true", help="print what the wall is")
    p.add_argument("--fitted", type=int, metavar="SPACING",
                   help="one spacing of SPACING mm in every zone in use, and D13 ties")
    args = p.parse_args(argv)
    if args.largest:
        w = largest_wall()
    else:
        w = wall_of(args.seed, args.wild, args.runaway)
    if args.out:
        write_wall(w, args.out, fitted_text(w.text(), args.fitted) if args.fitted else None)
    if args.describe or not args.out:
        print(w.describe())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
