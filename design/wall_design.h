#pragma once

// design/: what every drawing reads. The design record and its reader, the
// rebar rules, the bar list, and the bar polylines more than one picture draws.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace twall {

// Values numbered by an int, as the design file numbers zones and the
// drawings number points; the index is never negative.
template <class T, std::size_t N>
struct NumberedArray : std::array<T, N> {
  using std::array<T, N>::operator[];
  T& operator[](int i) { return std::array<T, N>::operator[](static_cast<std::size_t>(i)); }
  const T& operator[](int i) const {
    return std::array<T, N>::operator[](static_cast<std::size_t>(i));
  }
};

// One bar mark's zones. Zones are numbered 1 to 5 as the design file numbers
// them; element 0 is not used.
struct BarGroup {
  static constexpr int kZones = 5;

  int zoneCount = 0;
  NumberedArray<int, kZones + 1> diameter{};
  NumberedArray<double, kZones + 1> pitch{};
  NumberedArray<int, kZones + 1> count{};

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

// The wall's dimensions and covers under the names its formulas give them,
// in the order of the design file. A drawing binds them once, at its top,
//
//   const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
//
// and writes each formula with these names. A lambda that uses one takes it
// by value ([D = D]): a bound name cannot be captured in C++17.
struct WallSymbols {
  double Bt;    // toe length
  double T;     // stem thickness
  double Bh;    // heel length
  double H;     // stem height
  double D;     // footing thickness
  double wL;    // the strip's width left of the centre line
  double wR;    // and right of it
  double cb;    // footing bottom cover
  double ct;    // footing top cover
  double cf;    // stem front cover
  double ck;    // stem back cover
  double cte;   // toe end cover
  double che;   // heel end cover
  double ctop;  // stem top cover
};

inline WallSymbols wallSymbols(const WallDesign& design) {
  return {design.toeLength,          design.stemThickness,   design.heelLength,
          design.stemHeight,         design.footingThickness,
          design.wallLengthLeft,     design.wallLengthRight,
          design.footingBottomCover, design.footingTopCover, design.stemFrontCover,
          design.stemBackCover,      design.toeEndCover,     design.heelEndCover,
          design.stemTopCover};
}

// Where each value of the design file was found, as the reader met it. The
// values are numbered in file order, the order of designFields().
struct DesignReading {
  struct Value {
    bool read = false;
    std::size_t offset = 0;  // first byte of the number
    std::size_t length = 0;  // bytes of the number
  };
  // A line's pattern that ended before its last value: the value it could
  // not read and the place where the comma or the number was expected
  // (after the white space a number may stand behind). The values of that
  // line from "field" on stay 0; the next line's pattern starts at "at",
  // or just past a sign or point that began no number.
  struct Stop {
    int field = 0;
    std::size_t at = 0;
    bool atComma = false;  // the comma was missing, not the number
  };

  std::vector<Value> values;  // kDesignFieldCount, one per value of the file
  std::vector<Stop> stops;    // in reading order
  std::size_t end = 0;        // where reading ended: just past the last value read
};

// Reads the whole design file. Nothing is checked: a value that cannot be
// read stays 0, and reading goes on from the first character not read.
// With "reading", also says where each value stood.
WallDesign readDesign(std::string_view text, DesignReading* reading = nullptr);

}  // namespace twall
