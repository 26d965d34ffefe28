/*
 * Draws the footing's bars in plan, and the pitch lines that show their spacing and carry their
 * marks. Row places and zone steps are computed apart from the drawing, in footingPlanRows and
 * walkZones, which the drawing functions then use. Pitch lines are described as tables and go
 * through drawPitchLineRow, which hangs mark and lead line on the end point the last chain leaves
 * in the sheet. The sheet's current layer and view offset are shared state, so a function that
 * draws bars after pitch lines must select the bar layer again.
 */
#include <array>

#include "arrangement/bar_entries.h"
#include "arrangement/pictures.h"
#include "arrangement/plan_places.h"

namespace twall {

namespace {

enum class Along { Vertical, Horizontal };

struct ChainRow {
  Along along;
  Point start;
  PitchChain chain;
};

// A point beside the end (ex, ey) of the row's last pitch line:
// (ex + reach + dx, ey + dy), reach being 0 or a length across the plan,
// dx and dy lengths of the paper.
struct FromChainEnd {
  // Added unscaled, as it is a length of the footing, while dx and dy are multiplied by the paper
  // scale.
  double reach;
  double dx;
  double dy;
};

// A pitch-line row: its chains, then its mark, then the lead line from the
// chain end to the mark.
struct PitchLineRow {
  const char* mark;
  int diameter;
  // Between 1 and kZones: with no chain, the mark would hang on the end point of an earlier row.
  int chainCount;
  std::array<ChainRow, BarGroup::kZones> chains;
  FromChainEnd markAt;
  // At most 3; with 0 the mark stands beside the chain end without a lead line.
  int leadCount;
  std::array<FromChainEnd, 3> lead;
};

// With a paper scale of 2, an end at x = 1000, a reach of 2300 and a dx of -50 give 1000 + 2300 -
// 100 = 3200.
Point besideChainEnd(const Sheet& sheet, const Point& end, const FromChainEnd& p) {
  return {end.x + p.reach + sheet.paper * p.dx, end.y + sheet.paper * p.dy};
}

void drawPitchLineRow(Sheet& sheet, const PitchLineRow& row) {
  sheet.selectLayer("D-STR-DIM");
  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  for (int i = 0; i < row.chainCount; ++i) {
    const ChainRow& c = row.chains[static_cast<std::size_t>(i)];
    // The tail past the last pitch line is the paper's.
    PitchChain chain = c.chain;
    chain.tail = sheet.paper * chain.tail;
    if (c.along == Along::Vertical) {
      sheet.drawPitchChainVertical(c.start, chain, sheet.wallView(layout::kFootingPlan));
    } else {
      sheet.drawPitchChainHorizontal(c.start, chain, sheet.wallView(layout::kFootingPlan));
    }
  }
  // Read after the loop, so in a row of several chains only the last one places the mark and the
  // lead line. The order of the chains in the table therefore matters.
  const Point end = sheet.chainEnd;
  const Point m = besideChainEnd(sheet, end, row.markAt);
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawBarMark(m, {}, row.mark, diameterText(row.diameter));
  if (row.leadCount > 0) {
    sheet.selectLayer("D-STR-DIM");
    Points lead;
    for (int i = 0; i < row.leadCount; ++i) {
      lead.push_back(besideChainEnd(sheet, end, row.lead[static_cast<std::size_t>(i)]));
    }
    sheet.drawPolyline(lead);
  }
}

// The zone sum count[1] × pitch[1] + … + count[k] × pitch[k].
double zoneLength(const BarGroup& group, int k) {
  // For k = 0 the loop does not run and the sum is 0, which puts the first F6 chain right at the
  // walk's start.
  double sum = 0;
  for (int i = 1; i <= k; ++i) sum += group.count[i] * group.pitch[i];
  return sum;
}

}  // namespace

// Works out the rows without drawing. F1 and F2 step upwards from the centre line y = 0, F3
// downwards. The result is filled by position, so the order F1, F2 zone 2, F2 zone 1, F3 must
// match the fields of FootingPlanRows.
FootingPlanRows footingPlanRows(const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const BarGroup& f3 = design.f3;
  const double xL = -T / 2 - Bt;
  const double xR = T / 2 + Bh;
  // From xL + cf to here is Bt - cf + anchorage, the same level leg that writeF2Entry lists.
  const double f2End = -T / 2 + anchorageLength(f2.diameter[1]);
  // Zone 2 lies next to the centre line and zone 1 follows it. With 4 × 250 in zone 2 and a pitch
  // of 125 in zone 1, zone 2 starts at 260 and zone 1 at 1000 + 125 + 10 = 1135. The extra 10
  // keeps F2 lines off F1 lines of equal pitch where the two overlap near the stem.
  const double zone1 = f2.count[2] * f2.pitch[2] + f2.pitch[1] + 10;
  return {
      {{-T / 2 + ck, f1.pitch[1]}, {xR - ck, f1.pitch[1]}, f1.pitch[1], f1.count[1], +1},
      {{xL + cf, f2.pitch[2] + 10}, {f2End, f2.pitch[2] + 10}, f2.pitch[2], f2.count[2], +1},
      {{xL + cf, zone1}, {f2End, zone1}, f2.pitch[1], f2.count[1], +1},
      {{xL + ck, -f3.pitch[1]}, {xR - ck, -f3.pitch[1]}, f3.pitch[1], f3.count[1], -1},
  };
}

// The zone dimensions of the plan frame start at this same x, so both must change together for the
// lines to meet their dimensions.
double footingPlanWalkStart(const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const double xL = -T / 2 - Bt;
  return xL + ck;
}

// Calls place once at the start as zone 0, then once after each pitch, and returns the number of
// places, one more than the zone counts add up to. From x = 0, zones of 2 × 200 and 3 × 250 give
// 0, 200, 400, 650, 900 and 1150, so 6. An empty zone adds nothing; zones must not exceed kZones.
long long walkZones(const BarGroup& group, double x, int zones,
                    const std::function<void(double x, int zone)>& place) {
  place(x, 0);
  long long lines = 1;
  for (int k = 1; k <= zones; ++k) {
    for (long long j = 1; j <= group.count[k]; ++j) {
      x += group.pitch[k];
      place(x, k);
      ++lines;
    }
  }
  return lines;
}

// Draws on whatever layer and view offset are current, so the caller sets both first.
long long drawZoneWalk(Sheet& sheet, const BarGroup& group, double x, double y0, double y1) {
  return walkZones(group, x, group.zonesInUse(),
                   [&](double at, int) { sheet.drawPolyline({{at, y0}, {at, y1}}); });
}

void drawFootingPlanBars(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f2 = design.f2;
  const double xL = -T / 2 - Bt;
  const FootingPlanRows rows = footingPlanRows(design);
  auto drawRow = [&](const PlanRow& row) {
    Point a = row.start;
    Point b = row.end;
    sheet.drawLineRow(a, b, {row.pitch, row.count, 0, row.direction}, sheet.wallView(layout::kFootingPlan));
  };

  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  sheet.selectLayer("D-STR-STR1");
  drawRow(rows.f1);
  drawRow(rows.f2Zone2);
  drawRow(rows.f2Zone1);

  // Only zone 1 of F2 gets pitch lines, hence the start beyond the whole of zone 2. The lead line
  // runs from the chain end out past the toe.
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

  // Drawing the pitch lines has left another layer selected.
  sheet.selectLayer("D-STR-STR1");
  drawRow(rows.f3);

  // The distribution bars cross the plan from the toe end, F4 in the top
  // half and F6 in the bottom half.
  const double x0 = footingPlanWalkStart(design);
  drawZoneWalk(sheet, design.f4, x0, 0, wR);
  // The walk above draws F4 in all zones in use, but its entry counts zones 4 and 5 only.
  writeF4Entry(bars, design);
  drawZoneWalk(sheet, design.f6, x0, 0, -wL);
  writeF6Entry(bars, design);
}

// F4 over its heel-side zones 4 and 5, starting one pitch inside zone 4;
// F5 from the toe side's zone 2 back over zone 1 towards the toe end.
void drawTopDistributionPitchLines(Sheet& sheet, const WallDesign& design, BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f4 = design.f4;
  const BarGroup& f5 = design.f5;
  const double xL = -T / 2 - Bt;
  const double y4 = 3 * f4.pitch[2] + 100;
  const double y5 = 3 * f5.pitch[1] + 100;

  // Neighbouring chains must not repeat or skip the line on their common border. F4's zone 4
  // starts one pitch in and ends on the border; zone 5 starts on that border and so takes one step
  // more than its count. F5 runs backwards: with zones of 2 × 200 and 3 × 250 it starts at 400 +
  // 750 - 250 = 900 from the walk's start, passes 650 and 400, then zone 1 takes 200 and 0.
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
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f3 = design.f3;
  const BarGroup& f6 = design.f6;
  const double xL = -T / 2 - Bt;
  const double xR = T / 2 + Bh;
  // Negative for usual pitches, which puts the chain in the bottom half where the F6 lines are: a
  // pitch of 250 gives -650.
  const double y6 = 100 - 3 * f6.pitch[1];

  PitchLineRow f6Row{"F6", f6.diameter[1], BarGroup::kZones, {}, {0, -550, 0}, 0, {}};
  for (int i = 1; i <= BarGroup::kZones; ++i) {
    const double x = xL + ck + zoneLength(f6, i - 1);
    // Each chain starts on its zone's first border and leaves the far one to the next chain; the
    // last has no successor and takes one step more to close the row. An empty zone 5 still gets
    // that one step.
    const long long steps =
        i == BarGroup::kZones ? static_cast<long long>(f6.count[i]) + 1 : f6.count[i];
    f6Row.chains[static_cast<std::size_t>(i - 1)] = {Along::Horizontal, {x, y6}, 1000,
                                                     f6.pitch[i], steps, +1};
  }

  // F1 starts one pitch above the centre line and F3 one pitch below, as their rows do. With T =
  // 600 and Bh = 2000 the chains stand at 1150 and 850, plus the same half pitch. A reach of xR,
  // here 2300, carries each mark past the heel end.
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
  // No entries are written here: F6 gets its entry in drawFootingPlanBars, F1 and F3 in
  // drawBarView.
  for (const PitchLineRow& row : rows) drawPitchLineRow(sheet, row);
}

}  // namespace twall
