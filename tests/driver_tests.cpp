// Reading the design file, the rebar rules and the bar list; the value
// bound and the output bound of a whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "design/bar_list.h"
#include "design/design_fields.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "driver/commands.h"
#include "driver/run.h"
#include "output/cp932.h"
#include "command_fixture.h"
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
// The limits of each scale pass at the limit itself; fit takes 1:50 for a
// wall within both of its limits and 1:100 for any other.
TEST(SheetScales, LimitsFollowThePaper) {
  struct Row {
    double width, height;
    bool within50, within100;
    int fitted;
  };
  const Row rows[] = {
      {2500, 3500, true, true, 1}, {2501, 3500, false, true, 2}, {2500, 3501, false, true, 2},
      {5000, 7000, false, true, 2}, {5001, 7000, false, false, 2}, {5000, 7001, false, false, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
    WallDesign d;
    d.toeLength = 500;
    d.stemThickness = 500;
    d.heelLength = r.width - 1000;
    d.footingThickness = 500;
    d.stemHeight = r.height - 500;
    EXPECT_EQ(!exceedsWidthLimit(d, 1) && !exceedsHeightLimit(d, 1), r.within50);
    EXPECT_EQ(!exceedsWidthLimit(d, 2) && !exceedsHeightLimit(d, 2), r.within100);
    EXPECT_EQ(paperFactor(SheetScale::Fit, d), r.fitted);
    EXPECT_EQ(paperFactor(SheetScale::OneTo50, d), 1);
    EXPECT_EQ(paperFactor(SheetScale::OneTo100, d), 2);
  }
}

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

// Numbers of thousands of digits are read shortened, to the same bit as the
// C library reads them whole; millions of digits take no longer than reading them.
TEST(DesignFile, LongNumbersReadToTheSameBit) {
  const std::string zeros(1500, '0');
  const std::string texts[] = {
      "1" + zeros + "e-1500",
      "0." + zeros + "1e1501",
      "-" + zeros + "123.25",
      // Exactly half way between two doubles: to even, unless any later digit is not 0.
      "9007199254740993" + std::string(".") + zeros,
      "9007199254740993" + std::string(".") + zeros + "1",
      "9007199254740993" + std::string(".") + zeros + "0001" + zeros,
      "1." + zeros + "e-3",
      "0." + zeros,
      "-0." + zeros,
      std::string(400, '9') + "." + zeros,  // past the largest double: does not fit
      std::string(1200, '7') + "e-1150",
  };
  for (const std::string& text : texts) {
    const WallDesign d = read(text + "\n7");
    const double whole = std::strtod(text.c_str(), nullptr);
    if (std::isinf(whole)) {
      EXPECT_EQ(d.toeLength, 0) << text.substr(0, 40);
      EXPECT_EQ(d.stemHeight, 0) << text.substr(0, 40);
      continue;
    }
    EXPECT_EQ(std::memcmp(&d.toeLength, &whole, sizeof whole), 0)
        << text.substr(0, 40) << ": " << d.toeLength << " against " << whole;
    EXPECT_EQ(d.stemHeight, 7) << text.substr(0, 40);
  }
  // Fifty million digits: the width limit's number, read in well under a second.
  const WallDesign huge = read(std::string(50000000, '9') + "\n7");
  EXPECT_EQ(huge.toeLength, 0);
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

// A number to so many significant figures, as the standard for deformed
// bar rounds its areas and masses; the result is the double nearest the
// rounded decimal, as a literal of the table would be.
double toFigures(double v, int figures) {
  const int exponent = static_cast<int>(std::floor(std::log10(v))) - (figures - 1);
  if (exponent >= 0) return std::round(v / std::pow(10.0, exponent)) * std::pow(10.0, exponent);
  const double scale = std::pow(10.0, -exponent);
  return std::round(v * scale) / scale;
}

// The mass of one metre of deformed bar is 7.85 t/m3 times its nominal
// cross-section 0.7854 d2, the area taken to four figures and the mass to
// three; d is the nominal diameter, the bar's size in eighths of an inch to
// 0.1 mm (D13: 4/8 inch, 12.7 mm). The bar list carries the mass into the
// tables.
TEST(RebarRules, UnitMassesAreTheNominalMassesOfDeformedBar) {
  const std::pair<int, int> eighths[] = {{13, 4},  {16, 5},  {19, 6},  {22, 7},
                                         {25, 8},  {29, 9},  {32, 10}, {35, 11},
                                         {38, 12}, {41, 13}, {51, 16}};
  for (const auto& [size, n] : eighths) {
    const double d = ((n * 254 + 4) / 8) / 10.0;  // 25.4 mm an inch, half a tenth up
    const double area = toFigures(0.7854 * d * d, 4);  // mm2
    const double mass = toFigures(7.85e-3 * area, 3);  // 7.85 t/m3 = 7.85e-3 kg/m a mm2
    EXPECT_EQ(unitMassPerMetre(size), mass) << "D" << size << " of nominal diameter " << d;
  }
  // Every diameter the rules know is a deformed bar the standard sizes.
  for (const BarDiameter& b : kBarDiameters) {
    EXPECT_TRUE(std::any_of(std::begin(eighths), std::end(eighths),
                            [&](const std::pair<int, int>& e) { return e.first == b.diameter; }))
        << diameterText(b.diameter);
  }
  // A size the rules do not know weighs nothing in the tables.
  EXPECT_EQ(unitMassPerMetre(20), 0);

  WallDesign design = testing::exampleDesign();
  for (int size : {13, 51}) {
    design.f1.diameter[1] = size;
    EXPECT_EQ(countSheet(design, testing::exampleLayers()).pass.bars[kF1].unitMass,
              unitMassPerMetre(size));
  }
}

// The heel bar F1 runs from the back cover past the stem by its anchorage,
// 31.25 d rounded up to a whole 10 mm; the toe bar F2 ends in a hook of
// 15 d where that is shorter than the anchorage, and the U-bar F3 in a hook
// of 15 d where that is shorter than the layers lie apart (300 in the
// example: footing 500, covers 100 and 100).
TEST(RebarRules, TheMultiplesOfADiameterAreTheLegsOfTheFootingBars) {
  // Example: heel 1400, stem back cover 70, so F1's leg is 1330 + anchorage.
  const std::pair<int, double> anchorages[] = {{13, 410},  {16, 500}, {19, 600}, {22, 690},
                                               {25, 790},  {29, 910}, {32, 1000}, {0, 0}};
  for (const auto& [d, a] : anchorages) {
    WallDesign design = testing::exampleDesign();
    design.f1.diameter[1] = d;
    const BarList bars = countSheet(design, testing::exampleLayers()).pass.bars;
    EXPECT_EQ(bars[kF1].leg1, 1330 + a) << d;
  }
  // The example's F2 is D13: toe 600 - front cover 70 + 410 (406.25 rounded
  // up); its hook 15 x 13 = 195 is shorter than the anchorage 410. F3 is
  // D16: its hook 15 x 16 = 240, shorter than the 300 between the layers.
  const BarList bars = countSheet(testing::exampleDesign(), testing::exampleLayers()).pass.bars;
  EXPECT_EQ(bars[kF2].leg1, 940);
  EXPECT_EQ(bars[kF2].leg2, 195);
  EXPECT_EQ(bars[kF3].leg1, 300);
  EXPECT_EQ(bars[kF3].leg3, 240);
}

// The material table lists the diameters in the table's order.
TEST(RebarRules, TheDiameterTableRunsSmallestFirst) {
  int previous = 0;
  for (const BarDiameter& d : kBarDiameters) {
    EXPECT_GT(d.diameter, previous);  // smallest first, as the material table lists them
    previous = d.diameter;
  }
  // A footing hook is 15 d unless the layers lie closer.
  EXPECT_EQ(footingHook(16, 400), 240);
  EXPECT_EQ(footingHook(16, 200), 200);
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

// ---- the value bound and the output bound ----

// A DXF refused before the drawings ends after the "0" that follows ENTITIES.
bool endsAfterEntitiesOpening(const std::string& dxf) {
  const std::string end = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\n";
  return dxf.size() >= end.size() && dxf.compare(dxf.size() - end.size(), end.size(), end) == 0;
}

std::string exampleDesignText() { return testing::readFile(testing::examplePath("tempoT.dat")); }
std::string exampleLayersText() { return testing::readFile(testing::examplePath("GasouT.dat")); }

// The example design with value "field" (in file order) written as "text".
std::string exampleWith(int field, const std::string& text) {
  const DesignField& f = designFields()[static_cast<std::size_t>(field)];
  std::string out;
  int line = 1;
  for (const std::string& row : testing::lines(exampleDesignText())) {
    std::string edited;
    int place = 1;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = std::min(row.find(',', start), row.size());
      if (place > 1) edited += ',';
      edited += line == f.line && place == f.position ? text : row.substr(start, comma - start);
      if (comma == row.size()) break;
      start = comma + 1;
      ++place;
    }
    out += edited + "\r\n";
    ++line;
  }
  return out;
}

TEST(ValueBound, EveryValueOfTheDesignFileIsBoundedAfterTheSizeLimits) {
  const std::string layers = exampleLayersText();
  // A width refusal of the example: the DXF ends after the "0" that follows
  // ENTITIES, the script is empty; a value refusal leaves the same.
  const MemoryRun width = runInMemory(exampleWith(2, "1500.5"), layers);
  ASSERT_EQ(width.pass.refusal, Refusal::Width);
  ASSERT_TRUE(endsAfterEntitiesOpening(width.dxf));

  for (int i = 0; i < kDesignFieldCount; ++i) {
    const DesignField& f = designFields()[static_cast<std::size_t>(i)];
    for (const int sign : {1, -1}) {
      const std::string at = sign > 0 ? "1000000" : "-1000000";
      const WallDesign d = readDesign(exampleWith(i, at));
      EXPECT_EQ(designValue(d, i), sign * 1e6) << f.name;
      EXPECT_TRUE(withinValueBound(d)) << f.name << " " << at;

      // "%d" would stop at a point: a count is one past the bound.
      const std::string past = f.integer ? (sign > 0 ? "1000001" : "-1000001")
                                         : (sign > 0 ? "1000000.5" : "-1000000.5");
      const std::string text = exampleWith(i, past);
      EXPECT_EQ(designValue(readDesign(text), i), std::stod(past)) << f.name;
      // Toe, stem and heel add up to the width, stem and footing to the
      // height: a large one of those is refused by its limit first.
      const Refusal expected = sign > 0 && i < 3   ? Refusal::Width
                               : sign > 0 && i < 5 ? Refusal::Height
                                                   : Refusal::Values;
      const MemoryRun run = runInMemory(text, layers);
      EXPECT_EQ(run.pass.refusal, expected) << f.name << " " << past;
      EXPECT_EQ(run.status, kExitLimit);
      EXPECT_EQ(run.message, refusalMessage(expected));
      EXPECT_TRUE(run.dxf == width.dxf) << f.name << " " << past;
      EXPECT_EQ(run.script, "");
    }
  }
  EXPECT_EQ(std::string(refusalMessage(Refusal::Values)), "入力値の制限を超えています。");
}

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// The sheet drawn into two buffers with a limit each, as drawSheet leaves them.
struct LimitedPass {
  SheetPass pass;
  std::string dxf;
  std::string script;
};

LimitedPass drawWithLimits(std::uint64_t dxfLimit, std::uint64_t scriptLimit) {
  LimitedPass out;
  StringSink dxfSink(out.dxf), scriptSink(out.script);
  OutputBuffer dxf(dxfSink, dxfLimit), script(scriptSink, scriptLimit);
  out.pass = drawSheet(exampleDesignText(), exampleLayersText(), dxf, script);
  return out;
}

// The pass counts the entities as it writes them; read back pair by pair,
// the file holds as many records between ENTITIES and ENDSEC.
TEST(SheetPass, CountsTheEntitiesTheFileHolds) {
  auto recordsIn = [](const std::string& dxf) {
    const std::vector<std::string> l = testing::lines(dxf);
    long long count = 0;
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < l.size(); i += 2) {
      if (l[i] == "2" && l[i + 1] == "ENTITIES") inEntities = true;
      if (l[i] != "0" || !inEntities) continue;
      if (l[i + 1] == "ENDSEC") break;
      ++count;
    }
    return count;
  };
  const MemoryRun example = runInMemory(exampleDesignText(), exampleLayersText());
  ASSERT_EQ(example.status, kExitOk);
  EXPECT_GT(example.pass.entities, 1000);
  EXPECT_EQ(example.pass.entities, recordsIn(example.dxf));
  const MemoryRun refused = runInMemory(exampleWith(2, "1500.5"), exampleLayersText());
  EXPECT_EQ(refused.pass.entities, 0);
}

TEST(OutputBound, AFileOfExactlyTheLimitPassesOneByteMoreIsRefused) {
  const MemoryRun complete = runInMemory(exampleDesignText(), exampleLayersText());
  ASSERT_EQ(complete.status, kExitOk);
  const std::uint64_t dxfSize = complete.dxf.size();
  const std::uint64_t scriptSize = complete.script.size();
  ASSERT_GT(dxfSize, scriptSize);

  struct Case {
    std::uint64_t dxfLimit;
    std::uint64_t scriptLimit;
    Refusal expected;
  };
  const Case cases[] = {
      {dxfSize, scriptSize, Refusal::None},
      {dxfSize - 1, kNoLimit, Refusal::Output},
      {kNoLimit, scriptSize - 1, Refusal::Output},
      {dxfSize - 1, scriptSize - 1, Refusal::Output},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "limits " << c.dxfLimit << " / " << c.scriptLimit);
    const LimitedPass run = drawWithLimits(c.dxfLimit, c.scriptLimit);
    EXPECT_EQ(run.pass.refusal, c.expected);
    if (c.expected == Refusal::None) {
      EXPECT_TRUE(run.dxf == complete.dxf);
      EXPECT_TRUE(run.script == complete.script);
    } else {
      // Nothing past the limit reached either file.
      EXPECT_LE(run.dxf.size(), c.dxfLimit);
      EXPECT_LE(run.script.size(), c.scriptLimit);
    }
  }
}

TEST(OutputBound, ARefusedRunLeavesBothFilesEmptyWhereverTheLimitFalls) {
  const MemoryRun complete = runInMemory(exampleDesignText(), exampleLayersText());
  ASSERT_EQ(complete.status, kExitOk);
  const std::uint64_t dxfSize = complete.dxf.size();
  const std::uint64_t scriptSize = complete.script.size();
  // Within the head, on either side of the buffers' 64 KiB blocks, at the
  // script's size, and one byte short of the DXF's.
  for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{65535},
                                    std::uint64_t{65536}, std::uint64_t{65537}, scriptSize - 1,
                                    scriptSize, dxfSize - 1}) {
    const MemoryRun run = runInMemory(exampleDesignText(), exampleLayersText(), {}, limit);
    EXPECT_EQ(run.pass.refusal, Refusal::Output) << limit;
    EXPECT_EQ(run.status, kExitLimit) << limit;
    EXPECT_EQ(run.message, "出力の制限を超えています。") << limit;
    EXPECT_EQ(run.dxf, "") << limit;
    EXPECT_EQ(run.script, "") << limit;
  }
  const MemoryRun exact = runInMemory(exampleDesignText(), exampleLayersText(), {}, dxfSize);
  EXPECT_EQ(exact.status, kExitOk);
  EXPECT_TRUE(exact.dxf == complete.dxf && exact.script == complete.script);
}

// A scratch folder with the example's two input files.
class ExampleFolder {
 public:
  ExampleFolder() {
    char name[] = "/tmp/twall-driver-XXXXXX";
    path_ = mkdtemp(name);
    for (const char* file : {"tempoT.dat", "GasouT.dat"}) {
      write(file, testing::readFile(testing::examplePath(file)));
    }
  }
  ~ExampleFolder() {
    for (const char* file : {"tempoT.dat", "GasouT.dat", "Twall.dxf", "tempoT.scr"}) {
      std::remove((path_ + "/" + file).c_str());
    }
    rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string read(const char* file) const { return testing::readFile(path_ + "/" + file); }
  void write(const char* file, const std::string& bytes) const {
    std::FILE* f = std::fopen((path_ + "/" + file).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

 private:
  std::string path_;
};

// One whole run in the folder; returns its status and what it printed.
std::pair<int, std::string> runIn(const ExampleFolder& folder, std::uint64_t limit) {
  std::FILE* console = std::tmpfile();
  const int status = runInDirectory(folder.path(), console, {}, limit);
  std::rewind(console);
  std::string printed;
  char block[256];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, console)) > 0) printed.append(block, n);
  std::fclose(console);
  return {status, printed};
}

TEST(OutputBound, ARefusedRunInAFolderEmptiesBothFiles) {
  const MemoryRun complete = runInMemory(exampleDesignText(), exampleLayersText());
  const std::uint64_t dxfSize = complete.dxf.size();
  ExampleFolder folder;

  EXPECT_EQ(runIn(folder, dxfSize), std::make_pair(0, std::string()));
  EXPECT_EQ(folder.read("Twall.dxf").size(), dxfSize);
  EXPECT_TRUE(folder.read("Twall.dxf") == complete.dxf);
  EXPECT_TRUE(folder.read("tempoT.scr") == complete.script);

  // The files the run before left are emptied, not kept or cut short.
  EXPECT_EQ(runIn(folder, dxfSize - 1),
            std::make_pair(1, toCp932("出力の制限を超えています。") + "\r\n"));
  EXPECT_EQ(folder.read("Twall.dxf"), "");
  EXPECT_EQ(folder.read("tempoT.scr"), "");

  // A value refusal leaves the opening of the DXF and an empty script.
  folder.write("tempoT.dat", exampleWith(kDesignFieldCount - 1, "1000001"));
  EXPECT_EQ(runIn(folder, kOutputLimit),
            std::make_pair(1, toCp932("入力値の制限を超えています。") + "\r\n"));
  const std::string dxf = folder.read("Twall.dxf");
  EXPECT_EQ(dxf, complete.dxf.substr(0, dxf.size()));
  EXPECT_TRUE(endsAfterEntitiesOpening(dxf));
  EXPECT_EQ(folder.read("tempoT.scr"), "");
}

}  // namespace
}  // namespace twall

namespace twall {
namespace {

// What a command line prints on both streams, and its status.
struct CommandOutcome {
  int status;
  std::string out, err;
};

std::string drain(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char block[4096];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return text;
}

CommandOutcome runCommand(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = runCommandLine(args, out, err);
  return {status, drain(out), drain(err)};
}

TEST(CommandLine, AWrongArgumentGetsOneLineSayingWhatAndHow) {
  const std::string example = std::string(TWALL_SOURCE_DIR) + "/examples/basic";
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"plot"}, "no command \"plot\""},
      {{"draw", "--heading"}, "no option \"--heading\""},
      {{"draw", "--header", "--header"}, "--header given twice"},
      {{"draw", "--header=yes"}, "--header takes no value"},
      {{"check", "--lang"}, "--lang needs ja|en"},
      {{"check", "--format", "xml"}, "--format takes text|json, not \"xml\""},
      {{"check", "--format=xml"}, "--format takes text|json, not \"xml\""},
      {{"svg", example, example, "-o", "x.svg"}, "-o names one file, and each of several folders gets its own"},
      {{"draw", example, example, "-j", "0"}, "-j takes a number of folders from 1 to 1024, not \"0\""},
      {{"--version", "x"}, "--version takes no argument"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = runCommand(c.args);
    EXPECT_EQ(o.status, 64) << c.reason;
    EXPECT_EQ(o.out, "") << c.reason;
    EXPECT_EQ(o.err.find("twall: " + std::string(c.reason)), 0u) << o.err;
    EXPECT_NE(o.err.find("; usage: twall"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
  }
}

TEST(CommandLine, AFolderThatIsNotOneGets66) {
  const std::string file = std::string(TWALL_SOURCE_DIR) + "/examples/basic/tempoT.dat";
  EXPECT_EQ(runCommand({"draw", "/no/such/folder"}).err, "twall draw: no such folder: /no/such/folder\n");
  EXPECT_EQ(runCommand({"svg", file}).err, "twall svg: not a folder: " + file + "\n");
  EXPECT_EQ(runCommand({"quantities", file}).status, 66);
}

TEST(CommandLine, HelpAndVersionAreUtf8WithLineFeeds) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"draw", "--help"}, {"help", "check"}, {"--version"}}) {
    const CommandOutcome o = runCommand(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(o.out.empty());
    EXPECT_EQ(o.out.find('\r'), std::string::npos);
    EXPECT_EQ(o.err, "");
  }
  EXPECT_NE(runCommand({"quantities", "--help"}).out.find("(default csv)"), std::string::npos);
}

// The statuses a help text lists: its lines "  N   text".
std::vector<int> listedStatuses(const std::string& help) {
  std::vector<int> statuses;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 2 && line.rfind("  ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) {
      statuses.push_back(std::atoi(line.c_str()));
    }
  }
  return statuses;
}

// twall --help lists each status of the table once, smallest first; check
// --help lists only statuses of the table, which a run over several folders
// compares as numbers.
TEST(CommandLine, HelpListsTheStatusesOfTheOneTable) {
  std::vector<int> table;
  for (const ExitStatusRow& row : kExitStatuses) {
    EXPECT_TRUE(table.empty() || row.status > table.back()) << row.name;
    table.push_back(row.status);
  }
  EXPECT_EQ(listedStatuses(runCommand({"--help"}).out), table);
  const std::vector<int> check = listedStatuses(runCommand({"check", "--help"}).out);
  EXPECT_EQ(check, (std::vector<int>{kExitOk, kExitLimit, kExitUsage, kExitNoInput, kExitCantCreate}));
  for (int status : check) {
    EXPECT_NE(std::find(table.begin(), table.end(), status), table.end()) << status;
  }
}

TEST(CommandLine, QuantitiesAndSvgGoToStandardOutputForADash) {
  const std::string example = std::string(TWALL_SOURCE_DIR) + "/examples/basic";
  const CommandOutcome csv = runCommand({"quantities", example, "-o", "-"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, runCommand({"quantities", example}).out);
  const CommandOutcome svg = runCommand({"svg", example, "-o", "-"});
  EXPECT_EQ(svg.status, 0);
  EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u);
}

}  // namespace
}  // namespace twall

namespace twall {
namespace {

// A folder, a file or an argument as it may be named: an escape sequence
// that retitles a terminal, a bell, a carriage return that would overwrite
// the line, a tab, DEL, and a cp932 lead byte that begins no UTF-8.
const std::string kOddName = "w\x1b]0;T\x07\r\t\x7f\x93";
// Each of those bytes as \xNN, as the checker's findings show them.
const std::string kOddShown = "w\\x1B]0;T\\x07\\x0D\\x09\\x7F\\x93";
// The same inside a JSON string, its backslashes escaped.
const std::string kOddJson = "w\\\\x1B]0;T\\\\x07\\\\x0D\\\\x09\\\\x7F\\\\x93";

// Whether a stream holds a control byte other than the line ends it may:
// LF, and CR LF where "crlf" (a CSV).
bool holdsControlByte(std::string text, bool crlf) {
  if (crlf) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  }
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\n') || b == 0x7f;
  });
}

TEST(CommandLine, EveryNameItPrintsShowsItsControlBytesEscaped) {
  const testing::Scratch s;
  const std::string good = s.dir + "/good" + kOddName;
  const std::string garbled = s.dir + "/garbled" + kOddName;
  const std::string empty = s.dir + "/empty" + kOddName;
  const std::string missing = s.dir + "/missing" + kOddName;
  const std::string noLengths = s.dir + "/none" + kOddName + ".csv";
  const std::string lengths = s.dir + "/lengths" + kOddName + ".csv";
  for (const std::string& dir : {good, garbled, empty}) std::filesystem::create_directory(dir);
  const std::string design = testing::readFile(testing::examplePath("tempoT.dat"));
  const std::string layers = testing::readFile(testing::examplePath("GasouT.dat"));
  s.write("good" + kOddName + "/tempoT.dat", design);
  s.write("good" + kOddName + "/GasouT.dat", layers);
  // Reading stops at the first value, as the checker says at 1:1.
  s.write("garbled" + kOddName + "/tempoT.dat", "abc" + design.substr(design.find(',')));
  s.write("garbled" + kOddName + "/GasouT.dat", layers);
  s.write("lengths" + kOddName + ".csv", "elsewhere,1\n");
  const std::string shown = s.dir + "/";
  const std::string goodShown = shown + "good" + kOddShown;
  const std::string garbledShown = shown + "garbled" + kOddShown;
  const std::string emptyShown = shown + "empty" + kOddShown;
  const std::string missingShown = shown + "missing" + kOddShown;
  const std::string badOutput = missing + "/out.x";
  const std::string badShown = missingShown + "/out.x";

  const struct {
    std::vector<std::string> args;
    bool onOut;  // the name is shown on standard output, else on the error stream
    std::string shown;
  } cases[] = {
      {{"draw", missing}, false, "twall draw: no such folder: " + missingShown + "\n"},
      {{"draw", good, missing}, false, missingShown + ": no such folder\n"},
      {{"check", good, missing}, false, missingShown + ": no such folder\n"},
      {{"check", empty}, false, "twall check: cannot read " + emptyShown + "/tempoT.dat: no such file\n"},
      {{"check", garbled}, true, garbledShown + "/tempoT.dat:1:1: "},
      {{"check", garbled, "--format", "json"}, true,
       "\"file\": \"" + shown + "garbled" + kOddJson + "/tempoT.dat\""},
      {{"svg", garbled, "-o", s.dir + "/picture.svg"}, false,
       "twall svg: " + garbledShown + "/tempoT.dat is not read as written from line 1 on; twall check " +
           garbledShown + " says why\n"},
      {{"svg", good, "-o", badOutput}, false, "twall svg: cannot write " + badShown + "\n"},
      {{"ifc", good, "-o", badOutput}, false, "twall ifc: cannot write " + badShown + "\n"},
      {{"quantities", good, "-o", badOutput}, false, "twall quantities: cannot write " + badShown + "\n"},
      {{"quantities", good, good, "-o", badOutput}, false,
       "twall quantities: cannot write " + badShown + "\n"},
      {{"quantities", good, "--length", noLengths}, false,
       "twall quantities: cannot read " + shown + "none" + kOddShown + ".csv: no such file\n"},
      {{"quantities", good, "--length", lengths}, false,
       "twall quantities: " + shown + "lengths" + kOddShown + ".csv gives no length for " + goodShown + "\n"},
      {{"quantities", good, missing}, true, "\r\n" + missingShown + ",wall,,status,,66\r\n"},
      {{"quantities", good, missing}, false, missingShown + ": no such folder\n"},
      {{"quantities", good, missing, "--format", "json"}, true,
       "{\"wall\": \"" + shown + "missing" + kOddJson + "\", \"status\": 66"},
      {{"plot" + kOddName}, false, "twall: no command \"plot" + kOddShown + "\"; usage: "},
      {{"draw", "--x" + kOddName}, false, "twall: no option \"--x" + kOddShown + "\"; usage: "},
      {{"check", "--format", kOddName}, false,
       "twall: --format takes text|json, not \"" + kOddShown + "\"; usage: "},
      {{"draw", good, good, "-j", kOddName}, false,
       "twall: -j takes a number of folders from 1 to 1024, not \"" + kOddShown + "\"; usage: "},
      {{"pdf", empty}, false, "twall pdf: cannot read " + emptyShown + "/tempoT.dat: no such file\n"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = runCommand(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    if (c.args[0] == "pdf" && o.status == kExitUnavailable) {
      std::printf("skipped pdf: this build has no PDF writer\n");
      continue;
    }
    EXPECT_FALSE(holdsControlByte(o.err, false)) << what << ": " << ::testing::PrintToString(o.err);
    EXPECT_FALSE(holdsControlByte(o.out, c.args[0] == "quantities")) << what;
    const std::string& stream = c.onOut ? o.out : o.err;
    EXPECT_NE(stream.find(c.shown), std::string::npos)
        << what << "\n" << ::testing::PrintToString(stream.substr(0, 400));
  }
}

TEST(CommandLine, AFolderAndItsFileAreJoinedByOneSlash) {
  const struct {
    const char* dir;
    const char* joined;
  } joins[] = {
      {"", "tempoT.dat"},
      {"/", "/tempoT.dat"},
      {"walls/No1", "walls/No1/tempoT.dat"},
      {"walls/No1/", "walls/No1/tempoT.dat"},
  };
  for (const auto& j : joins) {
    Invocation call;
    call.dir = j.dir;
    EXPECT_EQ(call.inDir("tempoT.dat"), j.joined) << j.dir;
  }
  // The folder as a shell completes it, with its slash.
  const testing::Scratch s;
  std::filesystem::create_directory(s.dir + "/No1");
  std::filesystem::create_directory(s.dir + "/No2");
  s.write("No1/tempoT.dat", "abc");
  s.write("No1/GasouT.dat", testing::readFile(testing::examplePath("GasouT.dat")));
  const CommandOutcome one = runCommand({"check", s.dir + "/No1/"});
  EXPECT_EQ(one.out.rfind(s.dir + "/No1/tempoT.dat:1:1: error: ", 0), 0u) << one.out;
  const CommandOutcome two = runCommand({"check", s.dir + "/No1/", s.dir + "/No2/"});
  EXPECT_EQ(two.out.rfind(s.dir + "/No1/tempoT.dat:1:1: error: ", 0), 0u) << two.out;
  EXPECT_NE(two.err.find(s.dir + "/No2/: cannot read " + s.dir + "/No2/tempoT.dat: no such file\n"),
            std::string::npos)
      << two.err;
}

}  // namespace
}  // namespace twall
