#pragma once

#include "output/layer_table.h"
#include "output/sheet.h"

namespace twall {

// The TABLES section: opens it ("2" / "TABLES") and writes the LTYPE table.
void writeLinetypeTable(Sheet& sheet);
// The LAYER table, one record per announced layer of the layer file.
void writeLayerTable(Sheet& sheet, const LayerTable& table);
// The STYLE table: STANDARD and KANJI.
void writeStyleTable(Sheet& sheet);

}  // namespace twall
