/*
 * Writes everything in the DXF file that surrounds the entities, as tag pairs through one DxfTags.
 * The linetype table expects a section already begun and names it TABLES; the layer and style
 * tables follow before openEntitiesSection closes it. From there a lone code 0 always waits for
 * its value, which the next entity head or the closing ENDSEC supplies.
 */
#include "output/dxf_tables.h"

#include "output/cp932.h"

namespace twall {

namespace {

// Positive elements are dashes, negative ones gaps, and totalLength is their sum without signs:
// for CENTER 31.75 + 6.35 + 6.35 + 6.35 = 50.8. Only the first elementCount elements are written.
struct Linetype {
  const char* name;
  const char* description;
  int elementCount;
  double totalLength;
  double elements[6];
};

constexpr Linetype kLinetypes[] = {
    {"CONTINUOUS", "実線", 0, 1.0, {}},
    {"HIDDEN", "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2, 9.525, {6.35, -3.175}},
    {"CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____", 4, 50.8, {31.75, -6.35, 6.35, -6.35}},
    {"PHANTOM", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", 6, 63.5,
     {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}},
    {"DOT", ".............................................", 2, 10.0, {5.0, -5.0}},
};

}  // namespace

void writeHeaderSection(DxfTags& dxf) {
  dxf.tag(0, "SECTION");
  dxf.tag(2, "HEADER");
  dxf.tag(9, "$ACADVER");
  dxf.tag(1, "AC1009");
  dxf.tag(9, "$DWGCODEPAGE");
  dxf.tag(3, "ANSI_932");
  dxf.tag(0, "ENDSEC");
}

void writeLinetypeTable(DxfTags& dxf) {
  dxf.tag(2, "TABLES");
  dxf.tag(0, "TABLE");
  dxf.tag(2, "LTYPE");
  // Must equal the number of rows in kLinetypes; nothing derives it.
  dxf.tag(70, 5);
  for (const Linetype& t : kLinetypes) {
    dxf.tag(0, "LTYPE");
    dxf.tag(2, t.name);
    dxf.tag(70, 64);
    dxf.textTag(3, t.description);
    dxf.tag(72, 65);
    dxf.tag(73, t.elementCount);
    dxf.tag(40, t.totalLength);
    for (int e = 0; e < t.elementCount; ++e) dxf.tag(49, t.elements[e]);
  }
  dxf.tag(0, "ENDTAB");
}

void writeLayerTable(DxfTags& dxf, const LayerTable& table) {
  dxf.tag(0, "TABLE");
  dxf.tag(2, "LAYER");
  dxf.tag(70, 16);
  // A code outside 1 to 5 takes the linetype written for the layer before;
  // the first layer then falls back to CONTINUOUS.
  const char* previous = "CONTINUOUS";
  // Past the last kept layer, layer(i) repeats that one, so each announced layer still gets its
  // record.
  for (long long i = 1; i <= table.layerCount; ++i) {
    const Layer& layer = table.layer(i);
    const char* name = linetypeName(layer.linetypeCode);
    if (*name == '\0') name = previous;
    // Linetype codes 9, 2, 7, 3 come out as CONTINUOUS, HIDDEN, HIDDEN, CENTER.
    previous = name;
    // The reader counts at least kLayerRecordBytesBesidesName bytes for
    // these lines besides the name's: keep the two in step.
    dxf.tag(0, "LAYER");
    dxf.tag(2, layer.name);
    dxf.tag(70, 0);
    dxf.tag(62, layer.colour);
    dxf.tag(6, name);
  }
  dxf.tag(0, "ENDTAB");
}

void writeStyleTable(DxfTags& dxf) {
  dxf.tag(0, "TABLE");
  dxf.tag(2, "STYLE");
  dxf.tag(70, 2);
  const char* const styles[][2] = {{"STANDARD", ""}, {"KANJI", "BIGFONT"}};
  for (const auto& style : styles) {
    dxf.tag(0, "STYLE");
    dxf.tag(2, style[0]);
    dxf.tag(70, 0);
    // The decimal point picks the overload for reals, which pads to five columns; a plain 0 would
    // go out as a single digit.
    dxf.tag(40, 0.0);
    dxf.tag(41, 1.0);
    dxf.tag(50, 0.0);
    dxf.tag(71, 0);
    dxf.tag(42, 0.2);
    dxf.tag(3, "TXT");
    dxf.tag(4, style[1]);
  }
  dxf.tag(0, "ENDTAB");
}

void openEntitiesSection(DxfTags& dxf) {
  dxf.tag(0, "ENDSEC");
  dxf.tag(0, "SECTION");
  dxf.tag(2, "ENTITIES");
  dxf.endRecord();
}

void closeEntitiesSection(DxfTags& dxf) {
  // The value alone, since the last endRecord() has written its code; a full tag here would shift
  // every pair after it.
  dxf.recordName("ENDSEC");
  dxf.tag(0, "EOF");
}

}  // namespace twall
