// The bending details: the six forms in two rows of three, above the
// fabrication table that names their legs.
#include "details/detail_drawings.h"

namespace twall {

namespace {

struct DetailRow {
  int form;
  double dx;
  double dy;
  FormDimensions dimensions;
  double scale;
  FormLabels labels;
};

// Fixed demonstration sizes: the details look the same whatever the wall.
// Each place is taken from the first form's.
constexpr DetailRow kDetails[] = {
    {1, 0, 0, {3000, 1000, 0}, 0.4, {"L1", "L2", ""}},
    {2, 2500, 0, {2000, 1000, 0}, 0.4, {"L1", "L2", "L1"}},
    {3, 6000, 0, {2000, 1000, 800}, 0.4, {"L1", "L2", "L3"}},
    {4, 0, -3000, {500, 2000, 0}, 0.3, {"L1", "L2", ""}},
    {5, 2500, -3000, {2000, 0, 0}, 0.4, {"L1", "", ""}},
    {6, 6000, -3000, {2000, 1000, 0}, 0.4, {"L1", "L2", ""}},
};

}  // namespace

void drawBendingDetails(Sheet& sheet, ShapePoints& points) {
  sheet.selectLayer("D-STR-STR1");
  for (const DetailRow& detail : kDetails) {
    sheet.setViewOffset(sheet.paperView({layout::kBendingDetails.dx + detail.dx, layout::kBendingDetails.dy + detail.dy}));
    drawBarForm(sheet, detail.form, detail.dimensions, points, detail.scale);
    sheet.selectLayer("D-STR-DIM");
    labelBarForm(sheet, detail.form, points, detail.labels);
    if (detail.form != 6) sheet.selectLayer("D-STR-STR1");
  }
}

}  // namespace twall
