// The bar fabrication table: one row per bar mark, in bar-list order.
#include <string>

#include "details/detail_drawings.h"
#include "details/table_cells.h"
#include "output/number_format.h"

namespace twall {

namespace {

// Column by column, each upper line before its unit.
constexpr TableCell kHeader[] = {
    {"種 別", 50, 250, 400, kLabelHeight},
    {"形 式", 850, 250, 1350, kLabelHeight},
    {"径", 2050, 250, 2550, kLabelHeight},
    {"本 数", 3250, 250, 3550, kLabelHeight},
    {"長 さ", 4050, 400, 4550, kLabelHeight},
    {"(mm)", 4050, 0, 4550, kLabelHeight},
    // Ｌ１ alone is written as small as the values under it.
    {"Ｌ１", 5450, 400, 5950, kCellTextHeight},
    {"(mm)", 5450, 0, 5950, kLabelHeight},
    {"Ｌ２", 6850, 400, 7350, kLabelHeight},
    {"(mm)", 6850, 0, 7350, kLabelHeight},
    {"Ｌ３", 8250, 400, 8750, kLabelHeight},
    {"(mm)", 8250, 0, 8750, kLabelHeight},
};

constexpr double kColumnLines[] = {0, 800, 2000, 3200, 4000, 5400, 6800, 8200, 9400};

// kind, form, diameter, count, length, L1, L2, L3
constexpr double kRowTextX[] = {50, 850, 2050, 3250, 4050, 5450, 6850, 8250};
std::string FabricationRowValues::* const kRowValues[] = {
    &FabricationRowValues::mark,   &FabricationRowValues::form,
    &FabricationRowValues::diameter, &FabricationRowValues::count,
    &FabricationRowValues::length, &FabricationRowValues::leg1,
    &FabricationRowValues::leg2,   &FabricationRowValues::leg3,
};

}  // namespace

void drawFabricationTable(Sheet& sheet, const BarList& bars, TableValues* values) {
  sheet.setViewOffset(sheet.paperView(layout::kFabricationTable));
  sheet.selectLayer("D-MTR-TXT");
  sheet.drawAlignedText({1300, 7100}, {1600, 7100}, {kTitleHeight, 0}, "鉄 筋 加 工 表");
  sheet.drawAlignedText({8000, 7100}, {8500, 7100}, {kSubtitleHeight, 0}, "(1m当たり)");
  drawTableCells(sheet, kHeader);

  sheet.selectLayer("D-MTR-FRAM");
  // The bending details stand in this outline, on the table's header row.
  sheet.drawPolyline({{0, 0}, {0, 7000}, {9400, 7000}, {9400, 0}});
  drawFourteenRowLines(sheet);
  for (double x : kColumnLines) sheet.drawPolyline({{x, 900}, {x, -7100}});

  sheet.selectLayer("D-MTR-MTXT");
  for (int i = 1; i <= BarList::kEntries; ++i) {
    const BarListEntry& bar = bars[i];
    const double y = -500 * i;
    // L3 always shows the third leg, also where it equals the first.
    const std::string cells[] = {
        bar.mark,
        bar.form,
        diameterText(bar.diameter),
        format("%d", {bar.count}),
        format("%5.0f", {bar.length}),
        format("%5.0f", {bar.leg1}),
        format("%5.0f", {bar.leg2}),
        format("%5.0f", {bar.leg3}),
    };
    for (int c = 0; c < 8; ++c) sheet.drawText({kRowTextX[c], y}, kCellTextHeight, 0, cells[c]);
    if (values != nullptr) {
      FabricationRowValues& row = values->fabrication[static_cast<std::size_t>(i - 1)];
      for (int c = 0; c < 8; ++c) row.*kRowValues[c] = withoutPadding(cells[c]);
    }
  }
}

}  // namespace twall
