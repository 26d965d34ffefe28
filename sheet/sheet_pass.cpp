/*
 * Runs one drawing pass that turns a wall design and a layer table into DXF and script output, and
 * reports the outcome in a SheetPass. The text overloads parse their input and hand over to the
 * overloads taking structures. Size and value limits are checked after the DXF tables and before
 * the first drawing, while the output limit can end the pass at any write by an exception.
 * countSheet runs the same pass into a sink that keeps nothing, so its byte counts come from the
 * real drawing code.
 */
#include "sheet/sheet_pass.h"

#include "arrangement/rebar_arrangement.h"
#include "design/bar_list.h"
#include "design/design_fields.h"
#include "design/rebar_rules.h"
#include "details/bar_details.h"
#include "output/dxf_tables.h"
#include "output/sheet.h"
#include "section/cross_section.h"

namespace twall {

const char* refusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "";
    case Refusal::Width: return "幅の制限を超えています。";
    case Refusal::Height: return "高さの制限を超えています。";
    case Refusal::Values: return "入力値の制限を超えています。";
    case Refusal::Output: return "出力の制限を超えています。";
  }
  return "";
}

namespace {

// The first limit exceeded is the one reported, so a design both too wide and too high is refused
// for its width.
Refusal limitRefusal(const WallDesign& design, const LayerTable& layers, int paper) {
  if (exceedsWidthLimit(design, paper)) return Refusal::Width;
  if (exceedsHeightLimit(design, paper)) return Refusal::Height;
  if (!withinValueBound(design) || !withinValueBound(layers)) return Refusal::Values;
  return Refusal::None;
}

void drawWholeSheet(Sheet& sheet, const WallDesign& read, const LayerTable& layers,
                    const DrawOptions& options, SheetPass& pass) {
  DxfTags& dxf = sheet.dxf();
  if (options.header) writeHeaderSection(dxf);
  dxf.tag(0, "SECTION");
  writeLinetypeTable(dxf);
  writeLayerTable(dxf, layers);
  writeStyleTable(dxf);
  openEntitiesSection(dxf);
  pass.tablesWritten = true;
  // The factor has to be set before the limits are checked and anything is drawn, since both work
  // with it; a factor of 50 gives a linetype scale of 500.
  sheet.paper = paperFactor(options.scale, read);
  pass.paper = sheet.paper;
  dxf.setLinetypeScale(10.0 * sheet.paper);
  pass.refusal = limitRefusal(read, layers, sheet.paper);
  // The tables are already written by now and drawSheet still flushes them, so pass.refusal is
  // what tells this output from a full drawing.
  if (pass.refusal != Refusal::None) return;

  // The drawings set the two tie diameters in their own copy of the design.
  WallDesign& design = pass.drawn;
  design = read;
  BarList& bars = pass.bars;
  // The steps share one design and one bar list, and the section steps write entries and the S1
  // diameter into them, so the order counts.
  drawCrossSection(sheet, design, bars);
  drawRebarArrangement(sheet, design, bars);
  drawBarDetailsAndTables(sheet, design, bars, &pass.tables);

  closeEntitiesSection(dxf);
}

}  // namespace

SheetPass drawSheet(const WallDesign& design, const LayerTable& layers, OutputBuffer& dxf,
                    OutputBuffer& script, const DrawOptions& options) {
  SheetPass pass;
  Sheet sheet(dxf, script, layers);
  if (layers.pastOutputLimit) {
    // The LAYER table alone would not fit: nothing need be written to know it.
    pass.refusal = Refusal::Output;
    return pass;
  }
  try {
    drawWholeSheet(sheet, design, layers, options, pass);
  } catch (const OutputLimitExceeded&) {
    pass.refusal = Refusal::Output;
  }
  // Read after the catch, so a pass cut short by the output limit still reports what it reached.
  pass.undefinedLayers = sheet.undefinedLayers();
  pass.entities = sheet.dxf().entityCount();
  if (pass.refusal != Refusal::Output) {
    dxf.flush();
    script.flush();
  }
  return pass;
}

SheetPass drawSheet(std::string_view designText, std::string_view layersText, OutputBuffer& dxf,
                    OutputBuffer& script, const DrawOptions& options) {
  const LayerTable layers = readLayerTable(layersText, dxf.limit());
  const WallDesign design = readDesign(designText);
  return drawSheet(design, layers, dxf, script, options);
}

CountedPass countSheet(const WallDesign& design, const LayerTable& layers, std::uint64_t limit,
                       const DrawOptions& options) {
  NullSink nowhere;
  OutputBuffer dxf(nowhere, limit), script(nowhere, limit);
  CountedPass counted;
  counted.pass = drawSheet(design, layers, dxf, script, options);
  // After an Output refusal this is not the size of the whole sheet, because the pass stopped
  // early.
  counted.dxfBytes = dxf.bytes();
  counted.scriptBytes = script.bytes();
  return counted;
}

CountedPass countSheet(std::string_view designText, std::string_view layersText,
                       std::uint64_t limit, const DrawOptions& options) {
  const LayerTable layers = readLayerTable(layersText, limit);
  return countSheet(readDesign(designText), layers, limit, options);
}

}  // namespace twall
