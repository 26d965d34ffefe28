// twall check: each finding shown by a small fault in the example, at its
// line and column; the sound example and fitted random walls get none; the
// texts in both languages, the JSON, the exit statuses, and the reading
// records that the findings are placed by.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "design/design_fields.h"
#include "design/wall_design.h"
#include "checker/check.h"
#include "driver/commands.h"
#include "driver/run.h"
#include "model/model_view.h"
#include "model/wall_model.h"
#include "output/json.h"
#include "output/layer_table.h"
#include "sheet/sheet_pass.h"
#include "tests/check_cases.h"
#include "tests/command_fixture.h"
#include "tests/sheet_fixture.h"
#include "tools/fuzz/fuzz_entries.h"

namespace twall {
namespace {

using testing::examplePath;
using testing::readFile;
using slips::describe;

std::string exampleDesignText() { return readFile(examplePath("tempoT.dat")); }
std::string exampleLayersText() { return readFile(examplePath("GasouT.dat")); }

// The file's lines without their CR LF, and back.
std::vector<std::string> splitLines(const std::string& text) { return testing::lines(text); }
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The example design with some of its lines (numbered from 1) replaced.
std::string exampleWith(const std::vector<std::pair<int, std::string>>& edits) {
  std::vector<std::string> lines = splitLines(exampleDesignText());
  for (const auto& [line, text] : edits) lines.at(static_cast<std::size_t>(line - 1)) = text;
  return joinLines(lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string layersWith(const std::string& from, const std::string& to) {
  return replaced(exampleLayersText(), from, to);
}

struct Expected {
  InputFile file;
  int line;
  int column;
  Severity severity;
  std::string code;
  std::string key = {};  // the message, where the code has more than one
};

struct Case {
  std::string name;
  std::string design;
  std::string layers;
  std::vector<Expected> expected;
  std::uint64_t limit = kOutputLimit;
};

constexpr InputFile D = InputFile::Design;
constexpr InputFile L = InputFile::Layers;
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// The example with W5's four lines written twice: every line is read, and
// the tie line's pattern meets W5's zone count.
std::string exampleWithW5Twice() {
  std::vector<std::string> lines = splitLines(exampleDesignText());
  lines.insert(lines.begin() + 49, lines.begin() + 45, lines.begin() + 49);
  return joinLines(lines);
}

// One fault each, with where the drafter finds it, and sound designs that
// get nothing. Columns are counted in the edited line: "250 ,250,0,0,0" has
// its blank in column 4.
std::vector<Case> cases() {
  const std::string design = exampleDesignText();
  const std::string layers = exampleLayersText();
  std::vector<std::string> first20 = splitLines(design);
  first20.resize(20);
  return {
      // ---- reading ----
      {"blank before a comma",
       exampleWith({{16, "250 ,250,0,0,0"}}),
       layers,
       {{D, 16, 4, E, "blank-before-comma"}}},
      {"letter inside a number",
       exampleWith({{16, "250,2x0,0,0,0"}}),
       layers,
       {{D, 16, 6, E, "reading-stopped"}}},
      {"letter for a number",
       exampleWith({{16, "250,x,0,0,0"}}),
       layers,
       {{D, 16, 5, E, "reading-stopped"}}},
      {"number missing between commas",
       exampleWith({{11, "13,,0,0,0"}}),
       layers,
       {{D, 11, 4, E, "reading-stopped"}}},
      {"a sixth value",
       exampleWith({{11, "13,13,0,0,0,0"}}),
       layers,
       {{D, 11, 12, E, "reading-stopped"}}},
      {"decimal in a diameter",
       exampleWith({{11, "13.5,13,0,0,0"}}),
       layers,
       {{D, 11, 3, E, "decimal-in-integer"}}},
      {"count beyond 32 bits",
       exampleWith({{9, "99999999999,0,0,0,0"}}),
       layers,
       {{D, 9, 1, E, "reading-out-of-step"}}},
      {"file cut after line 20", joinLines(first20), layers, {{D, 21, 1, E, "reading-stopped"}}},
      {"line 1 without the heel",
       exampleWith({{1, "600,400"}}),
       layers,
       {{D, 1, 8, E, "line-short"}}},
      {"tie line without its spare value",
       exampleWith({{50, "13,13,4"}}),
       layers,
       {{D, 50, 8, W, "line-short"}}},
      // What follows a whole tie line is never read and changes nothing.
      {"a line after the tie line", design + "5\r\n", layers, {}},
      {"a fifth value on the tie line", exampleWith({{50, "13,13,4,0,5"}}), layers, {}},
      {"a note after the tie line", design + "checked 2024\r\n\x1A", layers, {}},
      {"a group written twice",
       exampleWithW5Twice(),
       layers,
       {{D, 50, 2, E, "line-short", "line-short.lines-left-over"}}},

      // ---- the driver's limits and the drawing pass ----
      {"width over 2500",
       exampleWith({{1, "600,400,1600"}}),
       layers,
       {{D, 1, 9, E, "width-limit"}}},
      {"height over 3500", exampleWith({{2, "3100,500"}}), layers, {{D, 2, 1, E, "height-limit"}}},
      {"value past the bound",
       exampleWith({{3, "1000,1000000.5"}}),
       layers,
       {{D, 3, 6, E, "value-bound"}}},
      // Drawn, but its stem elevation and footing plan reach far past their places.
      {"value at the bound", exampleWith({{3, "1000,1000000"}}), layers,
       {{D, 3, 6, W, "strip-past-place"}, {D, 3, 6, W, "strip-past-place"}}},
      // Nothing is drawn: that the W2 bars would also overrun their strip
      // is not said.
      {"runaway W2 count",
       exampleWith({{37, "100000,0,0,0,0"}}),
       layers,
       {{D, 37, 1, E, "output-bound"}},
       1 << 20},
      {"a count of 5000000",
       exampleWith({{21, "2,5000000,1,2,2"}}),
       layers,
       {{D, 21, 3, E, "value-bound"}}},
      {"width over 2500 and W3 above the stem",
       exampleWith({{1, "600,400,1600"}, {41, "9,9,0,0,0"}}),
       layers,
       {{D, 1, 9, E, "width-limit"}}},
      {"a sheet larger than the bound", design, layers, {{D, 0, 0, E, "output-bound"}}, 100000},
      {"runaway layer count",
       design,
       layersWith("9\r\n", "100000000\r\n"),
       {{L, 1, 1, E, "output-bound"}}},

      // ---- dimensions and covers ----
      {"negative stem",
       exampleWith({{1, "600,-400,1400"}}),
       layers,
       {{D, 1, 5, E, "dimension-not-positive"}}},
      {"front cover 0",
       exampleWith({{4, "100,100,0,70,100,100"}}),
       layers,
       {{D, 4, 9, E, "cover-not-positive"}}},
      {"footing covers fill the footing",
       exampleWith({{4, "100,450,70,70,100,100"}}),
       layers,
       {{D, 4, 5, E, "cover-footing"}}},
      // A back cover of more than 150 would also start the section's rows of
      // F4 and F6 dots too far towards the heel.
      {"stem covers fill the stem",
       exampleWith({{4, "100,100,300,100,100,100"}}),
       layers,
       {{D, 4, 9, E, "cover-stem"}}},
      {"top cover above the stem",
       exampleWith({{5, "3000"}}),
       layers,
       {{D, 5, 1, E, "cover-stem-top"}}},
      {"front second cover across the stem",
       exampleWith({{4, "100,100,70,70,400,100"}}),
       layers,
       {{D, 4, 15, E, "cover-front-second"}}},
      {"back second cover across the stem",
       exampleWith({{4, "100,100,70,70,100,450"}}),
       layers,
       {{D, 4, 19, E, "cover-back-second"}}},

      // ---- diameters ----
      {"F1 of D20", exampleWith({{7, "20,0,0,0,0"}}), layers, {{D, 7, 1, E, "diameter-unknown"}}},
      {"F4 zone 2 of diameter 0",
       exampleWith({{19, "13,0,13,13,13"}}),
       layers,
       {{D, 19, 4, E, "zone-diameter-zero"}}},
      {"F4 zone 3 of D20",
       exampleWith({{19, "13,13,20,13,13"}}),
       layers,
       {{D, 19, 7, E, "zone-diameter-unknown"}}},
      {"F2 zone 2 of D20",
       exampleWith({{11, "13,20,0,0,0"}}),
       layers,
       {{D, 11, 4, W, "zone-diameter-ignored"}}},

      // ---- zones ----
      {"F4 without zones", exampleWith({{18, "0"}}), layers, {{D, 18, 1, E, "zone-count-none"}}},
      {"F4 with seven zones", exampleWith({{18, "7"}}), layers, {{D, 18, 1, W, "zone-count-over"}}},
      // Only F4 and F6 draw by their zone counts.
      {"F1 with zone count 0", exampleWith({{6, "0"}}), layers, {}},
      {"F3 with zone count 9", exampleWith({{14, "9"}}), layers, {}},
      {"F6 zone 5 beyond its zone count",
       exampleWith({{26, "4"}}),
       layers,
       {{D, 29, 9, W, "zone-beyond-count"}}},
      {"W4 above the stem",
       exampleWith({{45, "9,5,0,0,0"}}),
       layers,
       {{D, 45, 3, E, "zone-above-stem"}}},
      {"F1 past the back strip",
       exampleWith({{9, "5,0,0,0,0"}}),
       layers,
       {{D, 9, 1, E, "zone-past-strip"}}},
      // The plan lays F4 from the toe end: 70 + 400 + 500 + 250 + 500 + 800
      // = 2520 past 2400.
      {"F4 past the heel end",
       exampleWith({{21, "2,2,1,2,4"}}),
       layers,
       {{D, 21, 9, E, "zone-past-footing", "zone-past-footing"}}},
      // The section draws F4's zones 2 to 4 from the front face of the stem
      // plus the back cover: -200 + 70 + 400 + 500 + 250 + 4 x 250 = 2020,
      // past the heel end at 1600; the plan's 70 + 2150 stays short of 2400.
      {"F4 dots past the heel end in the section",
       exampleWith({{21, "2,2,1,4,0"}}),
       layers,
       {{D, 21, 7, W, "section-row", "section-row.f4"}}},
      // F6's zone 5 carries one dot more: -800 + 70 + 2250 + 200 = 1720,
      // past 1600, where the plan's 70 + 2250 stays short of 2400.
      {"F6 zone 5's last dot past the heel end",
       exampleWith({{29, "2,2,1,2,3"}}),
       layers,
       {{D, 29, 9, W, "section-row", "section-row.f6"}}},
      // Without a diameter the section leaves zone 4 out, and zone 3 ends at
      // -130 + 400 + 500 + 250 = 1020.
      {"F4 zone 4 of diameter 0 needs no room",
       exampleWith({{19, "13,13,13,0,13"}, {21, "2,2,1,4,0"}}),
       layers,
       {{D, 19, 10, E, "zone-diameter-zero"}}},
      {"F4 zone 2 of pitch 0",
       exampleWith({{20, "200,0,250,250,200"}}),
       layers,
       {{D, 20, 5, E, "pitch-not-positive"}}},
      {"F4 zone 2 of -2 spacings",
       exampleWith({{21, "2,-2,1,2,2"}}),
       layers,
       {{D, 21, 3, E, "count-negative"}}},
      {"F1 pitch 200",
       exampleWith({{8, "200,0,0,0,0"}}),
       layers,
       {{D, 8, 1, E, "f1-pitch-no-ties"}}},

      // ---- the layer file ----
      {"linetype 7",
       design,
       layersWith("6 3 0.0 D-BMK", "6 7 0.0 D-BMK"),
       {{L, 6, 3, E, "linetype-unknown"}}},
      {"colour 0",
       design,
       layersWith("6 3 0.0 D-BMK", "0 3 0.0 D-BMK"),
       {{L, 6, 1, W, "layer-colour-range"}}},
      {"thickness past the value bound",
       design,
       layersWith("6 3 0.0 D-BMK", "6 3 1e308 D-BMK"),
       {{L, 6, 5, E, "layer-thickness-bound"}}},
      {"thickness at the value bound",
       design,
       layersWith("6 3 0.0 D-BMK", "6 3 -1000000 D-BMK"),
       {}},
      {"a control byte in a layer name",
       design,
       layersWith("9\r\n", "10\r\n") + "7 1 0.0 X\x1b[2JY\r\n",
       {{L, 11, 10, W, "layer-name-control"}}},
      {"D-STR twice",
       design,
       layersWith("9\r\n", "10\r\n") + "1 1 0.0 D-STR\r\n",
       {{L, 11, 9, W, "layer-duplicate"}}},
      {"count beyond the lines",
       design,
       layersWith("9\r\n", "12\r\n"),
       {{L, 1, 1, E, "layer-count-exceeds"}}},
      {"count short of a needed layer",
       design,
       layersWith("9\r\n", "8\r\n"),
       {{L, 10, 1, E, "layer-count-short"}}},
      {"count short of a spare layer",
       design,
       layers + "5 1 0.0 D-EXTRA\r\n",
       {{L, 11, 1, W, "layer-count-short"}}},
      {"letter for a linetype",
       design,
       layersWith("6 3 0.0 D-BMK", "6 x 0.0 D-BMK"),
       {{L, 6, 3, E, "layer-read-stopped"}}},
      // The next line's colour is taken for the name: D-BMK is not in the
      // file at all.
      {"layer line without its name",
       design,
       layersWith("6 3 0.0 D-BMK\r\n", "6 3 0.0\r\n"),
       {{L, 6, 8, E, "layer-read-stopped", "layer-read-stopped.missing"}}},
      {"layer line with a fifth value",
       design,
       layersWith("6 3 0.0 D-BMK", "6 3 0.0 D-BMK x"),
       {{L, 6, 15, E, "layer-read-stopped"}}},
      {"no layer count",
       design,
       replaced(layers, "9\r\n", "x\r\n"),
       {{L, 1, 1, E, "layer-count-unread"}}},
      {"no layer file for a refused design",
       exampleWith({{1, "600,400,1600"}}),
       "",
       {{D, 1, 9, E, "width-limit"}, {L, 1, 1, E, "layer-count-unread"}}},
      {"D-BMK not defined",
       design,
       replaced(layersWith("6 3 0.0 D-BMK\r\n", ""), "9\r\n", "8\r\n"),
       {{L, 0, 0, E, "layer-undefined"}}},
  };
}

TEST(Check, EachFaultGetsItsFindingAtItsPlace) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    CheckOptions options;
    options.outputLimit = c.limit;
    const std::vector<Finding> found = checkInputs(c.design, c.layers, options);
    ASSERT_EQ(found.size(), c.expected.size()) << describe(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected& x = c.expected[i];
      EXPECT_EQ(found[i].file, x.file) << describe(found);
      EXPECT_EQ(found[i].line, x.line) << describe(found);
      EXPECT_EQ(found[i].column, x.column) << describe(found);
      EXPECT_EQ(found[i].severity, x.severity) << describe(found);
      EXPECT_EQ(found[i].code, x.code) << describe(found);
      if (!x.key.empty()) {
        EXPECT_EQ(keyText(found[i].key), x.key) << describe(found);
      }
    }
  }
}

TEST(Check, TheExampleHasNothingToSay) {
  EXPECT_EQ(describe(checkInputs(exampleDesignText(), exampleLayersText())), "");
}

// Findings about the reading name what was lost by meaning, and the value
// concerned by its field name.
TEST(Check, ReadingFindingsNameTheValuesLeftZero) {
  const std::vector<Finding> found =
      checkInputs(exampleWith({{16, "250 ,250,0,0,0"}}), exampleLayersText());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(findingText(found[0], Language::English),
            "a blank stands between the number and its comma: remove it; reading stops here, and "
            "these are not read and are drawn as 0: F3 pitches of zones 2 to 5, F3 spacing "
            "counts, all of F4 to W5, the tie line");
  EXPECT_EQ(findingText(found[0], Language::Japanese),
            "数値とカンマの間に空白があります。空白を取り除いてください。ここで読み取りが止まり、次の"
            "項目は読まれず 0 として描かれます：F3のピッチ（区間2～5）、F3の間隔数、F4～W5のすべて、"
            "タイ筋の行");
  // 4 pitches and 5 counts of F3, the 8 groups F4 to W5 of 16, the 4 tie values.
  EXPECT_EQ(found[0].fields.size(), 4u + 5u + 8u * 16u + 4u);
  EXPECT_EQ(found[0].fields.front(), "f3.pitch[2]");
  EXPECT_EQ(found[0].fields.back(), "lastSpare");

  const std::vector<Finding> empty = checkInputs("", exampleLayersText());
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(findingText(empty[0], Language::English),
            "reading stops here (the file ends); these are not read and are drawn as 0: all "
            "dimensions and covers, all of F1 to W5, the tie line");

  const std::vector<Finding> letter =
      checkInputs(exampleWith({{2, "２800,500"}}), exampleLayersText());
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_EQ(findingText(letter[0], Language::English)
                .rfind("'２' is a full-width digit: write 2; reading stops here, and ", 0),
            0u);
  EXPECT_EQ(findingText(letter[0], Language::Japanese)
                .rfind("「２」は全角の数字です。半角の 2 で書いてください。ここで読み取りが", 0),
            0u);
  // The same typed in cp932, as a Japanese editor saves it.
  const std::vector<Finding> cp932 =
      checkInputs(exampleWith({{2, "\x82\x51" "800,500"}}), exampleLayersText());
  ASSERT_EQ(cp932.size(), 1u);
  EXPECT_EQ(findingText(cp932[0], Language::English), findingText(letter[0], Language::English));
}

TEST(Check, ARelationIsReportedAtTheValueToChange) {
  const std::vector<Finding> found =
      checkInputs(exampleWith({{45, "9,5,0,0,0"}}), exampleLayersText());
  ASSERT_EQ(found.size(), 1u);
  // Zone 1 of W4 ends at 400 + 9 x 250 = 2650, zone 2 at 2650 + 5 x 275 = 4025.
  EXPECT_EQ(findingText(found[0], Language::English),
            "in the stem elevation, W4 bars up to zone 2 reach a height of 4025, 725 above the top "
            "of the stem at 3300: bars are drawn above the concrete");
  EXPECT_EQ(found[0].fields.front(), "w4.count[2]");
  const std::set<std::string> fields(found[0].fields.begin(), found[0].fields.end());
  for (const char* f : {"w4.count[1]", "w4.pitch[1]", "w4.pitch[2]", "stemHeight",
                        "footingThickness", "footingTopCover"}) {
    EXPECT_EQ(fields.count(f), 1u) << f;
  }
}

// Zones are judged where the drawings lay them: the horizontal stem bars at
// the heights of the elevation's rows, from the footing's top layer at 400
// against the stem top at 3300; the distribution bars at the plan's lines,
// from the first at -200 - 600 + 70 = -730 against the heel end at 1600,
// 2330 further on.
struct ZoneCase {
  const char* name;
  std::vector<std::pair<int, std::string>> edits;
  const char* code;
  int line;            // where the finding is told
  int column;
  const char* text;    // "" when the bars stay within the concrete
};

TEST(Check, ZonesAreJudgedWhereTheDrawingsLayThem) {
  const ZoneCase cases[] = {
      // Zone 1 ends at 400 + 9 x 250 = 2650, zone 2 at 2650 + 2 x 275 =
      // 3200; zone 3 starts on that last bar, so its three bars reach
      // 3200 + 2 x 300.
      {"W4 zone 3 from zone 2's last bar", {{44, "250,275,300,0,0"}, {45, "9,2,3,0,0"}},
       "zone-above-stem", 45, 5,
       "in the stem elevation, W4 bars up to zone 3 reach a height of 3800, 500 above the top "
       "of the stem at 3300: bars are drawn above the concrete"},
      // Zone 2 has no spacings: zone 3 starts on zone 1's last bar at 2650,
      // and three bars reach 3250, four 3550.
      {"W3 zone 3 of three on zone 1's last bar", {{40, "250,275,300,0,0"}, {41, "9,0,3,0,0"}},
       "zone-above-stem", 0, 0, ""},
      {"W3 zone 3 of four on zone 1's last bar", {{40, "250,275,300,0,0"}, {41, "9,0,4,0,0"}},
       "zone-above-stem", 41, 5,
       "in the stem elevation, W3 bars up to zone 3 reach a height of 3550, 250 above the top "
       "of the stem at 3300: bars are drawn above the concrete"},
      // A negative zone 1 has its own finding; zone 2 is judged from where
      // zone 1 starts: 400 + 12 x 275.
      {"W4 zone 1 negative", {{45, "-3,12,0,0,0"}}, "zone-above-stem", 45, 4,
       "in the stem elevation, W4 bars up to zone 2 reach a height of 3700, 400 above the top "
       "of the stem at 3300: bars are drawn above the concrete"},
      // 400 + 500 + 250 + 500 + 4 x 200 = 2450 from the first line.
      {"F4 zone 5 past the heel end", {{21, "2,2,1,2,4"}}, "zone-past-footing", 21, 9,
       "in the footing plan, F4 bars up to zone 5 take 2450 from the first bar, 120 past the "
       "heel end: bars are drawn outside the concrete"},
      // With a zone count of 3 the plan draws 400 + 500 + 250 and no more.
      {"F4 zones past its zone count", {{18, "3"}, {21, "2,2,1,2,4"}}, "zone-past-footing", 0, 0,
       ""},
      // F6's zone 2 of a pitch below 0 has its own finding; the zones after
      // it are laid on from zone 1's last line: 400 + 250 + 1500 + 400.
      {"F6 zone 2 of a negative pitch", {{28, "200,-250,250,250,200"}, {29, "2,2,1,6,2"}},
       "zone-past-footing", 29, 9,
       "in the footing plan, F6 bars up to zone 5 take 2550 from the first bar, 220 past the "
       "heel end: bars are drawn outside the concrete"},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Finding> found = checkInputs(exampleWith(c.edits), exampleLayersText());
    const auto at = std::find_if(found.begin(), found.end(),
                                 [&](const Finding& f) { return f.code == c.code; });
    if (*c.text == '\0') {
      EXPECT_EQ(at, found.end()) << describe(found);
      continue;
    }
    ASSERT_NE(at, found.end()) << describe(found);
    EXPECT_EQ(at->line, c.line);
    EXPECT_EQ(at->column, c.column);
    EXPECT_EQ(findingText(*at, Language::English), c.text);
  }
}

// A fault whose reading is lost yields the one reading finding, not also
// the faults of the zeros it leaves (F4's diameters of 0, its zone count 0).
TEST(Check, NothingFollowsFromTheZerosOfAStoppedReading) {
  const std::vector<Finding> found =
      checkInputs(exampleWith({{17, "4 ,0,0,0,0"}}), exampleLayersText());
  ASSERT_EQ(found.size(), 1u) << describe(found);
  EXPECT_EQ(found[0].code, "blank-before-comma");
  const std::vector<Finding> layers =
      checkInputs(exampleDesignText(), layersWith("6 3 0.0 D-BMK", "6 x 0.0 D-BMK"));
  ASSERT_EQ(layers.size(), 1u) << describe(layers);
  EXPECT_EQ(findingText(layers[0], Language::English),
            "reading of the layer file stops here ('x' is not part of a number); of the 9 "
            "announced, layers 5 to 9 are written blank or wrong, and the drawing finds no layer "
            "D-BMK, D-TTL-FRAM, D-MTR-TXT, D-MTR-FRAM, D-MTR-MTXT");
}

// A design the bare run refuses is drawn not at all: the refusal is the one
// design finding, said at the value with the field named and the value as
// written.
TEST(Check, ARefusedDesignGetsTheRefusalAlone) {
  const std::vector<Finding> found =
      checkInputs(exampleWith({{21, "2,5000000,1,2,2"}}), exampleLayersText());
  ASSERT_EQ(found.size(), 1u) << describe(found);
  EXPECT_EQ(findingText(found[0], Language::English),
            "F4 spacing count of zone 2 is 5000000, outside -1000000 … 1000000: twall refuses "
            "the design and draws nothing");
  EXPECT_EQ(findingText(found[0], Language::Japanese),
            "F4の間隔数（区間2）が 5000000 で、入力値の制限（-1000000～1000000）を超えるため、図面は"
            "描かれません。");
  EXPECT_EQ(found[0].fields, std::vector<std::string>{"f4.count[2]"});
}

// The section's own rows of dots are measured from where the section starts
// them, and its texts say from where.
TEST(Check, TheSectionsDotsAreMeasuredAsTheSectionDrawsThem) {
  const std::vector<Finding> f4 =
      checkInputs(exampleWith({{21, "2,2,1,4,0"}}), exampleLayersText());
  ASSERT_EQ(f4.size(), 1u) << describe(f4);
  // From the front face of the stem: 70 + 400 + 500 + 250 + 1000 = 2220; the
  // heel end stands 400 + 1400 = 1800 from it. Zones 1 to 4 fit the section
  // within 1800 - 70 = 1730.
  EXPECT_EQ(f4[0].severity, W);
  EXPECT_EQ(findingText(f4[0], Language::English),
            "the cross-section starts the F4 row at the front face of the stem, so its bars up to "
            "zone 4 are drawn 420 past the heel end (the plan and the tables are right); accept "
            "it, or keep F4 zones 1 to 4 (spacings x pitch) within 1730 in all");
  const std::set<std::string> fields(f4[0].fields.begin(), f4[0].fields.end());
  for (const char* f : {"f4.count[4]", "f4.pitch[4]", "f4.count[1]", "stemBackCover",
                        "heelLength", "stemThickness"}) {
    EXPECT_EQ(fields.count(f), 1u) << f;
  }
  EXPECT_EQ(fields.count("f4.count[5]"), 0u);

  const std::vector<Finding> f6 =
      checkInputs(exampleWith({{29, "2,2,1,2,3"}}), exampleLayersText());
  ASSERT_EQ(f6.size(), 1u) << describe(f6);
  // From the toe end: 70 + 2250 + 200 = 2520, the heel end at 2400; the
  // zones fit within 2400 - 70 - 200 = 2130.
  EXPECT_EQ(findingText(f6[0], Language::English),
            "the cross-section draws F6 zones 1 and 5 with one bar more than their spacings, so "
            "its bars up to zone 5 are drawn 120 past the heel end (the plan and the tables are "
            "right); accept it, or keep F6 zones 1 to 5 (spacings x pitch) within 2130 in all");
  EXPECT_EQ(findingText(f6[0], Language::Japanese),
            "断面図では F6 の区間1と区間5を間隔数より1本多く描くため、区間5までの鉄筋がかかと端を "
            "120 超えて描かれます（平面図と表は正しく描かれます）。このままでよければ対応は不要です。"
            "避けるには F6 の区間1～5の長さ（間隔数×ピッチ）の合計を 2130 以下にしてください。");
}

// One of a thing is said in the singular.
TEST(Check, OneOfAThingReadsInTheSingular) {
  const std::vector<Finding> exceeds =
      checkInputs(exampleDesignText(), layersWith("9\r\n", "10\r\n"));
  ASSERT_EQ(exceeds.size(), 1u) << describe(exceeds);
  EXPECT_EQ(findingText(exceeds[0], Language::English),
            "the count announces 10 layers but the file holds 9: the LAYER table gets 1 more "
            "layer without a name");
  EXPECT_EQ(findingText(exceeds[0], Language::Japanese),
            "画層数が 10 件ですが、ファイルには 9 件しかないため、LAYER 表に名前のない画層が 1 "
            "件書かれます。");

  const std::vector<Finding> beyond =
      checkInputs(exampleWith({{26, "4"}, {29, "2,2,1,2,1"}}), exampleLayersText());
  ASSERT_EQ(beyond.size(), 1u) << describe(beyond);
  EXPECT_EQ(findingText(beyond[0], Language::English),
            "zone 5 of F6 has 1 spacing but lies beyond the zone count 4: the footing plan "
            "leaves it out, while the cross-section or the bar tables still count it");

  // Reading stops on the last layer announced.
  const std::vector<Finding> last =
      checkInputs(exampleDesignText(), layersWith("2 1 0.13 D-MTR-MTXT", "2 x 0.13 D-MTR-MTXT"));
  ASSERT_EQ(last.size(), 1u) << describe(last);
  EXPECT_NE(findingText(last[0], Language::English)
                .find("of the 9 announced, layer 9 is written blank or wrong"),
            std::string::npos)
      << describe(last);
}

TEST(Check, TextLinesLookLikeACompilersWithThePathAsGiven) {
  const std::vector<Finding> found =
      checkInputs(exampleWith({{7, "20,0,0,0,0"}}),
                  replaced(layersWith("6 3 0.0 D-BMK\r\n", ""), "9\r\n", "8\r\n"));
  EXPECT_EQ(findingsText(found, "wall/tempoT.dat", "wall/GasouT.dat", Language::English),
            "wall/tempoT.dat:7:1: error: D20 is not in the unit-mass table: F1 weighs 0 kg in "
            "the mass table and the material table\n"
            "wall/GasouT.dat: error: layer D-BMK, which the drawing uses, is not defined: its "
            "entities name a layer the LAYER table does not list and are drawn in the colour and "
            "thickness of the layer used before them\n");
  EXPECT_EQ(
      findingsText(found, "tempoT.dat", "GasouT.dat", Language::Japanese),
      "tempoT.dat:7:1: error: D20 は単位質量表にない径のため、鉄筋質量表と材料表でF1の質量が 0 "
      "kg になります。\n"
      "GasouT.dat: error: 図面で使う画層 D-BMK が定義されていません。その図形は LAYER "
      "表にない画層を参照し、直前の画層の色と厚さで描かれます。\n");
}

// ---- the table of texts ----

std::set<std::string> placeholders(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    names.insert(text.substr(at + 1, text.find('}', at) - at - 1));
  }
  return names;
}

TEST(CheckMessages, BothLanguagesHaveEveryKeyWithTheSameValues) {
  std::set<std::string> keys;
  for (const MessageText& m : checkMessages()) {
    SCOPED_TRACE(m.key);
    EXPECT_TRUE(keys.insert(m.key).second) << "key twice";
    // Only a note that may be left out is empty.
    if (std::string(m.key) != "note.none") {
      EXPECT_STRNE(m.ja, "");
      EXPECT_STRNE(m.en, "");
    }
    EXPECT_EQ(placeholders(m.ja), placeholders(m.en));
  }
}

// A key finds its row by its place: the table holds one row a key, in the
// order of the keys.
TEST(CheckMessages, TheTableHasARowForEachKeyInTheirOrder) {
  const std::vector<MessageText>& table = checkMessages();
  ASSERT_EQ(table.size(), kMessageKeyCount);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(table[i].id), i) << table[i].key;
  }
  EXPECT_STREQ(keyText(MessageKey::NotFixedOrigExists), "not-fixed.orig-exists");
  EXPECT_STREQ(keyText(MessageKey::ReadingStopped), "reading-stopped");
}

// A finding's severity is that of its message's row.
TEST(CheckMessages, EveryFindingTakesTheSeverityOfItsRow) {
  std::vector<Case> all = cases();
  for (const slips::Case& c : slips::faults()) all.push_back({c.name, c.design, c.layers, {}});
  for (const Case& c : all) {
    for (const Finding& f : checkInputs(c.design, c.layers)) {
      EXPECT_EQ(f.severity, messageSeverity(f.key)) << c.name << ": " << keyText(f.key);
      EXPECT_TRUE(f.severity == E || f.severity == W) << keyText(f.key);
    }
  }
  EXPECT_EQ(messageSeverity("no-such-message"), Severity::Part);
}

// Every message a finding can have is shown by a case, and no case leaves
// a key or a value unfilled in either language.
TEST(CheckMessages, EveryFindingMessageHasACaseAndRendersWhole) {
  std::set<std::string> used;
  std::vector<Case> all = cases();
  for (const slips::Case& c : slips::faults()) all.push_back({c.name, c.design, c.layers, {}});
  for (const slips::Case& c : slips::soundVariants()) {
    all.push_back({c.name, c.design, c.layers, {}});
  }
  for (const Case& c : all) {
    CheckOptions options;
    options.outputLimit = c.limit;
    for (const Finding& f : checkInputs(c.design, c.layers, options)) {
      used.insert(keyText(f.key));
      for (Language language : {Language::Japanese, Language::English}) {
        const std::string text = findingText(f, language);
        EXPECT_EQ(text.find('{'), std::string::npos) << c.name << ": " << text;
      }
    }
  }
  for (const MessageText& m : checkMessages()) {
    if (m.severity == E || m.severity == W) {
      EXPECT_EQ(used.count(m.key), 1u) << m.key << " has no case";
    }
  }
}

// The findings the guide quotes, in its words: the first finding of each
// design, whole, or up to where the guide cuts it short.
TEST(CheckMessages, TheFindingsTheGuideQuotesReadAsQuoted) {
  const std::string outside = " is drawn outside the concrete of the section: ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {slips::design({{8, "25 0,0,0,0,0"}}),
       "D 8:3 error blank-in-number: a blank stands inside the number 25 0: write 250 if one "
       "number is meant, or put a comma between two values; reading loses its place here, "},
      {slips::design({{8, "25.0.0,0,0,0,0"}}),
       "D 8:5 error second-point: the number 25.0.0 has a second point: a number holds one "
       "point only; reading loses its place here, "},
      {slips::design({{1, "600400,1400"}}),
       "D 1:4 error comma-missing: 600400 looks like two values run together, and the line "
       "holds one value too few: write 600,400 if two were meant; these are not drawn as "
       "written: toe length, stem thickness, heel length\n"},
      {slips::designWithLinesExchanged(48),
       "D 48:1 warning pitches-counts-exchanged: the W5 pitch line 4,4,0,0,0 reads like counts "
       "and its count line 250,250,0,0,0 like pitches in millimetres: were the two lines "
       "exchanged? "},
      {slips::design({{4, "100,100,70,70,0.07,100"}}),
       "D 4:15 warning value-in-metres: front second cover is 0.07, which reads as 0.07 mm: if "
       "metres were meant, write 70\n"},
      {slips::design({{31, "16,16,0,0,0"}, {32, "250,250,0,0,0"}, {33, "4,4,0,0,0"}}),
       "D 31:4 warning values-not-drawn: W1 draws zone 1 only; these values are not drawn: W1 "
       "diameter of zone 2, W1 pitch of zone 2, W1 spacing count of zone 2\n"},
      {slips::design({{31, "51,0,0,0,0"}}),
       "D 31:1 error bar-outside: W1 (D51)" + outside +
           "its anchored leg reaches 60 past the heel end (the bar's surface, its radius "
           "counted)\n"},
  };
  for (const auto& [design, quoted] : cases) {
    const std::vector<Finding> found = checkInputs(design, exampleLayersText());
    ASSERT_FALSE(found.empty()) << quoted;
    const std::string first = describe({found.front()});
    EXPECT_EQ(first.substr(0, quoted.size()), quoted);
  }
}

// ---- JSON ----

// A strict reader of the JSON the checker writes: objects, arrays, strings,
// numbers, true, false and null, and nothing after the value.
struct Json {
  enum Type { Null, Bool, Number, String, Array, Object } type = Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json& operator[](const std::string& key) const {
    for (const auto& m : members) {
      if (m.first == key) return m.second;
    }
    static const Json none;
    ADD_FAILURE() << "no member " << key;
    return none;
  }
  bool has(const std::string& key) const {
    for (const auto& m : members) {
      if (m.first == key) return true;
    }
    return false;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : t_(text) {}
  bool read(Json& out) {
    if (!value(out)) return false;
    space();
    return i_ == t_.size();
  }

 private:
  void space() {
    while (i_ < t_.size() && std::string(" \n\t\r").find(t_[i_]) != std::string::npos) ++i_;
  }
  bool literal(const char* word) {
    const std::string w(word);
    if (t_.compare(i_, w.size(), w) != 0) return false;
    i_ += w.size();
    return true;
  }
  bool string(std::string& out) {
    if (i_ >= t_.size() || t_[i_] != '"') return false;
    for (++i_; i_ < t_.size(); ++i_) {
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++i_ >= t_.size()) return false;
        const char e = t_[i_];
        if (e == 'u') {
          if (i_ + 4 >= t_.size()) return false;
          out += '?';
          i_ += 4;
        } else if (std::string("\"\\/bfnrt").find(e) != std::string::npos) {
          out += e == 'n' ? '\n' : e;
        } else {
          return false;
        }
      } else {
        out += static_cast<char>(c);
      }
    }
    return false;
  }
  bool value(Json& out) {
    space();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') {
      out.type = Json::Object;
      ++i_;
      space();
      if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
      while (true) {
        space();
        std::string key;
        Json member;
        if (!string(key)) return false;
        space();
        if (i_ >= t_.size() || t_[i_++] != ':') return false;
        if (!value(member)) return false;
        out.members.emplace_back(key, member);
        space();
        if (i_ < t_.size() && t_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < t_.size() && t_[i_++] == '}';
      }
    }
    if (c == '[') {
      out.type = Json::Array;
      ++i_;
      space();
      if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
      while (true) {
        Json item;
        if (!value(item)) return false;
        out.items.push_back(item);
        space();
        if (i_ < t_.size() && t_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < t_.size() && t_[i_++] == ']';
      }
    }
    if (c == '"') {
      out.type = Json::String;
      return string(out.text);
    }
    if (literal("true")) {
      out.type = Json::Bool;
      out.number = 1;
      return true;
    }
    if (literal("false")) {
      out.type = Json::Bool;
      return true;
    }
    if (literal("null")) return true;
    const std::size_t start = i_;
    if (t_[i_] == '-') ++i_;
    if (i_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return false;
    if (t_[i_] == '0') {
      ++i_;
    } else {
      while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (i_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return false;
      while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (i_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return false;
      while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    out.type = Json::Number;
    out.number = std::strtod(t_.substr(start, i_ - start).c_str(), nullptr);
    return true;
  }

  const std::string& t_;
  std::size_t i_ = 0;
};

Json parseJson(const std::string& text) {
  Json out;
  EXPECT_TRUE(JsonReader(text).read(out)) << text.substr(0, 400);
  return out;
}

TEST(CheckJson, TheFindingsOfEveryCaseAreAWellFormedList) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    CheckOptions options;
    options.outputLimit = c.limit;
    const std::vector<Finding> found = checkInputs(c.design, c.layers, options);
    const Json list =
        parseJson(findingsJson(found, "w/tempoT.dat", "w/GasouT.dat", Language::English));
    ASSERT_EQ(list.type, Json::Array);
    ASSERT_EQ(list.items.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Json& o = list.items[i];
      EXPECT_EQ(o["file"].text, found[i].file == D ? "w/tempoT.dat" : "w/GasouT.dat");
      if (found[i].line > 0) {
        EXPECT_EQ(o["line"].number, found[i].line);
        EXPECT_EQ(o["column"].number, found[i].column);
      } else {
        EXPECT_EQ(o["line"].type, Json::Null);
        EXPECT_EQ(o["column"].type, Json::Null);
      }
      EXPECT_EQ(o["severity"].text, found[i].severity == E ? "error" : "warning");
      EXPECT_EQ(o["code"].text, found[i].code);
      EXPECT_EQ(o["text"].text, findingText(found[i], Language::English));
      ASSERT_EQ(o["fields"].items.size(), found[i].fields.size());
      for (std::size_t j = 0; j < found[i].fields.size(); ++j) {
        EXPECT_EQ(o["fields"].items[j].text, found[i].fields[j]);
      }
    }
  }
  EXPECT_EQ(checkFindingsJson(exampleDesignText(), exampleLayersText(), "ja"), "[]\n");
  const Json cut = parseJson(
      checkFindingsJson(exampleWith({{16, "250 ,250,0,0,0"}}), exampleLayersText(), "en"));
  ASSERT_EQ(cut.items.size(), 1u);
  EXPECT_EQ(cut.items[0]["file"].text, "tempoT.dat");
  EXPECT_EQ(cut.items[0]["fields"].items[0].text, "f3.pitch[2]");
}

// The one JSON string writer of the program (the checker's and the
// quantities'): RFC 8259's escapes, and well-formed UTF-8 whatever the bytes.
TEST(CheckJson, StringsAreEscapedAndAlwaysUtf8) {
  auto json = [](std::string_view s) {
    std::string out;
    appendJsonString(out, s);
    return out;
  };
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD for each byte that begins nothing
  EXPECT_EQ(json(""), "\"\"");
  EXPECT_EQ(json("a\"b\\c/"), "\"a\\\"b\\\\c/\"");
  EXPECT_EQ(json(std::string("\n\r\t\b\f\x01\x1f\x7f\0", 9)),
            "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\\u0000\"");
  // U+00E9, U+0800, U+D7FF, U+FFFD and U+10FFFF stand as they are.
  const std::string good = "\xC3\xA9\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBD\xF4\x8F\xBF\xBF";
  EXPECT_EQ(json(good), "\"" + good + "\"");
  EXPECT_EQ(json("断面図"), "\"断面図\"");
  // A stray continuation byte, a sequence cut short, overlong forms, a
  // surrogate and a code point past U+10FFFF.
  EXPECT_EQ(json("a\x83" "b"), "\"a" + bad + "b\"");
  EXPECT_EQ(json("\xE6\x96"), "\"" + bad + bad + "\"");
  EXPECT_EQ(json("\xC0\x80"), "\"" + bad + bad + "\"");
  EXPECT_EQ(json("\xE0\x9F\xBF"), "\"" + bad + bad + bad + "\"");
  EXPECT_EQ(json("\xED\xA0\x80"), "\"" + bad + bad + bad + "\"");
  EXPECT_EQ(json("\xF4\x90\x80\x80"), "\"" + bad + bad + bad + bad + "\"");
  EXPECT_EQ(json("\xF8\x88\x80\x80\x80"), "\"" + bad + bad + bad + bad + bad + "\"");
}

// A layer name that is not UTF-8 (cp932 bytes) still gives UTF-8 output.
TEST(CheckJson, BytesThatAreNotUtf8AreShownAsEscapes) {
  const std::string layers = layersWith("9\r\n", "10\r\n") + "7 9 0.0 \x83\x8c\r\n";
  const std::vector<Finding> found = checkInputs(exampleDesignText(), layers);
  ASSERT_EQ(found.size(), 1u) << describe(found);
  EXPECT_NE(findingText(found[0], Language::English).find("layer \\x83\\x8C is written"),
            std::string::npos);
  parseJson(findingsJson(found, "t", "g", Language::English));
}

TEST(CheckJson, TheDesignAsRead) {
  const Json whole = parseJson(designReadingJson(exampleDesignText()));
  ASSERT_EQ(whole["fields"].items.size(), static_cast<std::size_t>(kDesignFieldCount));
  EXPECT_EQ(whole["stop"].type, Json::Null);
  const Json& toe = whole["fields"].items[0];
  EXPECT_EQ(toe["name"].text, "toeLength");
  EXPECT_EQ(toe["value"].number, 600);
  EXPECT_EQ(toe["offset"].number, 0);
  EXPECT_EQ(toe["length"].number, 3);
  // Line 50 "13,13,4,0": the spare value stands in column 9, and reading
  // ends just past it, before the last CR LF.
  const Json& spare = whole["fields"].items.back();
  EXPECT_EQ(spare["at"]["line"].number, 50);
  EXPECT_EQ(spare["at"]["column"].number, 9);
  EXPECT_EQ(whole["end"].number, exampleDesignText().size() - 2);

  const Json cut = parseJson(designReadingJson(exampleWith({{16, "250 ,250,0,0,0"}})));
  const Json& stop = cut["stop"];
  EXPECT_EQ(stop["line"].number, 16);
  EXPECT_EQ(stop["column"].number, 4);
  EXPECT_EQ(stop["character"].text, " ");
  EXPECT_EQ(stop["reason"].text, "blank-before-comma");
  EXPECT_EQ(stop["field"].text, "f3.pitch[2]");
  const int pitch1 = 14 + 2 * 16 + 6, pitch2 = pitch1 + 1;
  EXPECT_EQ(cut["fields"].items[pitch1]["value"].number, 250);
  EXPECT_FALSE(cut["fields"].items[pitch1].has("reason"));
  EXPECT_EQ(cut["fields"].items[pitch2]["read"].type, Json::Bool);
  EXPECT_EQ(cut["fields"].items[pitch2]["read"].number, 0);
  EXPECT_FALSE(cut["fields"].items[pitch2].has("offset"));
  EXPECT_EQ(cut["fields"].items[pitch2]["reason"].text, "stopped");

  const Json shortLine = parseJson(designReadingJson(exampleWith({{1, "600,400"}})));
  EXPECT_EQ(shortLine["fields"].items[2]["reason"].text, "line-short");
  EXPECT_EQ(shortLine["stop"].type, Json::Null);
}

// ---- the command ----

using testing::CommandResult;
using testing::runCommand;
using testing::Scratch;

TEST(CheckCommand, ExitStatusesAndOutput) {
  Scratch sound, faulty, missing;
  sound.write("tempoT.dat", exampleDesignText());
  sound.write("GasouT.dat", exampleLayersText());
  faulty.write("tempoT.dat", exampleWith({{16, "250 ,250,0,0,0"}}));
  faulty.write("GasouT.dat", exampleLayersText());
  missing.write("tempoT.dat", exampleDesignText());

  const CommandResult quiet = runCommand({"check", sound.dir});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  const CommandResult found = runCommand({"check", faulty.dir, "--lang", "en"});
  EXPECT_EQ(found.status, 1);
  EXPECT_EQ(found.out.rfind(faulty.dir + "/tempoT.dat:16:4: error: a blank stands between", 0),
            0u)
      << found.out;
  EXPECT_EQ(found.out.back(), '\n');
  EXPECT_EQ(found.out.find('\r'), std::string::npos);
  const CommandResult json = runCommand({"check", faulty.dir, "--format", "json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(parseJson(json.out).items.at(0)["code"].text, "blank-before-comma");
  const CommandResult unreadable = runCommand({"check", missing.dir});
  EXPECT_EQ(unreadable.status, kExitNoInput);
  EXPECT_EQ(unreadable.err,
            "twall check: cannot read " + missing.dir + "/GasouT.dat: no such file\n");
  // A folder where a file should be cannot be read either.
  for (const char* name : {"tempoT.dat", "GasouT.dat"}) {
    Scratch folder;
    folder.write("tempoT.dat", exampleDesignText());
    folder.write("GasouT.dat", exampleLayersText());
    const std::string path = folder.dir + "/" + name;
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    const CommandResult result = runCommand({"check", folder.dir});
    EXPECT_EQ(result.status, kExitNoInput) << name;
    EXPECT_EQ(result.out, "") << name;
    EXPECT_EQ(result.err, "twall check: cannot read " + path + ": not a regular file\n");
  }
  EXPECT_EQ(runCommand({"check", sound.dir, "--lang", "fr"}).status, kExitUsage);

  // The check draws into nothing: no file appears beside the inputs.
  for (const Scratch* s : {&sound, &faulty}) {
    EXPECT_FALSE(std::filesystem::exists(s->dir + "/Twall.dxf"));
    EXPECT_FALSE(std::filesystem::exists(s->dir + "/tempoT.scr"));
  }
}

// ---- values the drawing does not draw ----

BarGroup& groupOf(WallDesign& d, int g) {
  BarGroup* groups[] = {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6,
                        &d.w1, &d.w2, &d.w3, &d.w4, &d.w5};
  return *groups[g];
}

// The drawing, the script and the model of a design, as bytes.
std::string drawnBytes(const WallDesign& design) {
  testing::MemorySheet sheet;
  const SheetPass pass =
      drawSheet(design, testing::exampleLayers(), sheet.dxf.buffer(), sheet.script.buffer());
  EXPECT_EQ(pass.refusal, Refusal::None);
  return sheet.dxf.str() + '\0' + sheet.script.str() + '\0' +
         modelViewJson(buildWallModel(pass.drawn, pass.bars), pass.bars);
}

// The zones of each group that some picture or table reads a value of,
// zones 1 to this: F1 its pitch of zone 3 and counts up to 3, F2 counts up
// to 5, F3 the pitch of zone 2, F4 and F6 all five, F5 the count of zone 3,
// W1 zone 1 alone, W2 and W5 two zones, W3 and W4 pitches and counts up to
// 3.
constexpr int kDrawnZones[kBarGroupCount] = {3, 5, 2, 5, 3, 5, 1, 2, 3, 3, 2};

// The zones past those are not drawn: values written there change no byte
// of the drawing, the script or the model, over sound walls of several
// shapes, while a value of the last zone drawn does change them.
TEST(CheckValuesNotDrawn, ValuesPastTheDrawnZonesChangeNoByte) {
  int walls = 0;
  for (const slips::Case& c : slips::soundVariants()) {
    if (c.layers != slips::exampleLayersText() || !c.first.empty()) continue;
    SCOPED_TRACE(c.name);
    const WallDesign sound = readDesign(c.design);
    const std::string bytes = drawnBytes(sound);
    for (int g = 0; g < kBarGroupCount; ++g) {
      const int zones = kDrawnZones[g];
      SCOPED_TRACE(barMark(g));
      if (zones < BarGroup::kZones) {
        WallDesign changed = sound;
        for (int k = zones + 1; k <= BarGroup::kZones; ++k) {
          groupOf(changed, g).diameter[k] = 16;
          groupOf(changed, g).pitch[k] = 150.5;
          groupOf(changed, g).count[k] = 3;
        }
        EXPECT_EQ(drawnBytes(changed) == bytes, true);
      }
      // Every zone drawn given one spacing of 100, then the last of them
      // one more.
      WallDesign filled = sound;
      for (int k = 1; k <= zones; ++k) {
        BarGroup& b = groupOf(filled, g);
        if (b.diameter[k] == 0) b.diameter[k] = b.diameter[1];
        if (b.count[k] == 0) b.count[k] = 1;
        if (b.pitch[k] == 0) b.pitch[k] = 100;
      }
      // F1's zone 3 and F5's only bound how far the ties reach, and F3's
      // zone 2 gives only its pitch: one spacing more there need not show.
      if (g == kGroupF1 || g == kGroupF3 || g == kGroupF5) continue;
      WallDesign more = filled;
      groupOf(more, g).count[zones] += 1;
      EXPECT_EQ(drawnBytes(more) == drawnBytes(filled), false) << "zone " << zones;
    }
    ++walls;
  }
  EXPECT_GE(walls, 10);
}

// A zone count above 5 is read as 5 (F4 and F6, lines 18 and 26), while
// one below it does change the drawing.
TEST(CheckValuesNotDrawn, AZoneCountAboveFiveDrawsAsFive) {
  for (const int line : {18, 26}) {
    SCOPED_TRACE(line);
    const std::string five = drawnBytes(readDesign(slips::design({{line, "5"}})));
    EXPECT_EQ(drawnBytes(readDesign(slips::design({{line, "6"}}))) == five, true);
    EXPECT_EQ(drawnBytes(readDesign(slips::design({{line, "9"}}))) == five, true);
    EXPECT_EQ(drawnBytes(readDesign(slips::design({{line, "4"}}))) == five, false);
  }
}

// A spacing count in the first zone past those is told, at its place, and
// one in the last zone drawn is not.
TEST(CheckValuesNotDrawn, AValuePastTheDrawnZonesIsToldAndNoOtherIs) {
  for (int g = 0; g < kBarGroupCount; ++g) {
    SCOPED_TRACE(barMark(g));
    const int line = 9 + 4 * g;
    auto withCount = [&](int zone) {
      std::vector<std::string> values = {"0", "0", "0", "0", "0"};
      values[0] = "1";
      values[static_cast<std::size_t>(zone - 1)] = "1";
      std::string text;
      for (const std::string& v : values) text += (text.empty() ? "" : ",") + v;
      return checkInputs(slips::design({{line, text}}), slips::exampleLayersText());
    };
    auto told = [](const std::vector<Finding>& found, int line) {
      for (const Finding& f : found) {
        if (f.code == "values-not-drawn") return f.line == line ? 1 : -1;
      }
      return 0;
    };
    const int zones = kDrawnZones[g];
    if (zones < BarGroup::kZones) {
      const std::vector<Finding> found = withCount(zones + 1);
      EXPECT_EQ(told(found, line), 1) << slips::describe(found);
      EXPECT_EQ(found.front().column, 1 + 2 * zones) << slips::describe(found);
    }
    EXPECT_EQ(told(withCount(zones), line), 0);
  }
}

// ---- random walls ----

// The wall random_wall.py makes for a seed, or "" when that wall carries
// edge values (faults on purpose). random_wall.py draws each zone's
// spacings at random, 1 to 10 of 100 to 300 mm, whatever the member: its
// walls nearly all put bars past their strip, their footing or the top of
// their stem, and the checker says so. Given one spacing of 100 in every
// zone in use (its --fitted 100), the same walls fit and must be found
// sound.
std::string randomPlausibleWall(int seed, bool fitted = false) {
  Scratch s;
  const std::string tool = std::string(TWALL_SOURCE_DIR) + "/tools/random_wall.py";
  const std::string describe = s.dir + "/describe.txt";
  const std::string command = "/usr/bin/python3 " + tool + " --seed " + std::to_string(seed) +
                              (fitted ? " --fitted 100" : "") + " --out " + s.dir +
                              " --describe > " + describe;
  if (std::system(command.c_str()) != 0) return {};
  if (readFile(describe).find("edges []") == std::string::npos) return {};
  return readFile(s.dir + "/tempoT.dat");
}

TEST(CheckRandomWalls, FittedPlausibleWallsAreSound) {
  int checked = 0;
  for (int seed = 0; checked < 8 && seed < 400; ++seed) {
    const std::string wall = randomPlausibleWall(seed);
    if (wall.empty()) continue;
    const WallDesign d = readDesign(wall);
    // A stem of 200 with covers of 120 and 80 leaves no room between its
    // bar layers: a real fault of that wall, which the cover case shows.
    if (d.stemFrontCover + d.stemBackCover >= d.stemThickness) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<Finding> raw = checkInputs(wall, exampleLayersText());
    for (const Finding& f : raw) {
      EXPECT_TRUE(f.code == "zone-past-strip" || f.code == "zone-past-footing" ||
                  f.code == "zone-above-stem" || f.code == "section-row" ||
                  f.code == "tie-s2-diameter" || f.code == "tie-s1-diameter" ||
                  f.code == "bar-outside")
          << describe({f});
    }
    // A bar the drawing puts outside the concrete whatever the spacings
    // (an anchored leg longer than a short heel, say) is a real fault of
    // that wall, which the agreement with the model below shows.
    const std::vector<Finding> fitted =
        checkInputs(randomPlausibleWall(seed, true), exampleLayersText());
    if (std::any_of(fitted.begin(), fitted.end(),
                    [](const Finding& f) { return f.code == "bar-outside"; })) {
      continue;
    }
    EXPECT_EQ(describe(fitted), "");
    ++checked;
  }
  EXPECT_EQ(checked, 8);
}

// ---- bars outside the concrete ----

// A rectangle of the cross-section, x across the wall, z up.
struct Rect {
  double x0, x1, z0, z1;
};

// Whether a rectangle lies within the concrete: the footing, the stem on
// it, or part in each, split at the footing's top.
bool withinConcrete(const WallModel& m, const Rect& r) {
  const double tol = 1e-6;
  auto within = [&](const ConcreteBlock& b, double z0, double z1) {
    return r.x0 >= b.x0 - tol && r.x1 <= b.x1 + tol && z0 >= b.z0 - tol && z1 <= b.z1 + tol;
  };
  const double top = m.footing.z1;
  if (r.z1 <= top + tol) return within(m.footing, r.z0, r.z1);
  if (r.z0 >= top - tol) return within(m.stem, r.z0, r.z1);
  return within(m.footing, r.z0, top) && within(m.stem, top, r.z1);
}

// The marks whose bars the model lays outside the concrete of the
// section, from their centre lines seen along the wall: each piece of a
// centre line widened by the bar's radius on either side, each bend with
// its square corner, a bar seen end on as the square around its centre.
// Along the wall nothing is outside: the metre is cut from a longer wall.
std::set<std::string> marksTheModelLaysOutside(const WallModel& model, const BarList& bars) {
  std::set<std::string> out;
  for (const MarkBars& m : model.marks) {
    const double r = m.diameter > 0 ? m.diameter / 2.0 : 0;
    std::vector<Rect> pieces;
    const std::vector<Point3>& c = m.centreLine;
    auto square = [&](const Point3& p) { pieces.push_back({p.x - r, p.x + r, p.z - r, p.z + r}); };
    bool endOn = true;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
      const Point3& p = c[i];
      const Point3& q = c[i + 1];
      if (p.x == q.x && p.z == q.z) continue;
      endOn = false;
      Rect piece{std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.z, q.z), std::max(p.z, q.z)};
      EXPECT_TRUE(p.x == q.x || p.z == q.z) << bars[m.index].mark << " has a sloping leg";
      if (p.z == q.z) {
        piece.z0 -= r;
        piece.z1 += r;
      } else {
        piece.x0 -= r;
        piece.x1 += r;
      }
      pieces.push_back(piece);
    }
    for (std::size_t i = 1; i + 1 < c.size(); ++i) square(c[i]);
    if (endOn && !c.empty()) square(c[0]);
    for (const Point3& at : m.places) {
      for (const Rect& p : pieces) {
        if (!withinConcrete(model, {p.x0 + at.x, p.x1 + at.x, p.z0 + at.z, p.z1 + at.z})) {
          out.insert(bars[m.index].mark);
        }
      }
    }
  }
  return out;
}

std::string valueOf(const Finding& f, const std::string& name) {
  for (const auto& [key, value] : f.values) {
    if (key == name) return value.text;
  }
  return {};
}

// The marks check names outside the concrete: by the finding of its own,
// or by the zones' findings it follows, those that speak of the bars the
// model lays: F5's and F6's in the plan, F4's zones 4 and 5 there, and W3's
// and W4's zones 1 and 2 of the elevation (not F4's zones 1 to 3, nor the
// elevation's zone 3, which the model does not lay).
std::set<std::string> marksCheckNamesOutside(const std::vector<Finding>& findings) {
  std::set<std::string> named;
  for (const Finding& f : findings) {
    const std::string mark = valueOf(f, "mark");
    const std::string zone = valueOf(f, "zone");
    if (f.code == "bar-outside" ||
        (f.code == "zone-past-footing" && (mark != "F4" || zone == "4" || zone == "5")) ||
        (f.code == "zone-above-stem" && zone != "3")) {
      named.insert(mark);
    }
  }
  return named;
}

std::string joined(const std::set<std::string>& marks) {
  std::string s;
  for (const std::string& m : marks) s += (s.empty() ? "" : " ") + m;
  return s;
}

// The wall random_wall.py makes with these arguments, or "".
std::string generatedWall(const std::string& arguments) {
  Scratch s;
  const std::string command = "/usr/bin/python3 " + std::string(TWALL_SOURCE_DIR) +
                              "/tools/random_wall.py " + arguments + " --out " + s.dir;
  if (std::system(command.c_str()) != 0) return {};
  return readFile(s.dir + "/tempoT.dat");
}

TEST(CheckBarsOutside, NamesTheMarksTheModelLaysOutsideTheConcrete) {
  std::vector<std::pair<std::string, std::string>> walls = {
      {"example", exampleDesignText()}, {"largest", generatedWall("--largest")}};
  for (int seed = 0; seed < 150; ++seed) {
    walls.push_back({"seed " + std::to_string(seed), generatedWall("--seed " + std::to_string(seed))});
  }
  int compared = 0, withOutside = 0, named = 0, refused = 0, caused = 0;
  for (const auto& [name, wall] : walls) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(wall.empty());
    const SheetPass pass = countSheet(wall, exampleLayersText()).pass;
    if (pass.refusal != Refusal::None) {
      ++refused;
      continue;
    }
    const std::vector<Finding> findings = checkInputs(wall, exampleLayersText());
    // A dimension or a cover with a finding of its own is the cause of
    // whatever its bars then do.
    if (std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
          return f.code == "dimension-not-positive" || f.code.rfind("cover-", 0) == 0 ||
                 f.code == "value-in-metres";
        })) {
      ++caused;
      continue;
    }
    // Check speaks of the places the drawing gives; the cage then moves
    // bars by a few millimetres to clear each other, and on a wall check
    // names nothing outside it moves none out of the concrete.
    const std::set<std::string> model =
        marksTheModelLaysOutside(wallModelAsDrawn(pass.drawn, pass.bars), pass.bars);
    const std::set<std::string> checkNames = marksCheckNamesOutside(findings);
    EXPECT_EQ(joined(checkNames), joined(model)) << describe(findings);
    if (checkNames.empty()) {
      EXPECT_EQ(joined(marksTheModelLaysOutside(buildWallModel(pass.drawn, pass.bars), pass.bars)),
                "")
          << "the cage moved a bar out of the concrete";
    }
    ++compared;
    withOutside += model.empty() ? 0 : 1;
    named += static_cast<int>(model.size());
  }
  std::printf(
      "%zu walls: %d refused, %d with a dimension or cover at fault, %d compared, %d with bars "
      "outside the concrete, %d marks named\n",
      walls.size(), refused, caused, compared, withOutside, named);
  EXPECT_GE(compared, 60);
}

// Each face of the concrete a bar can pass, in the example with one
// value changed; the bars counted with their radius. F6 stands under the
// top cover less its diameter (70 - 51 = 19), its surface 6.5 under the
// footing from its first line at the side cover (-800 + 70). W3 of D13
// stands half a diameter (6, as whole numbers divide) outside a heel-end
// cover of 10: x 196, surface 202.5, past the back face from its second
// bar, the first (406) being still in the footing. A stem-top cover of 5
// puts the cap bar's top at 3295, its surface 1.5 past the top at 3300
// (told by its top, which the corners go with). A
// toe-end cover of 10 puts F2's hook 20 - 10 + 6.5 past the toe end and
// W4 a whole diameter outside the cover line, at -203.
TEST(CheckBarsOutside, NamesTheFaceEachBarPasses) {
  const std::string tail = " (the bar's surface, its radius counted)\n";
  const std::string out = " is drawn outside the concrete of the section: its ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {slips::design({{4, "100,70,70,70,100,100"}, {27, "51,51,51,51,51"}}),
       "D 27:1 error bar-outside: F6 (D51)" + out +
           "bar of zone 1 at x -730, height 19 reaches 6.5 past the underside of the footing" +
           tail},
      {slips::design({{4, "100,100,70,70,100,10"}}),
       "D 39:1 error bar-outside: W3 (D13)" + out +
           "bar of zone 1 at x 196, height 656 reaches 2.5 past the back face of the stem" + tail},
      {slips::design({{5, "5"}}),
       "D 47:1 error bar-outside: W5 (D13)" + out + "top reaches 1.5 past the top of the stem" +
           tail},
      {slips::design({{4, "100,100,70,70,10,100"}}),
       "D 11:1 error bar-outside: F2 (D13)" + out +
           "hook at the toe end reaches 16.5 past the toe end" + tail +
           "D 43:1 error bar-outside: W4 (D13)" + out +
           "bar of zone 1 at x -203, height 656 reaches 9.5 past the front face of the stem" +
           tail},
  };
  for (const auto& [design, expected] : cases) {
    std::vector<Finding> outside;
    for (const Finding& f : checkInputs(design, exampleLayersText())) {
      if (f.code == "bar-outside") outside.push_back(f);
    }
    EXPECT_EQ(describe(outside), expected);
  }
}

// The largest wall (every diameter D51, covers of 70): each mark out at its
// diameter line, with its worst leg, by how much and past which face, the
// bar's surface counted. W1's anchored leg of 1224 from x 230 ends 454
// past the heel end at 1000; F2's top run ends at 1280; F3's toe end stands
// at -1496, its surface 21.5 past -1500; F5 and W4 stand 1.5 diameters
// over their cover lines (D - ct + 51 + 25.5 = 806.5, -300 + 70 - 76.5 =
// -306.5); S1's top of 626 is centred on the stem of 600, its D13 legs
// 13 + 6.5 past either face. F4's last bar, 50 spacings of 100 from the
// first at -1430, is told at the count of its zone 5, beside the plan's
// finding of zone 3; F6's lines are the plan's, whose finding stands for
// them. W2, W3, W5 and F1 stay within.
TEST(CheckBarsOutside, SaysWhereEachBarOfTheLargestWallLeavesTheConcrete) {
  std::vector<Finding> outside;
  for (const Finding& f : checkInputs(generatedWall("--largest"), exampleLayersText())) {
    if (f.code == "bar-outside") outside.push_back(f);
  }
  const std::string tail = " (the bar's surface, its radius counted)\n";
  EXPECT_EQ(describe(outside),
            "D 11:1 error bar-outside: F2 (D51) is drawn outside the concrete of the section: its "
            "run along the top layer reaches 280 past the heel end" + tail +
            "D 15:1 error bar-outside: F3 (D51) is drawn outside the concrete of the section: its "
            "run along the bottom layer reaches 21.5 past the toe end" + tail +
            "D 21:13 error bar-outside: F4 (D51) is drawn outside the concrete of the section: its "
            "bar of zone 5 at x 3570, height 781 reaches 2595.5 past the heel end" + tail +
            "D 23:1 error bar-outside: F5 (D51) is drawn outside the concrete of the section: its "
            "bar of zone 1 at x -1430, height 781 reaches 6.5 past the top of the footing" + tail +
            "D 31:1 error bar-outside: W1 (D51) is drawn outside the concrete of the section: its "
            "anchored leg reaches 454 past the heel end" + tail +
            "D 43:1 error bar-outside: W4 (D51) is drawn outside the concrete of the section: its "
            "bar of zone 1 at x -281, height 855 reaches 6.5 past the front face of the stem" +
            tail +
            "D 50:1 error bar-outside: S1 (D13) is drawn outside the concrete of the section: its "
            "front leg reaches 19.5 past the front face of the stem" + tail);
}

// ---- the reading records ----

std::vector<std::string> corpusInputs(const std::string& kind) {
  std::vector<std::string> texts;
  const std::string folder = std::string(TWALL_SOURCE_DIR) + "/tests/corpus/" + kind;
  DIR* dir = opendir(folder.c_str());
  if (dir != nullptr) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") texts.push_back(readFile(folder + "/" + name));
    }
    closedir(dir);
  }
  // A folder that cannot be opened, or an empty one, would let every test
  // over the corpus pass without reading anything.
  EXPECT_FALSE(texts.empty()) << "no corpus in " << folder;
  return texts;
}

// Every value the record says was read stands in the file as the number
// the reader stored, and recording changes nothing that is read.
TEST(ReadingRecord, PlacesEveryValueReadOnItsNumber) {
  std::vector<std::string> designs = corpusInputs("design");
  for (const Case& c : cases()) designs.push_back(c.design);
  for (const std::string& text : designs) {
    DesignReading reading;
    const WallDesign d = readDesign(text, &reading);
    ASSERT_TRUE(fuzz::sameDesign(d, readDesign(text)));
    ASSERT_EQ(reading.values.size(), static_cast<std::size_t>(kDesignFieldCount));
    for (int i = 0; i < kDesignFieldCount; ++i) {
      const DesignReading::Value& v = reading.values[static_cast<std::size_t>(i)];
      if (!v.read) {
        EXPECT_EQ(designValue(d, i), 0);
        continue;
      }
      const std::string number = text.substr(v.offset, v.length);
      EXPECT_EQ(std::strtod(number.c_str(), nullptr), designValue(d, i)) << number;
    }
    for (const DesignReading::Stop& s : reading.stops) {
      EXPECT_FALSE(reading.values[static_cast<std::size_t>(s.field)].read);
    }
  }
  std::vector<std::string> layerFiles = corpusInputs("layers");
  for (const Case& c : cases()) layerFiles.push_back(c.layers);
  for (const std::string& text : layerFiles) {
    LayerReading reading;
    const LayerTable traced = readLayerTable(text, kOutputLimit, &reading);
    const LayerTable plain = readLayerTable(text, kOutputLimit);
    ASSERT_EQ(traced.layerCount, plain.layerCount);
    ASSERT_EQ(traced.layers.size(), plain.layers.size());
    ASSERT_EQ(reading.layers.size(), plain.layers.size());
    for (std::size_t i = 0; i < plain.layers.size(); ++i) {
      EXPECT_EQ(traced.layers[i].name, plain.layers[i].name);
      const LayerReading::Value& name = reading.layers[i].values[3];
      if (name.read) {
        EXPECT_EQ(text.substr(name.offset, name.length), plain.layers[i].name);
      }
    }
  }
}

// The checker survives whatever the fuzzers once found.
TEST(ReadingRecord, TheCheckerRunsOverTheCorpus) {
  for (const std::string& text : corpusInputs("design")) {
    const std::vector<Finding> found = checkInputs(text, exampleLayersText());
    parseJson(findingsJson(found, "t", "g", Language::Japanese));
    parseJson(designReadingJson(text));
  }
  for (const std::string& text : corpusInputs("layers")) {
    parseJson(findingsJson(checkInputs(exampleDesignText(), text), "t", "g", Language::English));
  }
}

}  // namespace
}  // namespace twall
