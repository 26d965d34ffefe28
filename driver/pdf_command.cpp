// twall pdf: the sheet drawn as the bare run would draw it, its DXF read
// as it is drawn by the PDF writer, which is loaded from beside the program
// only now, so that no other command pays for cairo and its fonts.
#include "driver/pdf_command.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "driver/run.h"
#include "output/shown_bytes.h"
#include "paper/pdf_sheet.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace twall {
namespace {

// The writer's entry point, or why there is none in one line: the module
// beside the program, or in lib/twall of the prefix it is installed in,
// whichever of the two holds the file first. Only the program's own place
// is asked, never the current folder or the environment.
struct PdfWriter {
  PdfEntryPoint entry = nullptr;
  std::string problem;
};

PdfWriter loadPdfWriter() {
#if defined(__EMSCRIPTEN__) || !defined(TWALL_PDF_WRITER)
  return {nullptr,
          "this twall was built without a PDF writer; install Debian's libcairo2-dev and pkg-config, then "
          "build it again"};
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {nullptr, "cannot tell where this twall is, to find its PDF writer: " + error.message()};
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path places[] = {folder / kPdfModuleFile,
                                          folder.parent_path() / "lib" / "twall" / kPdfModuleFile};
  for (const std::filesystem::path& module : places) {
    if (!std::filesystem::is_regular_file(module, error)) continue;
    // The loader's own words, which name the file.
    auto failed = [&module](const char* why) {
      return PdfWriter{nullptr, "cannot load the PDF writer: " +
                                    asUtf8(why != nullptr ? why : module.string() + ": no " + kPdfEntryPoint)};
    };
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return failed(dlerror());
    dlerror();
    if (void* entry = dlsym(handle, kPdfEntryPoint)) return {reinterpret_cast<PdfEntryPoint>(entry), ""};
    const PdfWriter missing = failed(dlerror());
    dlclose(handle);
    return missing;
  }
  return {nullptr, "no PDF writer found: looked for " + asUtf8(places[0].string()) + " and " +
                       asUtf8(places[1].string())};
#endif
}

void appendTo(void* context, const char* bytes, std::size_t size) {
  static_cast<std::string*>(context)->append(bytes, size);
}

// The writer's reader of the DXF, as a sink of the drawing.
class ToWriter final : public ByteSink {
 public:
  ToWriter(void* reader, void (*take)(void*, const char*, std::size_t)) : reader_(reader), take_(take) {}
  void write(const char* data, std::size_t size) override { take_(reader_, data, size); }

 private:
  void* reader_;
  void (*take_)(void*, const char*, std::size_t);
};

void drawFor(void* source, void* reader, void (*take)(void*, const char*, std::size_t)) {
  ToWriter sink(reader, take);
  static_cast<const SheetDrawing*>(source)->draw(sink);
}

}  // namespace

int runPdf(const Invocation& call) {
  const PdfWriter writer = loadPdfWriter();
  if (writer.entry == nullptr) {
    printLine(call.err, "twall pdf: " + writer.problem);
    return kExitUnavailable;
  }
  const PdfEntryPoint writePdf = writer.entry;
  SheetDrawing sheet;
  int status = kExitOk;
  if (!sheet.prepare(call, status)) return status;
  const std::string paperName = call.value("--paper", "A1");
  TwallPdfCall pdf{};
  for (const TwallPaper& paper : kPapers) {
    if (paperName == paper.name) pdf.paper = paper;
  }
  // The sheet at 1:100 is the sheet at 1:50 twice as large: on the same
  // paper at half the scale.
  pdf.paper.scale *= sheet.paper();
  const PictureOutline& outline = sheet.outline();
  std::vector<TwallPdfName> layers;
  for (const std::string& name : outline.layers) layers.push_back({name.data(), name.size()});
  std::string bytes;
  pdf.source = &sheet;
  pdf.draw = drawFor;
  pdf.any = outline.box.any ? 1 : 0;
  pdf.minX = outline.box.minX;
  pdf.minY = outline.box.minY;
  pdf.maxX = outline.box.maxX;
  pdf.maxY = outline.box.maxY;
  pdf.layers = layers.data();
  pdf.layerCount = layers.size();
  pdf.mono = call.has("--mono") ? 1 : 0;
  pdf.context = &bytes;
  pdf.append = appendTo;
  // The writer lets cairo's and fontconfig's process-wide caches go after
  // every page: among several folders drawn at once, their outlines are
  // found side by side and their pages, for which each sheet is drawn once
  // more, written one at a time.
  static std::mutex onePageAtATime;
  int written = kPdfNotDrawn;
  {
    const std::lock_guard<std::mutex> turn(onePageAtATime);
    written = writePdf(&pdf);
  }
  if (written != kPdfWritten) {
    printLine(call.err, std::string("twall pdf: ") + pdf.message);
    return kExitUnavailable;
  }
  return writeOutput(call, call.has("-o") ? call.value("-o", "") : call.inDir("Twall.pdf"), bytes);
}

}  // namespace twall
