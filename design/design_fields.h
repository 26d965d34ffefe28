#pragma once

#include <array>
#include <string>

#include "design/wall_design.h"

namespace twall {

// Every value of the design file, in the order the file holds them: the
// fourteen dimensions and covers, the eleven bar groups line by line, the
// tie line. Names are those of the record ("stemHeight", "f3.pitch[2]").
constexpr int kDesignFieldCount = 14 + 11 * 16 + 4;

struct DesignField {
  std::string name;
  int line = 0;      // line of the 50-line layout, from 1
  int position = 0;  // place of the value in its line's pattern, from 1
  bool integer = false;
};

const std::array<DesignField, kDesignFieldCount>& designFields();

// The value of field i of the record.
double designValue(const WallDesign& design, int field);

// No number of the design may lie outside -1000000 ... 1000000: beyond that
// the drawing's arithmetic leaves the range where it stays exact and finite.
constexpr double kValueBound = 1000000.0;
bool withinValueBound(const WallDesign& design);

}  // namespace twall
