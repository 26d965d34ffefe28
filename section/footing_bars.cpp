// The footing's bars in the cross-section: the main bars with their
// leaders, the distribution bars as rows of dots, and the ties of the heel
// and the toe.
#include <cmath>

#include "design/rebar_rules.h"
#include "design/bar_polylines.h"
#include "section/bar_places.h"
#include "section/section_steps.h"

namespace twall {

// The bottom row is placed with the top cover, as the drawing has always
// done.
double footingDistributionLevel(const WallDesign& design, bool top) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  return top ? (D - ct) + design.f4.diameter[1] : ct - design.f6.diameter[1];
}

}  // namespace twall

namespace twall::section {

double tieSpacing(const WallDesign& design) { return footingTieSpacing(design).spacing; }

void drawFootingMainBars(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const BarGroup& f3 = design.f3;
  const FootingBarPolylines bars = footingBarPolylines(design, FootingBarView::Section);
  const double k = sheet.paper;

  auto drawBar = [&](const Points& bar, const Point& p1, const Point& p2, const Point& p3) {
    sheet.selectLayer("D-STR-STR1");
    sheet.setViewOffset(sheet.wallView(layout::kCrossSection));
    sheet.drawPolyline(bar);
    sheet.selectLayer("D-STR-DIM");
    sheet.scriptLeader3(p1, p2, p3);
    sheet.drawLeaderArrow3(p1, p2, p3);
  };

  // The top heel bar's leader rises from the middle of its heel run.
  const double x1 = T / 2 + Bh - ck + 20;
  drawBar(bars.f1, {x1 / 2, D - ct}, {x1 / 2, D - ct + k * 500},
          {x1 / 2 + k * 1500, D - ct + k * 500});
  drawMark(sheet, x1 / 2, D - ct + k * 500, "F1", f1.diameter[1]);

  const double x2 = -T / 2 - Bt + cte - 20;
  const double y2 = D - ct + 20;
  const double L2h = (Bt - cf) + anchorageLength(f2.diameter[1]);
  const double xm = x2 + L2h / 2;
  drawBar(bars.f2, {xm, y2}, {xm, y2 + k * 500}, {xm - k * 1500, y2 + k * 500});
  drawMark(sheet, xm - k * 1500, y2 + k * 500, "F2", f2.diameter[1]);

  // The bottom bar's leader hangs below the footing.
  const double x3 = T / 2 + Bh - ck;
  drawBar(bars.f3, {x3 / 2, cb}, {x3 / 2, cb - k * 1000}, {x3 / 2 - k * 2000, cb - k * 1000});
  drawMark(sheet, x3 / 2 - k * 2000, cb - k * 1000, "F3", f3.diameter[1]);
}

void drawFootingDistributionBarDots(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f4 = design.f4;
  const BarGroup& f6 = design.f6;

  sheet.selectLayer("D-STR-STR1");
  // A zone's row starts one pitch into the zone, after the zones before it.
  auto zoneStart = [](const BarGroup& g, double x0, int zone) {
    double x = x0;
    for (int j = 1; j < zone; ++j) x += g.count[j] * g.pitch[j];
    return x + g.pitch[zone];
  };

  // The top row shows only the middle zones of F4.
  const double y4 = footingDistributionLevel(design, true);
  const double x4 = -T / 2 + ck;
  for (int k = 2; k <= 4; ++k) {
    if (f4.diameter[k] == 0) continue;
    sheet.drawBarDots({zoneStart(f4, x4, k), y4}, f4.diameter[k], {f4.pitch[k], f4.count[k], 1, 0},
                      sheet.wallView(layout::kCrossSection));
  }

  // The bottom row is placed with the top cover, as the drawing has always
  // done; its end zones carry one bar more, and the first starts at the
  // side cover itself.
  const double y6 = footingDistributionLevel(design, false);
  const double x6 = -T / 2 - Bt + ck;
  for (int k = 1; k <= BarGroup::kZones; ++k) {
    if (f6.diameter[k] == 0) continue;
    const double x = k == 1 ? x6 : zoneStart(f6, x6, k);
    const long long dots = k == 1 || k == 5 ? f6.count[k] + 1LL : f6.count[k];
    sheet.drawBarDots({x, y6}, f6.diameter[k], {f6.pitch[k], dots, 1, 0}, sheet.wallView(layout::kCrossSection));
  }
}

void drawFootingTies(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f4 = design.f4;
  const BarGroup& f5 = design.f5;
  const double s = tieSpacing(design);
  const double paper = sheet.paper;

  auto drawTie = [&, D = D, ct = ct, cb = cb](double x) {
    sheet.selectLayer("D-STR-STR1");
    sheet.setViewOffset(sheet.wallView(layout::kCrossSection));
    sheet.drawPolyline({{x, D - ct}, {x, cb}});
  };

  // Heel ties from the heel end towards the stem. The chain starts at the
  // tie placed last and steps by its distance to the one placed before it;
  // a tie that is not there counts as standing at 0.
  const long long nh =
      static_cast<long long>(std::floor((static_cast<long long>(f4.count[4]) + f4.count[5]) / 2.0));
  double last = 0;
  double beforeLast = 0;
  for (long long k = 1; k <= nh; ++k) {
    const double x = (T / 2 + Bh - che) - static_cast<double>(2 * k - 1) * f4.pitch[5];
    drawTie(x);
    beforeLast = last;
    last = x;
  }
  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({last, D / 2}, {paper * 500, beforeLast - last, nh, 1},
                                 sheet.wallView(layout::kCrossSection));
  Point e = sheet.chainEnd;
  sheet.drawPolyline({e, {e.x, e.y + paper * 1000}, {e.x + paper * 1500, e.y + paper * 1000}});
  drawMark(sheet, e.x, e.y + paper * 1000, "S2", design.s2Diameter);

  // Toe ties from the toe end towards the stem, at the wider pitch of the
  // two first zones of F5; the chain runs back from the tie placed last.
  const int zone = f5.pitch[1] <= f5.pitch[2] ? 2 : 1;
  const double p = f5.pitch[zone];
  const long long nt = Bt >= 1000 ? 2 : 1;
  last = 0;
  for (long long k = 1; k <= nt; ++k) {
    const double x = (-T / 2 - Bt + che) + static_cast<double>(2 * k - 1) * p;
    drawTie(x);
    last = x;
  }
  sheet.selectLayer("D-STR-DIM");
  sheet.drawPitchChainHorizontal({last, D / 2}, {paper * 1000, s, nt, -1},
                                 sheet.wallView(layout::kCrossSection));
  e = sheet.chainEnd;
  sheet.drawPolyline({e, {e.x, e.y - paper * 1000}, {e.x - paper * 1500, e.y - paper * 1000}});
  drawMark(sheet, e.x - paper * 1550, e.y - paper * 1000, "S3", design.s2Diameter);
}

}  // namespace twall::section
