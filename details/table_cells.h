#pragma once

#include "output/sheet.h"

namespace twall {

// One header or label text of a table, from its start point to an
// alignment point on the same baseline.
struct TableCell {
  const char* text;
  double x1;
  double y;
  double x2;
  int height;
};

template <std::size_t N>
void drawTableCells(Sheet& sheet, const TableCell (&cells)[N]) {
  for (const TableCell& cell : cells) {
    sheet.drawAlignedText({cell.x1, cell.y}, {cell.x2, cell.y}, {cell.height, 0}, cell.text);
  }
}

// The frame shared by the fabrication and the mass table: the top of the
// header row, then a line under the header and under each of the fourteen rows.
inline void drawFourteenRowLines(Sheet& sheet) {
  sheet.drawPolyline({{0, 900}, {9400, 900}});
  for (int i = 0; i <= 14; ++i) {
    const double y = -100 - 500 * i;
    sheet.drawPolyline({{0, y}, {9400, y}});
  }
}

}  // namespace twall
