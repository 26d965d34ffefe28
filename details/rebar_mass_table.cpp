// The rebar mass table: the masses of every bar mark, totalled by diameter
// for the material table, with a sketch of each bar in the remarks column.
#include <cstdlib>
#include <string>

#include "details/detail_drawings.h"
#include "details/table_cells.h"
#include "output/number_format.h"

namespace twall {

namespace {

// Column by column, each upper line before its unit.
constexpr TableCell kHeader[] = {
    {"種 別", 50, 300, 400, kLabelHeight},
    {"径", 850, 300, 1350, kLabelHeight},
    {"長 さ", 2350, 500, 2550, kLabelHeight},
    {"(mm)", 2350, 100, 3050, kLabelHeight},
    {"本 数", 3250, 300, 3550, kLabelHeight},
    {"単位質量", 4050, 500, 4550, kLabelHeight},
    {"(kg/m)", 4050, 100, 4550, kLabelHeight},
    {"１本当り質量", 5370, 500, 6050, kLabelHeight},
    {"(kg)", 5350, 100, 5850, kLabelHeight},
    {"質 量", 6950, 500, 7450, kLabelHeight},
    {"(kg)", 6950, 100, 7450, kLabelHeight},
    {"摘 要", 8350, 300, 8850, kLabelHeight},
};

constexpr double kColumnLines[] = {0, 800, 2000, 3200, 4000, 5300, 6900, 8300, 9400};

struct SketchRow {
  int form;
  FormDimensions dimensions;
  double dx;
  double dy;
};

// One sketch per row, in bar-list order, each in the form the list gives
// that mark, placed from the table's origin beside the row's line. The
// hooked footing bars F1 and F2 sit 200 higher, since their hooks hang
// down.
constexpr SketchRow kSketches[] = {
    {1, {1000, 500, 0}, 8500, -500},    // W1
    {1, {1000, 500, 0}, 8500, -1000},   // W2
    {5, {1500, 0, 0}, 8500, -1500},     // W3
    {5, {1500, 0, 0}, 8500, -2000},     // W4
    {6, {1500, 800, 0}, 8500, -2500},   // W5
    {4, {450, 1200, 0}, 8500, -2800},   // F1
    {4, {450, 1200, 0}, 8500, -3300},   // F2
    {2, {1500, 800, 0}, 8500, -4000},   // F3
    {5, {1500, 0, 0}, 8500, -4500},     // F4
    {5, {1500, 0, 0}, 8500, -5000},     // F5
    {5, {1500, 0, 0}, 8500, -5500},     // F6
    {6, {1500, 800, 0}, 8500, -6000},   // S1
    {3, {1500, 800, 500}, 8500, -6500}, // S2
    {3, {1500, 800, 500}, 8500, -7000}, // S3
};

}  // namespace

RebarMassSummary drawRebarMassTable(Sheet& sheet, const BarList& bars, ShapePoints& points,
                                    TableValues* values) {
  sheet.setViewOffset(sheet.paperView(layout::kRebarMassTable));
  sheet.selectLayer("D-MTR-TXT");
  sheet.drawAlignedText({1300, 1000}, {1600, 1000}, {kTitleHeight, 0}, "鉄 筋 質 量 表");
  sheet.drawAlignedText({8000, 1000}, {8500, 1000}, {kSubtitleHeight, 0}, "(1m当たり)");

  sheet.selectLayer("D-MTR-FRAM");
  drawFourteenRowLines(sheet);
  for (double x : kColumnLines) sheet.drawPolyline({{x, 900}, {x, -7100}});

  sheet.selectLayer("D-MTR-TXT");
  drawTableCells(sheet, kHeader);

  sheet.selectLayerWithColour("D-MTR-MTXT", "黄", 0.13);
  RebarMassSummary summary;
  for (int i = 1; i <= BarList::kEntries; ++i) {
    const BarListEntry& bar = bars[i];
    const double y = -500 * i;
    const std::string diameterName = diameterText(bar.diameter);
    const std::string lengthText = format("%5.0f", {bar.length});
    const std::string countText = format("%d", {bar.count});
    const std::string unitMassText = format("%5.3f", {bar.unitMass});
    sheet.drawText({50, y}, kCellTextHeight, 0, bar.mark);
    sheet.drawText({850, y}, kCellTextHeight, 0, diameterName);
    sheet.drawText({2050, y}, kCellTextHeight, 0, lengthText);
    sheet.drawText({3250, y}, kCellTextHeight, 0, countText);
    sheet.drawText({4050, y}, kCellTextHeight, 0, unitMassText);

    // The row is counted with the mass of one bar as printed, so that the
    // table adds up as it reads.
    const double barMass = bar.length / 1000 * bar.unitMass;
    const std::string barMassText = format("%5.3f", {barMass});
    sheet.drawText({5350, y}, kCellTextHeight, 0, barMassText);
    const double rowMass =
        std::strtod(barMassText.c_str(), nullptr) * static_cast<double>(bar.count);
    const std::string rowMassText = format("%5.3f", {rowMass});
    sheet.drawText({6950, y}, kCellTextHeight, 0, rowMassText);
    if (values != nullptr) {
      MassRowValues& row = values->mass[static_cast<std::size_t>(i - 1)];
      row.mark = withoutPadding(bar.mark);
      row.diameter = withoutPadding(diameterName);
      row.length = withoutPadding(lengthText);
      row.count = withoutPadding(countText);
      row.unitMass = withoutPadding(unitMassText);
      row.barMass = withoutPadding(barMassText);
      row.rowMass = withoutPadding(rowMassText);
    }

    for (std::size_t d = 0; d < kBarDiameters.size(); ++d) {
      if (bar.diameter == kBarDiameters[d].diameter) {
        summary.massByDiameter[d] += rowMass;
        summary.diameterPresent[d] = true;
      }
    }
    summary.totalMass += rowMass;
  }
  for (bool present : summary.diameterPresent) summary.diameterCount += present ? 1 : 0;

  sheet.selectLayer("D-STR-STR1");
  for (const SketchRow& sketch : kSketches) {
    sheet.setViewOffset(sheet.paperView({layout::kRebarMassTable.dx + sketch.dx, layout::kRebarMassTable.dy + sketch.dy}));
    drawBarForm(sheet, sketch.form, sketch.dimensions, points, 0.4);
  }
  return summary;
}

}  // namespace twall
