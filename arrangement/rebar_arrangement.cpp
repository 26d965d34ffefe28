#include "arrangement/rebar_arrangement.h"

#include "arrangement/pictures.h"

namespace twall {

// The ties are drawn between the bars' pitch lines: S2 after the bar rows,
// S3 after the top distribution bars' pitch lines.
void drawRebarArrangement(Sheet& sheet, WallDesign& design, BarList& bars) {
  drawSheetFrame(sheet);
  drawArrangementTitle(sheet, design);
  drawBarView(sheet, design, bars);
  drawFootingPlanFrame(sheet, design);
  drawFootingPlanBars(sheet, design, bars);
  drawHeelTies(sheet, design, bars);
  drawTopDistributionPitchLines(sheet, design, bars);
  drawToeTies(sheet, design, bars);
  drawBottomAndMainPitchLines(sheet, design);
  drawStemBackFace(sheet, design);
}

}  // namespace twall
