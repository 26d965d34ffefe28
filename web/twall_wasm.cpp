// The browser editor's one door into the program: plain bytes in, plain
// bytes and JSON out. The page fills input slots, calls one function, and
// reads the parts of the answer until its next call. Every number, drawing,
// finding and conversion is the program's own; nothing here draws or reads
// a file a second way.

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "design/wall_design.h"
#include "checker/check.h"
#include "checker/fix.h"
#include "driver/quantities.h"
#include "driver/run.h"
#include "model/ifc_file.h"
#include "model/model_view.h"
#include "model/wall_model.h"
#include "output/cp932.h"
#include "output/json.h"
#include "output/layer_table.h"
#include "output/svg_sheet.h"
#include "output/text_scanner.h"
#include "paper/pdf_sheet.h"

namespace {

using namespace twall;

// What the page hands over, and what a call leaves for it, each slot and
// part under the name the page knows it by: the one numbering of both
// sides, which twall_interface hands to the page and its workers.
#define TWALL_INPUTS(X)    \
  X(kDesignText, "design") \
  X(kLayersText, "layers") \
  X(kText, "text")         \
  X(kName, "name")
#define TWALL_PARTS(X)                                                                       \
  X(kSummary, "summary")             /* JSON: status, message, entities, undefined layers */ \
  X(kDxf, "dxf")                     /* Twall.dxf as the bare program writes it */           \
  X(kScript, "script")               /* tempoT.scr */                                        \
  X(kSvg, "svg")                     /* the sheet, or empty when refused or too big */       \
  X(kQuantitiesCsv, "quantitiesCsv") /* the quantities as twall quantities writes them */    \
  X(kFindings, "findings")           /* JSON list of the checker's findings */               \
  X(kJson, "json")                   /* JSON of the reading functions */                     \
  X(kBytes, "bytes")                 /* bytes of the conversions */                          \
  X(kSvgStyle, "svgStyle")           /* the style sheet of the SVG, taken out of it */       \
  X(kFixedDesign, "fixedDesign")     /* tempoT.dat as check --fix would write it */          \
  X(kFixedLayers, "fixedLayers")     /* GasouT.dat as check --fix would write it */          \
  X(kFixes, "fixes")                 /* JSON list of what check --fix would mend */
// The parts of twall_model, the 3D view's and the IFC download's.
#define TWALL_MODEL_PARTS(X)                                                                 \
  X(kModelIfc, "ifc")       /* Twall.ifc as twall ifc writes it */                           \
  X(kModelJson, "json")     /* the concrete and the marks, as modelViewJson writes them */   \
  X(kModelPlaces, "places") /* the places of the bars, packed floats */

#define TWALL_ENUMERATOR(name, key) name,
enum Input { TWALL_INPUTS(TWALL_ENUMERATOR) kInputCount };
enum Part { TWALL_PARTS(TWALL_ENUMERATOR) kPartCount };
enum ModelPart { TWALL_MODEL_PARTS(TWALL_ENUMERATOR) kModelPartCount };

std::string inputs[kInputCount];
std::string parts[kPartCount];

std::string_view input(int slot) { return inputs[slot]; }

// The scale the page chose for the sheet, kept with its design: every call
// after twall_scale draws, checks and models at it.
SheetScale chosenScale = SheetScale::OneTo50;

DrawOptions chosenOptions() {
  DrawOptions options;
  options.scale = chosenScale;
  return options;
}

// The kind of refusal, for a page that words it in its own language; the
// message beside it is the program's own console line.
const char* refusalKind(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return nullptr;
    case Refusal::Width: return "width";
    case Refusal::Height: return "height";
    case Refusal::Values: return "values";
    case Refusal::Output: return "output";
  }
  return nullptr;
}

std::string summaryJson(const MemoryRun& run, long long entities) {
  std::string out = "{\"status\": " + std::to_string(run.status) + ", \"message\": ";
  appendJsonString(out, run.message);
  out += ", \"refusal\": ";
  const char* refusal = refusalKind(run.pass.refusal);
  if (refusal != nullptr) appendJsonString(out, refusal);
  else out += "null";
  out += ", \"entities\": " + std::to_string(entities) +
         ", \"paper\": " + std::to_string(run.pass.paper) + ", \"undefinedLayers\": [";
  for (std::size_t i = 0; i < run.pass.undefinedLayers.size(); ++i) {
    if (i > 0) out += ", ";
    appendJsonString(out, cp932ToUtf8(run.pass.undefinedLayers[i]));
  }
  out += "]}";
  return out;
}

void appendSpan(std::string& out, const LayerReading::Value& v, std::string_view text) {
  out += "{\"read\": ";
  out += v.read ? "true" : "false";
  if (v.read) {
    out += ", \"offset\": " + std::to_string(v.offset) + ", \"length\": " + std::to_string(v.length) +
           ", \"text\": ";
    appendJsonString(out, cp932ToUtf8(text.substr(v.offset, v.length)));
  }
  out += '}';
}

// The page admits no inline style sheet (its content security policy has
// no 'unsafe-inline'), and the parser that reads the SVG would report the
// picture's own: it is taken out here and given to the page apart, which
// applies it through the style-sheet object model.
void takeStyleSheet(std::string& svg, std::string& style) {
  style.clear();
  const std::size_t open = svg.find("<style>");
  if (open == std::string::npos) return;
  const std::size_t close = svg.find("</style>", open);
  if (close == std::string::npos) return;
  const std::size_t start = open + 7;
  style.assign(svg, start, close - start);
  std::size_t end = close + 8;
  if (end < svg.size() && svg[end] == '\n') ++end;
  svg.erase(open, end - open);
}

}  // namespace

extern "C" {

// 0 the sheet at 1:50, 1 at 1:100, 2 at 1:50 for a wall within its limits and
// else at 1:100, for every call that follows, in this module.
EMSCRIPTEN_KEEPALIVE void twall_scale(int scale) {
  chosenScale = scale == 1 ? SheetScale::OneTo100 : scale == 2 ? SheetScale::Fit : SheetScale::OneTo50;
}

// A buffer of "size" bytes for input slot "slot", for the page to fill.
EMSCRIPTEN_KEEPALIVE char* twall_input(int slot, int size) {
  std::string& s = inputs[slot];
  s.assign(static_cast<std::size_t>(size), '\0');
  return s.data();
}

EMSCRIPTEN_KEEPALIVE const char* twall_part(int part) { return parts[part].data(); }
EMSCRIPTEN_KEEPALIVE int twall_part_size(int part) { return static_cast<int>(parts[part].size()); }

// The whole run over the two files, as the bare program makes it, and what
// the page shows of it: the sheet as SVG when it has at most maxEntities
// entities, the quantities, the findings. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int twall_run(int english, int maxEntities) {
  for (std::string& p : parts) p.clear();
  MemoryRun run = runInMemory(input(kDesignText), input(kLayersText), chosenOptions());
  const long long entities = run.status == kExitOk ? run.pass.entities : 0;
  if (run.status == kExitOk) {
    if (entities <= maxEntities) {
      writeSvgSheet(run.dxf, parts[kSvg]);
      takeStyleSheet(parts[kSvg], parts[kSvgStyle]);
    }
    parts[kQuantitiesCsv] = quantitiesCsv(run.pass);
  }
  parts[kFindings] = checkFindingsJson(input(kDesignText), input(kLayersText), english ? "en" : "ja",
                                       chosenScale);
  parts[kSummary] = summaryJson(run, entities);
  parts[kDxf] = std::move(run.dxf);
  parts[kScript] = std::move(run.script);
  return run.status;
}

// Only the two files, with or without the code-page header, for a download.
EMSCRIPTEN_KEEPALIVE int twall_draw(int header) {
  for (std::string& p : parts) p.clear();
  DrawOptions options = chosenOptions();
  options.header = header != 0;
  MemoryRun run = runInMemory(input(kDesignText), input(kLayersText), options);
  parts[kSummary] = summaryJson(run, 0);
  parts[kDxf] = std::move(run.dxf);
  parts[kScript] = std::move(run.script);
  return run.status;
}

// The whole sheet as twall svg writes it, for a download; empty when the
// design is refused. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int twall_svg() {
  for (std::string& p : parts) p.clear();
  const MemoryRun run = runInMemory(input(kDesignText), input(kLayersText), chosenOptions());
  if (run.status == kExitOk) writeSvgSheet(run.dxf, parts[kSvg]);
  return run.status;
}

// What check --fix would make of the two files: the files mended, and the
// mends as findings ("fixed", at their place in the file as it is; "not
// fixed" for a file left as it stands). Returns 1 when a file would change.
EMSCRIPTEN_KEEPALIVE int twall_fix(int english) {
  FixedInputs fixed = fixInputs(input(kDesignText), input(kLayersText));
  parts[kFixes] = findingsJson(fixed.fixes, "tempoT.dat", "GasouT.dat",
                               english ? Language::English : Language::Japanese);
  const bool changes = fixed.design != input(kDesignText) || fixed.layers != input(kLayersText);
  parts[kFixedDesign] = std::move(fixed.design);
  parts[kFixedLayers] = std::move(fixed.layers);
  return changes ? 1 : 0;
}

// The design as the reader read it, every field with its place in the text.
EMSCRIPTEN_KEEPALIVE void twall_read_design() { parts[kJson] = designReadingJson(input(kDesignText)); }

// The layer file as the reader read it: the announced count and every kept
// layer, each value with its place in the bytes and its text in UTF-8, and
// the whole file in UTF-8 for the text view.
//   {"layerCount": 9, "count": {span}, "kept": 9, "pastOutputLimit": false,
//    "end": 172, "rows": [{"colour": 7, "linetype": 1, "thickness": 0,
//    "name": "D-STR", "stopped": false, "cells": [{span} x 4]}, ...],
//    "text": "..."}
// A span is {"read": true, "offset": 3, "length": 1, "text": "7"} or
// {"read": false}. At most maxRows rows are listed.
EMSCRIPTEN_KEEPALIVE void twall_read_layers(int maxRows) {
  const std::string_view text = input(kLayersText);
  LayerReading reading;
  const LayerTable table = readLayerTable(text, kOutputLimit, &reading);
  std::string out = "{\"layerCount\": " + std::to_string(table.layerCount) + ", \"count\": ";
  appendSpan(out, reading.count, text);
  out += ", \"kept\": " + std::to_string(table.layers.size());
  out += ", \"pastOutputLimit\": ";
  out += table.pastOutputLimit ? "true" : "false";
  out += ", \"end\": " + std::to_string(reading.end) + ", \"rows\": [";
  for (std::size_t i = 0; i < table.layers.size() && i < static_cast<std::size_t>(maxRows); ++i) {
    const Layer& layer = table.layers[i];
    const LayerReading::Line& line = reading.layers[i];
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"colour\": " + std::to_string(layer.colour) +
           ", \"linetype\": " + std::to_string(layer.linetypeCode) + ", \"thickness\": ";
    appendJsonNumber(out, layer.thickness);
    out += ", \"name\": ";
    appendJsonString(out, cp932ToUtf8(layer.name));
    out += ", \"stopped\": ";
    out += line.stopped ? "true" : "false";
    out += ", \"cells\": [";
    for (int k = 0; k < 4; ++k) {
      if (k > 0) out += ", ";
      appendSpan(out, line.values[k], text);
    }
    out += "]}";
  }
  out += "],\n\"text\": ";
  appendJsonString(out, cp932ToUtf8(text));
  out += "}\n";
  parts[kJson] = std::move(out);
}

// The cp932 bytes of the UTF-8 text in slot kText; 0 when a character has
// no cp932 bytes (the part then holds those of the characters before it).
EMSCRIPTEN_KEEPALIVE int twall_to_cp932() { return utf8ToCp932(input(kText), parts[kBytes]) ? 1 : 0; }

// Whether the text in slot kText is exactly one value as the readers of the
// two files read it, and nothing else: kind 0 an integer ("%d"), 1 a
// decimal number ("%lf"), 2 a word ("%s"). A form field that holds such a
// text can replace a value's characters without moving any other value.
EMSCRIPTEN_KEEPALIVE int twall_single_value(int kind) {
  const std::string_view text = input(kText);
  if (text.empty()) return 0;
  const char first = text.front();
  if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\v' ||
      first == '\f') {
    return 0;
  }
  TextScanner scan(text);
  scan.beginPattern();
  bool read = false;
  if (kind == 0) {
    int value = 0;
    read = scan.readInt(value);
  } else if (kind == 1) {
    double value = 0;
    read = scan.readDouble(value);
  } else if (kind == 2) {
    std::string value;
    read = scan.readWord(value);
  }
  return read && scan.atEnd() ? 1 : 0;
}

// The table of the checker's message texts in one language, as one JSON
// object from key to text; the form names its fields with the same words.
EMSCRIPTEN_KEEPALIVE void twall_messages(int english) {
  std::string out = "{";
  bool first = true;
  for (const MessageText& m : checkMessages()) {
    if (!first) out += ",\n";
    first = false;
    appendJsonString(out, m.key);
    out += ": ";
    appendJsonString(out, english ? m.en : m.ja);
  }
  out += "}\n";
  parts[kJson] = std::move(out);
}

}  // extern "C"

// ---- The model of the wall, for the 3D view and the IFC download ----

namespace {

std::string modelParts[kModelPartCount];

}  // namespace

extern "C" {

// The model of the two files: the IFC file, and with "view" the numbers the
// 3D view draws. The file is the one twall ifc writes in a folder of the
// design's name (the "name" input), in IFC4 where "ifc4" is not 0. Returns
// 0, the run's status when the design is refused, or -1 when the IFC file
// would pass the output bound (where twall ifc says so and exits 1); every
// part is then empty.
EMSCRIPTEN_KEEPALIVE int twall_model(int view, int ifc4) {
  for (std::string& p : modelParts) p.clear();
  const MemoryRun run = runInMemory(input(kDesignText), input(kLayersText), chosenOptions());
  if (run.status != kExitOk) return run.status;
  const WallModel model = buildWallModel(run.pass.drawn, run.pass.bars);
  IfcWallPart part;
  part.model = &model;
  part.drawn = &run.pass.drawn;
  part.bars = &run.pass.bars;
  part.tables = &run.pass.tables;
  part.name = input(kName).empty() ? std::string("Twall") : std::string(input(kName));
  IfcOptions options;
  options.schema = ifc4 != 0 ? IfcSchema::Ifc4 : IfcSchema::Ifc4x3;
  if (!writeIfcFile({part}, part.name, options, modelParts[kModelIfc], kOutputLimit)) {
    modelParts[kModelIfc].clear();
    return -1;
  }
  if (view != 0) {
    modelParts[kModelJson] = modelViewJson(model, run.pass.bars);
    modelParts[kModelPlaces] = modelViewPlaces(model);
  }
  return kExitOk;
}

EMSCRIPTEN_KEEPALIVE const char* twall_model_part(int part) { return modelParts[part].data(); }
EMSCRIPTEN_KEEPALIVE int twall_model_part_size(int part) {
  return static_cast<int>(modelParts[part].size());
}

}  // extern "C"

// ---- The numbering of the door, for the page and its workers ----

namespace {

std::string interfaceJson() {
  std::string out = "{\"inputs\": {";
  const char* sep = "";
#define TWALL_KEY(name, key) \
  out += sep;                \
  appendJsonString(out, key); \
  out += ": " + std::to_string(name); \
  sep = ", ";
  TWALL_INPUTS(TWALL_KEY)
  out += "}, \"parts\": {";
  sep = "";
  TWALL_PARTS(TWALL_KEY)
  out += "}, \"modelParts\": {";
  sep = "";
  TWALL_MODEL_PARTS(TWALL_KEY)
#undef TWALL_KEY
  // The print view draws every line with the weight twall pdf draws it.
  out += "}, \"paperLineMm\": ";
  appendJsonNumber(out, kPaperLineMm);
  // The papers it prints on, with the scale of each.
  out += ", \"papers\": {";
  sep = "";
  for (const TwallPaper& paper : kPapers) {
    out += sep;
    appendJsonString(out, paper.name);
    out += ": {\"width\": ";
    appendJsonNumber(out, paper.widthMm);
    out += ", \"height\": ";
    appendJsonNumber(out, paper.heightMm);
    out += ", \"scale\": ";
    appendJsonNumber(out, paper.scale);
    out += "}";
    sep = ", ";
  }
  out += "}}\n";
  return out;
}

const std::string& interfaceText() {
  static const std::string text = interfaceJson();
  return text;
}

}  // namespace

extern "C" {

// The numbering above as JSON: {"inputs": {name: slot}, "parts": {name:
// part}, "modelParts": {name: part}, "paperLineMm": weight, "papers":
// {name: {width, height, scale}}}. It never
// changes, and no call touches it.
EMSCRIPTEN_KEEPALIVE const char* twall_interface() { return interfaceText().data(); }
EMSCRIPTEN_KEEPALIVE int twall_interface_size() { return static_cast<int>(interfaceText().size()); }

}  // extern "C"
