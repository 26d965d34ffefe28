#pragma once

#include "output/dxf_tags.h"
#include "output/layer_table.h"

namespace twall {

// The HEADER section some readers need to know the code page: AC1009, ANSI_932.
void writeHeaderSection(DxfTags& dxf);
// The TABLES section: opens it ("2" / "TABLES") after the driver's
// "0" / "SECTION", and writes the LTYPE table.
void writeLinetypeTable(DxfTags& dxf);
// The LAYER table, one record per announced layer of the layer file.
void writeLayerTable(DxfTags& dxf, const LayerTable& table);
// The STYLE table: STANDARD and KANJI.
void writeStyleTable(DxfTags& dxf);
// Ends the TABLES section and opens ENTITIES, with the code 0 of its
// first record; the last record's code 0 then opens the section's end.
void openEntitiesSection(DxfTags& dxf);
void closeEntitiesSection(DxfTags& dxf);

}  // namespace twall
