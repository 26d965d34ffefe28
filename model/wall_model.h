#pragma once

// model/: the wall as a three-dimensional model, built from the same design,
// bar list and bar rules the drawing uses, and written as an IFC file.

#include <vector>

#include "design/bar_list.h"
#include "design/wall_design.h"

namespace twall {

// A point of the model, mm: x across the wall as in the cross-section (0 on
// the stem axis, the toe at negative x), y along the wall over the strip,
// z up from the underside of the footing.
struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// The strip of wall the model holds: one metre, as the tables count.
constexpr double kStripLength = 1000;

enum class BarRole { Main, Distribution, Tie };

// Every bar of one mark: one centre line, laid at each of its places.
struct MarkBars {
  int index = 0;  // the bar-list entry, kW1 ... kS3
  BarRole role = BarRole::Main;
  int diameter = 0;  // the number of the entry's "D%d"
  std::vector<Point3> centreLine;  // relative to each place
  std::vector<Point3> places;
};

// A block of concrete: a rectangle of the section, x from x0 to x1 and z
// from z0 to z1, over the whole strip.
struct ConcreteBlock {
  double x0 = 0;
  double x1 = 0;
  double z0 = 0;
  double z1 = 0;
};

struct WallModel {
  ConcreteBlock stem;     // on the footing, up to the top of the wall
  ConcreteBlock footing;  // from the toe end to the heel end
  std::vector<MarkBars> marks;  // the fourteen marks in the tables' order
};

// The bars of the strip y = 0 ... kStripLength where the drawings put
// them, crossing bars through one another. "drawn" is the design as the
// drawings left it (tie diameters set), "bars" the bar list they filled.
WallModel wallModelAsDrawn(const WallDesign& drawn, const BarList& bars);

// The same bars as they are fixed on site: moved apart where they cross,
// the ties around what they tie (model/cage.h).
WallModel buildWallModel(const WallDesign& drawn, const BarList& bars);

}  // namespace twall
