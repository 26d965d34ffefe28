#pragma once

// The pictures of the rebar arrangement drawing, in the order the drawing
// puts them on the sheet. Each one selects its own layers and view offset.

#include <functional>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"

namespace twall {

// The sheet frame and the title over the bar view.
void drawSheetFrame(Sheet& sheet);
void drawArrangementTitle(Sheet& sheet, const WallDesign& design);

// The six bent bars one by one, each with its leader, mark and bar-list entry.
void drawBarView(Sheet& sheet, const WallDesign& design, BarList& bars);

// The footing plan: outline, dimensions, centre line and labels; and the
// back face of the stem, drawn last of all.
void drawFootingPlanFrame(Sheet& sheet, const WallDesign& design);
void drawStemBackFace(Sheet& sheet, const WallDesign& design);

// The plan's bars: F1, F2 and F3 rows, the F2 pitch line, the F4 and F6 lines.
void drawFootingPlanBars(Sheet& sheet, const WallDesign& design, BarList& bars);
// One line from y0 to y1 for every distribution bar of a group, walking its
// zones in use from the first line at x; returns the number of lines drawn.
long long drawZoneWalk(Sheet& sheet, const BarGroup& group, double x, double y0, double y1);
// The pitch lines of the top distribution bars, F4 then F5 (with its entry).
void drawTopDistributionPitchLines(Sheet& sheet, const WallDesign& design, BarList& bars);
// The pitch lines of F6, F1 and F3.
void drawBottomAndMainPitchLines(Sheet& sheet, const WallDesign& design);

// The footing ties. A tie stands at x between y0 and y1 in the plan.
struct Tie {
  double x = 0;
  double y0 = 0;
  double y1 = 0;
};
struct TiePlacement {
  Point anchor;  // where the leader starts: the middle of the first tie place
  long long count = 0;
};
// Places the ties, calling place for every tie that is drawn.
TiePlacement placeHeelTies(const WallDesign& design, const std::function<void(const Tie&)>& place);
TiePlacement placeToeTies(const WallDesign& design, const std::function<void(const Tie&)>& place);
// S2 on the heel side (it sets the tie diameter to 13 first) and S3 at the toe.
void drawHeelTies(Sheet& sheet, WallDesign& design, BarList& bars);
void drawToeTies(Sheet& sheet, const WallDesign& design, BarList& bars);

}  // namespace twall
