#pragma once

// The bars of the model as they are fixed on site. The drawings give each
// bar its place on paper, where crossing bars share one point: a bar row of
// the elevation stands on the same pitch as the footing's main bars, a dot
// of the section lies on the line of the bar it crosses. The cage moves
// bars off those places, mark after mark, by as little as keeps each bar
// clear of the bars already laid, and wraps the ties around the bars they
// tie.

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "model/wall_model.h"

namespace twall {

// Moves the bars of "model" (built on the drawings' places) so that no two
// bars' disks overlap, and gives the ties the shapes that wrap the bars:
// S1 around the two layers of vertical bars, S2 and S3 around the top and
// the bottom main bars of the footing. Counts, marks and the bar list stay.
void fixCage(WallModel& model, const BarList& bars);

}  // namespace twall
