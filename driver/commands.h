#pragma once

#include <any>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "design/wall_design.h"
#include "sheet/sheet_pass.h"
#include "driver/exit_status.h"
#include "driver/files.h"
#include "output/shown_bytes.h"
#include "output/dxf_picture.h"
#include "output/layer_table.h"

namespace twall {

// What a command's run in one of several folders tells the run over all of
// them, beside its status and what it printed.
struct FolderReport {
  bool refused = false;   // the design was refused (its one line says why)
  bool findings = false;  // check found something to say
  std::any product;       // what the command gathers from each folder, if anything
};

// One call of a command, as the dispatcher parsed it.
struct Invocation {
  std::string command;
  std::string dir;  // "" for the current folder
  std::map<std::string, std::string> options;  // "--header" -> "", "-o" -> "FILE"
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  // Every folder named, in the order given, when there are two or more.
  std::vector<std::string> dirs;
  // Set while the command runs in one of several folders: it then says
  // what became of the folder here, and needs not format what is gathered.
  FolderReport* report = nullptr;

  bool has(const std::string& option) const { return options.count(option) != 0; }
  // The scale --scale names, 1:50 when it is not given.
  SheetScale scale() const;
  std::string value(const std::string& option, const std::string& otherwise) const;
  // DIR/name with one slash between, or name for the current folder.
  std::string inDir(const std::string& name) const;
};

// The whole program: the bare run when there are no arguments, else the
// command the first argument names. Returns the exit status.
int runCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// One line of a command's own text on a stream: UTF-8 ended with LF, shown
// by asUtf8, so that a name in it cannot break the line or move the cursor.
void printLine(std::FILE* to, const std::string& line);

// A command's whole output on standard output; 73 when it cannot be written.
int writeStandardOutput(const Invocation& call, const std::string& bytes);

// The sheet of DIR as the bare run would draw it, for the commands that
// draw pictures of it. Its DXF is never held whole: the picture is read as
// the sheet is drawn, once for its outline and once more for the picture,
// so that memory follows the picture and not the 64 MiB a sheet may take.
class SheetDrawing {
 public:
  // Reads the two input files and the outline of the sheet. When the inputs
  // cannot be read or the design is refused, the message is printed, status
  // says how, and the result is false.
  bool prepare(const Invocation& call, int& status);
  // The same DXF once more, into dxf, piece by piece.
  void draw(ByteSink& dxf) const;

  const PictureOutline& outline() const { return outline_; }
  std::uint64_t dxfBytes() const { return dxfBytes_; }
  // The paper factor the sheet is drawn at: 1 at 1:50, 2 at 1:100.
  int paper() const { return paper_; }

 private:
  WallDesign design_;
  LayerTable layers_;
  DrawOptions options_;
  PictureOutline outline_;
  std::uint64_t dxfBytes_ = 0;
  int paper_ = 1;
};

// A command's output: on standard output for "-", else written whole to
// path; 73 when it cannot be.
int writeOutput(const Invocation& call, const std::string& path, const std::string& bytes);

// Reads DIR/tempoT.dat and DIR/GasouT.dat whole. When one cannot be read
// (missing, not a regular file, past the input bound), prints "twall
// COMMAND: cannot read PATH: why" on the error stream and returns false.
bool readInputFiles(const Invocation& call, std::string& design, std::string& layers);

// A design refused by the size or value limits: its one line on the error
// stream, and status 1.
int refuseDesign(const Invocation& call, const std::string& message);

// A design that is not read as written (an empty or garbled tempoT.dat) is
// still drawn, but a command that draws it says so in one line on the
// error stream, pointing at twall check.
void noteUnreadDesign(const Invocation& call, std::string_view designText);

}  // namespace twall
