#pragma once

// The parts of the checker, shared among its files: the values of the
// design file numbered in file order, places and characters of a file, the
// reading analysis, the checks of the design's values and of the layer
// file, the drawing pass, and the texts. Not for use outside checker/.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check.h"
#include "design/design_fields.h"
#include "design/wall_design.h"
#include "output/layer_table.h"
#include "sheet/sheet_pass.h"

namespace twall {

class LineIndex;

namespace checking {

// ---- the values of the design file, numbered in file order ----

constexpr int kLastValue = kDesignFieldCount - 1;

const DesignField& fieldAt(int field);

// The zones of each group that the drawings read (bit k for zone k), and
// whether its zone count bounds a loop: everything else is read from the
// file and never drawn.
struct GroupUse {
  bool zoneCount;
  unsigned diameters, pitches, counts;
};
constexpr unsigned zonesBits(int from, int to) {
  unsigned bits = 0;
  for (int k = from; k <= to; ++k) bits |= 1u << k;
  return bits;
}
inline constexpr GroupUse kUse[kBarGroupCount] = {
    {false, zonesBits(1, 1), zonesBits(1, 1) | zonesBits(3, 3), zonesBits(1, 3)},  // F1
    {false, zonesBits(1, 1), zonesBits(1, 3), zonesBits(1, 5)},                    // F2
    {false, zonesBits(1, 1), zonesBits(1, 2), zonesBits(1, 1)},                    // F3
    {true, zonesBits(1, 4), zonesBits(1, 5), zonesBits(1, 5)},                     // F4
    {false, zonesBits(1, 1), zonesBits(1, 2), zonesBits(1, 3)},                    // F5
    {true, zonesBits(1, 5), zonesBits(1, 5), zonesBits(1, 5)},                     // F6
    {false, zonesBits(1, 1), zonesBits(1, 1), zonesBits(1, 1)},                    // W1
    {false, zonesBits(1, 1), zonesBits(1, 2), zonesBits(1, 2)},                    // W2
    {false, zonesBits(1, 2), zonesBits(1, 3), zonesBits(1, 3)},                    // W3
    {false, zonesBits(1, 2), zonesBits(1, 3), zonesBits(1, 3)},                    // W4
    {false, zonesBits(1, 2), zonesBits(1, 2), zonesBits(1, 2)},                    // W5
};

bool usedByDrawing(int field);
// The last value of the line (of the 50-line layout) that holds "field".
int lineEndField(int field);
bool firstOfLine(int field);

// ---- places and characters of a file ----

bool isBlank(char c);
bool isSpace(char c);
bool isDigit(char c);
bool restOfLineBlank(std::string_view text, std::size_t at);
bool restOfFileBlank(std::string_view text, std::size_t at);
std::size_t nextNonSpace(std::string_view text, std::size_t at);
// Whether a number (that then did not fit) begins at "at".
bool numberStartsAt(std::string_view text, std::size_t at);
std::string numberRunAt(std::string_view text, std::size_t at);
// The character at "at" as it looks, in UTF-8 (a cp932 pair converted),
// a single byte that begins none, or "" at the end of the file.
std::string characterAt(std::string_view text, std::size_t at);
std::string hexByte(unsigned char b);
// A computed length for a message: whole numbers without decimals, others
// to a thousandth of a millimetre.
std::string numberText(double v);
// A value as JSON writes it: the shortest text that reads back the same.
std::string jsonNumber(double v);

constexpr double kTolerance = 1e-6;

// ---- why a pattern stopped ----

struct Reason {
  MessageKey key = MessageKey::NoteNone;
  MessageValues values;
};

// A character typed in place of one the reader takes: a full-width form
// of a digit, sign, point, comma or blank, a Japanese comma, a letter O or
// l among digits. The cause's key and its values, or false.
bool typedInPlace(std::string_view text, std::size_t at, Reason& cause);

// ---- the reading of the design file ----

struct ReadingAnalysis {
  std::vector<Finding> findings;
  // Values that hold 0 because they were not read, or hold some other
  // value's number because reading lost its place before them: nothing that
  // rests on them is reported.
  std::vector<bool> unreliable = std::vector<bool>(static_cast<std::size_t>(kDesignFieldCount));
  std::vector<const char*> why =
      std::vector<const char*>(static_cast<std::size_t>(kDesignFieldCount));
  bool stopped = false;
  std::size_t stopAt = 0;
  int stopField = 0;
  // Why the pattern stopped: a key Reason* of the message table.
  MessageKey stopReason = MessageKey::ReasonFileEnds;
  std::string stopCause;   // the code of the finding that tells the stop
};

// The stable code of a message: its key without the variant after a point
// ("output-bound.layers" is an "output-bound").
std::string codeOf(MessageKey key);
Finding designFinding(const LineIndex& lines, std::size_t offset, MessageKey key,
                      MessageValues values, const std::vector<int>& fields);
ReadingAnalysis analyseReading(std::string_view text, const DesignReading& reading,
                               const LineIndex& lines);

// ---- the design's values ----

// The checks of the design's values, after the reading and the drawing
// pass: a design the pass refused gets only the checks of its limits.
void checkDesign(std::string_view text, const DesignReading& reading, const WallDesign& design,
                 const LineIndex& lines, const std::vector<bool>& unreliable, Refusal refusal,
                 int paper, std::vector<Finding>& out);

// ---- the layer file ----

Finding layerFinding(const LineIndex* lines, std::size_t offset, MessageKey key,
                     MessageValues values);
// Where the layer file's text stopped being read as layers, and the
// finding that says so: a layer the drawing then misses, but whose name
// stands in that text, is told by that finding.
struct UnreadLayers {
  std::size_t from = std::string_view::npos;
  std::size_t finding = 0;
  bool everyLayer = false;  // the LAYER table is empty: every layer is missed
  // Reading stopped among the announced layers, which from there on are
  // written blank or wrong: any layer the drawing misses is told with it.
  bool stopped = false;
};

UnreadLayers checkLayers(std::string_view text, const LayerReading& reading,
                         const LayerTable& table, std::vector<Finding>& out);
// Whether "name" stands as a whole word in the text.
bool standsAsWord(std::string_view text, std::string_view name);

// ---- the drawing pass ----

// The drawing pass over the design and the layer table into buffers that
// count and keep nothing, and what it says: the layers it selected that
// the file does not define, and a bound it reached. Returns its refusal.
Refusal checkPass(std::string_view designText, const DesignReading& reading,
                  const WallDesign& design, std::string_view layersText,
                  const LayerReading& layerReading, const LayerTable& layers,
                  const UnreadLayers& unread, std::uint64_t limit, SheetScale scale,
                  std::vector<Finding>& out);

// ---- texts ----

// The row of the message table whose key prints as "key", nullptr when
// there is none.
const MessageText* findMessage(std::string_view key);
// A message with its values put in. A key the table lacks, or a name the
// values lack, stays in braces, which the tests look for.
std::string render(MessageKey key, const MessageValues& values, Language language,
                   int depth = 0);

}  // namespace checking
}  // namespace twall
