#!/usr/bin/python3
"""A hard-clash check of the reinforcement in an IFC file, as a clash checker
reads it: every reinforcing bar is the disk of its swept-disk solid swept
along its directrix, placed by its chain of local placements; two bars clash
where their disks overlap by more than the tolerance.

    clash_check.py FILE.ifc [--tolerance 0.5] [--list N]

Prints one line per clash (the two bars' names and ids, how deep) up to
--list, then "N bars, M clashes, deepest D mm, by pair: W1xF1 12, ...";
exits 1 when there is a clash, 2 when the file holds something this reader
does not follow. Standard library only; reads the STEP text itself, with
no IFC library, so that it checks the file and not the writer's numbers.

The swept disk is read as the union of the disks' capsules over the
directrix' segments (round at the bends); a bar standing in the inside of
another's bend is then judged by its distance from the two legs.
"""

import argparse
import math
import re
import sys


class Unsupported(Exception):
    pass


# --- STEP reading -------------------------------------------------------

class Ref:
    __slots__ = ("n",)

    def __init__(self, n):
        self.n = n


class Typed:
    __slots__ = ("name", "value")

    def __init__(self, name, value):
        self.name = name
        self.value = value


TOKEN = re.compile(r"""\s*(?:
    (?P<ref>\#\d+)
  | (?P<str>'(?:[^']|'')*')
  | (?P<enum>\.[A-Z0-9_]+\.)
  | (?P<num>[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)
  | (?P<kw>[A-Z][A-Z0-9_]*)
  | (?P<p>[(),$*])
)""", re.X)


def parse_args(text):
    """The attribute list of one entity, "(...)", as nested Python lists."""
    stack = [[]]
    pending = None
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            if text[pos:].strip() == "":
                break
            raise Unsupported("cannot read: " + text[pos:pos + 40])
        pos = m.end()
        kind = m.lastgroup
        tok = m.group(kind)
        if kind == "ref":
            stack[-1].append(Ref(int(tok[1:])))
        elif kind == "str":
            stack[-1].append(tok[1:-1].replace("''", "'"))
        elif kind == "enum":
            stack[-1].append(tok)
        elif kind == "num":
            stack[-1].append(float(tok))
        elif kind == "kw":
            pending = tok
        elif tok == "(":
            stack.append([])
            stack[-1].append(pending)  # the type of a typed value, or None
            pending = None
        elif tok == ")":
            items = stack.pop()
            kind_name = items.pop(0)
            value = Typed(kind_name, items[0] if items else None) if kind_name else items
            stack[-1].append(value)
        elif tok == "$" or tok == "*":
            stack[-1].append(None)
    top = stack[0]
    if len(top) != 1 or not isinstance(top[0], list):
        raise Unsupported("an attribute list that does not close")
    return top[0]


ENTITY = re.compile(r"#(\d+)\s*=\s*([A-Z0-9_]+)\s*(\(.*\))\s*;\s*$", re.S)


def read_step(path):
    with open(path, encoding="latin-1") as f:
        text = f.read()
    data = text.split("DATA;", 1)
    if len(data) != 2:
        raise Unsupported("no DATA section")
    body = data[1].rsplit("ENDSEC;", 1)[0]
    entities = {}
    # Records end with ");" outside strings; split on ";" at line ends,
    # which is how every writer in use lays them out.
    for record in re.split(r";\s*\n", body):
        record = record.strip()
        if not record:
            continue
        m = ENTITY.match(record + ";")
        if not m:
            raise Unsupported("cannot read the record " + record[:60])
        entities[int(m.group(1))] = (m.group(2), parse_args(m.group(3)))
    return entities


# --- geometry -----------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(dot(a, a))
    if n == 0:
        raise Unsupported("a direction of no length")
    return (a[0] / n, a[1] / n, a[2] / n)


class Frame:
    """A rigid placement: p' = origin + x * ex + y * ey + z * ez."""

    def __init__(self, origin=(0.0, 0.0, 0.0), ex=(1.0, 0.0, 0.0), ey=(0.0, 1.0, 0.0),
                 ez=(0.0, 0.0, 1.0)):
        self.o, self.ex, self.ey, self.ez = origin, ex, ey, ez

    def apply(self, p):
        return tuple(self.o[i] + p[0] * self.ex[i] + p[1] * self.ey[i] + p[2] * self.ez[i]
                     for i in range(3))

    def turn(self, v):
        return tuple(v[0] * self.ex[i] + v[1] * self.ey[i] + v[2] * self.ez[i] for i in range(3))

    def then(self, inner):
        """This frame applied after "inner" (inner's coordinates into ours)."""
        return Frame(self.apply(inner.o), self.turn(inner.ex), self.turn(inner.ey),
                     self.turn(inner.ez))


class Model:
    def __init__(self, entities):
        self.e = entities

    def get(self, ref, *types):
        if not isinstance(ref, Ref) or ref.n not in self.e:
            raise Unsupported("a missing reference")
        name, args = self.e[ref.n]
        if types and name not in types:
            raise Unsupported("#%d is %s, not %s" % (ref.n, name, "/".join(types)))
        return name, args

    def point(self, ref):
        _, args = self.get(ref, "IFCCARTESIANPOINT")
        c = [float(v) for v in args[0]]
        return tuple(c + [0.0] * (3 - len(c)))

    def direction(self, ref):
        _, args = self.get(ref, "IFCDIRECTION")
        c = [float(v) for v in args[0]]
        return tuple(c + [0.0] * (3 - len(c)))

    def axis2(self, ref):
        _, args = self.get(ref, "IFCAXIS2PLACEMENT3D")
        origin = self.point(args[0])
        ez = unit(self.direction(args[1])) if args[1] is not None else (0.0, 0.0, 1.0)
        ref_x = self.direction(args[2]) if args[2] is not None else (1.0, 0.0, 0.0)
        if abs(dot(unit(ref_x), ez)) > 1 - 1e-12:
            ref_x = (1.0, 0.0, 0.0) if abs(ez[0]) < 0.9 else (0.0, 1.0, 0.0)
        ex = unit(sub(ref_x, tuple(dot(ref_x, ez) * c for c in ez)))
        ey = cross(ez, ex)
        return Frame(origin, ex, ey, ez)

    def placement(self, ref):
        frame = Frame()
        seen = 0
        while ref is not None:
            seen += 1
            if seen > 1000:
                raise Unsupported("a placement that places itself")
            _, args = self.get(ref, "IFCLOCALPLACEMENT")
            frame = self.axis2(args[1]).then(frame)
            ref = args[0]
        return frame

    def operator(self, ref):
        name, args = self.get(ref, "IFCCARTESIANTRANSFORMATIONOPERATOR3D")
        ex = unit(self.direction(args[0])) if args[0] is not None else (1.0, 0.0, 0.0)
        ey = unit(self.direction(args[1])) if args[1] is not None else (0.0, 1.0, 0.0)
        origin = self.point(args[2])
        scale = args[3] if args[3] is not None else 1.0
        ez = unit(self.direction(args[4])) if len(args) > 4 and args[4] is not None else cross(ex, ey)
        if scale != 1.0:
            raise Unsupported("a scaled mapped item")
        return Frame(origin, ex, ey, ez)

    def curve(self, ref):
        name, args = self.get(ref)
        if name == "IFCPOLYLINE":
            return [self.point(p) for p in args[0]]
        if name == "IFCINDEXEDPOLYCURVE":
            if args[1] is not None:
                raise Unsupported("an indexed polycurve with arcs")
            _, plist = self.get(args[0], "IFCCARTESIANPOINTLIST3D")
            return [tuple(float(c) for c in p) for p in plist[0]]
        raise Unsupported("a directrix of type " + name)

    def disks(self, item, frame, out):
        """Adds (radius, [points]) for every swept disk of a representation item."""
        name, args = self.get(item)
        if name in ("IFCSWEPTDISKSOLID", "IFCSWEPTDISKSOLIDPOLYGONAL"):
            if args[2] is not None or args[3] is not None or args[4] is not None:
                raise Unsupported("a swept disk with a hole or a trimmed directrix")
            out.append((float(args[1]), [frame.apply(p) for p in self.curve(args[0])]))
        elif name == "IFCMAPPEDITEM":
            _, rmap = self.get(args[0], "IFCREPRESENTATIONMAP")
            origin = self.axis2(rmap[0]) if self.e[rmap[0].n][0] == "IFCAXIS2PLACEMENT3D" else Frame()
            target = self.operator(args[1])
            # Origin's coordinates into the target's, then into the product's.
            inverse = invert(origin)
            _, rep = self.get(rmap[1], "IFCSHAPEREPRESENTATION")
            for sub_item in rep[3]:
                self.disks(sub_item, frame.then(target.then(inverse)), out)
        else:
            raise Unsupported("a bar shape of type " + name)

    def bars(self):
        found = []
        for n, (name, args) in sorted(self.e.items()):
            if name != "IFCREINFORCINGBAR":
                continue
            frame = self.placement(args[5])
            shapes = []
            if args[6] is not None:
                _, pds = self.get(args[6], "IFCPRODUCTDEFINITIONSHAPE")
                for rep_ref in pds[2]:
                    _, rep = self.get(rep_ref, "IFCSHAPEREPRESENTATION")
                    if rep[1] != "Body":
                        continue
                    for item in rep[3]:
                        self.disks(item, frame, shapes)
            found.append((n, args[2] or "", shapes))
        return found


def invert(f):
    # Rows of the rotation are the columns of the inverse.
    ex = (f.ex[0], f.ey[0], f.ez[0])
    ey = (f.ex[1], f.ey[1], f.ez[1])
    ez = (f.ex[2], f.ey[2], f.ez[2])
    r = Frame((0.0, 0.0, 0.0), ex, ey, ez)
    o = r.turn(f.o)
    return Frame((-o[0], -o[1], -o[2]), ex, ey, ez)


def segment_distance(p1, q1, p2, q2):
    """The least distance between the segments p1q1 and p2q2."""
    d1, d2, r = sub(q1, p1), sub(q2, p2), sub(p1, p2)
    a, e, f = dot(d1, d1), dot(d2, d2), dot(d2, r)
    if a <= 1e-12 and e <= 1e-12:
        return math.sqrt(dot(r, r))
    if a <= 1e-12:
        s, t = 0.0, min(max(f / e, 0.0), 1.0)
    else:
        c = dot(d1, r)
        if e <= 1e-12:
            t, s = 0.0, min(max(-c / a, 0.0), 1.0)
        else:
            b = dot(d1, d2)
            denom = a * e - b * b
            s = min(max((b * f - c * e) / denom, 0.0), 1.0) if denom > 1e-9 * a * e else 0.0
            t = (b * s + f) / e
            if t < 0.0:
                t, s = 0.0, min(max(-c / a, 0.0), 1.0)
            elif t > 1.0:
                t, s = 1.0, min(max((b - c) / a, 0.0), 1.0)
    c1 = (p1[0] + d1[0] * s, p1[1] + d1[1] * s, p1[2] + d1[2] * s)
    c2 = (p2[0] + d2[0] * t, p2[1] + d2[1] * t, p2[2] + d2[2] * t)
    w = sub(c1, c2)
    return math.sqrt(dot(w, w))


def clashes(bars, tolerance):
    """(depth, bar a, bar b) of every pair whose disks overlap by more than tolerance."""
    segments = []  # (lo, hi, radius, p, q, bar index)
    for i, (_, _, shapes) in enumerate(bars):
        for radius, pts in shapes:
            for p, q in zip(pts, pts[1:]):
                lo = tuple(min(p[k], q[k]) - radius for k in range(3))
                hi = tuple(max(p[k], q[k]) + radius for k in range(3))
                segments.append((lo, hi, radius, p, q, i))
    segments.sort(key=lambda s: s[0][0])
    deepest = {}
    active = []
    for s in segments:
        active = [a for a in active if a[1][0] + tolerance >= s[0][0]]
        for a in active:
            if a[5] == s[5]:
                continue
            if any(a[1][k] + tolerance < s[0][k] or s[1][k] + tolerance < a[0][k] for k in (1, 2)):
                continue
            depth = a[2] + s[2] - segment_distance(a[3], a[4], s[3], s[4])
            if depth > tolerance:
                key = (min(a[5], s[5]), max(a[5], s[5]))
                deepest[key] = max(deepest.get(key, 0.0), depth)
        active.append(s)
    return sorted(((d, i, j) for (i, j), d in deepest.items()), reverse=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("file")
    p.add_argument("--tolerance", type=float, default=0.5)
    p.add_argument("--list", type=int, default=0, help="print the first N clashes")
    a = p.parse_args()
    try:
        bars = Model(read_step(a.file)).bars()
    except (Unsupported, ValueError, KeyError, IndexError, TypeError) as e:
        print("%s: %s" % (a.file, e))
        return 2
    found = clashes(bars, a.tolerance)
    for depth, i, j in found[:a.list]:
        print("%s #%d x %s #%d: %.2f mm" % (bars[i][1], bars[i][0], bars[j][1], bars[j][0], depth))
    pairs = {}
    for depth, i, j in found:
        key = "x".join(sorted((bars[i][1], bars[j][1])))
        count, deep = pairs.get(key, (0, 0.0))
        pairs[key] = (count + 1, max(deep, depth))
    by_pair = ", ".join("%s %d (%.1f)" % (k, c, d) for k, (c, d) in sorted(pairs.items()))
    print("%d bars, %d clashes, deepest %.2f mm%s" % (
        len(bars), len(found), found[0][0] if found else 0.0, ", by pair: " + by_pair if by_pair else ""))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
