/*
 * Turns the wall record and nominal diameters into sheet limits, bar masses and bar lengths in
 * millimetres. The functions keep no state, so they can be called in any order. Anchorage and hook
 * lengths build on the same diameter multiples, while the stem bar lengths repeat those factors
 * inline.
 */
#include "design/rebar_rules.h"

#include <cmath>

namespace twall {

double widthLimit(int paper) { return kWidthLimit * paper; }
double heightLimit(int paper) { return kHeightLimit * paper; }

bool exceedsWidthLimit(const WallDesign& d, int paper) {
  return d.toeLength + d.stemThickness + d.heelLength > widthLimit(paper);
}

bool exceedsHeightLimit(const WallDesign& d, int paper) {
  return d.footingThickness + d.stemHeight > heightLimit(paper);
}

int paperFactor(SheetScale scale, const WallDesign& design) {
  switch (scale) {
    case SheetScale::OneTo50: return 1;
    case SheetScale::OneTo100: return 2;
    case SheetScale::Fit:
      // Exceeding either limit is enough. A wall beyond the doubled limits still gets 2, so the
      // exceeds checks must be asked separately.
      return exceedsWidthLimit(design, 1) || exceedsHeightLimit(design, 1) ? 2 : 1;
  }
  return 1;
}

FootingTieSpacing footingTieSpacing(const WallDesign& design) {
  const double pitch = design.f1.pitch[1];
  // Only zone 1 counts, and the pitch must match exactly.
  if (pitch == 250) return {2, 2 * 250.0};
  if (pitch == 125) return {4, 4 * 125.0};
  return {0, 0};
}

double unitMassPerMetre(int diameter) {
  for (const BarDiameter& d : kBarDiameters) {
    if (d.diameter == diameter) return d.unitMass;
  }
  return 0.0;
}

double diameterMultiple(int diameter, int kind) {
  if (kind == 1) return 31.25 * diameter;
  if (kind == 2) return 15.0 * diameter;
  return 0.0;
}

namespace {

// Rounds a length up to the next multiple of 10 unless it is one already.
double roundUpTo10(double v) {
  if (v / 10 != std::floor(v / 10)) return (std::floor(v / 10) + 1) * 10;
  return v;
}

}  // namespace

// D13 gives 406.25, so 410; D16 gives exactly 500 and stays.
double anchorageLength(int diameter) { return roundUpTo10(diameterMultiple(diameter, 1)); }

double footingLayerDepth(const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  return D - ct - cb;
}

double footingHook(int diameter, double layerDepth) {
  const double hook = diameterMultiple(diameter, 2);
  return layerDepth < hook ? layerDepth : hook;
}

FootingBarLengths footingBarLengths(double h, double dA, double dB, double footingThickness,
                                    double footingBottomCover) {
  // The next multiple of 500 above h.
  const double S = (std::floor(2 * h / 1000) + 1) * 500;
  const double R = h - 210;
  auto bar = [&](double d, double& length, double& leg) {
    const double L = roundUpTo10(31.25 * d);
    const double M = 15 * d;
    // With no diameter there is nothing to count in diameters.
    const double diameters =
        d == 0 ? 0 : std::ceil((3 * d + L - (footingThickness - footingBottomCover - 3 * d)) / d);
    // For D16 with 400 between footing top and bottom cover, 196 / 16 rounds up to 13 diameters,
    // 208, and the 15 d minimum raises the leg to 240.
    leg = diameters * d;
    if (leg < M) leg = M;
    length = S - leg;
    // With h = 3000, S is 3500 and R 2790: 3500 - 240 = 3260 is too long, so the bar becomes 2760.
    if (length > R) length -= 500;
  };
  FootingBarLengths r;
  bar(dA, r.lengthA, r.legA);
  bar(dB, r.lengthB, r.legB);
  // The shorter bar decides, so one cap leg length serves both faces.
  r.upperLength = R - std::fmin(r.lengthA, r.lengthB) + 260;
  return r;
}

}  // namespace twall
