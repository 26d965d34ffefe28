// The stem's bars in the cross-section: the vertical bars of both faces and
// the cap bar, the horizontal bars as dots, and the ties joining the faces.
#include <cmath>

#include "design/rebar_rules.h"
#include "design/bar_polylines.h"
#include "section/bar_places.h"
#include "section/section_steps.h"

namespace twall {

Point stemHorizontalBarStart(const WallDesign& design, bool front) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w3 = design.w3;
  const BarGroup& w4 = design.w4;
  // The front column stands a whole diameter outside its cover line, the
  // back column half a diameter.
  if (front) return {-T / 2 + cte - w4.diameter[1], (D - ct) + w4.diameter[1] / 2};
  return {T / 2 - che + w3.diameter[1] / 2, (D - ct) + w3.diameter[1] / 2};
}

}  // namespace twall

namespace twall::section {

void drawStemVerticalBars(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const StemBarPolylines bars = stemBarPolylines(design);
  const double L2 = bars.lengths.lengthA;
  const double L1 = bars.lengths.lengthB;
  const double k = sheet.paper;

  auto drawBar = [&](const Points& bar) {
    sheet.selectLayer("D-STR-STR1");
    sheet.setViewOffset(sheet.wallView(layout::kCrossSection));
    sheet.drawPolyline(bar);
    sheet.selectLayer("D-STR-DIM");
  };

  // W2 at the front cover, its leader out to the toe side.
  const double xa = bars.w2[1].x;
  const double ya = bars.w2[1].y;
  drawBar(bars.w2);
  sheet.scriptLeader({xa, ya + L2 / 2}, {xa - k * 2000, ya + L2 / 2});
  sheet.drawLeaderArrow({xa, ya + L2 / 2}, {xa - k * 2000, ya + L2 / 2});
  drawMark(sheet, xa - k * 2000, ya + L2 / 2, "W2", design.w2.diameter[1]);

  // W1 at the back cover, its leader out to the heel side.
  const double xb = bars.w1[1].x;
  const double yb = bars.w1[1].y;
  drawBar(bars.w1);
  sheet.scriptLeader({xb, yb + L1 / 2}, {xb + k * 2000, yb + L1 / 2});
  sheet.drawLeaderArrow({xb, yb + L1 / 2}, {xb + k * 2000, yb + L1 / 2});
  drawMark(sheet, xb + k * 700, yb + L1 / 2, "W1", design.w1.diameter[1]);

  // The cap bar, its leader rising from the middle of its top.
  const double yt = D + H - ctop;
  drawBar(bars.w5);
  sheet.scriptLeader3({0, yt}, {0, yt + k * 500}, {k * 1500, yt + k * 500});
  sheet.drawLeaderArrow3({0, yt}, {0, yt + k * 500}, {k * 1500, yt + k * 500});
  drawMark(sheet, k * 100, yt + k * 500, "W5", design.w5.diameter[1]);
}

void drawStemHorizontalBarDots(Sheet& sheet, const WallDesign& design) {
  sheet.selectLayer("D-STR-STR1");
  // Zone 2 continues where zone 1 ends, whether or not zone 1 has bars.
  auto drawColumn = [&](const BarGroup& g, const Point& start) {
    if (g.diameter[1] != 0) {
      sheet.drawBarDots(start, g.diameter[1], {g.pitch[1], g.count[1], 0, 1},
                        sheet.wallView(layout::kCrossSection));
    }
    const double y2 = start.y + g.count[1] * g.pitch[1];
    if (g.diameter[2] != 0) {
      sheet.drawBarDots({start.x, y2}, g.diameter[2], {g.pitch[2], g.count[2] + 1LL, 0, 1},
                        sheet.wallView(layout::kCrossSection));
    }
  };
  drawColumn(design.w4, stemHorizontalBarStart(design, true));
  drawColumn(design.w3, stemHorizontalBarStart(design, false));
}

namespace {

// Number of steps of the tie chain, and whether a last step of the pitches
// of both zones follows, by the counts of the back horizontal bars. The
// chain is left out for a second zone of more than three spacings.
struct StemTieChain {
  bool drawn;
  long long steps;
  bool lastStep;
};

StemTieChain stemTieChain(long long m1, long long m2) {
  const bool even = m1 % 2 == 0;
  switch (m2) {
    case 0: return {true, (even ? m1 - 4 : m1 - 5) / 2 + 1, false};
    case 1: return {true, (even ? m1 - 4 : m1 - 3) / 2 + 1, false};
    case 2: return {true, (even ? m1 - 2 : m1 - 3) / 2 + 1, false};
    case 3: return {true, (even ? m1 - 2 : m1 - 3) / 2 + 1, !even};
    default: return {false, 0, false};
  }
}

}  // namespace

void drawStemTies(Sheet& sheet, WallDesign& design, BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;
  const BarGroup& w3 = design.w3;
  const BarGroup& w4 = design.w4;

  // The levels count the back bars and step by the front bars' pitches;
  // every other tie is drawn hidden.
  const long long m1 = w3.count[1];
  const long long m2 = w3.count[2];
  sheet.selectLayer("D-STR-STR1");
  sheet.setViewOffset(sheet.wallView(layout::kCrossSection));
  bool hidden = false;
  for (long long k = 2; k <= m1 + m2 - 2; k += 2) {
    const double y = k < m1 ? (D - ct) + static_cast<double>(k) * w4.pitch[1]
                            : (D - ct) + static_cast<double>(m1) * w4.pitch[1] +
                                  static_cast<double>(k - m1) * w4.pitch[2];
    const Points tie = {{-T / 2 + cf, y}, {T / 2 - ck, y}};
    if (hidden) {
      sheet.drawHiddenPolyline(tie);
    } else {
      sheet.drawPolyline(tie);
    }
    hidden = !hidden;
  }

  sheet.selectLayer("D-STR-DIM");
  const StemTieChain chain = stemTieChain(m1, m2);
  if (chain.drawn) {
    sheet.drawPitchChainVertical({-20, (D - ct) + 2 * w3.pitch[1]},
                                 {0, 2 * w3.pitch[1], chain.steps, 1}, sheet.wallView(layout::kCrossSection));
    if (chain.lastStep) {
      sheet.drawPitchChainVertical({-20, sheet.chainEnd.y}, {0, w3.pitch[1] + w3.pitch[2], 1, 1},
                                   sheet.wallView(layout::kCrossSection));
    }
  }
  // Without a chain of its own the leader starts where the last chain ended.
  const double ye = sheet.chainEnd.y;
  const double k = sheet.paper;
  sheet.drawPolyline({{-20, ye}, {-20, D + H + k * 1000}, {-k * 1500, D + H + k * 1000}});

  design.s1Diameter = 13;
  drawMark(sheet, -k * 1500, D + H + k * 1000, "S1", design.s1Diameter);

  // The tie's top spans the vertical and horizontal bars of both faces.
  BarListEntry& s1 = bars[kS1];
  s1.mark = "S1";
  s1.form = "6";
  s1.diameter = design.s1Diameter;
  s1.count = design.s1Count;
  s1.unitMass = unitMassPerMetre(design.s1Diameter);
  const long long verticalDiameters = static_cast<long long>(w1.diameter[1]) + w2.diameter[1];
  // The integer half of the two diameters, as the tie has always been cut.
  s1.leg2 = std::ceil((T - cf - ck) + static_cast<double>(verticalDiameters / 2) + w3.diameter[1] +
                      w4.diameter[1] + 13);
  s1.length = std::floor((s1.leg2 + 200) / 10) * 10 + 10;
  s1.leg1 = std::ceil((s1.length - s1.leg2) / 2);
}

}  // namespace twall::section
