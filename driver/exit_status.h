#pragma once

// The exit statuses of the bare run and of every command, each once: its
// value, a short name, and what twall --help says of it.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace twall {

// The drawing's own: the bare run and draw.
constexpr int kExitOk = 0;
constexpr int kExitLimit = 1;  // the design is refused, or Twall.dxf cannot be written
constexpr int kExitScript = 2;  // tempoT.scr cannot be written
constexpr int kExitDesign = 3;  // tempoT.dat cannot be read
constexpr int kExitLayers = 4;  // GasouT.dat cannot be read
// The commands' beyond them.
constexpr int kExitUsage = 64;        // a wrong argument
constexpr int kExitNoInput = 66;      // the folder or an input file does not exist
constexpr int kExitUnavailable = 69;  // no PDF writer, or its font is missing
constexpr int kExitCantCreate = 73;   // an output file cannot be written

struct ExitStatusRow {
  int status;
  const char* name;
  // Its line in twall --help; a line break goes on under the text.
  const char* help;
};

inline constexpr ExitStatusRow kExitStatuses[] = {
    {kExitOk, "done", "done"},
    {kExitLimit, "refused",
     "the design is refused (its one line says why), or Twall.dxf cannot be written;\n"
     "check: an error was found, or a warning with --strict"},
    {kExitScript, "script", "tempoT.scr cannot be written (the bare run and draw)"},
    {kExitDesign, "design", "tempoT.dat cannot be read (the bare run and draw)"},
    {kExitLayers, "layers", "GasouT.dat cannot be read (the bare run and draw)"},
    {kExitUsage, "usage", "a wrong argument"},
    {kExitNoInput, "no-input",
     "the folder or an input file is missing or cannot be read (every command but\n"
     "the bare run and draw)"},
    {kExitUnavailable, "unavailable",
     "pdf: this twall has no PDF writer, or the sheet's font is not installed"},
    {kExitCantCreate, "cannot-write",
     "an output file or standard output cannot be written (every command but the\n"
     "bare run and draw)"},
};

// What a run over several folders ends with, said after the table.
inline constexpr char kExitOfManyFolders[] =
    "With several folders a command ends with the largest of the folders' statuses.";

// Where a status's text starts in a list of them.
constexpr std::size_t kExitTextColumn = 6;

// The lines of one status in a list of them: "  64  a wrong argument", the
// text after a line break set under the text.
inline std::vector<std::string> exitStatusLines(int status, std::string_view text) {
  std::vector<std::string> lines;
  std::string head = "  " + std::to_string(status);
  head.append(head.size() < kExitTextColumn ? kExitTextColumn - head.size() : 1, ' ');
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back((lines.empty() ? head : std::string(kExitTextColumn, ' ')) +
                    std::string(text.substr(start, end - start)));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace twall
