#include "output/layer_table.h"


#include "output/text_scanner.h"

namespace twall {

const Layer& LayerTable::layer(long long i) const {
  static const Layer kBlank;
  const auto kept = static_cast<long long>(layers.size());
  if (kept == 0 || i < 1) return kBlank;
  return layers[static_cast<std::size_t>((i <= kept ? i : kept) - 1)];
}

const Layer* LayerTable::find(std::string_view name) const {
  for (const Layer& l : layers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

const char* linetypeName(int code) {
  switch (code) {
    case 1: return "CONTINUOUS";
    case 2: return "HIDDEN";
    case 3: return "CENTER";
    case 4: return "PHANTOM";
    case 5: return "DOT";
    default: return "";
  }
}

LayerTable readLayerTable(std::string_view text) {
  TextScanner scan(text);
  LayerTable table;
  int count = 0;
  scan.beginPattern();
  scan.skipSpace();
  scan.readInt(count);
  scan.skipSpace();
  table.layerCount = count;
  for (long long i = 1; i <= table.layerCount; ++i) {
    const std::size_t before = scan.position();
    Layer layer;
    scan.beginPattern();
    scan.readInt(layer.colour);
    scan.skipSpace();
    scan.readInt(layer.linetypeCode);
    scan.skipSpace();
    scan.readDouble(layer.thickness);
    scan.skipSpace();
    scan.readWord(layer.name);
    scan.skipSpace();
    const bool stuck = scan.position() == before;
    table.layers.push_back(std::move(layer));
    // Nothing was consumed: every later layer reads the same from the same place.
    if (stuck) break;
  }
  return table;
}

}  // namespace twall
