#include <cmath>

#include "arrangement/bar_entries.h"
#include "arrangement/pictures.h"
#include "design/rebar_rules.h"

namespace twall {

namespace {

// A tie seen from above: a short line along the wall with a 45° hook at
// each end.
void drawTie(Sheet& sheet, const Tie& t) {
  const double hook = sheet.paper * 50.0;
  sheet.drawPolyline(
      {{t.x + hook, t.y0 - hook}, {t.x, t.y0}, {t.x, t.y1}, {t.x + hook, t.y1 + hook}});
}

// The leader from the first tie place up to the mark, with its shoulder.
void drawTieMark(Sheet& sheet, const Point& anchor, double side, const char* mark, double markAt,
                 int diameter) {
  const double ax = anchor.x;
  const double ay = anchor.y;
  const double k = sheet.paper;
  sheet.selectLayer("D-STR-DIM");
  sheet.drawLeaderArrow({ax, ay}, {ax + side * (k * 500), ay + k * 1000});
  sheet.drawPolyline(
      {{ax + side * (k * 500), ay + k * 1000}, {ax + side * (k * 1500), ay + k * 1000}});
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawBarMark({ax + k * markAt, ay + k * 1000}, {}, mark, diameterText(diameter));
}

}  // namespace

// The heel ties stand in columns at every second distribution bar of zones
// 5 and 4, counted from the heel end. Every fourth column from the first is
// staggered by one spacing; a column stops at the first place that reaches
// beyond the F1 rows.
TiePlacement placeHeelTies(const WallDesign& design, const std::function<void(const Tie&)>& place) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f4 = design.f4;
  const int s2d = design.s2Diameter;
  const FootingTieSpacing spacing = footingTieSpacing(design);
  const int q = spacing.barsPerTie;
  const double s = spacing.spacing;
  const long long n = static_cast<long long>(f4.count[5]) + f4.count[4];
  const double x0 = T / 2 + Bh - che;
  const double limit = f1.count[1] * f1.pitch[1] + f1.count[3] * f1.pitch[3];

  TiePlacement result;
  if (q == 0) return result;
  const long long r =
      static_cast<long long>(std::floor(static_cast<double>(static_cast<long long>(f1.count[1]) +
                                                            f1.count[2]) /
                                        (2 * q))) +
      1;
  for (long long i = 1; i <= n - 1; i += 2) {
    const double xi = i <= f4.count[5]
                          ? x0 - static_cast<double>(i) * f4.pitch[5]
                          : x0 - f4.count[5] * f4.pitch[5] -
                                static_cast<double>(i - f4.count[5]) * f4.pitch[4];
    const bool staggered = i == 1 || i == 5 || i == 9 || i == 13 || i == 17;
    const double o = staggered ? s : 0;
    for (long long j = 1; j <= r + 1; ++j) {
      Tie t;
      t.x = xi - s2d;
      t.y0 = static_cast<double>(2 * j - 2) * s + o;
      t.y1 = t.y0 + s;
      if (i == 1 && j == 1) result.anchor = {t.x, (t.y0 + t.y1) / 2};
      if (limit < t.y1) break;
      place(t);
      ++result.count;
    }
  }
  return result;
}

// One tie near the toe end in the upper place; a toe of 1000 or more takes
// a second one, one spacing further in and in the lower place. They stop at
// the first that reaches beyond the F2 rows.
TiePlacement placeToeTies(const WallDesign& design, const std::function<void(const Tie&)>& place) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f2 = design.f2;
  const BarGroup& f5 = design.f5;
  const int s2d = design.s2Diameter;
  const double s = footingTieSpacing(design).spacing;
  const int r = Bt < 1000 ? 0 : 1;
  const double x0 = -T / 2 - Bt + che;
  const double limit = f2.count[1] * f2.pitch[1] + f2.count[2] * f2.pitch[2];

  TiePlacement result;
  for (int j = 1; j <= r + 1; ++j) {
    Tie t;
    if (j == 1) {
      t = {x0 + f5.pitch[1] - s2d, s, 2 * s};
      result.anchor = {t.x, (t.y0 + t.y1) / 2};
    } else {
      t = {x0 + f5.pitch[1] + s - s2d, 0, s};
    }
    if (limit < t.y1) break;
    place(t);
    ++result.count;
  }
  return result;
}

void drawHeelTies(Sheet& sheet, WallDesign& design, BarList& bars) {
  design.s2Diameter = 13;
  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  sheet.selectLayer("D-STR-STR1");
  const TiePlacement ties = placeHeelTies(design, [&](const Tie& t) { drawTie(sheet, t); });
  drawTieMark(sheet, ties.anchor, +1, "S2", 500, design.s2Diameter);
  writeS2Entry(bars, design, ties.count);
}

void drawToeTies(Sheet& sheet, const WallDesign& design, BarList& bars) {
  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  sheet.selectLayer("D-STR-STR1");
  const TiePlacement ties = placeToeTies(design, [&](const Tie& t) { drawTie(sheet, t); });
  drawTieMark(sheet, ties.anchor, -1, "S3", -1500, design.s2Diameter);
  writeS3Entry(bars, design, ties.count);
}

}  // namespace twall
