#pragma once

// arrangement/: the sheet frame, the rebar arrangement drawing with its bar
// view and the footing plan; fills the bar-list entries of eleven marks.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"

namespace twall {

// The rebar arrangement drawing: sheet frame and title, the bent bars one by
// one, and the footing plan. Fills the other eleven bar-list entries and sets
// the S2 diameter to 13.
void drawRebarArrangement(Sheet& sheet, WallDesign& design, BarList& bars);

// How far the footing plan reaches up and down the sheet, in sheet
// coordinates on a sheet of paper factor `paper`: from the arrowheads of its
// lowest dimension line under the strip wL to the text of its highest over
// the strip wR.
layout::Span footingPlanSpan(const WallDesign& design, int paper);

}  // namespace twall
