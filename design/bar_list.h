#pragma once

#include <array>
#include <string>

namespace twall {

// One bar mark as the tables list it: its bending form, its size, how many
// bars per metre of wall, and the lengths of one bar (mm).
struct BarListEntry {
  std::string mark;
  std::string form;
  int diameter = 0;  // nominal, 13 for D13; diameterText() writes it
  long long count = 0;
  double length = 0;
  double leg1 = 0;
  double leg2 = 0;
  double leg3 = 0;
  double unitMass = 0;  // kg/m
};

// The fourteen bar marks, numbered 1 to 14 in the order every table lists
// them: W1 W2 W3 W4 W5 F1 F2 F3 F4 F5 F6 S1 S2 S3.
enum BarIndex {
  kW1 = 1, kW2, kW3, kW4, kW5, kF1, kF2, kF3, kF4, kF5, kF6, kS1, kS2, kS3,
};

struct BarList {
  static constexpr int kEntries = 14;
  std::array<BarListEntry, kEntries + 1> entries{};  // element 0 is not used

  BarListEntry& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }
  const BarListEntry& operator[](int index) const {
    return entries[static_cast<std::size_t>(index)];
  }
};

// A nominal diameter as the sheet prints it: "D13" of 13.
std::string diameterText(int diameter);

}  // namespace twall
