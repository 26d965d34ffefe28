#include "output/layer_table.h"

#include <algorithm>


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

LayerTable readLayerTable(std::string_view text, std::uint64_t outputLimit) {
  TextScanner scan(text);
  LayerTable table;
  int count = 0;
  scan.beginPattern();
  scan.skipSpace();
  scan.readInt(count);
  scan.skipSpace();
  table.layerCount = count;
  // A layer takes at least seven bytes of the file, so no more can be kept
  // than the file has room for; reserving that once spares the copies of a
  // growing vector.
  if (count > 0) {
    table.layers.reserve(static_cast<std::size_t>(
        std::min<long long>(count, static_cast<long long>(text.size() / 7 + 1))));
  }
  std::uint64_t tableBytes = 0;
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
    tableBytes += kLayerRecordBytesBesidesName + layer.name.size() + 2;
    if (tableBytes > outputLimit) {
      table.pastOutputLimit = true;
      break;
    }
    const std::uint64_t recordBytes = kLayerRecordBytesBesidesName + layer.name.size() + 2;
    table.layers.push_back(std::move(layer));
    // Nothing was consumed: every later layer reads the same from the same
    // place, and is written as this one.
    if (stuck) {
      const double rest = static_cast<double>(table.layerCount - i) * static_cast<double>(recordBytes);
      if (static_cast<double>(tableBytes) + rest > static_cast<double>(outputLimit)) {
        table.pastOutputLimit = true;
      }
      break;
    }
  }
  return table;
}

}  // namespace twall
