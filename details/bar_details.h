#pragma once

#include "driver/bar_list.h"
#include "driver/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The bending details of the six bar forms, then the bar fabrication table,
// the rebar mass table and the material quantity table.
void drawBarDetailsAndTables(Sheet& sheet, const WallDesign& design, const BarList& bars);

}  // namespace twall
