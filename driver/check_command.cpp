// twall check as a command: the two files read, mended under --fix with
// the original kept, the findings printed, over one folder or many.
#include "driver/check_command.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "checker/check.h"
#include "checker/fix.h"
#include "driver/exit_status.h"
#include "driver/files.h"
#include "output/shown_bytes.h"

namespace twall {

namespace {

// Whether "kept" is a file of its own holding exactly "original": what a
// fix that was cut short between keeping the original and replacing the
// file leaves. A link, or the file itself under a second name, is not: it
// would not keep the original once the file is replaced.
bool keptAlready(const std::string& kept, const std::string& path, const std::string& original) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(kept, error)) ||
      std::filesystem::equivalent(kept, path, error) || error) {
    return false;
  }
  std::string bytes;
  return readInputFile(kept, bytes) == InputStatus::Read && bytes == original;
}

// Keeps the file's bytes as PATH.orig and puts the mended ones in its
// place. At every moment the folder holds the file as it was, or the file
// as it was beside its whole PATH.orig, or the mended file beside it; from
// the second, a fix run again goes on and replaces the file. False, with
// the reason as a finding, when another PATH.orig exists already or a file
// cannot be written.
bool replaceWithOriginalKept(const std::string& path, InputFile file, const std::string& original,
                             const std::string& mended, std::vector<Finding>& notes,
                             bool& writeFailed) {
  const std::string kept = path + ".orig";
  Finding note;
  note.file = file;
  note.code = "fix";
  // Created only where nothing has the name yet, so that an original kept
  // by an earlier fix is never written over, even by a second fix at once.
  bool taken = false;
  if (!writeNewFile(kept, original, &taken)) {
    if (!taken) {
      writeFailed = true;
      return false;
    }
    if (!keptAlready(kept, path, original)) {
      note.key = MessageKey::NotFixedOrigExists;
      note.severity = messageSeverity(note.key);
      note.values = {{"name", MessageValue::plain(asUtf8(kept))}};
      notes.push_back(std::move(note));
      return false;
    }
  }
  if (!writeFileWhole(path, mended)) {
    writeFailed = true;
    return false;
  }
  return true;
}

}  // namespace

int runCheck(const Invocation& call) {
  const Language language = languageOf(call.value("--lang", "ja"));
  const bool json = call.value("--format", "text") == "json";
  const std::string designPath = call.inDir("tempoT.dat");
  const std::string layersPath = call.inDir("GasouT.dat");
  std::string designText, layersText;
  if (!readInputFiles(call, designText, layersText)) return kExitNoInput;
  std::vector<Finding> notes;
  if (call.has("--fix")) {
    FixedInputs fixed = fixInputs(designText, layersText);
    notes.reserve(fixed.fixes.size() + 2);  // and a refusal for each file
    bool writeFailed = false;
    std::vector<Finding> refusals;
    for (auto [path, file, text, mended] :
         {std::tuple<const std::string*, InputFile, std::string*, std::string*>{
              &designPath, InputFile::Design, &designText, &fixed.design},
          {&layersPath, InputFile::Layers, &layersText, &fixed.layers}}) {
      if (*mended == *text) continue;
      const bool replaced =
          replaceWithOriginalKept(*path, file, *text, *mended, refusals, writeFailed);
      if (writeFailed) {
        printLine(call.err, "twall check: cannot write " + *path);
        return kExitCantCreate;
      }
      if (replaced) {
        text->swap(*mended);
        // The changes of a file replaced are all of severity Fixed, which
        // the next loop passes over: they are moved, not copied.
        for (Finding& f : fixed.fixes) {
          if (f.file == file) notes.push_back(std::move(f));
        }
      }
    }
    for (const Finding& f : fixed.fixes) {
      if (f.severity == Severity::NotFixed) notes.push_back(f);
    }
    notes.insert(notes.end(), refusals.begin(), refusals.end());
    // Mostly in the order of the files already: a file's millions of
    // changes are not sorted again.
    const auto byFile = [](const Finding& a, const Finding& b) { return a.file < b.file; };
    if (!std::is_sorted(notes.begin(), notes.end(), byFile)) {
      std::stable_sort(notes.begin(), notes.end(), byFile);
    }
  }
  const std::vector<Finding> findings = checkInputs(designText, layersText, {kOutputLimit, call.scale()});
  std::vector<Finding> all = std::move(notes);
  all.insert(all.end(), findings.begin(), findings.end());
  const std::string out = json ? findingsJson(all, designPath, layersPath, language)
                               : findingsText(all, designPath, layersPath, language);
  const int written = writeStandardOutput(call, out);
  if (written != kExitOk) return written;
  if (call.report != nullptr) call.report->findings = !findings.empty();
  return findingsFail(findings, call.has("--strict")) ? 1 : 0;
}

int gatherFindings(const Invocation& call, const std::vector<FolderRun>& runs, const std::any&,
                   std::string&) {
  std::string out;
  if (call.value("--format", "text") != "json") {
    for (const FolderRun& run : runs) out += run.out;
  } else {
    // One list of the findings of every folder, in the order of the
    // folders: each folder's list holds one finding a line between its
    // brackets.
    std::vector<std::string_view> items;
    for (const FolderRun& run : runs) {
      std::string_view list(run.out);
      if (list.size() < 4 || list.substr(0, 2) != "[\n") continue;
      list.remove_prefix(2);
      while (!list.empty() && list.front() != ']') {
        std::size_t end = list.find('\n');
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(0, end);
        if (!item.empty() && item.back() == ',') item.remove_suffix(1);
        items.push_back(item);
        list.remove_prefix(std::min(end + 1, list.size()));
      }
    }
    out = items.empty() ? "[]\n" : "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out += items[i];
      out += i + 1 < items.size() ? ",\n" : "\n]\n";
    }
  }
  return writeStandardOutput(call, out);
}

}  // namespace twall
