// Every bar of the bar list laid into one metre of wall. The bent bars take
// the centre lines the cross-section draws, the bars that run along the wall
// the places of the section's dots, and the ties the places the stem
// elevation and the footing plan give them. Along the strip each bar stands
// where the elevation and the footing plan put it over their first metre:
// the back face and the top face as drawn, the front face and the bottom
// face folded over onto the same metre. The cage (model/cage.h) then moves
// the bars off those places where they cross.
#include "model/wall_model.h"

#include "arrangement/pictures.h"
#include "arrangement/plan_places.h"
#include "design/bar_polylines.h"
#include "model/cage.h"
#include "section/bar_places.h"

namespace twall {

namespace {

// A polyline of the cross-section as a centre line across the wall.
std::vector<Point3> acrossTheWall(const Points& section) {
  std::vector<Point3> line;
  for (const Point& p : section) line.push_back({p.x, 0, p.y});
  return line;
}

// A straight bar along the wall, centred on the strip.
std::vector<Point3> alongTheWall(double length) { return {{0, 0, 0}, {0, length, 0}}; }

double stripStart(double length) { return (kStripLength - length) / 2; }

// A row of the footing plan laid along the strip, each bar where the plan
// draws its line, the rows under the plan's centre line folded over onto
// it. Returns where the row's last bar stands (a pitch before its first
// place when it has none).
double planRow(MarkBars& m, const PlanRow& row) {
  double y = row.direction * row.start.y;
  double last = y - row.pitch;
  for (long long k = 1; k <= row.count; ++k) {
    m.places.push_back({0, y, 0});
    last = y;
    y += row.pitch;
  }
  return last;
}

// Places one pitch, two pitches, ... from the start of the strip.
void pitchRow(MarkBars& m, long long count, double pitch, double offset) {
  for (long long k = 1; k <= count; ++k) {
    m.places.push_back({0, static_cast<double>(k) * pitch + offset, 0});
  }
}

// A face's column of horizontal stem bars where the section's dots stand,
// every zone of it, drawn or not.
void stemColumn(MarkBars& m, const std::vector<DotZone>& zones, double length) {
  const double y = stripStart(length);
  for (const DotZone& z : zones) {
    for (long long i = 0; i < z.dots; ++i) {
      m.places.push_back({z.first.x, y, z.first.y + static_cast<double>(i) * z.pitch});
    }
  }
}

// A closed hoop around the two layers of the footing in a plane across the
// strip: its top leg3 long along the wall, its sides leg2, and its two
// closing pieces of leg1 on the bottom side, centred on (0, 0, 0).
std::vector<Point3> footingHoop(const BarListEntry& e) {
  const double w = e.leg3 / 2;
  const double h = e.leg2 / 2;
  return {{0, -w + e.leg1, -h}, {0, -w, -h}, {0, -w, h}, {0, w, h}, {0, w, -h}, {0, w - e.leg1, -h}};
}

}  // namespace

WallModel wallModelAsDrawn(const WallDesign& drawn, const BarList& bars) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(drawn);
  const BarGroup& f2 = drawn.f2;
  const BarGroup& f4 = drawn.f4;
  const BarGroup& f6 = drawn.f6;

  WallModel model;
  model.stem = {-T / 2, T / 2, D, D + H};
  model.footing = {-T / 2 - Bt, T / 2 + Bh, 0, D};
  model.marks.resize(BarList::kEntries);
  for (int i = 1; i <= BarList::kEntries; ++i) {
    MarkBars& m = model.marks[static_cast<std::size_t>(i - 1)];
    m.index = i;
    m.diameter = bars[i].diameter;
    const bool tie = i == kS1 || i == kS2 || i == kS3;
    const bool along = i == kW3 || i == kW4 || i == kF4 || i == kF5 || i == kF6;
    m.role = tie ? BarRole::Tie : along ? BarRole::Distribution : BarRole::Main;
  }
  auto mark = [&](int index) -> MarkBars& { return model.marks[static_cast<std::size_t>(index - 1)]; };

  // The bent bars across the wall, at the pitch of their first zone.
  const StemBarPolylines stem = stemBarPolylines(drawn);
  const FootingBarPolylines footing = footingBarPolylines(drawn, FootingBarView::Section);
  mark(kW1).centreLine = acrossTheWall(stem.w1);
  pitchRow(mark(kW1), bars[kW1].count, drawn.w1.pitch[1], 0);
  mark(kW2).centreLine = acrossTheWall(stem.w2);
  pitchRow(mark(kW2), bars[kW2].count, drawn.w2.pitch[1], 0);
  // The cap bar's legs stand one diameter beside the back bars.
  mark(kW5).centreLine = acrossTheWall(stem.w5);
  pitchRow(mark(kW5), bars[kW5].count, drawn.w5.pitch[1], drawn.w5.diameter[1]);
  const FootingPlanRows plan = footingPlanRows(drawn);
  mark(kF1).centreLine = acrossTheWall(footing.f1);
  planRow(mark(kF1), plan.f1);
  mark(kF3).centreLine = acrossTheWall(footing.f3);
  planRow(mark(kF3), plan.f3);
  // The toe top bars where the plan draws them, zone 2 nearest the start
  // and zone 1 after it; the zones the plan leaves out follow on.
  mark(kF2).centreLine = acrossTheWall(footing.f2);
  planRow(mark(kF2), plan.f2Zone2);
  double last = planRow(mark(kF2), plan.f2Zone1);
  for (int zone : {3, 4, 5}) {
    for (long long k = 1; k <= f2.count[zone]; ++k) {
      last += f2.pitch[zone];
      mark(kF2).places.push_back({0, last, 0});
    }
  }

  // The horizontal stem bars.
  mark(kW4).centreLine = alongTheWall(bars[kW4].length);
  stemColumn(mark(kW4), stemHorizontalBarZones(drawn, true), bars[kW4].length);
  mark(kW3).centreLine = alongTheWall(bars[kW3].length);
  stemColumn(mark(kW3), stemHorizontalBarZones(drawn, false), bars[kW3].length);

  // The footing's distribution bars where the plan's lines cross it: F4
  // over zones 4 and 5 on the heel side, F6 over the whole width from the
  // side cover, and F5 over the toe from the side cover, in the top layer.
  const double x0 = footingPlanWalkStart(drawn);
  {
    MarkBars& m = mark(kF4);
    m.centreLine = alongTheWall(bars[kF4].length);
    const double y = stripStart(bars[kF4].length);
    const double z = footingDistributionLevel(drawn, true);
    walkZones(f4, x0, BarGroup::kZones, [&](double x, int zone) {
      if (zone >= 4) m.places.push_back({x, y, z});
    });
  }
  {
    MarkBars& m = mark(kF6);
    m.centreLine = alongTheWall(bars[kF6].length);
    const double y = stripStart(bars[kF6].length);
    const double z = footingDistributionLevel(drawn, false);
    walkZones(f6, x0, BarGroup::kZones, [&](double x, int) { m.places.push_back({x, y, z}); });
  }
  {
    MarkBars& m = mark(kF5);
    m.centreLine = alongTheWall(bars[kF5].length);
    const double y = stripStart(bars[kF5].length);
    const double z = footingToeDistributionLevel(drawn);
    walkToeDistributionBars(drawn, [&](double x, int) { m.places.push_back({x, y, z}); });
  }

  // The stem ties across the stem between the two faces' vertical bars,
  // their legs turned down, where the elevation marks them.
  {
    MarkBars& m = mark(kS1);
    const BarListEntry& e = bars[kS1];
    m.centreLine = acrossTheWall(stemTieOutline(drawn, e));
    placeStemTieStrokes(drawn, [&](const Point& p, long long, long long) {
      m.places.push_back({0, -p.x, p.y});
    });
  }
  // The footing ties where the plan draws them, each around the two layers.
  const double middle = footingTieMiddle(drawn);
  mark(kS2).centreLine = footingHoop(bars[kS2]);
  placeHeelTies(drawn, [&](const Tie& t) {
    mark(kS2).places.push_back({t.x, (t.y0 + t.y1) / 2, middle});
  });
  mark(kS3).centreLine = footingHoop(bars[kS3]);
  placeToeTies(drawn, [&](const Tie& t) {
    mark(kS3).places.push_back({t.x, (t.y0 + t.y1) / 2, middle});
  });
  return model;
}

WallModel buildWallModel(const WallDesign& drawn, const BarList& bars) {
  WallModel model = wallModelAsDrawn(drawn, bars);
  fixCage(model, bars);
  return model;
}

}  // namespace twall
