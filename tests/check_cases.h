#pragma once

// Designs twall check was not written against: slips that engineers and
// front-ends make, and sound variants of the example as an engineer would
// draw another wall. For each, the first finding that the engineer expects
// (file, line, column, cause) was written down before the checker was run
// on it.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "checker/check.h"
#include "tests/sheet_fixture.h"

namespace twall {
namespace slips {



// Reads the file anew on each call, so a caller can change its copy without touching another case.
inline std::string exampleDesignText() { return testing::readFile(testing::examplePath("tempoT.dat")); }
inline std::string exampleLayersText() { return testing::readFile(testing::examplePath("GasouT.dat")); }

// The end is put after the last line too, so the text always closes with a line end unless there
// are no lines at all. The default is the Windows line end; the sound variants pass "\n" to try
// the other.
inline std::string joinLines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// The example's lines (numbered from 1) with some replaced ({N, text}),
// removed ({N, "-"}) or with a line put before line N ({N, "+text"}).
inline std::string editedLines(std::string text, const std::vector<std::pair<int, std::string>>& edits) {
  // Edit numbers refer to the lines of the original text. Removing or inserting a line does not
  // shift the numbers of the other edits, so several can be given together in any order.
  std::vector<std::string> lines = testing::lines(text);
  std::vector<std::string> out;
  // Runs one step past the last line so that a line can be added at the end: the layer example has
  // 10 lines, and {11, "+..."} appends one. In that extra step keep starts as false, so a
  // replacement given for it has no effect.
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    bool keep = i < lines.size();
    std::string line = keep ? lines[i] : "";
    // The whole list is searched for each line, so one line can have several edits. Insertions are
    // written out at once and come before the line itself, in the order given.
    for (const auto& [n, edit] : edits) {
      if (n != number) continue;
      if (edit == "-") {
        keep = false;
      } else if (!edit.empty() && edit[0] == '+') {
        out.push_back(edit.substr(1));
      } else {
        // An empty edit ends up here as well and leaves a blank line in place of the old one,
        // which is not the same as removing it with "-".
        line = edit;
      }
    }
    if (keep) out.push_back(line);
  }
  return joinLines(out);
}
inline std::string design(const std::vector<std::pair<int, std::string>>& edits) {
  return editedLines(exampleDesignText(), edits);
}
inline std::string layers(const std::vector<std::pair<int, std::string>>& edits) {
  return editedLines(exampleLayersText(), edits);
}

// Line "n" of the example written twice.
inline std::string designWithLineTwice(int n) {
  // Expects n between 1 and the number of lines.
  std::vector<std::string> lines = testing::lines(exampleDesignText());
  lines.insert(lines.begin() + n, lines[static_cast<std::size_t>(n - 1)]);
  return joinLines(lines);
}

// Lines "n" and "n + 1" of the example exchanged.
inline std::string designWithLinesExchanged(int n) {
  // Line n + 1 has to exist, so n may be at most the number of lines less one.
  std::vector<std::string> lines = testing::lines(exampleDesignText());
  std::swap(lines[static_cast<std::size_t>(n - 1)], lines[static_cast<std::size_t>(n)]);
  return joinLines(lines);
}

// A file saved as UTF-16, little-endian, with or without its byte-order mark.
inline std::string utf16(const std::string& ascii, bool mark) {
  // Writes each byte followed by a zero byte, which is UTF-16 little-endian for ASCII characters
  // only; text with cp932 or UTF-8 bytes would come out as other characters. Without the mark the
  // zero bytes are the sign left to recognise the encoding by.
  std::string out = mark ? "\xFF\xFE" : "";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Short names for the file and the severity keep each row of the tables below on one or two lines.
constexpr InputFile D = InputFile::Design;
constexpr InputFile L = InputFile::Layers;
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// Findings one to a line, for a failing test's message.
inline std::string describe(const std::vector<Finding>& findings) {
  // A finding reads as "D 12:4 error", followed by its code and the English text, so it can be
  // compared by eye with the expected row of the table.
  std::string out;
  for (const Finding& f : findings) {
    out += std::string(f.file == D ? "D " : "L ") + std::to_string(f.line) + ":" +
           std::to_string(f.column) + " " + (f.severity == E ? "error " : "warning ") + f.code +
           ": " + findingText(f, Language::English) + "\n";
  }
  return out;
}

// What the first finding has to match. The column is that of the character at fault: in "62,5" the
// comma is at column 3, and in "200,25O" the letter is at column 7.
struct First {
  InputFile file;
  int line;
  int column;
  Severity severity;
  std::string code;
};

// The design and layers members hold the complete contents of the two files, not their paths.
struct Case {
  std::string name;
  std::string design;
  std::string layers;
  // The first finding; none for a design that must get nothing at all.
  std::vector<First> first;
  // Left false where one slip may bring further findings after it, as with a footing thickness of
  // 0; only the first one is then laid down.
  bool alone = false;  // the cause is the only finding
};

// cp932 bytes of what an engineer types on a Japanese keyboard.
inline const std::string kWide2 = "\x82\x51";      // ２
inline const std::string kWide5 = "\x82\x54";      // ５
inline const std::string kWide7 = "\x82\x56";      // ７
inline const std::string kWideComma = "\x81\x43";  // ，
inline const std::string kWidePoint = "\x81\x44";  // ．
inline const std::string kWideBlank = "\x81\x40";  // full-width blank
inline const std::string kTouten = "\x81\x41";     // 、

inline std::vector<Case> faults() {
  const std::string d = exampleDesignText();
  const std::string g = exampleLayersText();
  return {
      // ---- typing in the design file ----
      {"full-width 2 opens the stem height", design({{2, kWide2 + "800,500"}}), g,
       {{D, 2, 1, E, "full-width"}}, true},
      {"full-width 5 inside an F3 pitch", design({{16, "250,2" + kWide5 + "0,0,0,0"}}), g,
       {{D, 16, 6, E, "full-width"}}, true},
      {"full-width comma between F2 diameters", design({{11, "13" + kWideComma + "13,0,0,0"}}), g,
       {{D, 11, 3, E, "full-width"}}, true},
      {"full-width blank after a comma", design({{20, "200," + kWideBlank + "250,250,250,200"}}),
       g, {{D, 20, 5, E, "full-width"}}, true},
      {"stem top cover in full-width digits, UTF-8", design({{5, "１００"}}), g,
       {{D, 5, 1, E, "full-width"}}, true},
      {"full-width comma in line 1, UTF-8", design({{1, "600，400,1400"}}), g,
       {{D, 1, 4, E, "full-width"}}, true},
      {"full-width point in an F3 pitch", design({{16, "250" + kWidePoint + "5,250,0,0,0"}}), g,
       {{D, 16, 4, E, "full-width"}}, true},
      {"Japanese comma between F3 diameters", design({{15, "16" + kTouten + "16,0,0,0"}}), g,
       {{D, 15, 3, E, "full-width"}}, true},
      {"byte-order mark", "\xEF\xBB\xBF" + d, g, {{D, 1, 1, E, "byte-order-mark"}}, true},
      {"saved as UTF-16 with its mark", utf16(d, true), g, {{D, 1, 1, E, "utf16"}}, true},
      {"saved as UTF-16 without a mark", utf16(d, false), g, {{D, 1, 1, E, "utf16"}}, true},
      {"decimal comma in the stem top cover", design({{5, "62,5"}}), g,
       {{D, 5, 3, E, "decimal-comma"}}, true},
      {"decimal point in an F1 count", design({{9, "4.5,0,0,0,0"}}), g,
       {{D, 9, 2, E, "decimal-in-integer"}}, true},
      {"decimal point in an F4 diameter", design({{19, "13.0,13,13,13,13"}}), g,
       {{D, 19, 3, E, "decimal-in-integer"}}, true},
      {"decimal point in the F4 zone count", design({{18, "5.0"}}), g,
       {{D, 18, 2, E, "decimal-in-integer"}}, true},
      {"blank before a comma in line 1", design({{1, "600 ,400,1400"}}), g,
       {{D, 1, 4, E, "blank-before-comma"}}, true},
      {"tab before a comma in an F2 pitch", design({{12, "250\t,250,0,0,0"}}), g,
       {{D, 12, 4, E, "blank-before-comma"}}, true},
      {"letter O for a zero in an F6 pitch", design({{28, "200,25O,250,250,200"}}), g,
       {{D, 28, 7, E, "letter-for-digit"}}, true},

      // ---- slips inside a number, told before what the part read would say ----
      {"full-width 5 inside the F1 pitch", design({{8, "2" + kWide5 + "0,0,0,0,0"}}), g,
       {{D, 8, 2, E, "full-width"}}, true},
      {"full-width 6 ends the F1 diameter", design({{7, "1\x82\x55,0,0,0,0"}}), g,
       {{D, 7, 2, E, "full-width"}}, true},
      {"letter O ends the F1 pitch", design({{8, "25O,0,0,0,0"}}), g,
       {{D, 8, 3, E, "letter-for-digit"}}, true},
      {"letter O alone for an F1 count", design({{9, "4,O,0,0,0"}}), g,
       {{D, 9, 3, E, "letter-for-digit"}}, true},
      {"blank inside the F1 pitch", design({{8, "25 0,0,0,0,0"}}), g,
       {{D, 8, 3, E, "blank-in-number"}}, true},
      {"blank inside the heel length", design({{1, "600,400,1 400"}}), g,
       {{D, 1, 10, E, "blank-in-number"}}, true},
      {"blank inside the stem top cover", design({{5, "1 00"}}), g,
       {{D, 5, 2, E, "blank-in-number"}}, true},
      {"second point in the F1 pitch", design({{8, "25.0.0,0,0,0,0"}}), g,
       {{D, 8, 5, E, "second-point"}}, true},
      {"second point in the heel length", design({{1, "600,400,1400.0.0"}}), g,
       {{D, 1, 15, E, "second-point"}}, true},
      {"point after the last F1 count", design({{9, "4,0,0,0,0.0.0"}}), g,
       {{D, 9, 10, E, "decimal-in-integer"}}, true},
      {"comma left out between toe and stem", design({{1, "600400,1400"}}), g,
       {{D, 1, 4, E, "comma-missing"}}, true},
      {"comma left out between two F1 diameters of 0", design({{7, "16,00,0,0"}}), g,
       {{D, 7, 5, E, "comma-missing"}}, true},
      {"comma left out between two F4 counts", design({{21, "2,2,1,22"}}), g,
       {{D, 21, 8, E, "comma-missing"}}, true},
      // W2 zone 2 of 10 spacings of 100 would fit its strip as well: the 10
      // stands out of its line of single spacings.
      {"comma left out between two W2 counts of 1",
       design({{36, "100,100,0,0,0"}, {37, "1,10,0,0"}}), g, {{D, 37, 4, E, "comma-missing"}},
       true},

      // ---- lines missing, doubled, exchanged ----
      {"F3 pitches deleted", design({{16, "-"}}), g, {{D, 16, 1, E, "line-missing"}}, true},
      {"F2 pitches written twice", designWithLineTwice(12), g,
       {{D, 13, 1, E, "line-repeated"}}, true},
      {"F4 zone count written twice", designWithLineTwice(18), g,
       {{D, 19, 1, E, "line-repeated"}}, true},
      {"covers and top cover exchanged", designWithLinesExchanged(4), g,
       {{D, 4, 1, E, "lines-exchanged"}}, true},
      {"first two lines exchanged", designWithLinesExchanged(1), g,
       {{D, 1, 1, E, "lines-exchanged"}}, true},
      {"tie line deleted", design({{50, "-"}}), g, {{D, 50, 1, E, "line-missing"}}, true},
      {"first line deleted", design({{1, "-"}}), g, {{D, 1, 1, E, "line-missing"}}, true},
      {"F6 zone count deleted", design({{26, "-"}}), g, {{D, 26, 1, E, "line-missing"}}, true},
      {"a stray line of zeros after W3", design({{42, "+0,0,0,0,0"}}), g,
       {{D, 42, 1, E, "line-extra"}}, true},

      // ---- values the line patterns cannot hold ----
      {"two values on the F4 zone count line", design({{18, "5,5"}}), g,
       {{D, 18, 2, E, "reading-stopped"}}},
      {"a sixth F6 diameter", design({{27, "13,13,13,13,13,13"}}), g,
       {{D, 27, 15, E, "reading-stopped"}}},
      {"an F4 pitch left out between commas", design({{20, "200,,250,250,200"}}), g,
       {{D, 20, 5, E, "reading-stopped"}}},
      {"a letter for the spare value", design({{50, "13,13,4,x"}}), g,
       {{D, 50, 9, W, "reading-stopped"}}, true},
      {"F4 counts one short", design({{21, "2,2,1,2"}}), g, {{D, 21, 8, E, "line-short"}}, true},

      // ---- the tie line ----
      {"S2 and S3 of D16", design({{50, "13,16,4,0"}}), g, {{D, 50, 4, E, "tie-s2-diameter"}},
       true},
      {"S1 of D16", design({{50, "16,13,4,0"}}), g, {{D, 50, 1, W, "tie-s1-diameter"}}, true},

      // ---- values the drawing gets wrong ----
      {"F4 of D20 in every zone", design({{19, "20,20,20,20,20"}}), g,
       {{D, 19, 1, E, "diameter-unknown"}}, true},
      {"F1 pitch 200 leaves no heel ties", design({{8, "200,0,0,0,0"}}), g,
       {{D, 8, 1, E, "f1-pitch-no-ties"}}, true},
      {"stem height over the height limit", design({{2, "3200,500"}}), g,
       {{D, 2, 1, E, "height-limit"}}, true},
      {"footing thickness 0", design({{2, "2800,0"}}), g,
       {{D, 2, 6, E, "dimension-not-positive"}}},
      {"footing covers of 300 in a footing of 500", design({{4, "300,300,70,70,100,100"}}), g,
       {{D, 4, 5, E, "cover-footing"}}, true},
      {"W3 of 12 spacings rises above the stem", design({{41, "12,2,0,0,0"}}), g,
       {{D, 41, 1, E, "zone-above-stem"}}, true},
      {"F3 of 5 spacings past the front strip", design({{17, "5,0,0,0,0"}}), g,
       {{D, 17, 1, E, "zone-past-strip"}}, true},
      // W1's anchored leg of 30 diameters, 1530, from x 130 ends 60 past
      // the heel end at 1600.
      {"W1 of D51 anchored past the heel end", design({{31, "51,0,0,0,0"}}), g,
       {{D, 31, 1, E, "bar-outside"}}, true},
      // A toe-end cover of 10 puts F2's hook 10 + 6.5 past the toe end and
      // the front column of W4 a diameter outside the cover line: told at
      // each diameter, F2 first.
      {"toe-end cover of 10", design({{4, "100,100,70,70,10,100"}}), g,
       {{D, 11, 1, E, "bar-outside"}}},

      // ---- right shape, wrong meaning ----
      // W5's 4 spacings of 250 read as 250 spacings of 4: the same length,
      // so nothing but the exchange is told.
      {"W5 pitches and counts exchanged", designWithLinesExchanged(48), g,
       {{D, 48, 1, W, "pitches-counts-exchanged"}}, true},
      // W2's zone 2 then has 250 spacings at a pitch of 0, an error of its
      // own after the cause.
      {"W2 pitches and counts exchanged", design({{36, "4,0,0,0,0"}, {37, "250,250,0,0,0"}}), g,
       {{D, 36, 1, W, "pitches-counts-exchanged"}}},
      {"values for a second W1 zone",
       design({{31, "16,16,0,0,0"}, {32, "250,250,0,0,0"}, {33, "4,4,0,0,0"}}), g,
       {{D, 31, 4, W, "values-not-drawn"}}, true},
      {"a fourth W3 zone",
       design({{39, "13,13,0,13,0"}, {40, "250,275,0,250,0"}, {41, "9,2,0,1,0"}}), g,
       {{D, 39, 9, W, "values-not-drawn"}}, true},
      {"F3 spacings in its third zone", design({{17, "4,0,2,0,0"}}), g,
       {{D, 17, 5, W, "values-not-drawn"}}, true},
      {"toe-end cover in metres", design({{4, "100,100,70,70,0.07,100"}}), g,
       {{D, 4, 15, W, "value-in-metres"}}, true},
      {"W2 pitch in metres", design({{36, "0.25,250,0,0,0"}}), g,
       {{D, 36, 1, W, "value-in-metres"}}, true},
      // The footing covers of 100 then cross: an error after the cause.
      {"footing thickness in metres", design({{2, "2800,0.5"}}), g,
       {{D, 2, 6, W, "value-in-metres"}}},

      // ---- the layer file ----
      {"decimal comma in a thickness", d, layers({{10, "2 1 0,13 D-MTR-MTXT"}}),
       {{L, 10, 5, E, "layer-decimal-comma"}}, true},
      {"decimal comma in a thickness before other layers", d,
       layers({{5, "1 1 0,5 D-STR-STR1"}}), {{L, 5, 5, E, "layer-decimal-comma"}}, true},
      {"decimal comma in a spare layer's thickness", d,
       editedLines(g, {{1, "10"}, {11, "+5 1 0,5 D-EXTRA"}}), {{L, 11, 5, E, "layer-decimal-comma"}},
       true},
      {"a letter for a spare layer's linetype", d,
       editedLines(g, {{1, "10"}, {11, "+5 x 0.0 D-EXTRA"}}), {{L, 11, 3, E, "layer-read-stopped"}},
       true},
      {"full-width 7 for a colour", d, layers({{2, kWide7 + " 1 0.0 D-STR"}}),
       {{L, 2, 1, E, "full-width"}}, true},
      {"full-width blank between colour and linetype", d,
       layers({{3, "3" + kWideBlank + "1 0.0 D-STR-DIM"}}), {{L, 3, 2, E, "full-width"}}, true},
      {"layer file saved as UTF-16", d, utf16(g, true), {{L, 1, 1, E, "utf16"}}, true},
      {"layer file with a byte-order mark", d, "\xEF\xBB\xBF" + g,
       {{L, 1, 1, E, "byte-order-mark"}}, true},
      {"a Japanese layer name saved as UTF-8", d,
       editedLines(g, {{1, "10"}, {11, "+7 1 0.0 鉄筋"}}), {{L, 11, 9, E, "not-cp932"}}, true},
      {"layer count one short", d, layers({{1, "8"}}), {{L, 10, 1, E, "layer-count-short"}},
       true},
      {"linetype left out of a layer", d, layers({{6, "6 0.0 D-BMK"}}),
       {{L, 6, 3, E, "linetype-unknown"}}, true},
  };
}

// ---- one slip of typing at a time in every value of the example ----

// The kinds of slip an engineer's fingers make in a number, and the
// finding that must come first for each, at the slipped character:
// a full-width digit is a character no number holds ("full-width"); a
// blank inside a number splits it, and the file no longer reads as
// written ("blank-in-number"); a letter O or l among digits
// ("letter-for-digit"); a second point ends the number at it
// ("second-point"), except in a whole number, where already the first
// point is one a whole number cannot hold ("decimal-in-integer"); two
// values run together leave their line one value short, told where the
// comma was left out ("comma-missing"); a comma doubled leaves a value out
// between the two, and reading stops at the second ("reading-stopped").
enum class SlipKind {
  WideFirst,
  WideMiddle,
  WideLast,
  BlankInside,
  Letter,
  DoubledPoint,
  CommaDropped,
  CommaDoubled
};
inline const char* slipKindName(SlipKind k) {
  switch (k) {
    case SlipKind::WideFirst: return "full-width first digit";
    case SlipKind::WideMiddle: return "full-width middle digit";
    case SlipKind::WideLast: return "full-width last digit";
    case SlipKind::BlankInside: return "blank inside";
    case SlipKind::Letter: return "letter O or l";
    case SlipKind::DoubledPoint: return "doubled point";
    case SlipKind::CommaDropped: return "comma dropped";
    case SlipKind::CommaDoubled: return "comma doubled";
  }
  return "";
}
constexpr int kSlipKinds = 8;

struct Slip {
  SlipKind kind;
  std::string name;  // "line 8 value 1 (250): 2５0"
  std::string design;
  int line;
  int column;
  std::string code;  // "" when nothing is to be said
};

inline std::vector<Slip> slipsInEveryValue() {
  const std::vector<std::string> example = testing::lines(exampleDesignText());
  // Whole-number values: every line of a group but its pitches, and the
  // tie line.
  auto integerLine = [](int n) { return n == 50 || (n >= 6 && n <= 49 && (n - 6) % 4 != 2); };
  std::vector<Slip> out;
  for (std::size_t li = 0; li < example.size(); ++li) {
    const int n = static_cast<int>(li) + 1;
    const std::string& text = example[li];
    std::vector<std::pair<std::size_t, std::string>> values;  // start, digits
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t comma = std::min(text.find(',', at), text.size());
      values.push_back({at, text.substr(at, comma - at)});
      at = comma + 1;
    }
    for (std::size_t vi = 0; vi < values.size(); ++vi) {
      const std::size_t at = values[vi].first;
      const std::string& v = values[vi].second;
      const std::size_t len = v.size();
      const bool last = vi + 1 == values.size();
      // S1's count and the spare value are of no use to the drawing: a slip
      // there that stops the reading is told as a warning of its own, a
      // second point after the spare is never read, and 4,0 run together
      // is a count of 40 as likely, told as the line ending short.
      const bool unusedTail = n == 50 && vi >= 2;
      auto add = [&](SlipKind kind, const std::string& line, std::size_t place,
                     std::string code) {
        if (unusedTail) {
          code = kind == SlipKind::DoubledPoint && last    ? ""
                 : kind == SlipKind::CommaDropped           ? "line-short"
                                                            : "reading-stopped";
          if (kind == SlipKind::CommaDropped) place = line.size();
        }
        Slip s{kind,
               "line " + std::to_string(n) + " value " + std::to_string(vi + 1) + " (" + v +
                   "), " + slipKindName(kind) + ": " + line,
               design({{n, line}}), n, static_cast<int>(place) + 1, code};
        out.push_back(std::move(s));
      };
      auto replaced = [&](std::size_t i, const std::string& with) {
        return text.substr(0, at + i) + with + text.substr(at + i + 1);
      };
      auto inserted = [&](std::size_t i, const std::string& what) {
        return text.substr(0, at + i) + what + text.substr(at + i);
      };
      auto wide = [&](std::size_t i) {
        return std::string("\x82") + static_cast<char>(0x4F + (v[i] - '0'));
      };
      add(SlipKind::WideFirst, replaced(0, wide(0)), at, "full-width");
      const std::size_t mid = len / 2, end = len - 1;
      if (len >= 3) add(SlipKind::WideMiddle, replaced(mid, wide(mid)), at + mid, "full-width");
      if (len >= 2) add(SlipKind::WideLast, replaced(end, wide(end)), at + end, "full-width");
      if (len >= 2) add(SlipKind::BlankInside, inserted(mid, " "), at + mid, "blank-in-number");
      // O for the first 0, l for the first 1; a value with neither gets an
      // O among its digits.
      const std::size_t zero = v.find('0'), one = v.find('1');
      const char* letter = "letter-for-digit";
      if (zero != std::string::npos) add(SlipKind::Letter, replaced(zero, "O"), at + zero, letter);
      if (one != std::string::npos) add(SlipKind::Letter, replaced(one, "l"), at + one, letter);
      if (zero == std::string::npos && one == std::string::npos) {
        const std::size_t among = (len + 1) / 2;
        add(SlipKind::Letter, inserted(among, "O"), at + among, letter);
      }
      if (integerLine(n)) {
        add(SlipKind::DoubledPoint, inserted(len, ".0.0"), at + len, "decimal-in-integer");
      } else {
        add(SlipKind::DoubledPoint, inserted(len, ".0.0"), at + len + 2, "second-point");
      }
      if (!last) {
        add(SlipKind::CommaDropped, text.substr(0, at + len) + text.substr(at + len + 1),
            at + len, "comma-missing");
        add(SlipKind::CommaDoubled, inserted(len, ","), at + len + 1, "reading-stopped");
      }
    }
  }
  return out;
}

// Walls an engineer would issue: nothing is an error. The section's F4 row,
// which the drawing starts at the front face of the stem, may be told as a
// warning of what the drawing does.
inline std::vector<Case> soundVariants() {
  const std::string d = exampleDesignText();
  const std::string g = exampleLayersText();
  std::vector<std::string> oneLine = testing::lines(d);
  std::string allOnOneLine;
  for (std::size_t i = 0; i < oneLine.size(); ++i) allOnOneLine += (i ? " " : "") + oneLine[i];
  std::string groupsOnOneLine;
  for (std::size_t i = 0; i < oneLine.size(); ++i) {
    const bool groupLine = i >= 5 && i < 49;
    const bool endsGroup = !groupLine || (i - 5) % 4 == 3;
    groupsOnOneLine += oneLine[i] + (endsGroup ? "\r\n" : " ");
  }
  std::vector<std::string> spread = testing::lines(d);
  std::string blankLines;
  for (std::size_t i = 0; i < spread.size(); ++i) {
    blankLines += spread[i] + "  \r\n";
    if (i % 4 == 0) blankLines += "\r\n";
  }
  return {
      {"the example", d, g, {}},
      {"longer toe, same F4 zones", design({{1, "900,400,1100"}}), g,
       {{D, 21, 7, W, "section-row"}}},
      {"toe 800 and heel 1200", design({{1, "800,400,1200"}}), g,
       {{D, 21, 7, W, "section-row"}}},
      {"longer heel", design({{1, "500,400,1500"}}), g, {}},
      {"stem of 500", design({{1, "600,500,1300"}}), g, {}},
      {"lower wall with fewer W3 and W4 spacings",
       design({{2, "2000,500"}, {41, "6,2,0,0,0"}, {45, "6,2,0,0,0"}}), g, {}},
      {"wall at the height limit", design({{2, "3000,500"}, {41, "10,2,0,0,0"}, {45, "10,2,0,0,0"}}),
       g, {}},
      {"footing of 600", design({{2, "2800,600"}}), g, {}},
      {"other covers", design({{4, "75,75,60,60,90,90"}, {5, "75"}}), g, {}},
      {"D19 back and D16 front stem bars", design({{31, "19,0,0,0,0"}, {35, "16,16,0,0,0"}}), g,
       {}},
      {"F1 at a pitch of 125", design({{8, "125,0,0,0,0"}, {9, "8,0,0,0,0"}}), g, {}},
      {"wider strips", design({{3, "1500,1500"}}), g, {}},
      {"six S1 ties", design({{50, "13,13,6,0"}}), g, {}},
      {"F4 in three zones", design({{18, "3"}, {21, "2,2,1,0,0"}}), g, {}},
      {"F3 of D19 at 200", design({{15, "19,19,0,0,0"}, {16, "200,200,0,0,0"}, {17, "5,0,0,0,0"}}),
       g, {}},
      {"LF line ends", joinLines(testing::lines(d), "\n"), joinLines(testing::lines(g), "\n"), {}},
      {"blank lines and trailing blanks", blankLines, g, {}},
      {"every value on one line", allOnOneLine + "\r\n", g, {}},
      {"blanks after the commas", design({{1, "600, 400, 1400"}, {4, "100, 100, 70, 70, 100, 100"}}),
       g, {}},
      {"tabs after the commas, blanks before the numbers",
       design({{2, "  2800,\t500"}, {8, "\t250, 0, 0, 0, 0"}, {50, " 13, 13, 4, 0"}}), g, {}},
      {"each group on one line", groupsOnOneLine, g, {}},
      {"W2 of single spacings of 100", design({{36, "100,100,0,0,0"}, {37, "1,1,0,0,0"}}), g, {}},
      {"two groups' lines on one line, tabs between",
       design({{30, "1\t16,0,0,0,0\t250,0,0,0,0\t4,0,0,0,0"}, {31, "-"}, {32, "-"}, {33, "-"}}), g,
       {}},
      {"a note in UTF-8 after the tie line", d + "確認済み 2024\r\n", g,
       {{D, 51, 1, W, "not-cp932"}}, true},
      {"a spare layer at the end", d, editedLines(g, {{1, "10"}, {11, "+5 1 0.0 D-EXTRA"}}), {}},
  };
}

}  // namespace slips
}  // namespace twall
