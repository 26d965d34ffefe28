#pragma once

// section/: the cross-section of the wall with its bars and ties, and the
// stem elevation beside it; fills the bar-list entries W3, W4 and S1.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The cross-section of the wall with its bars, and beside it the elevation
// of the stem. Fills the bar-list entries W3, W4 and S1 and sets the S1
// diameter to 13.
void drawCrossSection(Sheet& sheet, WallDesign& design, BarList& bars);

}  // namespace twall
