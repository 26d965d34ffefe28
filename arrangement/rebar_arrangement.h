#pragma once

#include "driver/bar_list.h"
#include "driver/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The rebar arrangement drawing: sheet frame and title, the bent bars one by
// one, and the footing plan. Fills the other eleven bar-list entries and sets
// the S2 diameter to 13.
void drawRebarArrangement(Sheet& sheet, WallDesign& design, BarList& bars);

}  // namespace twall
