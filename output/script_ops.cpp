// The command script and the operations that draw into both files at once.
#include <cstring>
#include <string>

#include "output/cp932.h"
#include "output/number_format.h"
#include "output/sheet.h"

namespace twall {

namespace {

// "%5.0lf,%5.0lf " of one point.
void appendPoint(std::string& line, double x, double y) {
  char point[80];
  char* end = formatWholeQuick(point, x, 5);
  if (end != nullptr) {
    *end++ = ',';
    end = formatWholeQuick(end, y, 5);
  }
  if (end != nullptr) {
    *end++ = ' ';
    line.append(point, static_cast<std::size_t>(end - point));
    return;
  }
  appendFixed(line, x, 5, 0);
  line += ',';
  appendFixed(line, y, 5, 0);
  line += ' ';
}

}  // namespace

void Sheet::writeScriptLine(std::string_view text) {
  if (isAscii(text)) return script_.writeLine(text);
  text_.clear();
  appendCp932(text_, text);
  script_.writeLine(text_);
}


// The PLINE line of a polyline of a few points, written straight into the
// script's buffer; false, with nothing written, when a point needs the
// general formatter or there are too many points for the room.
bool Sheet::writePlineInPlace(const Points& points, double dx, double dy) {
  // Each number takes at most 24 characters and may touch 24 more bytes.
  if (points.size() > 8) return false;
  char* const start = script_.reserve();
  std::memcpy(start, "PLINE ", 6);
  char* p = start + 6;
  for (const Point& point : points) {
    p = formatWholeQuick(p, point.x + dx, 5);
    if (p == nullptr) return false;
    *p++ = ',';
    p = formatWholeQuick(p, point.y + dy, 5);
    if (p == nullptr) return false;
    *p++ = ' ';
  }
  *p++ = '\r';
  *p++ = '\n';
  script_.commit(p);
  return true;
}

void Sheet::drawPolylineOfKind(LineKind kind, const Points& points, std::string_view layer,
                               double thickness, int colour, double dx, double dy) {
  if (!writePlineInPlace(points, dx, dy)) {
    line_.assign("PLINE ");
    for (const Point& p : points) appendPoint(line_, p.x + dx, p.y + dy);
    writeScriptNumbers(line_);
  }
  if (points.size() < 2) return;
  const char* linetype = kind == LineKind::Hidden ? "HIDDEN"
                         : kind == LineKind::Center ? "CENTER"
                                                    : nullptr;
  formatLineHead(layer, thickness, colour, linetype);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double x1 = points[i].x + dx;
    const double y1 = points[i].y + dy;
    const double x2 = points[i + 1].x + dx;
    const double y2 = points[i + 1].y + dy;
    writeLineAfterHead(x1, y1, x2, y2);
  }
}

void Sheet::drawPolyline(const Points& points, std::string_view layer, double thickness,
                         int colour, double dx, double dy) {
  drawPolylineOfKind(LineKind::Plain, points, layer, thickness, colour, dx, dy);
}

void Sheet::drawHiddenPolyline(const Points& points, std::string_view layer, double thickness,
                               int colour, double dx, double dy) {
  drawPolylineOfKind(LineKind::Hidden, points, layer, thickness, colour, dx, dy);
}

void Sheet::drawCenterPolyline(const Points& points, std::string_view layer, double thickness,
                               int colour, double dx, double dy) {
  drawPolylineOfKind(LineKind::Center, points, layer, thickness, colour, dx, dy);
}

void Sheet::drawPolyline(const Points& points) {
  drawPolyline(points, pen.layer, pen.thickness, pen.colour, offset.dx, offset.dy);
}

void Sheet::drawHiddenPolyline(const Points& points) {
  drawHiddenPolyline(points, pen.layer, pen.thickness, pen.colour, offset.dx, offset.dy);
}

void Sheet::drawCenterPolyline(const Points& points) {
  drawCenterPolyline(points, pen.layer, pen.thickness, pen.colour, offset.dx, offset.dy);
}

void Sheet::drawText(double x, double y, int height, double angle, std::string_view text,
                     double dx, double dy) {
  line_.assign("text ");
  appendPoint(line_, x + dx, y + dy);
  line_ += std::to_string(height);
  line_ += ' ';
  appendFixed(line_, angle, 5, 0);
  line_ += ' ';
  line_ += text;
  line_ += ' ';
  writeScriptLine(line_);
  writeDxfText(pen.layer, pen.thickness, 0, height, text, 1.0, angle, x + dx, y + dy);
}

void Sheet::drawText(double x, double y, int height, double angle, std::string_view text) {
  drawText(x, y, height, angle, text, offset.dx, offset.dy);
}

void Sheet::drawAlignedText(double x1, double y1, double x2, double y2, int height,
                            double rotation, std::string_view text, std::string_view style,
                            double dx, double dy) {
  writeDxfAlignedText(pen.layer, pen.thickness, 0, height, text, 1.0, rotation, style, x1 + dx,
                      y1 + dy, x2 + dx, y2 + dy);
}

void Sheet::drawAlignedText(double x1, double y1, double x2, double y2, int height,
                            double rotation, std::string_view text, std::string_view style) {
  drawAlignedText(x1, y1, x2, y2, height, rotation, text, style, offset.dx, offset.dy);
}

// The radius closes the command with a line end of its own, so an empty
// line follows the command in the script.
void Sheet::drawCircle(double x, double y, double radius, double dx, double dy) {
  line_.assign("CIRCLE ");
  appendPoint(line_, x + dx, y + dy);
  appendFixed(line_, radius, 5, 0);
  line_ += "\r\n";
  writeScriptNumbers(line_);
  writeDxfCircle(x, y, radius, pen.thickness, dx, dy);
}

void Sheet::drawCircle(double x, double y, double radius) {
  drawCircle(x, y, radius, offset.dx, offset.dy);
}

void Sheet::drawBarMark(double x, double y, double radius, int height, double angle,
                        std::string_view mark, std::string_view diameterText) {
  const double dx = offset.dx;
  const double dy = offset.dy;
  drawText(x, y + 125, height, angle, mark, dx, dy);
  drawCircle(x + radius - 80, y + radius, radius, dx, dy);
  drawText(x + 600, y, height, angle, diameterText, dx, dy);
}

void Sheet::drawBarDots(double x, double y, int size, double pitch, long long count,
                        int directionX, int directionY, double dx, double dy) {
  setViewOffset(dx, dy);
  for (long long i = 1; i <= count; ++i) {
    // "donut 0 SIZE x,y " in place, or through the general formatter.
    char* const start = script_.reserve();
    char* p = formatInteger(start + 8, size);
    std::memcpy(start, "donut 0 ", 8);
    *p++ = ' ';
    if ((p = formatWholeQuick(p, x + dx, 5)) != nullptr) *p++ = ',';
    if (p != nullptr && (p = formatWholeQuick(p, y + dy, 5)) != nullptr) {
      *p++ = ' ';
      *p++ = '\r';
      *p++ = '\n';
      script_.commit(p);
    } else {
      line_.assign("donut 0 ");
      line_ += std::to_string(size);
      line_ += ' ';
      appendPoint(line_, x + dx, y + dy);
      writeScriptNumbers(line_);
    }
    writeDxfDot(x, y, size, dx, dy);
    x += directionX * pitch;
    y += directionY * pitch;
  }
}

void Sheet::scalePoints(double factor, Points& points) {
  for (Point& p : points) {
    p.x *= factor;
    p.y *= factor;
  }
}

void Sheet::scriptLeader(double x1, double y1, double x2, double y2) {
  line_.assign("qleader ");
  appendPoint(line_, x1 + offset.dx, y1 + offset.dy);
  appendPoint(line_, x2 + offset.dx, y2 + offset.dy);
  writeScriptLine(line_);
}

void Sheet::scriptLeader3(double x1, double y1, double x2, double y2, double x3, double y3) {
  line_.assign("qleader ");
  appendPoint(line_, x1 + offset.dx, y1 + offset.dy);
  appendPoint(line_, x2 + offset.dx, y2 + offset.dy);
  appendFixed(line_, x3 + offset.dx, 5, 0);
  line_ += ',';
  appendFixed(line_, y3 + offset.dy, 5, 0);
  line_ += "\r\n";
  writeScriptLine(line_);
}

void Sheet::scriptDimVertical(double x1, double y1, double x2, double y2, double x3, double y3) {
  line_.assign("dimlinear ");
  appendPoint(line_, x1 + offset.dx, y1 + offset.dy);
  appendPoint(line_, x2 + offset.dx, y2 + offset.dy);
  line_ += "V ";
  appendPoint(line_, x3 + offset.dx, y3 + offset.dy);
  writeScriptLine(line_);
}

void Sheet::scriptDimHorizontal(double x1, double y1, double x2, double y2, double x3,
                                double y3) {
  line_.assign("dimlinear ");
  appendPoint(line_, x1 + offset.dx, y1 + offset.dy);
  appendPoint(line_, x2 + offset.dx, y2 + offset.dy);
  line_ += "H ";
  appendPoint(line_, x3 + offset.dx, y3 + offset.dy);
  writeScriptLine(line_);
}

// The given text replaces the measured value; its line end closes the text
// input before the dimension-line point.
void Sheet::scriptDimWithText(double x1, double y1, double x2, double y2, double x3, double y3,
                              std::string_view text) {
  line_.assign("dimlinear ");
  appendPoint(line_, x1 + offset.dx, y1 + offset.dy);
  appendPoint(line_, x2 + offset.dx, y2 + offset.dy);
  line_ += "M ";
  line_ += text;
  line_ += "\r\n";
  appendPoint(line_, x3 + offset.dx, y3 + offset.dy);
  writeScriptLine(line_);
}

}  // namespace twall
