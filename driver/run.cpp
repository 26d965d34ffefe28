#include "driver/run.h"

#include <fstream>
#include <ostream>

#include "arrangement/rebar_arrangement.h"
#include "details/bar_details.h"
#include "design/bar_list.h"
#include "design/wall_design.h"
#include "output/cp932.h"
#include "output/dxf_tables.h"
#include "output/layer_table.h"
#include "output/sheet.h"
#include "section/cross_section.h"

namespace twall {

namespace {

void writeMessage(std::ostream& console, const char* utf8) {
  console << toCp932(utf8) << "\r\n";
  console.flush();
}

}  // namespace

int drawSheet(std::istream& designIn, std::istream& layersIn, std::ostream& dxf,
              std::ostream& script, std::ostream& console) {
  const LayerTable layers = readLayerTable(layersIn);
  Sheet sheet(dxf, script, layers);
  sheet.writeDxfCode(0);
  sheet.writeDxfString("SECTION");
  writeLinetypeTable(sheet);
  writeLayerTable(sheet, layers);
  writeStyleTable(sheet);
  for (const char* line : {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0"}) {
    sheet.writeDxfString(line);
  }

  WallDesign design = readDesign(designIn);
  if (design.toeLength + design.stemThickness + design.heelLength > 2500) {
    writeMessage(console, "幅の制限を超えています。");
    return kExitLimit;
  }
  if (design.footingThickness + design.stemHeight > 3500) {
    writeMessage(console, "高さの制限を超えています。");
    return kExitLimit;
  }

  BarList bars;
  drawCrossSection(sheet, design, bars);
  drawRebarArrangement(sheet, design, bars);
  drawBarDetailsAndTables(sheet, design, bars);

  for (const char* line : {"ENDSEC", "0", "EOF"}) sheet.writeDxfString(line);
  return kExitOk;
}

int runInDirectory(std::ostream& console) {
  auto cannotOpen = [&](const char* name) {
    console << "can't create " << name << "\r\n";
    console.flush();
  };
  std::ofstream dxf("Twall.dxf", std::ios::binary | std::ios::trunc);
  if (!dxf) {
    cannotOpen("Twall.dxf");
    return 1;
  }
  std::ofstream script("tempoT.scr", std::ios::binary | std::ios::trunc);
  if (!script) {
    cannotOpen("tempoT.scr");
    return 2;
  }
  std::ifstream design("tempoT.dat", std::ios::binary);
  if (!design) {
    cannotOpen("tempoT.dat");
    return 3;
  }
  std::ifstream layers("GasouT.dat", std::ios::binary);
  if (!layers) {
    cannotOpen("GasouT.dat");
    return 4;
  }
  return drawSheet(design, layers, dxf, script, console);
}

}  // namespace twall
