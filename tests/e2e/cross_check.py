"""Checks that the command script and the DXF file tell the same story.

Every line, plain text, circle and dot of the script must stand in the DXF
file, in the same order and at the same (rounded) coordinates. The DXF file
may carry more than the script between them: aligned texts and the lines of
leader arrows, which the script does not repeat. Dimensions and leaders of
the script have no DXF counterpart.
"""

import re
import sys

_POINT = rb"\s*(-?\d+),\s*(-?\d+) "
_TEXT = re.compile(rb"^text " + _POINT + rb"(-?\d+) (\s*-?\d+) (.*) $", re.S)
_CIRCLE = re.compile(rb"^CIRCLE " + _POINT + rb"\s*(-?\d+)$")
_DONUT = re.compile(rb"^donut 0 (-?\d+) " + _POINT + rb"$")


def dxf_entities(dxf):
    lines = dxf.split(b"\r\n")
    start = lines.index(b"ENTITIES") + 1
    entities = []
    i = start
    current = None
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        i += 2
        if code == b"0":
            if current is not None:
                entities.append(current)
            if value in (b"ENDSEC", b"EOF"):
                break
            current = {b"type": value}
        elif current is not None:
            current[int(code)] = value
    # The driver's "0" before the first entity leaves the first pair as (0, name).
    return entities


def _num(v):
    return int(v.strip())


def script_commands(script):
    """Yields (kind, data) for each command of the script that the DXF repeats."""
    lines = script.split(b"\r\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line == b"":
            continue
        if line.startswith(b"PLINE "):
            pts = re.findall(_POINT, line[len(b"PLINE"):])
            yield "pline", [(int(x), int(y)) for x, y in pts]
        elif line.startswith(b"text "):
            m = _TEXT.match(line)
            if not m:
                raise ValueError("unreadable text command %r" % line)
            yield "text", (int(m.group(1)), int(m.group(2)), int(m.group(3)),
                           int(m.group(4)), m.group(5))
        elif line.startswith(b"CIRCLE "):
            m = _CIRCLE.match(line)
            if not m:
                raise ValueError("unreadable circle command %r" % line)
            yield "circle", (int(m.group(1)), int(m.group(2)), int(m.group(3)))
        elif line.startswith(b"donut "):
            m = _DONUT.match(line)
            if not m:
                raise ValueError("unreadable donut command %r" % line)
            yield "donut", (int(m.group(1)), int(m.group(2)), int(m.group(3)))
        elif line.startswith(b"dimlinear ") and b" M " in line:
            i += 1  # the dimension-line point stands on the next line
        elif line.startswith((b"dimlinear ", b"qleader ")):
            continue
        else:
            raise ValueError("unknown script command %r" % line)


def _is_line(e, x1, y1, x2, y2):
    return (e[b"type"] == b"LINE" and _num(e[10]) == x1 and _num(e[20]) == y1
            and _num(e[11]) == x2 and _num(e[21]) == y2)


def _expected_entities(kind, data):
    if kind == "pline":
        return [lambda e, a=a, b=b: _is_line(e, a[0], a[1], b[0], b[1])
                for a, b in zip(data, data[1:])]
    if kind == "text":
        x, y, h, angle, text = data
        return [lambda e: e[b"type"] == b"TEXT" and 11 not in e and _num(e[10]) == x
                and _num(e[20]) == y and _num(e[40]) == h and _num(e[51]) == angle
                and e[1] == text]
    if kind == "circle":
        x, y, r = data
        return [lambda e: e[b"type"] == b"CIRCLE" and _num(e[10]) == x and _num(e[20]) == y
                and _num(e[40]) == r]
    size, x, y = data
    return [lambda e: e[b"type"] == b"CIRCLE" and _num(e[10]) == x and _num(e[20]) == y] * max(size, 0)


def _skippable(e):
    return e[b"type"] == b"LINE" or (e[b"type"] == b"TEXT" and 11 in e)


def cross_check(dxf, script):
    """Returns a list of problems; empty when the two files agree."""
    entities = dxf_entities(dxf)
    pos = 0
    for n, (kind, data) in enumerate(script_commands(script)):
        wanted = _expected_entities(kind, data)
        if not wanted:
            continue
        start = pos
        while True:
            if pos + len(wanted) > len(entities):
                return ["script command %d (%s %r) has no DXF counterpart after entity %d"
                        % (n + 1, kind, data, start)]
            if all(w(entities[pos + k]) for k, w in enumerate(wanted)):
                pos += len(wanted)
                break
            if not _skippable(entities[pos]):
                return ["script command %d (%s %r) does not match DXF entity %d (%r)"
                        % (n + 1, kind, data, pos, entities[pos])]
            pos += 1
    for e in entities[pos:]:
        if not _skippable(e):
            return ["DXF entity %r has no script command" % (e,)]
    return []


def main(argv):
    problems = cross_check(open(argv[1], "rb").read(), open(argv[2], "rb").read())
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
