#include "section/cross_section.h"

#include "section/section_steps.h"

namespace twall {

// The two pictures are drawn step by step; the later tables read the bar
// list in the state these steps leave it, and both files keep their order.
void drawCrossSection(Sheet& sheet, WallDesign& design, BarList& bars) {
  using namespace section;

  sheet.selectLayer("D-STR");
  sheet.setViewOffset(sheet.wallView(layout::kCrossSection));
  drawSectionOutline(sheet, design);

  sheet.selectLayer("D-STR-HTXT");
  drawSectionTitle(sheet, design);

  sheet.selectLayer("D-STR-DIM");
  drawSectionDimensions(sheet, design, 1, 10);

  drawStemVerticalBars(sheet, design);
  drawFootingMainBars(sheet, design);
  drawStemHorizontalBarDots(sheet, design);
  drawFootingDistributionBarDots(sheet, design);
  drawStemTies(sheet, design, bars);
  drawFootingTies(sheet, design);

  sheet.selectLayer("D-STR-DIM");
  drawSectionDimensions(sheet, design, 11, 14);

  drawElevationFrame(sheet, design);
  drawElevationDimensions(sheet, design);
  drawElevationLabels(sheet, design);
  drawElevationBars(sheet, design, bars);
  drawElevationTieMarks(sheet, design, bars);
  drawElevationPitchChains(sheet, design);
  drawElevationFootingTop(sheet, design);
}

}  // namespace twall
