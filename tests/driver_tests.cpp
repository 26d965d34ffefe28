// Reading the design file, the rebar rules and the bar list.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "design/bar_list.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

WallDesign read(const std::string& text) {
  return readDesign(text);
}

TEST(DesignFile, ReadsTheExample) {
  const WallDesign d = testing::exampleDesign();
  EXPECT_EQ(d.toeLength, 600);
  EXPECT_EQ(d.stemThickness, 400);
  EXPECT_EQ(d.heelLength, 1400);
  EXPECT_EQ(d.stemHeight, 2800);
  EXPECT_EQ(d.footingThickness, 500);
  EXPECT_EQ(d.wallLengthRight, 1000);
  EXPECT_EQ(d.stemFrontCover, 70);
  EXPECT_EQ(d.heelEndCover, 100);
  EXPECT_EQ(d.stemTopCover, 100);
  EXPECT_EQ(d.f1.zoneCount, 1);
  EXPECT_EQ(d.f1.diameter[1], 16);
  EXPECT_EQ(d.f1.pitch[1], 250);
  EXPECT_EQ(d.f1.count[1], 4);
  EXPECT_EQ(d.f4.zoneCount, 5);
  EXPECT_EQ(d.f4.pitch[5], 200);
  EXPECT_EQ(d.f4.count[3], 1);
  EXPECT_EQ(d.w5.count[1], 4);
  EXPECT_EQ(d.w5.count[2], 4);
  EXPECT_EQ(d.s1Diameter, 13);
  EXPECT_EQ(d.s2Diameter, 13);
  EXPECT_EQ(d.s1Count, 4);
  EXPECT_EQ(d.lastSpare, 0);
}

// The same values laid out otherwise: fewer lines, blanks after commas,
// LF line ends, a fifth value on the last line.
TEST(DesignFile, LineEndsOnlySeparate) {
  std::string example = testing::readFile(testing::examplePath("tempoT.dat"));
  std::string relaid;
  for (char c : example) {
    if (c == '\r') continue;
    relaid += c == '\n' ? ' ' : c;
  }
  std::string withBlanks;
  for (char c : relaid) {
    withBlanks += c;
    if (c == ',') withBlanks += "\t ";
  }
  const WallDesign a = testing::exampleDesign();
  for (const std::string& text : {relaid + ",99\n\n7", withBlanks}) {
    const WallDesign b = read(text);
    EXPECT_EQ(b.heelLength, a.heelLength);
    EXPECT_EQ(b.stemTopCover, a.stemTopCover);
    EXPECT_EQ(b.w5.count[2], a.w5.count[2]);
    EXPECT_EQ(b.s1Count, a.s1Count);
    EXPECT_EQ(b.lastSpare, a.lastSpare);
  }
}

TEST(DesignFile, AFailedValueStopsItsPatternAndTheNextStartsThere) {
  // A blank before a comma stops line 1 after its first value, and every
  // later pattern stops at that same blank-and-comma.
  WallDesign d = read("600 ,400,1400\n2800,500\n");
  EXPECT_EQ(d.toeLength, 600);
  EXPECT_EQ(d.stemThickness, 0);
  EXPECT_EQ(d.stemHeight, 0);

  // A letter stops every later pattern.
  d = read("600,400,x1400\n2800,500\n");
  EXPECT_EQ(d.stemThickness, 400);
  EXPECT_EQ(d.heelLength, 0);
  EXPECT_EQ(d.stemHeight, 0);

  // A short line: the next pattern takes the next values.
  d = read("600,400\n2800,500\n1000,1000\n");
  EXPECT_EQ(d.stemThickness, 400);
  EXPECT_EQ(d.heelLength, 0);
  EXPECT_EQ(d.stemHeight, 2800);
  EXPECT_EQ(d.wallLengthLeft, 1000);
}

struct NumberCase {
  const char* text;
  double first;
  double second;  // the value of the next pattern (line 2), 0 when it stops
};

TEST(DesignFile, NumberGrammar) {
  // Line 1 is "%lf,%lf,%lf\n": its first value is "text"; line 2 starts right after.
  const NumberCase cases[] = {
      {"1e3\n7", 1000, 7},
      {"-2.5E-1\n7", -0.25, 7},
      {".5\n7", 0.5, 7},
      {"5.\n7", 5, 7},
      {"+12\n7", 12, 7},
      {"1e\n7", 1, 0},      // "e" without digits is not part of the number
      {"1e+\n7", 1, 0},
      {"0x10\n7", 0, 0},    // stops at the "x"
      {"nan\n7", 0, 0},     // no number starts: nothing consumed
      {"inf\n7", 0, 0},
      {"-\n7", 0, 7},       // a sign without digits is consumed and stops the pattern
      {".\n7", 0, 7},
      {"-.\n7", 0, 7},
      {"1e400\n7", 0, 0},   // does not fit: nothing consumed
      {"-1e400\n7", 0, 0},
      {"1e-400\n7", 0, 7},  // underflows to zero, which fits
  };
  for (const NumberCase& c : cases) {
    const WallDesign d = read(c.text);
    EXPECT_EQ(d.toeLength, c.first) << c.text;
    EXPECT_EQ(d.stemHeight, c.second) << c.text;
  }
}

TEST(DesignFile, IntegersOutsideThirtyTwoBitsDoNotFit) {
  const std::string head = "1,2,3\n4,5\n6,7\n8,9,10,11,12,13\n14\n";
  WallDesign d = read(head + "2147483647\n-2147483648,13\n");
  EXPECT_EQ(d.f1.zoneCount, 2147483647);
  EXPECT_EQ(d.f1.diameter[1], -2147483647 - 1);
  EXPECT_EQ(d.f1.diameter[2], 13);
  d = read(head + "2147483648\n5,13\n");
  EXPECT_EQ(d.f1.zoneCount, 0);
  EXPECT_EQ(d.f1.diameter[1], 0);  // the next pattern stops at the same place
  d = read(head + "1.5\n");
  EXPECT_EQ(d.f1.zoneCount, 1);  // "%d" stops at the point
  EXPECT_EQ(d.f1.diameter[1], 0);
}

TEST(DesignFile, EmptyFileIsAllZero) {
  const WallDesign d = read("");
  EXPECT_EQ(d.toeLength, 0);
  EXPECT_EQ(d.w5.count[2], 0);
  EXPECT_EQ(d.lastSpare, 0);
}

TEST(BarGroup, ZoneLoopsRunOverAtMostFiveZones) {
  BarGroup g;
  for (const auto& [count, inUse] : {std::pair{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5},
                                     {2147483647, 5}}) {
    g.zoneCount = count;
    EXPECT_EQ(g.zonesInUse(), inUse);
  }
}

TEST(RebarRules, UnitMassesAndMultiples) {
  EXPECT_EQ(unitMassPerMetre(13), 0.995);
  EXPECT_EQ(unitMassPerMetre(51), 15.9);
  EXPECT_EQ(unitMassPerMetre(20), 0);
  EXPECT_EQ(diameterMultiple(13, 1), 406.25);
  EXPECT_EQ(diameterMultiple(16, 2), 240);
  const std::pair<int, double> anchorages[] = {{13, 410}, {16, 500}, {19, 600}, {22, 690},
                                               {25, 790}, {29, 910}, {32, 1000}, {0, 0}};
  for (const auto& [d, a] : anchorages) EXPECT_EQ(anchorageLength(d), a) << d;
}

TEST(RebarRules, FootingBarLengths) {
  FootingBarLengths r = footingBarLengths(4300, 16, 19, 800, 100);
  EXPECT_EQ(r.legA, 240);
  EXPECT_EQ(r.lengthA, 3760);
  EXPECT_EQ(r.legB, 285);
  EXPECT_EQ(r.lengthB, 4500 - 285 - 500);
  EXPECT_EQ(r.upperLength, 4090 - 3715 + 260);

  r = footingBarLengths(3000, 13, 13, 600, 100);
  EXPECT_EQ(r.legA, 195);
  EXPECT_EQ(r.legB, 195);
  EXPECT_EQ(r.lengthA, 2805);  // still above R = 2790: only one 500 comes off
  EXPECT_EQ(r.upperLength, 245);

  // h a multiple of 500 gains a whole 500.
  r = footingBarLengths(3000, 13, 13, 3000, 100);
  EXPECT_EQ(r.legA, 195);

  // A leg longer than its minimum: D = 300 leaves a short straight depth.
  r = footingBarLengths(3000, 16, 16, 300, 100);
  // ceil((48 + 500 - (300 - 100 - 48)) / 16) = ceil(24.75) = 25 diameters.
  EXPECT_EQ(r.legA, 400);

  // A diameter of 0 counts no diameters and divides nothing.
  r = footingBarLengths(0, 0, 0, 0, 0);
  EXPECT_EQ(r.legA, 0);
  EXPECT_TRUE(std::isfinite(r.lengthA) && std::isfinite(r.upperLength));
}

TEST(BarList, DiameterTextsAndNumbering) {
  EXPECT_EQ(diameterText(13), "D13");
  EXPECT_EQ(diameterText(-2147483647 - 1), "D-2147483648");
  BarList bars;
  bars[kS3].count = 7;
  EXPECT_EQ(bars.entries[14].count, 7);
  EXPECT_EQ(bars[kW1].mark, "");
  EXPECT_EQ(kS1, 12);
}

}  // namespace
}  // namespace twall
