#pragma once

#include <array>
#include <string_view>

#include "design/wall_design.h"
#include "output/sheet.h"

namespace twall {

// The points of one bar shape, numbered 1 to 6 (element 0 is not used). A
// shape operation writes the points of its form, scaled; the matching label
// operation reads them back as they were left.
struct ShapePoints {
  NumberedArray<double, 7> x{};
  NumberedArray<double, 7> y{};
};

// The six bending forms, drawn with the pen at the current view offset.
void drawBarForm1(Sheet& sheet, double legA, double legB, ShapePoints& points, double scale);
void drawBarForm2(Sheet& sheet, double base, double height, ShapePoints& points, double scale);
void drawBarForm3(Sheet& sheet, double width, double height, double lap, ShapePoints& points,
                  double scale);
void drawBarForm4(Sheet& sheet, double hook, double length, ShapePoints& points, double scale);
void drawBarForm5(Sheet& sheet, double length, ShapePoints& points, double scale);
void drawBarForm6(Sheet& sheet, double width, double height, ShapePoints& points, double scale);

// Leg names instead of measured values on every leg, then the form's caption.
void labelBarForm1(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2);
void labelBarForm2(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2, std::string_view label3);
void labelBarForm3(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2, std::string_view label3);
void labelBarForm4(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2);
void labelBarForm5(Sheet& sheet, const ShapePoints& points, std::string_view label1);
void labelBarForm6(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2);

// The shape of form 1 to 6 from its dimensions in argument order, so that the
// details and the sketches can be written as tables. Unused dimensions are ignored.
using FormDimensions = std::array<double, 3>;
void drawBarForm(Sheet& sheet, int form, const FormDimensions& dimensions, ShapePoints& points,
                 double scale);
using FormLabels = std::array<const char*, 3>;
void labelBarForm(Sheet& sheet, int form, const ShapePoints& points, const FormLabels& labels);

}  // namespace twall
