#pragma once

// design/: what every drawing reads. The design record and its reader, the
// rebar rules, the bar list, and the bar polylines more than one picture draws.

#include <array>
#include <string_view>

namespace twall {

// One bar mark's zones. Zones are numbered 1 to 5 as the design file numbers
// them; element 0 is not used.
struct BarGroup {
  static constexpr int kZones = 5;

  int zoneCount = 0;
  std::array<int, kZones + 1> diameter{};
  std::array<double, kZones + 1> pitch{};
  std::array<int, kZones + 1> count{};

  // The number of zones a loop over this group's zones runs over: the zone
  // count, but never more than the five zones a group has.
  int zonesInUse() const { return zoneCount < 0 ? 0 : (zoneCount > kZones ? kZones : zoneCount); }
};

// The design of one wall, as read from tempoT.dat. Lengths in millimetres.
struct WallDesign {
  double toeLength = 0;
  double stemThickness = 0;
  double heelLength = 0;
  double stemHeight = 0;
  double footingThickness = 0;
  double wallLengthLeft = 0;
  double wallLengthRight = 0;
  double footingBottomCover = 0;
  double footingTopCover = 0;
  double stemFrontCover = 0;
  double stemBackCover = 0;
  double toeEndCover = 0;
  double heelEndCover = 0;
  double stemTopCover = 0;

  BarGroup f1, f2, f3, f4, f5, f6;
  BarGroup w1, w2, w3, w4, w5;

  int s1Diameter = 0;
  int s2Diameter = 0;
  int s1Count = 0;
  int lastSpare = 0;
};

// Reads the whole design file. Nothing is checked: a value that cannot be
// read stays 0, and reading goes on from the first character not read.
WallDesign readDesign(std::string_view text);

}  // namespace twall
