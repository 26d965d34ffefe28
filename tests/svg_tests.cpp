// The picture of the sheet read from the DXF bytes, and the cp932 code page
// it reads them with, checked against iconv, ezdxf and the DXF itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "driver/run.h"
#include "output/cp932.h"
#include "output/svg_sheet.h"
#include "sheet_fixture.h"
#include "tools/fuzz/well_formed.h"

namespace twall {
namespace {

// ---- helpers: files, commands ----

class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/twall-svg-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchFolder() {
    for (const std::string& file : files_) std::remove(file.c_str());
    rmdir(path_.c_str());
  }
  // Writes a file in the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = path_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult run(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// iconv over a whole text; with "discard", what it cannot convert is left out.
CommandResult iconv(const std::string& from, const std::string& to, const std::string& bytes,
                    bool discard) {
  ScratchFolder folder;
  const std::string path = folder.write("in", bytes);
  return run("iconv " + std::string(discard ? "-c " : "") + "-f " + from + " -t " + to + " " + path +
             " 2>/dev/null");
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string utf8(char32_t c) {
  std::string out;
  fuzz::appendUtf8Of(out, c);
  return out;
}

const std::string kReplacement = "\xEF\xBF\xBD";

// ---- cp932 both ways ----

bool isLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Every pair of a lead byte and a trail byte.
std::vector<std::string> everyPair() {
  std::vector<std::string> pairs;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      pairs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  return pairs;
}

TEST(Cp932Codec, DecodesEveryByteSequenceAsIconvDoes) {
  // One sequence a line, then each pair's trail byte alone: where iconv
  // reads a pair as it reads its trail byte alone, it dropped the lead byte
  // and knows no character for the pair.
  const std::vector<std::string> pairs = everyPair();
  std::string input;
  std::vector<std::string> singles;
  for (int b = 0; b < 0x100; ++b) {
    if (b == '\n') continue;
    singles.push_back(std::string(1, static_cast<char>(b)));
  }
  for (const std::string& s : singles) input += s + "\n";
  for (const std::string& p : pairs) input += p + "\n";
  for (const std::string& p : pairs) input += p.substr(1) + "\n";
  const std::vector<std::string> read = splitLines(iconv("CP932", "UTF-8", input, true).output);
  ASSERT_EQ(read.size(), singles.size() + 2 * pairs.size());

  for (std::size_t i = 0; i < singles.size(); ++i) {
    const std::string expected = read[i].empty() ? kReplacement : read[i];
    EXPECT_EQ(cp932ToUtf8(singles[i]), expected) << "byte " << std::hex << (singles[i][0] & 0xFF);
  }
  std::size_t known = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string& byIconv = read[singles.size() + i];
    const std::string& trailAlone = read[singles.size() + pairs.size() + i];
    const auto trail = static_cast<unsigned char>(pairs[i][1]);
    if (!byIconv.empty() && byIconv != trailAlone) {
      ++known;
      EXPECT_EQ(cp932ToUtf8(pairs[i]), byIconv) << std::hex << (pairs[i][0] & 0xFF) << int(trail);
    } else {
      // An empty cell: lost as a pair, but an ASCII trail byte stands.
      const std::string expected = kReplacement + (trail < 0x80 ? pairs[i].substr(1) : "");
      EXPECT_EQ(cp932ToUtf8(pairs[i]), expected) << std::hex << (pairs[i][0] & 0xFF) << int(trail);
    }
  }
  EXPECT_GT(known, 9000u);  // JIS X 0208, the NEC and IBM rows and the user rows
}

TEST(Cp932Codec, EncodesEveryCharacterAsIconvDoes) {
  std::vector<char32_t> characters;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c == '\n' || (c >= 0xD800 && c <= 0xDFFF)) continue;
    characters.push_back(c);
  }
  for (char32_t c : {0x10000, 0x1F600, 0x20B9F, 0x10FFFF}) characters.push_back(c);
  std::string input;
  for (char32_t c : characters) input += utf8(c) + "\n";
  const std::vector<std::string> written = splitLines(iconv("UTF-8", "CP932", input, true).output);
  ASSERT_EQ(written.size(), characters.size());
  // iconv also writes a few characters as the bytes of a look-alike, which
  // read back as the look-alike (the yen sign as a backslash, the wave dash
  // as the full-width tilde): those have no bytes of their own.
  std::string back;
  for (const std::string& w : written) back += w + "\n";
  const std::vector<std::string> readBack = splitLines(iconv("CP932", "UTF-8", back, true).output);
  ASSERT_EQ(readBack.size(), characters.size());

  std::vector<char32_t> oneWay;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string text = utf8(characters[i]);
    std::string bytes;
    const bool ok = utf8ToCp932(text, bytes);
    if (!written[i].empty() && readBack[i] == text) {
      EXPECT_TRUE(ok && bytes == written[i]) << "U+" << std::hex << characters[i];
    } else {
      if (!written[i].empty()) oneWay.push_back(characters[i]);
      EXPECT_FALSE(ok) << "U+" << std::hex << characters[i];
    }
  }
  // The cent, pound, yen and not signs, the em dash, the double vertical
  // line, the overline, the minus sign and the wave dash.
  const std::vector<char32_t> lookAlikes = {0xA2,   0xA3,   0xA5,   0xAC,  0x2014,
                                            0x2016, 0x203E, 0x2212, 0x301C};
  EXPECT_EQ(oneWay, lookAlikes);
}

TEST(Cp932Codec, RoundTripsEveryCharacterItKnows) {
  std::vector<std::string> sequences = everyPair();
  for (int b = 0; b < 0x100; ++b) sequences.push_back(std::string(1, static_cast<char>(b)));
  std::size_t characters = 0;
  for (const std::string& s : sequences) {
    const std::string text = cp932ToUtf8(s);
    if (text.compare(0, 3, kReplacement) == 0) continue;
    ++characters;
    std::string bytes;
    ASSERT_TRUE(utf8ToCp932(text, bytes)) << text;
    // A character of two rows comes back as the row it is written in.
    EXPECT_EQ(cp932ToUtf8(bytes), text);
    EXPECT_EQ(toCp932(text), bytes);
  }
  EXPECT_GT(characters, 9000u);
  // A whole text, and the converter's own list of characters.
  std::string bytes;
  ASSERT_TRUE(utf8ToCp932(knownCharacters(), bytes));
  EXPECT_EQ(cp932ToUtf8(bytes), knownCharacters());
  ASSERT_TRUE(utf8ToCp932("断　面　図　S=1;50 ｺﾝｸﾘｰﾄ", bytes));
  EXPECT_EQ(bytes, "\x92\x66\x81\x40\x96\xca\x81\x40\x90\x7d\x81\x40S=1;50 \xba\xdd\xb8\xd8\xb0\xc4");
}

TEST(Cp932Codec, ReadsBrokenBytesAsReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x82\xa0", "あ"},
      {"\x95\\", "表"},                // a trail byte that is a backslash in ASCII
      {"A\x81", "A\uFFFD"},            // a lead byte at the end
      {"\x81 B", "\uFFFD B"},          // a lead byte before a blank
      {"\x85\x40", "\uFFFD@"},         // an empty row: the ASCII trail stands
      {"\x85\xa1", "\uFFFD"},          // an empty row: both bytes are lost
      {"\x81\xad", "\uFFFD"},          // an empty cell of a full row
      {"\x80\xa0\xfd\xfe\xff", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xb1", "ｱ"},
      {"\xf0\x40", "\uE000"},          // the first user-defined character
      {"", ""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(cp932ToUtf8(bytes), text) << bytes;
}

TEST(Cp932Codec, RefusesWhatHasNoBytesAndMalformedUtf8AsIconvDoes) {
  const char* const refused[] = {
      "\xC0\x80",              // an overlong NUL
      "\xE0\x80\xAF",          // an overlong slash
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // past U+10FFFF
      "\xE6\x96",              // cut short
      "\x80",                  // a continuation byte alone
      "\xFF",
      "a€b",                   // no cp932 bytes
      "한",
  };
  for (const char* text : refused) {
    std::string bytes = "left over";
    EXPECT_FALSE(utf8ToCp932(text, bytes)) << text;
    EXPECT_NE(iconv("UTF-8", "CP932", text, false).status, 0) << text;
  }
  // The converter of the drawing writes a question mark for each.
  EXPECT_EQ(toCp932("a€b"), "a?b");
  EXPECT_EQ(toCp932("\xE6\x96"), "?");
  std::string bytes = "left over";
  EXPECT_TRUE(utf8ToCp932("", bytes));
  EXPECT_EQ(bytes, "");
}

// ---- reading a DXF and an SVG in the tests ----

// A DXF record: its name and its (group code, value) pairs.
struct Record {
  std::string type;
  std::vector<std::pair<int, std::string>> groups;

  std::string get(int code) const {
    for (const auto& g : groups) {
      if (g.first == code) return g.second;
    }
    return "";
  }
  bool has(int code) const {
    for (const auto& g : groups) {
      if (g.first == code) return true;
    }
    return false;
  }
  double real(int code) const { return std::stod(get(code)); }
};

// The records of the entity section.
std::vector<Record> entityRecords(const std::string& dxf) {
  const std::vector<std::string> l = testing::lines(dxf);
  std::vector<Record> out;
  bool inEntities = false;
  for (std::size_t i = 0; i + 1 < l.size(); i += 2) {
    const int code = std::stoi(l[i]);
    if (code == 0) {
      if (l[i + 1] == "SECTION") inEntities = l[i + 3] == "ENTITIES";
      if (l[i + 1] == "ENDSEC") inEntities = false;
      if (inEntities && l[i + 1] != "SECTION") out.push_back({l[i + 1], {}});
    } else if (inEntities && !out.empty()) {
      out.back().groups.emplace_back(code, l[i + 1]);
    }
  }
  return out;
}

using Attributes = std::map<std::string, std::string>;

// A drawable element of the picture, with the attributes of its group and
// its text as written (escaped).
struct Element {
  std::string name;
  Attributes attributes;
  Attributes group;
  std::string content;

  std::string operator[](const std::string& a) const {
    const auto it = attributes.find(a);
    return it == attributes.end() ? "" : it->second;
  }
};

// The pictures this writer makes: tags, attributes in double quotes, texts
// only inside <text> and <style>, groups one level deep.
std::vector<Element> drawables(const std::string& svg) {
  std::vector<Element> out;
  Attributes group;
  std::size_t i = 0;
  while ((i = svg.find('<', i)) != std::string::npos) {
    if (svg.compare(i, 2, "<?") == 0 || svg.compare(i, 2, "</") == 0) {
      if (svg.compare(i, 4, "</g>") == 0) group.clear();
      i = svg.find('>', i);
      continue;
    }
    std::size_t j = i + 1;
    while (j < svg.size() && svg[j] != ' ' && svg[j] != '>' && svg[j] != '/') ++j;
    Element e;
    e.name = svg.substr(i + 1, j - i - 1);
    while (j < svg.size() && svg[j] != '>') {
      if (svg[j] == ' ' || svg[j] == '/') {
        ++j;
        continue;
      }
      const std::size_t eq = svg.find("=\"", j);
      const std::size_t close = svg.find('"', eq + 2);
      e.attributes[svg.substr(j, eq - j)] = svg.substr(eq + 2, close - eq - 2);
      j = close + 1;
    }
    i = j;
    if (e.name == "g") {
      group = e.attributes;
    } else if (e.name == "style" || e.name == "desc") {
      i = svg.find("</" + e.name + ">", i);
    } else if (e.name != "svg") {
      if (e.name == "text") {
        const std::size_t end = svg.find("</text>", i);
        e.content = svg.substr(i + 1, end - i - 1);
      }
      e.group = group;
      out.push_back(e);
    }
  }
  return out;
}

std::string svgOf(const std::string& dxf) {
  std::string out;
  writeSvgSheet(dxf, out);
  return out;
}

bool wellFormed(const std::string& svg) {
  ScratchFolder folder;
  const std::string path = folder.write("sheet.svg", svg);
  return run("/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' " +
             path + " 2>&1")
             .status == 0;
}

MemoryRun exampleRun(const DrawOptions& options = {}) {
  return runInMemory(testing::readFile(testing::examplePath("tempoT.dat")),
                     testing::readFile(testing::examplePath("GasouT.dat")), options);
}

std::string exampleDxf() {
  static const std::string dxf = exampleRun().dxf;
  return dxf;
}

std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", v);
  return buffer;
}

// ---- the example's sheet ----

TEST(SvgSheet, DrawsOneElementPerEntityInFileOrder) {
  const std::vector<Record> entities = entityRecords(exampleDxf());
  const std::vector<Element> elements = drawables(svgOf(exampleDxf()));
  ASSERT_FALSE(entities.empty());
  ASSERT_EQ(elements.size(), entities.size() + 1);
  EXPECT_EQ(elements[0].name, "rect");
  EXPECT_EQ(elements[0]["fill"], "#ffffff");
  const std::map<std::string, std::string> elementOf = {
      {"LINE", "line"}, {"CIRCLE", "circle"}, {"TEXT", "text"}};
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    ASSERT_EQ(elements[i + 1].name, elementOf.at(entities[i].type)) << "entity " << i;
    EXPECT_EQ(elements[i + 1].group.at("data-layer"), entities[i].get(8)) << "entity " << i;
    ++counts[entities[i].type];
  }
  // All three kinds are on the sheet, the dots as their circles.
  EXPECT_GT(counts["LINE"], 0);
  EXPECT_GT(counts["CIRCLE"], 0);
  EXPECT_GT(counts["TEXT"], 0);
}

// The first entity of the example that the test picks, with its element.
std::pair<Record, Element> firstOnTheSheet(bool (*pick)(const Record&)) {
  const std::vector<Record> entities = entityRecords(exampleDxf());
  const std::vector<Element> elements = drawables(svgOf(exampleDxf()));
  for (std::size_t i = 0; i < entities.size() && i + 1 < elements.size(); ++i) {
    if (pick(entities[i])) return {entities[i], elements[i + 1]};
  }
  ADD_FAILURE() << "no such entity on the sheet";
  return {};
}

TEST(SvgSheet, DashesHiddenAndCentreLinesAsTheLinetypeTableSays) {
  // The linetype table holds HIDDEN as 6.35, -3.175 and CENTER as 31.75,
  // -6.35, 6.35, -6.35, written rounded (6, -3 and 32, -6, 6, -6); both
  // kinds of line carry a linetype scale of 10.
  const auto [hidden, hiddenLine] =
      firstOnTheSheet([](const Record& r) { return r.type == "LINE" && r.get(6) == "HIDDEN"; });
  EXPECT_EQ(hidden.real(48), 10);
  EXPECT_EQ(hiddenLine.name, "line");
  EXPECT_EQ(hiddenLine.group.at("data-linetype"), "HIDDEN");
  EXPECT_EQ(hiddenLine.group.at("stroke-dasharray"), "60 30");

  const auto [centre, centreLine] =
      firstOnTheSheet([](const Record& r) { return r.type == "LINE" && r.get(6) == "CENTER"; });
  EXPECT_EQ(centre.real(48), 10);
  EXPECT_EQ(centreLine.group.at("data-linetype"), "CENTER");
  EXPECT_EQ(centreLine.group.at("stroke-dasharray"), "320 60 60 60");
  // Its layer D-BMK has colour 6 in the layer file, which the line carries.
  EXPECT_EQ(centreLine.group.at("stroke"), "#ff00ff");

  const auto [plain, plainLine] =
      firstOnTheSheet([](const Record& r) { return r.type == "LINE" && !r.has(6); });
  EXPECT_EQ(plainLine.group.count("stroke-dasharray"), 0u);
  EXPECT_EQ(plainLine["x1"], number(plain.real(10)));
  EXPECT_EQ(plainLine["y1"], number(-plain.real(20)));
  EXPECT_EQ(plainLine["x2"], number(plain.real(11)));
  EXPECT_EQ(plainLine["y2"], number(-plain.real(21)));
}

TEST(SvgSheet, TurnsATextOfRotationNinetyAboutItsPoint) {
  const auto [record, text] = firstOnTheSheet([](const Record& r) {
    return r.type == "TEXT" && r.has(50) && r.real(50) == 90;
  });
  EXPECT_EQ(text.name, "text");
  EXPECT_EQ(text["transform"],
            "translate(" + number(record.real(10)) + " " + number(-record.real(20)) + ") rotate(-90)");
  // A digit of the font is 0.74 of its size: 125 high at 168.92.
  EXPECT_EQ(record.real(40), 125);
  EXPECT_EQ(text["font-size"], "168.92");
  EXPECT_EQ(text["x"], "");
}

TEST(SvgSheet, WritesJapaneseTextsInUtf8AtTheirFirstPoint) {
  // The title of the cross-section is written with a second point 500 to
  // the right, which a text aligned left on its baseline (72 = 0, no 73)
  // does not use.
  const auto [record, text] = firstOnTheSheet([](const Record& r) {
    return r.type == "TEXT" && r.get(1) == toCp932("断　面　図　S=1;50");
  });
  EXPECT_EQ(record.get(72), "0");
  EXPECT_NE(record.real(11), record.real(10));
  EXPECT_EQ(text.content, "断　面　図　S=1;50");
  EXPECT_EQ(text["x"], number(record.real(10)));
  EXPECT_EQ(text["y"], number(-record.real(20)));
  EXPECT_EQ(text["font-size"], "540.54");  // 400 / 0.74
  EXPECT_EQ(text.group.at("fill"), "#000000");  // texts are written in colour 0

  const std::string svg = svgOf(exampleDxf());
  EXPECT_NE(svg.find(">(1m当たり)</text>"), std::string::npos);
  EXPECT_NE(svg.find("font-family:'IPAGothic'"), std::string::npos);
  // A reader without the font learns from the picture which one it lacks.
  EXPECT_NE(svg.find("<desc>Texts set in IPAGothic (Debian's fonts-ipafont-gothic)"), std::string::npos);
}

// The picture's box around the frame where the layout puts it, with the y
// axis turned over and a fortieth of the frame's width added around it:
// from (4000, 24000) to (44000, 51500) the box 3000 -52500 42000 29500.
struct FrameBox {
  std::string x, y, width, height;
  std::string viewBox() const { return x + " " + y + " " + width + " " + height; }
};

FrameBox frameBox(ViewOffset corner) {
  const double margin = layout::kFrameWidth / 40;
  return {number(corner.dx - margin), number(-(corner.dy + layout::kFrameHeight) - margin),
          number(layout::kFrameWidth + 2 * margin), number(layout::kFrameHeight + 2 * margin)};
}

TEST(SvgSheet, CoversTheFrameWithAMargin) {
  const FrameBox box = frameBox(layout::kFrame);
  const std::string svg = svgOf(exampleDxf());
  EXPECT_NE(svg.find("viewBox=\"" + box.viewBox() + "\""), std::string::npos);
  const Element background = drawables(svg)[0];
  EXPECT_EQ(background["x"], box.x);
  EXPECT_EQ(background["y"], box.y);
  EXPECT_EQ(background["width"], box.width);
  EXPECT_EQ(background["height"], box.height);
}

TEST(SvgSheet, PassesOverAHeaderSection) {
  DrawOptions header;
  header.header = true;
  const std::string withHeader = exampleRun(header).dxf;
  ASSERT_EQ(withHeader.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u);
  EXPECT_EQ(svgOf(withHeader), svgOf(exampleDxf()));
}

TEST(SvgSheet, ExampleAndRandomWallsAgreeWithEzdxf) {
  ScratchFolder folder;
  folder.write("example.dxf", exampleDxf());
  folder.write("example.svg", svgOf(exampleDxf()));
  const std::string tool = std::string(TWALL_SOURCE_DIR) + "/tools/random_wall.py";
  int drawn = 0;
  for (const char* which : {"--largest", "--seed 1", "--seed 2", "--seed 3", "--seed 4",
                                   "--seed 5", "--seed 6", "--seed 7", "--seed 8"}) {
    ScratchFolder wall;
    ASSERT_EQ(run("/usr/bin/python3 " + tool + " " + std::string(which) + " --out " + wall.path()).status, 0);
    const MemoryRun r = runInMemory(testing::readFile(wall.path() + "/tempoT.dat"),
                                    testing::readFile(wall.path() + "/GasouT.dat"));
    std::remove((wall.path() + "/tempoT.dat").c_str());
    std::remove((wall.path() + "/GasouT.dat").c_str());
    if (r.status != kExitOk) continue;  // refused by a limit: no complete sheet
    const std::string name = "wall" + std::to_string(drawn++);
    folder.write(name + ".dxf", r.dxf);
    folder.write(name + ".svg", svgOf(r.dxf));
  }
  EXPECT_GT(drawn, 3);
  const CommandResult check = run("/usr/bin/python3 " + std::string(TWALL_SOURCE_DIR) +
                                  "/tests/svg_check.py " + folder.path() + " 2>&1");
  EXPECT_EQ(check.status, 0) << check.output;
}

// ---- small drawings written by hand ----

std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string layerRecord(const std::string& name, int colour, const std::string& linetype) {
  return crlf({"LAYER", "2", name, "70", "0", "62", std::to_string(colour), "6", linetype, "0"});
}

// A drawing with the three dashed linetypes the sheet uses (already
// rounded, as they stand in Twall.dxf), the given layers and entities.
std::string drawing(const std::string& layers, const std::string& entities) {
  return crlf({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "3", "0",
               "LTYPE", "2", "CONTINUOUS", "70", "64", "3", "", "72", "65", "73", "0", "40", "    1", "0",
               "LTYPE", "2", "HIDDEN", "70", "64", "3", "", "72", "65", "73", "2", "40", "   10",
               "49", "    6", "49", "   -3", "0",
               "LTYPE", "2", "CENTER", "70", "64", "3", "", "72", "65", "73", "4", "40", "   51",
               "49", "   32", "49", "   -6", "49", "    6", "49", "   -6", "0",
               "ENDTAB", "0", "TABLE", "2", "LAYER", "70", "16", "0"}) +
         layers + crlf({"ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0"}) + entities +
         crlf({"ENDSEC", "0", "EOF"});
}

using Groups = std::vector<std::pair<int, std::string>>;

std::string entity(const std::string& type, const Groups& groups) {
  std::string out = type + "\r\n";
  for (const auto& [code, value] : groups) out += std::to_string(code) + "\r\n" + value + "\r\n";
  return out + "0\r\n";
}

std::string line(const std::string& layer, Groups more = {}) {
  Groups g = {{8, layer}};
  g.insert(g.end(), more.begin(), more.end());
  g.insert(g.end(), {{10, "    0"}, {20, "    0"}, {30, "0"}, {11, " 1000"}, {21, "    0"}, {31, "0"}});
  return entity("LINE", g);
}

// One element drawn from one hand-written entity, over the given layers.
Element drawnAlone(const std::string& layers, const std::string& oneEntity) {
  const std::vector<Element> e = drawables(svgOf(drawing(layers, oneEntity)));
  EXPECT_EQ(e.size(), 2u);
  return e.size() == 2 ? e[1] : Element{};
}

TEST(SvgSheet, ColoursByNumberAndByLayer) {
  struct Case {
    Groups colour;
    const char* stroke;
  };
  const Case cases[] = {
      {{{62, "1"}}, "#ff0000"},   {{{62, "2"}}, "#ffff00"},  {{{62, "3"}}, "#00ff00"},
      {{{62, "4"}}, "#00ffff"},   {{{62, "5"}}, "#0000ff"},  {{{62, "6"}}, "#ff00ff"},
      {{{62, "7"}}, "#000000"},   // white on a dark screen, black on the sheet
      {{{62, "0"}}, "#000000"},   // by block, with no block around it
      {{{62, "256"}}, "#00ffff"}, // by layer: the layer's 4
      {{}, "#00ffff"},            // no colour is by layer too
      {{{62, "8"}}, "#808080"},   {{{62, "10"}}, "#ff0000"}, {{{62, "11"}}, "#ff7f7f"},
      {{{62, "30"}}, "#ff7f00"},  {{{62, "250"}}, "#333333"},
      {{{62, "-1"}}, "#000000"},  {{{62, "300"}}, "#000000"},
  };
  for (const Case& c : cases) {
    const Element e = drawnAlone(layerRecord("L", 4, "CONTINUOUS"), line("L", c.colour));
    EXPECT_EQ(e.group.at("stroke"), c.stroke) << (c.colour.empty() ? "none" : c.colour[0].second);
  }
  // A layer the table does not hold is white, so black on the sheet; a
  // layer turned off (negative colour) keeps its colour.
  EXPECT_EQ(drawnAlone("", line("NONE")).group.at("stroke"), "#000000");
  EXPECT_EQ(drawnAlone(layerRecord("L", -1, "CONTINUOUS"), line("L")).group.at("stroke"), "#ff0000");
}

TEST(SvgSheet, DrawsALineInItsOwnLinetypeElseItsLayers) {
  struct Case {
    const char* layerLinetype;
    Groups groups;
    const char* linetype;  // "" when drawn through
    const char* dashes;
  };
  const Case cases[] = {
      {"HIDDEN", {}, "HIDDEN", "6 3"},
      {"HIDDEN", {{6, "BYLAYER"}}, "HIDDEN", "6 3"},
      {"HIDDEN", {{48, "   10"}}, "HIDDEN", "60 30"},
      {"CONTINUOUS", {{48, "   10"}, {6, "CENTER"}}, "CENTER", "320 60 60 60"},
      {"CENTER", {{6, "CONTINUOUS"}}, "", ""},
      {"CENTER", {{6, "BYBLOCK"}}, "", ""},
      {"CONTINUOUS", {{6, "hidden"}}, "HIDDEN", "6 3"},  // names match in any case
      {"CONTINUOUS", {{6, "NOSUCH"}}, "", ""},
      {"NOSUCH", {}, "", ""},
  };
  for (const Case& c : cases) {
    const Element e = drawnAlone(layerRecord("L", 7, c.layerLinetype), line("L", c.groups));
    const std::string label = std::string(c.layerLinetype) + " " + (c.groups.empty() ? "" : c.groups[0].second);
    if (*c.linetype == '\0') {
      EXPECT_EQ(e.group.count("stroke-dasharray"), 0u) << label;
    } else {
      EXPECT_EQ(e.group.at("data-linetype"), c.linetype) << label;
      EXPECT_EQ(e.group.at("stroke-dasharray"), c.dashes) << label;
    }
  }
}

TEST(SvgSheet, PlacesTextsAsTheirAlignmentGroupsSay) {
  struct Case {
    Groups groups;  // after the points 10/20 = (100, 200) and 11/21 = (400, 600)
    Attributes expected;
  };
  const Case cases[] = {
      // Left on the baseline: the second point is not used.
      {{{72, "0"}}, {{"x", "100"}, {"y", "-200"}, {"text-anchor", ""}, {"dy", ""}}},
      {{}, {{"x", "100"}, {"y", "-200"}}},
      {{{72, "1"}}, {{"x", "400"}, {"y", "-600"}, {"text-anchor", "middle"}}},
      {{{72, "2"}}, {{"x", "400"}, {"y", "-600"}, {"text-anchor", "end"}}},
      // Middle and top hang the middle or the top of a digit on the point,
      // its baseline half the height or the height below it; bottom the
      // descenders, 0.093 of the font's size (168.92) under the baseline.
      {{{72, "4"}}, {{"text-anchor", "middle"}, {"dy", "62.5"}}},
      {{{72, "1"}, {73, "2"}}, {{"text-anchor", "middle"}, {"dy", "62.5"}}},
      {{{73, "3"}}, {{"x", "400"}, {"y", "-600"}, {"dy", "125"}}},
      {{{73, "1"}}, {{"x", "400"}, {"y", "-600"}, {"dy", "-15.71"}}},
      // Fitted between the two points: 500 long, at atan2(400, 300).
      {{{72, "5"}}, {{"textLength", "500"}, {"lengthAdjust", "spacingAndGlyphs"}}},
      // The width factor widens, the obliquing angle slants, the rotation turns.
      {{{41, "  0.8"}}, {{"transform", "translate(100 -200) scale(0.8 1)"}}},
      {{{51, "   15"}}, {{"transform", "translate(100 -200) skewX(-15)"}}},
      {{{50, "   30"}, {41, "    2"}}, {{"transform", "translate(100 -200) rotate(-30) scale(2 1)"}}},
  };
  for (const Case& c : cases) {
    Groups g = {{8, "L"}, {10, "  100"}, {20, "  200"}, {11, "  400"}, {21, "  600"}, {40, "125"}, {1, "W1"}};
    g.insert(g.end(), c.groups.begin(), c.groups.end());
    const Element e = drawnAlone(layerRecord("L", 7, "CONTINUOUS"), entity("TEXT", g));
    const std::string label = c.groups.empty() ? "none" : std::to_string(c.groups[0].first);
    EXPECT_EQ(e.name, "text") << label;
    EXPECT_EQ(e["font-size"], "168.92") << label;
    EXPECT_EQ(e.content, "W1") << label;
    for (const auto& [attribute, value] : c.expected) EXPECT_EQ(e[attribute], value) << label << " " << attribute;
  }
  // A fitted text runs along the line of its two points, and is not
  // widened by its width factor.
  Groups g = {{8, "L"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "  300"}, {40, "125"}, {1, "W1"},
              {41, "    2"}, {72, "5"}};
  const Element fitted = drawnAlone("", entity("TEXT", g));
  EXPECT_EQ(fitted["transform"], "translate(0 0) rotate(-90)");
  EXPECT_EQ(fitted["textLength"], "300");
}

TEST(SvgSheet, EscapesHostileLayerNamesAndTexts) {
  const std::string hostile = "<img/src=x/onerror=alert(1)>";
  const std::string quotes = "&\"'";
  const std::string dxf = drawing(
      layerRecord(hostile, 1, "HIDDEN") + layerRecord(quotes, 2, "CONTINUOUS"),
      line(hostile) +
          entity("TEXT", {{8, quotes}, {10, "0"}, {20, "0"}, {40, "125"},
                          {1, "</text><script>alert(\"x\")</script>&amp; ]]>"}}) +
          entity("CIRCLE", {{8, quotes + "\x01\t"}, {10, "5"}, {20, "5"}, {40, "2"}}));
  const std::string svg = svgOf(dxf);
  EXPECT_TRUE(wellFormed(svg)) << svg;
  EXPECT_EQ(svg.find("<img"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  const std::vector<Element> e = drawables(svg);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].group.at("data-layer"), "&lt;img/src=x/onerror=alert(1)&gt;");
  EXPECT_EQ(e[1].group.at("stroke"), "#ff0000");
  EXPECT_EQ(e[1].group.at("stroke-dasharray"), "6 3");
  EXPECT_EQ(e[2].group.at("data-layer"), "&amp;&quot;&#39;");
  EXPECT_EQ(e[2].content,
            "&lt;/text&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;amp; ]]&gt;");
  // A control character cannot stand in XML at all; a tab is a reference.
  EXPECT_EQ(e[3].group.at("data-layer"), "&amp;&quot;&#39;\uFFFD&#9;");
}

TEST(SvgSheet, DecodesLayerNamesAndTextsFromCp932) {
  const std::string wall = toCp932("壁");
  const std::string dxf = drawing(
      layerRecord(wall, 3, "CONTINUOUS"),
      line(wall) + entity("TEXT", {{8, wall}, {10, "0"}, {20, "0"}, {40, "125"},
                                   {1, toCp932("鉄筋表 ｺﾝｸﾘｰﾄ") + "\x85\x40"}}));
  const std::vector<Element> e = drawables(svgOf(dxf));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].group.at("data-layer"), "壁");
  EXPECT_EQ(e[1].group.at("stroke"), "#00ff00");  // by layer, found by its cp932 name
  EXPECT_EQ(e[2].content, "鉄筋表 ｺﾝｸﾘｰﾄ\uFFFD@");
}

TEST(SvgSheet, ReadsTheSpecialCodesOfTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"%%c13", "Ø13"}, {"90%%d", "90°"}, {"%%p5", "±5"}, {"100%%%", "100%"},
      {"%%uW1%%u", "W1"}, {"5%", "5%"}, {"%%", "%%"}, {"%%x", "%%x"},
  };
  for (const auto& [text, shown] : cases) {
    const Element e = drawnAlone("", entity("TEXT", {{8, "L"}, {40, "125"}, {1, text}}));
    EXPECT_EQ(e.content, shown) << text;
  }
}

TEST(SvgSheet, PrintsTheDrawingsNumbersCompactly) {
  const Element e = drawnAlone("", entity("LINE", {{8, "L"}, {10, "   -0"}, {20, "  0.5"}, {11, "123456"},
                                                   {21, "  -12"}, {39, "    0"}}));
  EXPECT_EQ(e["x1"], "0");
  EXPECT_EQ(e["y1"], "-0.5");
  EXPECT_EQ(e["x2"], "123456");
  EXPECT_EQ(e["y2"], "12");
}

TEST(SvgSheet, AnEmptyOrCutFileStillGivesAPicture) {
  const std::string empty = svgOf("");
  EXPECT_TRUE(wellFormed(empty));
  ASSERT_EQ(drawables(empty).size(), 1u);
  // A blank sheet of the frame's size, with its margin, its lower left
  // corner at the origin: -1000 -28500 42000 29500.
  EXPECT_NE(empty.find("viewBox=\"" + frameBox({0, 0}).viewBox() + "\""), std::string::npos);

  const std::string dxf = exampleDxf();
  for (const std::size_t cut : {dxf.size() / 3, dxf.size() / 2 + 1, dxf.size() - 7}) {
    const std::string svg = svgOf(dxf.substr(0, cut));
    EXPECT_TRUE(wellFormed(svg)) << cut;
    EXPECT_GT(drawables(svg).size(), 1u) << cut;
  }
}

// The picture of a DXF handed over in pieces of "size" bytes, read twice
// as the commands read a sheet while it is drawn.
std::string svgInPieces(const std::string& dxf, std::size_t size) {
  auto inPieces = [&](ByteSink& sink) {
    for (std::size_t at = 0; at < dxf.size(); at += size) {
      sink.write(dxf.data() + at, std::min(size, dxf.size() - at));
    }
  };
  PictureOutline outline;
  DxfPictureReader first(outline);
  inPieces(first);
  first.end();
  std::string out;
  writeSvgSheet(outline, inPieces, dxf.size(), out);
  return out;
}

TEST(SvgSheet, ReadsADxfInPiecesAsWhole) {
  // Records cut anywhere: inside a line, between CR and LF, in a long
  // layer name; lines ended by LF alone; a last line without its end.
  const std::string longName(200000, 'N');
  const std::string odd = drawing(layerRecord(longName, 3, "HIDDEN") + layerRecord("L", 4, "CONTINUOUS"),
                                  line(longName) + line("L", {{62, "1"}}) +
                                  "TEXT\n8\nL\n10\n5\n20\n5\n40\n250\n1\nA%%c\n0\n");
  const std::string dxfs[] = {exampleDxf(), odd, odd.substr(0, odd.size() - 2), "0\r\nLINE\r\n8"};
  for (const std::string& dxf : dxfs) {
    const std::string whole = svgOf(dxf);
    for (const std::size_t size : {1, 2, 3, 7, 64, 4096, 65536}) {
      EXPECT_EQ(svgInPieces(dxf, size), whole) << dxf.size() << " bytes in pieces of " << size;
    }
  }
}

TEST(SvgSheet, KeepsOnlyTheLayersTheEntitiesAreDrawnOn) {
  // The outline names each layer once as the entities name it; a layer of
  // the table by another case of the name is still the entity's layer, and
  // the first of two of one name counts.
  const std::string dxf = drawing(layerRecord("M", 5, "CONTINUOUS") + layerRecord("L", 1, "CONTINUOUS") +
                                      layerRecord("l", 2, "CONTINUOUS"),
                                  line("l") + line("L") + line("l"));
  EXPECT_EQ(outlineDxfPicture(dxf).layers, (std::vector<std::string>{"l", "L"}));
  const std::vector<Element> e = drawables(svgOf(dxf));
  ASSERT_EQ(e.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(e[i].group.at("stroke"), "#ff0000") << i;
}

TEST(SvgSheet, TheBoxTakesInEveryEntity) {
  // A line from (0, 0) to (4000, 2000): with the y axis turned over it
  // covers x 0 to 4000 and y -2000 to 0, and a fortieth of the larger side,
  // 100, goes around it.
  const std::string dxf = drawing("", entity("LINE", {{8, "L"}, {10, "0"}, {20, "0"}, {11, "4000"}, {21, "2000"}}));
  EXPECT_NE(svgOf(dxf).find("viewBox=\"-100 -2100 4200 2200\""), std::string::npos);
  // A circle reaches out by its radius.
  const std::string circle = drawing("", entity("CIRCLE", {{8, "L"}, {10, "0"}, {20, "0"}, {40, "400"}}));
  EXPECT_NE(svgOf(circle).find("viewBox=\"-420 -420 840 840\""), std::string::npos);
}

}  // namespace
}  // namespace twall
