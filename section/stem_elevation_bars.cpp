// The bars of the stem elevation: rows of vertical and horizontal bars, the
// legs of the cap bar, the tie marks, the pitch chains with their marks, and
// the bar-list entries of the horizontal bars and the ties.
#include <algorithm>
#include <array>
#include <cmath>

#include "design/rebar_rules.h"
#include "section/bar_places.h"
#include "section/section_steps.h"

namespace twall {

// Zone 1 includes the bar on z0 itself, so it has one line more than its spacings. Zone 2 starts
// one pitch above z1, so the bar where the two zones meet is not drawn twice. With 10 spacings of
// 250 and 6 of 200, zone 1 has 11 lines from z0 to z0 + 2500 and zone 2 has 6 from z0 + 2700 to z0
// + 3700.
std::array<LineZone, 3> stemElevationBarZones(const WallDesign& design, bool front) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& g = front ? design.w4 : design.w3;
  const double z0 = D - ct;
  const double z1 = z0 + g.count[1] * g.pitch[1];
  const double z2 = z1 + g.count[2] * g.pitch[2];
  return {{
      {1, z0, g.pitch[1], g.count[1] + 1LL, z1},
      {2, z1 + g.pitch[2], g.pitch[2], g.count[2], z2},
      {3, z2, g.pitch[3], g.count[3], z2 + (g.count[3] - 1) * g.pitch[3]},
  }};
}

// Calls place once for each stroke, with column and row numbered from 1, and returns the number of
// calls. drawElevationTieMarks draws from these calls and lists the returned number as the S1
// count, so a change here alters both the drawing and the bar list.
long long placeStemTieStrokes(
    const WallDesign& design,
    const std::function<void(const Point& at, long long column, long long row)>& place) {
  const BarGroup& w2 = design.w2;
  const BarGroup& w4 = design.w4;
  const double s = section::tieSpacing(design);
  // The ties stand on the front bars of zone 1 and the first of zone 2.
  const LineZone zone1 = stemElevationBarZones(design, true)[0];
  const double z0 = zone1.first;
  const double z1 = zone1.end;

  // The tie strokes follow the front bars from the centre line to the left,
  // staggered between even and odd columns.
  const long long m1 = w2.count[1];
  // The lower bound keeps an empty zone 2 from giving -1, which would take a column away from zone
  // 1.
  const long long m2 = std::max(w2.count[2] - 1LL, 0LL);
  const long long front = static_cast<long long>(w4.count[1]) + w4.count[2];
  long long strokes = 0;
  double x = 0;
  for (long long f = 1; f <= m1 + m2; ++f) {
    x = f <= m1 ? x - w2.pitch[1] : x - w2.pitch[2];
    const bool even = f % 2 == 0;
    // The division is done in double so that floor rounds a negative quotient down: 3 front
    // spacings give floor(-0.25) + 1 = 0 rows in an even column, where integer division would give
    // 1. With 16 spacings an even column has 4 rows and an odd one floor(2.5) + 1 = 3.
    const long long rows =
        static_cast<long long>(std::floor(static_cast<double>(even ? front - 4 : front - 6) / 4.0)) +
        1;
    const double y0 = even ? z0 + 2 * w4.pitch[1] : z0 + 4 * w4.pitch[1];
    for (long long j = 1; j <= rows; ++j) {
      double y = y0 + static_cast<double>(2 * (j - 1)) * s;
      // A level past the end of zone 1 moves to the first bar of zone 2. With zones of 10×250 and
      // 6×200 and s = 500, an even column computes z0 + 500, 1500, 2500 and 3500; the last becomes
      // z0 + 2700, while 2500 is z1 itself and stays.
      if (y > z1) y = z1 + w4.pitch[2];
      place({x, y}, f, j);
      ++strokes;
    }
  }
  return strokes;
}

}  // namespace twall

namespace twall::section {

namespace {

// A row of copies of one line, each shifted by the step along the direction.
struct LineRow {
  Point from;
  Point to;
  // A single line has step 0, one copy and no direction.
  double step;
  long long copies;
  int directionX;
  int directionY;
};

template <std::size_t N>
void drawLineRows(Sheet& sheet, const std::array<LineRow, N>& rows) {
  for (const LineRow& row : rows) {
    Point a = row.from;
    Point b = row.to;
    sheet.drawLineRow(a, b, {row.step, row.copies, row.directionX, row.directionY},
                      sheet.wallView(layout::kStemElevation));
  }
}

// The horizontal bars of one face: zone 1 and zone 2 are listed, zone 3 is
// only drawn.
void fillHorizontalBarEntry(BarListEntry& entry, const char* mark, const BarGroup& g,
                            double wL, double wR) {
  entry.mark = mark;
  entry.form = "5";
  entry.diameter = g.diameter[1];
  // Counts the lines that zones 1 and 2 draw: 10 and 6 spacings give 17 bars.
  entry.count = g.count[1] + 1LL + g.count[2];
  // Both faces list their bars at half the wall's length: 5000 on the left and 7000 on the right
  // give 6000.
  entry.leg1 = entry.length = (wL + wR) / 2;
  entry.unitMass = unitMassPerMetre(g.diameter[1]);
}

}  // namespace

// Splits the view at the centre line x = 0, with the front bars W2 and W4 to its left and the back
// bars W1 and W3 to its right.
void drawElevationBars(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;
  const BarGroup& w3 = design.w3;
  const BarGroup& w4 = design.w4;
  const BarGroup& w5 = design.w5;

  const double yt = D + H - ctop;
  const std::array<LineZone, 3> front = stemElevationBarZones(design, true);
  const std::array<LineZone, 3> back = stemElevationBarZones(design, false);

  sheet.selectLayer("D-STR-STR1");
  // W1 has one line more than its count, so the bar on the centre line is drawn once, by W1 alone.
  // Where each half is 10×200 = 2000 long, W1 runs from 2000 down to 0 and W2 from -2000 up to
  // -200.
  const std::array<LineRow, 7> frontRows = {{
      {{wR, cb}, {wR, yt}, w1.pitch[1], w1.count[1] + 1LL, -1, 0},
      {{-wL, cb}, {-wL, yt}, w2.pitch[1], w2.count[1], 1, 0},
      {{-wL, cb}, {0, cb}, 0, 1, 0, 0},
      {{-wL, front[0].first}, {0, front[0].first}, front[0].pitch, front[0].lines, 0, 1},
      {{0, cb}, {wR, cb}, 0, 1, 0, 0},
      {{-wL, front[1].first}, {0, front[1].first}, front[1].pitch, front[1].lines, 0, 1},
      {{-wL, front[2].first}, {0, front[2].first}, front[2].pitch, front[2].lines, 0, 1},
  }};
  drawLineRows(sheet, frontRows);
  fillHorizontalBarEntry(bars[kW4], "W4", w4, wL, wR);

  const std::array<LineRow, 3> backRows = {{
      {{wR, back[0].first}, {0, back[0].first}, back[0].pitch, back[0].lines, 0, 1},
      {{wR, back[1].first}, {0, back[1].first}, back[1].pitch, back[1].lines, 0, 1},
      {{wR, back[2].first}, {0, back[2].first}, back[2].pitch, back[2].lines, 0, 1},
  }};
  drawLineRows(sheet, backRows);
  fillHorizontalBarEntry(bars[kW3], "W3", w3, wL, wR);

  // The cap bar's legs hang down by their development length.
  const double legEnd = yt - diameterMultiple(w5.diameter[1], 1);
  // The legs of both halves stand one diameter to the right of their pitch line: pitch 250 and
  // diameter 13 put the first ones at 263 and -237.
  const double xBack = w5.pitch[1] + w5.diameter[1];
  const double xFront = -w5.pitch[2] + w5.diameter[2];
  const std::array<LineRow, 2> capLegs = {{
      {{xBack, yt}, {xBack, legEnd}, w5.pitch[1], w5.count[1], 1, 0},
      {{xFront, yt}, {xFront, legEnd}, w5.pitch[2], w5.count[2], -1, 0},
  }};
  drawLineRows(sheet, capLegs);
}

void drawElevationTieMarks(Sheet& sheet, WallDesign& design, BarList& bars) {
  Point A;
  Point Bp;
  sheet.selectLayer("D-STR-STR1");
  sheet.setViewOffset(sheet.wallView(layout::kStemElevation));
  const double k = sheet.paper;
  const long long strokes =
      placeStemTieStrokes(design, [&](const Point& p, long long f, long long j) {
        sheet.drawPolyline(
            {{p.x - k * 50, p.y - k * 50}, {p.x, p.y}, {p.x + k * 50, p.y + k * 50}});
        // Columns 2 and 4 are both even, so their second strokes lie at the same level; the
        // leaders from the two meet at q.
        if (j == 2 && f == 2) A = p;
        if (j == 2 && f == 4) Bp = p;
      });

  const Point q = {A.x - k * 1500, A.y + k * 1000};
  sheet.selectLayer("D-STR-DIM");
  sheet.scriptLeader(A, q);
  sheet.drawLeaderArrow(A, q);
  sheet.scriptLeader(Bp, q);
  sheet.drawLeaderArrow(Bp, q);
  sheet.drawPolyline({q, {q.x - k * 1000, q.y}});

  design.s1Diameter = 13;
  // drawStemTies sets this same count from design.s1Count, so the step that runs last decides the
  // listed figure.
  bars[kS1].count = strokes;
  drawMark(sheet, q.x - k * 1000, q.y, "S1", design.s1Diameter);
}

// Each chain leaves its end in sheet.chainEnd, which places the mark and leader after it, so the
// end has to be read before the next chain is drawn. The dimension layer is selected again for
// each chain and line, so none of them depends on the layer drawMark leaves.
void drawElevationPitchChains(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;
  const BarGroup& w3 = design.w3;
  const BarGroup& w4 = design.w4;
  const BarGroup& w5 = design.w5;
  const std::array<LineZone, 3> front = stemElevationBarZones(design, true);
  const std::array<LineZone, 3> back = stemElevationBarZones(design, false);
  const ViewOffset at = sheet.wallView(layout::kStemElevation);
  const double k = sheet.paper;

  auto dimLine = [&](const Points& points) {
    sheet.selectLayer("D-STR-DIM");
    sheet.drawPolyline(points);
  };
  Point e;

  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({w1.pitch[1], 5 * w3.pitch[1] + 100},
                                 {k * 1000, w1.pitch[1], w1.count[1], 1}, at);
  e = sheet.chainEnd;
  drawMark(sheet, e.x - k * 550, e.y, "W1", w1.diameter[1]);

  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({-w2.pitch[1], 5 * w4.pitch[1] + 100},
                                 {k * 1000, w2.pitch[1], w2.count[1], -1}, at);
  e = sheet.chainEnd;
  drawMark(sheet, e.x - k * 50, e.y, "W2", w2.diameter[1]);

  sheet.selectLayer("D-STR-DIM");
  // Zones 1 and 2 are chained, one tick a line.
  for (const LineZone& z : {front[0], front[1]}) {
    sheet.drawPitchChainVertical({-wL / 2.2, z.first}, {k * 1000, z.pitch, z.lines, 1}, at);
  }
  e = sheet.chainEnd;
  drawMark(sheet, e.x - k * 1500, e.y, "W4", w4.diameter[1]);
  dimLine({e, {e.x - k * 1500, e.y}});

  sheet.selectLayer("D-STR-DIM");
  for (const LineZone& z : {back[0], back[1]}) {
    sheet.drawPitchChainVertical({wR / 2.2, z.first}, {k * 1000, z.pitch, z.lines, 1}, at);
  }
  e = sheet.chainEnd;
  drawMark(sheet, e.x, e.y, "W3", w3.diameter[1]);
  dimLine({e, {e.x + k * 1500, e.y}});

  // Both halves of the cap bar are chained with the pitch and count of its
  // first zone.
  const double yc = D + H - 100 - 1.5 * w4.pitch[2];
  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({-w5.pitch[1], yc}, {k * 500, w5.pitch[1], w5.count[1], -1}, at);
  e = sheet.chainEnd;
  dimLine({e, {e.x, e.y + k * 800}, {e.x - k * 1500, e.y + k * 800}});
  drawMark(sheet, e.x - k * 1450, e.y + k * 800, "W5", w5.diameter[1]);

  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({w5.pitch[1], yc}, {k * 500, w5.pitch[1], w5.count[1], 1}, at);
  e = sheet.chainEnd;
  dimLine({e, {e.x, e.y + k * 800}, {e.x + k * 1500, e.y + k * 800}});
  drawMark(sheet, e.x + k * 50, e.y + k * 800, "W5", w5.diameter[1]);
}

// Drawn with the pen the marks left, as the elevation has always done.
void drawElevationFootingTop(Sheet& sheet, const WallDesign& design) {
  // No view offset is set here, so the line also relies on the elevation's offset still being in
  // force.
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  sheet.drawHiddenPolyline({{-wL, D}, {wR, D}});
}

}  // namespace twall::section
