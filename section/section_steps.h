#pragma once

// The steps of the cross-section drawing, in the order the sheet draws them.
// Each step selects its own layers; the section and the stem elevation
// beside it stand where the sheet layout puts them.

#include <string_view>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/cp932.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"
#include "output/text_heights.h"

namespace twall::section {

// The shift that centres a dimension text: half its length in bytes as
// written, at the dimension text height on the sheet's paper.
inline double halfTextLength(const Sheet& sheet, std::string_view text) {
  return static_cast<double>(cp932Length(text)) * (kDimensionTextHeight * sheet.paper) / 2;
}

// A bar's call-out: the mark in a circle with its diameter beside it.
void drawMark(Sheet& sheet, double x, double y, std::string_view mark, int diameter);

// Section: concrete outline and title.
void drawSectionOutline(Sheet& sheet, const WallDesign& design);
void drawSectionTitle(Sheet& sheet, const WallDesign& design);
// Section: the dimensions of the concrete (numbers 1 to 10) and of the
// covers at the stem top and the heel end (numbers 11 to 14).
void drawSectionDimensions(Sheet& sheet, const WallDesign& design, int firstNumber,
                           int lastNumber);

// Section: stem bars.
void drawStemVerticalBars(Sheet& sheet, const WallDesign& design);
void drawStemHorizontalBarDots(Sheet& sheet, const WallDesign& design);
void drawStemTies(Sheet& sheet, WallDesign& design, BarList& bars);

// Section: footing bars.
void drawFootingMainBars(Sheet& sheet, const WallDesign& design);
void drawFootingDistributionBarDots(Sheet& sheet, const WallDesign& design);
void drawFootingTies(Sheet& sheet, const WallDesign& design);

// The spacing of the footing ties along the wall (footingTieSpacing), which
// also spaces the tie marks of the stem elevation.
double tieSpacing(const WallDesign& design);

// Stem elevation.
void drawElevationFrame(Sheet& sheet, const WallDesign& design);
void drawElevationDimensions(Sheet& sheet, const WallDesign& design);
void drawElevationLabels(Sheet& sheet, const WallDesign& design);
void drawElevationBars(Sheet& sheet, const WallDesign& design, BarList& bars);
void drawElevationTieMarks(Sheet& sheet, WallDesign& design, BarList& bars);
void drawElevationPitchChains(Sheet& sheet, const WallDesign& design);
void drawElevationFootingTop(Sheet& sheet, const WallDesign& design);

}  // namespace twall::section
