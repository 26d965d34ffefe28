// The model of the wall: its footing bars stand where the footing plan draws
// their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "arrangement/pictures.h"
#include "driver/run.h"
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
    const WallModel model = buildWallModel(drawn, pass.bars);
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

}  // namespace
}  // namespace twall
