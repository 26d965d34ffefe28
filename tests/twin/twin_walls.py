"""Tall walls for the comparison at 1:100: random walls up to 5000 wide and
7000 high with strips of 500 to 1000, and the corners of that range.

The walls are those of tools/random_wall.py (its record and its plausible
bar groups) with the concrete of a tall wall and stem zones that reach the
top of the stem, as the example's do.
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)

import random_wall  # noqa: E402

WIDEST = 5000
HIGHEST = 7000


class _Described:
    """A wall with a description that names its size, not the 1:50 verdict."""

    def __init__(self, wall):
        self.wall = wall

    def text(self):
        return self.wall.text()

    def describe(self):
        w = self.wall
        return "width %s height %s strips %s + %s" % (
            random_wall.number(w.width()), random_wall.number(w.total_height()),
            random_wall.number(w.left), random_wall.number(w.right))


def layer_bytes(wall):
    with open(random_wall.EXAMPLE_LAYERS, "rb") as f:
        return f.read()


def _fill_stem(w, rng):
    """Horizontal stem bars in two zones up to the stem top, ties between."""
    rise = w.total_height() - w.covers[1] - w.top_cover
    for g in ("w3", "w4"):
        zones, diameters, pitches, counts = w.groups[g]
        p1 = float(rng.choice([125, 150, 200, 250]))
        p2 = float(rng.choice([200, 250, 300]))
        n1 = max(1, int(rise * 0.6 // p1))
        n2 = max(1, int((rise - n1 * p1) // p2))
        d = rng.choice(random_wall.TABLE_DIAMETERS[:5])
        w.groups[g] = [2, [d, d, 0, 0, 0], [p1, p2, 0.0, 0.0, 0.0], [n1, n2, 0, 0, 0]]


def _sized(rng, width, height):
    w = random_wall.plausible(rng)
    w.stem = float(rng.choice(range(300, 801, 50)))
    w.footing = float(rng.choice(range(500, 1201, 50)))
    w.height = height - w.footing
    w.toe = float(round(max(300.0, (width - w.stem) * rng.uniform(0.2, 0.4)) / 50) * 50)
    w.heel = width - w.toe - w.stem
    w.left = float(rng.choice(range(500, 1001, 100)))
    w.right = float(rng.choice(range(500, 1001, 100)))
    _fill_stem(w, rng)
    return w


def tall_wall(seed):
    """A random wall that needs 1:100: higher than 3500 or wider than 2500."""
    rng = random.Random("tall %d" % seed)
    height = float(rng.choice(range(3600, HIGHEST + 1, 100)))
    width = float(rng.choice(range(2000, WIDEST + 1, 50)))
    return _Described(_sized(rng, width, height))


def corner_walls():
    """The corners of the range of 1:100, the edges of 1:50 that fit decides
    on, and the walls just past the limits of 1:100."""
    walls = []
    for i, (width, height) in enumerate([
            (WIDEST, HIGHEST), (WIDEST, 3600.0), (2000.0, HIGHEST), (2500.0, 3500.0),
            (2500.5, 3500.0), (2500.0, 3500.5), (WIDEST + 0.5, HIGHEST),
            (WIDEST, HIGHEST + 0.5)]):
        rng = random.Random("corner %d" % i)
        w = _sized(rng, width, height)
        for strip in ("left", "right"):
            setattr(w, strip, float(rng.choice([500, 1000])))
        walls.append(("corner %d" % i, _Described(w)))
    return walls
