#include "details/bar_details.h"

#include "details/detail_drawings.h"

namespace twall {

// The sketches of the mass table reuse the buffer of the bending details.
void drawBarDetailsAndTables(Sheet& sheet, const WallDesign& design, const BarList& bars) {
  ShapePoints points;
  drawBendingDetails(sheet, points);
  drawFabricationTable(sheet, bars);
  const RebarMassSummary summary = drawRebarMassTable(sheet, bars, points);
  drawMaterialTable(sheet, design, summary);
}

}  // namespace twall
