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

void Sheet::writeDxfString(std::string_view bytes) {
  if (bytes.size() <= OutputBuffer::kMaxReserve - 2) {
    char* out = dxf_.reserve();
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
    *out++ = '\r';
    *out++ = '\n';
    dxf_.commit(out);
    return;
  }
  // A long layer name: the line goes whole, or not at all.
  real_.assign(bytes);
  real_ += "\r\n";
  dxf_.write(real_);
}

void Sheet::writeDxfRealExpanded(double value) {
  real_.clear();
  appendFixedExpanded(real_, value, 5, 0);
  real_ += "\r\n";
  dxf_.write(real_);
}

void Sheet::writeDxfText(std::string_view utf8) {
  if (isAscii(utf8)) return writeDxfString(utf8);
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

void Sheet::writeDxfLineOfType(std::string_view layer, double thickness, int colour,
                               const char* linetype, double x1, double y1, double x2, double y2) {
  writeDxfString("LINE");
  writeDxfCode(8);
  writeDxfString(layer);
  writeDxfCode(62);
  writeDxfCode(colour);
  writeDxfCode(39);
  writeDxfReal(thickness);
  if (linetype != nullptr) {
    writeDxfCode(48);
    writeDxfReal(10.0);
    writeDxfCode(6);
    writeDxfString(linetype);
  }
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

// A filled dot is drawn as concentric circles half a unit apart.
void Sheet::writeDxfDot(double x, double y, int size, double dx, double dy) {
  for (long long i = 1; i <= size; ++i) {
    writeDxfCircle(x, y, i * 0.5, pen.thickness, dx, dy);
  }
}

}  // namespace twall
