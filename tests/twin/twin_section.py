"""Cross-section of the wall with its bars, and the elevation of the stem.

drawCrossSection(sheet, design, bars) draws both pictures into the sheet
(DXF and script together) and fills the bar-list entries of the stem's
horizontal bars (W3, W4) and of the stem ties (S1).
"""

import math

from twin_output import (diameterText, kDimensionTextHeight, kMarkTextHeight,  # noqa: E402
                         kSubtitleHeight, kTitleHeight, sectionTitle, wallSymbols)

SECTION_DX = 10000.0
SECTION_DY = 42000.0
ELEVATION_DX = 20000.0
ELEVATION_DY = 42000.0

MARK_RADIUS = 200


# Where the two pictures stand on the sheet of the run.
def _section(sheet):
    return sheet.place(SECTION_DX, SECTION_DY)


def _elevation(sheet):
    return sheet.place(ELEVATION_DX, ELEVATION_DY)


def _out():
    import twin_output
    return twin_output


def _fmt(pattern, *args):
    return _out().fmt(pattern, *args)


def _blen(text):
    return _out().blen(text)


def _cdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def _pts(points):
    """Point list -> two 1-based arrays."""
    xs = [0.0] + [p[0] for p in points]
    ys = [0.0] + [p[1] for p in points]
    return xs, ys


def _poly(sheet, points, kind="solid"):
    xs, ys = _pts(points)
    pen = sheet.pen
    args = (xs, ys, len(points), pen.layer, pen.thickness, pen.colour,
            sheet.offset.dx, sheet.offset.dy)
    if kind == "hidden":
        sheet.drawHiddenPolyline(*args)
    elif kind == "center":
        sheet.drawCenterPolyline(*args)
    else:
        sheet.drawPolyline(*args)


def _offset(sheet):
    return sheet.offset.dx, sheet.offset.dy


def _mark(sheet, x, y, mark, diameter):
    sheet.selectLayer("D-STR-HTXT")
    k = sheet.paper
    sheet.drawBarMark(x, y, MARK_RADIUS * k, kMarkTextHeight * k, 0, mark,
                      diameterText(diameter))


def _leader2(sheet, x1, y1, x2, y2):
    pen = sheet.pen
    dx, dy = _offset(sheet)
    sheet.scriptLeader(x1, y1, x2, y2)
    sheet.drawLeaderArrow(x1, y1, x2, y2, pen.layer, pen.thickness,
                          pen.colour, dx, dy)


def _leader3(sheet, x1, y1, x2, y2, x3, y3):
    pen = sheet.pen
    dx, dy = _offset(sheet)
    sheet.scriptLeader3(x1, y1, x2, y2, x3, y3)
    sheet.drawLeaderArrow3(x1, y1, x2, y2, x3, y3, pen.layer, pen.thickness,
                           pen.colour, dx, dy)


def _dimV(sheet, p1, p2, linex, text, tx, ty, script=True):
    """Vertical dimension: script command (optional) and drawn dimension."""
    pen = sheet.pen
    dx, dy = _offset(sheet)
    if script:
        sheet.scriptDimVertical(p1[0], p1[1], p2[0], p2[1], linex, p1[1])
    sheet.drawDimVertical(p1[0], p1[1], p2[0], p2[1], linex, p1[1], tx, ty,
                          kDimensionTextHeight * sheet.paper, text, pen.thickness,
                          pen.colour, dx, dy)


def _drawnV(sheet, p1, p2, linex, text, tx, ty):
    _dimV(sheet, p1, p2, linex, text, tx, ty, script=False)


def _dimH(sheet, p1, p2, liney, text, tx, ty, script=True):
    """Horizontal dimension: script command (optional) and drawn dimension."""
    pen = sheet.pen
    dx, dy = _offset(sheet)
    if script:
        sheet.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], liney)
    sheet.drawDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], liney, tx, ty,
                            kDimensionTextHeight * sheet.paper, text, pen.thickness,
                            pen.colour, dx, dy)


def _drawnH(sheet, p1, p2, liney, text, tx, ty):
    _dimH(sheet, p1, p2, liney, text, tx, ty, script=False)


def _half(sheet, text):
    return _blen(text) * (kDimensionTextHeight * sheet.paper) / 2


def _quarter(sheet, text):
    return _blen(text) * (kDimensionTextHeight * sheet.paper) / 4


def _rounded_anchorage(d):
    """Anchorage of a top main bar: 31.25 d rounded up to a multiple of 10."""
    a0 = _out().diameterMultiple(d, 1)
    if a0 / 10 != math.floor(a0 / 10):
        return (math.floor(a0 / 10) + 1) * 10
    return a0


def _hook(d, depth):
    h = _out().diameterMultiple(d, 2)
    return min(h, depth)


# ---------------------------------------------------------------------------
# Bar polylines shared with the bar view of the arrangement drawing


def stemBarPolylines(design):
    """Polylines of W2, W1 and the cap bar W5 in wall coordinates.

    Returns a dict with the point lists and the stem bar lengths
    (Lcap, L2, A2, L1, A1) and the bar reference points.
    """
    g = design
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    lcap, l2, a2, l1, a1 = _out().footingBarLengths(
        D + H, float(g.w2.diameter[1]), float(g.w1.diameter[1]), g)
    xa = -T / 2 + cf
    ya = cb + g.w2.diameter[1]
    w2 = [(xa - a2, ya), (xa, ya), (xa, ya + l2)]
    xb = T / 2 - ck
    yb = cb + g.w1.diameter[1]
    w1 = [(xb + a1, yb), (xb, yb), (xb, yb + l1)]
    w = T - cf - ck
    yt = D + H - ctop
    w5 = [(-w / 2 - 10, yt - lcap), (-w / 2 - 10, yt), (w / 2 + 10, yt),
          (w / 2 + 10, yt - lcap)]
    return {"W2": w2, "W1": w1, "W5": w5, "Lcap": lcap, "L2": l2, "A2": a2,
            "L1": l1, "A1": a1, "xa": xa, "ya": ya, "xb": xb, "yb": yb,
            "yt": yt}


def footingMainBarPolylines(design):
    """Polylines of F1, F2 and F3 in wall coordinates, with their anchors."""
    g = design
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    depth = (D - ct) - cb
    x1 = T / 2 + Bh - ck + 20
    l1h = (Bh - ck) + _rounded_anchorage(g.f1.diameter[1])
    f1 = [(x1, cb), (x1, D - ct), (x1 - l1h, D - ct)]
    x2 = -T / 2 - Bt + cte - 20
    y2 = D - ct + 20
    l2h = (Bt - cf) + _rounded_anchorage(g.f2.diameter[1])
    h2 = _hook(g.f2.diameter[1], depth)
    f2 = [(x2, y2 - h2), (x2, y2), (x2 + l2h, y2)]
    x3 = T / 2 + Bh - ck
    x4 = -T / 2 - Bt + ck - g.f2.diameter[1] - 15
    h3 = _hook(g.f3.diameter[1], depth)
    f3 = [(x3, cb + h3), (x3, cb), (x4, cb), (x4, D - ct)]
    return {"F1": f1, "F2": f2, "F3": f3, "x1": x1, "x2": x2, "y2": y2,
            "L1h": l1h, "L2h": l2h, "x3": x3, "x4": x4}


# ---------------------------------------------------------------------------
# The cross-section


def _section_outline(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    sheet.selectLayer("D-STR")
    sheet.setViewOffset(*_section(sheet))
    pts = [(T / 2 + Bh, 0), (T / 2 + Bh, D), (T / 2, D), (T / 2, D + H),
           (T / 2, D + H), (T / 2, D + H), (-T / 2, D + H), (-T / 2, D),
           (-T / 2 - Bt, D), (-T / 2 - Bt, 0), (T / 2 + Bh, 0)]
    _poly(sheet, pts)


def _section_title(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    sheet.selectLayer("D-STR-HTXT")
    dx, dy = _offset(sheet)
    sheet.drawAlignedText(T / 2 - 2000 * k, D + H + 2500 * k, T / 2 - 1500 * k,
                          D + H + 2500 * k, kTitleHeight * k, 0, sectionTitle(k), "KANJI",
                          dx, dy)


def _vdefault(sheet, p1, p2, linex, text):
    return linex - 20 * sheet.paper, (p1[1] + p2[1]) / 2 - _half(sheet, text)


def _hdefault(sheet, p1, p2, liney, text):
    return (p1[0] + p2[0]) / 2 - _half(sheet, text), liney + 20 * sheet.paper


def _section_dimensions_1_to_10(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    sheet.selectLayer("D-STR-DIM")
    xt = -T / 2 - Bt - 200 * k

    def vrow(p1, p2, linex, textpos=None):
        text = _fmt("%5.0f", math.fabs(p1[1] - p2[1]))
        tx, ty = _vdefault(sheet, p1, p2, linex, text)
        if textpos is not None:
            tx, ty = textpos(linex, tx, ty)
        _dimV(sheet, p1, p2, linex, text, tx, ty)

    def hrow(p1, p2, liney, script, textpos=None):
        text = _fmt("%5.0f", math.fabs(p1[0] - p2[0]))
        tx, ty = _hdefault(sheet, p1, p2, liney, text)
        if textpos is not None:
            tx, ty = textpos(liney, tx, ty)
        _dimH(sheet, p1, p2, liney, text, tx, ty, script=script)

    # 1 stem height, 2 footing thickness, 3 overall height
    vrow((-T / 2 - 200 * k, D + H), (xt, D), xt - 2500 * k)
    vrow((xt, D), (xt, 0), xt - 2500 * k)
    vrow((-T / 2 - 200 * k, D + H), (xt, 0), xt - 3000 * k)
    # 4 toe, 5 stem thickness, 6 heel, 7 overall width
    hrow((-T / 2 - Bt, D + 200 * k), (-T / 2, D + H + 200 * k), D + H + 1700 * k, False)
    hrow((-T / 2, D + H + 200 * k), (T / 2, D + H + 200 * k), D + H + 1700 * k, True,
         lambda line, tx, ty: (tx, line + 50 * k))
    hrow((T / 2, D + H + 200 * k), (T / 2 + Bh, D + 200 * k), D + H + 1700 * k, True)
    hrow((-T / 2 - Bt, -200 * k), (T / 2 + Bh, -200 * k), -2200 * k, True)
    # 8 top cover, 9 between the bar layers, 10 bottom cover of the footing
    vrow((xt, D), (xt, D - ct), xt - 1500 * k)
    vrow((xt, D - ct), (xt, cb), xt - 1500 * k,
         lambda line, tx, ty: (line + 350 * k, ty))
    vrow((xt, cb), (xt, 0), xt - 1500 * k)


def _section_stem_bars(sheet, g):
    k = sheet.paper
    sb = stemBarPolylines(g)
    # W2, front face
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, sb["W2"])
    xa, ya, l2 = sb["xa"], sb["ya"], sb["L2"]
    sheet.selectLayer("D-STR-DIM")
    _leader2(sheet, xa, ya + l2 / 2, xa - 2000 * k, ya + l2 / 2)
    _mark(sheet, xa - 2000 * k, ya + l2 / 2, "W2", g.w2.diameter[1])
    # W1, back face
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, sb["W1"])
    xb, yb, l1 = sb["xb"], sb["yb"], sb["L1"]
    sheet.selectLayer("D-STR-DIM")
    _leader2(sheet, xb, yb + l1 / 2, xb + 2000 * k, yb + l1 / 2)
    _mark(sheet, xb + 700 * k, yb + l1 / 2, "W1", g.w1.diameter[1])
    # W5, cap bar
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, sb["W5"])
    yt = sb["yt"]
    sheet.selectLayer("D-STR-DIM")
    _leader3(sheet, 0, yt, 0, yt + 500 * k, 1500 * k, yt + 500 * k)
    _mark(sheet, 100 * k, yt + 500 * k, "W5", g.w5.diameter[1])


def _section_footing_bars(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    fb = footingMainBarPolylines(g)
    # F1, top bar of the heel
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, fb["F1"])
    x1 = fb["x1"]
    sheet.selectLayer("D-STR-DIM")
    _leader3(sheet, x1 / 2, D - ct, x1 / 2, D - ct + 500 * k, x1 / 2 + 1500 * k,
             D - ct + 500 * k)
    _mark(sheet, x1 / 2, D - ct + 500 * k, "F1", g.f1.diameter[1])
    # F2, top bar of the toe
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, fb["F2"])
    x2, y2 = fb["x2"], fb["y2"]
    xm = x2 + fb["L2h"] / 2
    sheet.selectLayer("D-STR-DIM")
    _leader3(sheet, xm, y2, xm, y2 + 500 * k, xm - 1500 * k, y2 + 500 * k)
    _mark(sheet, xm - 1500 * k, y2 + 500 * k, "F2", g.f2.diameter[1])
    # F3, bottom bar
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, fb["F3"])
    x3 = fb["x3"]
    sheet.selectLayer("D-STR-DIM")
    _leader3(sheet, x3 / 2, cb, x3 / 2, cb - 1000 * k, x3 / 2 - 2000 * k, cb - 1000 * k)
    _mark(sheet, x3 / 2 - 2000 * k, cb - 1000 * k, "F3", g.f3.diameter[1])


def _stem_dots(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    faces = (
        (g.w4, -T / 2 + cte - g.w4.diameter[1]),
        (g.w3, T / 2 - che + _cdiv(g.w3.diameter[1], 2)),
    )
    for grp, x in faces:
        y = (D - ct) + _cdiv(grp.diameter[1], 2)
        if grp.diameter[1] != 0:
            sheet.drawBarDots(x, y, grp.diameter[1], grp.pitch[1],
                              grp.count[1], 0, 1, *_section(sheet))
        y2 = y + grp.count[1] * grp.pitch[1]
        if grp.diameter[2] != 0:
            sheet.drawBarDots(x, y2, grp.diameter[2], grp.pitch[2],
                              grp.count[2] + 1, 0, 1, *_section(sheet))


def _footing_dots(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    sheet.selectLayer("D-STR-STR1")
    # F4, top layer: zones 2 to 4
    f4 = g.f4
    y = (D - ct) + f4.diameter[1]
    start = -T / 2 + ck
    for k in (2, 3, 4):
        x = start
        for j in range(1, k):
            x = x + f4.count[j] * f4.pitch[j]
        x = x + f4.pitch[k]
        if f4.diameter[k] != 0:
            sheet.drawBarDots(x, y, f4.diameter[k], f4.pitch[k], f4.count[k],
                              1, 0, *_section(sheet))
    # F6, bottom layer: zones 1 to 5
    f6 = g.f6
    y = ct - f6.diameter[1]
    start = -T / 2 - Bt + ck
    for k in range(1, 6):
        if k == 1:
            x = start
            n = f6.count[1] + 1
        else:
            x = start
            for j in range(1, k):
                x = x + f6.count[j] * f6.pitch[j]
            x = x + f6.pitch[k]
            n = f6.count[k] + 1 if k == 5 else f6.count[k]
        if f6.diameter[k] != 0:
            sheet.drawBarDots(x, y, f6.diameter[k], f6.pitch[k], n,
                              1, 0, *_section(sheet))


def _stem_ties(sheet, g, bars):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    w3, w4 = g.w3, g.w4
    k = sheet.paper
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    m1 = w3.count[1]
    m2 = w3.count[2]
    i = 2
    nth = 0
    while i <= m1 + m2 - 2:
        if i < m1:
            y = (D - ct) + i * w4.pitch[1]
        else:
            y = (D - ct) + m1 * w4.pitch[1] + (i - m1) * w4.pitch[2]
        nth += 1
        _poly(sheet, [(-T / 2 + cf, y), (T / 2 - ck, y)],
              "solid" if nth % 2 == 1 else "hidden")
        i += 2
    # pitch chain
    sheet.selectLayer("D-STR-DIM")
    even = (m1 % 2 == 0)
    n = None
    second = False
    if m2 in (0, 1):
        n = _cdiv(m1 - 4, 2) + 1 if even else (
            _cdiv(m1 - 5, 2) + 1 if m2 == 0 else _cdiv(m1 - 3, 2) + 1)
    elif m2 in (2, 3):
        n = _cdiv(m1 - 2, 2) + 1 if even else _cdiv(m1 - 3, 2) + 1
        second = (m2 == 3 and not even)
    if n is not None:
        # the chain stands among the ties, just left of the axis
        sheet.drawPitchChainVertical(-20, (D - ct) + 2 * w3.pitch[1], 0, 0,
                                     2 * w3.pitch[1], n, 1,
                                     *_section(sheet))
        if second:
            ey = sheet.chainEnd[1]
            sheet.drawPitchChainVertical(-20, ey, 0, 0,
                                         w3.pitch[1] + w3.pitch[2], 1, 1,
                                         *_section(sheet))
    ye = sheet.chainEnd[1]
    sheet.setViewOffset(*_section(sheet))
    _poly(sheet, [(-20, ye), (-20, D + H + 1000 * k), (-1500 * k, D + H + 1000 * k)])
    g.s1Diameter = 13
    _mark(sheet, -1500 * k, D + H + 1000 * k, "S1", g.s1Diameter)
    # bar-list entry of the stem ties
    e = bars[12]
    e.mark = "S1"
    e.form = "6"
    e.diameter = 13
    e.count = g.s1Count
    e.unitMass = _out().unitMassPerMetre(13)
    # C's ceil and floor keep the sign of a zero: a tie top of -0.5 is -0.
    out = _out()
    leg2 = out.cceil((T - cf - ck)
                     + _cdiv(g.w1.diameter[1] + g.w2.diameter[1], 2)
                     + w3.diameter[1] + w4.diameter[1] + 13)
    e.leg2 = leg2
    e.length = out.cfloor((leg2 + 200) / 10) * 10 + 10
    e.leg1 = out.cceil((e.length - leg2) / 2)


def _tie_spacing(g):
    if g.f1.pitch[1] == 250 or g.f1.pitch[1] == 125:
        return 500
    return 0


def _footing_ties(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    f4, f5 = g.f4, g.f5
    k = sheet.paper
    # heel ties S2
    s = 0
    s = _tie_spacing(g)
    nh = math.floor((f4.count[4] + f4.count[5]) / 2)
    placed = []
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    for i in range(1, nh + 1):
        x = (T / 2 + Bh - che) - (2 * i - 1) * f4.pitch[5]
        _poly(sheet, [(x, D - ct), (x, cb)])
        placed.append(x)
    pos = list(reversed(placed)) + [0.0, 0.0]
    sheet.selectLayer("D-STR-DIM")
    sheet.drawPitchChainHorizontal(pos[0], D / 2, 500 * k, 0, pos[1] - pos[0], nh,
                                   1, *_section(sheet))
    ex, ey = sheet.chainEnd
    _poly(sheet, [(ex, ey), (ex, ey + 1000 * k), (ex + 1500 * k, ey + 1000 * k)])
    _mark(sheet, ex, ey + 1000 * k, "S2", g.s2Diameter)
    # toe ties S3
    zone = 2 if f5.pitch[1] <= f5.pitch[2] else 1
    p = f5.pitch[zone]
    nt = 2 if Bt >= 1000 else 1
    s = _tie_spacing(g)
    placed = []
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_section(sheet))
    for i in range(1, nt + 1):
        x = (-T / 2 - Bt + che) + (2 * i - 1) * p
        _poly(sheet, [(x, D - ct), (x, cb)])
        placed.append(x)
    pos = list(reversed(placed)) + [0.0, 0.0]
    sheet.selectLayer("D-STR-DIM")
    sheet.drawPitchChainHorizontal(pos[0], D / 2, 1000 * k, 0, s, nt, -1,
                                   *_section(sheet))
    ex, ey = sheet.chainEnd
    _poly(sheet, [(ex, ey), (ex, ey - 1000 * k), (ex - 1500 * k, ey - 1000 * k)])
    _mark(sheet, ex - 1550 * k, ey - 1000 * k, "S3", g.s2Diameter)
    return s


def _section_dimensions_11_to_14(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    sheet.selectLayer("D-STR-DIM")
    sheet.setViewOffset(*_section(sheet))
    ys = D + H - ctop - 2.5 * g.w3.pitch[1]
    xe = T / 2 + Bh - che - 2.5 * g.f3.pitch[2]
    # 11 front cover of the stem
    text = _fmt("%5.0f", cf)
    line = ys + 10 * k
    _dimH(sheet, (-T / 2, ys), (-T / 2 + cf, ys), line, text,
          -T / 2 - _half(sheet, text), line + 20 * k)
    # 12 back cover of the stem
    text = _fmt("%5.0f", ck)
    _dimH(sheet, (T / 2, ys), (T / 2 - ck, ys), line, text, T / 2, line + 20 * k)
    # 13 top cover at the heel end
    text = _fmt("%5.0f", ct)
    linex = xe - 10 * k
    _drawnV(sheet, (xe, D), (xe, D - ct), linex, text, linex - 20 * k, D)
    # 14 bottom cover at the heel end
    text = _fmt("%5.0f", cb)
    p1, p2 = (xe, cb), (xe, 0)
    tx, ty = _vdefault(sheet, p1, p2, linex, text)
    _drawnV(sheet, p1, p2, linex, text, tx, ty)


# ---------------------------------------------------------------------------
# The stem elevation


def _zones(D, ct, grp):
    z0 = D - ct
    z1 = z0 + grp.count[1] * grp.pitch[1]
    z2 = z1 + grp.count[2] * grp.pitch[2]
    return z0, z1, z2


def _elevation_frame(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    sheet.selectLayer("D-STR")
    sheet.setViewOffset(*_elevation(sheet))
    _poly(sheet, [(-wL, 0), (wR, 0), (wR, D + H), (-wL, D + H), (-wL, 0)])


def _zone_texts(count, pitch):
    """Texts of a zone: one text, or the count-by-pitch form."""
    length = count * pitch
    if count == 1:
        return None, _fmt("%5.0f", length), length
    return _fmt("%d×%3.0f", count, pitch), _fmt("=%5.0f", length), length


def _elevation_dimensions(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    sheet.selectLayer("D-STR-DIM")
    sheet.setViewOffset(*_elevation(sheet))

    def vdim(p1, p2, linex, texts):
        """texts: list of (text, tx, ty) drawn one after the other."""
        pen = sheet.pen
        dx, dy = _offset(sheet)
        sheet.scriptDimVertical(p1[0], p1[1], p2[0], p2[1], linex, p1[1])
        for text, tx, ty in texts:
            sheet.drawDimVertical(p1[0], p1[1], p2[0], p2[1], linex, p1[1],
                                  tx, ty, kDimensionTextHeight * k, text, pen.thickness,
                                  pen.colour, dx, dy)

    def default(p1, p2, linex, text):
        return (text, linex - 50 * k, (p1[1] + p2[1]) / 2 - _half(sheet, text))

    def side(x, outer, inner, grp, front):
        z0, z1, z2 = _zones(D, ct, grp)
        # overall height: measured downwards on the front side, upwards on
        # the back side
        if front:
            p1, p2 = (x, D + H), (x, 0)
        else:
            p1, p2 = (x, 0), (x, D + H)
        text = _fmt("%5.0f", D + H)
        vdim(p1, p2, outer, [default(p1, p2, outer, text)])
        # bottom cover
        p1, p2 = (x, 0), (x, cb)
        text = _fmt("%5.0f", cb)
        vdim(p1, p2, inner, [(text, inner - 50 * k, cb - _half(sheet, text))])
        # between the bar layers of the footing
        p1, p2 = (x, cb), (x, z0)
        text = _fmt("%5.0f", D - ct - cb)
        vdim(p1, p2, inner,
             [(text, inner - 50 * k, (p1[1] + p2[1]) / 2 - _quarter(sheet, text))])
        # zone 1
        p1, p2 = (x, z0), (x, z1)
        if grp.count[1] == 1:
            text = _fmt("%5.0f", grp.count[1] * grp.pitch[1])
        else:
            text = _fmt("%d×%3.0f=%5.0f", grp.count[1], grp.pitch[1],
                        grp.count[1] * grp.pitch[1])
        vdim(p1, p2, inner, [default(p1, p2, inner, text)])
        # zone 2
        p1, p2 = (x, z1), (x, z2)
        middle = (p1[1] + p2[1]) / 2
        first, last, _ = _zone_texts(grp.count[2], grp.pitch[2])
        shift = 5 * (kDimensionTextHeight * k) / 2.0
        if first is None:
            vdim(p1, p2, inner, [(last, inner - 50 * k, middle - shift)])
        else:
            vdim(p1, p2, inner, [(first, inner - 200 * k, middle - shift),
                                 (last, inner - 50 * k, middle - shift)])
        # top cover of the stem
        p1, p2 = (x, z2), (x, z2 + ctop)
        text = _fmt("%5.0f", ctop)
        vdim(p1, p2, inner, [(text, inner - 50 * k, z2 + ctop - _quarter(sheet, text))])

    xl = -wL - 200 * k
    side(xl, xl - 2500 * k, xl - 2000 * k, g.w4, True)
    xr = wR + 200 * k
    side(xr, xr + 3000 * k, xr + 2000 * k, g.w3, False)

    # pitches of the vertical bars at the bottom
    for grp, sign in ((g.w2, -1), (g.w1, 1)):
        p1 = (0, -200 * k)
        if sign < 0:
            p2 = (-grp.count[1] * grp.pitch[1], -200 * k)
        else:
            p2 = (grp.count[1] * grp.pitch[1], -200 * k)
        length = grp.count[1] * grp.pitch[1]
        script_text = _fmt("%d×%3.0f\\P=%5.0f", grp.count[1], grp.pitch[1],
                           length)
        sheet.scriptDimWithText(p1[0], p1[1], p2[0], p2[1], p1[0], -2200 * k,
                                script_text)
        if grp.count[1] == 1:
            texts = [(_fmt("%5.0f", length), -2150 * k)]
        else:
            texts = [(_fmt("%d×%3.0f", grp.count[1], grp.pitch[1]), -1950 * k),
                     (_fmt("=%5.0f", length), -2150 * k)]
        for text, ty in texts:
            tx = (p1[0] + p2[0]) / 2 - _half(sheet, text)
            _drawnH(sheet, p1, p2, -2200 * k, text, tx, ty)


def _elevation_labels(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    k = sheet.paper
    ytop = D + H + 2000 * k
    sheet.selectLayer("D-BMK")
    sheet.setViewOffset(*_elevation(sheet))
    _poly(sheet, [(0, -500 * k), (0, ytop)], "center")
    sheet.selectLayer("D-STR-DIM")
    _leader2(sheet, -2000 * k, ytop, 0, ytop)
    sheet.selectLayer("D-STR-HTXT")
    dx, dy = _offset(sheet)
    sheet.drawAlignedText(-1500 * k, ytop + 100 * k, -500 * k, ytop + 100 * k,
                          kSubtitleHeight * k, 0, "前面", "KANJI", dx, dy)
    sheet.selectLayer("D-STR-DIM")
    _leader2(sheet, 2000 * k, ytop, 0, ytop)
    sheet.selectLayer("D-STR-HTXT")
    sheet.drawAlignedText(1300 * k, ytop + 200 * k, 1800 * k, ytop + 200 * k,
                          kSubtitleHeight * k, 0, "背面", "KANJI", dx, dy)
    sheet.drawAlignedText(-1000 * k, ytop + 500 * k, -500 * k, ytop + 500 * k,
                          kTitleHeight * k, 0, "た　て　壁", "KANJI", dx, dy)


def _row(sheet, p1, p2, pitch, copies, dirx, diry):
    xs = [0.0, p1[0], p2[0]]
    ys = [0.0, p1[1], p2[1]]
    sheet.drawLineRow(xs, ys, pitch, copies, dirx, diry,
                      *_elevation(sheet))


def _single(sheet, p1, p2):
    sheet.setViewOffset(*_elevation(sheet))
    _poly(sheet, [p1, p2])


def _fill_straight(bars, index, mark, grp, g):
    e = bars[index]
    e.mark = mark
    e.form = "5"
    e.diameter = grp.diameter[1]
    e.count = grp.count[1] + 1 + grp.count[2]
    e.leg1 = (g.wallLengthLeft + g.wallLengthRight) / 2
    e.length = e.leg1
    e.unitMass = _out().unitMassPerMetre(grp.diameter[1])


def _elevation_bars(sheet, g, bars):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    w1, w2, w3, w4, w5 = g.w1, g.w2, g.w3, g.w4, g.w5
    yt = D + H - ctop
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_elevation(sheet))
    _row(sheet, (wR, cb), (wR, yt), w1.pitch[1], w1.count[1] + 1, -1, 0)
    _row(sheet, (-wL, cb), (-wL, yt), w2.pitch[1], w2.count[1], 1, 0)
    _single(sheet, (-wL, cb), (0, cb))
    z0, z1, z2 = _zones(D, ct, w4)
    _row(sheet, (-wL, z0), (0, z0), w4.pitch[1], w4.count[1] + 1, 0, 1)
    _single(sheet, (0, cb), (wR, cb))
    _row(sheet, (-wL, z1 + w4.pitch[2]), (0, z1 + w4.pitch[2]), w4.pitch[2],
         w4.count[2], 0, 1)
    _row(sheet, (-wL, z2), (0, z2), w4.pitch[3], w4.count[3], 0, 1)
    _fill_straight(bars, 4, "W4", w4, g)
    z0, z1, z2 = _zones(D, ct, w3)
    _row(sheet, (wR, z0), (0, z0), w3.pitch[1], w3.count[1] + 1, 0, 1)
    _row(sheet, (wR, z1 + w3.pitch[2]), (0, z1 + w3.pitch[2]), w3.pitch[2],
         w3.count[2], 0, 1)
    _row(sheet, (wR, z2), (0, z2), w3.pitch[3], w3.count[3], 0, 1)
    _fill_straight(bars, 3, "W3", w3, g)
    leg = _out().diameterMultiple(w5.diameter[1], 1)
    x = w5.pitch[1] + w5.diameter[1]
    _row(sheet, (x, yt), (x, yt - leg), w5.pitch[1], w5.count[1], 1, 0)
    x = -w5.pitch[2] + w5.diameter[2]
    _row(sheet, (x, yt), (x, yt - leg), w5.pitch[2], w5.count[2], -1, 0)


def _elevation_tie_marks(sheet, g, bars, s):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    w2, w4 = g.w2, g.w4
    k = sheet.paper
    z0, z1, _ = _zones(D, ct, w4)
    sheet.selectLayer("D-STR-STR1")
    sheet.setViewOffset(*_elevation(sheet))
    m1 = w2.count[1]
    m2 = max(w2.count[2] - 1, 0)
    x = 0.0
    strokes = 0
    a = (0.0, 0.0)
    bp = (0.0, 0.0)
    for f in range(1, m1 + m2 + 1):
        if f <= m1:
            x = x - w2.pitch[1]
        else:
            x = x - w2.pitch[2]
        if f % 2 == 0:
            rows = math.floor((w4.count[1] + w4.count[2] - 4) / 4) + 1
            y0 = z0 + 2 * w4.pitch[1]
        else:
            rows = math.floor((w4.count[1] + w4.count[2] - 6) / 4) + 1
            y0 = z0 + 4 * w4.pitch[1]
        for j in range(1, rows + 1):
            y = y0 + 2 * (j - 1) * s
            if y > z1:
                y = z1 + w4.pitch[2]
            _poly(sheet, [(x - 50 * k, y - 50 * k), (x, y), (x + 50 * k, y + 50 * k)])
            strokes += 1
            if j == 2 and f == 2:
                a = (x, y)
            if j == 2 and f == 4:
                bp = (x, y)
    # label
    q = (a[0] - 1500 * k, a[1] + 1000 * k)
    sheet.selectLayer("D-STR-DIM")
    _leader2(sheet, a[0], a[1], q[0], q[1])
    _leader2(sheet, bp[0], bp[1], q[0], q[1])
    _poly(sheet, [q, (q[0] - 1000 * k, q[1])])
    g.s1Diameter = 13
    bars[12].count = strokes
    _mark(sheet, q[0] - 1000 * k, q[1], "S1", 13)


def _elevation_chains(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    w1, w2, w3, w4, w5 = g.w1, g.w2, g.w3, g.w4, g.w5
    odx, ody = _elevation(sheet)
    k = sheet.paper

    def dimlayer():
        sheet.selectLayer("D-STR-DIM")
        sheet.setViewOffset(odx, ody)

    # The chains cross the bars at levels among the bars (the wall's); their
    # tails and marks are the paper's.
    # W1
    dimlayer()
    sheet.drawPitchChainHorizontal(w1.pitch[1], 5 * w3.pitch[1] + 100, 1000 * k,
                                   0, w1.pitch[1], w1.count[1], 1, odx, ody)
    ex, ey = sheet.chainEnd
    _mark(sheet, ex - 550 * k, ey, "W1", w1.diameter[1])
    # W2
    dimlayer()
    sheet.drawPitchChainHorizontal(-w2.pitch[1], 5 * w4.pitch[1] + 100, 1000 * k,
                                   0, w2.pitch[1], w2.count[1], -1, odx, ody)
    ex, ey = sheet.chainEnd
    _mark(sheet, ex - 50 * k, ey, "W2", w2.diameter[1])
    # W4
    z0, z1, _ = _zones(D, ct, w4)
    dimlayer()
    sheet.drawPitchChainVertical(-wL / 2.2, z0, 1000 * k, 0, w4.pitch[1],
                                 w4.count[1] + 1, 1, odx, ody)
    sheet.drawPitchChainVertical(-wL / 2.2, z1 + w4.pitch[2], 1000 * k, 0,
                                 w4.pitch[2], w4.count[2], 1, odx, ody)
    ex, ey = sheet.chainEnd
    _mark(sheet, ex - 1500 * k, ey, "W4", w4.diameter[1])
    dimlayer()
    _poly(sheet, [(ex, ey), (ex - 1500 * k, ey)])
    # W3
    z0, z1, _ = _zones(D, ct, w3)
    dimlayer()
    sheet.drawPitchChainVertical(wR / 2.2, z0, 1000 * k, 0, w3.pitch[1],
                                 w3.count[1] + 1, 1, odx, ody)
    sheet.drawPitchChainVertical(wR / 2.2, z1 + w3.pitch[2], 1000 * k, 0,
                                 w3.pitch[2], w3.count[2], 1, odx, ody)
    ex, ey = sheet.chainEnd
    _mark(sheet, ex, ey, "W3", w3.diameter[1])
    dimlayer()
    _poly(sheet, [(ex, ey), (ex + 1500 * k, ey)])
    # W5, front half
    yc = D + H - 100 - 1.5 * w4.pitch[2]
    dimlayer()
    sheet.drawPitchChainHorizontal(-w5.pitch[1], yc, 500 * k, 0, w5.pitch[1],
                                   w5.count[1], -1, odx, ody)
    ex, ey = sheet.chainEnd
    _poly(sheet, [(ex, ey), (ex, ey + 800 * k), (ex - 1500 * k, ey + 800 * k)])
    _mark(sheet, ex - 1450 * k, ey + 800 * k, "W5", w5.diameter[1])
    # W5, back half
    dimlayer()
    sheet.drawPitchChainHorizontal(w5.pitch[1], yc, 500 * k, 0, w5.pitch[1],
                                   w5.count[1], 1, odx, ody)
    ex, ey = sheet.chainEnd
    _poly(sheet, [(ex, ey), (ex, ey + 800 * k), (ex + 1500 * k, ey + 800 * k)])
    _mark(sheet, ex + 50 * k, ey + 800 * k, "W5", w5.diameter[1])


def _footing_top_line(sheet, g):
    Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop = wallSymbols(g)
    _poly(sheet, [(-wL, D), (wR, D)], "hidden")


# ---------------------------------------------------------------------------


def drawCrossSection(sheet, design, bars):
    g = design
    _section_outline(sheet, g)
    _section_title(sheet, g)
    _section_dimensions_1_to_10(sheet, g)
    _section_stem_bars(sheet, g)
    _section_footing_bars(sheet, g)
    _stem_dots(sheet, g)
    _footing_dots(sheet, g)
    _stem_ties(sheet, g, bars)
    s = _footing_ties(sheet, g)
    _section_dimensions_11_to_14(sheet, g)
    _elevation_frame(sheet, g)
    _elevation_dimensions(sheet, g)
    _elevation_labels(sheet, g)
    _elevation_bars(sheet, g, bars)
    _elevation_tie_marks(sheet, g, bars, s)
    _elevation_chains(sheet, g)
    _footing_top_line(sheet, g)
