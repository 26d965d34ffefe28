#include "driver/run.h"

#include <exception>

#include "arrangement/rebar_arrangement.h"
#include "design/bar_list.h"
#include "design/design_fields.h"
#include "design/rebar_rules.h"
#include "details/bar_details.h"
#include "output/cp932.h"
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

Refusal limitRefusal(const WallDesign& design) {
  if (exceedsWidthLimit(design)) return Refusal::Width;
  if (exceedsHeightLimit(design)) return Refusal::Height;
  if (!withinValueBound(design)) return Refusal::Values;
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
  pass.refusal = limitRefusal(read);
  if (pass.refusal != Refusal::None) return;

  // The drawings set the two tie diameters in their own copy of the design.
  WallDesign design = read;
  BarList& bars = pass.bars;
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

MemoryRun runInMemory(std::string_view designText, std::string_view layersText,
                      const DrawOptions& options, std::uint64_t limit) {
  MemoryRun run;
  StringSink dxfSink(run.dxf), scriptSink(run.script);
  OutputBuffer dxf(dxfSink, limit), script(scriptSink, limit);
  run.pass = drawSheet(designText, layersText, dxf, script, options);
  if (run.pass.refusal == Refusal::Output) {
    run.dxf.clear();
    run.script.clear();
  }
  if (run.pass.refusal != Refusal::None) {
    run.status = kExitLimit;
    run.message = refusalMessage(run.pass.refusal);
  }
  return run;
}

bool readWholeFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  out.clear();
  // Room for the whole file at once, where its size can be known. A folder
  // opens too, and reports a size no file has: it fails at the first read.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0 && static_cast<unsigned long>(size) < out.max_size() / 2) {
      try {
        out.reserve(static_cast<std::size_t>(size));
      } catch (const std::exception&) {
        // Read in blocks instead; a file too large for memory fails there.
      }
    }
    std::rewind(f);
  }
  char block[65536];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) out.append(block, n);
  const bool read = std::ferror(f) == 0;
  std::fclose(f);
  return read;
}

namespace {

// One console line: cp932 bytes ended with CR LF, as every line the bare
// program writes.
void writeConsoleLine(std::FILE* console, std::string_view utf8) {
  const std::string bytes = toCp932(utf8) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), console);
  std::fflush(console);
}

struct OpenFile {
  std::FILE* file = nullptr;
  ~OpenFile() {
    if (file != nullptr) std::fclose(file);
  }
};

// Closes the file now; false when its last bytes could not be written.
bool closeFile(OpenFile& open) {
  if (open.file == nullptr) return false;
  const bool closed = std::fclose(open.file) == 0;
  open.file = nullptr;
  return closed;
}

}  // namespace

int runInDirectory(const std::string& dir, std::FILE* console, const DrawOptions& options,
                   std::uint64_t limit) {
  const std::string prefix = dir.empty() ? std::string() : dir + "/";
  const std::string dxfPath = prefix + "Twall.dxf";
  const std::string scriptPath = prefix + "tempoT.scr";
  auto cannotOpen = [&](const char* name, int status) {
    writeConsoleLine(console, std::string("can't create ") + name);
    return status;
  };
  OpenFile dxfFile, scriptFile;
  dxfFile.file = std::fopen(dxfPath.c_str(), "wb");
  if (dxfFile.file == nullptr) return cannotOpen("Twall.dxf", kExitLimit);
  scriptFile.file = std::fopen(scriptPath.c_str(), "wb");
  if (scriptFile.file == nullptr) return cannotOpen("tempoT.scr", kExitScript);
  std::string designText, layersText;
  if (!readWholeFile(prefix + "tempoT.dat", designText)) return cannotOpen("tempoT.dat", kExitDesign);
  if (!readWholeFile(prefix + "GasouT.dat", layersText)) return cannotOpen("GasouT.dat", kExitLayers);

  FileSink dxfSink(dxfFile.file), scriptSink(scriptFile.file);
  OutputBuffer dxf(dxfSink, limit), script(scriptSink, limit);
  const SheetPass pass = drawSheet(designText, layersText, dxf, script, options);
  if (pass.refusal == Refusal::Output) {
    // Nothing of a sheet that would not fit stays behind: both files empty.
    dxfFile.file = std::freopen(dxfPath.c_str(), "wb", dxfFile.file);
    scriptFile.file = std::freopen(scriptPath.c_str(), "wb", scriptFile.file);
  }
  // A file that could not take its bytes (a full disk, say) is as good as
  // one that could not be created: a front-end must not read it as drawn.
  const bool dxfWritten = !dxfSink.failed() && closeFile(dxfFile);
  const bool scriptWritten = !scriptSink.failed() && closeFile(scriptFile);
  if (!dxfWritten) return cannotOpen("Twall.dxf", kExitLimit);
  if (!scriptWritten) return cannotOpen("tempoT.scr", kExitScript);
  if (pass.refusal != Refusal::None) {
    writeConsoleLine(console, refusalMessage(pass.refusal));
    return kExitLimit;
  }
  return kExitOk;
}

}  // namespace twall
