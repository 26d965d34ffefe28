#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/bar_details.h"
#include "details/bar_forms.h"
#include "details/detail_drawings.h"
#include "output/cp932.h"
#include "output/number_format.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::MemorySheet;
using testing::scriptLine;
using testing::scriptPoint;

using Entity = testing::DxfEntity;

std::vector<Entity> entities(const MemorySheet& m) { return m.entities(); }

// A text as the DXF shows it: cp932 bytes, first point and rotation.
struct PlacedText {
  std::string text;
  std::string x;
  std::string y;
  std::string rotation;
  bool operator==(const PlacedText& o) const {
    return text == o.text && x == o.x && y == o.y && rotation == o.rotation;
  }
};

std::ostream& operator<<(std::ostream& os, const PlacedText& t) {
  return os << "'" << t.text << "' at (" << t.x << "," << t.y << ") rot " << t.rotation;
}

std::vector<PlacedText> texts(const MemorySheet& m, const std::string& layer = "") {
  std::vector<PlacedText> out;
  for (const Entity& e : entities(m)) {
    if (e.type != "TEXT" || (!layer.empty() && e.get("8") != layer)) continue;
    out.push_back({e.get("1"), e.get("10"), e.get("20"), e.has("50") ? e.get("50") : e.get("51")});
  }
  return out;
}

std::string real(double v) { return format("%5.0lf", {v}); }

PlacedText placed(const char* text, double x, double y, double rotation) {
  return {toCp932(text), real(x), real(y), real(rotation)};
}

// Places of a table given from its origin on the sheet, so that the tests
// follow the table wherever the sheet layout puts it.
PlacedText placedIn(ViewOffset table, const char* text, double x, double y, double rotation) {
  return placed(text, x + table.dx, y + table.dy, rotation);
}

// ---------------------------------------------------------------- bar forms

struct FormCase {
  const char* name;
  std::function<void(Sheet&, ShapePoints&)> shape;
  std::function<void(Sheet&, const ShapePoints&)> label;
  const char* polyline;
  std::vector<PlacedText> labels;       // leg names in drawing order, then the caption
  std::vector<std::string> scriptDims;  // each command and its dimension-line point
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class BarFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(BarFormTest, DrawsTheScaledShapeAndNamesItsLegs) {
  const FormCase& c = GetParam();
  MemorySheet m;
  ShapePoints points;
  c.shape(m.sheet, points);
  ASSERT_EQ(m.scriptLines().at(0), c.polyline);
  m.clear();
  c.label(m.sheet, points);
  EXPECT_EQ(texts(m), c.labels);

  // Every leg goes to the script as a dimension carrying its name, just
  // before the lines of its drawn dimension.
  std::vector<std::string> dims;
  const std::vector<std::string> l = m.scriptLines();
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].rfind("dimlinear", 0) != 0) continue;
    dims.push_back(l[i] + "|" + l.at(i + 1));
    EXPECT_EQ(l.at(i + 2).rfind("PLINE", 0), 0u);
  }
  EXPECT_EQ(l.at(0).rfind("dimlinear", 0), 0u);
  EXPECT_EQ(dims, c.scriptDims);
}

const FormCase kFormCases[] = {
    // The script places the first leg's dimension line from the bend.
    {"LBar",
     [](Sheet& s, ShapePoints& p) { drawBarForm1(s, 3000, 1000, p, 0.4); },
     [](Sheet& s, const ShapePoints& p) { labelBarForm1(s, p, "L1", "L2"); },
     "PLINE     0, 1200     0,    0   400,    0 ",
     {placed("L1", -750, 400, 90), placed("L2", 133.33, -650, 0),
      placed("形 式 １", -200, -1000, 0)},
     {"dimlinear     0, 1200     0,    0 M L1| -700,    0 ",
      "dimlinear     0,    0   400,    0 M L2|  400, -700 "}},
    // The second bottom piece runs leftwards: its name still stands a third
    // of the way from its left end.
    {"ClosedHoop",
     [](Sheet& s, ShapePoints& p) { drawBarForm3(s, 2000, 1000, 800, p, 0.4); },
     [](Sheet& s, const ShapePoints& p) { labelBarForm3(s, p, "L1", "L2", "L3"); },
     "PLINE   400,    0     0,    0     0,  400   800,  400   800,    0   480,    0 ",
     {placed("L1", 133.33, -650, 0), placed("L2", -750, 133.33, 90),
      placed("L3", 266.67, 1150, 0), placed("L2", 1450, 133.33, 90),
      placed("L1", 586.67, -650, 0), placed("形 式 ３", -200, -1000, 0)},
     {"dimlinear   400,    0     0,    0 M L1|  400, -700 ",
      "dimlinear     0,    0     0,  400 M L2| -700,    0 ",
      "dimlinear     0,  400   800,  400 M L3|    0, 1100 ",
      "dimlinear   800,  400   800,    0 M L2| 1500,  400 ",
      "dimlinear   800,    0   480,    0 M L1|  800, -700 "}},
    // The hooked bar centres its names on the legs by their length in bytes.
    {"HookedBar",
     [](Sheet& s, ShapePoints& p) { drawBarForm4(s, 500, 2000, p, 0.3); },
     [](Sheet& s, const ShapePoints& p) { labelBarForm4(s, p, "L1", "L2"); },
     "PLINE     0,    0   600,    0   600, -150 ",
     {placed("L1", 175, 850, 0), placed("L2", 1350, -200, 90),
      placed("形 式 ４", -200, -500, 0)},
     {"dimlinear     0,    0   600,    0 M L1|    0,  800 ",
      "dimlinear   600, -150   600,    0 M L2| 1400, -150 "}},
};

INSTANTIATE_TEST_SUITE_P(Forms, BarFormTest, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------- rebar mass table

BarListEntry bar(int diameter, double length, long long count, double unitMass) {
  BarListEntry e;
  e.diameter = diameter;
  e.length = length;
  e.count = count;
  e.unitMass = unitMass;
  return e;
}

TEST(RebarMassTable, CountsEachRowWithTheMassOfOneBarAsPrinted) {
  BarList bars;
  bars[1] = bar(13, 2400, 4, 0.995);
  bars[2] = bar(13, 2345, 10, 0.995);  // one bar 2.333275, printed 2.333
  bars[3] = bar(16, 3000, 0, 1.56);    // present, though no bar is counted
  bars[4] = bar(10, 1000, 3, 0.56);    // not a listed diameter
  MemorySheet m;
  ShapePoints points;
  const RebarMassSummary s = drawRebarMassTable(m.sheet, bars, points);

  const std::vector<std::string> l = m.scriptLines();
  auto has = [&](const std::string& line) {
    return std::find(l.begin(), l.end(), line) != l.end();
  };
  // The mass of one bar and of the row, from the table's origin.
  auto text = [](double x, double y, const char* value) {
    return "text " + scriptPoint(layout::kRebarMassTable, x, y) + " 125     0 " + value + " ";
  };
  EXPECT_TRUE(has(text(5350, -500, "2.388")));
  EXPECT_TRUE(has(text(6950, -500, "9.552")));
  EXPECT_TRUE(has(text(5350, -1000, "2.333")));
  EXPECT_TRUE(has(text(6950, -1000, "23.330")));
  EXPECT_TRUE(has(text(6950, -1500, "0.000")));

  EXPECT_DOUBLE_EQ(s.massByDiameter[0], 9.552 + 23.330);
  EXPECT_TRUE(s.diameterPresent[1]);
  EXPECT_EQ(s.massByDiameter[1], 0.0);
  EXPECT_EQ(s.diameterCount, 2);
  EXPECT_DOUBLE_EQ(s.totalMass, 9.552 + 23.330 + 1.680);
}

TEST(RebarMassTable, HooksOfTheFootingBarSketchesEndAboveTheirRow) {
  MemorySheet m;
  ShapePoints points;
  drawRebarMassTable(m.sheet, BarList{}, points);
  const std::vector<std::string> l = m.scriptLines();
  // The sketches stand in the table's last column, from its origin.
  const ViewOffset table = layout::kRebarMassTable;
  EXPECT_NE(std::find(l.begin(), l.end(),
                      scriptLine("PLINE", table, {{8500, -2800}, {8980, -2800}, {8980, -2980}})),
            l.end());
  EXPECT_EQ(l.back(), scriptLine("PLINE", table,
                                 {{8820, -7000}, {8500, -7000}, {8500, -6680}, {9100, -6680},
                                  {9100, -7000}, {8900, -7000}}));
}

// ------------------------------------------------------- fabrication table

TEST(FabricationTable, ThirdLegIsPrintedAlsoWhereItEqualsTheFirst) {
  BarList bars;
  bars[kS2].mark = "S2";
  bars[kS2].leg1 = 700;
  bars[kS2].leg2 = 300;
  bars[kS2].leg3 = 700;
  MemorySheet m;
  drawFabricationTable(m.sheet, bars);
  const std::vector<PlacedText> row = texts(m, "D-MTR-MTXT");
  ASSERT_EQ(row.size(), 14u * 8u);
  // Row 13 of 14, cells L2 and L3; a straight bar's empty legs print as zeros.
  EXPECT_EQ(row[12 * 8 + 6], placedIn(layout::kFabricationTable, "  300", 6850, -6500, 0));
  EXPECT_EQ(row[12 * 8 + 7], placedIn(layout::kFabricationTable, "  700", 8250, -6500, 0));
  EXPECT_EQ(row[2 * 8 + 7].text, "    0");
}

// --------------------------------------------------------- material table


TEST(MaterialTable, QuantitiesOfConcreteFormworkAndBaseCourse) {
  MemorySheet m;
  drawMaterialTable(m.sheet, testing::tableWall(), RebarMassSummary{});
  const std::vector<std::string> values = m.scriptLines();
  auto text = [](double x, double y, const char* value) {
    return "text " + scriptPoint(layout::kMaterialTable, x, y) + " 125     0 " + value + " ";
  };
  // The quantity column, the end formwork in the remarks; the base course
  // under the steel rows.
  const std::vector<std::string> expected = {
      text(4050, -500, "1.200"),  text(4050, -1000, "1.400"), text(4050, -1500, "2.600"),
      text(4050, -2000, "6.000"), text(4050, -2500, "1.000"), text(5350, -3000, "2.600"),
      text(4050, -3500, "7.000"),
  };
  auto first = std::find(values.begin(), values.end(), expected.front());
  ASSERT_NE(first, values.end());
  EXPECT_EQ(std::vector<std::string>(first, first + 7), expected);
  for (const std::string& ab : {text(4050, -6000, "  3.0"), text(4050, -6500, "  3.0")}) {
    EXPECT_NE(std::find(values.begin(), values.end(), ab), values.end()) << ab;
  }
}

struct SteelCase {
  const char* name;
  std::vector<std::pair<int, double>> present;  // index into D13..D51, mass
  double totalMass;
  // From the table's origin: the diameter names and the steel total label,
  // the n masses (j = 1 to n), the base course label, and the table's
  // bottom line, at the level given.
  std::vector<PlacedText> names;
  std::vector<PlacedText> masses;
  PlacedText baseCourseLabel;
  double bottomY;
};

void PrintTo(const SteelCase& c, std::ostream* os) { *os << c.name; }

class SteelBlockTest : public ::testing::TestWithParam<SteelCase> {};

TEST_P(SteelBlockTest, RowsRunUpwardsFromTheTotalAndPushTheBaseCourseDown) {
  const SteelCase& c = GetParam();
  RebarMassSummary s;
  for (const auto& [d, mass] : c.present) {
    s.diameterPresent[d] = true;
    s.massByDiameter[d] = mass;
    ++s.diameterCount;
  }
  s.totalMass = c.totalMass;
  MemorySheet m;
  drawMaterialTable(m.sheet, testing::tableWall(), s);

  std::vector<PlacedText> names;
  for (const PlacedText& t : texts(m, "D-MTR-TXT")) {
    if (t.text[0] == 'D' || t.y == c.names.back().y) names.push_back(t);
  }
  EXPECT_EQ(names, c.names);
  std::vector<PlacedText> masses;
  for (const Entity& e : entities(m)) {
    if (e.type == "TEXT" && e.get("8") == "D-MTR-MTXT" &&
        e.get("11") == real(2350 + layout::kMaterialTable.dx)) {
      masses.push_back({e.get("1"), e.get("10"), e.get("20"), e.get("50")});
    }
  }
  EXPECT_EQ(masses, c.masses);
  const std::vector<PlacedText> labels = texts(m, "D-MTR-TXT");
  EXPECT_NE(std::find(labels.begin(), labels.end(), c.baseCourseLabel), labels.end());
  const std::vector<std::string> l = m.scriptLines();
  const std::string bottomLine = "PLINE " + scriptPoint(layout::kMaterialTable, 0, c.bottomY) +
                                 " " + scriptPoint(layout::kMaterialTable, 6600, c.bottomY) + " ";
  EXPECT_NE(std::find(l.begin(), l.end(), bottomLine), l.end());
}

PlacedText at(const char* text, double x, double y, double rotation) {
  return placedIn(layout::kMaterialTable, text, x, y, rotation);
}

const SteelCase kSteelCases[] = {
    {"ThreeDiameters",
     {{0, 10}, {1, 20.5}, {3, 300}},
     330.5,
     {at("D13", 2000, -5000, 0), at("D16", 2000, -4500, 0),
      at("D22", 2000, -4000, 0), at("　計　", 2000, -5500, 0)},
     {at("10.000", 4050, -5000, 0), at("20.500", 4050, -4500, 0),
      at("300.000", 4050, -4000, 0)},
     at("基礎材", 200, -6100, 0),
     -6600},
    // Five diameters, one of them only in rows with count 0: five rows, the
    // top one without a name.
    {"FiveDiametersOneWithoutBars",
     {{0, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 0}},
     10,
     {at("D13", 2000, -6000, 0), at("D16", 2000, -5500, 0),
      at("D19", 2000, -5000, 0), at("D25", 2000, -4500, 0),
      at("　計　", 2000, -6500, 0)},
     {at("1.000", 4050, -6000, 0), at("2.000", 4050, -5500, 0),
      at("3.000", 4050, -5000, 0), at("4.000", 4050, -4500, 0),
      at("0.000", 4050, -4000, 0)},
     at("基礎材", 200, -7100, 0),
     -7600},
};

INSTANTIATE_TEST_SUITE_P(Material, SteelBlockTest, ::testing::ValuesIn(kSteelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ whole drawing

TEST(BarDetailsAndTables, DrawsTheDetailsThenTheThreeTables) {
  MemorySheet m;
  drawBarDetailsAndTables(m.sheet, testing::tableWall(), BarList{});
  // The first form's bar, from the place of the bending details.
  EXPECT_EQ(m.scriptLines().at(0),
            scriptLine("PLINE", layout::kBendingDetails, {{0, 1200}, {0, 0}, {400, 0}}));
  std::vector<std::string> order;
  for (const PlacedText& t : texts(m)) {
    for (const char* title : {"形 式 １", "形 式 ２", "形 式 ３", "形 式 ４", "形 式 ５",
                              "形 式 ６", "鉄 筋 加 工 表", "鉄 筋 質 量 表", "材 料 表"}) {
      if (t.text == toCp932(title)) order.push_back(title);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"形 式 １", "形 式 ２", "形 式 ３", "形 式 ４",
                                             "形 式 ５", "形 式 ６", "鉄 筋 加 工 表",
                                             "鉄 筋 質 量 表", "材 料 表"}));
  for (const PlacedText& t : texts(m)) EXPECT_EQ(t.text.find('?'), std::string::npos) << t;
}

}  // namespace
}  // namespace twall
