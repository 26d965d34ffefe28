// The six bending forms: a schematic shape from a few leg dimensions, and its
// leg names written as dimensions with a name in place of the value.
#include "details/bar_forms.h"

#include <algorithm>

#include "output/cp932.h"

namespace twall {

namespace {

constexpr double kGap = 100;       // from the leg to the start of its extension lines
constexpr double kDistance = 700;  // from the leg to the dimension line
constexpr double kSetBack = 50;    // of the leg name from the dimension line

// The side of the shape a leg's dimension stands on.
enum class Side { Left, Right, Below, Above };

double outwards(double value, Side side, double by) {
  return side == Side::Left || side == Side::Below ? value - by : value + by;
}

// One leg dimension: the leg from point `from` to point `to`, and the point
// whose outward move places the script's dimension line.
struct LegRow {
  int from;
  int to;
  Side side;
  int lineAt;
  int label;  // 1 to 3
};

void drawLegDimension(Sheet& sheet, const ShapePoints& p, const LegRow& leg,
                      std::string_view label) {
  const double xa = p.x[leg.from];
  const double ya = p.y[leg.from];
  const double xb = p.x[leg.to];
  const double yb = p.y[leg.to];
  const double xq = p.x[leg.lineAt];
  const double yq = p.y[leg.lineAt];
  if (leg.side == Side::Left || leg.side == Side::Right) {
    sheet.scriptDimWithText({xa, ya}, {xb, yb}, {outwards(xq, leg.side, kDistance), yq}, label);
    const double xd = outwards(xa, leg.side, kDistance);
    const double lower = std::min(ya, yb);
    const double ty = lower + (std::max(ya, yb) - lower) / 3;
    sheet.drawDimVertical({{outwards(xa, leg.side, kGap), ya}, {outwards(xb, leg.side, kGap), yb},
                           xd},
                          {{xd - kSetBack, ty}, kDimensionTextHeight, label});
  } else {
    sheet.scriptDimWithText({xa, ya}, {xb, yb}, {xq, outwards(yq, leg.side, kDistance)}, label);
    const double yd = outwards(ya, leg.side, kDistance);
    const double left = std::min(xa, xb);
    const double tx = left + (std::max(xa, xb) - left) / 3;
    sheet.drawDimHorizontal({{xa, outwards(ya, leg.side, kGap)}, {xb, outwards(yb, leg.side, kGap)},
                             yd},
                            {{tx, yd + kSetBack}, kDimensionTextHeight, label});
  }
}

template <std::size_t N>
void drawLegDimensions(Sheet& sheet, const ShapePoints& p, const LegRow (&legs)[N],
                       const std::array<std::string_view, 3>& labels) {
  for (const LegRow& leg : legs) {
    drawLegDimension(sheet, p, leg, labels[static_cast<std::size_t>(leg.label - 1)]);
  }
}

// Forms 1 to 3 have a leg dimensioned under the shape, so their caption
// stands lower than that of forms 4 to 6.
void drawCaption(Sheet& sheet, const char* caption, double y) {
  sheet.drawAlignedText({-200, y}, {300, y}, {kLabelHeight, 0}, caption);
}

// Scales points 1 to n of the buffer in place and draws them as one polyline.
void scaleAndDraw(Sheet& sheet, ShapePoints& p, int n, double scale) {
  Points line;
  for (int i = 1; i <= n; ++i) line.push_back({p.x[i], p.y[i]});
  Sheet::scalePoints(scale, line);
  for (int i = 1; i <= n; ++i) {
    p.x[i] = line[static_cast<std::size_t>(i - 1)].x;
    p.y[i] = line[static_cast<std::size_t>(i - 1)].y;
  }
  sheet.drawPolyline(line);
}

void setPoint(ShapePoints& p, int i, double x, double y) {
  p.x[i] = x;
  p.y[i] = y;
}

}  // namespace

void drawBarForm1(Sheet& sheet, double legA, double legB, ShapePoints& points, double scale) {
  setPoint(points, 1, 0, legA);
  setPoint(points, 2, 0, 0);
  setPoint(points, 3, legB, 0);
  scaleAndDraw(sheet, points, 3, scale);
}

void drawBarForm2(Sheet& sheet, double base, double height, ShapePoints& points, double scale) {
  setPoint(points, 1, 0, height);
  setPoint(points, 2, 0, 0);
  setPoint(points, 3, base, 0);
  setPoint(points, 4, base, height);
  scaleAndDraw(sheet, points, 4, scale);
}

// The hoop closes on its bottom side with two pieces: the first as long as
// the height, the second as long as the lap.
void drawBarForm3(Sheet& sheet, double width, double height, double lap, ShapePoints& points,
                  double scale) {
  setPoint(points, 1, height, 0);
  setPoint(points, 2, 0, 0);
  setPoint(points, 3, 0, height);
  setPoint(points, 4, width, height);
  setPoint(points, 5, width, 0);
  setPoint(points, 6, width - lap, 0);
  scaleAndDraw(sheet, points, 6, scale);
}

void drawBarForm4(Sheet& sheet, double hook, double length, ShapePoints& points, double scale) {
  setPoint(points, 1, 0, 0);
  setPoint(points, 2, length, 0);
  setPoint(points, 3, length, -hook);
  scaleAndDraw(sheet, points, 3, scale);
}

void drawBarForm5(Sheet& sheet, double length, ShapePoints& points, double scale) {
  setPoint(points, 1, 0, 0);
  setPoint(points, 2, length, 0);
  scaleAndDraw(sheet, points, 2, scale);
}

void drawBarForm6(Sheet& sheet, double width, double height, ShapePoints& points, double scale) {
  setPoint(points, 1, 0, 0);
  setPoint(points, 2, 0, height);
  setPoint(points, 3, width, height);
  setPoint(points, 4, width, 0);
  scaleAndDraw(sheet, points, 4, scale);
}

void labelBarForm1(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2) {
  static constexpr LegRow kLegs[] = {
      {1, 2, Side::Left, 2, 1},
      {2, 3, Side::Below, 3, 2},
  };
  drawLegDimensions(sheet, points, kLegs, {label1, label2, {}});
  drawCaption(sheet, "形 式 １", -1000);
}

void labelBarForm2(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2, std::string_view label3) {
  static constexpr LegRow kLegs[] = {
      {1, 2, Side::Left, 1, 1},
      {2, 3, Side::Below, 2, 2},
      {3, 4, Side::Right, 3, 3},
  };
  drawLegDimensions(sheet, points, kLegs, {label1, label2, label3});
  drawCaption(sheet, "形 式 ２", -1000);
}

// The two bottom pieces carry the first name, the sides the second.
void labelBarForm3(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2, std::string_view label3) {
  static constexpr LegRow kLegs[] = {
      {1, 2, Side::Below, 1, 1},
      {2, 3, Side::Left, 2, 2},
      {3, 4, Side::Above, 3, 3},
      {4, 5, Side::Right, 4, 2},
      {5, 6, Side::Below, 5, 1},
  };
  drawLegDimensions(sheet, points, kLegs, {label1, label2, label3});
  drawCaption(sheet, "形 式 ３", -1000);
}

// The hooked bar's dimension lines stand a gap further out, and its names are
// centred on their legs.
void labelBarForm4(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2) {
  const double x1 = points.x[1];
  const double y1 = points.y[1];
  const double x2 = points.x[2];
  const double y2 = points.y[2];
  const double x3 = points.x[3];
  const double y3 = points.y[3];
  const double g = kGap;
  const double length1 = static_cast<double>(cp932Length(label1));
  const double length2 = static_cast<double>(cp932Length(label2));

  sheet.scriptDimWithText({x1, y1}, {x2, y2}, {x1, y1 + g + 700}, label1);
  sheet.drawDimHorizontal({{x1, y1 + g}, {x2, y2 + g}, y1 + g + 700},
                          {{(x1 + x2) / 2 - length1 * kDimensionTextHeight / 2, y1 + g + 750},
                           kDimensionTextHeight, label1});

  sheet.scriptDimWithText({x3, y3}, {x2, y2}, {x3 + g + 700, y3}, label2);
  sheet.drawDimVertical({{x3 + g, y3}, {x2 + g, y2}, x3 + g + 700},
                        {{x3 + g + 650, (y2 + y3) / 2 - length2 * kDimensionTextHeight / 2},
                         kDimensionTextHeight, label2});

  drawCaption(sheet, "形 式 ４", -500);
}

void labelBarForm5(Sheet& sheet, const ShapePoints& points, std::string_view label1) {
  static constexpr LegRow kLegs[] = {
      {1, 2, Side::Above, 1, 1},
  };
  drawLegDimensions(sheet, points, kLegs, {label1, {}, {}});
  drawCaption(sheet, "形 式 ５", -500);
}

// Both legs turned down carry the first name.
void labelBarForm6(Sheet& sheet, const ShapePoints& points, std::string_view label1,
                   std::string_view label2) {
  static constexpr LegRow kLegs[] = {
      {1, 2, Side::Left, 1, 1},
      {2, 3, Side::Above, 2, 2},
      {3, 4, Side::Right, 3, 1},
  };
  drawLegDimensions(sheet, points, kLegs, {label1, label2, {}});
  drawCaption(sheet, "形 式 ６", -500);
}

void drawBarForm(Sheet& sheet, int form, const FormDimensions& d, ShapePoints& points,
                 double scale) {
  switch (form) {
    case 1: drawBarForm1(sheet, d[0], d[1], points, scale); break;
    case 2: drawBarForm2(sheet, d[0], d[1], points, scale); break;
    case 3: drawBarForm3(sheet, d[0], d[1], d[2], points, scale); break;
    case 4: drawBarForm4(sheet, d[0], d[1], points, scale); break;
    case 5: drawBarForm5(sheet, d[0], points, scale); break;
    case 6: drawBarForm6(sheet, d[0], d[1], points, scale); break;
    default: break;
  }
}

void labelBarForm(Sheet& sheet, int form, const ShapePoints& points, const FormLabels& labels) {
  auto name = [&](std::size_t i) { return std::string_view(labels[i] ? labels[i] : ""); };
  switch (form) {
    case 1: labelBarForm1(sheet, points, name(0), name(1)); break;
    case 2: labelBarForm2(sheet, points, name(0), name(1), name(2)); break;
    case 3: labelBarForm3(sheet, points, name(0), name(1), name(2)); break;
    case 4: labelBarForm4(sheet, points, name(0), name(1)); break;
    case 5: labelBarForm5(sheet, points, name(0)); break;
    case 6: labelBarForm6(sheet, points, name(0), name(1)); break;
    default: break;
  }
}

}  // namespace twall
