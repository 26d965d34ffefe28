#pragma once

#include <array>
#include <string>

#include "design/wall_design.h"
#include "output/layer_table.h"

namespace twall {

// Every value of the design file, in the order the file holds them: the
// fourteen dimensions and covers, the eleven bar groups line by line, the
// tie line. Names are those of the record ("stemHeight", "f3.pitch[2]").

// The first fourteen values: the dimensions, then the covers.
enum HeaderField : int {
  kFieldToeLength,
  kFieldStemThickness,
  kFieldHeelLength,
  kFieldStemHeight,
  kFieldFootingThickness,
  kFieldWallLengthLeft,
  kFieldWallLengthRight,
  kFieldFootingBottomCover,
  kFieldFootingTopCover,
  kFieldStemFrontCover,
  kFieldStemBackCover,
  kFieldToeEndCover,
  kFieldHeelEndCover,
  kFieldStemTopCover,
  kHeaderFieldCount
};

// The bar groups in file order, each on four lines: its zone count, then
// the diameters, the pitches and the counts of its five zones.
enum BarGroupIndex : int {
  kGroupF1,
  kGroupF2,
  kGroupF3,
  kGroupF4,
  kGroupF5,
  kGroupF6,
  kGroupW1,
  kGroupW2,
  kGroupW3,
  kGroupW4,
  kGroupW5,
  kBarGroupCount
};
constexpr int kGroupFieldCount = 1 + 3 * BarGroup::kZones;

constexpr int zoneCountField(int group) { return kHeaderFieldCount + kGroupFieldCount * group; }
constexpr int diameterField(int group, int zone) { return zoneCountField(group) + zone; }
constexpr int pitchField(int group, int zone) {
  return zoneCountField(group) + BarGroup::kZones + zone;
}
constexpr int countField(int group, int zone) {
  return zoneCountField(group) + 2 * BarGroup::kZones + zone;
}

// The tie line: S1's diameter, the diameter of S2 and S3, S1's count, a spare value.
constexpr int kFirstTieField = zoneCountField(kBarGroupCount);
constexpr int kDesignFieldCount = kFirstTieField + 4;

struct DesignField {
  enum class Kind { Header, ZoneCount, Diameter, Pitch, Count, Tie };

  std::string name;
  int line = 0;      // line of the 50-line layout, from 1
  int position = 0;  // place of the value in its line's pattern, from 1
  bool integer = false;
  Kind kind = Kind::Header;
  int group = -1;  // of a bar group's value: its group, kGroupF1 ... kGroupW5
  int zone = 0;    // of a diameter, pitch or count: its zone, 1 ... 5
};

const std::array<DesignField, kDesignFieldCount>& designFields();

// A bar group of the record by its place in the file, and its mark ("F1").
const BarGroup& barGroup(const WallDesign& design, int group);
const char* barMark(int group);

// The value of field i of the record.
double designValue(const WallDesign& design, int field);

// No number of the design may lie outside -1000000 ... 1000000: beyond that
// the drawing's arithmetic leaves the range where it stays exact and finite.
constexpr double kValueBound = 1000000.0;
bool withinValueBound(double value);
bool withinValueBound(const WallDesign& design);
// The thickness of every layer, the one real number of the layer file, is
// held to the same bound.
bool withinValueBound(const LayerTable& layers);

}  // namespace twall
