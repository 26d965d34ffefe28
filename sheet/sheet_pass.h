#pragma once

// sheet/: the whole sheet in one pass: the DXF head and tables, the size and
// value limits, the three pictures in order, the DXF tail; and the refusals
// that leave a design without a complete sheet.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/bar_list.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "details/table_values.h"
#include "output/layer_table.h"
#include "output/output_buffer.h"

namespace twall {

// Why a design gets no complete sheet.
enum class Refusal {
  None,
  Width,   // toe + stem + heel over 2500 (5000 at 1:100)
  Height,  // footing + stem over 3500 (7000 at 1:100)
  Values,  // a number of the design outside -1000000 ... 1000000
  Output,  // a file would grow past its limit
};

// The console line of a refusal, in UTF-8; "" for None.
const char* refusalMessage(Refusal refusal);

struct DrawOptions {
  // A HEADER section that names the code page, for readers that need it.
  bool header = false;
  // The scale of the sheet, and with it the limits of the wall it takes.
  SheetScale scale = SheetScale::OneTo50;
};

// What a drawing pass leaves beside the two files.
struct SheetPass {
  Refusal refusal = Refusal::None;
  // The head and the tables fitted, up to the opening of the entity
  // section: an output refusal without it comes from the layer file alone.
  bool tablesWritten = false;
  // Layers the drawing selected that the layer file does not define.
  std::vector<std::string> undefinedLayers;
  // The entities the DXF file holds.
  long long entities = 0;
  // The bar list as the views left it and the texts the three tables
  // printed; complete only when the sheet was drawn without a refusal.
  BarList bars;
  TableValues tables;
  // The design as the drawings left it: both tie diameters set to 13.
  WallDesign drawn;
  // The paper factor the sheet was drawn at: 1 at 1:50, 2 at 1:100.
  int paper = 1;
};

// Draws the whole sheet into two buffers: DXF head and tables, the size and
// value limits, the three drawings, the DXF tail. On a size or value
// refusal the DXF ends after the opening of the entity section; on an
// output refusal the buffers hold whatever came before it, and the caller
// empties its files. Both buffers are flushed unless the output limit was hit.
SheetPass drawSheet(const WallDesign& design, const LayerTable& layers, OutputBuffer& dxf,
                    OutputBuffer& script, const DrawOptions& options = {});

// The same from the bytes of the two input files.
SheetPass drawSheet(std::string_view designText, std::string_view layersText, OutputBuffer& dxf,
                    OutputBuffer& script, const DrawOptions& options = {});

// A pass that draws the sheet into buffers that count and keep nothing,
// for what the pass leaves (the bars, the tables, a refusal) and the bytes
// each file would have taken.
struct CountedPass {
  SheetPass pass;
  std::uint64_t dxfBytes = 0;
  std::uint64_t scriptBytes = 0;
};
CountedPass countSheet(const WallDesign& design, const LayerTable& layers,
                       std::uint64_t limit = kOutputLimit, const DrawOptions& options = {});
CountedPass countSheet(std::string_view designText, std::string_view layersText,
                       std::uint64_t limit = kOutputLimit, const DrawOptions& options = {});

}  // namespace twall
