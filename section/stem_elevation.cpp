// The stem elevation beside the section: its frame, the heights of the bar
// zones of both faces, the pitches of the vertical bars, the centre line
// and the labels.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "output/number_format.h"
#include "section/cross_section.h"
#include "section/section_steps.h"

namespace twall {

// The text of the overall height stands left of its dimension line (200 and
// 2500 out from the strip) by 50 and its height; the dimension line on the
// right stands 200 and 3000 out, its arrowheads half their width beyond.
layout::Span stemElevationSpan(const WallDesign& design, int paper) {
  const double k = paper;
  const double x = layout::onSheet(layout::kStemElevation, paper).dx;
  const double arrowHalfWidth = k * 50 * std::tan(15 * std::atan(1.0) * 4 / 180);
  return {x - design.wallLengthLeft - k * (200 + 2500 + 50 + kDimensionTextHeight),
          x + design.wallLengthRight + k * (200 + 3000) + arrowHalfWidth};
}

}  // namespace twall

namespace twall::section {

void drawElevationFrame(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  sheet.selectLayer("D-STR");
  sheet.setViewOffset(sheet.wallView(layout::kStemElevation));
  sheet.drawPolyline({{-wL, 0}, {wR, 0}, {wR, D + H}, {-wL, D + H}, {-wL, 0}});
}

namespace {

// What a side dimension prints.
enum class SideText {
  Length,   // the value
  ZoneOne,  // one line: "count×pitch=length"
  ZoneTwo,  // two lines: "count×pitch" and "=length"
};

// How a side dimension's text is set against its dimension.
enum class SideTextY {
  Centred,          // centred on the middle
  CentredOnLevel,   // centred on the level
  QuarterShifted,   // a quarter of its length below the middle
  QuarterBelowLevel,
  FiveCharacters,   // the shift of a five-character text below the middle
};

struct SideDimension {
  Point first;
  Point second;
  double line;  // x of the dimension line
  SideText text;
  double value;  // the length printed by a Length row
  int count;     // the zone of a zone row
  double pitch;
  SideTextY textY;
  double level = 0;
};

// A pitch dimension of the vertical bars under the elevation, from the
// centre line outwards over their first zone.
struct BottomDimension {
  double side;  // -1 for the front bars, +1 for the back bars
  int count;
  double pitch;
};

std::vector<std::string> zoneTexts(SideText kind, double value, int count, double pitch) {
  const double length = count * pitch;
  switch (kind) {
    case SideText::Length: return {format("%5.0f", {value})};
    case SideText::ZoneOne:
      if (count == 1) return {format("%5.0f", {length})};
      return {format("%d×%3.0f=%5.0f", {count, pitch, length})};
    case SideText::ZoneTwo:
      if (count == 1) return {format("%5.0f", {length})};
      return {format("%d×%3.0f", {count, pitch}), format("=%5.0f", {length})};
  }
  return {};
}

}  // namespace

void drawElevationDimensions(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const BarGroup& w1 = design.w1;
  const BarGroup& w2 = design.w2;
  const BarGroup& w3 = design.w3;
  const BarGroup& w4 = design.w4;

  const double k = sheet.paper;
  const int textHeight = kDimensionTextHeight * sheet.paper;
  const double xl = -wL - k * 200;
  const double xr = wR + k * 200;
  // Zone levels of the front (w4) and the back (w3) horizontal bars.
  const double z0 = D - ct;
  const double z1f = z0 + w4.count[1] * w4.pitch[1];
  const double z2f = z1f + w4.count[2] * w4.pitch[2];
  const double z1b = z0 + w3.count[1] * w3.pitch[1];
  const double z2b = z1b + w3.count[2] * w3.pitch[2];

  using Text = SideText;
  using Y = SideTextY;
  const std::array<SideDimension, 12> sides = {{
      {{xl, D + H}, {xl, 0}, xl - k * 2500, Text::Length, D + H, 0, 0, Y::Centred},
      {{xl, 0}, {xl, cb}, xl - k * 2000, Text::Length, cb, 0, 0, Y::CentredOnLevel, cb},
      {{xl, cb}, {xl, z0}, xl - k * 2000, Text::Length, D - ct - cb, 0, 0, Y::QuarterShifted},
      {{xl, z0}, {xl, z1f}, xl - k * 2000, Text::ZoneOne, 0, w4.count[1], w4.pitch[1],
       Y::Centred},
      {{xl, z1f}, {xl, z2f}, xl - k * 2000, Text::ZoneTwo, 0, w4.count[2], w4.pitch[2],
       Y::FiveCharacters},
      {{xl, z2f}, {xl, z2f + ctop}, xl - k * 2000, Text::Length, ctop, 0, 0,
       Y::QuarterBelowLevel, z2f + ctop},
      {{xr, 0}, {xr, D + H}, xr + k * 3000, Text::Length, D + H, 0, 0, Y::Centred},
      {{xr, 0}, {xr, cb}, xr + k * 2000, Text::Length, cb, 0, 0, Y::CentredOnLevel, cb},
      {{xr, cb}, {xr, z0}, xr + k * 2000, Text::Length, D - ct - cb, 0, 0, Y::QuarterShifted},
      {{xr, z0}, {xr, z1b}, xr + k * 2000, Text::ZoneOne, 0, w3.count[1], w3.pitch[1],
       Y::Centred},
      {{xr, z1b}, {xr, z2b}, xr + k * 2000, Text::ZoneTwo, 0, w3.count[2], w3.pitch[2],
       Y::FiveCharacters},
      {{xr, z2b}, {xr, z2b + ctop}, xr + k * 2000, Text::Length, ctop, 0, 0,
       Y::QuarterBelowLevel, z2b + ctop},
  }};

  sheet.selectLayer("D-STR-DIM");
  for (const SideDimension& d : sides) {
    const Point& a = d.first;
    const Point& b = d.second;
    sheet.scriptDimVertical(a, b, {d.line, a.y});
    const std::vector<std::string> texts = zoneTexts(d.text, d.value, d.count, d.pitch);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string& text = texts[i];
      // Of two texts the first stands outside the second.
      const double tx = texts.size() == 2 && i == 0 ? d.line - k * 200 : d.line - k * 50;
      const double middle = (a.y + b.y) / 2;
      const double length = static_cast<double>(cp932Length(text));
      double ty = 0;
      switch (d.textY) {
        case Y::Centred: ty = middle - halfTextLength(sheet, text); break;
        case Y::CentredOnLevel: ty = d.level - halfTextLength(sheet, text); break;
        case Y::QuarterShifted: ty = middle - length * textHeight / 4; break;
        case Y::QuarterBelowLevel: ty = d.level - length * textHeight / 4; break;
        case Y::FiveCharacters: ty = middle - 5 * textHeight / 2.0; break;
      }
      sheet.drawDimVertical({a, b, d.line},
                            {{tx, ty}, kDimensionTextHeight, text});
    }
  }

  const std::array<BottomDimension, 2> bottoms = {{
      {-1, w2.count[1], w2.pitch[1]},
      {1, w1.count[1], w1.pitch[1]},
  }};
  const double line = -k * 2200;
  for (const BottomDimension& d : bottoms) {
    const double length = d.count * d.pitch;
    const Point a = {0, -k * 200};
    const Point b = {d.side * d.count * d.pitch, -k * 200};
    sheet.scriptDimWithText(a, b, {a.x, line},
                            format("%d×%3.0f\\P=%5.0f", {d.count, d.pitch, length}));
    auto drawText = [&](const std::string& text, double ty) {
      const double tx = (a.x + b.x) / 2 - halfTextLength(sheet, text);
      sheet.drawDimHorizontal({a, b, line},
                              {{tx, ty}, kDimensionTextHeight, text});
    };
    if (d.count == 1) {
      drawText(format("%5.0f", {length}), -k * 2150);
    } else {
      drawText(format("%d×%3.0f", {d.count, d.pitch}), -k * 1950);
      drawText(format("=%5.0f", {length}), -k * 2150);
    }
  }
}

void drawElevationLabels(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const double k = sheet.paper;
  const double ytop = D + H + k * 2000;

  sheet.selectLayer("D-BMK");
  sheet.drawCenterPolyline({{0, -k * 500}, {0, ytop}});

  sheet.selectLayer("D-STR-DIM");
  sheet.scriptLeader({-k * 2000, ytop}, {0, ytop});
  sheet.drawLeaderArrow({-k * 2000, ytop}, {0, ytop});
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawAlignedText({-k * 1500, ytop + k * 100}, {-k * 500, ytop + k * 100},
                        {kSubtitleHeight, 0}, "前面");

  sheet.selectLayer("D-STR-DIM");
  sheet.scriptLeader({k * 2000, ytop}, {0, ytop});
  sheet.drawLeaderArrow({k * 2000, ytop}, {0, ytop});
  sheet.selectLayer("D-STR-HTXT");
  sheet.drawAlignedText({k * 1300, ytop + k * 200}, {k * 1800, ytop + k * 200},
                        {kSubtitleHeight, 0}, "背面");

  sheet.drawAlignedText({-k * 1000, ytop + k * 500}, {-k * 500, ytop + k * 500},
                        {kTitleHeight, 0}, "た　て　壁");
}

}  // namespace twall::section
