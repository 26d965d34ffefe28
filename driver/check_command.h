#pragma once

// The command twall check, over the checker of checker/: the files read,
// mended under --fix, and the findings printed.

#include <any>
#include <string>
#include <vector>

#include "driver/commands.h"
#include "driver/folders.h"

namespace twall {

// `twall check [DIR] [--lang ja|en] [--format text|json] [--strict] [--fix]`:
// 0 when there is no error (warnings are printed), 1 with an error, or with
// a warning under --strict; 66 when a file cannot be read, 73 when a file
// cannot be written.
int runCheck(const Invocation& call);

// twall check over several folders: the findings of every folder in the
// order given, as one text or one JSON list.
int gatherFindings(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
                   std::string& note);

}  // namespace twall
