#pragma once

// Where everything stands on the sheet, in model millimetres: the origin of
// each view and table, and the frame. The drawings place themselves by
// these names and the tests find their coordinates by them, so moving a
// view is one line here.

#include "output/sheet.h"

namespace twall::layout {

// The frame: the 800 by 550 sheet at 1:50, its lower left corner here.
inline constexpr ViewOffset kFrame{4000, 24000};
inline constexpr double kFrameWidth = 40000;
inline constexpr double kFrameHeight = 27500;

// The cross-section, with the stem elevation beside it.
inline constexpr ViewOffset kCrossSection{10000, 42000};
inline constexpr ViewOffset kStemElevation{20000, 42000};

// The rebar arrangement drawing: its title and the view of the bent bars,
// and the footing plan below the section.
inline constexpr ViewOffset kBarView{20000, 31000};
inline constexpr ViewOffset kFootingPlan{10000, 32000};

// The tables, each from the upper left corner of its body; the bending
// details stand above the fabrication table, from the place of the first
// form; the mass table's sketches stand in its last column, placed from
// the table's origin.
inline constexpr ViewOffset kFabricationTable{26500, 43000};
inline constexpr ViewOffset kBendingDetails{28000, 48000};
inline constexpr ViewOffset kRebarMassTable{26500, 33000};
inline constexpr ViewOffset kMaterialTable{36500, 36000};

// The part of the sheet each view keeps to, lower left and upper right
// corners: no two overlap, and a view that leaves its own runs into
// another's or out of the frame. The bending details keep to the
// fabrication table's, whose frame encloses them.
struct Place {
  double x0, y0, x1, y1;
};

// How far a view reaches along one direction of the sheet.
struct Span {
  double from;
  double to;
};
inline constexpr Place kCrossSectionPlace{4000, 38500, 15500, 51500};
inline constexpr Place kStemElevationPlace{15500, 38500, 26000, 51500};
inline constexpr Place kFootingPlanPlace{4000, 24000, 15500, 38500};
inline constexpr Place kBarViewPlace{15500, 24000, 26000, 38500};
inline constexpr Place kFabricationTablePlace{26000, 35500, 36500, 51500};
inline constexpr Place kRebarMassTablePlace{26000, 24000, 36500, 35500};
inline constexpr Place kMaterialTablePlace{36500, 24000, 44000, 38500};

// The origin of a view of the sheet at 1:50 on a sheet whose paper is
// `paper` times as large: moved away from the frame's lower left corner by
// that factor, so that the doubled sheet reaches 80000 across and 55000 up
// from the same corner and every coordinate keeps within five whole digits.
inline constexpr ViewOffset onSheet(ViewOffset place, int paper) {
  if (paper == 1) return place;
  return {kFrame.dx + paper * (place.dx - kFrame.dx), kFrame.dy + paper * (place.dy - kFrame.dy),
          1.0};
}

// A place of the sheet at 1:50 on a sheet whose paper is `paper` times as
// large, moved away from the frame's lower left corner as the views are.
inline constexpr Place onSheet(Place place, int paper) {
  return {kFrame.dx + paper * (place.x0 - kFrame.dx), kFrame.dy + paper * (place.y0 - kFrame.dy),
          kFrame.dx + paper * (place.x1 - kFrame.dx), kFrame.dy + paper * (place.y1 - kFrame.dy)};
}

}  // namespace twall::layout
