/*
 * Draws the six bent bars of the wall as free-standing shapes, each with leader and mark, and
 * writes their bar-list entries. The stem and footing polylines are worked out first, then
 * gathered with leader points and an entry writer into one table. A single loop takes each row
 * through the same steps: shape, leader, mark, entry. The table order is therefore also the order
 * of drawing and of entry writing.
 */
#include <functional>

#include "arrangement/bar_entries.h"
#include "arrangement/pictures.h"
#include "design/bar_polylines.h"

namespace twall {

namespace {

// One table row. The leader needs exactly two or three points, because the loop reads a third
// point for each size other than two.
struct BentBar {
  const char* mark;
  int diameter;
  Points bar;
  Points leader;  // two or three points, the arrowhead at the first, on the bar
  Point markAt;
  std::function<void()> enter;  // writes the bar's entry
};

}  // namespace

// The bent bars at their true places without the concrete: the stem bars
// W2, W1 and the cap W5, then the footing bars F1, F2 and F3.
void drawBarView(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const BarGroup& f3 = design.f3;

  sheet.selectLayer("D-STR-STR1");
  const StemBarPolylines stem = stemBarPolylines(design);
  const FootingBarPolylines footing = footingBarPolylines(design, FootingBarView::BarView);
  const FootingBarLengths& lengths = stem.lengths;
  // The letters cross the bar numbers: length A belongs to W2 and length B to W1, as in their
  // entries.
  const double L2 = lengths.lengthA;
  const double L1 = lengths.lengthB;

  // x runs from the middle of the stem with the toe on the negative side, y from the footing's
  // underside. With T = 500 and cf = 70, W2's leader starts at x = -250 + 70 = -180.
  const double xa = -T / 2 + cf;
  const double ya = cb + w2.diameter[1];
  const double xb = T / 2 - ck;
  const double yb = cb + w1.diameter[1];
  const double yt = D + H - ctop;
  const double xe = T / 2 + Bh - ck + 20;
  const double ye = D - ct;
  const double xs = -T / 2 - Bt + cte - 20;
  const double ys = D - ct + 20;
  // The level leg of F2, computed as in writeF2Entry, so that xs + hs / 2 lands near its middle.
  const double hs = Bt - cf + anchorageLength(f2.diameter[1]);
  const double xh = T / 2 + Bh - ck;

  // Lengths times k grow with the paper scale; bare numbers such as 40 are wall lengths and do
  // not.
  const double k = sheet.paper;
  // The writers capture by reference, and lengths itself refers into stem, so they may run only
  // while this function's locals live.
  const BentBar bentBars[] = {
      {"W2", w2.diameter[1], stem.w2,
       {{xa, ya + L2 / 2}, {xa - k * 2000, ya + L2 / 2}},
       {xa - k * 2000, ya + L2 / 2},
       [&] { writeW2Entry(bars, design, lengths); }},
      {"W1", w1.diameter[1], stem.w1,
       {{xb, yb + L1 / 2}, {xb + k * 2000, yb + L1 / 2}},
       {xb + k * 500, yb + L1 / 2},
       [&] { writeW1Entry(bars, design, lengths); }},
      {"W5", design.w5.diameter[1], stem.w5,
       {{40, yt}, {40, D + H + k * 500}, {40 + k * 1500, D + H + k * 500}},
       {40, D + H + k * 500},
       [&] { writeW5Entry(bars, design, lengths); }},
      {"F1", f1.diameter[1], footing.f1,
       {{xe / 2, ye}, {xe / 2, ye + k * 500}, {xe / 2 + k * 1500, ye + k * 500}},
       {xe / 2, ye + k * 500},
       [&] { writeF1Entry(bars, design); }},
      {"F2", f2.diameter[1], footing.f2,
       {{xs + hs / 2, ys}, {xs + hs / 2, ys + k * 500}, {xs + hs / 2 - k * 1500, ys + k * 500}},
       {xs + hs / 2 - k * 1500, ys + k * 500},
       [&] { writeF2Entry(bars, design); }},
      {"F3", f3.diameter[1], footing.f3,
       {{xh / 2, cb}, {xh / 2, cb - k * 1000}, {xh / 2 - k * 2000, cb - k * 1000}},
       {xh / 2 - k * 2000, cb - k * 1000},
       [&] { writeF3Entry(bars, design); }},
  };

  for (const BentBar& b : bentBars) {
    // The previous pass ends on the text layer, so the bar layer has to be chosen again.
    sheet.selectLayer("D-STR-STR1");
    sheet.setViewOffset(sheet.wallView(layout::kBarView));
    sheet.drawPolyline(b.bar);

    sheet.selectLayer("D-STR-DIM");
    const Points& p = b.leader;
    if (p.size() == 2) {
      sheet.scriptLeader(p[0], p[1]);
      sheet.drawLeaderArrow(p[0], p[1]);
    } else {
      sheet.scriptLeader3(p[0], p[1], p[2]);
      sheet.drawLeaderArrow3(p[0], p[1], p[2]);
    }

    sheet.selectLayer("D-STR-HTXT");
    sheet.drawBarMark(b.markAt, {}, b.mark, diameterText(b.diameter));
    b.enter();
  }
}

}  // namespace twall
