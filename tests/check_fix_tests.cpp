// twall check --fix: slips of typing with one meaning are mended and the
// example's typed variants then draw the example byte for byte; what has
// more than one meaning stays as it is; the originals are kept as .orig and
// never overwritten; --strict counts warnings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/check.h"
#include "checker/fix.h"
#include "driver/commands.h"
#include "driver/run.h"
#include "tests/check_cases.h"
#include "tests/command_fixture.h"

namespace twall {
namespace {

using namespace slips;

std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::to_string(f.line) + ":" + std::to_string(f.column) + " " + keyText(f.key) + ": " +
           findingText(f, Language::English) + "\n";
  }
  return out;
}

struct Typed {
  std::string name;
  std::string design;
  std::string layers;
};

// The example as engineers and their editors have typed it.
std::vector<Typed> typedExamples() {
  const std::string d = exampleDesignText();
  const std::string g = exampleLayersText();
  const std::string wide2800 = "\x82\x51\x82\x57\x82\x4f\x82\x4f";  // ２８００ in cp932
  return {
      {"full-width stem height and comma", design({{2, wide2800 + "\x81\x43" "500"}}), g},
      {"full-width digits in UTF-8", design({{5, "１００"}, {9, "４，０，０，０，０"}}), g},
      {"full-width point and sign", design({{3, "1000\x81\x44" "0,\x81\x7B" "1000"}}), g},
      {"Japanese comma", design({{15, "16\x81\x41" "16,0,0,0"}}), g},
      {"whole numbers with a point", design({{9, "4.0,0,0,0,0"}, {18, "5."}, {19, "13.00,13,13,13,13"}}),
       g},
      {"blanks and tabs before commas", design({{1, "600 ,400\t,1400"}, {20, "200  ,250,250,250,200"}}),
       g},
      {"full-width blank after a comma", design({{20, "200,\x81\x40" "250,250,250,200"}}), g},
      {"byte-order mark", "\xEF\xBB\xBF" + d, "\xEF\xBB\xBF" + g},
      {"UTF-16 with its mark", utf16(d, true), utf16(g, true)},
      {"UTF-16 without a mark", utf16(d, false), g},
      {"full-width colour and blanks in the layer file", d,
       layers({{1, "\x82\x58"}, {3, "\x82\x52\x81\x40\x82\x50\x81\x40\x82\x4f\x81\x44\x82\x4f" "\x81\x40"
                                    "D-STR-DIM"}})},
  };
}

TEST(CheckFix, TheExampleTypedWithSlipsDrawsTheExampleAfterTheFix) {
  const MemoryRun example = runInMemory(exampleDesignText(), exampleLayersText());
  ASSERT_EQ(example.status, kExitOk);
  for (const Typed& t : typedExamples()) {
    SCOPED_TRACE(t.name);
    EXPECT_FALSE(checkInputs(t.design, t.layers).empty());
    const FixedInputs fixed = fixInputs(t.design, t.layers);
    ASSERT_FALSE(fixed.fixes.empty());
    for (const Finding& f : fixed.fixes) {
      EXPECT_EQ(f.severity, Severity::Fixed) << describe(fixed.fixes);
      EXPECT_EQ(findingText(f, Language::Japanese).find('{'), std::string::npos);
    }
    EXPECT_EQ(describe(checkInputs(fixed.design, fixed.layers)), "");
    const MemoryRun run = runInMemory(fixed.design, fixed.layers);
    EXPECT_TRUE(run.dxf == example.dxf);
    EXPECT_TRUE(run.script == example.script);
    // Mended once is mended for good.
    const FixedInputs again = fixInputs(fixed.design, fixed.layers);
    EXPECT_EQ(describe(again.fixes), "");
  }
}

// Each change is told at its place in the file as it was.
TEST(CheckFix, EachChangeIsToldAtItsPlace) {
  const FixedInputs fixed = fixInputs(design({{2, "\x82\x51" "800,500"}, {16, "250 ,250,0,0,0"}}),
                                      layers({{3, "3\x81\x40" "1 0.0 D-STR-DIM"}}));
  ASSERT_EQ(fixed.fixes.size(), 3u) << describe(fixed.fixes);
  EXPECT_EQ(fixed.fixes[0].file, InputFile::Design);
  EXPECT_EQ(describe({fixed.fixes[0]}), "2:1 fixed.full-width: the full-width '２' to the half-width 2\n");
  EXPECT_EQ(describe({fixed.fixes[1]}), "16:4 fixed.blank-before-comma: removed the blank before the comma\n");
  EXPECT_EQ(fixed.fixes[2].file, InputFile::Layers);
  EXPECT_EQ(describe({fixed.fixes[2]}),
            "3:2 fixed.full-width-blank: a full-width blank to a half-width blank\n");
  EXPECT_EQ(findingText(fixed.fixes[0], Language::Japanese), "全角の「２」を半角の 2 にしました");
}

// A number's value, the number of values on a line and a layer name's
// characters never change: what would change them stays as it is.
TEST(CheckFix, WhatHasMoreThanOneMeaningStays) {
  const std::string g = exampleLayersText();
  for (const std::string& text : {
           design({{5, "62,5"}}),                         // 62.5, or two values?
           design({{9, "4.5,0,0,0,0"}}),                  // a count of 4.5
           design({{20, "200, ,250,250,200"}}),           // a value left out
           design({{28, "200,25O,250,250,200"}}),         // the letter O
           exampleDesignText() + "\x8a\x6d\x94\x46 \x82\x51\x82\x4f\r\n",  // a note: 確認 ２０
       }) {
    const FixedInputs fixed = fixInputs(text, g);
    EXPECT_EQ(fixed.design, text) << describe(fixed.fixes);
    EXPECT_EQ(fixed.layers, g);
  }
  // The name of a layer keeps its full-width characters; its colour is mended.
  const std::string name = "\x82\x63\x81\x7C\x82\x72\x82\x73\x82\x71";  // Ｄ－ＳＴＲ
  const FixedInputs named =
      fixInputs(exampleDesignText(), layers({{2, "\x82\x56 1 0.0 " + name}, {10, "2 1 0,13 D-MTR-MTXT"}}));
  EXPECT_EQ(named.layers, layers({{2, "7 1 0.0 " + name}, {10, "2 1 0,13 D-MTR-MTXT"}}));
  // A name of half-width katakana in cp932 ("ﾎｱ") whose two bytes also read
  // as UTF-8 ("α") is cp932 text, and stays.
  const std::string katakana = editedLines(g, {{1, "10"}, {11, "+7 1 0.0 \xCE\xB1"}});
  EXPECT_EQ(fixInputs(exampleDesignText(), katakana).layers, katakana);
  EXPECT_TRUE(checkInputs(exampleDesignText(), katakana).empty());
  // Bytes that are neither cp932 nor UTF-8, and UTF-16 or UTF-8 text with
  // a character cp932 has no bytes for: the file is left as it is, and why.
  const std::string broken = exampleDesignText() + "\x80\xFF\r\n";
  const std::string korean16 = utf16(exampleDesignText() + "\xED\x95\x9C", true);
  const std::string korean8 = exampleDesignText() + "\xED\x95\x9C\r\n";
  for (const auto& [text, key] : std::vector<std::pair<std::string, std::string>>{
           {broken, "not-fixed.encoding"}, {korean8, "not-fixed.utf8"}}) {
    const FixedInputs fixed = fixInputs(text, g);
    EXPECT_EQ(fixed.design, text);
    ASSERT_EQ(fixed.fixes.size(), 1u);
    EXPECT_EQ(keyText(fixed.fixes[0].key), key);
    EXPECT_EQ(fixed.fixes[0].severity, Severity::NotFixed);
  }
  // A lone byte in the UTF-16 text: the character cannot be put in cp932.
  std::string odd = korean16;
  const FixedInputs fixed16 = fixInputs(odd, g);
  EXPECT_EQ(fixed16.design, odd);
  ASSERT_EQ(fixed16.fixes.size(), 1u);
  EXPECT_EQ(fixed16.fixes[0].key, MessageKey::NotFixedUtf16);
}

// ---- the command ----

using testing::CommandResult;
using testing::runCommand;
using testing::Scratch;

TEST(CheckCommand, FixKeepsTheOriginalsAndNeverOverwritesThem) {
  const std::string typedDesign = design({{2, "\x82\x51" "800,500"}});
  const std::string typedLayers = "\xEF\xBB\xBF" + exampleLayersText();
  Scratch s;
  s.write("tempoT.dat", typedDesign);
  s.write("GasouT.dat", typedLayers);
  EXPECT_EQ(runCommand({"check", s.dir}).status, 1);
  const CommandResult fixed = runCommand({"check", s.dir, "--fix", "--lang", "en"});
  EXPECT_EQ(fixed.status, 0) << fixed.out;
  EXPECT_EQ(fixed.out,
            s.dir + "/tempoT.dat:2:1: fixed: the full-width '２' to the half-width 2\n" + s.dir +
                "/GasouT.dat:1:1: fixed: removed the byte order mark\n");
  EXPECT_EQ(s.read("tempoT.dat"), exampleDesignText());
  EXPECT_EQ(s.read("GasouT.dat"), exampleLayersText());
  EXPECT_EQ(s.read("tempoT.dat.orig"), typedDesign);
  EXPECT_EQ(s.read("GasouT.dat.orig"), typedLayers);
  // Nothing left to mend: nothing is written, the .orig files stay.
  const CommandResult again = runCommand({"check", s.dir, "--fix"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(s.read("tempoT.dat.orig"), typedDesign);

  // An .orig that exists already is never overwritten: that file stays as
  // it is, the other is mended, and the findings that remain are told.
  Scratch kept;
  kept.write("tempoT.dat", typedDesign);
  kept.write("GasouT.dat", typedLayers);
  kept.write("tempoT.dat.orig", "an older original");
  const CommandResult refused = runCommand({"check", kept.dir, "--fix", "--lang", "en"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find(kept.dir + "/tempoT.dat: not fixed: left as it is: " + kept.dir +
                             "/tempoT.dat.orig exists already\n"),
            std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find(kept.dir + "/tempoT.dat:2:1: error: '２' is a full-width digit"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(kept.read("tempoT.dat"), typedDesign);
  EXPECT_EQ(kept.read("tempoT.dat.orig"), "an older original");
  EXPECT_EQ(kept.read("GasouT.dat"), exampleLayersText());
}

// A fix cut short after keeping the original leaves the file as it was
// beside its whole .orig: run again, the fix goes on and replaces the file,
// keeping that .orig. An .orig that is not a file of its own holding the
// file's bytes is another original: the file stays as it is.
TEST(CheckCommand, FixRunAgainCompletesAFixCutShort) {
  const std::string typedDesign = design({{2, "\x82\x51" "800,500"}});
  struct Case {
    const char* name;
    std::string orig;  // the bytes of tempoT.dat.orig, or of what it links to
    enum { File, SymbolicLink, HardLinkToTheFile } kind;
    bool completed;
  };
  const std::vector<Case> cases = {
      {"a whole .orig of the file", typedDesign, Case::File, true},
      {"an .orig of other bytes", typedDesign + "\r\n", Case::File, false},
      {"a link to a copy of the file", typedDesign, Case::SymbolicLink, false},
      {"the file itself under the name", typedDesign, Case::HardLinkToTheFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write("tempoT.dat", typedDesign);
    s.write("GasouT.dat", exampleLayersText());
    const std::string orig = s.dir + "/tempoT.dat.orig";
    if (c.kind == Case::File) s.write("tempoT.dat.orig", c.orig);
    if (c.kind == Case::SymbolicLink) {
      s.write("copy", c.orig);
      ASSERT_EQ(symlink("copy", orig.c_str()), 0);
    }
    if (c.kind == Case::HardLinkToTheFile) {
      ASSERT_EQ(link((s.dir + "/tempoT.dat").c_str(), orig.c_str()), 0);
    }
    const CommandResult run = runCommand({"check", s.dir, "--fix", "--lang", "en"});
    if (c.completed) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, s.dir + "/tempoT.dat:2:1: fixed: the full-width '２' to the half-width 2\n");
      EXPECT_EQ(s.read("tempoT.dat"), exampleDesignText());
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out.find(s.dir + "/tempoT.dat: not fixed: left as it is: " + orig +
                             " exists already\n"),
                0u)
          << run.out;
      EXPECT_EQ(s.read("tempoT.dat"), typedDesign);
    }
    EXPECT_EQ(s.read("tempoT.dat.orig"), c.orig);
    // Nothing of the run is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(s.dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"GasouT.dat", "tempoT.dat", "tempoT.dat.orig"};
    if (c.kind == Case::SymbolicLink) expected.push_back("copy");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

// A link where the original would be kept, even one that points nowhere,
// holds the name: nothing is written through it or over it.
TEST(CheckCommand, FixNeverWritesThroughALinkNamedLikeTheOriginal) {
  const std::string typedDesign = design({{2, "\x82\x51" "800,500"}});
  Scratch s;
  s.write("tempoT.dat", typedDesign);
  s.write("GasouT.dat", exampleLayersText());
  const std::string target = s.dir + "/elsewhere";
  ASSERT_EQ(symlink(target.c_str(), (s.dir + "/tempoT.dat.orig").c_str()), 0);
  const CommandResult refused = runCommand({"check", s.dir, "--fix", "--lang", "en"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(s.read("tempoT.dat"), typedDesign);
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Warnings are printed and pass, unless --strict.
TEST(CheckCommand, StrictCountsWarnings) {
  Scratch s;
  s.write("tempoT.dat", design({{50, "16,13,4,0"}}));
  s.write("GasouT.dat", exampleLayersText());
  const CommandResult plain = runCommand({"check", s.dir, "--lang", "en"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, s.dir +
                           "/tempoT.dat:50:1: warning: S1 diameter 16: S1 is always drawn and "
                           "listed as D13; write 13 to say so\n");
  EXPECT_EQ(runCommand({"check", s.dir, "--strict"}).status, 1);
  s.write("tempoT.dat", exampleDesignText());
  EXPECT_EQ(runCommand({"check", s.dir, "--strict"}).status, 0);
}

}  // namespace
}  // namespace twall
