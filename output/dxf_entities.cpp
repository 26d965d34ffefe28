// The pen, the view offset and the DXF entity records.
#include <charconv>
#include <cmath>
#include <ostream>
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

Sheet::Sheet(std::ostream& dxf, std::ostream& script, const LayerTable& layers)
    : pi(std::atan(1.0) * 4), dxf_(dxf), script_(script), layers_(layers) {}

// Lines go straight to the stream's buffer: a sheet is tens of thousands
// of short lines.
void Sheet::writeDxfCode(long long value) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf - 2, value).ptr;
  *end++ = '\r';
  *end++ = '\n';
  dxf_.rdbuf()->sputn(buf, end - buf);
}

void Sheet::writeDxfString(std::string_view bytes) {
  std::streambuf* out = dxf_.rdbuf();
  out->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out->sputn("\r\n", 2);
}

void Sheet::writeDxfReal(double value) {
  real_.clear();
  appendFixed(real_, value, 5, 0);
  real_ += "\r\n";
  dxf_.rdbuf()->sputn(real_.data(), static_cast<std::streamsize>(real_.size()));
}

void Sheet::setViewOffset(double dx, double dy) {
  offset.dx = dx;
  offset.dy = dy;
}

void Sheet::selectLayer(std::string_view name) {
  pen.layer.assign(name);
  for (const Layer& layer : layers_.layers) {
    if (layer.name == name) {
      pen.colour = layer.colour;
      pen.thickness = layer.thickness;
      return;
    }
  }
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
  writeDxfString(toCp932(text));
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
  writeDxfString(toCp932(text));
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
