// The command script and the operations that draw into both files at once.
#include <cstring>
#include <string>

#include "output/cp932.h"
#include "output/number_format.h"
#include "output/sheet.h"

namespace twall {

namespace {

// "%5.0lf,%5.0lf " of one point.
void appendPoint(std::string& line, Point p) {
  const double x = p.x;
  const double y = p.y;
  // A number the quick path accepts is below 2^52, so at most 16 digits and a sign; the second
  // one's 24-byte copy still ends well inside 80.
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
  // Nothing has reached the line yet, so both coordinates are formatted afresh, even when only y
  // was refused.
  appendFixed(line, x, 5, 0);
  line += ',';
  appendFixed(line, y, 5, 0);
  line += ' ';
}

}  // namespace

void Sheet::writeScriptLine(std::string_view text) {
  // The text is often line_ itself, so the conversion is built in text_; building it in line_
  // would overwrite its own source.
  if (isAscii(text)) return script_.writeLine(text);
  text_.clear();
  appendCp932(text_, text);
  script_.writeLine(text_);
}

// The PLINE line of a polyline of a few points, written straight into the
// script's buffer; false, with nothing written, when a point needs the
// general formatter or there are too many points for the room.
bool Sheet::writePlineInPlace(const Points& points, ViewOffset at) {
  // Each number takes at most 24 characters and may touch 24 more bytes.
  if (points.size() > 8) return false;
  char* const start = script_.reserve();
  std::memcpy(start, "PLINE ", 6);
  char* p = start + 6;
  for (const Point& point : points) {
    const Point q = placed(point, at);
    p = formatWholeQuick(p, q.x, 5);
    if (p == nullptr) return false;
    *p++ = ',';
    p = formatWholeQuick(p, q.y, 5);
    if (p == nullptr) return false;
    *p++ = ' ';
  }
  *p++ = '\r';
  *p++ = '\n';
  script_.commit(p);
  return true;
}

void Sheet::drawPolylineOfKind(LineKind kind, const Points& points, const Pen& drawnWith,
                               ViewOffset at) {
  // The script gets one PLINE through all points, while the DXF gets a separate LINE for each
  // segment: four points make three entities. A single point still writes its PLINE but no entity.
  if (!writePlineInPlace(points, at)) {
    line_.assign("PLINE ");
    for (const Point& p : points) appendPoint(line_, placed(p, at));
    writeScriptNumbers(line_);
  }
  // Only the DXF entities carry the line type; the PLINE text is the same for all three kinds.
  const char* linetype = kind == LineKind::Hidden ? "HIDDEN"
                         : kind == LineKind::Center ? "CENTER"
                                                    : nullptr;
  // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping round
  // to a huge count.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    tags_.entityHead(Entity::Line, drawnWith, linetype);
    tags_.point(10, placed(points[i], at));
    tags_.point(11, placed(points[i + 1], at));
    tags_.endRecord();
  }
}

void Sheet::drawPolyline(const Points& points) {
  drawPolylineOfKind(LineKind::Plain, points, pen, offset);
}

void Sheet::drawHiddenPolyline(const Points& points) {
  drawPolylineOfKind(LineKind::Hidden, points, pen, offset);
}

void Sheet::drawCenterPolyline(const Points& points) {
  drawPolylineOfKind(LineKind::Center, points, pen, offset);
}

// Heights are given as on the sheet at 1:50 and written at the paper's.
void Sheet::drawText(Point at, int givenHeight, double angle, std::string_view text) {
  const Point p = placed(at, offset);
  const int height = givenHeight * paper;
  line_.assign("text ");
  appendPoint(line_, p);
  line_ += std::to_string(height);
  line_ += ' ';
  appendFixed(line_, angle, 5, 0);
  line_ += ' ';
  line_ += text;
  line_ += ' ';
  writeScriptLine(line_);
  writeDxfText(Pen{pen.layer, 0, pen.thickness}, TextLook{height, angle}, text, p);
}

void Sheet::drawAlignedText(Point first, Point second, const TextLook& look,
                            std::string_view text) {
  TextLook written = look;
  written.height = look.height * paper;
  writeDxfAlignedText(Pen{pen.layer, 0, pen.thickness}, written, text, placed(first, offset),
                      placed(second, offset));
}

// The radius closes the command with a line end of its own, so an empty
// line follows the command in the script.
void Sheet::drawCircle(Point centre, double radius) {
  const Point p = placed(centre, offset);
  line_.assign("CIRCLE ");
  appendPoint(line_, p);
  appendFixed(line_, radius, 5, 0);
  line_ += "\r\n";
  writeScriptNumbers(line_);
  writeDxfCircle(pen, p, radius);
}

void Sheet::drawBarMark(Point at, const MarkLook& look, std::string_view mark,
                        std::string_view diameterText) {
  const double radius = onPaper(look.radius);
  drawText({at.x, at.y + onPaper(125)}, look.height, look.angle, mark);
  drawCircle({at.x + radius - onPaper(80), at.y + radius}, radius);
  drawText({at.x + onPaper(600), at.y}, look.height, look.angle, diameterText);
}

void Sheet::drawBarDots(Point first, int size, const Row& row, ViewOffset at) {
  // The offset stays set after the return, even when the count is zero and no dot is drawn.
  setViewOffset(at);
  double x = first.x;
  double y = first.y;
  for (long long i = 1; i <= row.count; ++i) {
    const Point p{x + at.dx, y + at.dy};
    // "donut 0 SIZE x,y " in place, or through the general formatter.
    char* const start = script_.reserve();
    // The size goes in at byte 8, just behind the eight characters of "donut 0 ".
    char* end = formatInteger(start + 8, size);
    std::memcpy(start, "donut 0 ", 8);
    *end++ = ' ';
    // A null end skips the remaining steps and the commit, so the fallback below writes the whole
    // line again.
    if ((end = formatWholeQuick(end, p.x, 5)) != nullptr) *end++ = ',';
    if (end != nullptr && (end = formatWholeQuick(end, p.y, 5)) != nullptr) {
      *end++ = ' ';
      *end++ = '\r';
      *end++ = '\n';
      script_.commit(end);
    } else {
      line_.assign("donut 0 ");
      line_ += std::to_string(size);
      line_ += ' ';
      // The point already includes the offset; placing it again would shift the script's dot away
      // from the DXF one.
      appendPoint(line_, p);
      writeScriptNumbers(line_);
    }
    writeDxfDot(pen, p, size);
    // The position is a running sum: from x = 100 with pitch 150 and direction 1 the dots stand at
    // 100, 250, 400. With a fractional pitch, multiplying by i instead could round differently.
    x += row.directionX * row.pitch;
    y += row.directionY * row.pitch;
  }
}

void Sheet::scalePoints(double factor, Points& points) {
  // Scaling is about the origin and changes the caller's points; an offset added later at drawing
  // is not scaled.
  for (Point& p : points) {
    p.x *= factor;
    p.y *= factor;
  }
}

void Sheet::scriptLeader(Point tip, Point end) {
  line_.assign("qleader ");
  appendPoint(line_, placed(tip, offset));
  appendPoint(line_, placed(end, offset));
  writeScriptLine(line_);
}

void Sheet::scriptLeader3(Point tip, Point bend, Point end) {
  const Point last = placed(end, offset);
  line_.assign("qleader ");
  appendPoint(line_, placed(tip, offset));
  appendPoint(line_, placed(bend, offset));
  // The last point is written without appendPoint's trailing blank, since a line end follows it
  // directly. writeScriptLine adds a second one, which leaves an empty line after the command.
  appendFixed(line_, last.x, 5, 0);
  line_ += ',';
  appendFixed(line_, last.y, 5, 0);
  line_ += "\r\n";
  writeScriptLine(line_);
}

void Sheet::scriptDimVertical(Point from, Point to, Point line) {
  line_.assign("dimlinear ");
  appendPoint(line_, placed(from, offset));
  appendPoint(line_, placed(to, offset));
  // The option letter stands between the two measured points and the point that places the
  // dimension line.
  line_ += "V ";
  appendPoint(line_, placed(line, offset));
  writeScriptLine(line_);
}

void Sheet::scriptDimHorizontal(Point from, Point to, Point line) {
  line_.assign("dimlinear ");
  appendPoint(line_, placed(from, offset));
  appendPoint(line_, placed(to, offset));
  line_ += "H ";
  appendPoint(line_, placed(line, offset));
  writeScriptLine(line_);
}

// The given text replaces the measured value; its line end closes the text
// input before the dimension-line point.
void Sheet::scriptDimWithText(Point from, Point to, Point line, std::string_view text) {
  line_.assign("dimlinear ");
  appendPoint(line_, placed(from, offset));
  appendPoint(line_, placed(to, offset));
  line_ += "M ";
  line_ += text;
  line_ += "\r\n";
  // This point begins a second script line, yet both lines go out in one write, so the size limit
  // takes or refuses them together.
  appendPoint(line_, placed(line, offset));
  writeScriptLine(line_);
}

}  // namespace twall
