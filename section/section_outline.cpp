// The concrete of the cross-section: outline, title and dimensions.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "output/number_format.h"
#include "section/section_steps.h"

namespace twall::section {

void drawMark(Sheet& sheet, double x, double y, std::string_view mark, int diameter) {
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawBarMark({x, y}, {}, mark, diameterText(diameter));
}

void drawSectionOutline(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);

  // The stem-top corner stands three times over, as the outline has always
  // been written.
  const Points outline = {
      {T / 2 + Bh, 0},  {T / 2 + Bh, D},  {T / 2, D},       {T / 2, D + H},
      {T / 2, D + H},   {T / 2, D + H},   {-T / 2, D + H},  {-T / 2, D},
      {-T / 2 - Bt, D}, {-T / 2 - Bt, 0}, {T / 2 + Bh, 0},
  };
  sheet.drawPolyline(outline);
}

void drawSectionTitle(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const double paper = sheet.paper;
  sheet.drawAlignedText({T / 2 - paper * 2000, D + H + paper * 2500},
                        {T / 2 - paper * 1500, D + H + paper * 2500}, {kTitleHeight, 0},
                        sheet.paper == 1 ? "断　面　図　S=1;50" : "断　面　図　S=1;100");
}

namespace {

enum class ScriptDim { None, Vertical, Horizontal };
enum class DrawnDim { Vertical, Horizontal };

// Where a dimension text stands. Usually beside the middle of the dimension
// line (20 left of a vertical one, 20 above a horizontal one).
enum class TextAt {
  Usual,
  Raised,          // 50 above the dimension line
  FarRight,        // 350 right of the dimension line
  EndingAtAnchor,  // the text ends at the anchor x
  FromAnchorX,     // the text starts at the anchor x
  FromAnchorY,     // the text starts at the anchor y
};

struct SectionDimension {
  int number;
  Point first;
  Point second;
  double line;  // x of a vertical dimension line, y of a horizontal one
  ScriptDim script;
  DrawnDim drawn;
  std::optional<double> cover;  // printed instead of the measured length
  TextAt textAt = TextAt::Usual;
  double anchor = 0;
};

// The offsets of the extension and dimension lines from the concrete are
// the paper's, the levels among the bars the wall's.
std::array<SectionDimension, 14> sectionDimensions(const WallDesign& design, double paper) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const double k = paper;

  const double xt = -T / 2 - Bt - k * 200;  // extension lines on the toe side
  // A level just under the stem top, between the back horizontal bars, and
  // a line just inside the heel end.
  const double ys = D + H - ctop - 2.5 * design.w3.pitch[1];
  const double xe = T / 2 + Bh - che - 2.5 * design.f3.pitch[2];

  using S = ScriptDim;
  using V = DrawnDim;
  return {{
      {1, {-T / 2 - k * 200, D + H}, {xt, D}, xt - k * 2500, S::Vertical, V::Vertical, {}},
      {2, {xt, D}, {xt, 0}, xt - k * 2500, S::Vertical, V::Vertical, {}},
      {3, {-T / 2 - k * 200, D + H}, {xt, 0}, xt - k * 3000, S::Vertical, V::Vertical, {}},
      {4, {-T / 2 - Bt, D + k * 200}, {-T / 2, D + H + k * 200}, D + H + k * 1700, S::None,
       V::Horizontal, {}},
      {5, {-T / 2, D + H + k * 200}, {T / 2, D + H + k * 200}, D + H + k * 1700, S::Horizontal,
       V::Horizontal, {}, TextAt::Raised},
      {6, {T / 2, D + H + k * 200}, {T / 2 + Bh, D + k * 200}, D + H + k * 1700, S::Horizontal,
       V::Horizontal, {}},
      {7, {-T / 2 - Bt, -k * 200}, {T / 2 + Bh, -k * 200}, -k * 2200, S::Horizontal,
       V::Horizontal, {}},
      {8, {xt, D}, {xt, D - ct}, xt - k * 1500, S::Vertical, V::Vertical, {}},
      {9, {xt, D - ct}, {xt, cb}, xt - k * 1500, S::Vertical, V::Vertical, {}, TextAt::FarRight},
      {10, {xt, cb}, {xt, 0}, xt - k * 1500, S::Vertical, V::Vertical, {}},
      {11, {-T / 2, ys}, {-T / 2 + cf, ys}, ys + k * 10, S::Horizontal, V::Horizontal, cf,
       TextAt::EndingAtAnchor, -T / 2},
      {12, {T / 2, ys}, {T / 2 - ck, ys}, ys + k * 10, S::Horizontal, V::Horizontal, ck,
       TextAt::FromAnchorX, T / 2},
      {13, {xe, D}, {xe, D - ct}, xe - k * 10, S::None, V::Vertical, ct, TextAt::FromAnchorY, D},
      {14, {xe, cb}, {xe, 0}, xe - k * 10, S::None, V::Vertical, cb},
  }};
}

}  // namespace

void drawSectionDimensions(Sheet& sheet, const WallDesign& design, int firstNumber,
                           int lastNumber) {
  const double k = sheet.paper;
  for (const SectionDimension& d : sectionDimensions(design, k)) {
    if (d.number < firstNumber || d.number > lastNumber) continue;
    const Point& a = d.first;
    const Point& b = d.second;
    const bool vertical = d.drawn == DrawnDim::Vertical;
    const double measured = vertical ? std::fabs(a.y - b.y) : std::fabs(a.x - b.x);
    const std::string text = format("%5.0f", {d.cover ? *d.cover : measured});
    const double shift = halfTextLength(sheet, text);

    if (d.script == ScriptDim::Vertical) sheet.scriptDimVertical(a, b,
                                                                 {d.line, a.y});
    if (d.script == ScriptDim::Horizontal) {
      sheet.scriptDimHorizontal(a, b, {a.x, d.line});
    }

    double tx = vertical ? d.line - k * 20 : (a.x + b.x) / 2 - shift;
    double ty = vertical ? (a.y + b.y) / 2 - shift : d.line + k * 20;
    switch (d.textAt) {
      case TextAt::Usual: break;
      case TextAt::Raised: ty = d.line + k * 50; break;
      case TextAt::FarRight: tx = d.line + k * 350; break;
      case TextAt::EndingAtAnchor: tx = d.anchor - shift; break;
      case TextAt::FromAnchorX: tx = d.anchor; break;
      case TextAt::FromAnchorY: ty = d.anchor; break;
    }

    if (vertical) {
      sheet.drawDimVertical({a, b, d.line},
                            {{tx, ty}, kDimensionTextHeight, text});
    } else {
      sheet.drawDimHorizontal({a, b, d.line},
                              {{tx, ty}, kDimensionTextHeight, text});
    }
  }
}

}  // namespace twall::section
