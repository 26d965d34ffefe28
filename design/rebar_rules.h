#pragma once

#include <array>

#include "design/wall_design.h"

namespace twall {

// The sheet at 1:50 is laid out for walls up to these sizes: a wall wider
// (toe + stem + heel) or taller (footing + stem height) is refused, and
// nothing of it is drawn. The sheet at 1:100 takes walls up to twice them.
constexpr double kWidthLimit = 2500;
constexpr double kHeightLimit = 3500;

// The scale a sheet is drawn at: 1:50, 1:100, or 1:50 for a wall within its
// limits and 1:100 for any other.
enum class SheetScale { OneTo50, OneTo100, Fit };

// How many times its paper's lengths are those of the sheet at 1:50: 1 at
// 1:50, 2 at 1:100.
int paperFactor(SheetScale scale, const WallDesign& design);

// The limits of the sheet whose paper is `paper` times that at 1:50.
double widthLimit(int paper);
double heightLimit(int paper);
bool exceedsWidthLimit(const WallDesign& design, int paper = 1);
bool exceedsHeightLimit(const WallDesign& design, int paper = 1);

// The footing ties stand on every second top heel bar F1 of pitch 250, or
// every fourth of pitch 125: 500 apart along the wall either way. Any other
// pitch gives no ties (0 bars per tie, spacing 0).
struct FootingTieSpacing {
  int barsPerTie = 0;
  double spacing = 0;
};
FootingTieSpacing footingTieSpacing(const WallDesign& design);

// The nominal diameters of deformed bar, smallest first: the diameter and
// the mass of one metre in kg/m. The tables print it by diameterText().
struct BarDiameter {
  int diameter;
  double unitMass;
};
inline constexpr std::array<BarDiameter, 11> kBarDiameters = {{
    {13, 0.995},
    {16, 1.56},
    {19, 2.25},
    {22, 3.04},
    {25, 3.98},
    {29, 5.04},
    {32, 6.23},
    {35, 7.51},
    {38, 8.95},
    {41, 10.5},
    {51, 15.9},
}};

// Mass of one metre of deformed bar of a nominal diameter, kg/m; 0 for a
// diameter the table does not know.
double unitMassPerMetre(int diameter);

// Kind 1: the development length 31.25 d; kind 2: the hook length 15 d.
double diameterMultiple(int diameter, int kind);

// 31.25 d rounded up to a whole 10 mm unless it is one already.
double anchorageLength(int diameter);

// The depth between the top and the bottom bar layer of the footing.
double footingLayerDepth(const WallDesign& design);
// A footing bar's hook: 15 d, but never deeper than the layers lie apart.
double footingHook(int diameter, double layerDepth);

struct FootingBarLengths {
  double upperLength = 0;  // leg of the cap bar
  double lengthA = 0;
  double legA = 0;
  double lengthB = 0;
  double legB = 0;
};

// Lengths of the two vertical stem bars anchored in the footing, for a
// height h from the footing bottom to the stem top.
FootingBarLengths footingBarLengths(double h, double dA, double dB, double footingThickness,
                                    double footingBottomCover);

}  // namespace twall
