#pragma once

// driver/: the program on top. The run over the two input files that calls
// the three drawings in order, the commands, and main.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/exit_status.h"
#include "output/output_buffer.h"
#include "sheet/sheet_pass.h"

namespace twall {

// A whole run with both files in memory, as the bare program would leave
// them: after an output refusal both are empty. "measureFirst" draws the
// sheet twice, first only counting its bytes, so that memory follows the
// size of the sheet rather than the size a runaway design asks for.
struct MemoryRun {
  int status = kExitOk;
  std::string message;  // the console line in UTF-8, "" when none
  std::string dxf;
  std::string script;
  SheetPass pass;
};
MemoryRun runInMemory(std::string_view designText, std::string_view layersText,
                      const DrawOptions& options = {}, std::uint64_t limit = kOutputLimit,
                      bool measureFirst = false);

// The whole program in a folder ("" for the current one): opens the four
// files in their order and draws the sheet. What the run leaves beside the
// files: its exit status and its one console line in UTF-8 ("" when none).
struct DirectoryRun {
  int status = kExitOk;
  std::string message;
  bool refused = false;  // the design was refused, not a file
};
DirectoryRun drawInDirectory(const std::string& dir, const DrawOptions& options = {},
                             std::uint64_t limit = kOutputLimit);

// The same, with the console line written to "console" (cp932, CR LF), as
// the bare program writes it. Returns the exit status.
int runInDirectory(const std::string& dir, std::FILE* console, const DrawOptions& options = {},
                   std::uint64_t limit = kOutputLimit);

}  // namespace twall
