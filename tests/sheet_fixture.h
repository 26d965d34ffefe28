#pragma once

// A sheet drawn in memory: two string streams behind one Sheet, over the
// layer table of the bundled example, so a test can run a drawing step and
// read back the exact bytes of both files.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/bar_list.h"
#include "driver/wall_design.h"
#include "output/layer_table.h"
#include "output/sheet.h"

namespace twall::testing {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string examplePath(const std::string& file) {
  return std::string(TWALL_SOURCE_DIR) + "/examples/basic/" + file;
}

inline WallDesign exampleDesign() {
  std::istringstream in(readFile(examplePath("tempoT.dat")));
  return readDesign(in);
}

inline LayerTable exampleLayers() {
  std::istringstream in(readFile(examplePath("GasouT.dat")));
  return readLayerTable(in);
}

// Splits a file into its lines, without their CR LF.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

struct MemorySheet {
  explicit MemorySheet(LayerTable table = exampleLayers())
      : layers(std::move(table)), sheet(dxf, script, layers) {}

  std::vector<std::string> dxfLines() const { return lines(dxf.str()); }
  std::vector<std::string> scriptLines() const { return lines(script.str()); }
  void clear() {
    dxf.str("");
    script.str("");
  }

  std::ostringstream dxf;
  std::ostringstream script;
  LayerTable layers;
  Sheet sheet;
};

}  // namespace twall::testing
