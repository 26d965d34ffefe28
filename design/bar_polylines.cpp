#include "design/bar_polylines.h"

#include <algorithm>

namespace twall {

StemBarPolylines stemBarPolylines(const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;

  StemBarPolylines bars;
  bars.lengths = footingBarLengths(D + H, w2.diameter[1], w1.diameter[1], D, cb);
  const double Lcap = bars.lengths.upperLength;
  const double L2 = bars.lengths.lengthA;
  const double A2 = bars.lengths.legA;
  const double L1 = bars.lengths.lengthB;
  const double A1 = bars.lengths.legB;

  const double xa = -T / 2 + cf;
  const double ya = cb + w2.diameter[1];
  bars.w2 = {{xa - A2, ya}, {xa, ya}, {xa, ya + L2}};

  const double xb = T / 2 - ck;
  const double yb = cb + w1.diameter[1];
  bars.w1 = {{xb + A1, yb}, {xb, yb}, {xb, yb + L1}};

  const double w = T - cf - ck;
  const double yt = D + H - ctop;
  bars.w5 = {{-w / 2 - 10, yt - Lcap}, {-w / 2 - 10, yt}, {w / 2 + 10, yt}, {w / 2 + 10, yt - Lcap}};
  return bars;
}

FootingBarPolylines footingBarPolylines(const WallDesign& design, FootingBarView view) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const BarGroup& f3 = design.f3;

  const double depth = footingLayerDepth(design);
  auto hook = [&](int d) { return footingHook(d, depth); };

  FootingBarPolylines bars;
  // F1 rises from the bottom layer at the heel end and runs along the top
  // layer into the stem by its anchorage.
  const double x1 = T / 2 + Bh - ck + 20;
  const double L1h = (Bh - ck) + anchorageLength(f1.diameter[1]);
  const double f1Foot = view == FootingBarView::Section ? cb : (D - ct) - depth;
  bars.f1 = {{x1, f1Foot}, {x1, D - ct}, {x1 - L1h, D - ct}};

  // F2 lies 20 above the top layer with its hook down at the toe end.
  const double x2 = -T / 2 - Bt + cte - 20;
  const double y2 = D - ct + 20;
  const double L2h = (Bt - cf) + anchorageLength(f2.diameter[1]);
  bars.f2 = {{x2, y2 - hook(f2.diameter[1])}, {x2, y2}, {x2 + L2h, y2}};

  // F3 lies in the bottom layer, hooked up at the heel and rising to the top
  // layer at the toe end, one F2 diameter and 15 outside the side cover.
  const double x3 = T / 2 + Bh - ck;
  const double x4 = -T / 2 - Bt + ck - f2.diameter[1] - 15;
  const double f3Top = view == FootingBarView::Section ? D - ct : cb + depth;
  bars.f3 = {{x3, cb + hook(f3.diameter[1])}, {x3, cb}, {x4, cb}, {x4, f3Top}};
  return bars;
}

}  // namespace twall
