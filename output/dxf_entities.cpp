// The pen, the view offset and the DXF entity records.
#include <algorithm>
#include <cmath>

#include "output/sheet.h"
#include "output/sheet_layout.h"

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
    : pi(std::atan(1.0) * 4), tags_(dxf), script_(script), layers_(layers) {}

ViewOffset Sheet::wallView(ViewOffset place) const { return layout::onSheet(place, paper); }

ViewOffset Sheet::paperView(ViewOffset place) const {
  ViewOffset at = wallView(place);
  at.scale = paper;
  return at;
}

void Sheet::selectLayer(std::string_view name) {
  pen.layer.assign(name);
  const Layer* layer = nullptr;
  auto known = std::find_if(selected_.begin(), selected_.end(),
                            [name](const std::pair<std::string, const Layer*>& s) { return s.first == name; });
  if (known != selected_.end()) {
    layer = known->second;
  } else {
    layer = layers_.find(name);
    // A name missing from the table is remembered too, as nullptr, so later calls skip the search.
    selected_.emplace_back(name, layer);
  }
  if (layer != nullptr) {
    pen.colour = layer->colour;
    pen.thickness = layer->thickness;
    return;
  }
  // An unknown layer leaves the pen with the colour and thickness it had; its name is noted once,
  // in order of first use.
  for (const std::string& seen : undefinedLayers_) {
    if (seen == name) return;
  }
  undefinedLayers_.emplace_back(name);
}

// Colour and thickness come from the caller, not from the layer table. A colour name not in
// kColourNames leaves the pen's colour as it was.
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

// The points go out as given, so the caller applies the view offset first, as drawLeaderLines does
// with placed().
void Sheet::writeDxfLine(const Pen& drawnWith, Point from, Point to) {
  tags_.entityHead(Entity::Line, drawnWith);
  tags_.point(10, from);
  tags_.point(11, to);
  tags_.endRecord();
}

void Sheet::writeDxfText(const Pen& drawnWith, const TextLook& look, std::string_view text,
                         Point at) {
  tags_.entityHead(Entity::Text, drawnWith);
  tags_.point(10, at);
  tags_.tag(40, look.height);
  // Group 51 slants the letters; writeDxfAlignedText uses group 50, which turns the whole text.
  tags_.tag(51, look.angle);
  tags_.textTag(1, text);
  tags_.tag(41, look.widthFactor);
  tags_.endRecord();
}

void Sheet::writeDxfAlignedText(const Pen& drawnWith, const TextLook& look, std::string_view text,
                                Point first, Point second) {
  tags_.entityHead(Entity::Text, drawnWith);
  tags_.point(10, first);
  tags_.point(11, second);
  tags_.tag(40, look.height);
  tags_.tag(41, look.widthFactor);
  tags_.tag(50, look.angle);
  tags_.textTag(1, text);
  tags_.tag(7, look.style);
  // With 72 at 0 a reader starts the text at the first point and does not use the second.
  tags_.tag(72, 0);
  tags_.endRecord();
}

void Sheet::writeDxfCircle(const Pen& drawnWith, Point centre, double radius) {
  tags_.entityHead(Entity::Circle, drawnWith);
  tags_.point(10, centre);
  tags_.tag(40, radius);
  tags_.endRecord();
}

// The circles differ only in their radius: the rest is formatted once.
void Sheet::writeDxfDot(const Pen& drawnWith, Point centre, int size) {
  if (size < 1) return;
  DxfTags& ring = tags_.shared();
  ring.entityHead(Entity::Circle, drawnWith);
  ring.point(10, centre);
  // Rings at half-unit steps make up the dot: size 4 gives radii 0.5, 1, 1.5 and 2. The counter is
  // wider than size, so stepping past the greatest int cannot overflow.
  for (long long i = 1; i <= size; ++i) {
    tags_.writeShared();
    tags_.tag(40, static_cast<double>(i) * 0.5);
    tags_.endRecord();
  }
}

}  // namespace twall
