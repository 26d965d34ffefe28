#pragma once

namespace twall {

// Mass of one metre of deformed bar of a nominal diameter, kg/m; 0 for a
// diameter the table does not know.
double unitMassPerMetre(int diameter);

// Kind 1: the development length 31.25 d; kind 2: the hook length 15 d.
double diameterMultiple(int diameter, int kind);

// 31.25 d rounded up to a whole 10 mm unless it is one already.
double anchorageLength(int diameter);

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
