// The DXF and script writers, the number formatting and the drawn
// dimensions, checked against the bytes they must produce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "output/cp932.h"
#include "output/dxf_tables.h"
#include "output/json.h"
#include "output/number_format.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::formatFixed;
using testing::MemorySheet;

// ---- number formatting ----

struct FixedCase {
  // The number to print. Its sign survives rounding, so -0.4 and -0.0 both give "-0" where 0.0
  // gives "0".
  double value;
  // The least number of characters, filled with blanks on the left. It is no limit: 123456 at
  // width 5 keeps its six digits, and width 0 adds no blanks.
  int width;
  int precision;
  const char* expected;
};

// The value is first taken to seventeen significant digits, and the rounding to the wanted places
// works on those decimal digits, with a half going away from zero. So 62.5 gives 63 and -2.5 gives
// -3, where rounding halves to even would give 62 and -2.
TEST(NumberFormat, RoundsHalvesAwayFromZeroAfterSeventeenDigits) {
  const FixedCase cases[] = {
      {9.525, 5, 0, "   10"},
      {-3.175, 5, 0, "   -3"},
      {0.2, 5, 0, "    0"},
      {0.5, 5, 0, "    1"},
      {62.5, 5, 0, "   63"},
      {-2.5, 5, 0, "   -3"},
      {2.5, 5, 0, "    3"},       // printf would give 2
      {0.125, 5, 2, " 0.13"},     // printf would give 0.12
      {-0.4, 5, 0, "   -0"},      // a negative value keeps its sign
      {-0.0, 5, 0, "   -0"},
      {0.0, 5, 3, "0.000"},
      {123456.0, 5, 0, "123456"},  // wider than five: not cut
      {99999.5, 5, 0, "100000"},
      {2.333275, 5, 3, "2.333"},
      {3.0, 5, 1, "  3.0"},
      {1e20, 5, 0, "100000000000000000000"},
      // 2^60 = 1152921504606846976: seventeen digits 11529215046068469|76 round
      // to ...4700, then zeros.
      {1152921504606846976.0, 0, 0, "1152921504606847000"},
      {0.0004, 5, 3, "0.000"},
      {0.0005, 5, 3, "0.001"},
      {-999.96, 3, 0, "-1000"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the message
  // rebuilds the pattern, such as "%5.0f", to show which case it was.
  for (const FixedCase& c : cases) {
    EXPECT_EQ(formatFixed(c.value, c.width, c.precision), c.expected)
        << c.value << " %" << c.width << "." << c.precision << "f";
  }
}

TEST(NumberFormat, FormatsTheDrawingsPatterns) {
  // The result is UTF-8 here, where × takes two bytes as it does in cp932. The length checked next
  // is therefore 1 + 2 + 3 + 1 + 5 = 12.
  EXPECT_EQ(format("%d×%3.0f=%5.0f", {3, 250.0, 750.0}), "3×250=  750");
  EXPECT_EQ(cp932Length(format("%d×%3.0f=%5.0f", {3, 250.0, 750.0})), 12u);
  // The doubled backslash is one backslash in the text, so \P has to pass through the formatter
  // unchanged; only the percent patterns are replaced.
  EXPECT_EQ(format("%d×%3.0f \\P= %5.0f", {4, 250.0, 1000.0}), "4×250 \\P=  1000");
  EXPECT_EQ(format("D%d", {2147483647}), "D2147483647");
  // The l in %5.0lf changes nothing: -0.0 is padded to five characters and keeps its sign, as with
  // %5.0f.
  EXPECT_EQ(format("%5.0lf|%s|%d", {-0.0, "W1", -7}), "   -0|W1|-7");
  EXPECT_EQ(format("100%%", {}), "100%");
}

// ---- cp932 ----

std::string iconvToCp932(const std::string& utf8) {
  // mkstemp writes the name it chose over the six X's, so the path must be a writable array and
  // not a pointer to a literal.
  char path[] = "/tmp/twall-iconv-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  {
    // The stream lives in a block of its own: its destructor flushes and closes the file, so the
    // text is on disk before iconv opens it. Binary mode keeps line ends as they are.
    std::ofstream out(path, std::ios::binary);
    out << utf8;
  }
  std::string command = std::string("iconv -f UTF-8 -t CP932 ") + path;
  FILE* pipe = popen(command.c_str(), "r");
  std::string result;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.append(buf, n);
  // pclose waits for the command and gives its exit status. A character that cp932 lacks makes
  // iconv fail, and this reports the text concerned instead of comparing with a result cut short.
  EXPECT_EQ(pclose(pipe), 0) << "iconv failed on " << utf8;
  std::remove(path);
  return result;
}

// The string literals of a C++ source, skipping comments and character literals.
std::vector<std::string> stringLiterals(const std::string& src) {
  // One pass over the source, where each turn of the loop consumes a comment, a character literal,
  // a string literal or a single other character. Comments are tested first, so a quote mark
  // inside one does not open a literal.
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < src.size()) {
    if (src.compare(i, 2, "//") == 0) {
      // The index stays on the line end, which the next turn skips as an ordinary character. A
      // comment on a last line without a line end finishes the scan.
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i);
      if (i == std::string::npos) break;
      i += 2;
    } else if (src[i] == '\'' ) {
      // Character literals are stepped over so that '"' does not start a string. A backslash skips
      // two characters, which keeps '\'' from ending at its escaped quote.
      ++i;
      while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
      ++i;
    } else if (src[i] == '"') {
      std::string text;
      ++i;
      while (i < src.size() && src[i] != '"') {
        // The backslash is copied here and the character after it on the next line, so \" does not
        // close the literal. Escapes are not decoded: a line end written as \n stays two
        // characters in the collected text.
        if (src[i] == '\\') text += src[i++];
        // The bound is tested again because the line above may have moved past a backslash that
        // was the last character of the source.
        if (i < src.size()) text += src[i++];
      }
      ++i;
      out.push_back(text);
    } else {
      ++i;
    }
  }
  return out;
}

void collectTexts(const std::string& path, std::set<std::string>& texts) {
  for (const std::string& text : stringLiterals(testing::readFile(path))) {
    // The bytes are read as unsigned char because plain char may be signed; a UTF-8 byte such as
    // 0xE5 would then be negative and fail the comparison with 0x80.
    for (unsigned char c : text) {
      if (c >= 0x80) {
        // One byte from 0x80 up is enough to keep the whole literal, ASCII parts included. The set
        // drops repeats, so a text used in several places is converted once.
        texts.insert(text);
        break;
      }
    }
  }
}

// Every string literal with a non-ASCII character in the sources whose
// texts reach the sheet or the bare run's console, which are written in
// cp932. The commands' own texts (help, findings) are UTF-8 and stay so.
std::set<std::string> programTexts() {
  std::set<std::string> texts;
  for (const char* folder : {"design", "output", "section", "arrangement", "details"}) {
    const std::string dir = std::string(TWALL_SOURCE_DIR) + "/" + folder;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened is passed over without a failure here; the test that uses the
    // texts fails if none were collected at all.
    if (d == nullptr) continue;
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() < 3 || (name.substr(name.size() - 2) != ".h" &&
                              name.substr(name.size() - 4) != ".cpp")) {
        continue;
      }
      collectTexts(dir + "/" + name, texts);
    }
    closedir(d);
  }
  // From the driver folder this one source is read, so a new console text in another driver file
  // is not covered until that file is named here too.
  collectTexts(std::string(TWALL_SOURCE_DIR) + "/driver/run.cpp", texts);
  return texts;
}

TEST(Cp932, EveryTextOfTheProgramConvertsAsIconvDoes) {
  const std::set<std::string> texts = programTexts();
  // Without this the loop below would pass with nothing to compare, for instance when
  // TWALL_SOURCE_DIR names the wrong place.
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    EXPECT_EQ(toCp932(text), iconvToCp932(text)) << text;
  }
  // The converter's own list of characters goes through in one string, so an entry that no text
  // uses at present is still compared with iconv.
  EXPECT_EQ(toCp932(knownCharacters()), iconvToCp932(knownCharacters()));
}

TEST(Cp932, LengthsCountBytesOnceConverted) {
  EXPECT_EQ(cp932Length("W1"), 2u);
  // Three characters and three full-width blanks take two bytes each, and "S=1;50" takes six,
  // which makes 18. Counting UTF-8 bytes would give three for each of the first six.
  EXPECT_EQ(cp932Length("断　面　図　S=1;50"), 6u * 2 + 6);
  EXPECT_EQ(cp932Length("ｺﾝｸﾘｰﾄ"), 6u);  // half-width katakana are single bytes
  EXPECT_EQ(toCp932("×"), "\x81\x7e");
}

// ---- tables ----

std::string crlf(std::initializer_list<const char*> lines) {
  // Every entry gets CR LF, the last one too, so code and value are simply neighbouring entries. A
  // list may end on a code whose value the next piece brings.
  std::string s;
  for (const char* l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}

TEST(DxfTables, LinetypeTableIsFixed) {
  MemorySheet m;
  writeLinetypeTable(m.sheet.dxf());
  // The head announces five linetypes under code 70, as many as the records that follow. Its
  // closing "0" is the code before the first LTYPE, and each record likewise ends with the code
  // that opens the next.
  std::string expected = crlf({"2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "5", "0"});
  // The description under code 3 is the one text in this table that is not ASCII, so it is joined
  // on through toCp932 while crlf writes the rest as it stands.
  expected += crlf({"LTYPE", "2", "CONTINUOUS", "70", "64", "3"}) + toCp932("実線") + "\r\n" +
              crlf({"72", "65", "73", "0", "40", "    1", "0"});
  // Code 73 counts the 49 entries that follow, here two. The length under 40 is not the sum of the
  // printed dashes: HIDDEN has 10 beside 6 and 3, CENTER 51 beside 50. Do not work out one from
  // the other when changing a linetype.
  expected += crlf({"LTYPE", "2", "HIDDEN", "70", "64", "3",
                    "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", "72", "65", "73", "2", "40",
                    "   10", "49", "    6", "49", "   -3", "0"});
  expected += crlf({"LTYPE", "2", "CENTER", "70", "64", "3",
                    "____ _ ____ _ ____ _ ____ _ ____ _ ____", "72", "65", "73", "4", "40",
                    "   51", "49", "   32", "49", "   -6", "49", "    6", "49", "   -6", "0"});
  expected += crlf({"LTYPE", "2", "PHANTOM", "70", "64", "3",
                    "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", "72", "65", "73", "6", "40",
                    "   64", "49", "   32", "49", "   -6", "49", "    6", "49", "   -6", "49",
                    "    6", "49", "   -6", "0"});
  expected += crlf({"LTYPE", "2", "DOT", "70", "64", "3",
                    ".............................................", "72", "65", "73", "2", "40",
                    "   10", "49", "    5", "49", "   -5", "0", "ENDTAB"});
  EXPECT_EQ(m.dxf.str(), expected);
}

TEST(DxfTables, StyleTableIsFixed) {
  MemorySheet m;
  writeStyleTable(m.sheet.dxf());
  // The part both styles share. It ends on code 4, whose value comes with the next crlf call; for
  // KANJI that value is BIGFONT.
  const char* style[] = {"70", "0", "40", "    0", "41", "    1", "50", "    0", "71", "0",
                         "42", "    0", "3", "TXT", "4"};
  std::string expected = crlf({"0", "TABLE", "2", "STYLE", "70", "2", "0", "STYLE", "2",
                               "STANDARD"});
  for (const char* l : style) expected += std::string(l) + "\r\n";
  expected += crlf({"", "0", "STYLE", "2", "KANJI"});
  for (const char* l : style) expected += std::string(l) + "\r\n";
  expected += crlf({"BIGFONT", "0", "ENDTAB"});
  EXPECT_EQ(m.dxf.str(), expected);
}

LayerTable layersFrom(const std::string& text) {
  return readLayerTable(text);
}

std::string layerTableBytes(const LayerTable& table) {
  // The sheet is built on the same table that is written, so the bytes come from the layers a
  // drawing would use.
  MemorySheet m(table);
  writeLayerTable(m.sheet.dxf(), m.layers);
  return m.dxf.str();
}

TEST(DxfTables, LayerTableWritesEveryAnnouncedLayer) {
  // The closing "0" belongs to what comes next, either a LAYER record or ENDTAB. That is why a
  // table without layers is the head followed directly by ENDTAB.
  const std::string head = crlf({"0", "TABLE", "2", "LAYER", "70", "16", "0"});
  auto layer = [](const char* name, const char* colour, const char* linetype) {
    return crlf({"LAYER", "2", name, "70", "0", "62", colour, "6", linetype, "0"});
  };
  // An announced count of zero and a file with no text at all give the same table.
  EXPECT_EQ(layerTableBytes(layersFrom("0\r\n")), head + "ENDTAB\r\n");
  EXPECT_EQ(layerTableBytes(layersFrom("")), head + "ENDTAB\r\n");
  // A line holds colour, linetype code, thickness and name, so "7 2 0.25 D-STR-DIM" is colour 7
  // with code 2, HIDDEN. The thickness does not appear in this table.
  EXPECT_EQ(layerTableBytes(layersFrom(" 1\n7 2 0.25 D-STR-DIM\n")),
            head + layer("D-STR-DIM", "7", "HIDDEN") + "ENDTAB\r\n");
  // A code outside 1 to 5 takes the linetype of the layer before; the first
  // layer falls back to CONTINUOUS. Layers after the announced count are not read.
  EXPECT_EQ(layerTableBytes(layersFrom("3\n1 9 0 A\n2 3 0 B\n3 0 0 C\n4 1 0 D\n")),
            head + layer("A", "1", "CONTINUOUS") + layer("B", "2", "CENTER") +
                layer("C", "3", "CENTER") + "ENDTAB\r\n");
  // Announced layers that the file does not hold are written blank.
  EXPECT_EQ(layerTableBytes(layersFrom("3\n5 4 0 A\n")),
            head + layer("A", "5", "PHANTOM") + layer("", "0", "PHANTOM") +
                layer("", "0", "PHANTOM") + "ENDTAB\r\n");
}

TEST(DxfTables, LayerNamesAreBytesOfAnyLength) {
  // The two bytes at the end are not valid UTF-8, so a reader that decoded or converted names
  // would change them. The length of 302 would show a name cut at a fixed buffer size.
  const std::string name = std::string(300, 'L') + "\x95\x94";  // cp932 bytes kept as they are
  const LayerTable t = layersFrom("1\n7 1 0.13 " + name + "\n");
  ASSERT_EQ(t.layers.size(), 1u);
  EXPECT_EQ(t.layers[0].name, name);
  EXPECT_DOUBLE_EQ(t.layers[0].thickness, 0.13);
}

TEST(DxfTables, HugeAnnouncedCountKeepsOnlyWhatWasRead) {
  const LayerTable t = layersFrom("2000000000\n7 1 0 A\n");
  // The announced number is kept apart from the stored layers. Room set aside for two thousand
  // million layers would exhaust memory, so the list grows with the lines found.
  EXPECT_EQ(t.layerCount, 2000000000);
  EXPECT_LE(t.layers.size(), 2u);
  // The index counts from zero, so this is the last announced layer. Asking for a layer that was
  // announced but not read gives a blank one instead of reaching past the list.
  EXPECT_EQ(t.layer(1999999999).name, "");
}

// ---- pen and entities ----

TEST(Pen, SelectLayerTakesTheFirstMatchAndKeepsThePenForUnknownNames) {
  // D-X stands twice, with colour 3 and then colour 5. A search that ran on to the last match
  // would give 5 and a thickness of 9.
  MemorySheet m(layersFrom("3\n7 1 0.0 D-STR\n3 1 2.6 D-X\n5 1 9 D-X\n"));
  m.sheet.selectLayer("D-X");
  EXPECT_EQ(m.sheet.pen.colour, 3);
  EXPECT_DOUBLE_EQ(m.sheet.pen.thickness, 2.6);
  m.sheet.selectLayer("D-STR");
  // The name is taken over although the table lacks it, while the colour stays at the 7 that D-STR
  // set. The result thus depends on the layer selected before.
  m.sheet.selectLayer("NOT-THERE");
  EXPECT_EQ(m.sheet.pen.layer, "NOT-THERE");
  EXPECT_EQ(m.sheet.pen.colour, 7);
  // The colour comes from the name given, 黄 for 2. The next call with 白 leaves that 2 in place and
  // changes the thickness, so the order of the two calls matters to the test.
  m.sheet.selectLayerWithColour("D-MTR-MTXT", "黄", 0.13);
  EXPECT_EQ(m.sheet.pen.colour, 2);
  m.sheet.selectLayerWithColour("D-MTR-MTXT", "白", 0.5);
  EXPECT_EQ(m.sheet.pen.colour, 2);
  EXPECT_DOUBLE_EQ(m.sheet.pen.thickness, 0.5);
}

TEST(Json, NumbersAreTheShortestThatReadBackAndNeverInfinite) {
  auto json = [](double v) {
    std::string out;
    appendJsonNumber(out, v);
    return out;
  };
  EXPECT_EQ(json(0.13), "0.13");
  // The sum is not the double nearest to 0.3, so "0.3" would read back as another number;
  // seventeen digits are needed to tell them apart.
  EXPECT_EQ(json(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(json(-0.0), "-0");
  EXPECT_EQ(json(1e21), "1e+21");
  // JSON has no number for infinity or for a value that is not a number, so these three come out
  // as strings in double quotes.
  EXPECT_EQ(json(std::numeric_limits<double>::infinity()), "\"inf\"");
  EXPECT_EQ(json(-std::numeric_limits<double>::infinity()), "\"-inf\"");
  EXPECT_EQ(json(std::nan("")), "\"nan\"");
}

TEST(DxfTags, EachCallWritesOneCodeWithItsValue) {
  MemorySheet m;
  DxfTags& dxf = m.sheet.dxf();
  dxf.tag(70, 5);
  // Whole-number values are written without padding and with their sign, and a code may have four
  // digits. Only the double values below are padded to five characters.
  dxf.tag(1071, -3);
  dxf.tag(40, 62.5);
  dxf.tag(40, 1e20);                  // past the quick path: the 17-digit expansion
  // Adding 0.5 to this value in floating point gives exactly 1, so rounding by adding a half and
  // cutting off would print 1. The right result is 0.
  dxf.tag(41, 0.49999999999999994);   // just under a half
  dxf.tag(8, "D-STR");
  dxf.textTag(1, "前面");
  // A point takes three codes, ten apart: 10 for x, 20 for y and 30 for z. Here x rounds from 1.5
  // to 2 and y from -0.4 to -0.
  dxf.point(10, {1.5, -0.4});         // z is the integer 0
  EXPECT_EQ(m.dxf.str(), crlf({"70", "5", "1071", "-3", "40", "   63", "40",
                               "100000000000000000000", "41", "    0", "8", "D-STR", "1"}) +
                             toCp932("前面") + "\r\n" +
                             crlf({"10", "    2", "20", "   -0", "30", "0"}));
  // Values longer than the room written in place go whole.
  m.clear();
  const std::string name(2000, 'L');
  dxf.tag(8, name);
  dxf.textTag(1, std::string(700, 'x'));
  EXPECT_EQ(m.dxf.str(), "8\r\n" + name + "\r\n1\r\n" + std::string(700, 'x') + "\r\n");
}

TEST(DxfTags, EveryRecordCarriesItsOwnPenInItsOwnOrder) {
  // The head of a record is kept for the records after it: a change of
  // any part of the pen, or of the entity, must show in the next record.
  MemorySheet m;
  // Neighbouring pens differ in one part at a time: colour, thickness, layer, then thickness
  // again. A kept head that ignored one of the parts would repeat the old value in the record
  // after the change.
  const Pen pens[] = {{"A", 7, 0.0}, {"A", 3, 0.0}, {"A", 3, 2.6}, {"B", 3, 2.6}, {"B", 3, -0.0}};
  for (const Pen& pen : pens) {
    m.clear();
    // The circle between two equal lines changes the entity and changes it back, so a head kept
    // for one entity must not serve the other.
    m.sheet.writeDxfLine(pen, {0, 0}, {1, 1});
    m.sheet.writeDxfCircle(pen, {0, 0}, 5);
    m.sheet.writeDxfLine(pen, {0, 0}, {1, 1});
    const std::string layer(pen.layer);
    const std::string colour = std::to_string(pen.colour);
    const std::string thickness = formatFixed(pen.thickness, 5, 0);
    const auto l = m.dxfLines();
    // A LINE record takes 20 lines and a CIRCLE 16, so the three records start at 0, 20 and 36 and
    // fill 56. The check also guards the fixed ranges cut out below.
    ASSERT_EQ(l.size(), 56u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 7),
              (std::vector<std::string>{"LINE", "8", layer, "62", colour, "39", thickness}));
    // A circle writes the thickness (39) before the colour (62), a line the other way round. The
    // order belongs to the entity and has to be kept when the head is shared.
    EXPECT_EQ(std::vector<std::string>(l.begin() + 20, l.begin() + 27),
              (std::vector<std::string>{"CIRCLE", "8", layer, "39", thickness, "62", colour}));
    EXPECT_EQ(std::vector<std::string>(l.begin() + 36, l.begin() + 43),
              (std::vector<std::string>{"LINE", "8", layer, "62", colour, "39", thickness}));
  }
  // A plain line after a hidden one on the same pen has no linetype.
  m.clear();
  m.sheet.selectLayer("D-STR");
  // The hidden line comes first, so that a linetype left behind in a kept head would turn up in
  // the plain line and make the counts below 2.
  m.sheet.drawHiddenPolyline({{0, 0}, {1, 1}});
  m.sheet.drawPolyline({{0, 0}, {1, 1}});
  const auto l = m.dxfLines();
  EXPECT_EQ(std::count(l.begin(), l.end(), "HIDDEN"), 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "48"), 1);
}

TEST(Entities, RecordsFollowTheirDefinitions) {
  MemorySheet m;
  // A record starts with its entity's name, because the code 0 before it was written by the record
  // ahead, and it ends with the 0 for the next. The thickness of 0.13 is rounded like a coordinate
  // and prints 0.
  m.sheet.writeDxfLine({"L", 7, 0.13}, {1.5, -0.4}, {2, 3});
  EXPECT_EQ(m.dxf.str(), crlf({"LINE", "8", "L", "62", "7", "39", "    0", "10", "    2", "20",
                               "   -0", "30", "0", "11", "    2", "21", "    3", "31", "0", "0"}));
  m.clear();
  m.sheet.selectLayer("L");
  m.sheet.drawHiddenPolyline({{0, 0}, {1, 1}});
  // The linetype goes between the pen and the coordinates: seven lines of head, then 48 with its
  // value, then a code and HIDDEN at index 10.
  EXPECT_EQ(m.dxfLines()[7], "48");
  EXPECT_EQ(m.dxfLines()[8], "   10");
  EXPECT_EQ(m.dxfLines()[10], "HIDDEN");
  m.clear();
  m.sheet.writeDxfText({"L", 0, 0}, {125, 0}, "W1", {10, 20});
  EXPECT_EQ(m.dxf.str(), crlf({"TEXT", "8", "L", "39", "    0", "62", "0", "10", "   10", "20",
                               "   20", "30", "0", "40", "125", "51", "    0", "1", "W1", "41",
                               "    1", "0"}));
  m.clear();
  // This form has two points, and its height and angle follow both of them. It also names the
  // KANJI style, which the plain text record above does not write.
  m.sheet.writeDxfAlignedText({"L", 0, 0}, {200, 90}, "前面", {1, 2}, {3, 4});
  EXPECT_EQ(m.dxf.str(), crlf({"TEXT", "8", "L", "39", "    0", "62", "0", "10", "    1", "20",
                               "    2", "30", "0", "11", "    3", "21", "    4", "31", "0", "40",
                               "200", "41", "    1", "50", "   90", "1"}) +
                             toCp932("前面") + "\r\n" + crlf({"7", "KANJI", "72", "0", "0"}));
}

TEST(Entities, DotIsConcentricCircles) {
  MemorySheet m;
  m.sheet.selectLayer("D-STR-STR1");
  m.sheet.writeDxfDot(m.sheet.pen, {0, 0}, 13);
  std::vector<std::string> radii;
  const auto l = m.dxfLines();
  // The radius is the line after each code 40. Codes are unpadded, and the centre's zeros print
  // with blanks, so a coordinate is not taken for the code.
  for (std::size_t i = 0; i + 1 < l.size(); ++i) {
    if (l[i] == "40") radii.push_back(l[i + 1]);
  }
  // Thirteen circles for a diameter of 13, with the radii k/2 for k from 1 to 13 as they print:
  // 0.5 and 1 both give 1, 1.5 and 2 give 2, and 6.5 gives 7.
  const std::vector<std::string> expected = {"    1", "    1", "    2", "    2", "    3",
                                             "    3", "    4", "    4", "    5", "    5",
                                             "    6", "    6", "    7"};
  EXPECT_EQ(radii, expected);
  m.clear();
  m.sheet.writeDxfDot(m.sheet.pen, {0, 0}, 0);
  EXPECT_EQ(m.dxf.str(), "");
}

// ---- script and paired operations ----

TEST(Script, PolylineWritesOneCommandAndOneLinePerSegment) {
  MemorySheet m;
  m.sheet.selectLayer("D-STR");
  // The offset is added to every point in both outputs' coordinates, so (100, 50) is written to
  // the script as 10100,42050.
  m.sheet.setViewOffset({10000, 42000});
  m.sheet.drawPolyline({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
  EXPECT_EQ(m.script.str(),
            "PLINE 10000,42000 10100,42000 10100,42050 10000,42050 10000,42000 \r\n");
  const auto dxf = m.dxfLines();
  EXPECT_EQ(std::count(dxf.begin(), dxf.end(), "LINE"), 4);
  m.clear();
  m.sheet.setViewOffset({0, 0});
  // One point still makes a script command but has no segment, so the DXF stays empty.
  m.sheet.drawPolyline({{1, 2}});
  EXPECT_EQ(m.script.str(), "PLINE     1,    2 \r\n");
  EXPECT_EQ(m.dxf.str(), "");
}

TEST(Script, CommandLinesAreExact) {
  MemorySheet m;
  m.sheet.selectLayer("D-STR-HTXT");
  m.sheet.drawText({1000, 2000}, 125, 0, "W1");
  m.sheet.drawCircle({5, 6}, 200);
  m.sheet.setViewOffset({10, 20});
  m.sheet.scriptLeader({0, 0}, {1, 1});
  // The leader with three points ends with an additional CR LF, as the circle does; the leader
  // with two points does not.
  m.sheet.scriptLeader3({0, 0}, {1, 1}, {2, 2});
  m.sheet.scriptDimVertical({0, 0}, {0, 100}, {-50, 0});
  m.sheet.scriptDimHorizontal({0, 0}, {100, 0}, {0, -50});
  // The text form breaks its line after the text, and the place of the dimension line follows on
  // the next line. The vertical and horizontal forms put V or H and the place on the same line.
  m.sheet.scriptDimWithText({0, 0}, {100, 0}, {0, -50}, "L1");
  EXPECT_EQ(m.script.str(),
            "text  1000, 2000 125     0 W1 \r\n"
            "CIRCLE     5,    6   200\r\n\r\n"
            "qleader    10,   20    11,   21 \r\n"
            "qleader    10,   20    11,   21    12,   22\r\n\r\n"
            "dimlinear    10,   20    10,  120 V   -40,   20 \r\n"
            "dimlinear    10,   20   110,   20 H    10,  -30 \r\n"
            "dimlinear    10,   20   110,   20 M L1\r\n   10,  -30 \r\n");
  const auto l = m.dxfLines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "TEXT");
  // The head of a text runs TEXT, 8, layer, 39, thickness, 62, colour, so the colour is at index
  // 6.
  EXPECT_EQ(l[6], "0");  // texts are written with colour 0
}

// At 1:100 the views of the wall move away from the frame's corner (4000,
// 24000) by twice their distance at 1:50 and draw the wall at its size, the
// marks and texts twice as large; a table is drawn wholly twice as large.
TEST(Paper, DoublesWhatBelongsToThePaper) {
  MemorySheet m;
  m.sheet.paper = 2;
  m.sheet.selectLayer("D-STR-HTXT");
  // x is 4000 + 2 × (10000 - 4000) = 16000 and y is 24000 + 2 × (42000 - 24000) = 60000.
  m.sheet.setViewOffset(m.sheet.wallView(layout::kCrossSection));  // (10000, 42000) at 1:50
  // The mark's own measures double around that place: the text 125 above it comes out 250 above,
  // and the second text 600 to the right comes out at 17200. The polyline below keeps its 600,
  // because it is part of the wall.
  m.sheet.drawBarMark({0, 0}, {150, 125, 0}, "W1", "D16");
  m.sheet.drawPolyline({{-300, 0}, {300, 0}});
  EXPECT_EQ(m.scriptLines(), (std::vector<std::string>{
                                 "text 16000,60250 250     0 W1 ", "CIRCLE 16140,60300   300", "",
                                 "text 17200,60000 250     0 D16 ", "PLINE 15700,60000 16300,60000 "}));
  m.clear();
  // The corner moves to 69000, 48000 by the same rule, but here everything doubles: the text's
  // 3550 becomes 7100, which gives 76100, and the rule of 6600 becomes 13200 long.
  m.sheet.setViewOffset(m.sheet.paperView(layout::kMaterialTable));  // (36500, 36000) at 1:50
  m.sheet.drawText({3550, -500}, kNoteHeight, 0, "kg");
  m.sheet.drawPolyline({{0, 0}, {6600, 0}});
  EXPECT_EQ(m.scriptLines(), (std::vector<std::string>{"text 76100,47000 300     0 kg ",
                                                       "PLINE 69000,48000 82200,48000 "}));
  // At 1:50 every place is the one the layout names.
  m.sheet.paper = 1;
  EXPECT_EQ(m.sheet.wallView(layout::kCrossSection).dx, layout::kCrossSection.dx);
  EXPECT_EQ(m.sheet.paperView(layout::kMaterialTable).scale, 1.0);
}

TEST(Script, BarMarkAndDots) {
  MemorySheet m;
  m.sheet.selectLayer("D-STR-HTXT");
  m.sheet.drawBarMark({0, 0}, {150, 125, 0}, "W1", "D16");
  // Index 2 is the blank line that the circle writes after itself, so the second text is at 3.
  EXPECT_EQ(m.scriptLines()[1], "CIRCLE    70,  150   150");
  EXPECT_EQ(m.scriptLines()[0], "text     0,  125 125     0 W1 ");
  EXPECT_EQ(m.scriptLines()[3], "text   600,    0 125     0 D16 ");
  m.clear();
  // The row is a pitch of 250, three dots and the direction (1, 0). With the offset (5, 7) the
  // dots fall at x = 5, 255 and 505.
  m.sheet.drawBarDots({0, 500}, 13, {250, 3, 1, 0}, {5, 7});
  EXPECT_EQ(m.script.str(),
            "donut 0 13     5,  507 \r\ndonut 0 13   255,  507 \r\ndonut 0 13   505,  507 \r\n");
  m.clear();
  // A count of zero writes nothing, yet the offset passed in still becomes the sheet's offset and
  // is in force for whatever is drawn next.
  m.sheet.drawBarDots({0, 0}, 13, {250, 0, 1, 0}, {11, 12});
  EXPECT_EQ(m.script.str(), "");
  EXPECT_EQ(m.sheet.offset.dx, 11);
  EXPECT_EQ(m.sheet.offset.dy, 12);
}

// ---- geometry, arrows, dimensions, rows and chains ----

TEST(Geometry, PointsAlongAndBesideALine) {
  auto eq = [](Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
  };
  eq(Sheet::pointAlongLine({0, 0}, {100, 0}, 50), 50, 0);
  // The distance does not run towards the second point: for a line to the left, 50 still gives x =
  // 50, and for one downwards y = 50. Callers choose the side with the sign of the distance.
  eq(Sheet::pointAlongLine({0, 0}, {-100, 0}, 50), 50, 0);
  eq(Sheet::pointAlongLine({0, 0}, {0, -100}, 50), 0, 50);
  eq(Sheet::pointAlongLine({0, 0}, {0, 100}, -50), 0, -50);
  eq(Sheet::pointAlongLine({0, 0}, {3, 4}, 5), 3, 4);
  eq(Sheet::pointBesideLine({0, 0}, {100, 0}, 10), 0, 10);
  eq(Sheet::pointBesideLine({0, 0}, {100, 0}, -10), 0, -10);
  // Here the direction of the line does count: a positive distance goes to the left of the way
  // from the first point to the second, so upwards it gives -10.
  eq(Sheet::pointBesideLine({0, 0}, {0, 100}, 10), -10, 0);
  eq(Sheet::pointBesideLine({0, 0}, {0, 100}, -10), 10, 0);
}

std::vector<std::array<double, 4>> dxfLinesOf(const MemorySheet& m) {
  std::vector<std::array<double, 4>> out;
  const auto l = m.dxfLines();
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] != "LINE") continue;
    std::array<double, 4> seg{};
    // The search stops at code 21, the last one wanted, before it can run into the next record.
    // The limit of 30 lines covers a record of 20, or 24 with a linetype. The values read are
    // already rounded to whole numbers.
    for (std::size_t j = i; j < l.size() && j < i + 30; ++j) {
      if (l[j] == "10") seg[0] = std::stod(l[j + 1]);
      if (l[j] == "20") seg[1] = std::stod(l[j + 1]);
      if (l[j] == "11") seg[2] = std::stod(l[j + 1]);
      if (l[j] == "21") {
        seg[3] = std::stod(l[j + 1]);
        break;
      }
    }
    out.push_back(seg);
  }
  return out;
}

TEST(Geometry, LeaderArrowDirectionsAndBarbs) {
  const double pi = std::atan(1.0) * 4;
  EXPECT_EQ(leaderDirection({0, 0}, {0, 500}, pi), 90);
  // Directions are degrees anticlockwise from the x axis and stay positive, so straight down is
  // 270 and not -90.
  EXPECT_EQ(leaderDirection({0, 0}, {0, -500}, pi), 270);
  EXPECT_EQ(leaderDirection({0, 0}, {-5, 0}, pi), 180);
  EXPECT_NEAR(leaderDirection({0, 0}, {-300, 300}, pi), 135, 1e-12);
  EXPECT_NEAR(leaderDirection({0, 0}, {300, -300}, pi), 315, 1e-12);

  MemorySheet m;
  m.sheet.selectLayer("D-STR-DIM");
  // The head sits at the first point: the shaft and both barbs start there. A barb reaches 150
  // along the shaft and 150 × tan 15°, about 40.19, to the side.
  m.sheet.drawLeaderArrow({0, 0}, {0, 500});
  EXPECT_EQ(m.script.str(), "");  // leader arrows are DXF only
  const auto segs = dxfLinesOf(m);
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[0], (std::array<double, 4>{0, 0, 0, 500}));
  EXPECT_EQ(segs[1], (std::array<double, 4>{0, 0, -40, 150}));  // about (-40.19, 150)
  EXPECT_EQ(segs[2], (std::array<double, 4>{0, 0, 40, 150}));
  m.clear();
  m.sheet.drawLeaderArrow3({0, 0}, {0, 500}, {1500, 500});
  ASSERT_EQ(dxfLinesOf(m).size(), 4u);
}

TEST(Geometry, VerticalDimensionPointsItsArrowsOutwards) {
  MemorySheet m;
  m.sheet.selectLayer("D-STR-DIM");
  m.sheet.drawDimVertical({{-200, 1000}, {-200, 0}, -2000}, {{-2020, 200}, 125.9, "1000"});
  const auto segs = dxfLinesOf(m);
  // Three lines of the dimension, then two barbs at each end.
  ASSERT_EQ(segs.size(), 7u);
  EXPECT_EQ(segs[3][3], 950);   // barbs 50 below the upper tip
  EXPECT_EQ(segs[5][3], 50);    // and 50 above the lower one
  // The barbs open by 50 × tan 15°, about 13.4, on both sides of the dimension line at x = -2000,
  // which gives -2013.4 and -1986.6 before rounding.
  EXPECT_EQ(segs[3][2], -2013);
  EXPECT_EQ(segs[4][2], -1987);
  const auto l = m.dxfLines();
  const auto text = std::find(l.begin(), l.end(), "TEXT");
  ASSERT_NE(text, l.end());
  // The offsets count lines from the word TEXT in an aligned text record: 16 is the value of code
  // 21, 20 that of code 40 and 24 that of code 50. A code added to that record shifts them.
  EXPECT_EQ(*(text + 20), "125");     // height rounded down
  EXPECT_EQ(*(text + 24), "   90");   // turned by 90
  EXPECT_EQ(*(text + 16), "  400");   // alignment point 200 above the first point
  EXPECT_EQ(m.scriptLines().size(), 5u);  // one polyline per drawn piece, no text
}

TEST(Geometry, LineRowMovesItsPointsPastTheLastCopy) {
  MemorySheet m;
  // The row changes both points, so they are variables here; after copies at 0, 250 and 500 they
  // stand at 750, where a further copy would go.
  Point a{0, 0}, b{0, 100};
  m.sheet.drawLineRow(a, b, {250, 3, 1, 0}, {0, 0});
  EXPECT_EQ(m.scriptLines(), (std::vector<std::string>{"PLINE     0,    0     0,  100 ",
                                                       "PLINE   250,    0   250,  100 ",
                                                       "PLINE   500,    0   500,  100 "}));
  EXPECT_EQ(a.x, 750);
  EXPECT_EQ(b.x, 750);
}

TEST(Geometry, PitchChainWithoutStepsIsOneArrowheadAndItsTail) {
  MemorySheet m;
  // The values are a tail of 1000, a pitch of 250, no steps and the direction -1, downwards. The
  // chain therefore ends at 200 - 1000 = -800.
  m.sheet.drawPitchChainVertical({100, 200}, {1000, 250, 0, -1}, {0, 0});
  // Zero-length segment, two barbs, then the tail downwards.
  EXPECT_EQ(m.scriptLines().size(), 4u);
  EXPECT_EQ(m.scriptLines()[0], "PLINE   100,  200   100,  200 ");
  EXPECT_EQ(m.scriptLines()[3], "PLINE   100,  200   100, -800 ");
  EXPECT_EQ(m.sheet.chainEnd.x, 100);
  EXPECT_EQ(m.sheet.chainEnd.y, -800);

  m.clear();
  // Each of the three arrowheads brings a segment and two barbs, and the tail is one line more,
  // which makes ten. The segments are thus at indexes 0, 3 and 6 and the tail at 9.
  m.sheet.drawPitchChainVertical({0, 0}, {100, 250, 2, 1}, {0, 0});
  // Arrowheads at 0, 0, 250; the line runs to 500 and the tail to 600.
  EXPECT_EQ(m.scriptLines().size(), 3u * 3 + 1);
  EXPECT_EQ(m.scriptLines()[3], "PLINE     0,    0     0,  250 ");
  EXPECT_EQ(m.scriptLines()[6], "PLINE     0,  250     0,  500 ");
  EXPECT_EQ(m.scriptLines()[9], "PLINE     0,  500     0,  600 ");
  EXPECT_NEAR(m.sheet.chainEnd.y, 600, 1e-9);
}

TEST(Geometry, HorizontalChainEndsOnTheOuterPoint) {
  MemorySheet m;
  // To the right of the axis: the end with the larger x.
  m.sheet.drawPitchChainHorizontal({100, 0}, {1000, 250, 2, 1}, {0, 0});
  // The start is shifted by 0.01, then come two steps of 250 and the tail of 1000, which reaches
  // further than one more pitch would.
  EXPECT_NEAR(m.sheet.chainEnd.x, 100.01 + 500 + 1000, 1e-6);
  // Towards the toe with a short tail: the point one pitch beyond the last tick.
  m.sheet.drawPitchChainHorizontal({-100, 0}, {100, 250, 1, -1}, {0, 0});
  // One step and the tail of 100 reach 350 from the start, but one pitch past the last tick is 500
  // away, and the point further out is kept.
  EXPECT_NEAR(m.sheet.chainEnd.x, -100 + 0.01 - 500, 1e-6);
}

}  // namespace
}  // namespace twall

namespace twall {
namespace {

// The quick "%W.0f" paths must give what the 17-digit expansion gives, or
// decline: on the values next to every half, whole numbers of every size,
// signed zeros and a sweep of random magnitudes.
TEST(NumberFormat, QuickWholeNumbersAgreeWithTheExpansion) {
  long declined = 0, checked = 0;
  auto agree = [&](double v, int width) {
    char quick[64];
    const char* end = formatWholeQuick(quick, v, width);
    ++checked;
    // A null result means that the quick path declines the value, and the caller must use the
    // expansion. That is allowed; a text that differs from the expansion is not.
    if (end == nullptr) {
      ++declined;
      return;
    }
    std::string expanded;
    appendFixedExpanded(expanded, v, width, 0);
    // The quick path hands back the end of its text, so the length is taken from the pointers and
    // no closing zero is relied on. ASSERT leaves just the lambda, and the sweep goes on.
    ASSERT_EQ(std::string(quick, static_cast<std::size_t>(end - quick)), expanded) << v << " width " << width;
  };
  // A fixed seed gives the same sweep on every run, so a failure can be repeated.
  std::mt19937_64 rng(20261218);
  for (int width : {0, 1, 4, 5, 6, 9, 24}) {
    for (double v : {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 9999.5, -9999.5, 99999.5, 99999.0,
                     -99999.0, 9999.4999999999982, 4503599627370495.5, 1e-300, -1e-300,
                     0.49999999999999994, 1e15, 1e17}) {
      agree(v, width);
    }
    // The range passes 99999 on both sides, where a number outgrows a width of five. The step of 7
    // moves through all last digits while keeping the sweep short.
    for (long n = -120000; n <= 120000; n += 7) {
      const double whole = static_cast<double>(n);
      agree(whole, width);
      agree(whole + 0.5, width);
      agree(std::nextafter(whole + 0.5, 0.0), width);
      agree(std::nextafter(whole + 0.5, 1e300), width);
      agree(whole * 0.001, width);
    }
    for (int k = 0; k < 20000; ++k) {
      // The exponent runs from -3.0 to 16.9 in tenths, so the values go from small fractions to
      // numbers near the seventeen digits of the expansion.
      const double magnitude = std::pow(10.0, static_cast<double>(rng() % 200) / 10.0 - 3.0);
      // Dropping 11 of the 64 random bits leaves 53, as many as a double holds exactly; scaled by
      // 2^-53 they give a value from 0 up to but not including 1.
      const double v = std::ldexp(static_cast<double>(rng() >> 11), -53) * magnitude;
      agree(rng() & 1 ? v : -v, width);
    }
  }
  // A quick path that declined everything would pass the comparisons above, and this check would
  // then fail.
  EXPECT_GT(checked, declined);
  // Whole numbers and exact halves, most of the drawing's numbers, always
  // take a quick path.
  char quick[64];
  for (double v : {0.0, -0.0, 7.0, -7.5, 52500.0, 99999.5, -123456.5, 4503599627370495.0}) {
    EXPECT_NE(formatWholeQuick(quick, v, 5), nullptr) << v;
  }
}

}  // namespace
}  // namespace twall
