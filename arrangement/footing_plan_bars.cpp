#include <array>

#include "arrangement/bar_entries.h"
#include "arrangement/pictures.h"

namespace twall {

namespace {

enum class Along { Vertical, Horizontal };

struct ChainRow {
  Along along;
  Point start;
  PitchChain chain;
};

// A point beside the end (ex, ey) of the row's last pitch line:
// (ex + reach + dx, ey + dy), reach being 0 or a length across the plan.
struct FromChainEnd {
  double reach;
  double dx;
  double dy;
};

// A pitch-line row: its chains, then its mark, then the lead line from the
// chain end to the mark.
struct PitchLineRow {
  const char* mark;
  int diameter;
  int chainCount;
  std::array<ChainRow, BarGroup::kZones> chains;
  FromChainEnd markAt;
  int leadCount;
  std::array<FromChainEnd, 3> lead;
};

Point besideChainEnd(const Point& end, const FromChainEnd& p) {
  return {end.x + p.reach + p.dx, end.y + p.dy};
}

void drawPitchLineRow(Sheet& sheet, const PitchLineRow& row) {
  sheet.selectLayer("D-STR-DIM");
  sheet.setViewOffset(layout::kFootingPlan);
  for (int i = 0; i < row.chainCount; ++i) {
    const ChainRow& c = row.chains[static_cast<std::size_t>(i)];
    if (c.along == Along::Vertical) {
      sheet.drawPitchChainVertical(c.start, c.chain, layout::kFootingPlan);
    } else {
      sheet.drawPitchChainHorizontal(c.start, c.chain, layout::kFootingPlan);
    }
  }
  const Point end = sheet.chainEnd;
  const Point m = besideChainEnd(end, row.markAt);
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawBarMark(m, {}, row.mark, diameterText(row.diameter));
  if (row.leadCount > 0) {
    sheet.selectLayer("D-STR-DIM");
    Points lead;
    for (int i = 0; i < row.leadCount; ++i) {
      lead.push_back(besideChainEnd(end, row.lead[static_cast<std::size_t>(i)]));
    }
    sheet.drawPolyline(lead);
  }
}

// The zone sum count[1] × pitch[1] + … + count[k] × pitch[k].
double zoneLength(const BarGroup& group, int k) {
  double sum = 0;
  for (int i = 1; i <= k; ++i) sum += group.count[i] * group.pitch[i];
  return sum;
}

}  // namespace

long long drawZoneWalk(Sheet& sheet, const BarGroup& group, Point a, Point b) {
  sheet.drawPolyline({a, b});
  long long lines = 1;
  for (int k = 1; k <= group.zonesInUse(); ++k) {
    for (long long j = 1; j <= group.count[k]; ++j) {
      a.x += group.pitch[k];
      b.x += group.pitch[k];
      sheet.drawPolyline({a, b});
      ++lines;
    }
  }
  return lines;
}

void drawFootingPlanBars(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const double Bt = design.toeLength;
  const double T = design.stemThickness;
  const double Bh = design.heelLength;
  const double cf = design.stemFrontCover;
  const double ck = design.stemBackCover;
  const double wL = design.wallLengthLeft;
  const double wR = design.wallLengthRight;
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const BarGroup& f3 = design.f3;
  const double xL = -T / 2 - Bt;
  const double xR = T / 2 + Bh;

  sheet.setViewOffset(layout::kFootingPlan);
  sheet.selectLayer("D-STR-STR1");
  // F1 from the stem's back face to the heel end, upwards from the centre line.
  Point a{-T / 2 + ck, f1.pitch[1]};
  Point b{xR - ck, f1.pitch[1]};
  sheet.drawLineRow(a, b, {f1.pitch[1], f1.count[1], 0, +1}, layout::kFootingPlan);

  // F2 from the toe end as far as its listed straight part, zone 2 nearest
  // the centre line and zone 1 above it.
  const double f2End = -T / 2 + anchorageLength(f2.diameter[1]);
  a = {xL + cf, f2.pitch[2] + 10};
  b = {f2End, f2.pitch[2] + 10};
  sheet.drawLineRow(a, b, {f2.pitch[2], f2.count[2], 0, +1}, layout::kFootingPlan);
  const double zone1 = f2.count[2] * f2.pitch[2] + f2.pitch[1] + 10;
  a = {xL + cf, zone1};
  b = {f2End, zone1};
  sheet.drawLineRow(a, b, {f2.pitch[1], f2.count[1], 0, +1}, layout::kFootingPlan);

  const PitchLineRow f2Row{
      "F2",
      f2.diameter[1],
      1,
      {{{Along::Vertical, {xL / 2, f2.count[2] * f2.pitch[2] + f2.pitch[1]}, 1000, f2.pitch[1],
         f2.count[1], +1}}},
      {xL, -1000, 0},
      2,
      {{{0, 0, 0}, {xL, -1000, 0}}}};
  drawPitchLineRow(sheet, f2Row);

  // F3 over the whole width, downwards from the centre line.
  sheet.selectLayer("D-STR-STR1");
  a = {xL + ck, -f3.pitch[1]};
  b = {xR - ck, -f3.pitch[1]};
  sheet.drawLineRow(a, b, {f3.pitch[1], f3.count[1], 0, -1}, layout::kFootingPlan);

  // The distribution bars cross the plan from the toe end, F4 in the top
  // half and F6 in the bottom half.
  drawZoneWalk(sheet, design.f4, {xL + ck, 0}, {xL + ck, wR});
  writeF4Entry(bars, design);
  drawZoneWalk(sheet, design.f6, {xL + ck, 0}, {xL + ck, -wL});
  writeF6Entry(bars, design);
}

// F4 over its heel-side zones 4 and 5, starting one pitch inside zone 4;
// F5 from the toe side's zone 2 back over zone 1 towards the toe end.
void drawTopDistributionPitchLines(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const double Bt = design.toeLength;
  const double T = design.stemThickness;
  const double ck = design.stemBackCover;
  const BarGroup& f4 = design.f4;
  const BarGroup& f5 = design.f5;
  const double xL = -T / 2 - Bt;
  const double y4 = 3 * f4.pitch[2] + 100;
  const double y5 = 3 * f5.pitch[1] + 100;

  const PitchLineRow rows[] = {
      {"F4",
       f4.diameter[1],
       2,
       {{{Along::Horizontal, {xL + ck + zoneLength(f4, 3) + f4.pitch[4], y4}, 1000, f4.pitch[4],
          f4.count[4], +1},
         {Along::Horizontal, {xL + ck + zoneLength(f4, 4), y4}, 1000, f4.pitch[5],
          static_cast<long long>(f4.count[5]) + 1, +1}}},
       {0, -550, 0},
       0,
       {}},
      {"F5",
       f5.diameter[1],
       2,
       {{{Along::Horizontal,
          {xL + ck + f5.count[1] * f5.pitch[1] + f5.count[2] * f5.pitch[2] - f5.pitch[2], y5},
          500, f5.pitch[2], f5.count[2], -1},
         {Along::Horizontal, {xL + ck + f5.count[1] * f5.pitch[1] - f5.pitch[1], y5}, 500,
          f5.pitch[1], f5.count[1], -1}}},
       {0, -1500, -3000},
       3,
       {{{0, 0, 0}, {0, 0, -3000}, {0, -1500, -3000}}}},
  };
  for (const PitchLineRow& row : rows) drawPitchLineRow(sheet, row);
  writeF5Entry(bars, design);
}

// F6 over all five of its zones whatever its zone count; F1 and F3 in the
// heel part of the plan, T/2 apart, their marks beyond the heel end.
void drawBottomAndMainPitchLines(Sheet& sheet, const WallDesign& design) {
  const double T = design.stemThickness;
  const double Bt = design.toeLength;
  const double Bh = design.heelLength;
  const double ck = design.stemBackCover;
  const BarGroup& f1 = design.f1;
  const BarGroup& f3 = design.f3;
  const BarGroup& f6 = design.f6;
  const double xL = -T / 2 - Bt;
  const double xR = T / 2 + Bh;
  const double y6 = 100 - 3 * f6.pitch[1];

  PitchLineRow f6Row{"F6", f6.diameter[1], BarGroup::kZones, {}, {0, -550, 0}, 0, {}};
  for (int i = 1; i <= BarGroup::kZones; ++i) {
    const double x = xL + ck + zoneLength(f6, i - 1);
    const long long steps =
        i == BarGroup::kZones ? static_cast<long long>(f6.count[i]) + 1 : f6.count[i];
    f6Row.chains[static_cast<std::size_t>(i - 1)] = {Along::Horizontal, {x, y6}, 1000,
                                                     f6.pitch[i], steps, +1};
  }

  const PitchLineRow rows[] = {
      f6Row,
      {"F1",
       f1.diameter[1],
       1,
       {{{Along::Vertical, {(T / 2 + Bh) / 2 + f3.pitch[2] / 2, f1.pitch[1]}, 1000, f1.pitch[1],
          f1.count[1], +1}}},
       {xR, -50, 0},
       2,
       {{{0, 0, 0}, {xR, 1200, 0}}}},
      {"F3",
       f3.diameter[1],
       1,
       {{{Along::Vertical, {(-T / 2 + Bh) / 2 + f3.pitch[2] / 2, -f3.pitch[1]}, 1000, f3.pitch[1],
          f3.count[1], -1}}},
       {xR, -50, 0},
       2,
       {{{0, 0, 0}, {xR, 1200, 0}}}},
  };
  for (const PitchLineRow& row : rows) drawPitchLineRow(sheet, row);
}

}  // namespace twall
