#include "driver/run.h"

#include <unistd.h>

#include <cerrno>
#include <tuple>

#include "driver/files.h"
#include "driver/stop_signals.h"
#include "output/cp932.h"

namespace twall {

MemoryRun runInMemory(std::string_view designText, std::string_view layersText,
                      const DrawOptions& options, std::uint64_t limit, bool measureFirst) {
  MemoryRun run;
  if (measureFirst) {
    // A pass that only counts: a sheet refused for its size takes no
    // memory, and one that fits is given its room at once.
    const CountedPass measured = countSheet(designText, layersText, limit, options);
    if (measured.pass.refusal == Refusal::Output) {
      run.pass = measured.pass;
      run.status = kExitLimit;
      run.message = refusalMessage(measured.pass.refusal);
      return run;
    }
    run.dxf.reserve(static_cast<std::size_t>(measured.dxfBytes));
    run.script.reserve(static_cast<std::size_t>(measured.scriptBytes));
  }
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

namespace {

// One console line: cp932 bytes ended with CR LF, as every line the bare
// program writes.
void writeConsoleLine(std::FILE* console, std::string_view utf8) {
  const std::string bytes = toCp932(utf8) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), console);
  std::fflush(console);
}

// The end of every run that leaves both files: each one's bytes written
// and closed, then the names taken so that no instant shows a drawing
// beside the script of another run, whatever stops the run, a kill
// included. The old script goes first, the drawing takes its name, then
// the script: in between the folder holds one of the two names alone,
// which a front-end reads as a failed run.
enum class PairEnd { Named, DxfFailed, ScriptFailed };
PairEnd namePair(OutputFile& dxfFile, OutputFile& scriptFile, const std::string& scriptPath) {
  if (!dxfFile.finish()) {
    scriptFile.discard();
    return PairEnd::DxfFailed;
  }
  if (!scriptFile.finish()) return PairEnd::ScriptFailed;
  const StopSignalsHeld held;
  if (scriptFile.renames() && ::unlink(scriptPath.c_str()) != 0 && errno != ENOENT) {
    scriptFile.discard();
    return PairEnd::ScriptFailed;
  }
  if (!dxfFile.takeName()) {
    scriptFile.discard();
    return PairEnd::DxfFailed;
  }
  return scriptFile.takeName() ? PairEnd::Named : PairEnd::ScriptFailed;
}

}  // namespace

DirectoryRun drawInDirectory(const std::string& dir, const DrawOptions& options,
                             std::uint64_t limit) {
  const std::string prefix = dir.empty() ? std::string() : dir + "/";
  auto cannotOpen = [&](const char* name, int status) {
    return DirectoryRun{status, std::string("can't create ") + name, false};
  };
  // Two runs in one folder take turns, so that the two files always come
  // from the same run.
  const FolderLock turn(dir);
  OutputFile dxfFile, scriptFile;
  if (!dxfFile.open(prefix + "Twall.dxf", OutputFile::Target::Fixed)) {
    return cannotOpen("Twall.dxf", kExitLimit);
  }
  // From here on every end leaves Twall.dxf in a state the front-end knows:
  // empty, refused or drawn.
  auto emptyDxf = [&] {
    dxfFile.empty();
    dxfFile.commit();
  };
  if (!scriptFile.open(prefix + "tempoT.scr", OutputFile::Target::Fixed)) {
    emptyDxf();
    return cannotOpen("tempoT.scr", kExitScript);
  }
  // Both files named as one: a drawing that took its name without its
  // script is emptied again, as when the script cannot be created.
  auto nameBoth = [&]() -> DirectoryRun {
    switch (namePair(dxfFile, scriptFile, prefix + "tempoT.scr")) {
      case PairEnd::Named: return {};
      case PairEnd::DxfFailed: return cannotOpen("Twall.dxf", kExitLimit);
      case PairEnd::ScriptFailed: break;
    }
    OutputFile blank;
    if (blank.open(prefix + "Twall.dxf", OutputFile::Target::Fixed)) blank.commit();
    return cannotOpen("tempoT.scr", kExitScript);
  };
  std::string designText, layersText;
  for (auto [name, text, status] : {std::tuple<const char*, std::string*, int>{
                                        "tempoT.dat", &designText, kExitDesign},
                                    {"GasouT.dat", &layersText, kExitLayers}}) {
    if (readInputFile(prefix + name, *text) != InputStatus::Read) {
      // Both files empty; the input is what the run tells.
      dxfFile.empty();
      namePair(dxfFile, scriptFile, prefix + "tempoT.scr");
      return cannotOpen(name, status);
    }
  }

  FileSink dxfSink(dxfFile.stream()), scriptSink(scriptFile.stream());
  OutputBuffer dxf(dxfSink, limit), script(scriptSink, limit);
  const SheetPass pass = drawSheet(designText, layersText, dxf, script, options);
  if (pass.refusal == Refusal::Output) {
    // Nothing of a sheet that would not fit stays behind: both files empty.
    dxfFile.empty();
    scriptFile.empty();
  }
  // A file that could not take its bytes (a full disk, say) is as good as
  // one that could not be created: a front-end must not read it as drawn,
  // and no part of it is left.
  if (dxfSink.failed()) {
    dxfFile.discard();
    scriptFile.discard();
    return cannotOpen("Twall.dxf", kExitLimit);
  }
  if (scriptSink.failed()) {
    scriptFile.discard();
    emptyDxf();
    return cannotOpen("tempoT.scr", kExitScript);
  }
  const DirectoryRun named = nameBoth();
  if (named.status != kExitOk) return named;
  if (pass.refusal != Refusal::None) return {kExitLimit, refusalMessage(pass.refusal), true};
  return {};
}

int runInDirectory(const std::string& dir, std::FILE* console, const DrawOptions& options,
                   std::uint64_t limit) {
  const DirectoryRun run = drawInDirectory(dir, options, limit);
  if (!run.message.empty()) writeConsoleLine(console, run.message);
  return run.status;
}

}  // namespace twall
