// The rebar arrangement drawing: the bar-list entries it writes, where the
// footing ties stand, the distribution-bar lines of the plan and the texts of
// its dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "arrangement/bar_entries.h"
#include "arrangement/pictures.h"
#include "arrangement/rebar_arrangement.h"
#include "output/cp932.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::MemorySheet;
using testing::scriptLine;
using testing::scriptPoint;

// Feeds small walls with hand-worked numbers to the entry writers, the tie placements and the
// drawing functions, and compares what comes back exactly. Tie positions are caught through a
// callback, bar-list entries are read from the BarList, and drawings go into a MemorySheet whose
// DXF and script lines are read back as text. Each test builds its own design, and drawing
// functions may change that design. Expected coordinates are written view-local, and this offset
// moves them to where the plan stands on the sheet.
constexpr ViewOffset kPlan = layout::kFootingPlan;

// A text of the DXF file as it was written: its bytes and its first point.
struct DxfText {
  // Kept as raw cp932 bytes, so a text outside ASCII has to pass through toCp932 before it is
  // compared.
  std::string text;
  double x = 0;
  double y = 0;
};

// The TEXT records of an entity section, in the order they were written.
std::vector<DxfText> dxfTexts(const std::vector<std::string>& lines) {
  std::vector<DxfText> texts;
  for (const testing::DxfEntity& e : testing::dxfEntities(lines)) {
    // Group code 1 holds the string of a TEXT entity, 10 and 20 the x and y of its first point.
    if (e.type == "TEXT") texts.push_back({e.get("1"), e.real("10"), e.real("20")});
  }
  return texts;
}

// ---- bar-list entries ----

// The wall of the worked examples: g = 400 between the bar layers.
WallDesign entryWall() {
  // The depth between the bar layers comes from 600 - 100 - 100 = 400. The horizontal run inside
  // the end covers is 800 + 400 + 1500 - 100 - 100 = 2500, which is the second leg of both F3
  // rows.
  WallDesign d;
  d.footingThickness = 600;
  d.footingTopCover = 100;
  d.footingBottomCover = 100;
  d.toeLength = 800;
  d.stemThickness = 400;
  d.heelLength = 1500;
  d.stemFrontCover = d.stemBackCover = d.toeEndCover = d.heelEndCover = 100;
  d.s2Diameter = 13;
  return d;
}

// One row of the table: a change made to entryWall, the entry to write, and the values expected in
// it. A leg the form does not use is expected as 0.
struct EntryCase {
  const char* what;
  std::function<void(WallDesign&)> design;
  BarIndex index;
  const char* mark;
  const char* form;
  int diameter;
  long long count;
  double length, leg1, leg2, leg3;
};

// Sends an index to its writer, so that one table can cover writers with different parameters. It
// has to return void, because FAIL() returns from the function without a value.
void writeEntry(BarList& bars, const WallDesign& d, BarIndex index) {
  // A stem of 2400 on this footing: h = 3000, S = 3500, legs 195, bars 2805.
  const FootingBarLengths stem =
      footingBarLengths(d.footingThickness + d.stemHeight, d.w2.diameter[1], d.w1.diameter[1],
                        d.footingThickness, d.footingBottomCover);
  // Only the W2 and W5 writers take the stem lengths. The F and S rows leave the stem height
  // unset, and the value computed above goes unused there.
  switch (index) {
    case kW2: writeW2Entry(bars, d, stem); break;
    case kW5: writeW5Entry(bars, d, stem); break;
    case kF1: writeF1Entry(bars, d); break;
    case kF2: writeF2Entry(bars, d); break;
    case kF3: writeF3Entry(bars, d); break;
    case kF4: writeF4Entry(bars, d); break;
    case kF5: writeF5Entry(bars, d); break;
    case kF6: writeF6Entry(bars, d); break;
    // The tie writers are handed their count instead of taking it from the design; the 4 here and
    // the 2 for S3 come back as the counts of the S2 and S3 rows.
    case kS2: writeS2Entry(bars, d, 4); break;
    case kS3: writeS3Entry(bars, d, 2); break;
    default: FAIL() << "no writer for entry " << index;
  }
}

TEST(BarEntries, LengthsLegsAndCountsOfTheWorkedExamples) {
  // Lengths are rounded to tens, but the legs stay as computed, so legs need not add up to the
  // length: F2 has 1300 + 285 = 1585 and is listed as 1580. Its 1300 is the toe inside its cover,
  // 800 - 100, plus the anchorage of 600.
  const EntryCase cases[] = {
      {"F1 D16: straight part with its anchorage, the depth as hook, cut up",
       [](WallDesign& d) { d.f1.diameter[1] = 16; d.f1.count[1] = 4; },
       kF1, "F1", "4", 16, 4, 2300, 1900, 400, 0},
      {"F2 D19: anchorage 593.75 taken as 600, hook 285, cut down to 1580",
       [](WallDesign& d) {
         // Bars are placed in zones 1, 2 and 5 to show that the zones are summed: 2 + 3 + 1 = 6.
         d.f2.diameter[1] = 19;
         d.f2.count[1] = 2; d.f2.count[2] = 3; d.f2.count[5] = 1;
       },
       kF2, "F2", "4", 19, 6, 1580, 1300, 285, 0},
      {"F3 D16: hook 240 kept as third leg, 3140 cut up",
       [](WallDesign& d) { d.f3.diameter[1] = 16; d.f3.count[1] = 4; },
       kF3, "F3", "2", 16, 4, 3140, 400, 2500, 240},
      {"F3 D29: the hook is the depth, counted in the length, then listed as 0",
       [](WallDesign& d) { d.f3.diameter[1] = 29; },
       kF3, "F3", "2", 29, 0, 3300, 400, 2500, 0},
      {"F4: only zones 4 and 5 counted, no line added",
       [](WallDesign& d) {
         d.f4.diameter[1] = 13;
         // Each zone gets its own number as count, so the sum tells which zones were taken: 4 + 5
         // = 9, where all five would give 15.
         for (int k = 1; k <= 5; ++k) d.f4.count[k] = k;
         d.wallLengthLeft = d.wallLengthRight = 1000;
       },
       kF4, "F4", "5", 13, 9, 1000, 1000, 0, 0},
      {"F6: one line more than its spacings",
       [](WallDesign& d) {
         // Four spacings need five lines. The length is the mean of the two wall lengths, (800 +
         // 1000) / 2 = 900.
         d.f6.diameter[1] = 13; d.f6.count[1] = 4;
         d.wallLengthLeft = 800; d.wallLengthRight = 1000;
       },
       kF6, "F6", "5", 13, 5, 900, 900, 0, 0},
      {"F5: always one metre",
       [](WallDesign& d) { d.f5.diameter[1] = 13; d.f5.count[1] = 9; d.f5.count[2] = 2; },
       kF5, "F5", "5", 13, 11, 1000, 1000, 0, 0},
      {"S2 F1 D16, F3 D16 at 250: floor 1580 plus 10, half a millimetre per closing piece",
       [](WallDesign& d) { d.f1.diameter[1] = 16; d.f3.diameter[1] = 16; d.f3.pitch[1] = 250; },
       kS2, "S2", "3", 13, 4, 1590, 101.5, 429, 529},
      {"S2 F1 D13, F3 D16: half of 29 is 14; a sum of 1580 still gains 10",
       [](WallDesign& d) { d.f1.diameter[1] = 13; d.f3.diameter[1] = 16; d.f3.pitch[1] = 250; },
       kS2, "S2", "3", 13, 4, 1590, 105, 427, 526},
      {"S3 takes the F2 diameter where S2 takes F1's",
       [](WallDesign& d) {
         // F1 and F2 differ on purpose: with F1's D13 the legs would be the 105, 427 and 526 of
         // the row above.
         d.f1.diameter[1] = 13; d.f2.diameter[1] = 19;
         d.f3.diameter[1] = 16; d.f3.pitch[1] = 250;
       },
       kS3, "S3", "3", 13, 2, 1600, 104, 430, 532},
      {"W2: the front bar's straight part and anchored leg",
       [](WallDesign& d) {
         // Footing and stem make 600 + 2400 = 3000, which the bar splits into 2805 straight and a
         // leg of 195.
         d.stemHeight = 2400;
         d.w2.diameter[1] = 13; d.w1.diameter[1] = 13; d.w2.count[1] = 4;
       },
       kW2, "W2", "1", 13, 4, 3000, 2805, 195, 0},
      {"W5: two cap legs and the width between the stem bar layers",
       [](WallDesign& d) {
         // The cap leg is listed once but counted twice in the length: 245 + 200 + 245 = 690. The
         // 200 is the stem of 400 less its two covers of 100.
         d.stemHeight = 2400;
         d.w2.diameter[1] = 13; d.w1.diameter[1] = 13; d.w5.diameter[1] = 13; d.w5.count[1] = 2;
       },
       kW5, "W5", "6", 13, 2, 690, 245, 200, 0},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    WallDesign design = entryWall();
    c.design(design);
    BarList bars;
    writeEntry(bars, design, c.index);
    const BarListEntry& e = bars[c.index];
    EXPECT_EQ(e.mark, c.mark);
    EXPECT_EQ(e.form, c.form);
    EXPECT_EQ(e.diameter, c.diameter);
    EXPECT_EQ(e.count, c.count);
    // Exact comparison of doubles holds here because the expected values are whole or end in .5,
    // which binary floating point stores without error.
    EXPECT_EQ(e.length, c.length);
    EXPECT_EQ(e.leg1, c.leg1);
    EXPECT_EQ(e.leg2, c.leg2);
    EXPECT_EQ(e.leg3, c.leg3);
    // Taken from the same table function as the program, so this checks which diameter was looked
    // up, not the mass itself.
    EXPECT_EQ(e.unitMass, unitMassPerMetre(c.diameter));
  }
}

// ---- footing ties ----

std::vector<Tie> heelTies(const WallDesign& design, TiePlacement* placement = nullptr) {
  // Collects the ties in the order they are placed, and checks on each call that the returned
  // count equals the number of callbacks. The check is an EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  std::vector<Tie> ties;
  const TiePlacement p = placeHeelTies(design, [&](const Tie& t) { ties.push_back(t); });
  if (placement) *placement = p;
  EXPECT_EQ(p.count, static_cast<long long>(ties.size()));
  return ties;
}

// A heel whose distribution bars of zones 5 and 4 give n = 8, so columns at
// the bars 1, 3, 5 and 7 counted from the heel end (x0 = 1500).
WallDesign tieWall() {
  // x0 is half the stem plus the heel less its cover: 200 + 1400 - 100 = 1500. The F1 rows reach 4
  // × 250 = 1000, the limit for the upper end of a tie.
  WallDesign d;
  d.stemThickness = 400;
  d.heelLength = 1400;
  d.heelEndCover = 100;
  d.s2Diameter = 13;
  d.f1.pitch[1] = 250;
  d.f1.count[1] = 4;
  d.f4.count[5] = 6;
  d.f4.pitch[5] = 200;
  d.f4.count[4] = 2;
  d.f4.pitch[4] = 250;
  return d;
}

// A tie stands 13, the hoop diameter, short of its bar: column 1 is at 1500 - 200 - 13 = 1287.
// Column 7 lies past the six bars of zone 5, at 1500 - 6 × 200 - 250 - 13 = 37. Ties are 500 long
// and repeat every 1000 in a column, so a limit of 1500 adds the tie from 1000 to 1500 in columns
// 3 and 7 but not the one from 1500 to 2000 in columns 1 and 5.
TEST(HeelTies, ColumnsAtEverySecondBarStaggeredAndStoppedAtTheF1Rows) {
  struct Case {
    const char* what;
    std::function<void(WallDesign&)> design;
    std::vector<std::vector<double>> ties;  // x, y0, y1
  };
  // Columns 1 and 5 are staggered by one spacing; columns 1, 3 and 5 stand in
  // zone 5, column 7 one F4 pitch of zone 4 beyond it.
  const std::vector<std::vector<double>> fourTies = {
      {1287, 500, 1000}, {887, 0, 500}, {487, 500, 1000}, {37, 0, 500}};
  const Case cases[] = {
      {"F1 at 250: spacing 500, limit 1000, the upper end on the limit is drawn",
       [](WallDesign&) {}, fourTies},
      {"F1 at 125 with eight bars: the same layout",
       [](WallDesign& d) { d.f1.pitch[1] = 125; d.f1.count[1] = 8; }, fourTies},
      {"F1 zone 3 lengthens the limit to 1500: the unstaggered columns take a second tie",
       [](WallDesign& d) { d.f1.count[3] = 2; d.f1.pitch[3] = 250; },
       {{1287, 500, 1000}, {887, 0, 500}, {887, 1000, 1500}, {487, 500, 1000}, {37, 0, 500},
        {37, 1000, 1500}}},
      {"any other F1 pitch places no tie", [](WallDesign& d) { d.f1.pitch[1] = 200; }, {}},
      {"a heel with one distribution bar has no column",
       [](WallDesign& d) { d.f4.count[5] = 1; d.f4.count[4] = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallDesign design = tieWall();
    c.design(design);
    const std::vector<Tie> ties = heelTies(design);
    // The sizes must agree before the loop indexes both lists, hence ASSERT.
    ASSERT_EQ(ties.size(), c.ties.size());
    for (std::size_t i = 0; i < ties.size(); ++i) {
      EXPECT_EQ(ties[i].x, c.ties[i][0]) << "tie " << i;
      EXPECT_EQ(ties[i].y0, c.ties[i][1]) << "tie " << i;
      EXPECT_EQ(ties[i].y1, c.ties[i][2]) << "tie " << i;
    }
  }
}

// The anchor is the middle of the first place, (500 + 1000) / 2 = 750, and is set before the limit
// is applied. The same placement is reused for all three calls, so the zeros at the end also show
// that the result is overwritten.
TEST(HeelTies, TheLeaderStartsAtTheFirstPlaceEvenWhenNoTieIsDrawnThere) {
  WallDesign design = tieWall();
  TiePlacement p;
  heelTies(design, &p);
  EXPECT_EQ(p.anchor.x, 1287);
  EXPECT_EQ(p.anchor.y, 750);

  design.f1.count[1] = 3;  // limit 750: the first place (500 to 1000) is not drawn
  heelTies(design, &p);
  EXPECT_EQ(p.anchor.x, 1287);
  EXPECT_EQ(p.anchor.y, 750);

  design.f1.pitch[1] = 300;  // no spacing: no places at all
  heelTies(design, &p);
  EXPECT_EQ(p.anchor.x, 0);
  EXPECT_EQ(p.anchor.y, 0);
  EXPECT_EQ(p.count, 0);
}

// With 12 places in every column the ties come in blocks of 12, and block c belongs to column 2c +
// 1. The highest tie ends at 22 × 500 + 500 + 500 = 12000, far below the limit, so no place drops
// out and the block arithmetic holds.
TEST(HeelTies, StaggerStopsAfterColumnSeventeenAndAColumnHasRPlusOnePlaces) {
  WallDesign design = tieWall();
  design.f4.count[5] = 31;
  design.f4.count[4] = 1;  // n = 32: columns 1, 3, …, 31, all in zone 5
  design.f1.count[1] = 40;  // r = 40/4 + 1 = 11, so 12 places per column
  design.f1.count[3] = 100;
  design.f1.pitch[3] = 250;  // a limit of 35000 that no place reaches
  const std::vector<Tie> ties = heelTies(design);
  ASSERT_EQ(ties.size(), 16u * 12u);
  for (std::size_t c = 0; c < 16; ++c) {
    const int column = static_cast<int>(2 * c + 1);
    // Columns 1, 5, 9, 13 and 17 are staggered; 21, 25 and 29 would follow the pattern but start
    // at 0.
    const bool staggered = column % 4 == 1 && column <= 17;
    const Tie& first = ties[c * 12];
    const Tie& last = ties[c * 12 + 11];
    EXPECT_EQ(first.x, 1500 - column * 200 - 13) << "column " << column;
    EXPECT_EQ(first.y0, staggered ? 500 : 0) << "column " << column;
    EXPECT_EQ(last.y0, 22 * 500 + (staggered ? 500 : 0)) << "column " << column;
  }
}

// For a toe of 999 the first tie is at -200 - 999 + 100 + 250 - 13 = -862. The second stands 500
// further in and is not staggered. With three F2 bars the limit is 750: the second tie, ending at
// 500, would fit, yet it is dropped along with the first.
TEST(ToeTies, ASecondTieFromAToeOfOneMetre) {
  struct Case {
    double toe;
    int f2Count;  // F2 zone 1 bars at 250: the limit
    std::vector<std::vector<double>> ties;
  };
  // x0 = -200 - Bt + 100; the ties stand one F5 pitch (250) in, less 13.
  const Case cases[] = {
      {999, 4, {{-862, 500, 1000}}},
      {1000, 4, {{-863, 500, 1000}, {-363, 0, 500}}},
      {1000, 3, {}},  // the first tie reaches beyond the F2 rows: none is drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toe);
    WallDesign design;
    design.toeLength = c.toe;
    design.stemThickness = 400;
    design.heelEndCover = 100;
    design.s2Diameter = 13;
    design.f1.pitch[1] = 250;
    design.f5.pitch[1] = 250;
    design.f2.count[1] = c.f2Count;
    design.f2.pitch[1] = 250;
    std::vector<Tie> ties;
    const TiePlacement p = placeToeTies(design, [&](const Tie& t) { ties.push_back(t); });
    ASSERT_EQ(ties.size(), c.ties.size());
    EXPECT_EQ(p.count, static_cast<long long>(ties.size()));
    for (std::size_t i = 0; i < ties.size(); ++i) {
      EXPECT_EQ(ties[i].x, c.ties[i][0]);
      EXPECT_EQ(ties[i].y0, c.ties[i][1]);
      EXPECT_EQ(ties[i].y1, c.ties[i][2]);
    }
    // Holds in every case, also where no tie is drawn.
    EXPECT_EQ(p.anchor.x, -200 - c.toe + 100 + 250 - 13);
    EXPECT_EQ(p.anchor.y, 750);
  }
}

// The drawing functions write 13 back into the design they are given, which is why it is passed as
// a changeable object and checked afterwards. Each hoop leaves two texts, the diameter being the
// second.
TEST(FootingTies, BothHoopsAreListedAsD13WhateverTheDesignSays) {
  MemorySheet m;
  WallDesign design = testing::exampleDesign();
  design.s2Diameter = 22;
  BarList bars;
  drawHeelTies(m.sheet, design, bars);
  drawToeTies(m.sheet, design, bars);
  EXPECT_EQ(design.s2Diameter, 13);
  EXPECT_EQ(bars[kS2].diameter, 13);
  EXPECT_EQ(bars[kS3].diameter, 13);
  const std::vector<DxfText> texts = dxfTexts(m.dxfLines());
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1].text, "D13");
  EXPECT_EQ(texts[3].text, "D13");
}

// ---- the footing plan ----

TEST(FootingPlan, ZoneWalkDrawsOneLineMoreThanTheSpacingsOfAtMostFiveZones) {
  // The counts of the zones walked, plus the first line: two zones give 2 + 3 + 1 = 6. A zone
  // count of 9 is held to 5, and -1 acts like 0.
  struct Case {
    int zoneCount;
    long long lines;
  };
  // Counts 2, 3, 4, 5, 6 at pitches 100 … 500.
  const Case cases[] = {{5, 21}, {0, 1}, {2, 6}, {9, 21}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoneCount);
    MemorySheet m;
    BarGroup group;
    group.zoneCount = c.zoneCount;
    for (int k = 1; k <= 5; ++k) {
      group.count[k] = k + 1;
      group.pitch[k] = 100 * k;
    }
    // Has to be set before the walk, which draws in view-local coordinates; drawFootingPlanFrame
    // sets its own offset.
    m.sheet.setViewOffset(layout::kFootingPlan);
    EXPECT_EQ(drawZoneWalk(m.sheet, group, -700, 0, 1000), c.lines);
    const std::vector<std::string> script = m.scriptLines();
    ASSERT_EQ(static_cast<long long>(script.size()), c.lines);
    if (c.zoneCount == 5) {
      // 2×100 + 3×200 + 4×300 + 5×400 + 6×500 = 7000 beyond the first line.
      EXPECT_EQ(script.front(), scriptLine("PLINE", kPlan, {{-700, 0}, {-700, 1000}}));
      EXPECT_EQ(script.back(), scriptLine("PLINE", kPlan, {{6300, 0}, {6300, 1000}}));
    }
  }
}

TEST(FootingPlan, DimensionTextsCentredByTheirByteLength) {
  // The example: xL = -800, xR = 1600, ck = 70, wL = wR = 1000; F1 4 × 250;
  // F4 zones 2×200, 2×250, 1×250, 2×250, 2×200 from x = -730.
  MemorySheet m;
  const WallDesign design = testing::exampleDesign();
  drawFootingPlanFrame(m.sheet, design);
  const std::vector<DxfText> texts = dxfTexts(m.dxfLines());
  struct Expected {
    const char* what;
    const char* text;
    double x, y;  // view-local
  };
  // Zone 1 runs from -730 to -330 with its middle at -530, so six bytes start at -530 - 375 =
  // -905. Zone 3 runs from 170 to 420, middle 295.
  const Expected expected[] = {
      {"P1 vertical: five bytes, half of 625 below the middle", " 2000", -1950, -312.5},
      {"P2 product: 6 bytes", "4×250", 3500, 125},
      {"P2 total: 7 bytes", "=  1000", 3650, 62.5},
      {"P4 %5.0lf: whole half of 5 bytes, 250", " 2400", 150, 4150},
      {"P8 %5.0f: exact half of 5 bytes, 312.5", " 2400", 87.5, -3550},
      {"P9 centred on its first point", "   70", -1042.5, -3250},
      {"P6 zone 1 product above the line", "2×200", -905, 3300},
      {"P6 zone 1 total above the line", "=  400", -905, 3150},
      {"P6 zone 2 product below the line", "2×250", -455, 2800},
      {"P6 zone 2 total below the line", "=  500", -455, 2650},
      {"P6 zone 3, a chain of one: the total alone", "  250", 45, 3150},
      {"P10 zone 3, a chain of one: leading blank, 6 bytes", "   250", -80, -2750},
      {"P10 zone 4 product stays above the line", "2×250", 295, -2850},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    bool found = false;
    for (const DxfText& t : texts) {
      // The DXF rounds the model coordinates to whole millimetres.
      if (t.text == toCp932(e.text) && t.x == std::floor(e.x + kPlan.dx + 0.5) &&
          t.y == std::floor(e.y + kPlan.dy + 0.5)) {
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST(FootingPlan, ScriptCommandBeforeItsDrawnDimensionsAndTheFullChainText) {
  MemorySheet m;
  const WallDesign design = testing::exampleDesign();
  drawFootingPlanFrame(m.sheet, design);
  const std::vector<std::string> script = m.scriptLines();
  // Outline, then P1: its command, its dimension polyline, its four barbs.
  ASSERT_GT(script.size(), 8u);
  // Blanks are input in an AutoCAD script, where a blank acts as Enter, so the one at the end
  // belongs to the expected line.
  EXPECT_EQ(script[1], "dimlinear " + scriptPoint(kPlan, -900, -1000) + " " +
                           scriptPoint(kPlan, -900, 1000) + " V " +
                           scriptPoint(kPlan, -1900, -1000) + " ");
  EXPECT_EQ(script[2], scriptLine("PLINE", kPlan,
                                  {{-900, -1000}, {-1900, -1000}, {-1900, 1000}, {-900, 1000}}));
  // P2 with its own text, the line end closing the text before the third point.
  EXPECT_EQ(script[7], "dimlinear " + scriptPoint(kPlan, 1700, 0) + " " +
                           scriptPoint(kPlan, 1700, 1000) + " M " + toCp932("4×250 \\P=  1000"));
  EXPECT_EQ(script[8], scriptPoint(kPlan, 3700, 0) + " ");
  EXPECT_EQ(script[9],
            scriptLine("PLINE", kPlan, {{1700, 0}, {3700, 0}, {3700, 1000}, {1700, 1000}}));
}

// ---- the whole drawing ----

TEST(RebarArrangement, DrawsFrameTitleBarViewAndPlanInOrder) {
  // The sheet keeps its pen and offset between drawings, so the layer and offset checked below are
  // those the last view left behind.
  MemorySheet m;
  WallDesign design = testing::exampleDesign();
  BarList bars;
  drawRebarArrangement(m.sheet, design, bars);

  const std::vector<std::string> script = m.scriptLines();
  const double w = layout::kFrameWidth;
  const double h = layout::kFrameHeight;
  EXPECT_EQ(script.front(), scriptLine("PLINE", layout::kFrame,
                                       {{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}}));
  // The back face of the stem, hidden, last of all.
  EXPECT_EQ(script.back(), scriptLine("PLINE", kPlan, {{200, 0}, {200, 1000}}));
  EXPECT_EQ(m.sheet.pen.layer, "D-STR-DIM");
  EXPECT_EQ(m.sheet.offset.dx, kPlan.dx);
  EXPECT_EQ(m.sheet.offset.dy, kPlan.dy);

  std::vector<std::string> marks;
  const std::vector<DxfText> texts = dxfTexts(m.dxfLines());
  for (const DxfText& t : texts) {
    // Bar marks are the two-byte texts that begin with W, F or S; a diameter such as D13 is longer
    // and starts with D.
    if (t.text.size() == 2 && (t.text[0] == 'W' || t.text[0] == 'F' || t.text[0] == 'S')) {
      marks.push_back(t.text);
    }
  }
  // F1, F2 and F3 appear twice, so a change in the drawing order shows up here even if the set of
  // marks stays the same.
  const std::vector<std::string> order = {"W2", "W1", "W5", "F1", "F2", "F3", "F2",
                                          "S2", "F4", "F5", "S3", "F6", "F1", "F3"};
  EXPECT_EQ(marks, order);
  // T = 400, D = 500, H = 2800: 1500 above the stem top, 1500 left of its back face.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, toCp932("鉄 筋 組 立 図"));
  // The view has its origin on the stem's centre line, so the back face is at 400 / 2 = 200; the
  // stem top is at 500 + 2800 = 3300.
  EXPECT_EQ(texts[0].x, layout::kBarView.dx + 200 - 1500);
  EXPECT_EQ(texts[0].y, layout::kBarView.dy + 3300 + 1500);

  for (int index : {kW1, kW2, kW5, kF1, kF2, kF3, kF4, kF5, kF6, kS2, kS3}) {
    EXPECT_FALSE(bars[index].mark.empty()) << index;
  }
  // This drawing writes no W3 or S1 entry, so both stay empty in the list.
  EXPECT_TRUE(bars[kW3].mark.empty());
  EXPECT_TRUE(bars[kS1].mark.empty());
}

}  // namespace
}  // namespace twall
