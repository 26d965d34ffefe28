#include "details/bar_details.h"

#include "details/detail_drawings.h"

namespace twall {

// The sketches of the mass table reuse the buffer of the bending details.
void drawBarDetailsAndTables(Sheet& sheet, const WallDesign& design, const BarList& bars,
                             TableValues* values) {
  ShapePoints points;
  drawBendingDetails(sheet, points);
  drawFabricationTable(sheet, bars, values);
  const RebarMassSummary summary = drawRebarMassTable(sheet, bars, points, values);
  drawMaterialTable(sheet, design, summary, values);
}

}  // namespace twall
