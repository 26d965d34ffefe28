#pragma once

// output/: the bottom layer. Number formatting, cp932 texts, the DXF framing
// and tables, and the Sheet: the one drawing context whose operations write
// the script line and the DXF entities of each drawing step together.

#include <string>
#include <string_view>
#include <vector>

#include "output/layer_table.h"
#include "output/number_format.h"
#include "output/output_buffer.h"

namespace twall {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

using Points = std::vector<Point>;

// The pen every entity is drawn with: the layer selected last, and the
// colour and thickness that layer has in the layer file.
struct CurrentPen {
  std::string layer;
  int colour = 0;
  double thickness = 0.0;
};

struct ViewOffset {
  double dx = 0.0;
  double dy = 0.0;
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

  OutputBuffer& dxf() { return dxf_; }
  OutputBuffer& script() { return script_; }
  const LayerTable& layerTable() const { return layers_; }

  // Names the drawing selected that the layer file does not define, each
  // once, in the order they were first selected.
  const std::vector<std::string>& undefinedLayers() const { return undefinedLayers_; }

  // The drawing state, open to the drawings and to tests.
  CurrentPen pen;
  ViewOffset offset;
  Point chainEnd;  // the end of the last pitch chain drawn
  const double pi;
  std::string dimensionTextStyle = "KANJI";

  // ---- DXF lines: "%d", "%s" and "%5.0lf", each ended with CR LF ----
  void writeDxfCode(long long value) {
    char* end = dxf_.reserve();
    if (value >= 0 && value < 100) {
      // Group codes: with the code known where it is written, two stores.
      if (value >= 10) *end++ = static_cast<char>('0' + value / 10);
      *end++ = static_cast<char>('0' + value % 10);
    } else {
      end = formatInteger(end, value);
    }
    *end++ = '\r';
    *end++ = '\n';
    dxf_.commit(end);
  }
  void writeDxfString(std::string_view bytes) { dxf_.writeLine(bytes); }
  void writeDxfReal(double value) {
    char* end = formatWholeQuick(dxf_.reserve(), value, 5);
    if (end == nullptr) return writeDxfRealExpanded(value);
    *end++ = '\r';
    *end++ = '\n';
    dxf_.commit(end);
  }
  // A drawing text, given in UTF-8, as its cp932 bytes.
  void writeDxfText(std::string_view utf8);

  // ---- pen and view offset ----
  void setViewOffset(double dx, double dy);
  void selectLayer(std::string_view name);
  void selectLayerWithColour(std::string_view name, std::string_view colourName, double thickness);

  // ---- DXF entity writers (final model coordinates) ----
  void writeDxfLine(std::string_view layer, double thickness, int colour, double x1, double y1,
                    double x2, double y2);
  void writeDxfHiddenLine(std::string_view layer, double thickness, int colour, double x1,
                          double y1, double x2, double y2);
  void writeDxfCenterLine(std::string_view layer, double thickness, int colour, double x1,
                          double y1, double x2, double y2);
  void writeDxfText(std::string_view layer, double thickness, int colour, int height,
                    std::string_view text, double widthFactor, double angle, double x, double y);
  void writeDxfAlignedText(std::string_view layer, double thickness, int colour, int height,
                           std::string_view text, double widthFactor, double rotation,
                           std::string_view style, double x1, double y1, double x2, double y2);
  void writeDxfCircle(double x, double y, double radius, double thickness, double dx, double dy);
  void writeDxfDot(double x, double y, int size, double dx, double dy);

  // ---- script lines and paired drawing operations ----
  void writeScriptLine(std::string_view text);

  void drawPolyline(const Points& points, std::string_view layer, double thickness, int colour,
                    double dx, double dy);
  void drawHiddenPolyline(const Points& points, std::string_view layer, double thickness,
                          int colour, double dx, double dy);
  void drawCenterPolyline(const Points& points, std::string_view layer, double thickness,
                          int colour, double dx, double dy);
  // The same with the pen and the current view offset, as the views call them.
  void drawPolyline(const Points& points);
  void drawHiddenPolyline(const Points& points);
  void drawCenterPolyline(const Points& points);

  void drawText(double x, double y, int height, double angle, std::string_view text, double dx,
                double dy);
  void drawText(double x, double y, int height, double angle, std::string_view text);
  void drawAlignedText(double x1, double y1, double x2, double y2, int height, double rotation,
                       std::string_view text, std::string_view style, double dx, double dy);
  void drawAlignedText(double x1, double y1, double x2, double y2, int height, double rotation,
                       std::string_view text, std::string_view style);
  void drawCircle(double x, double y, double radius, double dx, double dy);
  void drawCircle(double x, double y, double radius);

  // Mark text in a circle with the diameter text beside it, at the current offset.
  void drawBarMark(double x, double y, double radius, int height, double angle,
                   std::string_view mark, std::string_view diameterText);
  // A row of filled bar sections; sets the view offset to (dx, dy) first.
  void drawBarDots(double x, double y, int size, double pitch, long long count, int directionX,
                   int directionY, double dx, double dy);
  static void scalePoints(double factor, Points& points);

  // Script-only commands, at the current view offset.
  void scriptLeader(double x1, double y1, double x2, double y2);
  void scriptLeader3(double x1, double y1, double x2, double y2, double x3, double y3);
  void scriptDimVertical(double x1, double y1, double x2, double y2, double x3, double y3);
  void scriptDimHorizontal(double x1, double y1, double x2, double y2, double x3, double y3);
  void scriptDimWithText(double x1, double y1, double x2, double y2, double x3, double y3,
                         std::string_view text);

  // ---- drawn dimensions, arrows, rows and chains ----
  static Point pointAlongLine(double x1, double y1, double x2, double y2, double d);
  static Point pointBesideLine(double x1, double y1, double x2, double y2, double d);

  void drawArrowheadAtFirst(double x1, double y1, double x2, double y2, double length,
                            double halfWidth, double dx, double dy);
  void drawArrowheadAtSecond(double x1, double y1, double x2, double y2, double length,
                             double halfWidth, double dx, double dy);

  // Leader arrows are DXF only, arrowhead at the first point.
  void drawLeaderArrow(double x1, double y1, double x2, double y2, std::string_view layer,
                       double thickness, int colour, double dx, double dy);
  void drawLeaderArrow3(double x1, double y1, double x2, double y2, double x3, double y3,
                        std::string_view layer, double thickness, int colour, double dx,
                        double dy);
  // With the pen and the current view offset.
  void drawLeaderArrow(double x1, double y1, double x2, double y2);
  void drawLeaderArrow3(double x1, double y1, double x2, double y2, double x3, double y3);

  // Dimension line vertical at x = xd, from (xd, yA) to (xd, yB); extension
  // lines from (x1, y1) and to (x4, yB); text turned by 90 at (tx, ty).
  void drawDimVertical(double x1, double y1, double x4, double yB, double xd, double yA, double tx,
                       double ty, double textHeight, std::string_view text, double thickness,
                       int colour, double dx, double dy);
  // Dimension line horizontal at y = yd, from (xA, yd) to (xB, yd).
  void drawDimHorizontal(double x1, double y1, double xB, double y4, double xA, double yd,
                         double tx, double ty, double textHeight, std::string_view text,
                         double thickness, int colour, double dx, double dy);
  // With the pen's thickness and colour and the current view offset.
  void drawDimVertical(double x1, double y1, double x4, double yB, double xd, double yA, double tx,
                       double ty, double textHeight, std::string_view text);
  void drawDimHorizontal(double x1, double y1, double xB, double y4, double xA, double yd,
                         double tx, double ty, double textHeight, std::string_view text);

  // Draws the segment a-b count times, moving both points by
  // direction × pitch after each copy (they end one step past the last).
  void drawLineRow(Point& a, Point& b, double pitch, long long count, int directionX,
                   int directionY, double dx, double dy);
  void drawPitchChainVertical(double x, double y, double tail, double pitch, long long steps,
                              int direction, double dx, double dy);
  void drawPitchChainHorizontal(double x, double y, double tail, double pitch, long long steps,
                                int direction, double dx, double dy);

 private:
  void writeDxfLineOfType(std::string_view layer, double thickness, int colour, const char* linetype,
                          double x1, double y1, double x2, double y2);
  void formatLineHead(std::string_view layer, double thickness, int colour, const char* linetype);
  bool writePlineInPlace(const Points& points, double dx, double dy);
  void writeLineAfterHead(double x1, double y1, double x2, double y2);
  enum class LineKind { Plain, Hidden, Center };
  void drawPolylineOfKind(LineKind kind, const Points& points, std::string_view layer,
                          double thickness, int colour, double dx, double dy);
  void drawArrowBarbs(double x1, double y1, double x2, double y2, std::string_view layer,
                      double thickness, int colour, double dx, double dy);

  void writeDxfRealExpanded(double value);
  // A script line made of numbers and commands only, which need no conversion.
  void writeScriptNumbers(std::string_view line) { script_.writeLine(line); }

  OutputBuffer& dxf_;
  OutputBuffer& script_;
  const LayerTable& layers_;
  std::vector<std::string> undefinedLayers_;
  std::string line_;  // scratch for building one script line
  std::string real_;  // scratch for one DXF real
  std::string text_;  // scratch for one text in cp932
  std::string dot_;   // the record of one dot's circles up to the radius
  std::string lineHead_;  // a LINE record up to its points, in its first lineHeadSize_ bytes
  std::size_t lineHeadSize_ = 0;
};

// Direction of the line from (x1, y1) towards (x2, y2), in degrees, 0 <= t < 360.
double leaderDirection(double x1, double y1, double x2, double y2, double pi);

}  // namespace twall
