#include <cmath>
#include <string>

#include "arrangement/pictures.h"
#include "arrangement/rebar_arrangement.h"
#include "output/cp932.h"
#include "output/number_format.h"

namespace twall {

namespace {


enum class Along { Vertical, Horizontal };

// How a dimension is written: one measured value; a chain of count × pitch,
// which the script gives as one text and the drawing as a product above a
// total; or one such chain per zone of the top distribution bars.
enum class Kind { Value, Chain, Zones };

// How a horizontal text is centred on x: on the middle with the exact half
// of its length, on the middle with the whole half, or on the first point.
enum class Centre { Exact, Whole, OnFirst };

// One drawn text of a dimension. A vertical dimension's text stands at
// (line + shift, centred on the middle in y); a horizontal one's at
// (centred in x, line + shift), with shiftEven for the even zones.
struct DimText {
  const char* pattern;
  double shift;
  double shiftEven;
};

struct DimensionRow {
  Along along;
  Kind kind;
  Point p1, p2;  // for Zones, only their y is used
  double line;
  Centre centre;
  DimText single;         // the measured value, or a chain of one
  const char* script;     // chains: the script's own text
  DimText product, total; // chains of more than one
  int count;              // Chain: the count and pitch
  double pitch;
  double value;           // Value: what is measured
};

double textAt(const Sheet& sheet, const DimensionRow& row, const Point& p1, const Point& p2,
              const std::string& text) {
  const std::size_t n = cp932Length(text);
  const int height = kDimensionTextHeight * sheet.paper;
  if (row.along == Along::Vertical) {
    return (p1.y + p2.y) / 2 - static_cast<double>(n) * height / 2;
  }
  switch (row.centre) {
    case Centre::Exact:
      return (p1.x + p2.x) / 2 - static_cast<double>(n) * height / 2;
    case Centre::Whole:
      return (p1.x + p2.x) / 2 - static_cast<double>(n / 2) * height;
    case Centre::OnFirst: break;
  }
  return p1.x - static_cast<double>(n) * height / 2;
}

void drawDimensionText(Sheet& sheet, const DimensionRow& row, const Point& p1, const Point& p2,
                       const DimText& place, const std::string& text, bool evenZone) {
  const double shift = sheet.paper * (evenZone ? place.shiftEven : place.shift);
  if (row.along == Along::Vertical) {
    sheet.drawDimVertical({p1, p2, row.line},
                          {{row.line + shift, textAt(sheet, row, p1, p2, text)}, kDimensionTextHeight,
                           text});
  } else {
    sheet.drawDimHorizontal({p1, p2, row.line},
                            {{textAt(sheet, row, p1, p2, text), row.line + shift}, kDimensionTextHeight,
                             text});
  }
}

// The script command with the chain's full text first, then the drawn
// dimension: the total alone for a chain of one, else product and total.
void drawChain(Sheet& sheet, const DimensionRow& row, const Point& p1, const Point& p2, int m,
               double p, bool evenZone) {
  const double length = m * p;
  const Point at = row.along == Along::Vertical ? Point{row.line, p1.y} : Point{p1.x, row.line};
  sheet.scriptDimWithText(p1, p2, at,
                          format(row.script, {m, p, length}));
  if (m == 1) {
    drawDimensionText(sheet, row, p1, p2, row.single, format(row.single.pattern, {length}), false);
  } else {
    drawDimensionText(sheet, row, p1, p2, row.product, format(row.product.pattern, {m, p}),
                      evenZone);
    drawDimensionText(sheet, row, p1, p2, row.total, format(row.total.pattern, {length}),
                      evenZone);
  }
}

void drawDimensionRow(Sheet& sheet, const DimensionRow& row, const BarGroup& zones, double x0) {
  switch (row.kind) {
    case Kind::Value:
      if (row.along == Along::Vertical) {
        sheet.scriptDimVertical(row.p1, row.p2, {row.line, row.p1.y});
      } else {
        sheet.scriptDimHorizontal(row.p1, row.p2, {row.p1.x, row.line});
      }
      drawDimensionText(sheet, row, row.p1, row.p2, row.single,
                        format(row.single.pattern, {row.value}), false);
      break;
    case Kind::Chain:
      drawChain(sheet, row, row.p1, row.p2, row.count, row.pitch, false);
      break;
    case Kind::Zones:
      // Each zone starts where the one before it ended.
      for (int k = 1; k <= zones.zonesInUse(); ++k) {
        const Point p1{x0, row.p1.y};
        const Point p2{x0 + zones.count[k] * zones.pitch[k], row.p2.y};
        drawChain(sheet, row, p1, p2, zones.count[k], zones.pitch[k], k % 2 == 0);
        x0 = p2.x;
      }
      break;
  }
}

}  // namespace

void drawFootingPlanFrame(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& f1 = design.f1;
  const BarGroup& f2 = design.f2;
  const double xL = -T / 2 - Bt;
  const double xR = T / 2 + Bh;
  const double width = Bt + T + Bh;

  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  sheet.selectLayer("D-STR");
  sheet.drawPolyline({{xL, wR}, {xR, wR}, {xR, -wL}, {xL, -wL}, {xL, wR}});

  // The left side carries the plan length, the right side the F1 and F2
  // pitches; above and below, the widths, the side covers and the zones of
  // the distribution bars, which both edges dimension by the F4 zones.
  using A = Along;
  using K = Kind;
  using C = Centre;
  const double k = sheet.paper;
  const DimText none{"", 0, 0};
  const DimensionRow rows[] = {
      // P1 plan length
      {A::Vertical, K::Value, {xL - k * 100, -wL}, {xL - k * 100, wR}, xL - k * 1100, C::Exact,
       {"%5.0f", -50, 0}, nullptr, none, none, 0, 0, wL + wR},
      // P2 F1 pitch
      {A::Vertical, K::Chain, {xR + k * 100, 0}, {xR + k * 100, f1.count[1] * f1.pitch[1]}, xR + k * 2100,
       C::Exact, {"%5.0f", 300, 0}, "%d×%3.0f \\P= %5.0f", {"%d×%3.0f", -200, 0},
       {"= %5.0f", -50, 0}, f1.count[1], f1.pitch[1], 0},
      // P3 F2 zone 1 pitch
      {A::Vertical, K::Chain, {xR + k * 100, 0}, {xR + k * 100, -static_cast<double>(f2.count[1]) * f2.pitch[1]}, xR + k * 2100,
       C::Exact, {"%5.0f", -350, 0}, "%d×%3.0f P= %5.0f", {"%d×%3.0f", -200, 0},
       {"= %5.0f", -50, 0}, f2.count[1], f2.pitch[1], 0},
      // P4 overall width, top
      {A::Horizontal, K::Value, {xL, wR + k * 100}, {xR, wR + k * 100}, wR + k * 3100, C::Whole,
       {"%5.0lf", 50, 0}, nullptr, none, none, 0, 0, width},
      // P5 side cover, top left
      {A::Horizontal, K::Value, {xL, wR + k * 100}, {xL + ck, wR + k * 100}, wR + k * 2100, C::Whole,
       {"%5.0lf", -200, 0}, nullptr, none, none, 0, 0, ck},
      // P6 F4 zones, top: the even zones' texts go under the line
      {A::Horizontal, K::Zones, {0, wR + k * 100}, {0, wR + k * 100}, wR + k * 2100, C::Whole,
       {"%5.0lf", 50, 50}, "%d×%3.0lf = %5.0lf", {"%d×%3.0lf", 200, -300},
       {"=%5.0lf", 50, -450}, 0, 0, 0},
      // P7 side cover, top right
      {A::Horizontal, K::Value, {xR - ck, wR + k * 100}, {xR, wR + k * 100}, wR + k * 2100, C::Whole,
       {"%5.0lf", -200, 0}, nullptr, none, none, 0, 0, ck},
      // P8 overall width, bottom
      {A::Horizontal, K::Value, {xL, -wL - k * 100}, {xR, -wL - k * 100}, -wL - k * 2600, C::Exact,
       {"%5.0f", 50, 0}, nullptr, none, none, 0, 0, width},
      // P9 side cover, bottom left
      {A::Horizontal, K::Value, {xL + ck, -wL - k * 100}, {xL, -wL - k * 100}, -wL - k * 2100, C::OnFirst,
       {"%5.0f", -150, 0}, nullptr, none, none, 0, 0, ck},
      // P10 F4 zones, bottom
      {A::Horizontal, K::Zones, {0, -wL - k * 100}, {0, -wL - k * 100}, -wL - k * 2100, C::Exact,
       {" %5.0f", 350, 350}, "%d×%3.0f \\P= %5.0f ", {"%d×%3.0f", 250, 250},
       {"=%5.0f", 50, 50}, 0, 0, 0},
      // P11 side cover, bottom right
      {A::Horizontal, K::Value, {xR - ck, -wL - k * 100}, {xR, -wL - k * 100}, -wL - k * 2100, C::Exact,
       {"%5.0f", 50, 0}, nullptr, none, none, 0, 0, ck},
  };
  sheet.selectLayer("D-STR-DIM");
  for (const DimensionRow& row : rows) drawDimensionRow(sheet, row, design.f4, xL + ck);

  sheet.selectLayer("D-BMK");
  sheet.drawCenterPolyline({{xL - k * 1500, 0}, {xR + k * 1500, 0}});

  sheet.selectLayer("D-STR-DIM");
  sheet.scriptLeader({xL - k * 1500, -k * 1500}, {xL - k * 1500, 0});
  sheet.drawLeaderArrow({xL - k * 1500, -k * 1500}, {xL - k * 1500, 0});
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawAlignedText({xL - k * 1500, -k * 2800.0 / 3}, {xL - k * 1550, -k * 2800.0 / 3 + k * 50},
                        {kSubtitleHeight, 90}, "下 面 ");

  sheet.selectLayer("D-STR-DIM");
  sheet.scriptLeader({xL - k * 1500, k * 1500}, {xL - k * 1500, 0});
  sheet.drawLeaderArrow({xL - k * 1500, k * 1500}, {xL - k * 1500, 0});
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawAlignedText({xL - k * 1500, k * 500}, {xL - k * 1500, k * 550}, {kSubtitleHeight, 90},
                        "上 面 ");

  sheet.drawAlignedText({xL - k * 2000, -k * 300}, {xL - k * 2000, k * 200}, {kTitleHeight, 90},
                        "底　版");
}

// Below: the dimension line of the overall width 100 and 2600 out from the
// strip, its arrowheads half their width beyond; above: the text of the
// overall width, 50 over its line 100 and 3100 out, at its height.
layout::Span footingPlanSpan(const WallDesign& design, int paper) {
  const double k = paper;
  const double y = layout::onSheet(layout::kFootingPlan, paper).dy;
  const double arrowHalfWidth = k * 50 * std::tan(15 * std::atan(1.0) * 4 / 180);
  return {y - design.wallLengthLeft - k * (100 + 2500) - arrowHalfWidth,
          y + design.wallLengthRight + k * (100 + 3000 + 50 + kDimensionTextHeight)};
}

// The back face of the stem over the first metre of the top face.
void drawStemBackFace(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  sheet.setViewOffset(sheet.wallView(layout::kFootingPlan));
  sheet.drawHiddenPolyline({{T / 2, 0}, {T / 2, 1000}});
}

}  // namespace twall
