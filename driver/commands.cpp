// The commands of the program, as one table of rows: the dispatcher parses
// every command line by its row, prints help from the rows, and refuses
// what no row knows. The bare run, with no arguments at all, stays a row of
// its own so that nothing added here can change it.
#include "driver/commands.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "design/wall_design.h"
#include "driver/check_command.h"
#include "driver/folders.h"
#include "driver/pdf_command.h"
#include "driver/quantities.h"
#include "driver/run.h"
#include "model/ifc_file.h"
#include "output/json.h"
#include "output/svg_sheet.h"

#ifndef TWALL_VERSION
// The fallback for a build that defines no TWALL_VERSION: "twall --version" then prints "twall 0".
// A definition given by the build must be a string literal, quotes included, because it is
// appended to a std::string.
#define TWALL_VERSION "0"
#endif

namespace twall {

// A flag that was given is stored with an empty value, so this returns "" for it and not the
// fallback. The fallback serves only an option absent from the map; use has() to tell the two
// apart.
std::string Invocation::value(const std::string& option, const std::string& otherwise) const {
  const auto it = options.find(option);
  return it == options.end() ? otherwise : it->second;
}

std::string Invocation::inDir(const std::string& name) const {
  // "walls/No1/" as a shell completes it names the folder as "walls/No1" does.
  if (dir.empty()) return name;
  // "walls/No1" and "Twall.svg" give "walls/No1/Twall.svg", and "/" gives "/Twall.svg". The test
  // for an empty dir has to come first, since back() on an empty string is undefined.
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void printLine(std::FILE* to, const std::string& line) {
  // The line is converted before the newline is added, so the only LF that ends the line is the
  // one written below. A failed write is not reported here: the stream keeps its error flag, which
  // writeStandardOutput tests later.
  const std::string shown = asUtf8(line);
  std::fwrite(shown.data(), 1, shown.size(), to);
  std::fputc('\n', to);
}

// With empty bytes this writes nothing and only flushes and tests the stream, which is how the
// help and version paths learn whether their earlier printLine calls got through.
int writeStandardOutput(const Invocation& call, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), call.out);
  // Both tests are needed: fflush tells of bytes still in the buffer, while ferror remembers a
  // write that failed earlier and left nothing to flush.
  if (std::fflush(call.out) != 0 || std::ferror(call.out) != 0) {
    printLine(call.err, "twall " + call.command + ": cannot write to standard output");
    return kExitCantCreate;
  }
  return kExitOk;
}

bool readInputFiles(const Invocation& call, std::string& design, std::string& layers) {
  // The design is read first and the first failure ends the loop, so one message is printed even
  // when both files are missing. After a false result the strings may be half filled: design can
  // hold its text while layers was not read.
  for (auto [name, text] : {std::pair<const char*, std::string*>{"tempoT.dat", &design},
                            {"GasouT.dat", &layers}}) {
    const std::string path = call.inDir(name);
    const InputStatus status = readInputFile(path, *text);
    if (status != InputStatus::Read) {
      printLine(call.err, "twall " + call.command + ": cannot read " + path + ": " +
                              inputStatusText(status));
      return false;
    }
  }
  return true;
}

// The message is printed as it is, without the "twall COMMAND:" that other errors carry. The
// report exists only in a run over several folders, hence the null test. The status is returned so
// that a caller can end with "return refuseDesign(...)".
int refuseDesign(const Invocation& call, const std::string& message) {
  printLine(call.err, message);
  if (call.report != nullptr) call.report->refused = true;
  return kExitLimit;
}

// The text is read a second time only for the record of how the reading went; the design it yields
// is dropped. The note is silent when each recorded value was read, which all_of also answers for
// an empty list.
void noteUnreadDesign(const Invocation& call, std::string_view designText) {
  DesignReading reading;
  readDesign(designText, &reading);
  const bool readThrough = std::all_of(reading.values.begin(), reading.values.end(),
                                       [](const DesignReading::Value& v) { return v.read; });
  if (readThrough) return;
  const std::size_t at = reading.stops.empty() ? reading.end : reading.stops.front().at;
  const auto line = 1 + std::count(designText.begin(),
                                   designText.begin() + static_cast<long>(std::min(at, designText.size())),
                                   '\n');
  printLine(call.err, "twall " + call.command + ": " + call.inDir("tempoT.dat") +
                          " is not read as written from line " + std::to_string(line) +
                          " on; twall check" + (call.dir.empty() ? "" : " " + call.dir) +
                          " says why");
}

// Any name other than the two tested ends as 1:50. For a parsed command line that is only "1:50"
// itself, since the dispatcher has refused values that kScale does not list.
SheetScale Invocation::scale() const {
  const std::string named = value("--scale", "1:50");
  if (named == "1:100") return SheetScale::OneTo100;
  if (named == "fit") return SheetScale::Fit;
  return SheetScale::OneTo50;
}

// Has to succeed before draw(), outline() or dxfBytes() mean anything, because it fills the
// members they use. The status is written only on failure, so the caller sets its own starting
// value.
bool SheetDrawing::prepare(const Invocation& call, int& status) {
  options_.scale = call.scale();
  std::string design, layers;
  if (!readInputFiles(call, design, layers)) {
    status = kExitNoInput;
    return false;
  }
  // Read once for both drawings; the file's bytes then go.
  layers_ = readLayerTable(layers, kOutputLimit);
  // Swapping with an empty temporary gives the buffer back at once, where clear() would normally
  // keep its capacity. The design text stays, because noteUnreadDesign needs it below.
  std::string().swap(layers);
  design_ = readDesign(design);
  // The first drawing also measures: a sheet past the output bound is
  // refused before any picture is drawn.
  DxfPictureReader outline(outline_);
  // drawSheet produces the script along with the DXF, but a picture needs only the DXF, so the
  // script's bytes go to a sink that drops them.
  NullSink nowhere;
  OutputBuffer dxf(outline, kOutputLimit), script(nowhere, kOutputLimit);
  const SheetPass pass = drawSheet(design_, layers_, dxf, script, options_);
  const Refusal refusal = pass.refusal;
  paper_ = pass.paper;
  if (refusal != Refusal::None) {
    status = refuseDesign(call, refusalMessage(refusal));
    return false;
  }
  // Reached only by a sheet that was not refused, so the outline is completed from a whole
  // drawing. The note on an unread design also waits until here: a refused design gets its refusal
  // line alone.
  outline.end();
  dxfBytes_ = dxf.bytes();
  noteUnreadDesign(call, design);
  return true;
}

// Draws from the design, layers and options that prepare() kept. They must not change between the
// two passes, or the outline and the byte count taken in the first would no longer fit the second.
// The refusal is not looked at again, as prepare() has already dealt with it.
void SheetDrawing::draw(ByteSink& sink) const {
  NullSink nowhere;
  OutputBuffer dxf(sink, kOutputLimit), script(nowhere, kOutputLimit);
  drawSheet(design_, layers_, dxf, script, options_);
}

int writeOutput(const Invocation& call, const std::string& path, const std::string& bytes) {
  // Only the exact path "-" means standard output; "./-" writes a file of that name.
  if (path == "-") return writeStandardOutput(call, bytes);
  if (!writeFileWhole(path, bytes)) {
    printLine(call.err, "twall " + call.command + ": cannot write " + path);
    return kExitCantCreate;
  }
  return kExitOk;
}

namespace {

// runCommandLine calls this directly when there are no arguments. It is not in commands(), and it
// passes no options and no folder.
int runBare(const Invocation& call) { return runInDirectory("", call.out); }

int runDraw(const Invocation& call) {
  DrawOptions options;
  options.header = call.has("--header");
  options.scale = call.scale();
  // For a single folder runInDirectory is given the output stream and its status is returned
  // unchanged. Only a run over several folders goes on to the code below, where this function
  // prints the message and fills in the report itself.
  if (call.report == nullptr) return runInDirectory(call.dir, call.out, options);
  // Among several folders the console line is that folder's line on the
  // error stream, in UTF-8 as every line there.
  const DirectoryRun run = drawInDirectory(call.dir, options);
  if (!run.message.empty()) printLine(call.err, run.message);
  call.report->refused = run.refused;
  return run.status;
}

// The sheet is drawn as the bare run would write it and the picture read
// from its DXF as it is drawn: the folder's Twall.dxf and tempoT.scr stay.
int runSvg(const Invocation& call) {
  SheetDrawing sheet;
  int status = kExitOk;
  // prepare() has already printed why it failed, so only the status is passed on.
  if (!sheet.prepare(call, status)) return status;
  std::string svg;
  // The second pass: the writer is handed a callback that draws the DXF into whatever sink it
  // supplies, and the size measured in the first pass. The lambda holds sheet by reference, so
  // sheet must live until the call returns.
  writeSvgSheet(sheet.outline(), [&sheet](ByteSink& dxf) { sheet.draw(dxf); },
                static_cast<std::size_t>(sheet.dxfBytes()), svg);
  // A name given with -o is used as it stands, relative to the current folder; only the default
  // name is placed in DIR.
  return writeOutput(call, call.has("-o") ? call.value("-o", "") : call.inDir("Twall.svg"), svg);
}

// The model is built from the bar list and the design the drawing pass
// left, so that it holds exactly the bars the tables count.
int runIfc(const Invocation& call) {
  std::string design, layers;
  if (!readInputFiles(call, design, layers)) return kExitNoInput;
  // The model needs the pass, not the drawing's bytes.
  DrawOptions options;
  options.scale = call.scale();
  // Runs the sheet pass for its results: the design as drawn, the bars and the tables. The model
  // and the writer below take all three from this one pass, so their counts cannot drift apart.
  const SheetPass pass = countSheet(design, layers, kOutputLimit, options).pass;
  if (pass.refusal != Refusal::None) return refuseDesign(call, refusalMessage(pass.refusal));
  noteUnreadDesign(call, design);
  std::string ifc;
  const WallModel model = buildWallModel(pass.drawn, pass.bars);
  // A false result is reported as a sheet past the output bound. The model is built whole in
  // memory first, so a refusal here leaves an existing Twall.ifc untouched.
  if (!writeIfcFile(model, pass.drawn, pass.bars, pass.tables, design, ifc,
                    kOutputLimit)) {
    return refuseDesign(call, refusalMessage(Refusal::Output));
  }
  return writeOutput(call, call.has("-o") ? call.value("-o", "") : call.inDir("Twall.ifc"), ifc);
}

// One row serves the parser, the usage line and the help. The argument text is both shown and
// enforced: "csv|json" admits those two words, while "FILE" or "N", having no bar, admits any
// value that is not empty.
struct OptionRow {
  const char* name;      // "--header", "-o"
  const char* argument;  // nullptr for a flag; "a|b" lists the values allowed
  const char* help;
  const char* otherwise = nullptr;  // the value when the option is not given
};

// The rows are filled by position, so the order of the fields matters. The last three have
// defaults, which lets a row stop early, as draw does after its ManyFolders.
struct CommandRow {
  const char* name;
  const char* summary;
  int (*run)(const Invocation&);
  std::vector<OptionRow> options;
  // How the command runs over two or more folders; nullptr where it takes one.
  const ManyFolders* many = nullptr;
  // The statuses its --help lists, each with what it means here, and a
  // line said after them.
  std::vector<std::pair<int, const char*>> exitStatuses = {};
  // Printed only after a list of exitStatuses; with that list empty, printCommandHelp returns
  // before it gets here.
  const char* exitNote = nullptr;
};

// The table keeps pointers to these four objects, so they need to live as long as the program. In
// kCountedInEach the closing "--length" is the option that sends even a single folder through
// runInFolders.
const ManyFolders kDrawnInEach{"drawn"};
const ManyFolders kWrittenInEach{"written"};
const ManyFolders kCheckedInEach{"clean", false, nullptr, gatherFindings};
const ManyFolders kCountedInEach{"counted", true, prepareWalls, gatherWalls, "--length"};

// The default stated here is filled in by the dispatcher, while Invocation::scale() has its own
// "1:50" for calls where nothing was filled in. Change both together.
const OptionRow kScale{"--scale", "1:50|1:100|fit",
                       "the sheet at 1:50 (walls up to 2500 wide and 3500 high), at 1:100 (up "
                       "to 5000 and 7000), or fit: 1:50 where the wall fits it, else 1:100",
                       "1:50"};

// The default is told in the help text and not in the last field, so that has("-j") stays true
// only when the user gave it.
const OptionRow kJobs{"-j", "N", "run N folders at once, when there are several (default: the machine's cores)"};

const std::vector<CommandRow>& commands() {
  // Built at the first call and never changed after, so the row pointers that findCommand returns
  // stay valid for the whole run. The order here is the order of the commands in the program help.
  static const std::vector<CommandRow> rows = {
      {"draw", "draw the sheet into DIR/Twall.dxf and DIR/tempoT.scr, as the bare run does",
       runDraw,
       {{"--header", nullptr, "start the DXF with a HEADER section naming code page ANSI_932"},
        kScale, kJobs},
       &kDrawnInEach},
      {"svg", "draw the sheet as an SVG picture, DIR/Twall.svg unless -o names another file",
       runSvg,
       {{"-o", "FILE", "write the picture to FILE, relative to the current folder (one folder only)"},
        kScale, kJobs},
       &kWrittenInEach},
      {"pdf", "draw the sheet as a one-page PDF at true scale, DIR/Twall.pdf unless -o names another file",
       runPdf,
       {{"-o", "FILE", "write the PDF to FILE, relative to the current folder; - for standard output (one folder only)"},
        {"--paper", "A1|A3", "A1 landscape at the sheet's scale, or A3 landscape at half of it (1:100, or 1:200 for the sheet at 1:100)", "A1"},
        {"--mono", nullptr, "draw every line and text black, for plotting"},
        kScale, kJobs},
       &kWrittenInEach},
      {"ifc", "write the wall, its concrete and every bar as an IFC model, DIR/Twall.ifc unless -o names another file",
       runIfc,
       {{"-o", "FILE", "write the model to FILE, relative to the current folder (one folder only)"},
        kScale, kJobs},
       &kWrittenInEach},
      {"quantities", "print the quantities of the three tables per metre of wall as CSV or JSON",
       runQuantities,
       {{"--format", "csv|json", "csv (UTF-8 with BOM, one value a line) or json", "csv"},
        {"-o", "FILE", "write to FILE instead of standard output"},
        {"--length", "FILE", "the length of each wall, a CSV wall,length_m: totals for the lengths"},
        kScale, kJobs},
       &kCountedInEach},
      {"check", "say what the drawing will get wrong in DIR/tempoT.dat and DIR/GasouT.dat",
       runCheck,
       {{"--lang", "ja|en", "language of the findings", "ja"},
        {"--format", "text|json", "one finding a line as file:line:column: text, or json", "text"},
        {"--strict", nullptr, "count warnings as errors in the exit status"},
        {"--fix", nullptr,
         "mend slips of typing with one meaning (full-width digits, commas and blanks, a blank "
         "before a comma, 4.0 for a count, a byte order mark, UTF-8 or UTF-16 text), keeping "
         "each changed file as FILE.orig"},
        kScale, kJobs},
       &kCheckedInEach,
       {{kExitOk, "no error (warnings are printed)"},
        {kExitLimit, "an error, or a warning with --strict"},
        {kExitUsage, "a wrong argument"},
        {kExitNoInput, "a missing folder or input file"},
        {kExitCantCreate, "an output file cannot be written"}},
       "with several folders, the largest of the folders' statuses"},
  };
  return rows;
}

// The match is exact, with case counted and no abbreviations. The caller has to handle nullptr for
// an unknown name.
const CommandRow* findCommand(std::string_view name) {
  for (const CommandRow& row : commands()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// For svg this gives "usage: twall svg [DIR...] [-o FILE] [--scale 1:50|1:100|fit] [-j N]". It is
// also the second half of each usage error about that command.
std::string usageOf(const CommandRow& row) {
  std::string line = std::string("usage: twall ") + row.name + (row.many ? " [DIR...]" : " [DIR]");
  for (const OptionRow& o : row.options) {
    line += std::string(" [") + o.name;
    if (o.argument != nullptr) line += std::string(" ") + o.argument;
    line += "]";
  }
  return line;
}

const char kProgramUsage[] = "usage: twall [--help | --version | COMMAND [DIR...] [OPTIONS]]";

void printProgramHelp(std::FILE* out) {
  printLine(out, kProgramUsage);
  printLine(out, "");
  printLine(out, "With no arguments, twall reads tempoT.dat and GasouT.dat in the current folder and");
  printLine(out, "writes the drawing sheet to Twall.dxf and tempoT.scr there.");
  printLine(out, "");
  printLine(out, "Commands (DIR is the folder of the two input files, the current one when omitted;");
  printLine(out, "given two or more, a command runs in each of them, on all cores):");
  for (const CommandRow& row : commands()) {
    std::string line = std::string("  ") + row.name;
    // Summaries start at column 14: "  svg" has 5 characters and gets 9 blanks. A name that
    // reaches the column gets one blank, and the test keeps the unsigned subtraction from wrapping
    // round.
    line.append(line.size() < 14 ? 14 - line.size() : 1, ' ');
    printLine(out, line + row.summary);
  }
  printLine(out, "");
  printLine(out, "twall COMMAND --help describes a command; twall --version prints the version.");
  printLine(out, "");
  printLine(out, "Exit statuses:");
  for (const ExitStatusRow& status : kExitStatuses) {
    for (const std::string& line : exitStatusLines(status.status, status.help)) printLine(out, line);
  }
  printLine(out, std::string("  ") + kExitOfManyFolders);
}

void printCommandHelp(const CommandRow& row, std::FILE* out) {
  printLine(out, usageOf(row));
  printLine(out, "");
  printLine(out, std::string(row.summary) + ".");
  if (row.options.empty()) return;
  printLine(out, "");
  printLine(out, "Options:");
  for (const OptionRow& o : row.options) {
    std::string line = std::string("  ") + o.name;
    if (o.argument != nullptr) line += std::string(" ") + o.argument;
    // Help texts start at column 22: "  -j N" has 6 characters and gets 16 blanks, while "
    // --scale 1:50|1:100|fit" has 24 and gets one. The --help line printed after the loop is
    // spaced by hand to the same column.
    line.append(line.size() < 22 ? 22 - line.size() : 1, ' ');
    line += o.help;
    if (o.otherwise != nullptr) line += std::string(" (default ") + o.otherwise + ")";
    printLine(out, line);
  }
  printLine(out, "  --help              print this help");
  if (row.exitStatuses.empty()) return;
  printLine(out, "");
  printLine(out, "Exit status:");
  for (const auto& [status, text] : row.exitStatuses) {
    for (const std::string& line : exitStatusLines(status, text)) printLine(out, line);
  }
  if (row.exitNote != nullptr) printLine(out, std::string(kExitTextColumn, ' ') + row.exitNote);
}

// Whether a value is one of "a|b|c"; any value when the argument lists none.
bool allowed(const char* argument, std::string_view value) {
  const std::string_view choices(argument);
  // An empty value is refused here, so "--length=" is a usage error and not a file without a name.
  if (choices.find('|') == std::string_view::npos) return !value.empty();
  std::size_t start = 0;
  // For "ja|en" and the value "fr" the loop compares "ja" at 0 and "en" at 3, then start becomes
  // 6, past the size of 5, and the value is refused. Whole choices are compared, so "j" does not
  // pass for "ja".
  while (start <= choices.size()) {
    std::size_t end = choices.find('|', start);
    if (end == std::string_view::npos) end = choices.size();
    if (choices.substr(start, end - start) == value) return true;
    start = end + 1;
  }
  return false;
}

// One line: what was wrong, then how the command is called.
int usageError(std::FILE* err, const std::string& what, const std::string& usage) {
  printLine(err, "twall: " + what + "; " + usage);
  return kExitUsage;
}

}  // namespace

// The arguments are parsed from left to right, then defaults are filled in, then the run goes to
// one folder or to several. The usage errors raised here all come before a folder is looked at or
// a command is started.
int runCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Invocation call;
  call.out = out;
  call.err = err;
  if (args.empty()) return runBare(call);

  const std::string& first = args[0];
  // What help and the version print is output like any other: a stream
  // that did not take it is told.
  auto printed = [&] {
    // "-h" and "help" are also called "--help" in the message about a failed write.
    call.command = first == "--version" ? "--version" : "--help";
    return writeStandardOutput(call, "");
  };
  if (first == "--help" || first == "-h" || first == "help") {
    if (args.size() == 1) {
      printProgramHelp(out);
      return printed();
    }
    // Exactly one name may follow, and it must be in the table. With anything else row is null, so
    // "help svg pdf" and "help nosuch" get the same error.
    const CommandRow* row = args.size() == 2 ? findCommand(args[1]) : nullptr;
    if (row == nullptr) return usageError(err, "help takes one command", kProgramUsage);
    printCommandHelp(*row, out);
    return printed();
  }
  if (first == "--version") {
    if (args.size() != 1) return usageError(err, "--version takes no argument", kProgramUsage);
    printLine(out, std::string("twall ") + TWALL_VERSION);
    return printed();
  }
  const CommandRow* row = findCommand(first);
  if (row == nullptr) return usageError(err, "no command \"" + first + "\"", kProgramUsage);

  call.command = row->name;
  std::vector<std::string> dirs;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins only once the loop reaches it: "svg --bogus --help" is a usage error, "svg --help
    // --bogus" prints help. In "svg -o --help" the word has already been taken as the file name.
    if (a == "--help" || a == "-h") {
      printCommandHelp(*row, out);
      return writeStandardOutput(call, "");
    }
    // A lone "-" is no option. After -o it was taken as the value already; anywhere else it counts
    // as a folder name.
    if (!a.empty() && a[0] == '-' && a != "-") {
      // "--format=json" reads as "--format json".
      const std::size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
      // Only long options are split, so "-o=x" is looked up whole and refused as unknown. The
      // first "=" divides, and later ones belong to the value.
      if (equals != std::string::npos) {
        const std::string name = a.substr(0, equals);
        // This has to come before the split: "--strict=yes" would otherwise turn into the flag
        // --strict and a folder named "yes".
        for (const OptionRow& o : row->options) {
          if (name == o.name && o.argument == nullptr) {
            return usageError(err, name + " takes no value", usageOf(*row));
          }
        }
        // The list is rebuilt with the option and its value as two arguments and parsed again from
        // the start. Each round takes apart one such argument, so the recursion ends.
        std::vector<std::string> split(args.begin(), args.begin() + static_cast<long>(i));
        split.push_back(a.substr(0, equals));
        split.push_back(a.substr(equals + 1));
        split.insert(split.end(), args.begin() + static_cast<long>(i) + 1, args.end());
        return runCommandLine(split, out, err);
      }
      const OptionRow* option = nullptr;
      for (const OptionRow& o : row->options) {
        if (a == o.name) option = &o;
      }
      if (option == nullptr) return usageError(err, "no option \"" + a + "\"", usageOf(*row));
      // The map holds one value per option, so a repeat would silently replace the first. The test
      // works because defaults are filled in only after the loop.
      if (call.has(a)) return usageError(err, a + " given twice", usageOf(*row));
      std::string value;
      if (option->argument != nullptr) {
        if (i + 1 >= args.size()) {
          return usageError(err, a + " needs " + option->argument, usageOf(*row));
        }
        if (!allowed(option->argument, args[i + 1])) {
          return usageError(err, a + " takes " + option->argument + ", not \"" + args[i + 1] + "\"",
                            usageOf(*row));
        }
        // Steps over the value, so that the loop does not take it for a folder or another option.
        value = args[++i];
      }
      call.options[a] = value;
      continue;
    }
    if (!dirs.empty() && row->many == nullptr) {
      return usageError(err, "one folder at most, not also \"" + a + "\"", usageOf(*row));
    }
    if (a.empty()) return usageError(err, "an empty folder name", usageOf(*row));
    dirs.push_back(a);
  }
  for (const OptionRow& o : row->options) {
    // From here on has() is true for an option with a default whether or not it was typed. Only
    // options without one, such as -o, -j, --length and the flags, can still be tested for having
    // been given.
    if (o.otherwise != nullptr && !call.has(o.name)) call.options[o.name] = o.otherwise;
  }
  // Zero stands for "not given" and becomes the number of cores when the folders are run.
  unsigned jobs = 0;
  if (call.has("-j") && !readJobs(call.value("-j", ""), jobs)) {
    return usageError(err, "-j takes a number of folders from 1 to 1024, not \"" +
                               call.value("-j", "") + "\"", usageOf(*row));
  }
  // Two folders are enough, and so is the row's gatheredBy option with one folder or none:
  // "quantities --length walls.csv" takes this path with no DIR at all.
  const bool gathered = row->many != nullptr && (dirs.size() >= 2 || (row->many->gatheredBy != nullptr &&
                                                                    call.has(row->many->gatheredBy)));
  if (gathered) {
    if (call.has("-o") && !row->many->oneOutput) {
      return usageError(err, "-o names one file, and each of several folders gets its own",
                        usageOf(*row));
    }
    // The list must not be empty for the run over folders, so the current folder is named as "."
    // here, where a single run leaves dir empty.
    call.dirs = dirs.empty() ? std::vector<std::string>{"."} : dirs;
    return runInFolders(*row->many, row->run, call, jobs == 0 ? machineCores() : jobs);
  }
  if (!dirs.empty()) {
    call.dir = dirs.front();
    // Checked before the command runs, so that a wrong folder is named as such and not as a
    // missing input file. With no folder given, dir stays "" and the check is skipped.
    const std::string problem = folderProblem(call.dir);
    if (!problem.empty()) {
      printLine(err, "twall " + call.command + ": " + problem + ": " + call.dir);
      return kExitNoInput;
    }
  }
  // The report is still null here, which tells the command that it runs alone and may use the
  // output stream.
  return row->run(call);
}

}  // namespace twall
