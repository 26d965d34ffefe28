// The pen, the view offset and the DXF entity records.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "output/cp932.h"
#include "output/number_format.h"
#include "output/sheet.h"

namespace twall {

namespace {

struct ColourName {
  const char* name;
  int colour;
};

constexpr ColourName kColourNames[] = {
    {"赤", 1}, {"黄", 2}, {"緑", 3}, {"空", 4}, {"青", 5}, {"紫", 6}, {"黒", 7},
};

}  // namespace

Sheet::Sheet(OutputBuffer& dxf, OutputBuffer& script, const LayerTable& layers)
    : pi(std::atan(1.0) * 4), dxf_(dxf), script_(script), layers_(layers) {}


void Sheet::writeDxfRealExpanded(double value) {
  real_.clear();
  appendFixedExpanded(real_, value, 5, 0);
  real_ += "\r\n";
  dxf_.write(real_);
}

void Sheet::writeDxfText(std::string_view utf8) {
  if (utf8.size() <= OutputBuffer::kMaxReserve - 2) {
    char* end = writeCp932(dxf_.reserve(), utf8);
    *end++ = '\r';
    *end++ = '\n';
    dxf_.commit(end);
    return;
  }
  text_.clear();
  appendCp932(text_, utf8);
  writeDxfString(text_);
}

void Sheet::setViewOffset(double dx, double dy) {
  offset.dx = dx;
  offset.dy = dy;
}

void Sheet::selectLayer(std::string_view name) {
  pen.layer.assign(name);
  if (const Layer* layer = layers_.find(name)) {
    pen.colour = layer->colour;
    pen.thickness = layer->thickness;
    return;
  }
  for (const std::string& seen : undefinedLayers_) {
    if (seen == name) return;
  }
  undefinedLayers_.emplace_back(name);
}

void Sheet::selectLayerWithColour(std::string_view name, std::string_view colourName,
                                  double thickness) {
  pen.layer.assign(name);
  for (const ColourName& c : kColourNames) {
    if (colourName == c.name) {
      pen.colour = c.colour;
      break;
    }
  }
  pen.thickness = thickness;
}

// The lines of a LINE record before its points, which every segment of a
// polyline shares: formatted once per polyline.
namespace {

template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

}  // namespace

void Sheet::formatLineHead(std::string_view layer, double thickness, int colour,
                           const char* linetype) {
  // Written in place: a polyline of one segment, the most common, gains
  // nothing from the shared head unless it costs as little as the lines.
  const std::size_t room = layer.size() + 2 * OutputBuffer::kMaxReserve;
  if (lineHead_.size() < room) lineHead_.resize(room);
  char* const start = &lineHead_[0];
  char* p = put(start, "LINE\r\n8\r\n");
  std::memcpy(p, layer.data(), layer.size());
  p = put(p + layer.size(), "\r\n62\r\n");
  p = put(formatInteger(p, colour), "\r\n39\r\n");
  if (char* end = formatWholeQuick(p, thickness, 5)) {
    p = end;
  } else {
    real_.clear();
    appendFixedExpanded(real_, thickness, 5, 0);
    std::memcpy(p, real_.data(), real_.size());
    p += real_.size();
  }
  p = put(p, "\r\n");
  if (linetype != nullptr) {
    p = put(p, "48\r\n   10\r\n6\r\n");
    const std::size_t n = std::strlen(linetype);
    std::memcpy(p, linetype, n);
    p = put(p + n, "\r\n");
  }
  lineHeadSize_ = static_cast<std::size_t>(p - start);
}

void Sheet::writeDxfLineOfType(std::string_view layer, double thickness, int colour,
                               const char* linetype, double x1, double y1, double x2, double y2) {
  formatLineHead(layer, thickness, colour, linetype);
  writeLineAfterHead(x1, y1, x2, y2);
}

void Sheet::writeLineAfterHead(double x1, double y1, double x2, double y2) {
  dxf_.write(lineHead_.data(), lineHeadSize_);
  writeDxfCode(10);
  writeDxfReal(x1);
  writeDxfCode(20);
  writeDxfReal(y1);
  writeDxfCode(30);
  writeDxfCode(0);
  writeDxfCode(11);
  writeDxfReal(x2);
  writeDxfCode(21);
  writeDxfReal(y2);
  writeDxfCode(31);
  writeDxfCode(0);
  writeDxfCode(0);
}

void Sheet::writeDxfLine(std::string_view layer, double thickness, int colour, double x1, double y1,
                         double x2, double y2) {
  writeDxfLineOfType(layer, thickness, colour, nullptr, x1, y1, x2, y2);
}

void Sheet::writeDxfHiddenLine(std::string_view layer, double thickness, int colour, double x1,
                               double y1, double x2, double y2) {
  writeDxfLineOfType(layer, thickness, colour, "HIDDEN", x1, y1, x2, y2);
}

void Sheet::writeDxfCenterLine(std::string_view layer, double thickness, int colour, double x1,
                               double y1, double x2, double y2) {
  writeDxfLineOfType(layer, thickness, colour, "CENTER", x1, y1, x2, y2);
}

void Sheet::writeDxfText(std::string_view layer, double thickness, int colour, int height,
                         std::string_view text, double widthFactor, double angle, double x,
                         double y) {
  writeDxfString("TEXT");
  writeDxfCode(8);
  writeDxfString(layer);
  writeDxfCode(39);
  writeDxfReal(thickness);
  writeDxfCode(62);
  writeDxfCode(colour);
  writeDxfCode(10);
  writeDxfReal(x);
  writeDxfCode(20);
  writeDxfReal(y);
  writeDxfCode(30);
  writeDxfCode(0);
  writeDxfCode(40);
  writeDxfCode(height);
  writeDxfCode(51);
  writeDxfReal(angle);
  writeDxfCode(1);
  writeDxfText(text);
  writeDxfCode(41);
  writeDxfReal(widthFactor);
  writeDxfCode(0);
}

void Sheet::writeDxfAlignedText(std::string_view layer, double thickness, int colour, int height,
                                std::string_view text, double widthFactor, double rotation,
                                std::string_view style, double x1, double y1, double x2,
                                double y2) {
  writeDxfString("TEXT");
  writeDxfCode(8);
  writeDxfString(layer);
  writeDxfCode(39);
  writeDxfReal(thickness);
  writeDxfCode(62);
  writeDxfCode(colour);
  writeDxfCode(10);
  writeDxfReal(x1);
  writeDxfCode(20);
  writeDxfReal(y1);
  writeDxfCode(30);
  writeDxfCode(0);
  writeDxfCode(11);
  writeDxfReal(x2);
  writeDxfCode(21);
  writeDxfReal(y2);
  writeDxfCode(31);
  writeDxfCode(0);
  writeDxfCode(40);
  writeDxfCode(height);
  writeDxfCode(41);
  writeDxfReal(widthFactor);
  writeDxfCode(50);
  writeDxfReal(rotation);
  writeDxfCode(1);
  writeDxfText(text);
  writeDxfCode(7);
  writeDxfString(style);
  writeDxfCode(72);
  writeDxfCode(0);
  writeDxfCode(0);
}

void Sheet::writeDxfCircle(double x, double y, double radius, double thickness, double dx,
                           double dy) {
  writeDxfString("CIRCLE");
  writeDxfCode(8);
  writeDxfString(pen.layer);
  writeDxfCode(39);
  writeDxfReal(thickness);
  writeDxfCode(62);
  writeDxfCode(pen.colour);
  writeDxfCode(10);
  writeDxfReal(x + dx);
  writeDxfCode(20);
  writeDxfReal(y + dy);
  writeDxfCode(30);
  writeDxfCode(0);
  writeDxfCode(40);
  writeDxfReal(radius);
  writeDxfCode(0);
}

// A filled dot is drawn as concentric circles half a unit apart. Their
// records differ only in the radius, so the rest is formatted once.
void Sheet::writeDxfDot(double x, double y, int size, double dx, double dy) {
  if (size < 1) return;
  dot_.assign("CIRCLE\r\n8\r\n");
  dot_ += pen.layer;
  dot_ += "\r\n39\r\n";
  appendFixed(dot_, pen.thickness, 5, 0);
  dot_ += "\r\n62\r\n";
  char colour[24];
  dot_.append(colour, static_cast<std::size_t>(formatInteger(colour, pen.colour) - colour));
  dot_ += "\r\n10\r\n";
  appendFixed(dot_, x + dx, 5, 0);
  dot_ += "\r\n20\r\n";
  appendFixed(dot_, y + dy, 5, 0);
  dot_ += "\r\n30\r\n0\r\n40\r\n";
  for (long long i = 1; i <= size; ++i) {
    dxf_.write(dot_);
    writeDxfReal(i * 0.5);
    writeDxfCode(0);
  }
}

}  // namespace twall
