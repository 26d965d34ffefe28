#pragma once

#include "design/bar_list.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"

namespace twall {

// The bar-list entries of the marks the arrangement drawing draws. Each one
// is written straight after its bar has been drawn and marked.

void writeW2Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths);
void writeW1Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths);
void writeW5Entry(BarList& bars, const WallDesign& design, const FootingBarLengths& lengths);
void writeF1Entry(BarList& bars, const WallDesign& design);
void writeF2Entry(BarList& bars, const WallDesign& design);
void writeF3Entry(BarList& bars, const WallDesign& design);
void writeF4Entry(BarList& bars, const WallDesign& design);
void writeF5Entry(BarList& bars, const WallDesign& design);
void writeF6Entry(BarList& bars, const WallDesign& design);
// The hoops take the tie diameter in force, which the heel ties have set to 13.
void writeS2Entry(BarList& bars, const WallDesign& design, long long tiesDrawn);
void writeS3Entry(BarList& bars, const WallDesign& design, long long tiesDrawn);

}  // namespace twall
