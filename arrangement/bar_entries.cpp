#include "arrangement/bar_entries.h"

#include <cmath>

namespace twall {

namespace {

void name(BarListEntry& entry, const char* mark, const char* form, int diameter) {
  entry.mark = mark;
  entry.form = form;
  entry.diameter = diameter;
  entry.unitMass = unitMassPerMetre(diameter);
}

long long zoneCountSum(const BarGroup& group) {
  long long sum = 0;
  for (int k = 1; k <= BarGroup::kZones; ++k) sum += group.count[k];
  return sum;
}

// A closed hoop around both layers: its sides span the layers and half the
// two bar diameters, its top two spacings of the bottom bars. The cut length
// is floored to 10 and given 10 more; the two closing pieces share the rest.
void writeHoop(BarListEntry& entry, const char* mark, const WallDesign& design, int topDiameter,
               long long tiesDrawn) {
  const double g = footingLayerDepth(design);
  const int s2d = design.s2Diameter;
  const long long halfDiameters =
      (static_cast<long long>(topDiameter) + design.f3.diameter[1]) / 2;
  name(entry, mark, "3", s2d);
  entry.count = tiesDrawn;
  entry.leg2 = g + static_cast<double>(halfDiameters) + s2d;
  entry.leg3 = 2 * design.f3.pitch[1] + topDiameter + s2d;
  entry.length = std::floor((2 * entry.leg2 + entry.leg3 + 200) / 10) * 10 + 10;
  entry.leg1 = (entry.length - entry.leg3 - 2 * entry.leg2) / 2;
}

}  // namespace

void writeW2Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths) {
  BarListEntry& e = bars[kW2];
  name(e, "W2", "1", design.w2.diameter[1]);
  e.count = design.w2.count[1];
  e.leg1 = lengths.lengthA;
  e.leg2 = lengths.legA;
  e.length = e.leg1 + e.leg2;
}

void writeW1Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths) {
  BarListEntry& e = bars[kW1];
  name(e, "W1", "1", design.w1.diameter[1]);
  e.count = design.w1.count[1];
  e.leg1 = lengths.lengthB;
  e.leg2 = lengths.legB;
  e.length = e.leg1 + e.leg2;
}

void writeW5Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  BarListEntry& e = bars[kW5];
  name(e, "W5", "6", design.w5.diameter[1]);
  e.count = design.w5.count[1];
  e.leg1 = lengths.upperLength;
  e.leg2 = T - cf - ck;
  e.length = 2 * e.leg1 + e.leg2;
}

void writeF1Entry(BarList& bars, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const int d = design.f1.diameter[1];
  BarListEntry& e = bars[kF1];
  name(e, "F1", "4", d);
  e.count = design.f1.count[1];
  e.leg1 = Bh - ck + anchorageLength(d);
  e.leg2 = footingLayerDepth(design);
  e.length = std::ceil((e.leg1 + e.leg2) / 10) * 10;
}

// The toe bar is cut down to 10, where the other footing bars are cut up.
void writeF2Entry(BarList& bars, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const int d = design.f2.diameter[1];
  const double hook = footingHook(d, footingLayerDepth(design));
  const double anchorage = anchorageLength(d);
  BarListEntry& e = bars[kF2];
  name(e, "F2", "4", d);
  e.count = zoneCountSum(design.f2);
  e.leg1 = Bt - cf + anchorage;
  e.leg2 = anchorage < hook ? anchorage : hook;
  e.length = std::floor((e.leg1 + e.leg2) / 10) * 10;
}

// A U-bar whose hook leg comes out as deep as the layers lie apart is listed
// with two equal legs and no third one.
void writeF3Entry(BarList& bars, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const int d = design.f3.diameter[1];
  const double g = footingLayerDepth(design);
  BarListEntry& e = bars[kF3];
  name(e, "F3", "2", d);
  e.count = design.f3.count[1];
  e.leg1 = g;
  e.leg2 = (Bt + T + Bh) - cte - che;
  e.leg3 = footingHook(d, g);
  e.length = std::ceil((e.leg1 + e.leg2 + e.leg3) / 10) * 10;
  if (e.leg3 == e.leg1) e.leg3 = 0;
}

// Only the heel-side zones of the top distribution bars are listed here.
void writeF4Entry(BarList& bars, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  BarListEntry& e = bars[kF4];
  name(e, "F4", "5", design.f4.diameter[1]);
  e.count = static_cast<long long>(design.f4.count[4]) + design.f4.count[5];
  e.leg1 = (wL + wR) / 2;
  e.length = (wL + wR) / 2;
}

// The toe-side distribution bars are listed as bars of one metre.
void writeF5Entry(BarList& bars, const WallDesign& design) {
  BarListEntry& e = bars[kF5];
  name(e, "F5", "5", design.f5.diameter[1]);
  e.count = static_cast<long long>(design.f5.count[1]) + design.f5.count[2];
  e.leg1 = 1000;
  e.length = 1000;
}

// The bottom distribution bars count one more line than their spacings.
void writeF6Entry(BarList& bars, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  BarListEntry& e = bars[kF6];
  name(e, "F6", "5", design.f6.diameter[1]);
  e.count = zoneCountSum(design.f6) + 1;
  e.leg1 = (wL + wR) / 2;
  e.length = (wL + wR) / 2;
}

void writeS2Entry(BarList& bars, const WallDesign& design, long long tiesDrawn) {
  writeHoop(bars[kS2], "S2", design, design.f1.diameter[1], tiesDrawn);
}

void writeS3Entry(BarList& bars, const WallDesign& design, long long tiesDrawn) {
  writeHoop(bars[kS3], "S3", design, design.f2.diameter[1], tiesDrawn);
}

}  // namespace twall
