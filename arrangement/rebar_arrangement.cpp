#include "arrangement/rebar_arrangement.h"

namespace twall {

void drawRebarArrangement(Sheet& sheet, WallDesign& design, BarList& bars) {
  (void)sheet;
  (void)design;
  (void)bars;
}

}  // namespace twall
