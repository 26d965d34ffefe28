"""Bending details of the six bar forms and the three quantity tables.

Draws, after both drawings of the wall, the schematic shape of each bar form
with its leg names, the bar fabrication table, the rebar mass table with a
small sketch of every bar, and the material quantity table per metre of wall.

All of it belongs to the paper: the numbers below are those of the 1:50
sheet, and on a sheet of paper factor k every place, length and text height
is k times as large (the places of the pictures about the sheet's origin).
"""

from twin_output import (diameterText, kCellTextHeight, kDimensionTextHeight,  # noqa: E402
                         kLabelHeight, kNoteHeight, kSubtitleHeight, kTitleHeight,
                         wallSymbols)


def fmt(pattern, *args):
    from twin_output import fmt as _fmt
    return _fmt(pattern, *args)


def blen(text):
    from twin_output import blen as _blen
    return _blen(text)

KANJI = "KANJI"

# gap from a leg to the start of its extension lines, and distance from the
# leg to the dimension line
GAP = 100.0
OFFSET = 700.0

CAPTIONS = {
    1: ("形 式 １", -1000.0),
    2: ("形 式 ２", -1000.0),
    3: ("形 式 ３", -1000.0),
    4: ("形 式 ４", -500.0),
    5: ("形 式 ５", -500.0),
    6: ("形 式 ６", -500.0),
}

DIAMETERS = [13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51]


class ShapePoints:
    """Two point arrays numbered 1 to 6 (element 0 unused)."""

    def __init__(self):
        self.x = [0.0] * 7
        self.y = [0.0] * 7


class RebarMassSummary:
    def __init__(self):
        self.massByDiameter = [0.0] * 11
        self.diameterPresent = [False] * 11
        self.diameterCount = 0
        self.totalMass = 0.0


# ---------------------------------------------------------------- shapes

def _drawShape(sheet, points, n, scale):
    sheet.scalePoints(scale * sheet.paper, points.x, points.y, n)
    pen = sheet.pen
    sheet.drawPolyline(points.x, points.y, n, pen.layer, pen.thickness,
                       pen.colour, sheet.offset.dx, sheet.offset.dy)


def drawBarForm1(sheet, legA, legB, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = 0.0, legA
    x[2], y[2] = 0.0, 0.0
    x[3], y[3] = legB, 0.0
    _drawShape(sheet, points, 3, scale)


def drawBarForm2(sheet, base, height, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = 0.0, height
    x[2], y[2] = 0.0, 0.0
    x[3], y[3] = base, 0.0
    x[4], y[4] = base, height
    _drawShape(sheet, points, 4, scale)


def drawBarForm3(sheet, width, height, lap, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = height, 0.0
    x[2], y[2] = 0.0, 0.0
    x[3], y[3] = 0.0, height
    x[4], y[4] = width, height
    x[5], y[5] = width, 0.0
    x[6], y[6] = width - lap, 0.0
    _drawShape(sheet, points, 6, scale)


def drawBarForm4(sheet, hook, length, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = 0.0, 0.0
    x[2], y[2] = length, 0.0
    x[3], y[3] = length, -hook
    _drawShape(sheet, points, 3, scale)


def drawBarForm5(sheet, length, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = 0.0, 0.0
    x[2], y[2] = length, 0.0
    _drawShape(sheet, points, 2, scale)


def drawBarForm6(sheet, width, height, points, scale):
    x, y = points.x, points.y
    x[1], y[1] = 0.0, 0.0
    x[2], y[2] = 0.0, height
    x[3], y[3] = width, height
    x[4], y[4] = width, 0.0
    _drawShape(sheet, points, 4, scale)


# ---------------------------------------------------------------- labels

def _legDimension(sheet, points, a, b, side, qx, qy, label):
    """Dimension of the leg from point a to point b on one side of the
    shape, carrying the label instead of a measured value."""
    x, y = points.x, points.y
    xa, ya, xb, yb = x[a], y[a], x[b], y[b]
    sheet.scriptDimWithText(xa, ya, xb, yb, qx, qy, label)
    pen = sheet.pen
    dx, dy = sheet.offset.dx, sheet.offset.dy
    k = sheet.paper
    gap, offset = GAP * k, OFFSET * k
    if side in ("left", "right"):
        if side == "left":
            x1, x4, xd = xa - gap, xb - gap, xa - offset
        else:
            x1, x4, xd = xa + gap, xb + gap, xa + offset
        lo, hi = min(ya, yb), max(ya, yb)
        tx = xd - 50 * k
        ty = lo + (hi - lo) / 3
        sheet.drawDimVertical(x1, ya, x4, yb, xd, ya, tx, ty,
                              kDimensionTextHeight * k, label, pen.thickness,
                              pen.colour, dx, dy)
    else:
        if side == "below":
            y1, y4, yd = ya - gap, yb - gap, ya - offset
        else:
            y1, y4, yd = ya + gap, yb + gap, ya + offset
        lo, hi = min(xa, xb), max(xa, xb)
        tx = lo + (hi - lo) / 3
        ty = yd + 50 * k
        sheet.drawDimHorizontal(xa, y1, xb, y4, xa, yd, tx, ty,
                                kDimensionTextHeight * k, label, pen.thickness,
                                pen.colour, dx, dy)


def _caption(sheet, form):
    text, cy = CAPTIONS[form]
    k = sheet.paper
    sheet.drawAlignedText(-200.0 * k, cy * k, 300.0 * k, cy * k, kLabelHeight * k, 0.0, text,
                          KANJI, sheet.offset.dx, sheet.offset.dy)


def labelBarForm1(sheet, points, label1, label2):
    x, y = points.x, points.y
    q = 700 * sheet.paper
    _legDimension(sheet, points, 1, 2, "left", x[2] - q, y[2], label1)
    _legDimension(sheet, points, 2, 3, "below", x[3], y[3] - q, label2)
    _caption(sheet, 1)


def labelBarForm2(sheet, points, label1, label2, label3):
    x, y = points.x, points.y
    q = 700 * sheet.paper
    _legDimension(sheet, points, 1, 2, "left", x[1] - q, y[1], label1)
    _legDimension(sheet, points, 2, 3, "below", x[2], y[2] - q, label2)
    _legDimension(sheet, points, 3, 4, "right", x[3] + q, y[3], label3)
    _caption(sheet, 2)


def labelBarForm3(sheet, points, label1, label2, label3):
    x, y = points.x, points.y
    q = 700 * sheet.paper
    _legDimension(sheet, points, 1, 2, "below", x[1], y[1] - q, label1)
    _legDimension(sheet, points, 2, 3, "left", x[2] - q, y[2], label2)
    _legDimension(sheet, points, 3, 4, "above", x[3], y[3] + q, label3)
    _legDimension(sheet, points, 4, 5, "right", x[4] + q, y[4], label2)
    _legDimension(sheet, points, 5, 6, "below", x[5], y[5] - q, label1)
    _caption(sheet, 3)


def labelBarForm4(sheet, points, label1, label2):
    x, y = points.x, points.y
    pen = sheet.pen
    dx, dy = sheet.offset.dx, sheet.offset.dy
    k = sheet.paper
    g = GAP * k
    h = kDimensionTextHeight * k
    # upper leg, the straight part
    sheet.scriptDimWithText(x[1], y[1], x[2], y[2],
                            x[1], y[1] + g + 700 * k, label1)
    tx = (x[1] + x[2]) / 2 - blen(label1) * h / 2
    ty = y[1] + g + 750 * k
    sheet.drawDimHorizontal(x[1], y[1] + g, x[2], y[2] + g,
                            x[1], y[1] + g + 700 * k, tx, ty,
                            h, label1, pen.thickness,
                            pen.colour, dx, dy)
    # right leg, the hook
    sheet.scriptDimWithText(x[3], y[3], x[2], y[2],
                            x[3] + g + 700 * k, y[3], label2)
    tx = x[3] + g + 650 * k
    ty = (y[2] + y[3]) / 2 - blen(label2) * h / 2
    sheet.drawDimVertical(x[3] + g, y[3], x[2] + g, y[2],
                          x[3] + g + 700 * k, y[3], tx, ty,
                          h, label2, pen.thickness,
                          pen.colour, dx, dy)
    _caption(sheet, 4)


def labelBarForm5(sheet, points, label1):
    x, y = points.x, points.y
    _legDimension(sheet, points, 1, 2, "above", x[1], y[1] + 700 * sheet.paper, label1)
    _caption(sheet, 5)


def labelBarForm6(sheet, points, label1, label2):
    x, y = points.x, points.y
    q = 700 * sheet.paper
    _legDimension(sheet, points, 1, 2, "left", x[1] - q, y[1], label1)
    _legDimension(sheet, points, 2, 3, "above", x[2], y[2] + q, label2)
    _legDimension(sheet, points, 3, 4, "right", x[3] + q, y[3], label1)
    _caption(sheet, 6)


# ---------------------------------------------------------------- helpers
# The tables' places and heights are given as on the 1:50 sheet.

def _place(sheet, dx, dy):
    sheet.setViewOffset(*sheet.place(dx, dy))


def _aligned(sheet, x1, y1, x2, y2, height, text):
    k = sheet.paper
    sheet.drawAlignedText(x1 * k, y1 * k, x2 * k, y2 * k, height * k, 0.0, text, KANJI,
                          sheet.offset.dx, sheet.offset.dy)


def _text(sheet, x, y, height, text):
    k = sheet.paper
    sheet.drawText(x * k, y * k, height * k, 0.0, text, sheet.offset.dx, sheet.offset.dy)


def _line(sheet, x1, y1, x2, y2):
    k = sheet.paper
    xs = [0.0, x1 * k, x2 * k]
    ys = [0.0, y1 * k, y2 * k]
    pen = sheet.pen
    sheet.drawPolyline(xs, ys, 2, pen.layer, pen.thickness, pen.colour,
                       sheet.offset.dx, sheet.offset.dy)


# ---------------------------------------------------------------- tables

def drawFabricationTable(sheet, bars):
    _place(sheet, 26500.0, 43000.0)
    sheet.selectLayer("D-MTR-TXT")
    _aligned(sheet, 1300.0, 7100.0, 1600.0, 7100.0, kTitleHeight, "鉄 筋 加 工 表")
    _aligned(sheet, 8000.0, 7100.0, 8500.0, 7100.0, kSubtitleHeight, "(1m当たり)")
    # header texts, column by column, the upper line before "(mm)"
    _aligned(sheet, 50.0, 250.0, 400.0, 250.0, kLabelHeight, "種 別")
    _aligned(sheet, 850.0, 250.0, 1350.0, 250.0, kLabelHeight, "形 式")
    _aligned(sheet, 2050.0, 250.0, 2550.0, 250.0, kLabelHeight, "径")
    _aligned(sheet, 3250.0, 250.0, 3550.0, 250.0, kLabelHeight, "本 数")
    _aligned(sheet, 4050.0, 400.0, 4550.0, 400.0, kLabelHeight, "長 さ")
    _aligned(sheet, 4050.0, 0.0, 4550.0, 0.0, kLabelHeight, "(mm)")
    _aligned(sheet, 5450.0, 400.0, 5950.0, 400.0, kCellTextHeight, "Ｌ１")
    _aligned(sheet, 5450.0, 0.0, 5950.0, 0.0, kLabelHeight, "(mm)")
    _aligned(sheet, 6850.0, 400.0, 7350.0, 400.0, kLabelHeight, "Ｌ２")
    _aligned(sheet, 6850.0, 0.0, 7350.0, 0.0, kLabelHeight, "(mm)")
    _aligned(sheet, 8250.0, 400.0, 8750.0, 400.0, kLabelHeight, "Ｌ３")
    _aligned(sheet, 8250.0, 0.0, 8750.0, 0.0, kLabelHeight, "(mm)")

    sheet.selectLayer("D-MTR-FRAM")
    k = sheet.paper
    xs = [0.0, 0.0, 0.0, 9400.0 * k, 9400.0 * k]
    ys = [0.0, 0.0, 7000.0 * k, 7000.0 * k, 0.0]
    pen = sheet.pen
    sheet.drawPolyline(xs, ys, 4, pen.layer, pen.thickness, pen.colour,
                       sheet.offset.dx, sheet.offset.dy)
    _line(sheet, 0.0, 900.0, 9400.0, 900.0)
    for k in range(15):
        yk = -100.0 - 500.0 * k
        _line(sheet, 0.0, yk, 9400.0, yk)
    for xk in (0.0, 800.0, 2000.0, 3200.0, 4000.0, 5400.0, 6800.0, 8200.0,
               9400.0):
        _line(sheet, xk, 900.0, xk, -7100.0)

    sheet.selectLayer("D-MTR-MTXT")
    for i in range(1, 15):
        e = bars[i]
        y = -500.0 * i
        _text(sheet, 50.0, y, kCellTextHeight, fmt("%s", e.mark))
        _text(sheet, 850.0, y, kCellTextHeight, fmt("%s", e.form))
        _text(sheet, 2050.0, y, kCellTextHeight, diameterText(e.diameter))
        _text(sheet, 3250.0, y, kCellTextHeight, fmt("%d", e.count))
        _text(sheet, 4050.0, y, kCellTextHeight, fmt("%5.0f", e.length))
        _text(sheet, 5450.0, y, kCellTextHeight, fmt("%5.0f", e.leg1))
        _text(sheet, 6850.0, y, kCellTextHeight, fmt("%5.0f", e.leg2))
        # the L3 cell always shows the third leg
        _text(sheet, 8250.0, y, kCellTextHeight, fmt("%5.0f", e.leg3))


MASS_SKETCHES = [
    None,
    (1, (1000.0, 500.0)),
    (1, (1000.0, 500.0)),
    (5, (1500.0,)),
    (5, (1500.0,)),
    (6, (1500.0, 800.0)),
    (4, (450.0, 1200.0)),
    (4, (450.0, 1200.0)),
    (2, (1500.0, 800.0)),
    (5, (1500.0,)),
    (5, (1500.0,)),
    (5, (1500.0,)),
    (6, (1500.0, 800.0)),
    (3, (1500.0, 800.0, 500.0)),
    (3, (1500.0, 800.0, 500.0)),
]

SHAPES = {1: drawBarForm1, 2: drawBarForm2, 3: drawBarForm3,
          4: drawBarForm4, 5: drawBarForm5, 6: drawBarForm6}


def drawRebarMassTable(sheet, bars, points):
    _place(sheet, 26500.0, 33000.0)
    sheet.selectLayer("D-MTR-TXT")
    _aligned(sheet, 1300.0, 1000.0, 1600.0, 1000.0, kTitleHeight, "鉄 筋 質 量 表")
    _aligned(sheet, 8000.0, 1000.0, 8500.0, 1000.0, kSubtitleHeight, "(1m当たり)")

    sheet.selectLayer("D-MTR-FRAM")
    _line(sheet, 0.0, 900.0, 9400.0, 900.0)
    for k in range(15):
        yk = -100.0 - 500.0 * k
        _line(sheet, 0.0, yk, 9400.0, yk)
    for xk in (0.0, 800.0, 2000.0, 3200.0, 4000.0, 5300.0, 6900.0, 8300.0,
               9400.0):
        _line(sheet, xk, 900.0, xk, -7100.0)

    sheet.selectLayer("D-MTR-TXT")
    _aligned(sheet, 50.0, 300.0, 400.0, 300.0, kLabelHeight, "種 別")
    _aligned(sheet, 850.0, 300.0, 1350.0, 300.0, kLabelHeight, "径")
    _aligned(sheet, 2350.0, 500.0, 2550.0, 500.0, kLabelHeight, "長 さ")
    _aligned(sheet, 2350.0, 100.0, 3050.0, 100.0, kLabelHeight, "(mm)")
    _aligned(sheet, 3250.0, 300.0, 3550.0, 300.0, kLabelHeight, "本 数")
    _aligned(sheet, 4050.0, 500.0, 4550.0, 500.0, kLabelHeight, "単位質量")
    _aligned(sheet, 4050.0, 100.0, 4550.0, 100.0, kLabelHeight, "(kg/m)")
    _aligned(sheet, 5370.0, 500.0, 6050.0, 500.0, kLabelHeight, "１本当り質量")
    _aligned(sheet, 5350.0, 100.0, 5850.0, 100.0, kLabelHeight, "(kg)")
    _aligned(sheet, 6950.0, 500.0, 7450.0, 500.0, kLabelHeight, "質 量")
    _aligned(sheet, 6950.0, 100.0, 7450.0, 100.0, kLabelHeight, "(kg)")
    _aligned(sheet, 8350.0, 300.0, 8850.0, 300.0, kLabelHeight, "摘 要")

    sheet.selectLayerWithColour("D-MTR-MTXT", "黄", 0.13)
    summary = RebarMassSummary()
    lookup = [51, 41, 38, 35, 32, 29, 25, 22, 19, 16, 13]
    for i in range(1, 15):
        e = bars[i]
        y = -500.0 * i
        _text(sheet, 50.0, y, kCellTextHeight, fmt("%s", e.mark))
        _text(sheet, 850.0, y, kCellTextHeight, diameterText(e.diameter))
        _text(sheet, 2050.0, y, kCellTextHeight, fmt("%5.0f", e.length))
        _text(sheet, 3250.0, y, kCellTextHeight, fmt("%d", e.count))
        _text(sheet, 4050.0, y, kCellTextHeight, fmt("%5.3f", e.unitMass))
        barMass = e.length / 1000 * e.unitMass
        barText = fmt("%5.3f", barMass)
        _text(sheet, 5350.0, y, kCellTextHeight, barText)
        # the mass of one bar as printed, times the number of bars
        rowMass = float(barText) * e.count
        _text(sheet, 6950.0, y, kCellTextHeight, fmt("%5.3f", rowMass))
        for diameter in lookup:
            if e.diameter == diameter:
                j = DIAMETERS.index(diameter)
                summary.massByDiameter[j] += rowMass
                summary.diameterPresent[j] = True
                break
        summary.totalMass += rowMass
    summary.diameterCount = sum(1 for p in summary.diameterPresent if p)

    sheet.selectLayer("D-STR-STR1")
    for i in range(1, 15):
        form, dims = MASS_SKETCHES[i]
        oy = 33000.0 - 500.0 * i
        if i in (6, 7):
            oy += 200.0
        _place(sheet, 35000.0, oy)
        SHAPES[form](sheet, *dims, points, 0.4)
    return summary


def drawMaterialTable(sheet, design, summary):
    _place(sheet, 36500.0, 36000.0)
    sheet.selectLayer("D-MTR-TXT")
    _aligned(sheet, 250.0, 500.0, 800.0, 500.0, kTitleHeight, "材 料 表")
    _aligned(sheet, 5000.0, 500.0, 5500.0, 500.0, kSubtitleHeight, "(1m当たり)")

    sheet.selectLayer("D-MTR-FRAM")
    n = summary.diameterCount
    if n < 3:
        n = 3
    B = 500.0 * (n - 3)
    for yk in (400.0, -100.0, -1600.0, -3600.0, -5600.0 - B, -6600.0 - B):
        _line(sheet, 0.0, yk, 6600.0, yk)
    inner = [-600.0, -1100.0, -2100.0, -2600.0, -3100.0]
    inner += [-4100.0 - 500.0 * (m - 1) for m in range(1, n + 1)]
    inner.append(-6100.0 - B)
    for yk in inner:
        _line(sheet, 1800.0, yk, 6600.0, yk)
    bottom = -6600.0 - B
    _line(sheet, 0.0, 400.0, 0.0, bottom)
    _line(sheet, 1800.0, -100.0, 1800.0, bottom)
    for xk in (3200.0, 4000.0, 5300.0, 6600.0):
        _line(sheet, xk, 400.0, xk, bottom)

    listed = []
    for j in range(11):
        if summary.massByDiameter[j] != 0:
            listed.append((diameterText(DIAMETERS[j]), summary.massByDiameter[j]))
    k = len(listed)

    sheet.selectLayer("D-MTR-TXT")
    _aligned(sheet, 550.0, 0.0, 1050.0, 0.0, kLabelHeight, "種     別")
    _aligned(sheet, 2950.0, 0.0, 3550.0, 0.0, kLabelHeight, "単 位")
    _aligned(sheet, 4050.0, 0.0, 4550.0, 0.0, kLabelHeight, "数 量")
    _aligned(sheet, 5550.0, 0.0, 6050.0, 0.0, kLabelHeight, "摘 要")
    _aligned(sheet, 200.0, -750.0, 700.0, -750.0, kLabelHeight, "ｺﾝｸﾘｰﾄ")
    _aligned(sheet, 200.0, -2600.0, 700.0, -2600.0, kLabelHeight, "型　枠")
    _aligned(sheet, 200.0, -4500.0, 700.0, -4500.0, kLabelHeight, "鉄　筋")
    _aligned(sheet, 200.0, -6100.0 - B, 700.0, -6100.0 - B, kLabelHeight, "基礎材")
    for label, yr in (("たて壁", -500.0), ("底　版", -1000.0),
                      ("　計　", -1500.0), ("たて壁", -2000.0),
                      ("底　版", -2500.0), ("端型枠", -3000.0),
                      ("　計　", -3500.0)):
        _aligned(sheet, 2000.0, yr, 2500.0, yr, kLabelHeight, label)
    for j in range(1, k + 1):
        yj = -5500.0 - B + 500.0 * j
        _aligned(sheet, 2000.0, yj, 2500.0, yj, kLabelHeight, listed[j - 1][0])
    yt = -5500.0 - B
    _aligned(sheet, 2000.0, yt, 2500.0, yt, kLabelHeight, "　計　")

    # units, from the top
    for yr in (-500.0, -1000.0, -1500.0):
        _text(sheet, 3550.0, yr, kNoteHeight, "m3")
    for yr in (-2000.0, -2500.0, -3000.0, -3500.0):
        _text(sheet, 3550.0, yr, kNoteHeight, "m2")
    for j in range(n, 0, -1):
        _text(sheet, 3550.0, -5500.0 - B + 500.0 * j, kNoteHeight, "kg")
    _text(sheet, 3550.0, -6000.0 - B, kNoteHeight, "m2")
    _text(sheet, 3550.0, -6500.0 - B, kNoteHeight, "m2")

    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(design)
    width = Bt + T + Bh
    Vs = T * H / 1000000
    Vf = width * D / 1000000
    As = (H + H) / 1000
    Af = (D + D) / 1000
    Ab = width / 1000 + 0.1 + 0.1

    sheet.selectLayer("D-MTR-MTXT")
    _text(sheet, 4050.0, -500.0, kCellTextHeight, fmt("%5.3f", Vs))
    _text(sheet, 4050.0, -1000.0, kCellTextHeight, fmt("%5.3f", Vf))
    _text(sheet, 4050.0, -1500.0, kCellTextHeight, fmt("%5.3f", Vs + Vf))
    _text(sheet, 4050.0, -2000.0, kCellTextHeight, fmt("%5.3f", As))
    _text(sheet, 4050.0, -2500.0, kCellTextHeight, fmt("%5.3f", Af))
    _text(sheet, 5350.0, -3000.0, kCellTextHeight, fmt("%5.3f", Vs + Vf))
    _text(sheet, 4050.0, -3500.0, kCellTextHeight, fmt("%5.3f", As + Af))
    for j in range(1, n + 1):
        yj = -5500.0 - B + 500.0 * j
        mass = listed[j - 1][1] if j <= k else 0.0
        _aligned(sheet, 4050.0, yj, 2350.0, yj, kCellTextHeight, fmt("%5.3lf", mass))
    _text(sheet, 4050.0, yt, kCellTextHeight, fmt("%5.3f", summary.totalMass))

    for label, yr, reach, height, note in (
            ("均しｺﾝｸﾘｰﾄ", -6000.0 - B, 700.0, kNoteHeight, "t=10cm"),
            ("ｸﾗｯｼｬﾗﾝ", -6500.0 - B, 500.0, kNoteHeight, "t=20cm")):
        sheet.selectLayer("D-MTR-TXT")
        _aligned(sheet, 1850.0, yr, 1850.0 + reach, yr, height, label)
        sheet.selectLayer("D-MTR-MTXT")
        _text(sheet, 4050.0, yr, kCellTextHeight, fmt("%5.1f", Ab))
        _text(sheet, 5350.0, yr, kNoteHeight, note)


# ---------------------------------------------------------------- entry

DETAILS = [
    (1, (28000.0, 48000.0), (3000.0, 1000.0), 0.4, ("L1", "L2")),
    (2, (30500.0, 48000.0), (2000.0, 1000.0), 0.4, ("L1", "L2", "L1")),
    (3, (34000.0, 48000.0), (2000.0, 1000.0, 800.0), 0.4,
     ("L1", "L2", "L3")),
    (4, (28000.0, 45000.0), (500.0, 2000.0), 0.3, ("L1", "L2")),
    (5, (30500.0, 45000.0), (2000.0,), 0.4, ("L1",)),
    (6, (34000.0, 45000.0), (2000.0, 1000.0), 0.4, ("L1", "L2")),
]

LABELS = {1: labelBarForm1, 2: labelBarForm2, 3: labelBarForm3,
          4: labelBarForm4, 5: labelBarForm5, 6: labelBarForm6}


def drawBarDetailsAndTables(sheet, design, bars):
    points = ShapePoints()
    sheet.selectLayer("D-STR-STR1")
    for form, (ox, oy), dims, scale, labels in DETAILS:
        _place(sheet, ox, oy)
        SHAPES[form](sheet, *dims, points, scale)
        sheet.selectLayer("D-STR-DIM")
        LABELS[form](sheet, points, *labels)
        if form <= 5:
            sheet.selectLayer("D-STR-STR1")
    drawFabricationTable(sheet, bars)
    summary = drawRebarMassTable(sheet, bars, points)
    drawMaterialTable(sheet, design, summary)
