#pragma once

// arrangement/: the sheet frame, the rebar arrangement drawing with its bar
// view and the footing plan; fills the bar-list entries of eleven marks.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The rebar arrangement drawing: sheet frame and title, the bent bars one by
// one, and the footing plan. Fills the other eleven bar-list entries and sets
// the S2 diameter to 13.
void drawRebarArrangement(Sheet& sheet, WallDesign& design, BarList& bars);

}  // namespace twall
