// The IFC file: identifiers from the wall's folder, the schemas, the bar
// types, the grades, the time stamp and a road of walls in one file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "model/ifc_file.h"
#include "tests/command_fixture.h"

namespace twall {
namespace {

using testing::CommandResult;
using testing::runCommand;
using testing::Scratch;

// A folder of the example's two files under the scratch folder.
void exampleWall(const Scratch& s, const std::string& name, const std::string& design = "") {
  std::filesystem::create_directories(s.dir + "/" + name);
  s.write(name + "/tempoT.dat", design.empty() ? testing::readFile(testing::examplePath("tempoT.dat")) : design);
  s.write(name + "/GasouT.dat", testing::readFile(testing::examplePath("GasouT.dat")));
}

std::vector<std::string> guidsOf(const std::string& ifc) {
  static const std::regex kGuid("^#[0-9]+=IFC[A-Z0-9]+\\('([0-9A-Za-z_$]{22})'");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(ifc.begin(), ifc.end(), kGuid, std::regex_constants::match_not_null);
       it != std::sregex_iterator(); ++it) {
    ids.push_back((*it)[1]);
  }
  return ids;
}

std::string withoutGuids(const std::string& ifc) {
  return std::regex_replace(ifc, std::regex("'[0-9A-Za-z_$]{22}'"), "'ID'");
}

std::string ifcOf(const std::vector<std::string>& args) {
  std::vector<std::string> line = {"ifc"};
  line.insert(line.end(), args.begin(), args.end());
  line.insert(line.end(), {"-o", "-"});
  const CommandResult r = runCommand(line);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(IfcTimeStamp, FromTheSecondsOfSourceDateEpochElseAFixedDate) {
  const struct {
    const char* epoch;
    const char* stamp;
  } cases[] = {
      {nullptr, "2000-01-01T00:00:00"},
      {"", "2000-01-01T00:00:00"},
      {"0", "1970-01-01T00:00:00"},
      {"951782400", "2000-02-29T00:00:00"},  // a leap day
      {"1700000000", "2023-11-14T22:13:20"},
      {"253402300799", "9999-12-31T23:59:59"},
      {"253402300800", "2000-01-01T00:00:00"},  // past the year 9999
      {"-1", "2000-01-01T00:00:00"},
      {"12a", "2000-01-01T00:00:00"},
      {"99999999999999999999999", "2000-01-01T00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ifcTimeStamp(c.epoch), c.stamp) << (c.epoch ? c.epoch : "null");
}

TEST(IfcGrades, StandInTheFileOnlyAsPlainText) {
  for (const std::string& good : std::vector<std::string>{"SD345", "24-8-20", "FC24 (N/mm2)", "C30/37", "B500B+",
                                                         "A", std::string(32, 'A')}) {
    EXPECT_TRUE(isGradeText(good)) << good;
  }
  for (const std::string& bad : std::vector<std::string>{"", "a'b", "a\\b", "a,b", "SD345\n", "\xEF\xBC\xB3", std::string(33, 'A')}) {
    EXPECT_FALSE(isGradeText(bad)) << bad;
  }
}

TEST(IfcFile, IdentifiersComeFromTheFolderNotFromTheDesign) {
  const Scratch s;
  exampleWall(s, "w1");
  exampleWall(s, "w2");
  const std::string a = ifcOf({s.dir + "/w1"});
  // The folder however it is written, through a link to it, and a second
  // run: the same bytes.
  std::filesystem::create_directory_symlink("w1", s.dir + "/link");
  for (const std::string& same :
       {s.dir + "/w1", s.dir + "/./w1", s.dir + "/w1/", s.dir + "/w2/../w1", s.dir + "/link"}) {
    EXPECT_TRUE(ifcOf({same}) == a) << same;
  }
  // The same design in another folder: the same model, no identifier shared.
  const std::string b = ifcOf({s.dir + "/w2"});
  EXPECT_TRUE(withoutGuids(a) == withoutGuids(b));
  const std::vector<std::string> ida = guidsOf(a), idb = guidsOf(b);
  const std::set<std::string> inA(ida.begin(), ida.end());
  EXPECT_EQ(inA.size(), ida.size()) << "an identifier twice in one file";
  for (const std::string& id : idb) EXPECT_EQ(inA.count(id), 0u) << id;
  // A revised design keeps the identifiers of the objects it still has.
  std::string design = testing::readFile(testing::examplePath("tempoT.dat"));
  design.replace(design.find("2800"), 4, "2900");
  s.write("w1/tempoT.dat", design);
  const std::string revised = ifcOf({s.dir + "/w1"});
  EXPECT_FALSE(revised == a);
  EXPECT_EQ(guidsOf(revised), ida);
}

TEST(IfcFile, Ifc4HasTheWallAsAPartOfTheSite) {
  const Scratch s;
  exampleWall(s, "w1");
  const std::string ifc4x3 = ifcOf({s.dir + "/w1"});
  const std::string ifc4 = ifcOf({s.dir + "/w1", "--schema", "IFC4"});
  EXPECT_NE(ifc4x3.find("FILE_SCHEMA(('IFC4X3_ADD2'));\n"), std::string::npos);
  EXPECT_NE(ifc4.find("FILE_SCHEMA(('IFC4'));\n"), std::string::npos);
  EXPECT_EQ(count(ifc4x3, "=IFCFACILITY("), 1u);
  EXPECT_EQ(count(ifc4, "=IFCFACILITY("), 0u);
  EXPECT_EQ(count(ifc4, "=IFCSITE("), 2u);
  EXPECT_NE(ifc4.find(",.PARTIAL.,$,$,$,$,$);"), std::string::npos);
  // IFC4 knows no retaining wall among its walls: a user-defined one.
  EXPECT_NE(ifc4x3.find("'Stem',$,"), std::string::npos);
  EXPECT_NE(ifc4x3.find(",$,.RETAININGWALL.);"), std::string::npos);
  EXPECT_NE(ifc4.find("'Stem','RETAININGWALL',"), std::string::npos);
  EXPECT_NE(ifc4.find(",$,.USERDEFINED.);"), std::string::npos);
  // The wall's object type: the facility's in IFC4X3_ADD2; in IFC4 the
  // site's part and the stem's.
  EXPECT_EQ(count(ifc4x3, ",'RETAININGWALL',#"), 1u);
  EXPECT_EQ(count(ifc4, ",'RETAININGWALL',#"), 2u);
  for (const std::string* ifc : {&ifc4x3, &ifc4}) {
    // A strip footing; both volumes in their base quantities; one concrete.
    EXPECT_EQ(count(*ifc, ",.STRIP_FOOTING.);"), 1u);
    EXPECT_EQ(count(*ifc, "'Qto_WallBaseQuantities',$,$,(#"), 1u);
    EXPECT_EQ(count(*ifc, "'Qto_FootingBaseQuantities',$,$,(#"), 1u);
    EXPECT_EQ(count(*ifc, "=IFCMATERIAL('Concrete',$,'concrete');"), 1u);
  }
  // The same objects in both, the same identifiers.
  EXPECT_EQ(guidsOf(ifc4x3), guidsOf(ifc4));
}

TEST(IfcFile, EachMarkHasABarTypeWithItsFormAndLegs) {
  const Scratch s;
  exampleWall(s, "w1");
  const std::string ifc = ifcOf({s.dir + "/w1"});
  EXPECT_EQ(count(ifc, "=IFCREINFORCINGBARTYPE("), 14u);
  EXPECT_EQ(count(ifc, "=IFCRELDEFINESBYTYPE("), 14u);
  EXPECT_EQ(count(ifc, "'Twall_BarListEntry',$,(#"), 14u);
  // F3 of the example: form 2, legs 300, 2200 and 240, as the table lists
  // them; W1 form 1 with two legs; the distribution bars user-defined.
  EXPECT_NE(ifc.find(",'2',(IFCLENGTHMEASURE(300.),IFCLENGTHMEASURE(2200.),IFCLENGTHMEASURE(240.)));"),
            std::string::npos);
  EXPECT_NE(ifc.find(",'1',(IFCLENGTHMEASURE(2760.),IFCLENGTHMEASURE(240.)));"), std::string::npos);
  EXPECT_NE(ifc.find("'W3','DISTRIBUTION',.USERDEFINED.,13.,"), std::string::npos);
  // The bars are parts of the stem and of the footing.
  EXPECT_EQ(count(ifc, "=IFCRELAGGREGATES("), 4u);  // project, site, stem, footing
}

TEST(IfcFile, GradesStandWhereGivenAndAreLeftUnsetOtherwise) {
  const Scratch s;
  exampleWall(s, "w1");
  const std::string plain = ifcOf({s.dir + "/w1"});
  EXPECT_NE(plain.find("=IFCMATERIAL('Reinforcing steel',$,'steel');"), std::string::npos);
  EXPECT_EQ(plain.find("StrengthClass"), std::string::npos);
  for (const char* schema : {"IFC4X3_ADD2", "IFC4"}) {
    const std::string graded =
        ifcOf({s.dir + "/w1", "--schema", schema, "--steel", "SD345", "--concrete", "24-8-20"});
    EXPECT_NE(graded.find("=IFCMATERIAL('SD345',$,'steel');"), std::string::npos) << schema;
    EXPECT_NE(graded.find("'Pset_ConcreteElementGeneral',$,(#"), std::string::npos) << schema;
    EXPECT_NE(graded.find("=IFCPROPERTYSINGLEVALUE('StrengthClass',$,IFCLABEL('24-8-20'),$);"),
              std::string::npos) << schema;
  }
}

TEST(IfcFile, DatedBySourceDateEpochElseByAFixedDate) {
  const Scratch s;
  exampleWall(s, "w1");
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_NE(ifcOf({s.dir + "/w1"}).find("FILE_NAME('Twall.ifc','2000-01-01T00:00:00',"), std::string::npos);
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  EXPECT_NE(ifcOf({s.dir + "/w1"}).find("FILE_NAME('Twall.ifc','2023-11-14T22:13:20',"), std::string::npos);
  unsetenv("SOURCE_DATE_EPOCH");
}

// A road of three walls; the third refused where "refuse" says.
struct Road {
  Scratch s;
  explicit Road(bool refuse = false) {
    exampleWall(s, "w1");
    exampleWall(s, "w2");
    std::string design = testing::readFile(testing::examplePath("tempoT.dat"));
    // Toe 2000 + stem 400 + heel 1400: wider than the drawing allows.
    if (refuse) design.replace(0, 3, "2000");
    exampleWall(s, "w3", design);
    s.write("lengths.csv", "wall,length_m,station_m\nw1,12.5,\nw2,2,\nw3,1,100\n");
  }
  CommandResult ifc(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"ifc", s.dir + "/w3", s.dir + "/w1", s.dir + "/w2",
                                     "--length", s.dir + "/lengths.csv", "-o", s.dir + "/road.ifc"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCommand(args);
  }
};

TEST(IfcRoad, WallsOneAfterAnotherInTheLengthsFilesOrderOrAtTheirStation) {
  const Road road;
  const CommandResult r = road.ifc();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "twall ifc: 3 folders: 3 written; the road holds 3 walls\n");
  const std::string ifc = road.s.read("road.ifc");
  EXPECT_EQ(count(ifc, "=IFCFACILITY("), 3u);
  // In the file's order: w1 from 0 over 12.5 m, w2 from 12.5 m, w3 at its
  // station 100 m.
  const std::size_t w1 = ifc.find("IFCLABEL('w1')"), w2 = ifc.find("IFCLABEL('w2')"),
                    w3 = ifc.find("IFCLABEL('w3')");
  ASSERT_NE(w3, std::string::npos);
  EXPECT_LT(w1, w2);
  EXPECT_LT(w2, w3);
  EXPECT_NE(ifc.find("=IFCCARTESIANPOINT((0.,12500.,0.));"), std::string::npos);
  EXPECT_NE(ifc.find("=IFCCARTESIANPOINT((0.,1.E+05,0.));"), std::string::npos);
  // The concrete over each wall's length: the table's 1.120 m3 of stem per
  // metre times 12.5 is 14, times 2 is 2.24; the extrusion as long.
  EXPECT_NE(ifc.find("=IFCQUANTITYVOLUME('NetVolume',$,$,14.,$);"), std::string::npos);
  EXPECT_NE(ifc.find("=IFCQUANTITYVOLUME('NetVolume',$,$,2.24,$);"), std::string::npos);
  EXPECT_NE(ifc.find(",12500.);"), std::string::npos);
  // The bars of each wall's first metre that lie within it: the S2 hoop
  // the plan draws from the metre's start reaches 21 before it, so walls
  // of 12.5 and 2 m hold the metre moved 21 into them, all the example's
  // 76; the 1 m wall of w3 cannot, and leaves out that hoop and the bars at
  // its far end that reach past it (F1, F3 and S1 at 1000, F2 at 1010, W5
  // at 997, the other S2 hoop).
  EXPECT_EQ(count(ifc, "=IFCREINFORCINGBAR("), 76u + 76u + 68u);
  EXPECT_NE(ifc.find("IFCPROPERTYSINGLEVALUE('RepresentativeLength',$,IFCLENGTHMEASURE(1000.),$);"),
            std::string::npos);
  // Each wall says which folder it is, seen from the lengths file's, and
  // how long.
  EXPECT_EQ(count(ifc, "'Twall_RoadWall',$,(#"), 3u);
  EXPECT_NE(ifc.find("=IFCPROPERTYSINGLEVALUE('Folder',$,IFCLABEL('w1'),$);"), std::string::npos);
  EXPECT_NE(ifc.find("=IFCPROPERTYSINGLEVALUE('Length',$,IFCLENGTHMEASURE(12500.),$);"), std::string::npos);
  const std::vector<std::string> ids = guidsOf(ifc);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

// On a road a wall is its folder as seen from the lengths file's folder.
TEST(IfcRoad, AWallIsNamedFromTheLengthsFilesFolder) {
  const Scratch s;
  exampleWall(s, "walls/w1");
  s.write("lengths.csv", "walls/w1,2\n");
  const CommandResult r = runCommand({"ifc", s.dir + "/walls/w1/", "--length", s.dir + "/lengths.csv", "-o",
                                      s.dir + "/road.ifc"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(s.read("road.ifc").find("=IFCPROPERTYSINGLEVALUE('Folder',$,IFCLABEL('walls/w1'),$);"),
            std::string::npos);
}

TEST(IfcRoad, AStationMayBeBeforeTheRoadsStart) {
  const Road road;
  road.s.write("lengths.csv", "wall,length_m,station_m\nw1,3,-5\nw2,2,\nw3,1,\n");
  ASSERT_EQ(road.ifc().status, 0);
  const std::string ifc = road.s.read("road.ifc");
  // w1 from -5 m, w2 where w1 ends at -2 m, w3 from 0: the site's own point.
  EXPECT_NE(ifc.find("=IFCCARTESIANPOINT((0.,-5000.,0.));"), std::string::npos);
  EXPECT_NE(ifc.find("=IFCCARTESIANPOINT((0.,-2000.,0.));"), std::string::npos);
  EXPECT_NE(ifc.find("IFCPROPERTYSINGLEVALUE('Station',$,IFCLENGTHMEASURE(0.),$);"), std::string::npos);
}

TEST(IfcRoad, AWallShorterThanAMetreHasTheBarsOfItsLength) {
  const Road road;
  road.s.write("lengths.csv", "wall,length_m\nw1,1\nw2,0.5\nw3,0\n");
  ASSERT_EQ(road.ifc().status, 0);
  const std::string ifc = road.s.read("road.ifc");
  const std::size_t w2 = ifc.find("IFCLABEL('w2')"), w3 = ifc.find("IFCLABEL('w3')");
  ASSERT_NE(w3, std::string::npos);
  const std::string half = ifc.substr(w2, w3 - w2);
  // Half a metre holds the bars across the wall whose disks end before
  // 500: W1 and W2 at 250 and 500 (16 and 14.5 back, they end by 492), F1
  // and F3 at 250 only (the D16 at 500 reaches 508), F2 at 260, S1 and W5
  // at 250; no hoop (S2 from 479 and from -21, S3 from 453 to 992). The 41
  // bars along it (W3 and W4 12 each, F4 4, F5 3, F6 10) are cut to 500
  // and weigh half a metre of D13, 0.4975 kg, printed as the mass table
  // prints a half: 0.498.
  EXPECT_EQ(count(ifc.substr(0, w2), "=IFCREINFORCINGBAR("), 68u);
  EXPECT_EQ(count(half, "=IFCREINFORCINGBAR("), 10u + 41u);
  EXPECT_EQ(count(half, ",500.,.USERDEFINED.,.TEXTURED.);"), 41u);
  EXPECT_EQ(count(half, "=IFCQUANTITYLENGTH('Length',$,$,500.,$);"), 5u);
  EXPECT_EQ(count(half, "=IFCQUANTITYWEIGHT('Weight',$,$,0.498,$);"), 5u);
  EXPECT_EQ(count(half, "=IFCQUANTITYLENGTH('Length',$,$,1000.,$);"), 0u);
  // A wall of no length has neither concrete nor bars, and is still named.
  EXPECT_EQ(count(ifc.substr(w3), "=IFCREINFORCINGBAR("), 0u);
  EXPECT_EQ(count(ifc.substr(w3), "=IFCEXTRUDEDAREASOLID("), 0u);
  EXPECT_EQ(count(ifc, "=IFCFACILITY("), 3u);
}

TEST(IfcRoad, LeavesARefusedDesignOutAndNamesIt) {
  const Road road(true);
  const CommandResult r = road.ifc();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("; the road holds 2 walls and leaves out " + road.s.dir + "/w3\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(count(road.s.read("road.ifc"), "=IFCFACILITY("), 2u);
}

// In its folder the model is Twall.ifc, the bytes -o - gives; the drawing's
// two files are not written.
TEST(IfcFile, WritesTwallIfcAndNothingElse) {
  const Scratch s;
  exampleWall(s, "w1");
  const CommandResult r = runCommand({"ifc", s.dir + "/w1"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(s.dir + "/w1")) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"GasouT.dat", "Twall.ifc", "tempoT.dat"}));
  EXPECT_TRUE(s.read("w1/Twall.ifc") == ifcOf({s.dir + "/w1"}));
}

// A design the drawing refuses (too wide) gets the drawing's console line
// in UTF-8 on standard error, status 1 and no model.
TEST(IfcFile, ARefusedDesignGetsTheDrawingsLineAndNoFile) {
  const Road road(true);
  const CommandResult modelled = runCommand({"ifc", road.s.dir + "/w3"});
  EXPECT_EQ(modelled.status, 1);
  EXPECT_EQ(modelled.out, "");
  EXPECT_EQ(modelled.err, "幅の制限を超えています。\n");
  EXPECT_FALSE(std::filesystem::exists(road.s.dir + "/w3/Twall.ifc"));
}

TEST(IfcRoad, AsksForItsFileAndALengthForEveryFolder) {
  const Road road;
  const std::string lengths = road.s.dir + "/lengths.csv";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the one line
  } cases[] = {
      {{"ifc", road.s.dir + "/w1", road.s.dir + "/w2", "-o", road.s.dir + "/x.ifc"}, 64,
       "twall: -o names one file, and each of several folders gets its own; usage: twall ifc"},
      {{"ifc", road.s.dir + "/w1", "--length", lengths}, 64,
       "twall: --length writes one file of all the folders: -o names it; usage: twall ifc"},
      {{"ifc", road.s.dir + "/w1", "--steel", "SD'345"}, 64,
       "twall: --steel takes 1 to 32 letters, digits, blanks and - . / ( ) +, not \"SD'345\"; usage:"},
      {{"ifc", road.s.dir + "/w1", "--schema", "IFC2X3"}, 64, "twall: --schema takes IFC4X3_ADD2|IFC4, not"},
      {{"ifc", road.s.dir + "/w1", road.s.dir, "--length", lengths, "-o", road.s.dir + "/x.ifc"}, 66,
       "twall ifc: " + lengths + " gives no length for " + road.s.dir + "\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r = runCommand(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(road.s.dir + "/x.ifc"));
}

TEST(LengthsFile, MayGiveEachWallsStationWhichQuantitiesLeavesAside) {
  const Road road;
  const std::vector<std::string> args = {"quantities", road.s.dir + "/w1", road.s.dir + "/w2",
                                         "--length", road.s.dir + "/lengths.csv"};
  const CommandResult stations = runCommand(args);
  road.s.write("lengths.csv", "wall,length_m\nw1,12.5\nw2,2\n");
  const CommandResult plain = runCommand(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(stations.status, 0) << stations.err;
  EXPECT_TRUE(stations.out == plain.out);
  // A station: an optional minus, at most six decimals, -1000000 to 1000000.
  const struct {
    const char* station;
    bool read;
  } cases[] = {{"x", false},          {"-1000000", true},       {"1000000", true},
               {"1000000.000001", false}, {"-1000000.5", false}, {"-0.000001", true},
               {"1.123456", true},    {"1.1234567", false},     {"+1", false},
               {"--1", false},        {"1e3", false}};
  for (const auto& c : cases) {
    road.s.write("lengths.csv", std::string("wall,length_m,station_m\nw1,12.5,") + c.station + "\nw2,2,\n");
    const CommandResult got = runCommand(args);
    if (c.read) {
      EXPECT_EQ(got.status, 0) << c.station << ": " << got.err;
      EXPECT_TRUE(got.out == plain.out) << c.station;
      continue;
    }
    EXPECT_EQ(got.status, 66) << c.station;
    EXPECT_EQ(got.err, "twall quantities: " + road.s.dir + "/lengths.csv:2: the station of w1 is not a number "
                       "of metres from -1000000 to 1000000 with at most six decimals: \"" + c.station + "\"\n");
  }
}

}  // namespace
}  // namespace twall
