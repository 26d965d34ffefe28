#include "output/dxf_tables.h"

#include "output/cp932.h"

namespace twall {

namespace {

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

void writeLinetypeTable(Sheet& sheet) {
  sheet.writeDxfCode(2);
  sheet.writeDxfString("TABLES");
  sheet.writeDxfCode(0);
  sheet.writeDxfString("TABLE");
  sheet.writeDxfCode(2);
  sheet.writeDxfString("LTYPE");
  sheet.writeDxfCode(70);
  sheet.writeDxfCode(5);
  sheet.writeDxfCode(0);
  for (const Linetype& t : kLinetypes) {
    sheet.writeDxfString("LTYPE");
    sheet.writeDxfCode(2);
    sheet.writeDxfString(t.name);
    sheet.writeDxfCode(70);
    sheet.writeDxfCode(64);
    sheet.writeDxfCode(3);
    sheet.writeDxfString(toCp932(t.description));
    sheet.writeDxfCode(72);
    sheet.writeDxfCode(65);
    sheet.writeDxfCode(73);
    sheet.writeDxfCode(t.elementCount);
    sheet.writeDxfCode(40);
    sheet.writeDxfReal(t.totalLength);
    for (int e = 0; e < t.elementCount; ++e) {
      sheet.writeDxfCode(49);
      sheet.writeDxfReal(t.elements[e]);
    }
    sheet.writeDxfCode(0);
  }
  sheet.writeDxfString("ENDTAB");
}

void writeLayerTable(Sheet& sheet, const LayerTable& table) {
  sheet.writeDxfCode(0);
  sheet.writeDxfString("TABLE");
  sheet.writeDxfCode(2);
  sheet.writeDxfString("LAYER");
  sheet.writeDxfCode(70);
  sheet.writeDxfCode(16);
  sheet.writeDxfCode(0);
  // A code outside 1 to 5 takes the linetype written for the layer before;
  // the first layer then falls back to CONTINUOUS.
  const char* previous = "CONTINUOUS";
  for (long long i = 1; i <= table.layerCount; ++i) {
    const Layer& layer = table.layer(i);
    const char* name = linetypeName(layer.linetypeCode);
    if (*name == '\0') name = previous;
    previous = name;
    // The reader counts at least kLayerRecordBytesBesidesName bytes for
    // these lines besides the name's: keep the two in step.
    sheet.writeDxfString("LAYER");
    sheet.writeDxfCode(2);
    sheet.writeDxfString(layer.name);
    sheet.writeDxfCode(70);
    sheet.writeDxfCode(0);
    sheet.writeDxfCode(62);
    sheet.writeDxfCode(layer.colour);
    sheet.writeDxfCode(6);
    sheet.writeDxfString(name);
    sheet.writeDxfCode(0);
  }
  sheet.writeDxfString("ENDTAB");
}

void writeStyleTable(Sheet& sheet) {
  sheet.writeDxfCode(0);
  sheet.writeDxfString("TABLE");
  sheet.writeDxfCode(2);
  sheet.writeDxfString("STYLE");
  sheet.writeDxfCode(70);
  sheet.writeDxfCode(2);
  sheet.writeDxfCode(0);
  const char* const styles[][2] = {{"STANDARD", ""}, {"KANJI", "BIGFONT"}};
  for (const auto& style : styles) {
    sheet.writeDxfString("STYLE");
    sheet.writeDxfCode(2);
    sheet.writeDxfString(style[0]);
    sheet.writeDxfCode(70);
    sheet.writeDxfCode(0);
    sheet.writeDxfCode(40);
    sheet.writeDxfReal(0.0);
    sheet.writeDxfCode(41);
    sheet.writeDxfReal(1.0);
    sheet.writeDxfCode(50);
    sheet.writeDxfReal(0.0);
    sheet.writeDxfCode(71);
    sheet.writeDxfCode(0);
    sheet.writeDxfCode(42);
    sheet.writeDxfReal(0.2);
    sheet.writeDxfCode(3);
    sheet.writeDxfString("TXT");
    sheet.writeDxfCode(4);
    sheet.writeDxfString(style[1]);
    sheet.writeDxfCode(0);
  }
  sheet.writeDxfString("ENDTAB");
}

}  // namespace twall
