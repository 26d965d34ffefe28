#include "details/bar_details.h"

namespace twall {

void drawBarDetailsAndTables(Sheet& sheet, const WallDesign& design, const BarList& bars) {
  (void)sheet;
  (void)design;
  (void)bars;
}

}  // namespace twall
