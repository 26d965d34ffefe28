#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace twall {

// One line of the layer file: colour, linetype code, thickness and name.
// The name is kept as the bytes that stand in the file.
struct Layer {
  int colour = 0;
  int linetypeCode = 0;
  double thickness = 0.0;
  std::string name;
};

// The layers of GasouT.dat. Every announced layer is written to the LAYER
// table. Once the file can no longer be read, all further announced layers
// come out alike, so only the layers up to that point are kept: layer i for
// i beyond layers.size() is the last kept one.
struct LayerTable {
  long long layerCount = 0;
  std::vector<Layer> layers;
  // Reading stopped because the LAYER table alone would take the DXF file
  // past its limit: the run cannot but be refused, and the rest of the
  // file need not be held in memory.
  bool pastOutputLimit = false;

  const Layer& layer(long long i) const;  // 1-based, i <= layerCount
  // The first layer of that name, or nullptr.
  const Layer* find(std::string_view name) const;
};

// Where the values of the layer file were found, as the reader met them.
// A layer file may hold a million layers, so a line's record is kept small:
// offsets in 32 bits, as no input file is near 4 GiB.
struct LayerReading {
  struct Value {
    std::uint32_t offset = 0;  // first byte of the value
    std::uint32_t length = 0;
    bool read = false;
  };
  // One layer's line: colour, linetype code, thickness, name.
  struct Line {
    Value values[4];
    std::uint32_t stopAt = 0;  // where the value that could not be read was expected
    bool stopped = false;      // a value could not be read
  };

  Value count;
  bool countStopped = false;
  std::uint32_t countStopAt = 0;
  std::vector<Line> layers;  // one per layer kept, as LayerTable::layers
  std::size_t end = 0;       // where reading ended
};

// Reads the layer file: " %d\n" once, then "%d %d %lf %s\n" per layer.
// Stops once the layers read would take more than outputLimit bytes in
// the LAYER table. With "reading", also says where each value stood.
LayerTable readLayerTable(std::string_view text, std::uint64_t outputLimit = UINT64_MAX,
                          LayerReading* reading = nullptr);

// The fewest bytes the LAYER table gives one layer: its fixed lines, the
// shortest linetype name and one digit of colour, and its name.
constexpr std::uint64_t kLayerRecordBytesBesidesName = 35;

// The DXF linetype names of codes 1 to 5; an empty view for any other code.
const char* linetypeName(int code);

}  // namespace twall
