#pragma once

// Where the footing plan puts the bars it draws as lines, in the plan's
// coordinates (x across the wall as in the cross-section, 0 on the stem
// axis; y along the wall, 0 on the plan's centre line). The drawing and
// the model of the wall both read them.

#include <functional>

#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// A row of bars across the plan: its first line from start to end, then
// count lines in all, pitch apart, upwards (direction +1) or downwards (-1).
struct PlanRow {
  Point start;
  Point end;
  double pitch = 0;
  long long count = 0;
  int direction = +1;
};

// F1 from the stem's back face to the heel end, upwards from the centre
// line; F2 from the toe end as far as its listed straight part, zone 2
// nearest the centre line and zone 1 above it, both 10 off the pitch; F3
// over the whole width, downwards from the centre line.
struct FootingPlanRows {
  PlanRow f1;
  PlanRow f2Zone2;
  PlanRow f2Zone1;
  PlanRow f3;
};
FootingPlanRows footingPlanRows(const WallDesign& design);

// The first line of the distribution bars across the plan: at the side
// cover from the toe end.
double footingPlanWalkStart(const WallDesign& design);

// A distribution group's lines across the plan: the first at x, then one a
// pitch further for every bar of each of the first `zones` zones; place
// gets each line's x and its zone (0 for the first line). Returns the
// number of lines.
long long walkZones(const BarGroup& group, double x, int zones,
                    const std::function<void(double x, int zone)>& place);

// F5 across the plan, which marks it with pitch lines only: from the first
// line at the side cover of the toe end, zone 1 then zone 2, each bar a
// pitch after the one before and the first of a zone where the zone before
// ends. place gets each bar's x and its zone; returns the number of bars.
long long walkToeDistributionBars(const WallDesign& design,
                                  const std::function<void(double x, int zone)>& place);

// The height of the footing ties' middle: halfway between the two layers.
double footingTieMiddle(const WallDesign& design);

}  // namespace twall
