#pragma once

#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The bent bars of the wall's cross-section, in wall coordinates (x = 0 on
// the stem axis, toe at negative x, y = 0 under the footing). The section
// and the bar view of the arrangement drawing draw the same bars.
struct StemBarPolylines {
  FootingBarLengths lengths;  // Lcap, L2, A2, L1, A1 of the stem bars
  Points w2;  // front vertical bar, anchored leg towards the toe
  Points w1;  // back vertical bar, anchored leg towards the heel
  Points w5;  // cap bar, both legs hanging down
};

StemBarPolylines stemBarPolylines(const WallDesign& design);

// The two pictures give two bar ends by different sums: the section by the
// cover levels, the bar view by the depth between the bar layers.
enum class FootingBarView { Section, BarView };

struct FootingBarPolylines {
  Points f1;  // heel top bar
  Points f2;  // toe top bar, hooked at the toe end
  Points f3;  // bottom bar over the whole width
};

FootingBarPolylines footingBarPolylines(const WallDesign& design, FootingBarView view);

}  // namespace twall
