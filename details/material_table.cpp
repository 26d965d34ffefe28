// The material quantity table: concrete, formwork, rebar by diameter and
// base course for one metre of wall. The rebar block grows downwards with
// the number of diameters and pushes the base course down with it.
#include <algorithm>
#include <string>

#include "design/bar_list.h"
#include "details/detail_drawings.h"
#include "details/table_cells.h"
#include "output/number_format.h"

namespace twall {

namespace {

constexpr TableCell kHeader[] = {
    {"種     別", 550, 0, 1050, kLabelHeight},
    {"単 位", 2950, 0, 3550, kLabelHeight},
    {"数 量", 4050, 0, 4550, kLabelHeight},
    {"摘 要", 5550, 0, 6050, kLabelHeight},
};

// The concrete and formwork rows, from the top.
constexpr TableCell kUpperRowLabels[] = {
    {"たて壁", 2000, -500, 2500, kLabelHeight},
    {"底　版", 2000, -1000, 2500, kLabelHeight},
    {"　計　", 2000, -1500, 2500, kLabelHeight},
    {"たて壁", 2000, -2000, 2500, kLabelHeight},
    {"底　版", 2000, -2500, 2500, kLabelHeight},
    {"端型枠", 2000, -3000, 2500, kLabelHeight},
    {"　計　", 2000, -3500, 2500, kLabelHeight},
};

struct UnitRow {
  const char* unit;
  double y;
};

// Each baseline here repeats one in kUpperRowLabels and in the quantities array below. Label, unit
// and figure of a row are matched by this number alone, so a row that moves must move in all
// three.
constexpr UnitRow kUpperUnits[] = {
    {"m3", -500}, {"m3", -1000}, {"m3", -1500},
    {"m2", -2000}, {"m2", -2500}, {"m2", -3000}, {"m2", -3500},
};

// One base-course row: its printed texts and, through the member pointer, the MaterialValues entry
// that keeps its area and remark.
struct BaseCourseRow {
  const char* label;
  // x of the alignment point. The label starts at 1850 and each row gives its own end.
  double labelEnd;
  double y;  // above the extra depth of the rebar block
  const char* thickness;
  BaseCourseValues MaterialValues::*values;
};

const BaseCourseRow kBaseCourse[] = {
    {"均しｺﾝｸﾘｰﾄ", 2550, -6000, "t=10cm", &MaterialValues::levellingConcrete},
    {"ｸﾗｯｼｬﾗﾝ", 2350, -6500, "t=20cm", &MaterialValues::crushedStone},
};

}  // namespace

// The summary has to come from drawRebarMassTable for the same bars: its diameterCount sets the
// depth of the table, its masses fill the rebar rows. With values null the table is drawn and
// nothing is kept.
void drawMaterialTable(Sheet& sheet, const WallDesign& design, const RebarMassSummary& summary,
                       TableValues* values) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);

  sheet.setViewOffset(sheet.paperView(layout::kMaterialTable));
  sheet.selectLayer("D-MTR-TXT");
  sheet.drawAlignedText({250, 500}, {800, 500}, {kTitleHeight, 0}, "材 料 表");
  sheet.drawAlignedText({5000, 500}, {5500, 500}, {kSubtitleHeight, 0}, "(1m当たり)");

  // Never fewer than three rebar rows, named or not.
  const int n = std::max(summary.diameterCount, 3);
  // B is the depth added by rebar rows beyond the third. Three diameters or fewer give 0; five
  // give 1000, so the bottom line moves from -6600 to -7600.
  const double B = 500 * (n - 3);

  sheet.selectLayer("D-MTR-FRAM");
  // Full-width lines close the header and each group, 100 below the baseline of the row above.
  // Only the last two lie below the rebar rows and so take B.
  for (double y : {400.0, -100.0, -1600.0, -3600.0, -5600 - B, -6600 - B}) {
    sheet.drawPolyline({{0, y}, {6600, y}});
  }
  // These start at 1800, which leaves the group name's cell undivided across its rows.
  for (double y : {-600.0, -1100.0, -2100.0, -2600.0, -3100.0}) {
    sheet.drawPolyline({{1800, y}, {6600, y}});
  }
  // One line under each rebar row, the last of them above the total. With n = 4 they run from
  // -4100 to -5600, and the total row ends at -6100, which is -5600 - B.
  for (int m = 1; m <= n; ++m) {
    const double y = -4100 - 500 * (m - 1);
    sheet.drawPolyline({{1800, y}, {6600, y}});
  }
  sheet.drawPolyline({{1800, -6100 - B}, {6600, -6100 - B}});
  sheet.drawPolyline({{0, 400}, {0, -6600 - B}});
  sheet.drawPolyline({{1800, -100}, {1800, -6600 - B}});
  for (double x : {3200.0, 4000.0, 5300.0, 6600.0}) sheet.drawPolyline({{x, 400}, {x, -6600 - B}});

  // The rebar rows run upwards from the rebar total, smallest diameter first;
  // a diameter whose bars all have count 0 keeps its row but not its name.
  std::string listedNames[kListedDiameters] = {};
  double listedMasses[kListedDiameters] = {};
  int k = 0;
  // Diameters with mass are packed without gaps, so k can be less than n. With four diameters
  // present and one of zero mass, k is 3 and n is 4: the unnamed row is the top one, wherever the
  // massless diameter stands in the list.
  for (std::size_t d = 0; d < kBarDiameters.size(); ++d) {
    if (summary.massByDiameter[d] != 0) {
      listedNames[k] = diameterText(kBarDiameters[d].diameter);
      listedMasses[k] = summary.massByDiameter[d];
      ++k;
    }
  }
  // Row 0 is the rebar total, row 1 the one just above it. Since B grows with n, row n stays at
  // -4000: for n = 3 the rows lie at -5000, -4500 and -4000, for n = 4 they start at -5500.
  auto steelRowY = [&](int j) { return -5500 - B + 500 * j; };

  sheet.selectLayer("D-MTR-TXT");
  drawTableCells(sheet, kHeader);
  // Built here and not as a constant, because the base course label depends on B.
  const TableCell groups[] = {
      {"ｺﾝｸﾘｰﾄ", 200, -750, 700, kLabelHeight},
      {"型　枠", 200, -2600, 700, kLabelHeight},
      {"鉄　筋", 200, -4500, 700, kLabelHeight},
      {"基礎材", 200, -6100 - B, 700, kLabelHeight},
  };
  drawTableCells(sheet, groups);
  drawTableCells(sheet, kUpperRowLabels);
  for (int j = 1; j <= k; ++j) {
    sheet.drawAlignedText({2000, steelRowY(j)}, {2500, steelRowY(j)}, {kLabelHeight, 0},
                          listedNames[j - 1]);
  }
  sheet.drawAlignedText({2000, -5500 - B}, {2500, -5500 - B}, {kLabelHeight, 0}, "　計　");

  for (const UnitRow& row : kUpperUnits) sheet.drawText({3550, row.y}, kNoteHeight, 0, row.unit);
  for (int j = n; j >= 1; --j) sheet.drawText({3550, steelRowY(j)}, kNoteHeight, 0, "kg");
  for (const BaseCourseRow& row : kBaseCourse) {
    sheet.drawText({3550, row.y - B}, kNoteHeight, 0, "m2");
  }

  sheet.selectLayer("D-MTR-MTXT");
  // Lengths in mm, taken over one metre of wall: 400 by 3000 gives 1.2 m3.
  const double Vs = T * H / 1000000;
  const double Vf = (Bt + T + Bh) * D / 1000000;
  // Two faces of the same height, per metre of wall: H = 3000 gives 6 m2.
  const double As = (H + H) / 1000;
  const double Af = (D + D) / 1000;
  // The end formwork is the wall's cross-section area, a remark only: it is
  // not part of the formwork total.
  struct Quantity {
    double x;
    double y;
    double value;
    std::string MaterialValues::*field;
  };
  // The totals are formatted from the unrounded sums, so the last digit can differ from the
  // printed parts: 1.2004 and 1.5004 print as 1.200 and 1.500, their sum as 2.701. The end
  // formwork's x of 5350 puts it in the remarks column.
  const Quantity quantities[] = {
      {4050, -500, Vs, &MaterialValues::stemConcrete},
      {4050, -1000, Vf, &MaterialValues::footingConcrete},
      {4050, -1500, Vs + Vf, &MaterialValues::concreteTotal},
      {4050, -2000, As, &MaterialValues::stemFormwork},
      {4050, -2500, Af, &MaterialValues::footingFormwork},
      {5350, -3000, Vs + Vf, &MaterialValues::endFormwork},
      {4050, -3500, As + Af, &MaterialValues::formworkTotal},
  };
  MaterialValues* kept = values != nullptr ? &values->material : nullptr;
  for (const Quantity& q : quantities) {
    const std::string text = format("%5.3f", {q.value});
    sheet.drawText({q.x, q.y}, kCellTextHeight, 0, text);
    if (kept != nullptr) kept->*q.field = withoutPadding(text);
  }
  // The other fields are overwritten, but the rebar rows are appended. Without this, a TableValues
  // used twice would hold both sets.
  if (kept != nullptr) kept->steel.clear();
  for (int j = 1; j <= n; ++j) {
    const double mass = j <= k ? listedMasses[j - 1] : 0.0;
    const std::string text = format("%5.3lf", {mass});
    sheet.drawAlignedText({4050, steelRowY(j)}, {2350, steelRowY(j)}, {kCellTextHeight, 0}, text);
    if (kept != nullptr) {
      // The view points into listedNames, which outlives the loop; the kept row gets its own copy.
      const std::string_view name = j <= k ? listedNames[j - 1] : std::string_view();
      kept->steel.push_back({std::string(name), std::string(withoutPadding(text))});
    }
  }
  // Taken from the summary, not added up from the rows above, so it can exceed them when a bar's
  // diameter is not listed.
  const std::string totalText = format("%5.3f", {summary.totalMass});
  sheet.drawText({4050, -5500 - B}, kCellTextHeight, 0, totalText);
  if (kept != nullptr) kept->steelTotal = withoutPadding(totalText);

  // The base course reaches 0.1 m beyond the footing on either side.
  const double Ab = (Bt + T + Bh) / 1000 + 0.1 + 0.1;
  for (const BaseCourseRow& row : kBaseCourse) {
    const double y = row.y - B;
    // Selected anew on each pass, since the figures of the row before left the other layer
    // current.
    sheet.selectLayer("D-MTR-TXT");
    sheet.drawAlignedText({1850, y}, {row.labelEnd, y}, {kNoteHeight, 0}, row.label);
    sheet.selectLayer("D-MTR-MTXT");
    const std::string area = format("%5.1f", {Ab});
    sheet.drawText({4050, y}, kCellTextHeight, 0, area);
    sheet.drawText({5350, y}, kNoteHeight, 0, row.thickness);
    if (kept != nullptr) kept->*row.values = {std::string(withoutPadding(area)), row.thickness};
  }
}

}  // namespace twall
