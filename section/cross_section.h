#pragma once

// section/: the cross-section of the wall with its bars and ties, and the
// stem elevation beside it; fills the bar-list entries W3, W4 and S1.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"

namespace twall {

// The cross-section of the wall with its bars, and beside it the elevation
// of the stem. Fills the bar-list entries W3, W4 and S1 and sets the S1
// diameter to 13.
void drawCrossSection(Sheet& sheet, WallDesign& design, BarList& bars);

// How far the stem elevation reaches across the sheet, in sheet
// coordinates on a sheet of paper factor `paper`: from the text of its
// overall height on the left to the dimension line of it on the right. The
// strips wL and wR widen it.
layout::Span stemElevationSpan(const WallDesign& design, int paper);

}  // namespace twall
