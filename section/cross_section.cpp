#include "section/cross_section.h"

namespace twall {

void drawCrossSection(Sheet& sheet, WallDesign& design, BarList& bars) {
  (void)sheet;
  (void)design;
  (void)bars;
}

}  // namespace twall
