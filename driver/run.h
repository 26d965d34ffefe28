#pragma once

// driver/: the program on top. The run over the two input files that calls
// the three drawings in order, and main.

#include <iosfwd>

namespace twall {

// Exit statuses of the program.
enum ExitStatus {
  kExitOk = 0,
  kExitLimit = 1,  // also: Twall.dxf could not be created
  kExitScript = 2,
  kExitDesign = 3,
  kExitLayers = 4,
};

// Draws the whole sheet from the two open input files into the two open
// output files: DXF head and tables, the design read and its size limits,
// the three drawings, the DXF tail. Messages go to "console". Returns the
// exit status (0, or 1 when a size limit is exceeded).
int drawSheet(std::istream& design, std::istream& layers, std::ostream& dxf, std::ostream& script,
              std::ostream& console);

// The whole program in the current directory: opens the four files in
// their order and draws the sheet. Returns the exit status.
int runInDirectory(std::ostream& console);

}  // namespace twall
