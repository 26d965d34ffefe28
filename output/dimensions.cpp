// Dimensions, leader arrows, bar rows and pitch chains, built from lines
// and texts because the DXF file carries no dimension entities.
#include <cmath>

#include "output/sheet.h"

namespace twall {

namespace {

int floorHeight(double height) {
  const double h = std::floor(height);
  if (!(h >= -2147483648.0)) return h != h ? 0 : -2147483647 - 1;
  if (h > 2147483647.0) return 2147483647;
  return static_cast<int>(h);
}

}  // namespace

Point Sheet::pointAlongLine(double x1, double y1, double x2, double y2, double d) {
  if (x2 == x1) {
    return d > 0 ? Point{x1, y1 + std::fabs(d)} : Point{x1, y1 - std::fabs(d)};
  }
  const double m = (y2 - y1) / (x2 - x1);
  const double c = (x2 * y1 - x1 * y2) / (x2 - x1);
  const double s = std::sqrt(m * m + 1);
  const double px = d > 0 ? x1 + std::fabs(d) / s : x1 - std::fabs(d) / s;
  return Point{px, m * px + c};
}

Point Sheet::pointBesideLine(double x1, double y1, double x2, double y2, double d) {
  if (x2 == x1) {
    return d > 0 ? Point{x1 - std::fabs(d), y1} : Point{x1 + std::fabs(d), y1};
  }
  const double m = (y2 - y1) / (x2 - x1);
  const double s = std::sqrt(m * m + 1);
  if (d > 0) return Point{x1 - std::fabs(d) * m / s, y1 + std::fabs(d) / s};
  return Point{x1 + std::fabs(d) * m / s, y1 - std::fabs(d) / s};
}

void Sheet::drawArrowheadAtFirst(double x1, double y1, double x2, double y2, double length,
                                 double halfWidth, double dx, double dy) {
  const Point b = pointAlongLine(x1, y1, x2, y2, -length);
  const Point e1 = pointBesideLine(b.x, b.y, x2, y2, halfWidth);
  const Point e2 = pointBesideLine(b.x, b.y, x2, y2, -halfWidth);
  setViewOffset(dx, dy);
  drawPolyline({{x1, y1}, e1}, pen.layer, pen.thickness, pen.colour, dx, dy);
  setViewOffset(dx, dy);
  drawPolyline({{x1, y1}, e2}, pen.layer, pen.thickness, pen.colour, dx, dy);
}

void Sheet::drawArrowheadAtSecond(double x1, double y1, double x2, double y2, double length,
                                  double halfWidth, double dx, double dy) {
  const Point b = pointAlongLine(x2, y2, x1, y1, length);
  const Point e1 = pointBesideLine(b.x, b.y, x2, y2, halfWidth);
  const Point e2 = pointBesideLine(b.x, b.y, x2, y2, -halfWidth);
  setViewOffset(dx, dy);
  drawPolyline({{x2, y2}, e1}, pen.layer, pen.thickness, pen.colour, dx, dy);
  setViewOffset(dx, dy);
  drawPolyline({{x2, y2}, e2}, pen.layer, pen.thickness, pen.colour, dx, dy);
}

double leaderDirection(double x1, double y1, double x2, double y2, double pi) {
  if (x1 == x2) return y1 < y2 ? 90 : 270;
  if (y1 == y2) return x1 < x2 ? 0 : 180;
  double t = std::atan((y1 - y2) / (x1 - x2)) * 180 / pi;
  if (x2 < x1) t += 180;
  if (t < 0) t += 360;
  return t;
}

// The two barbs of a leader's open arrowhead at (x1, y1), pointing back
// along the line towards (x2, y2).
void Sheet::drawArrowBarbs(double x1, double y1, double x2, double y2, std::string_view layer,
                           double thickness, int colour, double dx, double dy) {
  const double t = leaderDirection(x1, y1, x2, y2, pi) * pi / 180;
  const double u = 150 * std::tan(15 * pi / 180);
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double bx1 = x1 + 150 * c - u * s;
  const double by1 = y1 + 150 * s + u * c;
  const double bx2 = x1 + 150 * c + u * s;
  const double by2 = y1 + 150 * s - u * c;
  writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, bx1 + dx, by1 + dy);
  writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, bx2 + dx, by2 + dy);
}

void Sheet::drawLeaderArrow(double x1, double y1, double x2, double y2, std::string_view layer,
                            double thickness, int colour, double dx, double dy) {
  writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
  drawArrowBarbs(x1, y1, x2, y2, layer, thickness, colour, dx, dy);
}

void Sheet::drawLeaderArrow3(double x1, double y1, double x2, double y2, double x3, double y3,
                             std::string_view layer, double thickness, int colour, double dx,
                             double dy) {
  writeDxfLine(layer, thickness, colour, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
  writeDxfLine(layer, thickness, colour, x2 + dx, y2 + dy, x3 + dx, y3 + dy);
  drawArrowBarbs(x1, y1, x2, y2, layer, thickness, colour, dx, dy);
}

void Sheet::drawLeaderArrow(double x1, double y1, double x2, double y2) {
  drawLeaderArrow(x1, y1, x2, y2, pen.layer, pen.thickness, pen.colour, offset.dx, offset.dy);
}

void Sheet::drawLeaderArrow3(double x1, double y1, double x2, double y2, double x3, double y3) {
  drawLeaderArrow3(x1, y1, x2, y2, x3, y3, pen.layer, pen.thickness, pen.colour, offset.dx,
                   offset.dy);
}

void Sheet::drawDimVertical(double x1, double y1, double x4, double yB, double xd, double yA,
                            double tx, double ty, double textHeight, std::string_view text,
                            double thickness, int colour, double dx, double dy) {
  drawPolyline({{x1, y1}, {xd, yA}, {xd, yB}, {x4, yB}}, pen.layer, thickness, colour, dx, dy);
  const double halfWidth = 50 * std::tan(15 * pi / 180);
  if (yA > yB) {
    drawArrowheadAtFirst(xd, yA, xd, yB, 50, halfWidth, dx, dy);
    drawArrowheadAtFirst(xd, yB, xd, yA, -50, halfWidth, dx, dy);
  } else {
    drawArrowheadAtFirst(xd, yA, xd, yB, -50, halfWidth, dx, dy);
    drawArrowheadAtFirst(xd, yB, xd, yA, 50, halfWidth, dx, dy);
  }
  writeDxfAlignedText(pen.layer, thickness, 0, floorHeight(textHeight), text, 1.0, 90,
                      dimensionTextStyle, tx + dx, ty + dy, tx + dx, ty + 200 + dy);
}

void Sheet::drawDimHorizontal(double x1, double y1, double xB, double y4, double xA, double yd,
                              double tx, double ty, double textHeight, std::string_view text,
                              double thickness, int colour, double dx, double dy) {
  drawPolyline({{x1, y1}, {xA, yd}, {xB, yd}, {xB, y4}}, pen.layer, thickness, colour, dx, dy);
  const double halfWidth = 50 * std::tan(15 * pi / 180);
  if (xA > xB) {
    drawArrowheadAtFirst(xA, yd, xB, yd, 50, halfWidth, dx, dy);
    drawArrowheadAtFirst(xB, yd, xA, yd, -50, halfWidth, dx, dy);
  } else {
    drawArrowheadAtFirst(xA, yd, xB, yd, -50, halfWidth, dx, dy);
    drawArrowheadAtFirst(xB, yd, xA, yd, 50, halfWidth, dx, dy);
  }
  const double rotation = xA == xB ? 90 : 0;
  writeDxfAlignedText(pen.layer, thickness, 0, floorHeight(textHeight), text, 1.0, rotation,
                      dimensionTextStyle, tx + dx, ty + dy, tx + 200 + dx, ty + dy);
}

void Sheet::drawDimVertical(double x1, double y1, double x4, double yB, double xd, double yA,
                            double tx, double ty, double textHeight, std::string_view text) {
  drawDimVertical(x1, y1, x4, yB, xd, yA, tx, ty, textHeight, text, pen.thickness, pen.colour,
                  offset.dx, offset.dy);
}

void Sheet::drawDimHorizontal(double x1, double y1, double xB, double y4, double xA, double yd,
                              double tx, double ty, double textHeight, std::string_view text) {
  drawDimHorizontal(x1, y1, xB, y4, xA, yd, tx, ty, textHeight, text, pen.thickness, pen.colour,
                    offset.dx, offset.dy);
}

void Sheet::drawLineRow(Point& a, Point& b, double pitch, long long count, int directionX,
                        int directionY, double dx, double dy) {
  for (long long i = 1; i <= count; ++i) {
    setViewOffset(dx, dy);
    drawPolyline({a, b}, pen.layer, pen.thickness, pen.colour, dx, dy);
    a.x += directionX * pitch;
    b.x += directionX * pitch;
    a.y += directionY * pitch;
    b.y += directionY * pitch;
  }
}

void Sheet::drawPitchChainVertical(double x, double y, double tail, double pitch, long long steps,
                                   int direction, double dx, double dy) {
  const double halfWidth = 50 * std::tan(15 * pi / 180);
  Point prev{x, y};
  Point cur{x, y};
  for (long long i = 1; i <= steps + 1; ++i) {
    setViewOffset(dx, dy);
    drawPolyline({prev, cur}, pen.layer, pen.thickness, pen.colour, dx, dy);
    drawArrowheadAtSecond(cur.x, cur.y, prev.x, prev.y, direction * 50.0, halfWidth, dx, dy);
    prev = cur;
    cur.y = cur.y + direction * pitch;
  }
  setViewOffset(dx, dy);
  const Point end = pointAlongLine(prev.x, prev.y, cur.x, cur.y, direction * tail);
  drawPolyline({prev, end}, pen.layer, pen.thickness, pen.colour, dx, dy);
  chainEnd = end;
}

// Along x the first segment starts 0.01 to the side, so that it is not
// taken for a vertical line.
void Sheet::drawPitchChainHorizontal(double x, double y, double tail, double pitch,
                                     long long steps, int direction, double dx, double dy) {
  const double halfWidth = 50 * std::tan(15 * pi / 180);
  Point prev{x, y};
  Point cur{x + 0.01, y};
  for (long long i = 1; i <= steps + 1; ++i) {
    setViewOffset(dx, dy);
    drawPolyline({prev, cur}, pen.layer, pen.thickness, pen.colour, dx, dy);
    drawArrowheadAtSecond(cur.x, cur.y, prev.x, prev.y, direction * 50.0, halfWidth, dx, dy);
    prev = cur;
    cur.x = cur.x + direction * pitch;
  }
  setViewOffset(dx, dy);
  const Point end = pointAlongLine(prev.x, prev.y, cur.x, cur.y, direction * tail);
  drawPolyline({prev, end}, pen.layer, pen.thickness, pen.colour, dx, dy);
  if (end.x > 0) {
    chainEnd = cur.x < end.x ? end : cur;
  } else {
    chainEnd = cur.x < end.x ? cur : end;
  }
}

}  // namespace twall
