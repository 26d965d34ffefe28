#pragma once

// A sheet drawn in memory: two string streams behind one Sheet, over the
// layer table of the bundled example, so a test can run a drawing step and
// read back the exact bytes of both files.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/layer_table.h"
#include "output/number_format.h"
#include "output/output_buffer.h"
#include "output/sheet.h"
#include "output/sheet_layout.h"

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

// "%W.Pf" of one value, as the drawing writes it.
inline std::string formatFixed(double value, int width, int precision) {
  std::string out;
  appendFixed(out, value, width, precision);
  return out;
}

// A point of a view, given in the view's own coordinates, as the script
// writes it on the sheet: "%5.0lf,%5.0lf" after the view's origin is added.
inline std::string scriptPoint(ViewOffset view, double x, double y) {
  return formatFixed(x + view.dx, 5, 0) + "," + formatFixed(y + view.dy, 5, 0);
}

// A script line of a command and points of one view, each point followed
// by a blank, as the drawing writes PLINE and qleader lines.
inline std::string scriptLine(const char* command, ViewOffset view,
                              std::initializer_list<Point> points) {
  std::string line = command;
  for (const Point& p : points) line += " " + scriptPoint(view, p.x, p.y);
  return line + " ";
}

inline WallDesign exampleDesign() { return readDesign(readFile(examplePath("tempoT.dat"))); }

inline LayerTable exampleLayers() { return readLayerTable(readFile(examplePath("GasouT.dat"))); }

// The wall the table tests work by hand: a stem 400 x 3000 on a footing
// 800 + 400 + 1600 wide and 500 thick, everything else 0.
inline WallDesign tableWall() {
  WallDesign d;
  d.stemThickness = 400;
  d.stemHeight = 3000;
  d.toeLength = 800;
  d.heelLength = 1600;
  d.footingThickness = 500;
  return d;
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

// One DXF entity as written: its name and its (group code, value) pairs.
struct DxfEntity {
  std::string type;
  std::vector<std::pair<std::string, std::string>> groups;

  bool has(const std::string& code) const {
    for (const auto& g : groups) {
      if (g.first == code) return true;
    }
    return false;
  }
  // The value of a group code, or "" when the entity has none.
  std::string get(const std::string& code) const {
    for (const auto& g : groups) {
      if (g.first == code) return g.second;
    }
    return "";
  }
  double real(const std::string& code) const { return std::stod(get(code)); }
};

// The entities of an entity section, each opened by its name and ended by
// the "0" that introduces the next record.
inline std::vector<DxfEntity> dxfEntities(const std::vector<std::string>& l) {
  std::vector<DxfEntity> out;
  std::size_t i = 0;
  while (i < l.size()) {
    DxfEntity e;
    e.type = l[i++];
    while (i + 1 < l.size() && l[i] != "0") {
      e.groups.emplace_back(l[i], l[i + 1]);
      i += 2;
    }
    ++i;
    out.push_back(std::move(e));
  }
  return out;
}

// One output file in memory, behind the buffer a Sheet writes to.
class MemoryFile {
 public:
  // Everything written so far.
  std::string str() const {
    buffer_.flush();
    return bytes_;
  }
  void str(const std::string& bytes) {
    buffer_.flush();
    bytes_ = bytes;
  }
  OutputBuffer& buffer() { return buffer_; }

 private:
  mutable std::string bytes_;
  mutable StringSink sink_{bytes_};
  mutable OutputBuffer buffer_{sink_};
};

struct MemorySheet {
  explicit MemorySheet(LayerTable table = exampleLayers())
      : layers(std::move(table)), sheet(dxf.buffer(), script.buffer(), layers) {}

  std::vector<std::string> dxfLines() const { return lines(dxf.str()); }
  std::vector<std::string> scriptLines() const { return lines(script.str()); }
  std::vector<DxfEntity> entities() const { return dxfEntities(dxfLines()); }
  void clear() {
    dxf.str("");
    script.str("");
  }

  MemoryFile dxf;
  MemoryFile script;
  LayerTable layers;
  Sheet sheet;
};

}  // namespace twall::testing
