// The texts the three tables keep as they print them, and the quantities
// written from them as CSV and JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "details/bar_details.h"
#include "details/table_values.h"
#include "driver/quantities.h"
#include "driver/run.h"
#include "command_fixture.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::MemorySheet;

// The marks in the order of the bar list. The list counts from 1 and this array from 0, so entry i
// of the list has mark i - 1 here; the table rows count from 0 as well.
const char* const kMarks[] = {"W1", "W2", "W3", "W4", "W5", "F1", "F2",
                              "F3", "F4", "F5", "F6", "S1", "S2", "S3"};

// Every mark a straight bar of an unlisted size with no bars, but three:
//  W1  D13 2345 mm x 10: one bar 2.333275, printed 2.333, so the row is 23.330;
//  W2  D16 99999.6 mm, no bars: a length wider than its field, a leg of
//      -0.4 printed "-0", and D16 present in the steel block with mass 0;
//  W3  D22 2400 mm x 4 at 3.04 kg/m: 7.296 a bar, 29.184 the row.
BarList handBars() {
  // Entries are filled from 1 to kEntries, and the first three are then replaced. The other eleven
  // keep a count of zero, so they print rows but add nothing to the steel.
  BarList bars;
  for (int i = 1; i <= BarList::kEntries; ++i) {
    bars[i].mark = kMarks[i - 1];
    bars[i].form = "5";
    bars[i].diameter = 10;
  }
  // The values run mark, form, diameter, count, length, three legs, mass per metre. 2.345 m ×
  // 0.995 is 2.333275 and the row is 10 × 2.333; ten times the unrounded mass would print 23.333
  // instead.
  bars[kW1] = {"W1", "1", 13, 10, 2345, 2000, 345, 0, 0.995};
  bars[kW2] = {"W2", "1", 16, 0, 99999.6, -0.4, 0, 0, 1.56};
  bars[kW3] = {"W3", "5", 22, 4, 2400, 2400, 0, 0, 3.04};
  return bars;
}


// The pass of a sheet whose tables were drawn from the hand-made bars.
SheetPass handPass() {
  // The tables are filled by drawing, not worked out separately: the last argument receives the
  // texts as they are printed. The sheet itself is dropped at the end, and the pass carries the
  // bars and the texts on.
  SheetPass pass;
  pass.bars = handBars();
  MemorySheet m;
  drawBarDetailsAndTables(m.sheet, testing::tableWall(), pass.bars, &pass.tables);
  return pass;
}

// ------------------------------------------------------------ the record

TEST(TableValues, PaddingGoesTextStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"  2.6", "2.6"}, {"    0", "0"}, {"100000", "100000"}, {"   -0", "-0"},
      {"", ""},         {"   ", ""},    {"t=10cm", "t=10cm"}, {" a b ", "a b"},
  };
  // Blanks go at both ends and stay inside, so " a b " becomes "a b" and a text of blanks alone
  // becomes an empty one. The sign of "-0" is part of the text and stays.
  for (const auto& [printed, kept] : cases) EXPECT_EQ(withoutPadding(printed), kept) << printed;
}

TEST(TableValues, EachTableKeepsTheTextsItPrints) {
  const TableValues t = handPass().tables;

  const FabricationRowValues& w1 = t.fabrication[0];
  EXPECT_EQ((std::vector<std::string>{w1.mark, w1.form, w1.diameter, w1.count, w1.length, w1.leg1,
                                      w1.leg2, w1.leg3}),
            (std::vector<std::string>{"W1", "1", "D13", "10", "2345", "2000", "345", "0"}));
  const FabricationRowValues& w2 = t.fabrication[1];
  // 99999.6 rounds up to six digits, one more than its field of five, and the kept text must not
  // be cut to fit.
  EXPECT_EQ(w2.length, "100000");
  EXPECT_EQ(w2.leg1, "-0");
  EXPECT_EQ(t.fabrication[13].mark, "S3");

  const MassRowValues& m1 = t.mass[0];
  EXPECT_EQ((std::vector<std::string>{m1.mark, m1.diameter, m1.length, m1.count, m1.unitMass,
                                      m1.barMass, m1.rowMass}),
            (std::vector<std::string>{"W1", "D13", "2345", "10", "0.995", "2.333", "23.330"}));
  // 99.9996 m × 1.56 is 155.999376. The mass of one bar is printed even with a count of zero; the
  // mass of the row on the next line is then 0.
  EXPECT_EQ(t.mass[1].barMass, "155.999");
  EXPECT_EQ(t.mass[1].rowMass, "0.000");
  // 2.4 m × 3.04 is 7.296, and four bars make 29.184.
  EXPECT_EQ(t.mass[2].barMass, "7.296");
  EXPECT_EQ(t.mass[2].rowMass, "29.184");
  EXPECT_EQ(t.mass[13].unitMass, "0.000");

  const MaterialValues& v = t.material;
  // The concrete total is 1.200 + 1.400. The formwork total is 6.000 + 1.000 and leaves out the
  // end formwork, which is a figure of its own beside it.
  EXPECT_EQ((std::vector<std::string>{v.stemConcrete, v.footingConcrete, v.concreteTotal,
                                      v.stemFormwork, v.footingFormwork, v.endFormwork,
                                      v.formworkTotal}),
            (std::vector<std::string>{"1.200", "1.400", "2.600", "6.000", "1.000", "2.600",
                                      "7.000"}));
  // D13, D16 and D22 are present, so three rows; D16 has no mass and no name.
  ASSERT_EQ(v.steel.size(), 3u);
  // The rows with mass come first, in order of size, and D16 ends up last with neither name nor
  // mass. A row's position therefore does not tell its diameter.
  EXPECT_EQ(v.steel[0].diameter + " " + v.steel[0].mass, "D13 23.330");
  EXPECT_EQ(v.steel[1].diameter + " " + v.steel[1].mass, "D22 29.184");
  EXPECT_EQ(v.steel[2].diameter + " " + v.steel[2].mass, " 0.000");
  // The total is the sum of the printed rows, 23.330 + 29.184.
  EXPECT_EQ(v.steelTotal, "52.514");
  EXPECT_EQ(v.levellingConcrete.area + " " + v.levellingConcrete.thickness, "3.0 t=10cm");
  EXPECT_EQ(v.crushedStone.area + " " + v.crushedStone.thickness, "3.0 t=20cm");
}

TEST(TableValues, KeepingThemChangesNoByteOfTheSheet) {
  // Two fresh sheets get the same wall and bars, and the pointer for the values is the one
  // difference between the calls. Keeping the texts must not touch a byte of either output.
  MemorySheet plain, keeping;
  const BarList bars = handBars();
  drawBarDetailsAndTables(plain.sheet, testing::tableWall(), bars);
  TableValues values;
  drawBarDetailsAndTables(keeping.sheet, testing::tableWall(), bars, &values);
  EXPECT_EQ(plain.dxf.str(), keeping.dxf.str());
  EXPECT_EQ(plain.script.str(), keeping.script.str());
}

TEST(SheetPass, CarriesTheFinalBarListAndWhatTheTablesPrinted) {
  const std::string design = testing::readFile(testing::examplePath("tempoT.dat"));
  const std::string layers = testing::readFile(testing::examplePath("GasouT.dat"));
  const MemoryRun run = runInMemory(design, layers);
  // The comparisons below make sense only for a run that finished, so a failed one ends the test
  // here.
  ASSERT_EQ(run.status, kExitOk);
  const SheetPass& pass = run.pass;
  for (int i = 1; i <= BarList::kEntries; ++i) {
    EXPECT_EQ(pass.bars[i].mark, kMarks[i - 1]);
    EXPECT_EQ(pass.tables.fabrication[i - 1].mark, kMarks[i - 1]);
    // The mass table must print the count that the bar list holds after the run, for all marks and
    // not just for S1.
    EXPECT_EQ(pass.tables.mass[i - 1].count, std::to_string(pass.bars[i].count));
  }
  // S1's count is the number of ties the stem elevation drew, not the
  // design's; the table prints the final one.
  EXPECT_EQ(pass.tables.fabrication[kS1 - 1].count, std::to_string(pass.bars[kS1].count));
  // Stem 400 x 2800, footing 600 + 400 + 1400 wide and 500 thick.
  EXPECT_EQ(pass.tables.material.stemConcrete, "1.120");
  // The footing is 0.6 + 0.4 + 1.4 = 2.4 m wide and 0.5 m thick, so 1.200 for a metre of wall; the
  // stem above is 0.4 × 2.8 = 1.120. The levelling concrete is 0.2 wider than the footing.
  EXPECT_EQ(pass.tables.material.footingConcrete, "1.200");
  EXPECT_EQ(pass.tables.material.levellingConcrete.area, "2.6");
}

// ------------------------------------------------------------------- CSV

std::vector<std::string> csvLines(const std::string& csv) {
  // Lines are split at CR LF alone, so a single LF stays inside its line and spoils the
  // comparison. The final CR LF adds no empty line.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    if (end == std::string::npos) {
      // A last line without its end is kept but marked, so it cannot equal an expected line.
      out.push_back("(no CR LF) " + csv.substr(start));
      break;
    }
    out.push_back(csv.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

TEST(QuantitiesCsv, LongFormWithByteOrderMarkAndOneValuePerLine) {
  const std::string csv = quantitiesCsv(handPass());
  // The mark takes three bytes and comes before the header, so the lines are split from the fourth
  // byte on.
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  const std::vector<std::string> l = csvLines(csv.substr(3));
  // The header, ten items of each of the fourteen marks, seven concrete and
  // formwork rows, the two named rebar rows and the total, and two items of
  // each base-course row.
  ASSERT_EQ(l.size(), 1u + 14 * 10 + 7 + 3 + 4);
  EXPECT_EQ(l[0], "table,row,item,unit,value");
  const std::vector<std::string> w1(l.begin() + 1, l.begin() + 11);
  EXPECT_EQ(w1, (std::vector<std::string>{
                    "bars,W1,form,,1", "bars,W1,diameter,,D13", "bars,W1,count,bars,10",
                    "bars,W1,length,mm,2345", "bars,W1,L1,mm,2000", "bars,W1,L2,mm,345",
                    "bars,W1,L3,mm,0", "bars,W1,unit_mass,kg/m,0.995",
                    "bars,W1,bar_mass,kg,2.333", "bars,W1,mass,kg,23.330"}));
  EXPECT_EQ(l[12], "bars,W2,diameter,,D16");
  EXPECT_EQ(l[15], "bars,W2,L1,mm,-0");
  EXPECT_EQ(l[131], "bars,S3,form,,5");
  const std::vector<std::string> rest(l.begin() + 141, l.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "concrete,stem,volume,m3,1.200",
                      "concrete,footing,volume,m3,1.400",
                      "concrete,total,volume,m3,2.600",
                      "formwork,stem,area,m2,6.000",
                      "formwork,footing,area,m2,1.000",
                      "formwork,end,area,m2,2.600",
                      "formwork,total,area,m2,7.000",
                      "steel,D13,mass,kg,23.330",
                      "steel,D22,mass,kg,29.184",
                      "steel,total,mass,kg,52.514",
                      "base_course,levelling_concrete,area,m2,3.0",
                      "base_course,levelling_concrete,thickness,cm,10",
                      "base_course,crushed_stone,area,m2,3.0",
                      "base_course,crushed_stone,thickness,cm,20",
                  }));
}

TEST(QuantitiesCsv, QuotesAFieldWithASeparatorAQuoteOrALineEnd) {
  SheetPass pass = handPass();
  const std::pair<const char*, const char*> cases[] = {
      {"W,1", "\"W,1\""}, {"W\"1", "\"W\"\"1\""}, {"W\n1", "\"W\n1\""}, {"W 1", "W 1"}};
  for (const auto& [mark, field] : cases) {
    // Only the bar list is changed while the tables keep W1, so the test also fixes that the row's
    // name comes from the list.
    pass.bars[kW1].mark = mark;
    const std::string csv = quantitiesCsv(pass);
    // The search includes the line ends on both sides, so the field has to be exactly as expected:
    // put in quotes with an inner quote doubled, or left bare when it holds just a blank.
    EXPECT_NE(csv.find("\r\nbars," + std::string(field) + ",form,,1\r\n"), std::string::npos)
        << mark;
  }
}

// ------------------------------------------------------------------ JSON

TEST(QuantitiesJson, TablesRowsAndItemsOneRowALine) {
  const std::string json = quantitiesJson(handPass());
  EXPECT_EQ(json.substr(0, 14), "{\n  \"bars\": {\n");
  // The numbers are the printed texts without quotes, so 23.330 keeps its last zero and agrees
  // with the sheet and the CSV digit for digit.
  EXPECT_NE(json.find("\n    \"W1\": {\"form\": \"1\", \"diameter\": \"D13\", \"count\": 10, "
                      "\"length\": 2345, \"L1\": 2000, \"L2\": 345, \"L3\": 0, "
                      "\"unit_mass\": 0.995, \"bar_mass\": 2.333, \"mass\": 23.330},\n"),
            std::string::npos);
  // "-0" is a valid JSON number and is passed on as printed.
  EXPECT_NE(json.find("\"length\": 100000, \"L1\": -0,"), std::string::npos);
  // Comparing the whole end fixes the order of the tables, the missing comma after the last row of
  // each, and that a single line end closes the text.
  const std::string tail =
      "    \"S3\": {\"form\": \"5\", \"diameter\": \"D10\", \"count\": 0, \"length\": 0, "
      "\"L1\": 0, \"L2\": 0, \"L3\": 0, \"unit_mass\": 0.000, \"bar_mass\": 0.000, "
      "\"mass\": 0.000}\n"
      "  },\n"
      "  \"concrete\": {\n"
      "    \"stem\": {\"volume\": 1.200},\n"
      "    \"footing\": {\"volume\": 1.400},\n"
      "    \"total\": {\"volume\": 2.600}\n"
      "  },\n"
      "  \"formwork\": {\n"
      "    \"stem\": {\"area\": 6.000},\n"
      "    \"footing\": {\"area\": 1.000},\n"
      "    \"end\": {\"area\": 2.600},\n"
      "    \"total\": {\"area\": 7.000}\n"
      "  },\n"
      "  \"steel\": {\n"
      "    \"D13\": {\"mass\": 23.330},\n"
      "    \"D22\": {\"mass\": 29.184},\n"
      "    \"total\": {\"mass\": 52.514}\n"
      "  },\n"
      "  \"base_course\": {\n"
      "    \"levelling_concrete\": {\"area\": 3.0, \"thickness\": 10},\n"
      "    \"crushed_stone\": {\"area\": 3.0, \"thickness\": 20}\n"
      "  }\n"
      "}\n";
  // The sizes are unsigned, so with a shorter text the subtraction on the next line would wrap
  // round to a huge start.
  ASSERT_GE(json.size(), tail.size());
  EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
  EXPECT_EQ(json.find('\r'), std::string::npos);
}

TEST(QuantitiesJson, EscapesTextsAndGivesNullForACellThatIsNoNumber) {
  SheetPass pass = handPass();
  pass.bars[kW1].mark = "W\"1\\";
  pass.tables.material.steelTotal = "nan";
  // JSON allows no leading zero, so "01.5" is refused as a number although it could be read as
  // one. Like "nan" it becomes null, which keeps the document valid.
  pass.tables.material.stemConcrete = "01.5";
  const std::string json = quantitiesJson(pass);
  EXPECT_NE(json.find("\n    \"W\\\"1\\\\\": {\"form\""), std::string::npos);
  EXPECT_NE(json.find("\"total\": {\"mass\": null}"), std::string::npos);
  EXPECT_NE(json.find("\"stem\": {\"volume\": null}"), std::string::npos);
}

// ------------------------------------------------------------ the lengths file

// Text as UTF-16 code units, the low byte first or the high.
std::string utf16Bytes(std::u16string_view text, bool little) {
  // The units are written one by one, so a surrogate pair would come out as its two units in
  // order. No byte-order mark is added; the callers put it in front where a case needs one.
  std::string bytes;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// A road of two walls whose folders are named in Japanese, as the file
// system names them: in UTF-8.
struct JapaneseRoad {
  testing::Scratch s;
  std::vector<std::string> args;
  JapaneseRoad() {
    // The arguments start with the command's name, then take the two wall folders and the length
    // option, in the order a command line would have them.
    args = {"quantities"};
    for (const char* wall : {"1号擁壁", "2号擁壁"}) {
      const std::string dir = s.dir + "/walls/" + wall;
      std::filesystem::create_directories(dir);
      for (const char* file : {"tempoT.dat", "GasouT.dat"}) {
        s.write("walls/" + std::string(wall) + "/" + file,
                testing::readFile(testing::examplePath(file)));
      }
      args.push_back(dir);
    }
    args.insert(args.end(), {"--length", s.dir + "/lengths.csv"});
  }
  testing::CommandResult withLengths(const std::string& bytes) const {
    // Each call writes over the same file, so the arguments built once serve for every case, and
    // the bytes of the file are all that differs between two runs.
    s.write("lengths.csv", bytes);
    return testing::runCommand(args);
  }
};

TEST(LengthsFile, IsReadInEachWayASpreadsheetInJapanSavesACsv) {
  const JapaneseRoad road;
  const std::string utf8 = "wall,length_m\r\nwalls/1号擁壁,12.5\r\nwalls/2号擁壁,8\r\n";
  const std::u16string utf16 = u"wall,length_m\r\nwalls/1号擁壁,12.5\r\nwalls/2号擁壁,8\r\n";
  // 号 8D 86, 擁 97 69, 壁 95 C7 in cp932, as Excel saves a CSV on a
  // Japanese system.
  const std::string cp932 =
      "wall,length_m\r\nwalls/1\x8D\x86\x97\x69\x95\xC7,12.5\r\nwalls/2\x8D\x86\x97\x69\x95\xC7,8\r\n";
  const testing::CommandResult expected = road.withLengths(utf8);
  ASSERT_EQ(expected.status, 0) << expected.err;
  // The plain UTF-8 run is what the others are measured against, so it is first shown to have used
  // both lengths: 12.5 + 8 = 20.5, with two walls counted.
  EXPECT_NE(expected.out.find("\r\n,total,wall,length,m,20.5\r\n,total,wall,counted,,2\r\n"),
            std::string::npos);
  const struct {
    const char* encoding;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + utf8},
      {"cp932", cp932},
      {"UTF-16LE with its byte-order mark", "\xFF\xFE" + utf16Bytes(utf16, true)},
      {"UTF-16BE with its byte-order mark", "\xFE\xFF" + utf16Bytes(utf16, false)},
      // As a spreadsheet may write it: no header, LF, blank lines, blanks
      // around the fields, fields in double quotes.
      {"UTF-8 without a header, quoted and spaced",
       "\n\"walls/1号擁壁\" , 12.5\n \n\twalls/2号擁壁 ,\"8\"\n\n"},
  };
  for (const auto& c : cases) {
    const testing::CommandResult got = road.withLengths(c.bytes);
    EXPECT_EQ(got.status, 0) << c.encoding << ": " << got.err;
    // The messages must agree as well as the result, so a warning given for one encoding alone
    // would fail here.
    EXPECT_EQ(got.err, expected.err) << c.encoding;
    EXPECT_TRUE(got.out == expected.out) << c.encoding;
  }
}

TEST(LengthsFile, InAnotherEncodingIsRefusedNamingIt) {
  const JapaneseRoad road;
  const std::string file = road.s.dir + "/lengths.csv";
  const std::string readAs =
      "; a lengths file is read as UTF-8, cp932 (Shift_JIS) or UTF-16 with a byte-order mark\n";
  // Texts with zero bytes are built with an explicit length, since a string made from the bare
  // literal would end at the first zero. In the first UTF-16 case the literal is split before the
  // "a", which would otherwise be read as part of the hex escape.
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      // 0x80 begins neither a UTF-8 nor a cp932 character.
      {"wall,length_m\nwalls/1\x80,1\n", file + ":2: neither UTF-8 nor cp932 text"},
      {utf16Bytes(u"walls/1号擁壁,12.5\n", true),
       file + " holds zero bytes, as UTF-16 without a byte-order mark does"},
      {"\xEF\xBB\xBFwall,length_m\nwalls/1\x8D\x86,1\n",
       file + ":2: not UTF-8, though the file begins with a UTF-8 byte-order mark"},
      // A high surrogate without its low one; an odd byte at the end.
      {std::string("\xFF\xFE\x00\xD8" "a\0", 6),
       file + " is not UTF-16LE text, though it begins with a UTF-16LE byte-order mark"},
      {std::string("\xFE\xFF\0a\0", 5),
       file + " is not UTF-16BE text, though it begins with a UTF-16BE byte-order mark"},
      {std::string("\xFF\xFE\0\0w\0\0\0", 8), file + " is UTF-32"},
  };
  for (const auto& c : cases) {
    // The UTF-32 case begins with the same two bytes as UTF-16LE, and its two zero bytes tell them
    // apart, so the reader has to look at four bytes before it settles on UTF-16.
    const testing::CommandResult got = road.withLengths(c.bytes);
    // A refused file ends the command with status 66 and nothing on the output, so no table made
    // without the lengths can pass for a full result.
    EXPECT_EQ(got.status, 66) << c.message;
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "twall quantities: " + c.message + readAs);
  }
}

}  // namespace
}  // namespace twall
