"""Rebar arrangement drawing of the wall: sheet frame, title, the view of the
bent bars, the footing plan with its rows, pitch lines, ties and dimensions,
and the bar-list entries of the eleven marks it draws."""

import math

from twin_output import (kDimensionTextHeight, kMarkTextHeight,  # noqa: E402
                         kSubtitleHeight, kTitleHeight)


def _cdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


# C's floor and ceil of a double, signed zeros included: ceil(-0.5) is -0.
def _floor(x):
    import twin_output
    return twin_output.cfloor(x)


def _ceil(x):
    import twin_output
    return twin_output.cceil(x)


# Where the pictures stand on the 1:50 sheet; the sheet of the run places
# them with Sheet.place.
FRAME_AT = (4000.0, 24000.0)
BAR_VIEW_AT = (20000.0, 31000.0)
PLAN_AT = (10000.0, 32000.0)

# The sheet frame at 1:50: 800 by 550 on paper.
FRAME_SIZE = (40000.0, 27500.0)


def _zones(group):
    return min(max(group.zoneCount, 0), 5)


def _pts(points):
    """1-based x and y lists from a list of (x, y)."""
    xs = [0.0] + [p[0] for p in points]
    ys = [0.0] + [p[1] for p in points]
    return xs, ys


class _Arrangement:
    def __init__(self, sheet, design, bars):
        import twin_output
        self.out = twin_output
        self.sh = sheet
        self.d = design
        self.bars = bars
        (self.Bt, self.T, self.Bh, self.H, self.D, self.wL, self.wR, self.cb, self.ct, self.cf,
         self.ck, self.cte, self.che, self.ctop) = twin_output.wallSymbols(design)
        self.g = self.D - self.ct - self.cb
        # the paper's constants are k times those of the 1:50 sheet
        self.k = sheet.paper
        self.plan = sheet.place(*PLAN_AT)
        self.barView = sheet.place(*BAR_VIEW_AT)

    # ---- small helpers over the sheet -------------------------------------
    def layer(self, name):
        self.sh.selectLayer(name)

    def offset(self, dx, dy):
        self.sh.setViewOffset(dx, dy)

    def _off(self):
        return self.sh.offset.dx, self.sh.offset.dy

    def _pen(self):
        p = self.sh.pen
        return p.layer, p.thickness, p.colour

    def poly(self, points):
        xs, ys = _pts(points)
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawPolyline(xs, ys, len(points), layer, thick, colour, dx, dy)

    def hidden(self, points):
        xs, ys = _pts(points)
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawHiddenPolyline(xs, ys, len(points), layer, thick, colour, dx, dy)

    def center(self, points):
        xs, ys = _pts(points)
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawCenterPolyline(xs, ys, len(points), layer, thick, colour, dx, dy)

    def aligned(self, x1, y1, x2, y2, height, rotation, text):
        dx, dy = self._off()
        self.sh.drawAlignedText(x1, y1, x2, y2, height, rotation, text, "KANJI", dx, dy)

    def leader2(self, p1, p2, script=True):
        if script:
            self.sh.scriptLeader(p1[0], p1[1], p2[0], p2[1])
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawLeaderArrow(p1[0], p1[1], p2[0], p2[1], layer, thick, colour, dx, dy)

    def leader3(self, p1, p2, p3):
        self.sh.scriptLeader3(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1])
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawLeaderArrow3(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1],
                                 layer, thick, colour, dx, dy)

    def mark(self, x, y, text, diameter):
        k = self.k
        self.sh.drawBarMark(x, y, 200 * k, kMarkTextHeight * k, 0, text,
                            self.out.diameterText(diameter))

    def anch(self, dia):
        v = self.out.diameterMultiple(dia, 1)
        if v / 10 != _floor(v / 10):
            return (_floor(v / 10) + 1) * 10
        return v

    def hook(self, dia):
        a = self.out.diameterMultiple(dia, 2)
        return a if a < self.g else self.g

    def entry(self, index, mark, form, dia, count, leg1, leg2, leg3, length):
        e = self.bars[index]
        e.mark = mark
        e.form = form
        e.diameter = dia
        e.count = count
        e.leg1 = leg1
        if leg2 is not None:
            e.leg2 = leg2
        if leg3 is not None:
            e.leg3 = leg3
        e.length = length
        e.unitMass = self.out.unitMassPerMetre(dia)

    # ---- the whole drawing -------------------------------------------------
    def run(self):
        self.frame_and_title()
        self.bar_view()
        self.plan_outline()
        self.plan_bars()
        self.heel_ties()
        self.f4_f5_pitch_lines()
        self.toe_ties()
        self.f6_f1_f3_pitch_lines()
        # back face of the stem over the first metre of the top half
        self.hidden([(self.T / 2, 0.0), (self.T / 2, 1000.0)])

    def frame_and_title(self):
        k = self.k
        self.offset(*self.sh.place(*FRAME_AT))
        self.layer("D-TTL-FRAM")
        w, h = FRAME_SIZE[0] * k, FRAME_SIZE[1] * k
        self.poly([(0.0, 0.0), (0.0, h), (w, h), (w, 0.0), (0.0, 0.0)])
        self.layer("D-STR")
        self.offset(*self.barView)
        self.layer("D-STR-HTXT")
        T, D, H = self.T, self.D, self.H
        self.aligned(T / 2 - 1500 * k, D + H + 1500 * k, T / 2 - 1000 * k, D + H + 1500 * k,
                     kTitleHeight * k, 0, "鉄 筋 組 立 図")

    # ---- view of the bent bars --------------------------------------------
    def bar_view(self):
        d = self.d
        T, Bt, Bh, H, D = self.T, self.Bt, self.Bh, self.H, self.D
        cb, ct, cf, ck = self.cb, self.ct, self.cf, self.ck
        cte, che, ctop, g = self.cte, self.che, self.ctop, self.g
        w1d, w2d, w5d = d.w1.diameter[1], d.w2.diameter[1], d.w5.diameter[1]
        f1d, f2d, f3d = d.f1.diameter[1], d.f2.diameter[1], d.f3.diameter[1]
        k = self.k

        self.layer("D-STR-STR1")
        Lcap, L2, A2, L1, A1 = self.out.footingBarLengths(D + H, w2d, w1d, d)

        xa = -T / 2 + cf
        ya = cb + w2d
        xb = T / 2 - ck
        yb = cb + w1d
        w = T - cf - ck
        yt = D + H - ctop
        xe = T / 2 + Bh - ck + 20
        ye = D - ct
        xs = -T / 2 - Bt + cte - 20
        ys = D - ct + 20
        hs = Bt - cf + self.anch(f2d)
        xh = T / 2 + Bh - ck
        xo = -T / 2 - Bt + ck - f2d - 15

        def bar(points, leader, m, text, dia):
            self.layer("D-STR-STR1")
            self.offset(*self.barView)
            self.poly(points)
            self.layer("D-STR-DIM")
            if len(leader) == 2:
                self.leader2(leader[0], leader[1])
            else:
                self.leader3(leader[0], leader[1], leader[2])
            self.layer("D-STR-HTXT")
            self.mark(m[0], m[1], text, dia)

        # W2, front vertical bar
        bar([(xa - A2, ya), (xa, ya), (xa, ya + L2)],
            [(xa, ya + L2 / 2), (xa - 2000 * k, ya + L2 / 2)],
            (xa - 2000 * k, ya + L2 / 2), "W2", w2d)
        leg1, leg2 = L2, A2
        self.entry(2, "W2", "1", w2d, d.w2.count[1], leg1, leg2, None, leg1 + leg2)

        # W1, back vertical bar
        bar([(xb + A1, yb), (xb, yb), (xb, yb + L1)],
            [(xb, yb + L1 / 2), (xb + 2000 * k, yb + L1 / 2)],
            (xb + 500 * k, yb + L1 / 2), "W1", w1d)
        leg1, leg2 = L1, A1
        self.entry(1, "W1", "1", w1d, d.w1.count[1], leg1, leg2, None, leg1 + leg2)

        # W5, cap bar
        bar([(-w / 2 - 10, yt - Lcap), (-w / 2 - 10, yt), (w / 2 + 10, yt),
             (w / 2 + 10, yt - Lcap)],
            [(40.0, yt), (40.0, D + H + 500 * k), (40.0 + 1500 * k, D + H + 500 * k)],
            (40.0, D + H + 500 * k), "W5", w5d)
        leg1 = Lcap
        leg2 = T - cf - ck
        self.entry(5, "W5", "6", w5d, d.w5.count[1], leg1, leg2, None, 2 * leg1 + leg2)

        # F1, heel top bar
        bar([(xe, ye - g), (xe, ye), (xe - (Bh - ck + self.anch(f1d)), ye)],
            [(xe / 2, ye), (xe / 2, ye + 500 * k), (xe / 2 + 1500 * k, ye + 500 * k)],
            (xe / 2, ye + 500 * k), "F1", f1d)
        leg1 = Bh - ck + self.anch(f1d)
        leg2 = g
        self.entry(6, "F1", "4", f1d, d.f1.count[1], leg1, leg2, None,
                   _ceil((leg1 + leg2) / 10) * 10)

        # F2, toe top bar
        bar([(xs, ys - self.hook(f2d)), (xs, ys), (xs + hs, ys)],
            [(xs + hs / 2, ys), (xs + hs / 2, ys + 500 * k),
             (xs + hs / 2 - 1500 * k, ys + 500 * k)],
            (xs + hs / 2 - 1500 * k, ys + 500 * k), "F2", f2d)
        c = d.f2.count
        count = c[1] + c[2] + c[3] + c[4] + c[5]
        leg1 = Bt - cf + self.anch(f2d)
        hk = self.hook(f2d)
        an = self.anch(f2d)
        leg2 = hk if hk < an else an
        self.entry(7, "F2", "4", f2d, count, leg1, leg2, None,
                   _floor((leg1 + leg2) / 10) * 10)

        # F3, bottom U-bar
        bar([(xh, cb + self.hook(f3d)), (xh, cb), (xo, cb), (xo, cb + g)],
            [(xh / 2, cb), (xh / 2, cb - 1000 * k), (xh / 2 - 2000 * k, cb - 1000 * k)],
            (xh / 2 - 2000 * k, cb - 1000 * k), "F3", f3d)
        leg1 = g
        leg2 = (Bt + T + Bh) - cte - che
        leg3 = self.hook(f3d)
        length = _ceil((leg1 + leg2 + leg3) / 10) * 10
        if leg3 == leg1:
            leg3 = 0.0
        self.entry(8, "F3", "2", f3d, d.f3.count[1], leg1, leg2, leg3, length)

    # ---- footing plan outline and dimensions -------------------------------
    def _vdim(self, p1, p2, line_x, text, tx, ty):
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawDimVertical(p1[0], p1[1], p2[0], p2[1], line_x, p1[1],
                                tx, ty, kDimensionTextHeight * self.k, text, thick, colour,
                                dx, dy)

    def _hdim(self, p1, p2, line_y, text, tx, ty):
        layer, thick, colour = self._pen()
        dx, dy = self._off()
        self.sh.drawDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], line_y,
                                  tx, ty, kDimensionTextHeight * self.k, text, thick, colour,
                                  dx, dy)

    def _V(self, p1, p2, text):
        n = self.out.blen(text)
        return (p1[1] + p2[1]) / 2 - n * (kDimensionTextHeight * self.k) / 2

    def _Hf(self, p1, p2, text):
        n = self.out.blen(text)
        return (p1[0] + p2[0]) / 2 - n * (kDimensionTextHeight * self.k) / 2

    def _Hl(self, p1, p2, text):
        n = self.out.blen(text)
        return (p1[0] + p2[0]) / 2 - _cdiv(n, 2) * (kDimensionTextHeight * self.k)

    def plan_outline(self):
        sh, fmt = self.sh, self.out.fmt
        d = self.d
        T, Bt, Bh, ck, wL, wR = self.T, self.Bt, self.Bh, self.ck, self.wL, self.wR
        xL = -T / 2 - Bt
        xR = T / 2 + Bh
        k = self.k
        self.offset(*self.plan)
        self.layer("D-STR")
        self.poly([(xL, wR), (xR, wR), (xR, -wL), (xL, -wL), (xL, wR)])
        self.layer("D-STR-DIM")

        # P1 plan length
        p1, p2, lx = (xL - 100 * k, -wL), (xL - 100 * k, wR), xL - 1100 * k
        text = fmt("%5.0f", wL + wR)
        sh.scriptDimVertical(p1[0], p1[1], p2[0], p2[1], lx, p1[1])
        self._vdim(p1, p2, lx, text, lx - 50 * k, self._V(p1, p2, text))

        # P2 F1 pitch, P3 F2 zone 1 pitch
        for (m, p, sign, pattern, single_dx) in (
                (d.f1.count[1], d.f1.pitch[1], 1, "%d×%3.0f \\P= %5.0f", 300),
                (d.f2.count[1], d.f2.pitch[1], -1, "%d×%3.0f P= %5.0f", -350)):
            if sign > 0:
                p2y = m * p
            else:
                p2y = -m * p
            p1, p2, lx = (xR + 100 * k, 0.0), (xR + 100 * k, p2y), xR + 2100 * k
            sh.scriptDimWithText(p1[0], p1[1], p2[0], p2[1], lx, p1[1],
                                 fmt(pattern, m, p, m * p))
            if m == 1:
                text = fmt("%5.0f", m * p)
                self._vdim(p1, p2, lx, text, lx + single_dx * k, self._V(p1, p2, text))
            else:
                text = fmt("%d×%3.0f", m, p)
                self._vdim(p1, p2, lx, text, lx - 200 * k, self._V(p1, p2, text))
                text = fmt("= %5.0f", m * p)
                self._vdim(p1, p2, lx, text, lx - 50 * k, self._V(p1, p2, text))

        # P4 overall width, top
        p1, p2, ly = (xL, wR + 100 * k), (xR, wR + 100 * k), wR + 3100 * k
        text = fmt("%5.0lf", Bt + T + Bh)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text), ly + 50 * k)

        # P5 side cover, top left
        p1, p2, ly = (xL, wR + 100 * k), (xL + ck, wR + 100 * k), wR + 2100 * k
        text = fmt("%5.0lf", ck)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text), ly - 200 * k)

        # P6 f4 zones, top
        f4 = d.f4
        x0 = xL + ck
        ly = wR + 2100 * k
        for z in range(1, _zones(f4) + 1):
            m, p = f4.count[z], f4.pitch[z]
            p1, p2 = (x0, wR + 100 * k), (x0 + m * p, wR + 100 * k)
            sh.scriptDimWithText(p1[0], p1[1], p2[0], p2[1], p1[0], ly,
                                 fmt("%d×%3.0lf = %5.0lf", m, p, m * p))
            if m == 1:
                text = fmt("%5.0lf", m * p)
                self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text), ly + 50 * k)
            else:
                odd = (z % 2 == 1)
                text = fmt("%d×%3.0lf", m, p)
                self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text),
                           ly + 200 * k if odd else ly - 300 * k)
                text = fmt("=%5.0lf", m * p)
                self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text),
                           ly + 50 * k if odd else ly - 450 * k)
            x0 = p2[0]

        # P7 side cover, top right
        p1, p2, ly = (xR - ck, wR + 100 * k), (xR, wR + 100 * k), wR + 2100 * k
        text = fmt("%5.0lf", ck)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, self._Hl(p1, p2, text), ly - 200 * k)

        # P8 overall width, bottom
        p1, p2, ly = (xL, -wL - 100 * k), (xR, -wL - 100 * k), -wL - 2600 * k
        text = fmt("%5.0f", Bt + T + Bh)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, self._Hf(p1, p2, text), ly + 50 * k)

        # P9 side cover, bottom left
        p1, p2, ly = (xL + ck, -wL - 100 * k), (xL, -wL - 100 * k), -wL - 2100 * k
        text = fmt("%5.0f", ck)
        n = self.out.blen(text)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, xL + ck - n * (kDimensionTextHeight * k) / 2,
                   ly - 150 * k)

        # P10 f4 zones, bottom
        x0 = xL + ck
        ly = -wL - 2100 * k
        for z in range(1, _zones(f4) + 1):
            m, p = f4.count[z], f4.pitch[z]
            p1, p2 = (x0, -wL - 100 * k), (x0 + m * p, -wL - 100 * k)
            sh.scriptDimWithText(p1[0], p1[1], p2[0], p2[1], p1[0], ly,
                                 fmt("%d×%3.0f \\P= %5.0f ", m, p, m * p))
            if m == 1:
                text = fmt(" %5.0f", m * p)
                self._hdim(p1, p2, ly, text, self._Hf(p1, p2, text), ly + 350 * k)
            else:
                text = fmt("%d×%3.0f", m, p)
                self._hdim(p1, p2, ly, text, self._Hf(p1, p2, text), ly + 250 * k)
                text = fmt("=%5.0f", m * p)
                self._hdim(p1, p2, ly, text, self._Hf(p1, p2, text), ly + 50 * k)
            x0 = p2[0]

        # P11 side cover, bottom right
        p1, p2, ly = (xR - ck, -wL - 100 * k), (xR, -wL - 100 * k), -wL - 2100 * k
        text = fmt("%5.0f", ck)
        sh.scriptDimHorizontal(p1[0], p1[1], p2[0], p2[1], p1[0], ly)
        self._hdim(p1, p2, ly, text, self._Hf(p1, p2, text), ly + 50 * k)

        # centre line
        self.layer("D-BMK")
        self.center([(xL - 1500 * k, 0.0), (xR + 1500 * k, 0.0)])

        # face labels
        self.layer("D-STR-DIM")
        self.leader2((xL - 1500 * k, -1500.0 * k), (xL - 1500 * k, 0.0))
        self.layer("D-STR-HTXT")
        self.aligned(xL - 1500 * k, -2800 * k / 3, xL - 1550 * k, -2800 * k / 3 + 50 * k,
                     kSubtitleHeight * k, 90, "下 面 ")
        self.layer("D-STR-DIM")
        self.leader2((xL - 1500 * k, 1500.0 * k), (xL - 1500 * k, 0.0))
        self.layer("D-STR-HTXT")
        self.aligned(xL - 1500 * k, 500.0 * k, xL - 1500 * k, 550.0 * k, kSubtitleHeight * k, 90,
                     "上 面 ")

        # view label
        self.aligned(xL - 2000 * k, -300.0 * k, xL - 2000 * k, 200.0 * k, kTitleHeight * k, 90,
                     "底　版")

    # ---- footing plan bars -------------------------------------------------
    def _row(self, p1, p2, pitch, count, diry):
        xs, ys = _pts([p1, p2])
        self.sh.drawLineRow(xs, ys, pitch, count, 0, diry, *self.plan)

    # a pitch line's tail is given as on the 1:50 sheet
    def _chain_v(self, x, y, tail, pitch, steps, direction):
        self.offset(*self.plan)
        self.sh.drawPitchChainVertical(x, y, tail * self.k, 0, pitch, steps, direction,
                                       *self.plan)
        return self.sh.chainEnd

    def _chain_h(self, x, y, tail, pitch, steps, direction):
        self.offset(*self.plan)
        self.sh.drawPitchChainHorizontal(x, y, tail * self.k, 0, pitch, steps, direction,
                                         *self.plan)
        return self.sh.chainEnd

    def _walk(self, group, y_end):
        x = self.xL + self.ck
        xs, ys = _pts([(x, 0.0), (x, y_end)])
        layer, thick, colour = self._pen()
        self.sh.drawPolyline(xs, ys, 2, layer, thick, colour, *self.plan)
        for k in range(1, _zones(group) + 1):
            for _j in range(1, group.count[k] + 1):
                xs[1] = xs[1] + group.pitch[k]
                xs[2] = xs[2] + group.pitch[k]
                layer, thick, colour = self._pen()
                self.sh.drawPolyline(xs, ys, 2, layer, thick, colour, *self.plan)

    def plan_bars(self):
        d = self.d
        T, Bt, Bh, ck, cf, wL, wR = self.T, self.Bt, self.Bh, self.ck, self.cf, self.wL, self.wR
        xL = -T / 2 - Bt
        xR = T / 2 + Bh
        self.xL, self.xR = xL, xR
        f1, f2, f3, f4, f6 = d.f1, d.f2, d.f3, d.f4, d.f6
        k = self.k
        self.offset(*self.plan)
        self.layer("D-STR-STR1")

        # F1 rows
        y = f1.pitch[1]
        self._row((-T / 2 + ck, y), (xR - ck, y), f1.pitch[1], f1.count[1], 1)
        # F2 rows, zone 2 then zone 1
        xa = xL + cf
        xb = -T / 2 + self.anch(f2.diameter[1])
        y = f2.pitch[2] + 10
        self._row((xa, y), (xb, y), f2.pitch[2], f2.count[2], 1)
        y = f2.count[2] * f2.pitch[2] + f2.pitch[1] + 10
        self._row((xa, y), (xb, y), f2.pitch[1], f2.count[1], 1)

        # F2 pitch line, mark and lead line
        self.layer("D-STR-DIM")
        ex, ey = self._chain_v(xL / 2, f2.count[2] * f2.pitch[2] + f2.pitch[1], 1000,
                               f2.pitch[1], f2.count[1], 1)
        self.layer("D-STR-HTXT")
        self.mark(ex + xL - 1000 * k, ey, "F2", f2.diameter[1])
        self.layer("D-STR-DIM")
        self.poly([(ex, ey), (ex + xL - 1000 * k, ey)])

        # F3 rows
        self.layer("D-STR-STR1")
        y = -f3.pitch[1]
        self._row((xL + ck, y), (xR - ck, y), f3.pitch[1], f3.count[1], -1)

        # F4 lines over the top half, then their entry
        self._walk(f4, wR)
        c = f4.count
        leg1 = (wL + wR) / 2
        self.entry(9, "F4", "5", f4.diameter[1], c[4] + c[5], leg1, None, None, (wL + wR) / 2)

        # F6 lines over the bottom half, then their entry
        self._walk(f6, -wL)
        c = f6.count
        leg1 = (wL + wR) / 2
        self.entry(11, "F6", "5", f6.diameter[1], c[1] + c[2] + c[3] + c[4] + c[5] + 1,
                   leg1, None, None, (wL + wR) / 2)

    # ---- footing ties -------------------------------------------------------
    def _spacing(self):
        p = self.d.f1.pitch[1]
        if p == 250:
            return 2, 2 * 250.0
        if p == 125:
            return 4, 4 * 125.0
        return 0, 0.0

    def _tie(self, x, y0, y1):
        # the 45-degree hooks are the tie's sign on paper, not its real hooks
        h = 50 * self.k
        self.poly([(x + h, y0 - h), (x, y0), (x, y1), (x + h, y1 + h)])

    def _tie_entry(self, index, mark, count, fd):
        d = self.d
        s2d = d.s2Diameter
        leg2 = self.g + _cdiv(fd + d.f3.diameter[1], 2) + s2d
        leg3 = 2 * d.f3.pitch[1] + fd + s2d
        length = _floor((2 * leg2 + leg3 + 200) / 10) * 10 + 10
        leg1 = (length - leg3 - 2 * leg2) / 2
        self.entry(index, mark, "3", s2d, count, leg1, leg2, leg3, length)

    def heel_ties(self):
        d = self.d
        f1, f4 = d.f1, d.f4
        k = self.k
        self.offset(*self.plan)
        self.layer("D-STR-STR1")
        d.s2Diameter = 13
        s2d = d.s2Diameter
        n = f4.count[5] + f4.count[4]
        x0 = self.T / 2 + self.Bh - self.che
        q, s = self._spacing()
        ax, ay = 0.0, 0.0
        drawn = 0
        limit = f1.count[1] * f1.pitch[1] + f1.count[3] * f1.pitch[3]
        i = 1
        while i <= n - 1:
            if i <= f4.count[5]:
                xi = x0 - i * f4.pitch[5]
            else:
                xi = x0 - f4.count[5] * f4.pitch[5] - (i - f4.count[5]) * f4.pitch[4]
            o = s if i in (1, 5, 9, 13, 17) else 0.0
            if q != 0:
                r = math.floor((f1.count[1] + f1.count[2]) / (2 * q)) + 1
                for j in range(1, r + 2):
                    x = xi - s2d
                    y0 = (2 * j - 2) * s + o
                    y1 = y0 + s
                    if i == 1 and j == 1:
                        ax, ay = x, (y0 + y1) / 2
                    if limit < y1:
                        break
                    self._tie(x, y0, y1)
                    drawn += 1
            i += 2

        self.layer("D-STR-DIM")
        self.leader2((ax, ay), (ax + 500 * k, ay + 1000 * k), script=False)
        self.poly([(ax + 500 * k, ay + 1000 * k), (ax + 1500 * k, ay + 1000 * k)])
        self.layer("D-STR-HTXT")
        self.mark(ax + 500 * k, ay + 1000 * k, "S2", s2d)
        self._tie_entry(13, "S2", drawn, d.f1.diameter[1])

    def toe_ties(self):
        d = self.d
        f2, f5 = d.f2, d.f5
        k = self.k
        self.offset(*self.plan)
        self.layer("D-STR-STR1")
        s2d = d.s2Diameter
        q, s = self._spacing()
        r = 0 if self.Bt < 1000 else 1
        x0 = -self.T / 2 - self.Bt + self.che
        ax, ay = 0.0, 0.0
        drawn = 0
        limit = f2.count[1] * f2.pitch[1] + f2.count[2] * f2.pitch[2]
        for j in range(1, r + 2):
            if j == 1:
                x = x0 + f5.pitch[1] - s2d
                y0, y1 = s, 2 * s
                ax, ay = x, (y0 + y1) / 2
            else:
                x = x0 + f5.pitch[1] + s - s2d
                y0, y1 = 0.0, s
            if limit < y1:
                break
            self._tie(x, y0, y1)
            drawn += 1

        self.layer("D-STR-DIM")
        self.leader2((ax, ay), (ax - 500 * k, ay + 1000 * k), script=False)
        self.poly([(ax - 500 * k, ay + 1000 * k), (ax - 1500 * k, ay + 1000 * k)])
        self.layer("D-STR-HTXT")
        self.mark(ax - 1500 * k, ay + 1000 * k, "S3", s2d)
        self._tie_entry(14, "S3", drawn, d.f2.diameter[1])

    # ---- pitch lines and marks ---------------------------------------------
    def f4_f5_pitch_lines(self):
        d = self.d
        f4, f5 = d.f4, d.f5
        xL, ck = self.xL, self.ck
        c, p = f4.count, f4.pitch
        s3 = c[1] * p[1] + c[2] * p[2] + c[3] * p[3]
        s4 = c[1] * p[1] + c[2] * p[2] + c[3] * p[3] + c[4] * p[4]
        k = self.k

        # F4
        self.layer("D-STR-DIM")
        self._chain_h(xL + ck + s3 + p[4], 3 * p[2] + 100, 1000, p[4], c[4], 1)
        ex, ey = self._chain_h(xL + ck + s4, 3 * p[2] + 100, 1000, p[5], c[5] + 1, 1)
        self.layer("D-STR-HTXT")
        self.mark(ex - 550 * k, ey, "F4", f4.diameter[1])

        # F5
        c, p = f5.count, f5.pitch
        self.layer("D-STR-DIM")
        self._chain_h(xL + ck + c[1] * p[1] + c[2] * p[2] - p[2], 3 * p[1] + 100,
                      500, p[2], c[2], -1)
        ex, ey = self._chain_h(xL + ck + c[1] * p[1] - p[1], 3 * p[1] + 100,
                               500, p[1], c[1], -1)
        self.layer("D-STR-HTXT")
        self.mark(ex - 1500 * k, ey - 3000 * k, "F5", f5.diameter[1])
        self.layer("D-STR-DIM")
        self.poly([(ex, ey), (ex, ey - 3000 * k), (ex - 1500 * k, ey - 3000 * k)])
        self.entry(10, "F5", "5", f5.diameter[1], c[1] + c[2], 1000.0, None, None, 1000.0)

    def f6_f1_f3_pitch_lines(self):
        d = self.d
        f1, f3, f6 = d.f1, d.f3, d.f6
        xL, xR, ck, T, Bh = self.xL, self.xR, self.ck, self.T, self.Bh
        k = self.k

        # F6, one line per zone over all five zones
        self.layer("D-STR-DIM")
        c, p = f6.count, f6.pitch
        total = 0
        ex, ey = 0.0, 0.0
        for i in range(1, 6):
            if i == 1:
                start = xL + ck + 0
            else:
                start = xL + ck + total
            steps = c[i] + 1 if i == 5 else c[i]
            ex, ey = self._chain_h(start, 100 - 3 * p[1], 1000, p[i], steps, 1)
            total = c[i] * p[i] if i == 1 else total + c[i] * p[i]
        self.layer("D-STR-HTXT")
        self.mark(ex - 550 * k, ey, "F6", f6.diameter[1])

        # F1
        self.layer("D-STR-DIM")
        ex, ey = self._chain_v((T / 2 + Bh) / 2 + f3.pitch[2] / 2, f1.pitch[1], 1000,
                               f1.pitch[1], f1.count[1], 1)
        self.layer("D-STR-HTXT")
        self.mark(ex + xR - 50 * k, ey, "F1", f1.diameter[1])
        self.layer("D-STR-DIM")
        self.poly([(ex, ey), (ex + xR + 1200 * k, ey)])

        # F3
        self.layer("D-STR-DIM")
        ex, ey = self._chain_v((-T / 2 + Bh) / 2 + f3.pitch[2] / 2, -f3.pitch[1], 1000,
                               f3.pitch[1], f3.count[1], -1)
        self.layer("D-STR-HTXT")
        self.mark(ex + xR - 50 * k, ey, "F3", f3.diameter[1])
        self.layer("D-STR-DIM")
        self.poly([(ex, ey), (ex + xR + 1200 * k, ey)])


def drawRebarArrangement(sheet, design, bars):
    """Draw the rebar arrangement drawing and fill the bar-list entries of
    W1, W2, W5, F1 to F6, S2 and S3."""
    _Arrangement(sheet, design, bars).run()
