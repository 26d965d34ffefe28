#pragma once

// Where the cross-section and the stem elevation put the bars they draw as
// dots, lines and strokes, in the section's coordinates (x = 0 on the stem axis,
// y = 0 under the footing) and the elevation's (x along the wall, 0 on its
// centre line). The drawing, the model of the wall and the checker read
// them.

#include <array>
#include <functional>
#include <vector>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The first dot of a face's column of horizontal stem bars: the front
// column (W4) a whole diameter outside its cover line, the back one (W3)
// half a diameter. Zone 2 continues count[1] × pitch[1] above it.
Point stemHorizontalBarStart(const WallDesign& design, bool front);

// One zone of a row of dots across the section, or of a column up it: its
// first dot, the diameter the zone is drawn with, the pitch and the number
// of dots. "drawn" is false for a zone of diameter 0, which the section
// leaves out; the model still lays its bars.
struct DotZone {
  int zone = 0;
  Point first;
  int diameter = 0;
  double pitch = 0;
  long long dots = 0;
  bool drawn = false;
};

// A face's column of horizontal stem bars, zone 1 then zone 2, upwards;
// zone 2 starts count[1] × pitch[1] above the first dot whether or not
// zone 1 is drawn, and has one dot more than its spacings.
std::vector<DotZone> stemHorizontalBarZones(const WallDesign& design, bool front);

// One zone of a face's horizontal stem bars as the stem elevation draws
// them, by height: its first line, the pitch and the number of lines, and
// "end", the height its spacings reach from where the zone before ended,
// which is where the next zone is laid from.
struct LineZone {
  int zone = 0;
  double first = 0;
  double pitch = 0;
  long long lines = 0;
  double end = 0;
};

// A face's horizontal stem bars in the elevation, the front (W4) or the
// back (W3), zones 1 to 3 upwards from the footing's top layer: zone 1 one
// line more than its spacings, zone 2 from one pitch above the last line of
// zone 1, zone 3 from the last line of zone 2, which is then drawn twice.
// The tie strokes stand on the same heights.
std::array<LineZone, 3> stemElevationBarZones(const WallDesign& design, bool front);

// The section's row of the footing's distribution bars, to the right: the
// top row (F4) shows zones 2 to 4 and starts from the front face of the
// stem, the bottom row (F6) all five from the toe end, its end zones one
// bar more and its first dot at the side cover itself. A zone starts one
// pitch into it, after the whole spacings of the zones before it.
std::vector<DotZone> footingDistributionZones(const WallDesign& design, bool top);

// The level of the footing's distribution bars: the top row (F4) a diameter
// over the top layer, the bottom row (F6) placed with the top cover, as the
// drawing has always done.
double footingDistributionLevel(const WallDesign& design, bool top);

// F5, which the section does not draw, in the top layer like F4, a
// diameter over it.
double footingToeDistributionLevel(const WallDesign& design);

// The stem tie's centre line across the stem, relative to each of its
// strokes: its top spans the listed width between the two faces' vertical
// bars, centred between them, and its legs turn down by the listed leg.
// Points from the front leg's end to the back leg's end.
Points stemTieOutline(const WallDesign& design, const BarListEntry& s1);

// The stem ties S1 as the elevation marks them, one stroke centre each,
// column by column from the centre line along the front vertical bars;
// column and row count from 1. Returns the number of strokes.
long long placeStemTieStrokes(
    const WallDesign& design,
    const std::function<void(const Point& at, long long column, long long row)>& place);

}  // namespace twall
