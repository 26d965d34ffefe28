// The cross-section and the stem elevation: where the ties stand and how
// their chains step, how texts are centred, which zones of the dot rows are
// drawn, the tie marks of the elevation and the bar-list entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "output/cp932.h"
#include "output/number_format.h"
#include "section/bar_places.h"
#include "section/cross_section.h"
#include "section/section_steps.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::formatFixed;
using testing::MemorySheet;
using testing::scriptLine;
using testing::scriptPoint;

constexpr ViewOffset kSection = layout::kCrossSection;
constexpr ViewOffset kElevation = layout::kStemElevation;

using Entity = testing::DxfEntity;

std::vector<Entity> entities(const MemorySheet& m) { return m.entities(); }

bool hidden(const Entity& e) { return e.get("6") == "HIDDEN"; }

std::vector<Entity> linesOn(const MemorySheet& m, const std::string& layer) {
  std::vector<Entity> out;
  for (const Entity& e : entities(m)) {
    if (e.type == "LINE" && e.get("8") == layer) out.push_back(e);
  }
  return out;
}

// The text written with these characters, the first one or a later one.
const Entity* textOf(const std::vector<Entity>& all, const std::string& utf8, int occurrence = 0) {
  const std::string bytes = toCp932(utf8);
  for (const Entity& e : all) {
    if (e.type == "TEXT" && e.get("1") == bytes && occurrence-- == 0) return &e;
  }
  return nullptr;
}

// A small wall with round numbers: toe 600, stem 400, heel 1400, stem
// height 2800, footing 500, covers 100 and 70, a strip of 1000 + 1000.
WallDesign smallWall() {
  WallDesign d;
  d.toeLength = 600;
  d.stemThickness = 400;
  d.heelLength = 1400;
  d.stemHeight = 2800;
  d.footingThickness = 500;
  d.wallLengthLeft = 1000;
  d.wallLengthRight = 1000;
  d.footingBottomCover = 100;
  d.footingTopCover = 100;
  d.stemFrontCover = 70;
  d.stemBackCover = 70;
  d.toeEndCover = 100;
  d.heelEndCover = 100;
  d.stemTopCover = 100;
  return d;
}

// ---- stem ties in the section ----

struct StemTieCase {
  int m1;
  int m2;
  std::vector<double> levels;  // tie levels above the footing bottom
  double leaderStart;          // y where the S1 leader leaves the chain
};

// Levels step by the front bars' pitches (100, then 30 past the back bars'
// first zone) from the top bar layer at 400; the chain starts at 800 and
// steps by twice the back bars' first pitch (400), with a last step of
// 200 + 50 when the second zone has three spacings and the first an odd
// count. A chain that is not drawn leaves the leader at the end of the
// chain before it, here 1234.
TEST(StemTies, LevelsAndChainStepsFollowTheBackBarCounts) {
  const StemTieCase cases[] = {
      {9, 1, {600, 800, 1000, 1200}, 800 + 4 * 400},
      {9, 3, {600, 800, 1000, 1200, 1330}, 800 + 4 * 400 + 250},
      {8, 0, {600, 800, 1000}, 800 + 3 * 400},
      {7, 0, {600, 800}, 800 + 2 * 400},
      {8, 2, {600, 800, 1000, 1200}, 800 + 4 * 400},
      {8, 3, {600, 800, 1000, 1200}, 800 + 4 * 400},
      {7, 2, {600, 800, 1000}, 800 + 3 * 400},
      {7, 1, {600, 800, 1000}, 800 + 3 * 400},
      {4, 4, {600, 800, 860}, 1234},
      {1, 0, {}, 800},  // a chain of no steps: the leader starts at the chain's start
  };
  for (const StemTieCase& c : cases) {
    SCOPED_TRACE("m1 " + std::to_string(c.m1) + ", m2 " + std::to_string(c.m2));
    WallDesign d = smallWall();
    d.w3.count = {0, c.m1, c.m2, 0, 0, 0};
    d.w3.pitch = {0, 200, 50, 0, 0, 0};
    d.w4.pitch = {0, 100, 30, 0, 0, 0};
    MemorySheet m;
    m.sheet.chainEnd = {0, 1234};
    BarList bars;
    section::drawStemTies(m.sheet, d, bars);

    const std::vector<Entity> ties = linesOn(m, "D-STR-STR1");
    ASSERT_EQ(ties.size(), c.levels.size());
    for (std::size_t i = 0; i < ties.size(); ++i) {
      EXPECT_EQ(ties[i].real("10"), kSection.dx - 130);
      EXPECT_EQ(ties[i].real("11"), kSection.dx + 130);
      EXPECT_EQ(ties[i].real("20"), kSection.dy + c.levels[i]);
      EXPECT_EQ(ties[i].real("21"), kSection.dy + c.levels[i]);
      EXPECT_EQ(hidden(ties[i]), i % 2 == 1) << "tie " << i;
    }

    // The leader rises at x = -20 from the chain's end to D + H + 1000.
    int leaders = 0;
    for (const Entity& e : linesOn(m, "D-STR-DIM")) {
      if (e.real("10") == kSection.dx - 20 && e.real("11") == kSection.dx - 20 &&
          e.real("21") == kSection.dy + 4300) {
        EXPECT_EQ(e.real("20"), kSection.dy + c.leaderStart);
        ++leaders;
      }
    }
    EXPECT_EQ(leaders, 1);
  }
}

// ---- the tie-mark strokes of the elevation ----

struct TieMarkCase {
  int w2First;
  int w2Second;
  int w4First;
  int w4Second;
  long long strokes;
};

// Even columns have floor((n - 4) / 4) + 1 rows, odd columns
// floor((n - 6) / 4) + 1, with n the front horizontal bars' two counts;
// the second zone of the front vertical bars adds its count less one
// columns.
TEST(ElevationTieMarks, StrokeCountFollowsTheColumnsAndRows) {
  const TieMarkCase cases[] = {
      {4, 0, 8, 2, 4 * 2},
      {4, 0, 9, 0, 2 * 2 + 2 * 1},
      {3, 3, 8, 2, 5 * 2},
      {3, 1, 8, 2, 3 * 2},
      {2, 0, 1, 0, 0},  // floor, not truncation: (1 - 4) / 4 gives no row
      {0, 0, 8, 2, 0},
  };
  for (const TieMarkCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w2First) + "/" + std::to_string(c.w2Second) + " columns, " +
                 std::to_string(c.w4First) + "/" + std::to_string(c.w4Second) + " front bars");
    WallDesign d = smallWall();
    d.w2.count = {0, c.w2First, c.w2Second, 0, 0, 0};
    d.w2.pitch = {0, 250, 200, 0, 0, 0};
    d.w4.count = {0, c.w4First, c.w4Second, 0, 0, 0};
    d.w4.pitch = {0, 100, 50, 0, 0, 0};
    d.f1.pitch[1] = 250;
    d.s1Count = 99;
    MemorySheet m;
    BarList bars;
    section::drawElevationTieMarks(m.sheet, d, bars);
    EXPECT_EQ(linesOn(m, "D-STR-STR1").size(), 2 * static_cast<std::size_t>(c.strokes));
    EXPECT_EQ(bars[kS1].count, c.strokes);
    EXPECT_EQ(d.s1Diameter, 13);
  }
}

// Four columns at x = -250 ... -1000; odd columns start at 400 + 4 × 100,
// even ones at 400 + 2 × 100, and a second row 1000 higher lies above the
// front bars' first zone (1200), so it is drawn at 1200 + 50. The label
// hangs from the second rows of columns 2 and 4.
TEST(ElevationTieMarks, StrokesAreLiftedAndTheLabelHangsFromColumnsTwoAndFour) {
  WallDesign d = smallWall();
  d.w2.count = {0, 4, 0, 0, 0, 0};
  d.w2.pitch = {0, 250, 0, 0, 0, 0};
  d.w4.count = {0, 8, 2, 0, 0, 0};
  d.w4.pitch = {0, 100, 50, 0, 0, 0};
  d.f1.pitch[1] = 125;
  MemorySheet m;
  BarList bars;
  section::drawElevationTieMarks(m.sheet, d, bars);

  struct Centre {
    double x, y;
  };
  const Centre expected[] = {{-250, 800},  {-250, 1250}, {-500, 600},  {-500, 1250},
                             {-750, 800},  {-750, 1250}, {-1000, 600}, {-1000, 1250}};
  const std::vector<Entity> strokes = linesOn(m, "D-STR-STR1");
  ASSERT_EQ(strokes.size(), 16u);
  for (std::size_t i = 0; i < 8; ++i) {
    const Entity& lower = strokes[2 * i];
    const Entity& upper = strokes[2 * i + 1];
    EXPECT_EQ(lower.real("10"), kElevation.dx + expected[i].x - 50) << i;
    EXPECT_EQ(lower.real("20"), kElevation.dy + expected[i].y - 50) << i;
    EXPECT_EQ(lower.real("11"), kElevation.dx + expected[i].x) << i;
    EXPECT_EQ(lower.real("21"), kElevation.dy + expected[i].y) << i;
    EXPECT_EQ(upper.real("11"), kElevation.dx + expected[i].x + 50) << i;
    EXPECT_EQ(upper.real("21"), kElevation.dy + expected[i].y + 50) << i;
  }

  // q = A + (-1500, 1000) with A = (-500, 1250).
  const std::vector<std::string> script = m.scriptLines();
  for (const std::string& line : {scriptLine("qleader", kElevation, {{-500, 1250}, {-2000, 2250}}),
                                 scriptLine("qleader", kElevation, {{-1000, 1250}, {-2000, 2250}}),
                                 scriptLine("PLINE", kElevation, {{-2000, 2250}, {-3000, 2250}})}) {
    EXPECT_NE(std::find(script.begin(), script.end(), line), script.end()) << line;
  }
  const std::vector<Entity> all = entities(m);
  const Entity* mark = textOf(all, "S1");
  const Entity* diameter = textOf(all, "D13");
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(mark->real("10"), kElevation.dx - 3000);
  EXPECT_EQ(mark->real("20"), kElevation.dy + 2250 + 125);
  EXPECT_EQ(diameter->real("10"), kElevation.dx - 3000 + 600);
}

// ---- horizontal stem bars in the elevation ----

// The heights of the horizontal lines drawn from "fromX" to "toX" on the
// bar layer of the elevation, in the order they are drawn.
std::vector<double> elevationRowHeights(const MemorySheet& m, double fromX, double toX) {
  std::vector<double> out;
  for (const Entity& e : linesOn(m, "D-STR-STR1")) {
    if (e.real("20") != e.real("21")) continue;
    if (e.real("10") != kElevation.dx + fromX || e.real("11") != kElevation.dx + toX) continue;
    out.push_back(e.real("20") - kElevation.dy);
  }
  return out;
}

// From the footing's top layer at 500 - 100 = 400. Front: zone 1 three
// spacings of 100 (four lines, up to 700), zone 2 two of 50 from 750 (to
// 800), zone 3 two lines of 80 from 800, so 800 is drawn twice; the line
// at the bottom cover (100) runs across the front half too. Back: zone 1
// one spacing of 200 (400, 600), zone 2 none, and zone 3's one line on
// zone 1's last, at 600 again.
TEST(ElevationBars, HorizontalRowsStandWhereTheirZonesPutThem) {
  WallDesign d = smallWall();
  d.w4.pitch = {0, 100, 50, 80, 0, 0};
  d.w4.count = {0, 3, 2, 2, 0, 0};
  d.w3.pitch = {0, 200, 60, 0, 0, 0};
  d.w3.count = {0, 1, 0, 1, 0, 0};
  MemorySheet m;
  BarList bars;
  section::drawElevationBars(m.sheet, d, bars);
  EXPECT_EQ(elevationRowHeights(m, -1000, 0),
            (std::vector<double>{100, 400, 500, 600, 700, 750, 800, 800, 880}));
  EXPECT_EQ(elevationRowHeights(m, 1000, 0), (std::vector<double>{400, 600, 600}));

  struct Expected {
    double first;
    long long lines;
    double end;
  };
  const Expected front[] = {{400, 4, 700}, {750, 2, 800}, {800, 2, 880}};
  const Expected back[] = {{400, 2, 600}, {660, 0, 600}, {600, 1, 600}};
  for (const bool isFront : {true, false}) {
    const std::array<LineZone, 3> zones = stemElevationBarZones(d, isFront);
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const Expected& x = isFront ? front[i] : back[i];
      SCOPED_TRACE((isFront ? "front zone " : "back zone ") + std::to_string(i + 1));
      EXPECT_EQ(zones[i].zone, static_cast<int>(i) + 1);
      EXPECT_EQ(zones[i].first, x.first);
      EXPECT_EQ(zones[i].lines, x.lines);
      EXPECT_EQ(zones[i].end, x.end);
    }
  }
}

// ---- text centring ----

struct CentredText {
  const char* text;
  int occurrence;
  double x;
  double y;
};

// Shifts are half the text's cp932 length at height 125 ("×" counts two):
// "  500" is five bytes (312.5), the front zone-1 text "3×250=  750" twelve
// (750), the bottom pitch texts "4×250" and "= 1000" six (375). The text
// between the footing layers is shifted by its half length in the section,
// by a quarter in the elevation.
TEST(TextCentring, ShiftsByTheCp932Length) {
  WallDesign d = smallWall();
  d.footingTopCover = 110;  // the top bar layer at 390
  d.w4.count = {0, 3, 1, 0, 0, 0};
  d.w4.pitch = {0, 250, 480, 0, 0, 0};
  d.w2.count = {0, 4, 0, 0, 0, 0};
  d.w2.pitch = {0, 250, 0, 0, 0, 0};
  MemorySheet m;
  BarList bars;
  drawCrossSection(m.sheet, d, bars);
  const std::vector<Entity> all = entities(m);

  const double xt = -200 - 600 - 200;  // the section's toe-side extension lines
  const double xl = -1000 - 200;       // the elevation's front side
  const CentredText cases[] = {
      // section: the footing thickness, 20 left of its dimension line
      {"  500", 0, kSection.dx + xt - 2500 - 20, kSection.dy + 250 - 312.5},
      // section: between the layers, 350 right of its dimension line
      {"  290", 0, kSection.dx + xt - 1500 + 350, kSection.dy + 245 - 312.5},
      // elevation: between the layers, a quarter of five characters
      {"  290", 1, kElevation.dx + xl - 2000 - 50, kElevation.dy + 245 - 156.25},
      // elevation: front zone 1 from 390 to 1140
      {"3×250=  750", 0, kElevation.dx + xl - 2000 - 50, kElevation.dy + (390.0 + 1140) / 2 - 750},
      // elevation: front zone 2 of one spacing, from 1140 to 1620
      {"  480", 0, kElevation.dx + xl - 2000 - 50, kElevation.dy + 1380 - 312.5},
      // elevation: the two texts of the front pitch dimension
      {"4×250", 0, kElevation.dx - 500 - 375, kElevation.dy - 1950},
      {"= 1000", 0, kElevation.dx - 500 - 375, kElevation.dy - 2150},
  };
  for (const CentredText& c : cases) {
    const Entity* e = textOf(all, c.text, c.occurrence);
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->get("10"), formatFixed(c.x, 5, 0)) << c.text;
    EXPECT_EQ(e->get("20"), formatFixed(c.y, 5, 0)) << c.text;
  }

  // The script's pitch dimension carries both lines; its dimension line
  // goes through (0, -2200).
  const std::vector<std::string> script = m.scriptLines();
  const auto dim = std::find(script.begin(), script.end(),
                             "dimlinear " + scriptPoint(kElevation, 0, -200) + " " +
                                 scriptPoint(kElevation, -1000, -200) + " M " +
                                 toCp932("4×250\\P= 1000"));
  ASSERT_NE(dim, script.end());
  ASSERT_NE(dim + 1, script.end());
  EXPECT_EQ(*(dim + 1), scriptPoint(kElevation, 0, -2200) + " ");
}

// ---- dot rows ----

struct Donut {
  int size;
  double x;
  double y;
};

std::vector<Donut> donuts(const MemorySheet& m) {
  std::vector<Donut> out;
  for (const std::string& line : m.scriptLines()) {
    Donut d{};
    if (std::sscanf(line.c_str(), "donut 0 %d %lf,%lf", &d.size, &d.x, &d.y) == 3) {
      out.push_back(d);
    }
  }
  return out;
}

void expectDots(const std::vector<Donut>& got, const std::vector<Donut>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].size, expected[i].size) << "dot " << i;
    EXPECT_EQ(got[i].x, expected[i].x + kSection.dx) << "dot " << i;
    EXPECT_EQ(got[i].y, expected[i].y + kSection.dy) << "dot " << i;
  }
}

// Top row from -130: only zones 2 to 4, each one pitch into its zone.
// Bottom row from -730 at ct - 13 = 87: zone 1 at the start itself with one
// dot more, zone 2 (no diameter) left out, zone 5 with one dot more.
TEST(DotRows, FootingRowsDrawTheirZonesByTheirRules) {
  WallDesign d = smallWall();
  d.f4.diameter = {0, 13, 16, 19, 22, 25};
  d.f4.pitch = {0, 200, 250, 300, 350, 400};
  d.f4.count = {0, 1, 2, 1, 2, 3};
  d.f6.diameter = {0, 13, 0, 16, 19, 22};
  d.f6.pitch = {0, 100, 150, 200, 250, 300};
  d.f6.count = {0, 1, 1, 2, 1, 1};
  MemorySheet m;
  section::drawFootingDistributionBarDots(m.sheet, d);
  const double y4 = 400 + 13;
  expectDots(donuts(m), {
                            {16, -130 + 200 + 250, y4},
                            {16, -130 + 200 + 250 + 250, y4},
                            {19, -130 + 200 + 500 + 300, y4},
                            {22, -130 + 200 + 500 + 300 + 350, y4},
                            {22, -130 + 200 + 500 + 300 + 350 + 350, y4},
                            {13, -730, 87},
                            {13, -730 + 100, 87},
                            {16, -730 + 100 + 150 + 200, 87},
                            {16, -730 + 100 + 150 + 200 + 200, 87},
                            {19, -730 + 100 + 150 + 400 + 250, 87},
                            {22, -730 + 100 + 150 + 400 + 250 + 300, 87},
                            {22, -730 + 100 + 150 + 400 + 250 + 300 + 300, 87},
                        });
}

// Front column at -200 + 100 - d, back column at 200 - 100 + d div 2, both
// from 400 + d div 2; zone 2 continues count[1] × pitch[1] higher with one
// dot more, even when zone 1 has no diameter and is not drawn.
TEST(DotRows, StemColumnsContinueIntoZoneTwo) {
  WallDesign d = smallWall();
  d.w4.diameter = {0, 0, 13, 0, 0, 0};
  d.w4.pitch = {0, 100, 30, 0, 0, 0};
  d.w4.count = {0, 3, 1, 0, 0, 0};
  d.w3.diameter = {0, 13, 16, 0, 0, 0};
  d.w3.pitch = {0, 200, 50, 0, 0, 0};
  d.w3.count = {0, 2, 0, 0, 0, 0};
  MemorySheet m;
  section::drawStemHorizontalBarDots(m.sheet, d);
  expectDots(donuts(m), {
                            {13, -100, 400 + 300},
                            {13, -100, 400 + 300 + 30},
                            {13, 106, 406},
                            {13, 106, 606},
                            {16, 106, 806},
                        });
}

// ---- bar-list entries ----

TEST(BarListEntries, HorizontalStemBarsAndStemTies) {
  WallDesign d = smallWall();
  d.stemThickness = 440;  // 300 between the two vertical layers
  d.wallLengthRight = 1200;
  d.w1.diameter[1] = 16;
  d.w2.diameter[1] = 16;
  d.w3.diameter = {0, 16, 13, 0, 0, 0};
  d.w3.count = {0, 9, 2, 5, 0, 0};
  d.w3.pitch = {0, 250, 275, 300, 0, 0};
  d.w4.diameter = {0, 13, 16, 0, 0, 0};
  d.w4.count = {0, 9, 2, 4, 0, 0};
  d.w4.pitch = {0, 250, 275, 300, 0, 0};
  d.w2.count = {0, 4, 0, 0, 0, 0};
  d.w2.pitch = {0, 250, 0, 0, 0, 0};
  d.s1Diameter = 16;
  d.s1Count = 99;
  MemorySheet m;
  BarList bars;
  drawCrossSection(m.sheet, d, bars);

  const BarListEntry& w4 = bars[kW4];
  EXPECT_EQ(w4.mark, "W4");
  EXPECT_EQ(w4.form, "5");
  EXPECT_EQ(w4.diameter, 13);
  EXPECT_EQ(w4.count, 9 + 1 + 2);  // the third zone is not listed
  EXPECT_EQ(w4.length, 1100);
  EXPECT_EQ(w4.leg1, 1100);
  EXPECT_EQ(w4.unitMass, 0.995);

  const BarListEntry& w3 = bars[kW3];
  EXPECT_EQ(w3.mark, "W3");
  EXPECT_EQ(w3.form, "5");
  EXPECT_EQ(w3.diameter, 16);
  EXPECT_EQ(w3.count, 9 + 1 + 2);
  EXPECT_EQ(w3.length, 1100);
  EXPECT_EQ(w3.leg1, 1100);
  EXPECT_EQ(w3.unitMass, 1.56);
  EXPECT_EQ(w3.leg2, 0);

  // The tie spans 300 + (16 + 16) div 2 + 16 + 13 + 13 = 358; its length is
  // floor(55.8) × 10 + 10. Eleven front bars give two rows in every one of
  // the four columns: the strokes, not the design, count the ties.
  const BarListEntry& s1 = bars[kS1];
  EXPECT_EQ(s1.mark, "S1");
  EXPECT_EQ(s1.form, "6");
  EXPECT_EQ(s1.diameter, 13);
  EXPECT_EQ(s1.unitMass, 0.995);
  EXPECT_EQ(s1.leg2, 358);
  EXPECT_EQ(s1.length, 560);
  EXPECT_EQ(s1.leg1, 101);
  EXPECT_EQ(s1.count, 8);
  EXPECT_EQ(d.s1Diameter, 13);
}

struct TieLengthCase {
  double stemThickness;
  int verticalDiameter;
  int horizontalDiameter;
  double leg2;
  double length;
  double leg1;
};

// The tie's length always gains 10 over the next lower multiple of 10,
// even when leg2 + 200 is one already.
TEST(BarListEntries, StemTieLengths) {
  const TieLengthCase cases[] = {
      {440, 16, 13, 355, 560, 103},
      {435, 16, 13, 350, 560, 105},
      {440, 13, 13, 352, 560, 104},  // (13 + 13) div 2 = 13
      {440, 13, 16, 358, 560, 101},
      // The two vertical diameters are summed without overflow.
      {440, 2147483647, 0, 2147483960, 2147484170, 105},
  };
  for (const TieLengthCase& c : cases) {
    WallDesign d = smallWall();
    d.stemThickness = c.stemThickness;
    d.w1.diameter[1] = c.verticalDiameter;
    d.w2.diameter[1] = c.verticalDiameter;
    d.w3.diameter[1] = c.horizontalDiameter;
    d.w4.diameter[1] = c.horizontalDiameter;
    d.s1Count = 7;
    MemorySheet m;
    BarList bars;
    section::drawStemTies(m.sheet, d, bars);
    EXPECT_EQ(bars[kS1].leg2, c.leg2) << c.stemThickness;
    EXPECT_EQ(bars[kS1].length, c.length) << c.stemThickness;
    EXPECT_EQ(bars[kS1].leg1, c.leg1) << c.stemThickness;
    EXPECT_EQ(bars[kS1].count, 7);  // until the elevation counts its strokes
  }
}

}  // namespace
}  // namespace twall
