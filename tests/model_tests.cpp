// The model of the wall: its footing bars stand where the footing plan draws
// their lines, and the cage moves them apart where they cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arrangement/pictures.h"
#include "driver/run.h"
#include "model/cage.h"
#include "model/model_view.h"
#include "model/wall_model.h"
#include "sheet_fixture.h"

namespace twall {
namespace {

using testing::MemorySheet;

// The plan's view offset.
constexpr double kPlanDx = layout::kFootingPlan.dx;
constexpr double kPlanDy = layout::kFootingPlan.dy;

// The bar lines of the plan: rows across it (their y and where they start)
// and the distribution bars' lines along it (their x and where they end).
struct PlanLines {
  struct Row {
    double x0;
    double y;
  };
  std::vector<Row> rows;
  std::vector<double> top;     // F4, towards +y
  std::vector<double> bottom;  // F6, towards -y
};

PlanLines drawnPlanLines(const WallDesign& drawn, BarList bars) {
  MemorySheet m;
  drawFootingPlanBars(m.sheet, drawn, bars);
  PlanLines lines;
  for (const testing::DxfEntity& e : m.entities()) {
    if (e.type != "LINE" || e.get("8") != "D-STR-STR1") continue;
    const double x1 = e.real("10") - kPlanDx;
    const double y1 = e.real("20") - kPlanDy;
    const double x2 = e.real("11") - kPlanDx;
    const double y2 = e.real("21") - kPlanDy;
    if (y1 == y2) {
      lines.rows.push_back({x1, y1});
    } else if (x1 == x2) {
      (y2 > y1 ? lines.top : lines.bottom).push_back(x1);
    }
  }
  return lines;
}

std::vector<double> sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Equal to the whole millimetre the DXF gives a point of the plan.
void expectSame(const std::vector<double>& plan, const std::vector<double>& model) {
  ASSERT_EQ(plan.size(), model.size());
  for (std::size_t i = 0; i < plan.size(); ++i) EXPECT_NEAR(plan[i], model[i], 0.5) << i;
}

std::vector<double> placesAlong(const MarkBars& m) {
  std::vector<double> v;
  for (const Point3& p : m.places) v.push_back(p.y);
  return sorted(v);
}

std::vector<double> placesAcross(const MarkBars& m) {
  std::vector<double> v;
  for (const Point3& p : m.places) v.push_back(p.x);
  return sorted(v);
}

struct PlanCase {
  const char* what;
  void (*change)(WallDesign&);
};

TEST(WallModel, FootingBarsStandWhereThePlanDrawsTheirLines) {
  const PlanCase cases[] = {
      {"the example", [](WallDesign&) {}},
      {"pitches off the millimetre, F2 over two zones, all five distribution zones",
       [](WallDesign& d) {
         d.f1.pitch[1] = 123.4;
         d.f1.count[1] = 7;
         d.f2.pitch[1] = 250.3;
         d.f2.count[1] = 3;
         d.f2.pitch[2] = 125.7;
         d.f2.count[2] = 4;
         d.f3.pitch[1] = 187.1;
         d.f3.count[1] = 5;
         for (BarGroup* g : {&d.f4, &d.f6}) {
           g->zoneCount = 5;
           for (int k = 1; k <= 5; ++k) {
             g->diameter[k] = 13;
             g->count[k] = k;
             g->pitch[k] = 100.1 * k;
           }
         }
       }},
      {"no bars in zone 2 of F2", [](WallDesign& d) { d.f2.count[2] = 0; }},
  };
  const LayerTable layers = testing::exampleLayers();
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    WallDesign design = testing::exampleDesign();
    c.change(design);
    const double xL = -design.stemThickness / 2 - design.toeLength;
    MemorySheet sheet;
    const SheetPass pass = drawSheet(design, layers, sheet.dxf.buffer(), sheet.script.buffer());
    ASSERT_EQ(pass.refusal, Refusal::None);
    const WallDesign& drawn = pass.drawn;
    const WallModel model = wallModelAsDrawn(drawn, pass.bars);
    const PlanLines plan = drawnPlanLines(drawn, pass.bars);

    // F1 starts at the stem's back face, F2 at the toe end, F3 (below the
    // centre line, folded over onto the strip) at the toe end's side cover.
    std::vector<double> f1, f2, f3;
    for (const PlanLines::Row& r : plan.rows) {
      if (r.y < 0) {
        f3.push_back(-r.y);
      } else if (r.x0 < -design.stemThickness / 2) {
        f2.push_back(r.y);
      } else {
        f1.push_back(r.y);
      }
    }
    expectSame(sorted(f1), placesAlong(model.marks[kF1 - 1]));
    expectSame(sorted(f3), placesAlong(model.marks[kF3 - 1]));
    // The model goes on with the zones of F2 that the plan leaves out.
    std::vector<double> f2Model = placesAlong(model.marks[kF2 - 1]);
    ASSERT_GE(f2Model.size(), f2.size());
    f2Model.resize(f2.size());
    expectSame(sorted(f2), f2Model);

    // F6 on every line of its walk; F4 on those of its zones 4 and 5.
    expectSame(sorted(plan.bottom), placesAcross(model.marks[kF6 - 1]));
    std::vector<double> f4 = sorted(plan.top);
    const long long heelSide = static_cast<long long>(drawn.f4.count[4]) + drawn.f4.count[5];
    ASSERT_GE(static_cast<long long>(f4.size()), heelSide);
    f4.erase(f4.begin(), f4.end() - heelSide);
    expectSame(f4, placesAcross(model.marks[kF4 - 1]));
    EXPECT_NEAR(plan.bottom.front(), xL + design.stemBackCover, 0.5);
  }
}

// The numbers the 3D view draws are the model's: every place of every mark
// with bars, in order, and a count per mark that adds up to them.
TEST(WallModel, ViewNumbersAreTheModelsPlaces) {
  MemorySheet sheet;
  const SheetPass pass = drawSheet(testing::exampleDesign(), testing::exampleLayers(),
                                   sheet.dxf.buffer(), sheet.script.buffer());
  ASSERT_EQ(pass.refusal, Refusal::None);
  const WallModel model = buildWallModel(pass.drawn, pass.bars);
  const std::string places = modelViewPlaces(model);
  std::vector<float> floats(places.size() / 4);
  ASSERT_EQ(places.size() % 12, 0u);
  std::memcpy(floats.data(), places.data(), places.size());
  std::size_t i = 0;
  for (const MarkBars& m : model.marks) {
    ASSERT_GT(m.diameter, 0);
    for (const Point3& p : m.places) {
      ASSERT_LT(i + 2, floats.size());
      EXPECT_EQ(floats[i], static_cast<float>(p.x));
      EXPECT_EQ(floats[i + 1], static_cast<float>(p.y));
      EXPECT_EQ(floats[i + 2], static_cast<float>(p.z));
      i += 3;
    }
  }
  EXPECT_EQ(i, floats.size());
  const std::string json = modelViewJson(model, pass.bars);
  EXPECT_NE(json.find("{\"name\": \"stem\", \"x0\": -200, \"x1\": 200, \"z0\": 500"), std::string::npos)
      << json.substr(0, 200);
  const std::string f1 = "{\"mark\": \"F1\", \"diameter\": " + std::to_string(model.marks[kF1 - 1].diameter);
  EXPECT_NE(json.find(f1), std::string::npos);
  EXPECT_NE(json.find("\"count\": " + std::to_string(pass.bars[kF1].count) + "}"), std::string::npos);
}

WallModel exampleModel(bool fixed) {
  MemorySheet sheet;
  const SheetPass pass = drawSheet(testing::exampleDesign(), testing::exampleLayers(),
                                   sheet.dxf.buffer(), sheet.script.buffer());
  EXPECT_EQ(pass.refusal, Refusal::None);
  return fixed ? buildWallModel(pass.drawn, pass.bars) : wallModelAsDrawn(pass.drawn, pass.bars);
}

// In the example, worked out from the section: F6 lies 13 under F3 where
// their radii need 14.5, so F3 rises 1.5; F5 lies 7 under F2 (13 needed),
// so it goes down 6, but its first bar, 10 inside F2's hook, steps 3
// towards the toe instead; F1 then gives way under F5 (7 above it, 14.5
// needed) by 7.5; the lowest horizontal stem bars rise 1 to clear F1 at
// 392.5; W1 and W2 stand on F1's pitch and step back along the wall by what
// F1 and they need (16 and 14.5); the cap bar sinks 7 under the top
// horizontal bars (6 above it) and keeps its diameter beside W1; S1 goes 7
// under the horizontal bars and stands against W2 and W1.
TEST(Cage, ExampleBarsMoveByWhatTheCrossingBarsNeed) {
  const WallModel drawn = exampleModel(false);
  const WallModel fixed = exampleModel(true);
  struct Case {
    int mark;
    std::size_t bar;
    Point3 moved;
  };
  const Case cases[] = {
      {kF6, 0, {0, 0, 0}},     {kF2, 0, {0, 0, 0}},    {kF3, 0, {0, 0, 1.5}},
      {kF4, 0, {0, 0, 0}},     {kF5, 0, {-3, 0, 0}},   {kF5, 1, {0, 0, -6}},
      {kF5, 2, {0, 0, -6}},    {kF1, 0, {0, 0, -7.5}}, {kW3, 0, {0, 0, 1}},
      {kW3, 1, {0, 0, 0}},     {kW4, 0, {0, 0, 1}},    {kW1, 0, {0, -16, 0}},
      {kW2, 0, {0, -14.5, 0}}, {kW5, 0, {0, -16, -7}}, {kS1, 0, {0, -1.5, -7}},
      // S3 stands 10 higher, from 433 down to 87 around 250, and steps
      // back along the wall until its legs clear F3 at 500 and F2 at 1010.
      {kS3, 0, {0, -27.5, 10}},
  };
  for (const Case& c : cases) {
    const MarkBars& before = drawn.marks[static_cast<std::size_t>(c.mark - 1)];
    const MarkBars& after = fixed.marks[static_cast<std::size_t>(c.mark - 1)];
    SCOPED_TRACE(::testing::Message() << "mark " << c.mark << " bar " << c.bar);
    ASSERT_EQ(before.places.size(), after.places.size());
    ASSERT_LT(c.bar, after.places.size());
    EXPECT_NEAR(after.places[c.bar].x - before.places[c.bar].x, c.moved.x, 1e-6);
    EXPECT_NEAR(after.places[c.bar].y - before.places[c.bar].y, c.moved.y, 1e-6);
    EXPECT_NEAR(after.places[c.bar].z - before.places[c.bar].z, c.moved.z, 1e-6);
  }
}

// The ties wrap what they tie: S1 across the stem outside W2 (x = -130,
// D13) and W1 (x = 130, D16), its legs of the listed L1 = 104 turned down;
// S2 from over F1 (at 392.5, D16) to under F3 (at 101.5, D16), S3 from
// over F2 (at 420, D13) to under F3; both keep the listed L3 along the wall.
TEST(Cage, TiesWrapTheBarsTheyTie) {
  const WallModel fixed = exampleModel(true);
  const MarkBars& s1 = fixed.marks[kS1 - 1];
  ASSERT_EQ(s1.centreLine.size(), 4u);
  EXPECT_NEAR(s1.centreLine[1].x, -130 - 6.5 - 6.5, 1e-9);
  EXPECT_NEAR(s1.centreLine[2].x, 130 + 8 + 6.5, 1e-9);
  EXPECT_NEAR(s1.centreLine[1].z - s1.centreLine[0].z, 104, 1e-9);
  EXPECT_NEAR(s1.centreLine[2].z - s1.centreLine[3].z, 104, 1e-9);
  struct Hoop {
    int mark;
    double top;
    double bottom;
    double along;
  };
  for (const Hoop& h : {Hoop{kS2, 392.5 + 8 + 6.5, 101.5 - 8 - 6.5, 529},
                        Hoop{kS3, 420 + 6.5 + 6.5, 101.5 - 8 - 6.5, 526}}) {
    const MarkBars& m = fixed.marks[static_cast<std::size_t>(h.mark - 1)];
    SCOPED_TRACE(h.mark);
    ASSERT_EQ(m.centreLine.size(), 6u);
    ASSERT_FALSE(m.places.empty());
    EXPECT_NEAR(m.places[0].z + m.centreLine[2].z, h.top, 1e-6);
    EXPECT_NEAR(m.places[0].z + m.centreLine[1].z, h.bottom, 1e-6);
    EXPECT_NEAR(m.centreLine[3].y - m.centreLine[2].y, h.along, 1e-9);
  }
}

// The model's centre lines are the drawn bars, the cut lengths the listed
// ones: W5 drawn 20 wider than listed, F1 and F2 the legs the bar list
// rounds up and down, F3 drawn over cte + che - 2 ck + 13 + 15 = 88 more,
// S1 two legs of 104 and 287.5 across, the hoops 2 L1 + 2 heights + L3.
TEST(Cage, CentreLinesAgainstTheListedLengths) {
  const WallModel fixed = exampleModel(true);
  struct Case {
    int mark;
    double centreLine;
  };
  const Case cases[] = {{kW1, 3000},   {kW2, 3000},  {kW5, 1460},   {kF1, 2130},
                        {kF2, 1135},   {kF3, 2828},  {kS1, 495.5},  {kS2, 2 * 101.5 + 2 * 320 + 529},
                        {kS3, 2 * 105 + 2 * 346 + 526}};
  for (const Case& c : cases) {
    const MarkBars& m = fixed.marks[static_cast<std::size_t>(c.mark - 1)];
    double length = 0;
    for (std::size_t i = 1; i < m.centreLine.size(); ++i) {
      const Point3& p = m.centreLine[i - 1];
      const Point3& q = m.centreLine[i];
      length += std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
    }
    EXPECT_NEAR(length, c.centreLine, 1e-6) << c.mark;
  }
}

// With every cover 70 the horizontal bars stand outside the vertical ones:
// W4 at -143 touches W2 at -130 (13 apart, radii 6.5 + 6.5) and stays; W3
// at 136, 6 outside W1 at 130 where their radii need 14.5, so W1 moves in
// to 121.5. The cap bar's legs, drawn 10 outside the vertical bars, would
// lie on W4 and W3, so they come down in the lines of W2 and W1.
TEST(Cage, CapBarComesDownBesideTheVerticalBarsWhenTheHorizontalOnesStandOutside) {
  WallDesign design = testing::exampleDesign();
  design.toeEndCover = 70;
  design.heelEndCover = 70;
  MemorySheet sheet;
  const SheetPass pass = drawSheet(design, testing::exampleLayers(), sheet.dxf.buffer(), sheet.script.buffer());
  ASSERT_EQ(pass.refusal, Refusal::None);
  const WallModel drawn = wallModelAsDrawn(pass.drawn, pass.bars);
  const WallModel fixed = buildWallModel(pass.drawn, pass.bars);
  const MarkBars& w1 = fixed.marks[kW1 - 1];
  EXPECT_NEAR(w1.places[0].x - drawn.marks[kW1 - 1].places[0].x, -8.5, 1e-6);
  EXPECT_NEAR(fixed.marks[kW2 - 1].places[0].x, drawn.marks[kW2 - 1].places[0].x, 1e-6);
  const MarkBars& w5 = fixed.marks[kW5 - 1];
  ASSERT_EQ(w5.centreLine.size(), 4u);
  EXPECT_NEAR(w5.places[0].x + w5.centreLine[0].x, -130, 1e-6);
  EXPECT_NEAR(w5.places[0].x + w5.centreLine[3].x, 121.5, 1e-6);
}

// A stem of 250 with covers of 120 puts the vertical bars 10 apart (W2 at
// -5, W1 at 5) and the D29 horizontal bars outside them: W4 at
// -125 + 120 - 29 = -34, W3 at 125 - 120 + 14 = 19. W1 (D16) moves in off
// W3 to 19 - 14.5 - 8 = -3.5. A D22 cap leg needs 14.5 + 11 = 25.5 from
// either horizontal bar: W4 keeps it out of -59.5 ... -8.5 and W3 out of
// -6.5 ... 44.5, which leaves no room between them. So the cap goes round
// both: its legs, drawn at -15 and 15, come down at -59.5 and 44.5.
TEST(Cage, CapBarGoesRoundTheHorizontalBarsWhereNoLegFitsBetweenThem) {
  WallDesign design = testing::exampleDesign();
  design.stemThickness = 250;
  design.stemFrontCover = design.stemBackCover = 120;
  design.toeEndCover = design.heelEndCover = 120;
  for (BarGroup* g : {&design.w3, &design.w4}) g->diameter[1] = g->diameter[2] = 29;
  design.w5.diameter[1] = 22;
  MemorySheet sheet;
  const SheetPass pass = drawSheet(design, testing::exampleLayers(), sheet.dxf.buffer(), sheet.script.buffer());
  ASSERT_EQ(pass.refusal, Refusal::None);
  const WallModel drawn = wallModelAsDrawn(pass.drawn, pass.bars);
  const WallModel fixed = buildWallModel(pass.drawn, pass.bars);
  const MarkBars& w5drawn = drawn.marks[kW5 - 1];
  ASSERT_EQ(w5drawn.centreLine.size(), 4u);
  EXPECT_NEAR(w5drawn.places[0].x + w5drawn.centreLine[0].x, -15, 1e-6);
  EXPECT_NEAR(w5drawn.places[0].x + w5drawn.centreLine[3].x, 15, 1e-6);
  EXPECT_NEAR(fixed.marks[kW1 - 1].places[0].x - drawn.marks[kW1 - 1].places[0].x, -8.5, 1e-6);
  const MarkBars& w5 = fixed.marks[kW5 - 1];
  ASSERT_EQ(w5.centreLine.size(), 4u);
  for (const Point3& at : w5.places) {
    EXPECT_NEAR(at.x + w5.centreLine[0].x, -59.5, 1e-6);
    EXPECT_NEAR(at.x + w5.centreLine[1].x, -59.5, 1e-6);
    EXPECT_NEAR(at.x + w5.centreLine[2].x, 44.5, 1e-6);
    EXPECT_NEAR(at.x + w5.centreLine[3].x, 44.5, 1e-6);
  }
  // The legs keep their drawn length; the listed cut length is the table's.
  EXPECT_NEAR(w5.centreLine[1].z - w5.centreLine[0].z, w5drawn.centreLine[1].z - w5drawn.centreLine[0].z, 1e-9);
}

// The bar the section draws inside gives way inwards, whichever of the two
// that is: with a bottom cover of 80, F6 (at 100 - 13 = 87) lies 7 over F3
// (at 80) where their radii need 14.5, so F6 rises 7.5 and F3 stays; with
// a heel-side cover of 80, W3 (at 200 - 80 + 6 = 126) stands 4 inside W1
// (at 130) where they need 14.5, so W3 moves 10.5 in and W1 stays; so its
// bars from the second (656) to the tenth (2656): the first also rises 1
// over F1, and the last two stand over W1's top end (116 + 2760).
TEST(Cage, TheBarDrawnInsideGivesWayInwards) {
  struct Case {
    const char* what;
    void (*change)(WallDesign&);
    int inside;
    Point3 moved;
    std::size_t first;  // the bars first ... last - 1 of count move
    std::size_t last;
    std::size_t count;
    int outside;
  };
  const Case cases[] = {
      {"F6 over F3", [](WallDesign& d) { d.footingBottomCover = 80; }, kF6, {0, 0, 7.5}, 0, 10, 10, kF3},
      {"W3 inside W1", [](WallDesign& d) { d.heelEndCover = 80; }, kW3, {-10.5, 0, 0}, 1, 10, 12, kW1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallDesign design = testing::exampleDesign();
    c.change(design);
    MemorySheet sheet;
    const SheetPass pass = drawSheet(design, testing::exampleLayers(), sheet.dxf.buffer(), sheet.script.buffer());
    ASSERT_EQ(pass.refusal, Refusal::None);
    const WallModel drawn = wallModelAsDrawn(pass.drawn, pass.bars);
    const WallModel fixed = buildWallModel(pass.drawn, pass.bars);
    const MarkBars& before = drawn.marks[static_cast<std::size_t>(c.inside - 1)];
    const MarkBars& after = fixed.marks[static_cast<std::size_t>(c.inside - 1)];
    ASSERT_EQ(before.places.size(), after.places.size());
    ASSERT_EQ(after.places.size(), c.count);
    for (std::size_t i = c.first; i < c.last; ++i) {
      EXPECT_NEAR(after.places[i].x - before.places[i].x, c.moved.x, 1e-6) << i;
      EXPECT_NEAR(after.places[i].z - before.places[i].z, c.moved.z, 1e-6) << i;
    }
    const MarkBars& other = fixed.marks[static_cast<std::size_t>(c.outside - 1)];
    const MarkBars& otherDrawn = drawn.marks[static_cast<std::size_t>(c.outside - 1)];
    EXPECT_NEAR(other.places[0].x, otherDrawn.places[0].x, 1e-6);
    EXPECT_NEAR(other.places[0].z, otherDrawn.places[0].z, 1e-6);
  }
}

// Bars that cannot all stand apart within the reach of a move, and marks
// with no bars: the bars move no further than the reach, and nothing but
// finite numbers goes into the cage.
TEST(Cage, MarksWithoutBarsAndCrowdedBarsStayFinite) {
  struct Case {
    const char* what;
    void (*change)(WallDesign&);
  };
  const Case cases[] = {
      {"no vertical bars", [](WallDesign& d) { d.w1.diameter[1] = 0; d.w2.diameter[1] = 0; }},
      {"bars of 51 at a pitch of 10", [](WallDesign& d) {
         for (BarGroup* g : {&d.f1, &d.f3, &d.w1, &d.w2}) {
           g->diameter[1] = 51;
           g->pitch[1] = 10;
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallDesign design = testing::exampleDesign();
    c.change(design);
    MemorySheet sheet;
    const SheetPass pass = drawSheet(design, testing::exampleLayers(), sheet.dxf.buffer(), sheet.script.buffer());
    ASSERT_EQ(pass.refusal, Refusal::None);
    const WallModel drawn = wallModelAsDrawn(pass.drawn, pass.bars);
    const WallModel fixed = buildWallModel(pass.drawn, pass.bars);
    // No way takes a bar further than four radii of the largest bar and 20
    // (the hoops also stand up to wrap their bars).
    double largest = 0;
    for (const MarkBars& m : fixed.marks) largest = std::max(largest, m.diameter / 2.0);
    const double reach = 4 * largest + 20;
    for (std::size_t i = 0; i < fixed.marks.size(); ++i) {
      EXPECT_EQ(fixed.marks[i].places.size(), drawn.marks[i].places.size()) << i;
      const bool hoop = fixed.marks[i].index == kS2 || fixed.marks[i].index == kS3;
      for (std::size_t k = 0; k < fixed.marks[i].places.size() && k < drawn.marks[i].places.size(); ++k) {
        const Point3& a = fixed.marks[i].places[k];
        const Point3& b = drawn.marks[i].places[k];
        EXPECT_LE(std::fabs(a.x - b.x), reach) << i;
        EXPECT_LE(std::fabs(a.y - b.y), reach) << i;
        // Every move is a whole number of micrometres.
        const auto whole = [](double move) { return std::fabs(move * 1000 - std::round(move * 1000)) < 1e-6; };
        EXPECT_TRUE(whole(a.x - b.x) && whole(a.y - b.y)) << i << " bar " << k;
        if (!hoop) {
          EXPECT_LE(std::fabs(a.z - b.z), reach) << i;
          EXPECT_TRUE(whole(a.z - b.z)) << i << " bar " << k;
        }
      }
      for (const Point3& p : fixed.marks[i].places) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
      }
      for (const Point3& p : fixed.marks[i].centreLine) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
      }
    }
  }
}

}  // namespace
}  // namespace twall
