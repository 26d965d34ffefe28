#include "output/layer_table.h"

#include <algorithm>
#include <climits>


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

namespace {

// Reads one value of a pattern through "read", noting where it stood. A
// value may stand behind white space; skipping it here first is what the
// value's own reading would do.
template <typename Read>
void traced(TextScanner& scan, LayerReading::Value* value, bool* stopped, std::uint32_t* stopAt,
            Read read) {
  scan.skipSpace();
  const std::size_t at = scan.position();
  const bool wasStopped = scan.stopped();
  if (!read()) {
    if (stopped != nullptr && !wasStopped) {
      *stopped = true;
      *stopAt = static_cast<std::uint32_t>(at);
    }
    return;
  }
  if (value != nullptr) {
    *value = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(scan.position() - at), true};
  }
}

}  // namespace

LayerTable readLayerTable(std::string_view text, std::uint64_t outputLimit,
                          LayerReading* reading) {
  if (reading != nullptr) *reading = LayerReading{};
  TextScanner scan(text);
  LayerTable table;
  int count = 0;
  scan.beginPattern();
  scan.skipSpace();
  traced(scan, reading ? &reading->count : nullptr, reading ? &reading->countStopped : nullptr,
         reading ? &reading->countStopAt : nullptr, [&] { return scan.readInt(count); });
  scan.skipSpace();
  table.layerCount = count;
  // A layer takes at least seven bytes of the file, so no more can be kept
  // than the file has room for; reserving that once spares the copies of a
  // growing vector.
  if (count > 0) {
    // Nor more than the LAYER table has room for.
    const auto fit = outputLimit / (kLayerRecordBytesBesidesName + 2) + 1;
    const auto room = static_cast<std::size_t>(std::min<long long>(
        {count, static_cast<long long>(text.size() / 7 + 1),
         static_cast<long long>(std::min<std::uint64_t>(fit, LLONG_MAX))}));
    table.layers.reserve(room);
    if (reading != nullptr) reading->layers.reserve(room);
  }
  std::uint64_t tableBytes = 0;
  for (long long i = 1; i <= table.layerCount; ++i) {
    const std::size_t before = scan.position();
    Layer layer;
    LayerReading::Line line;
    LayerReading::Line* const l = reading != nullptr ? &line : nullptr;
    auto value = [&](int k) { return l != nullptr ? &l->values[k] : nullptr; };
    bool* const stopped = l != nullptr ? &l->stopped : nullptr;
    std::uint32_t* const stopAt = l != nullptr ? &l->stopAt : nullptr;
    scan.beginPattern();
    traced(scan, value(0), stopped, stopAt, [&] { return scan.readInt(layer.colour); });
    scan.skipSpace();
    traced(scan, value(1), stopped, stopAt, [&] { return scan.readInt(layer.linetypeCode); });
    scan.skipSpace();
    traced(scan, value(2), stopped, stopAt, [&] { return scan.readDouble(layer.thickness); });
    scan.skipSpace();
    traced(scan, value(3), stopped, stopAt, [&] { return scan.readWord(layer.name); });
    scan.skipSpace();
    const bool stuck = scan.position() == before;
    tableBytes += kLayerRecordBytesBesidesName + layer.name.size() + 2;
    if (tableBytes > outputLimit) {
      table.pastOutputLimit = true;
      break;
    }
    const std::uint64_t recordBytes = kLayerRecordBytesBesidesName + layer.name.size() + 2;
    table.layers.push_back(std::move(layer));
    if (reading != nullptr) reading->layers.push_back(line);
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
  if (reading != nullptr) reading->end = scan.position();
  return table;
}

}  // namespace twall
