#pragma once

// The values the three tables print, kept by the tables as they write them:
// each one the exact text of its cell without the blanks its width pads it
// with ("  2.6" is kept as "2.6"). A reader that wants the quantities of the
// sheet takes them from here and never works them out a second time.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "design/bar_list.h"

namespace twall {

// One row of the bar fabrication table.
struct FabricationRowValues {
  std::string mark;
  std::string form;
  std::string diameter;
  std::string count;
  std::string length;  // mm
  std::string leg1;    // L1, mm
  std::string leg2;    // L2, mm
  std::string leg3;    // L3, mm
};

// One row of the rebar mass table.
struct MassRowValues {
  std::string mark;
  std::string diameter;
  std::string length;    // mm
  std::string count;
  std::string unitMass;  // kg/m
  std::string barMass;   // kg, one bar
  std::string rowMass;   // kg, all bars of the row
};

// One rebar row of the material table.
struct SteelRowValues {
  std::string diameter;  // "" on a row the table leaves without a name
  std::string mass;      // kg
};

// One base-course row of the material table.
struct BaseCourseValues {
  std::string area;       // m2
  std::string thickness;  // the remark as it reads, "t=10cm"
};

struct MaterialValues {
  std::string stemConcrete;     // m3
  std::string footingConcrete;  // m3
  std::string concreteTotal;    // m3
  std::string stemFormwork;     // m2
  std::string footingFormwork;  // m2
  std::string endFormwork;      // m2, a remark outside the formwork total
  std::string formworkTotal;    // m2
  // Every rebar row, from the one above the total upwards: the smallest
  // diameter first, then the rows without a name.
  std::vector<SteelRowValues> steel;
  std::string steelTotal;  // kg
  BaseCourseValues levellingConcrete;
  BaseCourseValues crushedStone;
};

struct TableValues {
  // Row i of the fabrication and of the mass table, in bar-list order
  // (W1 … S3), at index i - 1.
  std::array<FabricationRowValues, BarList::kEntries> fabrication;
  std::array<MassRowValues, BarList::kEntries> mass;
  MaterialValues material;
};

// A printed text without the blanks on either side of it.
inline std::string_view withoutPadding(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace twall
