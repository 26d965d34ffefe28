#pragma once

// details/: the bending details of the six bar forms and the fabrication,
// rebar mass and material quantity tables, drawn from the bar list.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "details/table_values.h"
#include "output/sheet.h"

namespace twall {

// The bending details of the six bar forms, then the bar fabrication table,
// the rebar mass table and the material quantity table. With "values" the
// three tables also keep there the texts they print.
void drawBarDetailsAndTables(Sheet& sheet, const WallDesign& design, const BarList& bars,
                             TableValues* values = nullptr);

}  // namespace twall
