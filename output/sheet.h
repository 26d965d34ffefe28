#pragma once

// output/: the bottom layer. Number formatting, cp932 texts, the DXF framing
// and tables, and the Sheet: the one drawing context whose operations write
// the script line and the DXF entities of each drawing step together.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/dxf_tags.h"
#include "output/layer_table.h"
#include "output/number_format.h"
#include "output/output_buffer.h"
#include "output/text_heights.h"

namespace twall {

using Points = std::vector<Point>;

// The pen every entity is drawn with: the layer selected last, and the
// colour and thickness that layer has in the layer file.
struct CurrentPen {
  std::string layer;
  int colour = 0;
  double thickness = 0.0;

  operator Pen() const { return Pen{layer, colour, thickness}; }
};

// Where a view stands on the sheet: added to every point it draws, each
// point first multiplied by the scale. A view of the wall draws at scale
// 1, in the wall's own millimetres; a table or the bending details, drawn
// entirely in lengths of the paper, at the sheet's paper factor.
struct ViewOffset {
  double dx = 0.0;
  double dy = 0.0;
  double scale = 1.0;
};

inline Point placed(Point p, ViewOffset offset) {
  return Point{p.x * offset.scale + offset.dx, p.y * offset.scale + offset.dy};
}

// The text style of the sheet's titles, labels and drawn dimensions.
inline constexpr std::string_view kKanjiStyle = "KANJI";

// How a text is written: its height, its angle (the rotation of an aligned
// text), its width factor and, for an aligned text, its style.
struct TextLook {
  int height = 0;
  double angle = 0.0;
  double widthFactor = 1.0;
  std::string_view style = kKanjiStyle;
};

// The call-out of a bar: the mark in a circle of this radius, the
// diameter beside it, both texts of this height and angle.
struct MarkLook {
  double radius = 200;
  int height = kMarkTextHeight;
  double angle = 0;
};

// Copies of a step drawn count times, each moved by direction × pitch from
// the one before.
struct Row {
  double pitch = 0.0;
  long long count = 0;
  int directionX = 0;
  int directionY = 0;
};

// A line marked with an arrowhead at every pitch, steps of them, running
// on in the direction (+1 or -1) and ending in a tail.
struct PitchChain {
  double tail = 0.0;
  double pitch = 0.0;
  long long steps = 0;
  int direction = 1;
};

// A drawn dimension from one measured point to the other, its dimension
// line standing at `line` across the measured direction.
struct Dimension {
  Point from;
  Point to;
  double line = 0.0;
};

// The text of a drawn dimension and where it stands.
struct DimensionText {
  Point at;
  double height = 0.0;
  std::string_view text;
};

// The drawing state of one run and the two files it draws into. Every
// picture is drawn through one Sheet: each operation writes its script
// line and its DXF entities together, so the two files keep one order.
//
// Texts are given in UTF-8 and written as cp932 bytes; layer names are
// bytes as they stand.
class Sheet {
 public:
  Sheet(OutputBuffer& dxf, OutputBuffer& script, const LayerTable& layers);

  DxfTags& dxf() { return tags_; }

  // Names the drawing selected that the layer file does not define, each
  // once, in the order they were first selected.
  const std::vector<std::string>& undefinedLayers() const { return undefinedLayers_; }

  // The drawing state, open to the drawings and to tests.
  CurrentPen pen;
  ViewOffset offset;
  // How many times the lengths of the paper (texts, marks, arrows, the
  // offsets of dimensions and leaders, the places of the views and tables)
  // are those of the sheet at 1:50: 1 there, 2 at 1:100, where the wall
  // keeps its size and the paper around it doubles.
  int paper = 1;
  Point chainEnd;  // the end of the last pitch chain drawn
  const double pi;

  // ---- pen and view offset ----
  void setViewOffset(ViewOffset to) { offset = to; }
  // A length of the paper as a view draws it: doubled at 1:100 in a view of
  // the wall, as it stands in a view already drawn at the paper's scale.
  double onPaper(double length, ViewOffset in) const {
    return in.scale == 1.0 ? length * paper : length;
  }
  double onPaper(double length) const { return onPaper(length, offset); }
  // The place of a view of the wall on this sheet: a place of the sheet at
  // 1:50 moved away from the frame's lower left corner by the paper factor.
  ViewOffset wallView(ViewOffset place) const;
  // The same place for a view drawn in lengths of the paper, its points
  // scaled by the paper factor.
  ViewOffset paperView(ViewOffset place) const;
  void selectLayer(std::string_view name);
  void selectLayerWithColour(std::string_view name, std::string_view colourName, double thickness);

  // ---- DXF entity writers (final model coordinates) ----
  void writeDxfLine(const Pen& drawnWith, Point from, Point to);
  void writeDxfText(const Pen& drawnWith, const TextLook& look, std::string_view text,
                    Point at);
  void writeDxfAlignedText(const Pen& drawnWith, const TextLook& look, std::string_view text,
                           Point first, Point second);
  void writeDxfCircle(const Pen& drawnWith, Point centre, double radius);
  // A filled dot of diameter size: size circles, half a unit apart.
  void writeDxfDot(const Pen& drawnWith, Point centre, int size);

  // ---- script lines and paired drawing operations, at the current view offset ----
  void writeScriptLine(std::string_view text);

  void drawPolyline(const Points& points);
  void drawHiddenPolyline(const Points& points);
  void drawCenterPolyline(const Points& points);
  void drawText(Point at, int height, double angle, std::string_view text);
  // DXF only.
  void drawAlignedText(Point first, Point second, const TextLook& look, std::string_view text);
  void drawCircle(Point centre, double radius);

  // Mark text in a circle with the diameter text beside it.
  void drawBarMark(Point at, const MarkLook& look, std::string_view mark,
                   std::string_view diameterText);
  // A row of filled bar sections; sets the view offset to the given one first.
  void drawBarDots(Point first, int size, const Row& row, ViewOffset at);
  static void scalePoints(double factor, Points& points);

  // Script-only commands.
  void scriptLeader(Point tip, Point end);
  void scriptLeader3(Point tip, Point bend, Point end);
  void scriptDimVertical(Point from, Point to, Point line);
  void scriptDimHorizontal(Point from, Point to, Point line);
  void scriptDimWithText(Point from, Point to, Point line, std::string_view text);

  // ---- drawn dimensions, arrows, rows and chains ----
  static Point pointAlongLine(Point a, Point b, double d);
  static Point pointBesideLine(Point a, Point b, double d);

  void drawArrowheadAtFirst(Point tip, Point toward, double length, double halfWidth,
                            ViewOffset at);
  void drawArrowheadAtSecond(Point toward, Point tip, double length, double halfWidth,
                             ViewOffset at);

  // Leader arrows are DXF only, arrowhead at the tip, with the pen.
  void drawLeaderArrow(Point tip, Point end);
  void drawLeaderArrow3(Point tip, Point bend, Point end);

  // Dimension line vertical at x = line, from the height of `from` to that
  // of `to`; the text turned by 90.
  void drawDimVertical(const Dimension& d, const DimensionText& text);
  // Dimension line horizontal at y = line.
  void drawDimHorizontal(const Dimension& d, const DimensionText& text);

  // Draws the segment a-b row.count times, moving both points a step
  // after each copy (they end one step past the last).
  void drawLineRow(Point& a, Point& b, const Row& row, ViewOffset at);
  void drawPitchChainVertical(Point start, const PitchChain& chain, ViewOffset at);
  void drawPitchChainHorizontal(Point start, const PitchChain& chain, ViewOffset at);

 private:
  enum class LineKind { Plain, Hidden, Center };
  enum class Axis { Vertical, Horizontal };
  bool writePlineInPlace(const Points& points, ViewOffset at);
  void drawPolylineOfKind(LineKind kind, const Points& points, const Pen& drawnWith,
                          ViewOffset at);
  void drawLeaderLines(const Points& points);
  void drawDimension(Axis axis, const Dimension& d, const DimensionText& text);
  void drawPitchChain(Axis axis, Point start, const PitchChain& chain, ViewOffset at);

  // A script line made of numbers and commands only, which need no conversion.
  void writeScriptNumbers(std::string_view line) { script_.writeLine(line); }

  DxfTags tags_;
  OutputBuffer& script_;
  const LayerTable& layers_;
  // The layers the drawing selected, by name, as the layer file has them
  // (nullptr: not there): the drawing selects a dozen names many times
  // over, and a layer file may hold a million layers.
  std::vector<std::pair<std::string, const Layer*>> selected_;
  std::vector<std::string> undefinedLayers_;
  std::string line_;  // scratch for building one script line
  std::string text_;  // scratch for one text in cp932
};

// Direction of the line from a towards b, in degrees, 0 <= t < 360.
double leaderDirection(Point a, Point b, double pi);

}  // namespace twall
