#pragma once

// A command over many folders at once: a road has tens to hundreds of
// walls, one folder each. The command's own run is called once in every
// folder, on as many threads as asked (the drawing pass keeps all its state
// in the context it is handed, so walls drawn side by side share nothing),
// and each folder gets exactly what the command alone would write there.
// What the folders' runs print is kept apart and told in the order the
// folders were given.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "driver/commands.h"

namespace twall {

// What one folder's run left.
struct FolderRun {
  std::string dir;  // as given
  int status = 0;
  FolderReport report;
  std::string out;  // what it wrote to standard output
  std::string err;  // its lines for the error stream, UTF-8, each ended with LF
};

// A command's part in a run over many folders.
struct ManyFolders {
  // What a folder whose run ended with 0 is in the summary: "drawn".
  const char* done;
  // Whether -o names the command's one output; else -o is refused with
  // several folders, as each folder gets its own file.
  bool oneOutput = false;
  // Before any folder runs; a status other than 0 ends the command there.
  int (*prepare)(const Invocation& call, std::any& state) = nullptr;
  // After every folder has run: the command's one output, made from the
  // runs in the order given. Returns a status and may leave a note for the
  // summary. Without it, what the folders wrote to standard output is
  // written there one after the other.
  int (*gather)(const Invocation& call, const std::vector<FolderRun>& runs, const std::any& state,
                std::string& note) = nullptr;
  // An option that asks for the gathered output even of one folder.
  const char* gatheredBy = nullptr;
  // Whether -o names the one output once that option is given (and is
  // then needed).
  bool oneOutputGathered = false;
};

// Runs "run" in each of call.dirs, at most "jobs" at once. On the error
// stream: each line a folder's run printed, as "DIR: line"; a progress line
// while it runs when the stream is a terminal and the folders are more than
// a few; then one summary line. Returns the largest status of the folders'
// runs and of the gathering.
int runInFolders(const ManyFolders& many, int (*run)(const Invocation&), const Invocation& call,
                 unsigned jobs);

// The cores this process may run on; at least 1.
unsigned machineCores();

// -j N: a whole number from 1 to 1024.
bool readJobs(std::string_view text, unsigned& jobs);

// "" when "dir" is a folder, else why not: "no such folder", "not a folder".
std::string folderProblem(const std::string& dir);

}  // namespace twall
