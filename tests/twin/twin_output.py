"""Second, independent writer of the retaining-wall drawing: the common base.

Number formatting, the readers of the design file and of the layer file,
the three DXF tables, the pen, the DXF entity writers, the script lines and
the drawing operations that write to both files, the drawn dimensions,
arrows, bar rows and pitch chains, the rebar rules, the design record and
the bar list.
"""

import collections
import math
import re
import decimal
from decimal import Decimal

# ---------------------------------------------------------------------------
# text heights, by what a text is
# ---------------------------------------------------------------------------

kTitleHeight = 400          # the title of a view or a table
kSubtitleHeight = 200       # "(1m当たり)", and the names of a view's halves
kLabelHeight = 200          # table headers and row labels, bending-form captions
kNoteHeight = 150           # units, remarks and base-course labels of the material table
kCellTextHeight = 125       # the values in the table rows
kDimensionTextHeight = 125  # drawn dimensions, and the leg names of the bending forms
kMarkTextHeight = 125       # a bar's mark and diameter in its call-out

# ---------------------------------------------------------------------------
# the paper
# ---------------------------------------------------------------------------
# The sheet at 1:100 is the 1:50 sheet printed at half the scale with the
# wall at its real size: model space stays the wall's millimetres, and
# everything that belongs to the paper (the frame, the places of the views
# and tables, texts and their heights, marks, circles, arrows, leaders, the
# offsets of extension and dimension lines, the bending details and the
# tables) is `paper` times as large, 1 at 1:50 and 2 at 1:100.
#
# Which constant is which: a bar as drawn (its polyline, its rows and lines,
# its dots), any length made of the design's values, and a place among the
# bars (where a pitch chain crosses them, where a leader touches a bar) stay
# the wall's; a constant the drawing adds to set something off the concrete
# or the bars (the gap and offset of a dimension, a leader, a mark, a text,
# a chain's tail, the tie marks of the stem elevation and the hooks of the
# footing ties in the plan) is the paper's.  The 0.01 that keeps a
# horizontal chain's first segment from standing upright is neither and
# stays.

# The places of the views double about this point of model space.
PAPER_ORIGIN = (4000.0, 24000.0)

# --scale and the paper factor of each; fit is decided per wall.
PAPER_OF_SCALE = {"1:50": 1, "1:100": 2}

# The widest (toe + stem + heel) and highest (footing + stem) wall each
# paper factor draws.
SIZE_LIMITS = {1: (2500, 3500), 2: (5000, 7000)}


def paperFor(scale, design):
    """The paper factor a scale gives a wall: fit takes 1:50 when the wall
    is within its limits, else 1:100."""
    if scale == "fit":
        width = design.toeLength + design.stemThickness + design.heelLength
        height = design.footingThickness + design.stemHeight
        w, h = SIZE_LIMITS[1]
        return 1 if width <= w and height <= h else 2
    return PAPER_OF_SCALE[scale]


def sectionTitle(paper):
    return "断　面　図　S=1;%d" % (50 * paper)

# ---------------------------------------------------------------------------
# number formatting: 17 significant digits, then halves away from zero
# ---------------------------------------------------------------------------

_CTX = decimal.Context(prec=1200, Emax=100000, Emin=-100000)
_SPEC = re.compile(r"%([-+ 0#]*)(\d*)(?:\.(\d+))?(l?)([dsf%])")


def _real_text(v, prec):
    """Digits of a double with `prec` decimals, sign included."""
    v = float(v)
    if math.isnan(v):
        return "-nan" if math.copysign(1.0, v) < 0 else "nan"
    if math.isinf(v):
        return "-inf" if v < 0 else "inf"
    neg = math.copysign(1.0, v) < 0
    a = -v if neg else v
    if a == 0.0:
        body = "0" if prec == 0 else "0." + "0" * prec
    else:
        if prec == 0 and a < 4503599627370496.0 and a == math.floor(a):
            body = "%d" % int(a)
        else:
            d = Decimal(a)
            e = d.adjusted()
            d17 = d.quantize(Decimal(1).scaleb(e - 16, _CTX), rounding=decimal.ROUND_HALF_EVEN, context=_CTX)
            q = d17.quantize(Decimal(1).scaleb(-prec, _CTX), rounding=decimal.ROUND_HALF_UP, context=_CTX)
            body = format(q, "f")
            if prec == 0 and "." in body:
                body = body.split(".")[0]
    return ("-" + body) if neg else body


_R5_CACHE = {}


def r5(v):
    """The "%5.0lf" text of a value."""
    s = _R5_CACHE.get(v)
    if s is None or (v == 0.0 and math.copysign(1.0, v) < 0):
        s = _real_text(v, 0)
        if len(s) < 5:
            s = " " * (5 - len(s)) + s
        if not (v == 0.0):
            if len(_R5_CACHE) < 200000:
                _R5_CACHE[v] = s
    return s


def fmt(pattern, *args):
    """printf-like formatting of %d, %s, %W.Pf, %W.Plf and %%."""
    out = []
    pos = 0
    ai = 0
    for m in _SPEC.finditer(pattern):
        out.append(pattern[pos:m.start()])
        pos = m.end()
        flags, width, prec, _l, conv = m.groups()
        if conv == "%":
            out.append("%")
            continue
        a = args[ai]
        ai += 1
        if conv == "d":
            s = "%d" % int(a)
            if prec is not None:
                digits = s.lstrip("-")
                digits = digits.rjust(int(prec), "0")
                s = ("-" if s.startswith("-") else "") + digits
            if "+" in flags and not s.startswith("-"):
                s = "+" + s
        elif conv == "s":
            s = a if isinstance(a, str) else a.decode("cp932", "replace")
            if prec is not None:
                s = s[:int(prec)]
        else:
            p = 6 if prec is None else int(prec)
            s = _real_text(a, p)
            if "+" in flags and not s.startswith("-"):
                s = "+" + s
            elif " " in flags and not s.startswith("-"):
                s = " " + s
        w = int(width) if width else 0
        if len(s) < w:
            if "-" in flags:
                s = s + " " * (w - len(s))
            elif "0" in flags and conv != "s":
                sign = s[0] if s[0] in "+- " else ""
                s = sign + s[len(sign):].rjust(w - len(sign), "0")
            else:
                s = " " * (w - len(s)) + s
        out.append(s)
    out.append(pattern[pos:])
    return "".join(out)


def blen(text):
    """Byte length of a text in cp932."""
    if isinstance(text, bytes):
        return len(text)
    return len(text.encode("cp932"))


def _b(text):
    if isinstance(text, (bytes, bytearray)):
        return bytes(text)
    return text.encode("cp932")


# C-like floor and ceil of doubles, keeping signed zeros
def cfloor(x):
    x = float(x)
    if math.isnan(x) or math.isinf(x):
        return x
    r = float(math.floor(x))
    if r == 0.0:
        r = math.copysign(0.0, x)
    return r


def cceil(x):
    x = float(x)
    if math.isnan(x) or math.isinf(x):
        return x
    r = float(math.ceil(x))
    if r == 0.0:
        r = math.copysign(0.0, x)
    return r


def cdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def cmod(a, b):
    return a - b * cdiv(a, b)


# ---------------------------------------------------------------------------
# reading numbers from a stream of characters
# ---------------------------------------------------------------------------

_WS = b" \t\r\n\x0b\x0c"
_DIG = b"0123456789"
INT_MIN = -2147483648
INT_MAX = 2147483647


class Scanner:
    """Reads numbers and words from the bytes of an input file."""

    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0
        self.n = len(self.data)

    def skipSpace(self):
        d = self.data
        p = self.pos
        n = self.n
        while p < n and d[p] in _WS:
            p += 1
        self.pos = p

    def _digits(self, p):
        d = self.data
        n = self.n
        while p < n and d[p] in _DIG:
            p += 1
        return p

    def readInt(self):
        """An optional sign and digits; None when nothing fits."""
        self.skipSpace()
        d = self.data
        p = start = self.pos
        if p < self.n and d[p] in b"+-":
            p += 1
        q = self._digits(p)
        if q == p:
            self.pos = p  # a lone sign is consumed
            return None
        v = int(d[start:q])
        if v < INT_MIN or v > INT_MAX:
            self.pos = start
            return None
        self.pos = q
        return v

    def readReal(self):
        """A decimal floating-point number; None when nothing fits."""
        self.skipSpace()
        d = self.data
        n = self.n
        p = start = self.pos
        if p < n and d[p] in b"+-":
            p += 1
        q = self._digits(p)
        intDigits = q - p
        fracDigits = 0
        if q < n and d[q] == 0x2E:
            r = self._digits(q + 1)
            fracDigits = r - (q + 1)
            q = r
        if intDigits == 0 and fracDigits == 0:
            self.pos = q  # a sign and/or a point without digits is consumed
            return None
        if q < n and d[q] in b"eE":
            r = q + 1
            if r < n and d[r] in b"+-":
                r += 1
            s = self._digits(r)
            if s > r:
                q = s
        v = float(d[start:q].decode("ascii"))
        if math.isinf(v):
            self.pos = start
            return None
        self.pos = q
        return v

    def readWord(self):
        self.skipSpace()
        d = self.data
        p = start = self.pos
        n = self.n
        while p < n and d[p] not in _WS:
            p += 1
        if p == start:
            return None
        self.pos = p
        return d[start:p]

    def literal(self, ch):
        if self.pos < self.n and self.data[self.pos] == ch:
            self.pos += 1
            return True
        return False

    def scan(self, pattern):
        """Applies a pattern of 'd', 'f', 's', ',' and ' ' (white space);
        returns the values read before the first that does not fit."""
        vals = []
        for item in pattern:
            if item == " ":
                self.skipSpace()
            elif item == ",":
                if not self.literal(0x2C):
                    break
            else:
                if item == "d":
                    v = self.readInt()
                elif item == "f":
                    v = self.readReal()
                else:
                    v = self.readWord()
                if v is None:
                    break
                vals.append(v)
        return vals


# ---------------------------------------------------------------------------
# design record
# ---------------------------------------------------------------------------

class BarGroup:
    def __init__(self):
        self.zoneCount = 0
        self.diameter = [0] * 6
        self.pitch = [0.0] * 6
        self.count = [0] * 6

    def zones(self):
        """How many zones a loop over the group runs over."""
        return min(max(self.zoneCount, 0), 5)


GROUP_NAMES = ["f1", "f2", "f3", "f4", "f5", "f6", "w1", "w2", "w3", "w4", "w5"]
HEADER_LINES = [
    ["toeLength", "stemThickness", "heelLength"],
    ["stemHeight", "footingThickness"],
    ["wallLengthLeft", "wallLengthRight"],
    ["footingBottomCover", "footingTopCover", "stemFrontCover", "stemBackCover",
     "toeEndCover", "heelEndCover"],
    ["stemTopCover"],
]


class WallDesign:
    def __init__(self):
        for line in HEADER_LINES:
            for name in line:
                setattr(self, name, 0.0)
        for g in GROUP_NAMES:
            setattr(self, g, BarGroup())
        self.s1Diameter = 0
        self.s2Diameter = 0
        self.s1Count = 0
        self.lastSpare = 0

    def groups(self):
        return [getattr(self, g) for g in GROUP_NAMES]


# The wall's dimensions and covers under the names of the formulas, in the
# order of the design file; a drawing unpacks them all at once.
WallSymbols = collections.namedtuple(
    "WallSymbols", "Bt T Bh H D wL wR cb ct cf ck cte che ctop")


def wallSymbols(g):
    return WallSymbols(g.toeLength, g.stemThickness, g.heelLength, g.stemHeight,
                       g.footingThickness, g.wallLengthLeft, g.wallLengthRight,
                       g.footingBottomCover, g.footingTopCover, g.stemFrontCover,
                       g.stemBackCover, g.toeEndCover, g.heelEndCover, g.stemTopCover)


def _pattern(kind, n):
    p = []
    for i in range(n):
        if i:
            p.append(",")
        p.append(kind)
    p.append(" ")
    return p


def readDesign(data):
    """Reads the design file's bytes into a new design record."""
    des = WallDesign()
    sc = Scanner(data)
    for names in HEADER_LINES:
        vals = sc.scan(_pattern("f", len(names)))
        for name, v in zip(names, vals):
            setattr(des, name, v)
    for g in des.groups():
        vals = sc.scan(_pattern("d", 1))
        if vals:
            g.zoneCount = vals[0]
        for i, v in enumerate(sc.scan(_pattern("d", 5))):
            g.diameter[i + 1] = v
        for i, v in enumerate(sc.scan(_pattern("f", 5))):
            g.pitch[i + 1] = v
        for i, v in enumerate(sc.scan(_pattern("d", 5))):
            g.count[i + 1] = v
    vals = sc.scan(["d", ",", "d", ",", "d", ",", "d"])
    for name, v in zip(["s1Diameter", "s2Diameter", "s1Count", "lastSpare"], vals):
        setattr(des, name, v)
    return des


# ---------------------------------------------------------------------------
# layer table
# ---------------------------------------------------------------------------

class LayerEntry:
    def __init__(self):
        self.colour = 0
        self.linetypeCode = 0
        self.thickness = 0.0
        self.name = b""


class LayerTable:
    def __init__(self):
        self.layerCount = 0
        self.entries = [None]  # entries[1..layerCount]


def readLayerTable(data):
    t = LayerTable()
    if data is None:
        return t
    sc = Scanner(data)
    vals = sc.scan([" ", "d", " "])
    if vals:
        t.layerCount = vals[0]
    for i in range(1, t.layerCount + 1):
        e = LayerEntry()
        vals = sc.scan(["d", " ", "d", " ", "f", " ", "s", " "])
        if len(vals) > 0:
            e.colour = vals[0]
        if len(vals) > 1:
            e.linetypeCode = vals[1]
        if len(vals) > 2:
            e.thickness = vals[2]
        if len(vals) > 3:
            e.name = vals[3]
        t.entries.append(e)
    return t


LINETYPE_NAMES = {1: b"CONTINUOUS", 2: b"HIDDEN", 3: b"CENTER", 4: b"PHANTOM", 5: b"DOT"}

LINETYPES = [
    ("CONTINUOUS", "実線", 0, 1.0, []),
    ("HIDDEN", " ".join(["_"] * 23), 2, 9.525, [6.35, -3.175]),
    ("CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____", 4, 50.8, [31.75, -6.35, 6.35, -6.35]),
    ("PHANTOM", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", 6, 63.5,
     [31.75, -6.35, 6.35, -6.35, 6.35, -6.35]),
    ("DOT", "." * 45, 2, 10.0, [5.0, -5.0]),
]

COLOUR_NAMES = {"赤": 1, "黄": 2, "緑": 3, "空": 4, "青": 5, "紫": 6, "黒": 7}


# ---------------------------------------------------------------------------
# rebar rules
# ---------------------------------------------------------------------------

UNIT_MASS = {13: 0.995, 16: 1.56, 19: 2.25, 22: 3.04, 25: 3.98, 29: 5.04, 32: 6.23,
             35: 7.51, 38: 8.95, 41: 10.5, 51: 15.9}


def diameterText(d):
    """A nominal diameter as the sheet prints it."""
    return fmt("D%d", d)


def unitMassPerMetre(d):
    return UNIT_MASS.get(d, 0.0)


def diameterMultiple(d, kind):
    if kind == 1:
        return 31.25 * d
    if kind == 2:
        return 15.0 * d
    return 0.0


def _developmentLength(d):
    l0 = 31.25 * d
    if l0 / 10 != cfloor(l0 / 10):
        return (cfloor(l0 / 10) + 1) * 10
    return l0


def _anchoredLeg(d, design):
    L = _developmentLength(d)
    M = diameterMultiple(d, 2)
    if d == 0:
        leg = 0.0
    else:
        Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(design)
        leg = cceil((3 * d + L - (D - cb - 3 * d)) / d) * d
    if leg < M:
        leg = M
    return leg


def footingBarLengths(h, dA, dB, design):
    """(upperLength, lengthA, legA, lengthB, legB) of the two vertical stem bars."""
    S = (cfloor(2 * h / 1000) + 1) * 500
    R = h - 210
    legA = _anchoredLeg(dA, design)
    lengthA = S - legA
    if lengthA > R:
        lengthA = lengthA - 500
    legB = _anchoredLeg(dB, design)
    lengthB = S - legB
    if lengthB > R:
        lengthB = lengthB - 500
    upperLength = R - min(lengthA, lengthB) + 260
    return (upperLength, lengthA, legA, lengthB, legB)


# ---------------------------------------------------------------------------
# bar list
# ---------------------------------------------------------------------------

class BarListEntry:
    def __init__(self):
        self.mark = ""
        self.form = ""
        self.diameter = 0  # nominal: 13, printed "D13"
        self.count = 0
        self.length = 0.0
        self.leg1 = 0.0
        self.leg2 = 0.0
        self.leg3 = 0.0
        self.unitMass = 0.0


def newBarList():
    return [BarListEntry() for _ in range(15)]


# ---------------------------------------------------------------------------
# pen, offset and the sheet with every drawing operation
# ---------------------------------------------------------------------------

class Pen:
    def __init__(self, layer=b"", colour=0, thickness=0.0):
        self.layer = layer
        self.colour = colour
        self.thickness = thickness


class Offset:
    def __init__(self, dx=0.0, dy=0.0):
        self.dx = dx
        self.dy = dy


PI = math.atan(1) * 4


class Sheet:
    """Both output files and the drawing state of one run."""

    def __init__(self, layer_table=None, paper=1):
        self.paper = paper
        self.layerTable = layer_table if layer_table is not None else LayerTable()
        self.dxf = bytearray()
        self.scr = bytearray()
        self.pen = Pen()
        self.offset = Offset()
        self.chainEnd = (0.0, 0.0)
        self.pi = PI
        self.dimensionTextStyle = "KANJI"

    # --- DXF line formats
    def _s(self, text):
        self.dxf += _b(text)
        self.dxf += b"\r\n"

    def _d(self, v):
        self.dxf += b"%d\r\n" % int(v)

    def _r(self, v):
        self.dxf += r5(v).encode("ascii")
        self.dxf += b"\r\n"

    def _lines(self, *items):
        for it in items:
            self.dxf += _b(it)
            self.dxf += b"\r\n"

    # --- tables
    def writeLinetypeTable(self):
        self._lines("2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "5", "0")
        for name, desc, count, total, elems in LINETYPES:
            self._lines("LTYPE", "2", name, "70", "64", "3", desc, "72", "65", "73")
            self._d(count)
            self._s("40")
            self._r(total)
            for e in elems:
                self._s("49")
                self._r(e)
            self._s("0")
        self._s("ENDTAB")

    def writeLayerTable(self):
        self._lines("0", "TABLE", "2", "LAYER", "70", "16", "0")
        t = self.layerTable
        ltname = b"CONTINUOUS"
        for i in range(1, t.layerCount + 1):
            e = t.entries[i]
            if e.linetypeCode in LINETYPE_NAMES:
                ltname = LINETYPE_NAMES[e.linetypeCode]
            self._lines("LAYER", "2", e.name, "70", "0", "62")
            self._d(e.colour)
            self._lines("6", ltname, "0")
        self._s("ENDTAB")

    def writeStyleTable(self):
        self._lines("0", "TABLE", "2", "STYLE", "70", "2", "0")
        for name, big in (("STANDARD", ""), ("KANJI", "BIGFONT")):
            self._lines("STYLE", "2", name, "70", "0", "40")
            self._r(0.0)
            self._s("41")
            self._r(1.0)
            self._s("50")
            self._r(0.0)
            self._lines("71", "0", "42")
            self._r(0.2)
            self._lines("3", "TXT", "4", big, "0")
        self._s("ENDTAB")

    # --- pen and offset
    def place(self, dx, dy):
        """Where a view placed at (dx, dy) on the 1:50 sheet stands on this
        sheet."""
        ox, oy = PAPER_ORIGIN
        return ox + self.paper * (dx - ox), oy + self.paper * (dy - oy)

    def setViewOffset(self, dx, dy):
        self.offset.dx = dx
        self.offset.dy = dy

    def selectLayer(self, name):
        nb = _b(name)
        self.pen.layer = nb
        t = self.layerTable
        for i in range(1, t.layerCount + 1):
            e = t.entries[i]
            if e.name == nb:
                self.pen.colour = e.colour
                self.pen.thickness = e.thickness
                break

    def selectLayerWithColour(self, name, colourName, thickness):
        self.pen.layer = _b(name)
        if colourName in COLOUR_NAMES:
            self.pen.colour = COLOUR_NAMES[colourName]
        self.pen.thickness = thickness

    # --- DXF entity writers
    def _line(self, layer, thickness, colour, x1, y1, x2, y2, ltype):
        self._lines("LINE", "8", layer, "62")
        self._d(colour)
        self._s("39")
        self._r(thickness)
        if ltype is not None:
            self._s("48")
            self._r(10.0 * self.paper)
            self._lines("6", ltype)
        self._s("10")
        self._r(x1)
        self._s("20")
        self._r(y1)
        self._lines("30", "0", "11")
        self._r(x2)
        self._s("21")
        self._r(y2)
        self._lines("31", "0", "0")

    def writeDxfLine(self, layer, thickness, colour, x1, y1, x2, y2):
        self._line(layer, thickness, colour, x1, y1, x2, y2, None)

    def writeDxfHiddenLine(self, layer, thickness, colour, x1, y1, x2, y2):
        self._line(layer, thickness, colour, x1, y1, x2, y2, "HIDDEN")

    def writeDxfCenterLine(self, layer, thickness, colour, x1, y1, x2, y2):
        self._line(layer, thickness, colour, x1, y1, x2, y2, "CENTER")

    def writeDxfText(self, layer, thickness, colour, height, text, widthFactor, angle, x, y):
        self._lines("TEXT", "8", layer, "39")
        self._r(thickness)
        self._s("62")
        self._d(colour)
        self._s("10")
        self._r(x)
        self._s("20")
        self._r(y)
        self._lines("30", "0", "40")
        self._d(height)
        self._s("51")
        self._r(angle)
        self._lines("1", text, "41")
        self._r(widthFactor)
        self._s("0")

    def writeDxfAlignedText(self, layer, thickness, colour, height, text, widthFactor, rotation,
                            style, x1, y1, x2, y2):
        self._lines("TEXT", "8", layer, "39")
        self._r(thickness)
        self._s("62")
        self._d(colour)
        self._s("10")
        self._r(x1)
        self._s("20")
        self._r(y1)
        self._lines("30", "0", "11")
        self._r(x2)
        self._s("21")
        self._r(y2)
        self._lines("31", "0", "40")
        self._d(height)
        self._s("41")
        self._r(widthFactor)
        self._s("50")
        self._r(rotation)
        self._lines("1", text, "7", style, "72", "0", "0")

    def writeDxfCircle(self, x, y, radius, thickness, dx, dy):
        self._lines("CIRCLE", "8", self.pen.layer, "39")
        self._r(thickness)
        self._s("62")
        self._d(self.pen.colour)
        self._s("10")
        self._r(x + dx)
        self._s("20")
        self._r(y + dy)
        self._lines("30", "0", "40")
        self._r(radius)
        self._s("0")

    def writeDxfDot(self, x, y, n, dx, dy):
        for i in range(1, n + 1):
            self.writeDxfCircle(x, y, i * 0.5, self.pen.thickness, dx, dy)

    # --- script lines and paired operations
    def writeScriptLine(self, text):
        self.scr += _b(text).replace(b"\n", b"\r\n")
        self.scr += b"\r\n"

    def _polyScript(self, xs, ys, n, dx, dy):
        parts = ["PLINE "]
        for i in range(1, n + 1):
            parts.append(r5(xs[i] + dx) + "," + r5(ys[i] + dy) + " ")
        self.writeScriptLine("".join(parts))

    def drawPolyline(self, xs, ys, n, layer, thickness, colour, dx, dy):
        self._polyScript(xs, ys, n, dx, dy)
        for i in range(1, n):
            self.writeDxfLine(layer, thickness, colour, xs[i] + dx, ys[i] + dy,
                              xs[i + 1] + dx, ys[i + 1] + dy)

    def drawHiddenPolyline(self, xs, ys, n, layer, thickness, colour, dx, dy):
        self._polyScript(xs, ys, n, dx, dy)
        for i in range(1, n):
            self.writeDxfHiddenLine(layer, thickness, colour, xs[i] + dx, ys[i] + dy,
                                    xs[i + 1] + dx, ys[i + 1] + dy)

    def drawCenterPolyline(self, xs, ys, n, layer, thickness, colour, dx, dy):
        self._polyScript(xs, ys, n, dx, dy)
        for i in range(1, n):
            self.writeDxfCenterLine(layer, thickness, colour, xs[i] + dx, ys[i] + dy,
                                    xs[i + 1] + dx, ys[i + 1] + dy)

    def drawText(self, x, y, height, angle, text, dx, dy):
        self.writeScriptLine("text " + r5(x + dx) + "," + r5(y + dy) + " "
                             + fmt("%d %5.0lf %s ", height, angle, text))
        self.writeDxfText(self.pen.layer, self.pen.thickness, 0, height, text, 1.0, angle,
                          x + dx, y + dy)

    def drawAlignedText(self, x1, y1, x2, y2, height, rotation, text, style, dx, dy):
        self.writeDxfAlignedText(self.pen.layer, self.pen.thickness, 0, height, text, 1.0,
                                 rotation, style, x1 + dx, y1 + dy, x2 + dx, y2 + dy)

    def drawCircle(self, x, y, radius, dx, dy):
        self.writeScriptLine("CIRCLE " + r5(x + dx) + "," + r5(y + dy) + " " + r5(radius) + "\n")
        self.writeDxfCircle(x, y, radius, self.pen.thickness, dx, dy)

    def drawBarMark(self, x, y, radius, height, angle, mark, diameter):
        dx = self.offset.dx
        dy = self.offset.dy
        k = self.paper
        self.drawText(x, y + 125 * k, height, angle, mark, dx, dy)
        self.drawCircle(x + radius - 80 * k, y + radius, radius, dx, dy)
        self.drawText(x + 600 * k, y, height, angle, diameter, dx, dy)

    def drawBarDots(self, x, y, size, pitch, count, dirx, diry, dx, dy):
        self.setViewOffset(dx, dy)
        for i in range(1, count + 1):
            self.writeScriptLine("donut " + fmt("0 %d ", size) + r5(x + dx) + "," + r5(y + dy) + " ")
            self.writeDxfDot(x, y, size, dx, dy)
            x += dirx * pitch
            y += diry * pitch

    def scalePoints(self, factor, xs, ys, n):
        for i in range(1, n + 1):
            xs[i] = xs[i] * factor
            ys[i] = ys[i] * factor

    def _pt(self, x, y):
        return r5(x + self.offset.dx) + "," + r5(y + self.offset.dy)

    def scriptLeader(self, x1, y1, x2, y2):
        self.writeScriptLine("qleader " + self._pt(x1, y1) + " " + self._pt(x2, y2) + " ")

    def scriptLeader3(self, x1, y1, x2, y2, x3, y3):
        self.writeScriptLine("qleader " + self._pt(x1, y1) + " " + self._pt(x2, y2) + " "
                             + self._pt(x3, y3) + "\n")

    def scriptDimVertical(self, x1, y1, x2, y2, x3, y3):
        self.writeScriptLine("dimlinear " + self._pt(x1, y1) + " " + self._pt(x2, y2) + " V "
                             + self._pt(x3, y3) + " ")

    def scriptDimHorizontal(self, x1, y1, x2, y2, x3, y3):
        self.writeScriptLine("dimlinear " + self._pt(x1, y1) + " " + self._pt(x2, y2) + " H "
                             + self._pt(x3, y3) + " ")

    def scriptDimWithText(self, x1, y1, x2, y2, x3, y3, text):
        self.writeScriptLine("dimlinear " + self._pt(x1, y1) + " " + self._pt(x2, y2) + " "
                             + "M " + text + "\n" + self._pt(x3, y3) + " ")

    # --- geometry helpers
    def pointAlongLine(self, x1, y1, x2, y2, d):
        if x2 == x1:
            if d > 0:
                return (x1, y1 + abs(d))
            return (x1, y1 - abs(d))
        m = (y2 - y1) / (x2 - x1)
        c = (x2 * y1 - x1 * y2) / (x2 - x1)
        s = math.sqrt(m * m + 1)
        if d > 0:
            px = x1 + abs(d) / s
        else:
            px = x1 - abs(d) / s
        py = m * px + c
        return (px, py)

    def pointBesideLine(self, x1, y1, x2, y2, d):
        if x2 == x1:
            if d > 0:
                return (x1 - abs(d), y1)
            return (x1 + abs(d), y1)
        m = (y2 - y1) / (x2 - x1)
        s = math.sqrt(m * m + 1)
        if d > 0:
            return (x1 - abs(d) * m / s, y1 + abs(d) / s)
        return (x1 + abs(d) * m / s, y1 - abs(d) / s)

    # --- drawn arrows, dimensions, rows and chains
    def _seg(self, x1, y1, x2, y2, dx, dy):
        p = self.pen
        self.drawPolyline([0.0, x1, x2], [0.0, y1, y2], 2, p.layer, p.thickness, p.colour, dx, dy)

    def drawArrowheadAtFirst(self, x1, y1, x2, y2, length, halfWidth, dx, dy):
        bx, by = self.pointAlongLine(x1, y1, x2, y2, -length)
        e1 = self.pointBesideLine(bx, by, x2, y2, halfWidth)
        e2 = self.pointBesideLine(bx, by, x2, y2, -halfWidth)
        self.setViewOffset(dx, dy)
        self._seg(x1, y1, e1[0], e1[1], dx, dy)
        self.setViewOffset(dx, dy)
        self._seg(x1, y1, e2[0], e2[1], dx, dy)

    def drawArrowheadAtSecond(self, x1, y1, x2, y2, length, halfWidth, dx, dy):
        bx, by = self.pointAlongLine(x2, y2, x1, y1, length)
        e1 = self.pointBesideLine(bx, by, x2, y2, halfWidth)
        e2 = self.pointBesideLine(bx, by, x2, y2, -halfWidth)
        self.setViewOffset(dx, dy)
        self._seg(x2, y2, e1[0], e1[1], dx, dy)
        self.setViewOffset(dx, dy)
        self._seg(x2, y2, e2[0], e2[1], dx, dy)

    def _direction(self, x1, y1, x2, y2):
        if x1 == x2:
            return 90.0 if y1 < y2 else 270.0
        if y1 == y2:
            return 0.0 if x1 < x2 else 180.0
        t = math.atan((y1 - y2) / (x1 - x2)) * 180 / self.pi
        if x2 < x1:
            t = t + 180
        if t < 0:
            t = t + 360
        return t

    def _barbs(self, x1, y1, t, layer, thickness, colour, dx, dy):
        a = 150 * self.paper
        u = a * math.tan(15 * self.pi / 180)
        tr = t * self.pi / 180
        c = math.cos(tr)
        s = math.sin(tr)
        ax = x1 + a * c - u * s
        ay = y1 + a * s + u * c
        bx = x1 + a * c + u * s
        by = y1 + a * s - u * c
        self.writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, ax + dx, ay + dy)
        self.writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, bx + dx, by + dy)

    def drawLeaderArrow(self, x1, y1, x2, y2, layer, thickness, colour, dx, dy):
        self.writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, x2 + dx, y2 + dy)
        t = self._direction(x1, y1, x2, y2)
        self._barbs(x1, y1, t, layer, thickness, colour, dx, dy)

    def drawLeaderArrow3(self, x1, y1, x2, y2, x3, y3, layer, thickness, colour, dx, dy):
        self.writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, x2 + dx, y2 + dy)
        self.writeDxfLine(layer, thickness, colour, x2 + dx, y2 + dy, x3 + dx, y3 + dy)
        t = self._direction(x1, y1, x2, y2)
        self._barbs(x1, y1, t, layer, thickness, colour, dx, dy)

    def _dimArrow(self):
        """Length of the arrowheads of dimensions and chains."""
        return 50 * self.paper

    def _dimHalfWidth(self):
        return self._dimArrow() * math.tan(15 * self.pi / 180)

    def drawDimVertical(self, x1, y1, x4, yB, xd, yA, tx, ty, textHeight, text, thickness,
                        colour, dx, dy):
        self.drawPolyline([0.0, x1, xd, xd, x4], [0.0, y1, yA, yB, yB], 4, self.pen.layer,
                          thickness, colour, dx, dy)
        hw = self._dimHalfWidth()
        a = self._dimArrow()
        if yA > yB:
            self.drawArrowheadAtFirst(xd, yA, xd, yB, a, hw, dx, dy)
            self.drawArrowheadAtFirst(xd, yB, xd, yA, -a, hw, dx, dy)
        else:
            self.drawArrowheadAtFirst(xd, yA, xd, yB, -a, hw, dx, dy)
            self.drawArrowheadAtFirst(xd, yB, xd, yA, a, hw, dx, dy)
        self.writeDxfAlignedText(self.pen.layer, thickness, 0, math.floor(textHeight), text, 1.0,
                                 90, self.dimensionTextStyle, tx + dx, ty + dy,
                                 tx + dx, ty + 200 * self.paper + dy)

    def drawDimHorizontal(self, x1, y1, xB, y4, xA, yd, tx, ty, textHeight, text, thickness,
                          colour, dx, dy):
        self.drawPolyline([0.0, x1, xA, xB, xB], [0.0, y1, yd, yd, y4], 4, self.pen.layer,
                          thickness, colour, dx, dy)
        hw = self._dimHalfWidth()
        a = self._dimArrow()
        if xA > xB:
            self.drawArrowheadAtFirst(xA, yd, xB, yd, a, hw, dx, dy)
            self.drawArrowheadAtFirst(xB, yd, xA, yd, -a, hw, dx, dy)
        else:
            self.drawArrowheadAtFirst(xA, yd, xB, yd, -a, hw, dx, dy)
            self.drawArrowheadAtFirst(xB, yd, xA, yd, a, hw, dx, dy)
        rot = 90 if xA == xB else 0
        self.writeDxfAlignedText(self.pen.layer, thickness, 0, math.floor(textHeight), text, 1.0,
                                 rot, self.dimensionTextStyle, tx + dx, ty + dy,
                                 tx + 200 * self.paper + dx, ty + dy)

    def drawLineRow(self, xs, ys, pitch, count, dirx, diry, dx, dy):
        p = self.pen
        for i in range(1, count + 1):
            self.setViewOffset(dx, dy)
            self.drawPolyline(xs, ys, 2, p.layer, p.thickness, p.colour, dx, dy)
            xs[1] = xs[1] + dirx * pitch
            xs[2] = xs[2] + dirx * pitch
            ys[1] = ys[1] + diry * pitch
            ys[2] = ys[2] + diry * pitch

    def drawPitchChainVertical(self, x, y, tail, unused, pitch, steps, direction, dx, dy):
        hw = self._dimHalfWidth()
        px, py = x, y
        cx, cy = x, y
        for i in range(1, steps + 2):
            self.setViewOffset(dx, dy)
            self._seg(px, py, cx, cy, dx, dy)
            self.drawArrowheadAtSecond(cx, cy, px, py, direction * self._dimArrow(), hw, dx, dy)
            px, py = cx, cy
            cy = cy + direction * pitch
        self.setViewOffset(dx, dy)
        ex, ey = self.pointAlongLine(px, py, cx, cy, direction * tail)
        self._seg(px, py, ex, ey, dx, dy)
        self.chainEnd = (ex, ey)

    def drawPitchChainHorizontal(self, x, y, tail, unused, pitch, steps, direction, dx, dy):
        hw = self._dimHalfWidth()
        px, py = x, y
        cx, cy = x + 0.01, y
        for i in range(1, steps + 2):
            self.setViewOffset(dx, dy)
            self._seg(px, py, cx, cy, dx, dy)
            self.drawArrowheadAtSecond(cx, cy, px, py, direction * self._dimArrow(), hw, dx, dy)
            px, py = cx, cy
            cx = cx + direction * pitch
        self.setViewOffset(dx, dy)
        ex, ey = self.pointAlongLine(px, py, cx, cy, direction * tail)
        self._seg(px, py, ex, ey, dx, dy)
        if ex > 0:
            self.chainEnd = (ex, ey) if cx < ex else (cx, cy)
        else:
            self.chainEnd = (cx, cy) if cx < ex else (ex, ey)


# module-level table writers, for callers that prefer functions
def writeLinetypeTable(sheet):
    sheet.writeLinetypeTable()


def writeLayerTable(sheet):
    sheet.writeLayerTable()


def writeStyleTable(sheet):
    sheet.writeStyleTable()
