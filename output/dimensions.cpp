// Dimensions, leader arrows, bar rows and pitch chains, built from lines
// and texts because the DXF file carries no dimension entities.
#include <cmath>

#include "output/sheet.h"

namespace twall {

namespace {

// Rounds down and clamps to the range of int, since converting a double outside it is undefined.
// The negated test also catches NaN, which gives 0. 76.25 gives 76 and -2.5 gives -3.
int floorHeight(double height) {
  const double h = std::floor(height);
  if (!(h >= -2147483648.0)) return h != h ? 0 : -2147483647 - 1;
  if (h > 2147483647.0) return 2147483647;
  return static_cast<int>(h);
}

}  // namespace

// The sign of d follows the axes, not the order of the points: positive goes from a towards
// greater x, or greater y on a vertical line. With a = (10, 0), b = (0, 0) and d = 3 the result is
// (13, 0), away from b.
Point Sheet::pointAlongLine(Point a, Point b, double d) {
  const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  if (x2 == x1) {
    return d > 0 ? Point{x1, y1 + std::fabs(d)} : Point{x1, y1 - std::fabs(d)};
  }
  const double m = (y2 - y1) / (x2 - x1);
  const double c = (x2 * y1 - x1 * y2) / (x2 - x1);
  const double s = std::sqrt(m * m + 1);
  const double px = d > 0 ? x1 + std::fabs(d) / s : x1 - std::fabs(d) / s;
  return Point{px, m * px + c};
}

// Steps off square to the line at a. Positive d lies above a sloping or level line and to the left
// of a vertical one, whichever way b lies: a = (0, 0), b = (4, 3), d = 5 gives (-3, 4).
Point Sheet::pointBesideLine(Point a, Point b, double d) {
  const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  if (x2 == x1) {
    return d > 0 ? Point{x1 - std::fabs(d), y1} : Point{x1 + std::fabs(d), y1};
  }
  const double m = (y2 - y1) / (x2 - x1);
  const double s = std::sqrt(m * m + 1);
  if (d > 0) return Point{x1 - std::fabs(d) * m / s, y1 + std::fabs(d) / s};
  return Point{x1 + std::fabs(d) * m / s, y1 - std::fabs(d) / s};
}

// Draws two strokes from the tip to the corners of a base on the line. Because pointAlongLine
// counts by the axes, a positive length puts the base at lesser x (lesser y on a vertical line)
// and a negative one at greater, so the caller picks the sign.
void Sheet::drawArrowheadAtFirst(Point tip, Point toward, double length, double halfWidth,
                                 ViewOffset at) {
  const Point b = pointAlongLine(tip, toward, -length);
  const Point e1 = pointBesideLine(b, toward, halfWidth);
  const Point e2 = pointBesideLine(b, toward, -halfWidth);
  setViewOffset(at);
  drawPolyline({tip, e1});
  setViewOffset(at);
  drawPolyline({tip, e2});
}

// The sign of length works the other way round from drawArrowheadAtFirst: positive puts the base
// at greater x or y.
void Sheet::drawArrowheadAtSecond(Point toward, Point tip, double length, double halfWidth,
                                  ViewOffset at) {
  const Point b = pointAlongLine(tip, toward, length);
  const Point e1 = pointBesideLine(b, tip, halfWidth);
  const Point e2 = pointBesideLine(b, tip, -halfWidth);
  setViewOffset(at);
  drawPolyline({tip, e1});
  setViewOffset(at);
  drawPolyline({tip, e2});
}

// Degrees from 0 up to 360, from a to b. The arctangent covers only the right half plane, so 180
// is added when b lies to the left: from (0, 0) to (-1, -1) it gives 45, then 225. Equal points
// give 270.
double leaderDirection(Point a, Point b, double pi) {
  const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  if (x1 == x2) return y1 < y2 ? 90 : 270;
  if (y1 == y2) return x1 < x2 ? 0 : 180;
  double t = std::atan((y1 - y2) / (x1 - x2)) * 180 / pi;
  if (x2 < x1) t += 180;
  if (t < 0) t += 360;
  return t;
}

// The lines of a leader through its points with the pen, then the two
// barbs of its open arrowhead at the first point, pointing back along the
// line towards the second.
void Sheet::drawLeaderLines(const Points& points) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    writeDxfLine(pen, placed(points[i], offset), placed(points[i + 1], offset));
  }
  const Point tip = points[0];
  const double t = leaderDirection(tip, points[1], pi) * pi / 180;
  const double barb = onPaper(150);
  const double u = barb * std::tan(15 * pi / 180);
  const double c = std::cos(t);
  const double s = std::sin(t);
  // These are (barb, u) and (barb, -u) turned by t, so each barb leaves the tip 15 degrees off the
  // line.
  const Point barb1{tip.x + barb * c - u * s, tip.y + barb * s + u * c};
  const Point barb2{tip.x + barb * c + u * s, tip.y + barb * s - u * c};
  writeDxfLine(pen, placed(tip, offset), placed(barb1, offset));
  writeDxfLine(pen, placed(tip, offset), placed(barb2, offset));
}

void Sheet::drawLeaderArrow(Point tip, Point end) { drawLeaderLines({tip, end}); }

void Sheet::drawLeaderArrow3(Point tip, Point bend, Point end) {
  drawLeaderLines({tip, bend, end});
}

// One body for both directions: "along" is the measured direction, "across"
// the one the dimension line stands at.
void Sheet::drawDimension(Axis axis, const Dimension& d, const DimensionText& text) {
  const bool vertical = axis == Axis::Vertical;
  auto at = [vertical](double across, double along) {
    return vertical ? Point{across, along} : Point{along, across};
  };
  auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
  const double a = along(d.from);
  const double b = along(d.to);
  const Point lineA = at(d.line, a);
  const Point lineB = at(d.line, b);
  drawPolyline({d.from, lineA, lineB, d.to});
  const double arrow = onPaper(50);
  const double halfWidth = arrow * std::tan(15 * pi / 180);
  // The signs put both arrow bases between the ends: for a = 0 and b = 100 the first base stands
  // at arrow and the second at 100 - arrow.
  if (a > b) {
    drawArrowheadAtFirst(lineA, lineB, arrow, halfWidth, offset);
    drawArrowheadAtFirst(lineB, lineA, -arrow, halfWidth, offset);
  } else {
    drawArrowheadAtFirst(lineA, lineB, -arrow, halfWidth, offset);
    drawArrowheadAtFirst(lineB, lineA, arrow, halfWidth, offset);
  }
  const double run = onPaper(200);
  const Point second = vertical ? Point{text.at.x, text.at.y + run}
                                : Point{text.at.x + run, text.at.y};
  const double rotation = vertical || a == b ? 90 : 0;
  writeDxfAlignedText(Pen{pen.layer, 0, pen.thickness},
                      TextLook{floorHeight(text.height * paper), rotation}, text.text,
                      placed(text.at, offset), placed(second, offset));
}

void Sheet::drawDimVertical(const Dimension& d, const DimensionText& text) {
  drawDimension(Axis::Vertical, d, text);
}

void Sheet::drawDimHorizontal(const Dimension& d, const DimensionText& text) {
  drawDimension(Axis::Horizontal, d, text);
}

// Moves the caller's a and b, which end one pitch past the last line. Three lines at pitch 100
// from x = 0 stand at 0, 100 and 200 and leave x at 300; a count of 0 draws nothing.
void Sheet::drawLineRow(Point& a, Point& b, const Row& row, ViewOffset at) {
  for (long long i = 1; i <= row.count; ++i) {
    setViewOffset(at);
    drawPolyline({a, b});
    a.x += row.directionX * row.pitch;
    b.x += row.directionX * row.pitch;
    a.y += row.directionY * row.pitch;
    b.y += row.directionY * row.pitch;
  }
}

// Along x the first segment starts 0.01 to the side, so that it is not
// taken for a vertical line, and the chain ends at the farther of its tail
// and the point one pitch past its last tick.
void Sheet::drawPitchChain(Axis axis, Point start, const PitchChain& chain, ViewOffset at) {
  const bool vertical = axis == Axis::Vertical;
  const double arrow = onPaper(50, at);
  const double halfWidth = arrow * std::tan(15 * pi / 180);
  Point prev = start;
  Point cur = vertical ? start : Point{start.x + 0.01, start.y};
  // The extra pass draws the opening segment at the start. With 3 steps of 100 upwards from 0 the
  // passes reach 0, 100, 200 and 300, leaving prev at 300, the last tick, and cur at 400.
  for (long long i = 1; i <= chain.steps + 1; ++i) {
    setViewOffset(at);
    drawPolyline({prev, cur});
    drawArrowheadAtSecond(cur, prev, chain.direction * arrow, halfWidth, at);
    prev = cur;
    if (vertical) {
      cur.y = cur.y + chain.direction * chain.pitch;
    } else {
      cur.x = cur.x + chain.direction * chain.pitch;
    }
  }
  setViewOffset(at);
  const Point end = pointAlongLine(prev, cur, chain.direction * chain.tail);
  drawPolyline({prev, end});
  if (vertical) {
    chainEnd = end;
  } else if (end.x > 0) {
    // The side of x = 0 on which the tail ends decides which way is farther: the greater x to the
    // right of it, the lesser x otherwise. A tail end at 320 against cur at 400 gives 400.
    chainEnd = cur.x < end.x ? end : cur;
  } else {
    chainEnd = cur.x < end.x ? cur : end;
  }
}

void Sheet::drawPitchChainVertical(Point start, const PitchChain& chain, ViewOffset at) {
  drawPitchChain(Axis::Vertical, start, chain, at);
}

void Sheet::drawPitchChainHorizontal(Point start, const PitchChain& chain, ViewOffset at) {
  drawPitchChain(Axis::Horizontal, start, chain, at);
}

}  // namespace twall
