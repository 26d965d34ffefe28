#pragma once

// Where the cross-section and the stem elevation put the bars they draw as
// dots and strokes, in the section's coordinates (x = 0 on the stem axis,
// y = 0 under the footing) and the elevation's (x along the wall, 0 on its
// centre line). The drawing and the model of the wall both read them.

#include <functional>

#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The first dot of a face's column of horizontal stem bars: the front
// column (W4) a whole diameter outside its cover line, the back one (W3)
// half a diameter. Zone 2 continues count[1] × pitch[1] above it.
Point stemHorizontalBarStart(const WallDesign& design, bool front);

// The level of the footing's distribution bars: the top row (F4) a diameter
// over the top layer, the bottom row (F6) placed with the top cover, as the
// drawing has always done.
double footingDistributionLevel(const WallDesign& design, bool top);

// The stem ties S1 as the elevation marks them, one stroke centre each,
// column by column from the centre line along the front vertical bars;
// column and row count from 1. Returns the number of strokes.
long long placeStemTieStrokes(
    const WallDesign& design,
    const std::function<void(const Point& at, long long column, long long row)>& place);

}  // namespace twall
