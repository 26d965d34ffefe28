#include "driver/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

#include "design/design_fields.h"
#include "design/rebar_rules.h"
#include "design/wall_design.h"
#include "driver/check_fix.h"
#include "driver/run.h"
#include "output/json.h"
#include "output/cp932.h"
#include "output/layer_table.h"
#include "output/number_format.h"

namespace twall {

namespace {

const MessageText* findMessage(std::string_view key);

// ---- the values of the design file, numbered in file order ----

constexpr int kLastValue = kDesignFieldCount - 1;

const DesignField& fieldAt(int field) { return designFields()[static_cast<std::size_t>(field)]; }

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
const GroupUse kUse[kBarGroupCount] = {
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

bool usedByDrawing(int field) {
  const DesignField& f = fieldAt(field);
  switch (f.kind) {
    case DesignField::Kind::Header: return true;
    // Of the tie line only the S2 diameter shows, on the section's tie marks:
    // S1 is always D13 and its count is taken from the drawing.
    case DesignField::Kind::Tie: return field == kFirstTieField + 1;
    case DesignField::Kind::ZoneCount: return kUse[f.group].zoneCount;
    case DesignField::Kind::Diameter: return (kUse[f.group].diameters >> f.zone) & 1u;
    case DesignField::Kind::Pitch: return (kUse[f.group].pitches >> f.zone) & 1u;
    case DesignField::Kind::Count: return (kUse[f.group].counts >> f.zone) & 1u;
  }
  return false;
}

// The last value of the line (of the 50-line layout) that holds "field".
int lineEndField(int field) {
  int last = field;
  while (last + 1 < kDesignFieldCount && fieldAt(last + 1).line == fieldAt(field).line) ++last;
  return last;
}

bool firstOfLine(int field) { return field == 0 || fieldAt(field - 1).line != fieldAt(field).line; }

// ---- places and characters of a file ----

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool restOfLineBlank(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at >= text.size() || text[at] == '\r' || text[at] == '\n';
}

bool restOfFileBlank(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at >= text.size();
}

std::size_t nextNonSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// Whether a number (that then did not fit) begins at "at".
bool numberStartsAt(std::string_view text, std::size_t at) {
  std::size_t i = at;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && isDigit(text[i]);
}

std::string numberRunAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && end - at < 40 &&
         (isDigit(text[end]) || text[end] == '+' || text[end] == '-' || text[end] == '.' ||
          text[end] == 'e' || text[end] == 'E')) {
    ++end;
  }
  return std::string(text.substr(at, end - at));
}

// The character at "at" as it looks, in UTF-8 (a cp932 pair converted),
// a single byte that begins none, or "" at the end of the file.
std::string characterAt(std::string_view text, std::size_t at) {
  return typedCharacterAt(text, at).utf8;
}

std::string hexByte(unsigned char b) {
  const char digits[] = "0123456789ABCDEF";
  return {digits[b >> 4], digits[b & 15]};
}

// A computed length for a message: whole numbers without decimals, others
// to a thousandth of a millimetre.
std::string numberText(double v) {
  if (std::isfinite(v) && std::fabs(v) < 1e15) v = std::round(v * 1000.0) / 1000.0;
  if (v == 0) return "0";
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  char buf[40];
  return std::string(buf, formatShortest(buf, v));
}

// A value as JSON writes it: the shortest text that reads back the same.
std::string jsonNumber(double v) {
  char buf[40];
  return std::string(buf, formatShortest(buf, v));
}

constexpr double kTolerance = 1e-6;

// ---- why a pattern stopped ----

struct Reason {
  std::string key;
  MessageValues values;
};

// A stop of the design file's reading, in the drafter's words.
Reason designStopReason(std::string_view text, const DesignReading::Stop& stop) {
  const std::size_t at = stop.at;
  if (at >= text.size()) return {"reason.file-ends", {}};
  const MessageValue character = MessageValue::character(characterAt(text, at));
  const char c = text[at];
  if (stop.atComma) {
    if (isBlank(c)) {
      std::size_t j = at;
      while (j < text.size() && isBlank(text[j])) ++j;
      if (j < text.size() && text[j] == ',') return {"reason.blank-before-comma", {}};
    }
    if ((c == '.' || c == 'e' || c == 'E') && stop.field > 0 &&
        fieldAt(stop.field - 1).integer) {
      return {"reason.decimal-in-integer",
              {{"previous", MessageValue::field(stop.field - 1)}, {"char", character}}};
    }
    return {"reason.expected-comma", {{"char", character}}};
  }
  if (numberStartsAt(text, at)) {
    return {"reason.too-large", {{"text", MessageValue::plain(numberRunAt(text, at))}}};
  }
  if (c == ',') {
    return {firstOfLine(stop.field) ? "reason.extra-value" : "reason.missing-value", {}};
  }
  return {"reason.not-a-number", {{"char", character}}};
}

// A character typed in place of one the reader takes: a full-width form
// of a digit, sign, point, comma or blank, a Japanese comma, a letter O or
// l among digits. The cause's key and its values, or false.
bool typedInPlace(std::string_view text, std::size_t at, Reason& cause) {
  const TypedCharacter c = typedCharacterAt(text, at);
  const char ascii = c.length > 1 ? halfWidthOf(c.utf8) : '\0';
  const MessageValue shown = MessageValue::character(c.utf8);
  if (ascii == ' ') {
    cause = {"full-width.blank", {}};
    return true;
  }
  if (ascii != '\0') {
    const char* what = isDigit(ascii) ? "what.digit"
                       : ascii == ','  ? (c.utf8 == "\xE3\x80\x81" ? "what.touten" : "what.comma")
                       : ascii == '.'  ? "what.point"
                       : ascii == '+' || ascii == '-' ? "what.sign"
                                                      : "what.letter";
    cause = {"full-width",
             {{"char", shown},
              {"what", MessageValue::message(what)},
              {"ascii", MessageValue::plain(std::string(1, ascii))}}};
    return true;
  }
  if (c.length == 1 && (c.utf8 == "O" || c.utf8 == "o" || c.utf8 == "l" || c.utf8 == "I")) {
    const bool after = at > 0 && isDigit(text[at - 1]);
    const bool before = at + 1 < text.size() && isDigit(text[at + 1]);
    if (after || before) {
      cause = {"letter-for-digit",
               {{"char", shown},
                {"ascii", MessageValue::plain(c.utf8 == "O" || c.utf8 == "o" ? "0" : "1")}}};
      return true;
    }
  }
  return false;
}

// The slip of typing that stopped the design file's reading, when it is
// one: the cause's key and its values, or false.
bool designTypingCause(std::string_view text, const DesignReading& reading,
                       const DesignReading::Stop& stop, Reason& cause) {
  const std::size_t at = stop.at;
  if (at == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    cause = {"byte-order-mark", {}};
    return true;
  }
  if (at >= text.size()) return false;
  const char c = text[at];
  if (stop.atComma && isBlank(c)) {
    std::size_t j = at;
    while (j < text.size() && isBlank(text[j])) ++j;
    if (j < text.size() && text[j] == ',') {
      cause = {"blank-before-comma", {}};
      return true;
    }
  }
  const int previous = stop.field - 1;
  const DesignReading::Value* before =
      previous >= 0 ? &reading.values[static_cast<std::size_t>(previous)] : nullptr;
  // "4.5" where a count is read: the count takes 4 and the rest goes on.
  // The same where the point begins the next line's pattern ("5.0" for a
  // zone count).
  if (c == '.' && before != nullptr && fieldAt(previous).integer && before->read &&
      (stop.atComma || before->offset + before->length == at)) {
    std::size_t end = at + 1;
    while (end < text.size() && isDigit(text[end])) ++end;
    cause = {"decimal-in-integer",
             {{"previous", MessageValue::field(previous)},
              {"written", MessageValue::plain(std::string(
                              text.substr(before->offset, end - before->offset)))}}};
    return true;
  }
  // "62,5" on a line of one decimal value: the comma can only be its point.
  if (!stop.atComma && c == ',' && before != nullptr && before->read &&
      before->offset + before->length == at && !fieldAt(previous).integer &&
      firstOfLine(previous) && lineEndField(previous) == previous && at + 1 < text.size() &&
      isDigit(text[at + 1])) {
    std::size_t end = at + 1;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (restOfLineBlank(text, end)) {
      const std::string whole(text.substr(before->offset, before->length));
      const std::string decimals(text.substr(at + 1, end - at - 1));
      cause = {"decimal-comma",
               {{"written", MessageValue::plain(whole + "," + decimals)},
                {"fixed", MessageValue::plain(whole + "." + decimals)}}};
      return true;
    }
  }
  return typedInPlace(text, at, cause);
}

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
  std::string stopReason;  // why the pattern stopped: a key "reason.*" of the message table
  std::string stopCause;   // the code of the finding that tells the stop
};

std::vector<std::string> fieldNames(const std::vector<int>& fields) {
  std::vector<std::string> names;
  for (int f : fields) names.push_back(fieldAt(f).name);
  return names;
}

bool anyUsed(const std::vector<int>& fields) {
  return std::any_of(fields.begin(), fields.end(), usedByDrawing);
}

// The stable code of a message: its key without the variant after a point
// ("output-bound.layers" is an "output-bound").
std::string codeOf(const std::string& key) { return key.substr(0, key.find('.')); }

Finding designFinding(const LineIndex& lines, std::size_t offset, const std::string& key,
                      MessageValues values, const std::vector<int>& fields) {
  Finding f;
  f.file = InputFile::Design;
  f.line = lines.line(offset);
  f.column = lines.column(offset);
  f.severity = messageSeverity(key);
  f.code = codeOf(key);
  f.key = key;
  f.values = std::move(values);
  f.fields = fieldNames(fields);
  return f;
}

// ---- a line missing, repeated, extra or exchanged ----

// How far a design read from a changed file looks like a wall: the number
// of values that no engineer would write for their kind. Values that
// stand between "skipFrom" and "skipTo" (a line put in) are not counted.
int oddValues(const WallDesign& d, const DesignReading& r, std::size_t skipFrom,
              std::size_t skipTo) {
  int odd = 0;
  for (int f = 0; f < kDesignFieldCount; ++f) {
    const DesignReading::Value& v = r.values[static_cast<std::size_t>(f)];
    if (!v.read || (v.offset >= skipFrom && v.offset < skipTo)) continue;
    const double x = designValue(d, f);
    const auto diameter = [&] { return x != 0 && unitMassPerMetre(static_cast<int>(x)) == 0; };
    switch (fieldAt(f).kind) {
      case DesignField::Kind::Header:
        odd += f < kFieldFootingBottomCover ? !(x > 0 && x <= 10000) : !(x >= 20 && x <= 500);
        break;
      case DesignField::Kind::ZoneCount: odd += x < 0 || x > BarGroup::kZones; break;
      case DesignField::Kind::Diameter: odd += diameter(); break;
      case DesignField::Kind::Pitch: odd += x != 0 && (x < 50 || x > 1000); break;
      case DesignField::Kind::Count: odd += x < 0 || x > 200; break;
      case DesignField::Kind::Tie:
        odd += f < kFirstTieField + 2 ? diameter() : (x < 0 || x > 200);
        break;
    }
  }
  return odd;
}

struct LineSlip {
  const char* key = nullptr;  // "line-missing", "line-repeated", ...
  int line = 0;               // the physical line it is told at
  int other = 0;              // the line repeated, or the one exchanged with it
  std::size_t at = 0;         // where that line starts
};

// When the file read with one line taken out, put in or exchanged with the
// next reads to its last value, where the file itself does not: the change
// that gives the likeliest wall. Only files of about the 50 lines are
// tried.
bool findLineSlip(std::string_view text, LineSlip& slip) {
  const LineIndex index(text);
  struct Line {
    std::string_view text;
    int number;
    std::size_t at;
  };
  std::vector<Line> lines;
  for (int n = 1; n <= index.lineCount(); ++n) {
    const std::size_t start = index.lineStart(n);
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(start, end - start);
    if (!restOfLineBlank(line, 0)) lines.push_back({line, n, start});
  }
  if (lines.size() < 20 || lines.size() > 80 || text.size() > 16384) return false;
  int best = -1;
  auto consider = [&](const std::string& candidate, std::size_t skipFrom, std::size_t skipTo,
                      const LineSlip& change) {
    DesignReading reading;
    const WallDesign d = readDesign(candidate, &reading);
    if (!reading.stops.empty()) return;
    // Read through means to the last line: lines left over after the tie
    // line are not a wall.
    const std::size_t lineEnd = candidate.find('\n', reading.end);
    if (lineEnd != std::string::npos && !restOfFileBlank(candidate, lineEnd)) return;
    const int odd = oddValues(d, reading, skipFrom, skipTo);
    if (best < 0 || odd <= best) {
      best = odd;
      slip = change;
    }
  };
  auto joined = [&](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out.append(lines[i].text).append("\n");
    return out;
  };
  const std::size_t n = lines.size();
  const int endLine = index.line(text.size());
  for (std::size_t i = 0; i <= n; ++i) {
    const int number = i < n ? lines[i].number : endLine;
    const std::size_t at = i < n ? lines[i].at : text.size();
    // A line put in before this one, of one to six values.
    const std::string head = joined(0, i), tail = joined(i, n);
    for (const char* put : {"0", "0,0", "0,0,0", "0,0,0,0", "0,0,0,0,0", "0,0,0,0,0,0"}) {
      consider(head + put + "\n" + tail, head.size(), head.size() + 1,
               {i < n ? "line-missing" : "line-missing.end", number, 0, at});
    }
    if (i == n) break;
    // This line taken out.
    const bool repeats = i > 0 && lines[i].text == lines[i - 1].text;
    consider(head + joined(i + 1, n), 0, 0,
             {repeats ? "line-repeated" : "line-extra", number,
              repeats ? lines[i - 1].number : 0, at});
    // This line and the next exchanged.
    if (i + 1 < n && lines[i].text != lines[i + 1].text) {
      std::string swapped = head;
      swapped.append(lines[i + 1].text).append("\n").append(lines[i].text).append("\n");
      consider(swapped + joined(i + 2, n), 0, 0,
               {"lines-exchanged", number, lines[i + 1].number, at});
    }
  }
  return best >= 0;
}

int nonBlankLineCount(std::string_view text) {
  const LineIndex index(text);
  int count = 0;
  for (int n = 1; n <= index.lineCount(); ++n) {
    if (!restOfLineBlank(text, index.lineStart(n))) ++count;
  }
  return count;
}

ReadingAnalysis analyseReading(std::string_view text, const DesignReading& reading,
                               const LineIndex& lines) {
  ReadingAnalysis a;
  // Every value from "from" on: not read, or read into another field.
  auto allFrom = [&](int from, bool tellWhy) {
    std::vector<int> affected;
    for (int j = from; j <= kLastValue; ++j) {
      const auto i = static_cast<std::size_t>(j);
      affected.push_back(j);
      a.unreliable[i] = true;
      if (tellWhy) a.why[i] = reading.values[i].read ? "out-of-step" : "stopped";
    }
    return affected;
  };
  auto stopHere = [&](std::size_t place, int field, const std::string& reason) {
    a.stopped = true;
    a.stopAt = place;
    a.stopField = field;
    a.stopReason = reason;
    a.stopCause = a.findings.back().code;
  };
  if (looksUtf16(text)) {
    a.findings.push_back(designFinding(lines, 0, "utf16", {}, allFrom(0, true)));
    stopHere(0, 0,
             reading.stops.empty() ? "reason.not-a-number"
                                   : designStopReason(text, reading.stops[0]).key);
    return a;
  }
  // A line missing, repeated, extra or exchanged: the values from that line
  // on are read into other fields, whatever the consequences below say.
  auto lineSlip = [&](const std::string& reason) {
    LineSlip slip;
    if (!findLineSlip(text, slip)) return false;
    int from = kLastValue + 1;
    for (int j = 0; j <= kLastValue; ++j) {
      const DesignReading::Value& v = reading.values[static_cast<std::size_t>(j)];
      if (!v.read || v.offset >= slip.at) {
        from = j;
        break;
      }
    }
    a.findings.clear();
    std::vector<int> affected = allFrom(std::min(from, kLastValue), true);
    a.findings.push_back(designFinding(
        lines, slip.at, slip.key,
        {{"line", MessageValue::plain(std::to_string(slip.line))},
         {"other", MessageValue::plain(std::to_string(slip.other))},
         {"count", MessageValue::plain(std::to_string(nonBlankLineCount(text)))},
         {"fields", MessageValue::fieldList(affected)}},
        affected));
    stopHere(slip.at, from, reason);
    return true;
  };
  auto readAfter = [&](int field) {
    for (int j = field + 1; j <= kLastValue; ++j) {
      if (reading.values[static_cast<std::size_t>(j)].read) return true;
    }
    return false;
  };
  const auto& stops = reading.stops;
  for (std::size_t si = 0; si < stops.size(); ++si) {
    const DesignReading::Stop& s = stops[si];
    const int lineEnd = lineEndField(s.field);
    const bool endedEarly = s.atComma && restOfLineBlank(text, s.at);
    if (endedEarly && (readAfter(lineEnd) || lineEnd == kLastValue)) {
      // A line with fewer values than its pattern reads: the rest of that
      // line stays 0, and the next line is read in its place as usual.
      std::vector<int> left;
      for (int j = s.field; j <= lineEnd; ++j) {
        left.push_back(j);
        a.unreliable[static_cast<std::size_t>(j)] = true;
        a.why[static_cast<std::size_t>(j)] = "line-short";
      }
      // Lines after a short tie line are what a line added or repeated
      // above leaves over: every value below it was read into the field
      // before its own, which the short line alone does not tell.
      const bool linesLeftOver = lineEnd == kLastValue && !restOfFileBlank(text, s.at);
      if (linesLeftOver && lineSlip(designStopReason(text, s).key)) return a;
      // The tie values read were read from a line above their own.
      if (linesLeftOver) allFrom(kFirstTieField, false);
      a.findings.push_back(designFinding(
          lines, s.at,
          linesLeftOver         ? "line-short.lines-left-over"
          : anyUsed(left)       ? "line-short"
                                : "line-short.unused",
          {{"fields", MessageValue::fieldList(left)}}, left));
      continue;
    }
    // Reading stops here, or goes on out of step: nothing from this value
    // on is what the drafter wrote. A line that merely ended early is the
    // place to show; what came after it says why nothing more was read.
    const DesignReading::Stop* cause = &s;
    std::size_t place = s.at;
    if (endedEarly && si + 1 < stops.size()) {
      cause = &stops[si + 1];
      if (!restOfFileBlank(text, s.at)) place = cause->at;
    }
    const bool outOfStep = readAfter(s.field - 1);
    std::vector<int> affected;
    for (int j = s.field; j <= kLastValue; ++j) affected.push_back(j);
    const bool used = anyUsed(affected);
    Reason typed;
    if (used && designTypingCause(text, reading, *cause, typed)) {
      allFrom(s.field, true);
      MessageValues values = typed.values;
      values.push_back(
          {"then", MessageValue::message(outOfStep ? "then.out-of-step" : "then.stopped")});
      values.push_back({"fields", MessageValue::fieldList(affected)});
      a.findings.clear();
      a.findings.push_back(designFinding(lines, cause->at, typed.key, std::move(values), affected));
      stopHere(cause->at, s.field, designStopReason(text, *cause).key);
      return a;
    }
    const Reason reason = designStopReason(text, *cause);
    // A value that ends too soon or runs on, or a file that ends too
    // soon, may be a line out of place; a character that fits no number
    // is its own cause.
    const bool mayBeLines = reason.key == "reason.file-ends" || reason.key == "reason.extra-value" ||
                            reason.key == "reason.expected-comma";
    if (mayBeLines && lineSlip(reason.key)) return a;
    for (int j : affected) {
      const bool read = reading.values[static_cast<std::size_t>(j)].read;
      a.unreliable[static_cast<std::size_t>(j)] = true;
      a.why[static_cast<std::size_t>(j)] = read ? "out-of-step" : "stopped";
    }
    MessageValues values = reason.values;
    values.push_back({"reason", MessageValue::message(reason.key)});
    values.push_back({"fields", MessageValue::fieldList(affected)});
    // Only the tie line's last values are of no use to the drawing, and
    // nothing can be read out of step after them.
    std::string key = outOfStep ? "reading-out-of-step" : "reading-stopped";
    if (!used) key = "reading-stopped.unused";
    a.findings.push_back(designFinding(lines, place, key, std::move(values), affected));
    stopHere(place, s.field, reason.key);
    return a;
  }
  // Whatever follows the tie line of a file read to its end, a fifth value
  // or a note, is never read and changes nothing drawn; bytes there that
  // are not cp932 are worth a word.
  // Text saved as UTF-8 goes wrong at its first character beyond ASCII,
  // whether or not those bytes happen to pair as cp932.
  const bool utf8 = looksUtf8(text);
  const std::size_t bad =
      utf8 ? static_cast<std::size_t>(
                 std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }) -
                 text.begin())
           : firstNonCp932(text);
  if (bad != std::string_view::npos) {
    a.findings.push_back(designFinding(
        lines, bad, "not-cp932.design",
        {{"note", MessageValue::message(utf8 ? "note.utf8" : "note.none")}}, {}));
  }
  return a;
}

// ---- the design's values ----

class DesignChecks {
 public:
  DesignChecks(std::string_view text, const DesignReading& reading, const WallDesign& design,
               const LineIndex& lines, const std::vector<bool>& unreliable,
               std::vector<Finding>& out)
      : text_(text),
        reading_(reading),
        d_(design),
        lines_(lines),
        unreliable_(unreliable),
        out_(out) {}

  // A design the pass refused is not drawn at all: the refusal is all there
  // is to say about it.
  void run(Refusal refusal) {
    limits();
    if (refusal != Refusal::None) return;
    dimensions();
    covers();
    diameters();
    zoneCounts();
    countsAndPitches();
    heelTies();
    ties();
    zoneExtents();
  }

 private:
  double v(int field) const { return designValue(d_, field); }
  bool read(int field) const { return reading_.values[static_cast<std::size_t>(field)].read; }

  // A value as the file writes it.
  std::string written(int field) const {
    const DesignReading::Value& r = reading_.values[static_cast<std::size_t>(field)];
    if (!r.read) return numberText(v(field));
    return std::string(text_.substr(r.offset, r.length));
  }
  MessageValue writtenValue(int field) const { return MessageValue::plain(written(field)); }
  // A count of spacings as the file writes it, with its noun.
  MessageValue spacings(int field) const {
    return MessageValue::quantity(written(field), "noun.spacings", v(field) == 1);
  }

  // A finding at "field" about the values "fields" (the field itself first).
  // It is left out when any of them was not read as written, or has a
  // finding of its own that makes this one follow from it: one fault, one
  // finding.
  bool add(const std::string& key, int field, MessageValues values,
           std::vector<int> fields = {}) {
    fields.erase(std::remove(fields.begin(), fields.end(), field), fields.end());
    fields.insert(fields.begin(), field);
    for (int f : fields) {
      const auto i = static_cast<std::size_t>(f);
      if (unreliable_[i] || faulty_[i]) return false;
    }
    if (!read(field)) return false;
    out_.push_back(designFinding(lines_, reading_.values[static_cast<std::size_t>(field)].offset,
                                 key, std::move(values), fields));
    return true;
  }

  // A value whose own finding says what it does to the drawing.
  void faulty(int field) { faulty_[static_cast<std::size_t>(field)] = true; }

  // The refusals of the bare run, each said at the value most likely
  // wrong. A sum is reported at its largest term, the one a slip of the pen
  // most likely made too large.
  void limits() {
    auto largest = [&](std::initializer_list<int> terms) {
      int best = *terms.begin();
      for (int t : terms) {
        if (read(t) && (!read(best) || v(t) > v(best))) best = t;
      }
      return best;
    };
    if (exceedsWidthLimit(d_)) {
      const double width = d_.toeLength + d_.stemThickness + d_.heelLength;
      add("width-limit",
          largest({kFieldToeLength, kFieldStemThickness, kFieldHeelLength}),
          {{"sum", MessageValue::plain(numberText(width))},
           {"limit", MessageValue::plain(numberText(kWidthLimit))}},
          {kFieldToeLength, kFieldStemThickness, kFieldHeelLength});
    }
    if (exceedsHeightLimit(d_)) {
      const double height = d_.footingThickness + d_.stemHeight;
      add("height-limit", largest({kFieldStemHeight, kFieldFootingThickness}),
          {{"sum", MessageValue::plain(numberText(height))},
           {"limit", MessageValue::plain(numberText(kHeightLimit))}},
          {kFieldStemHeight, kFieldFootingThickness});
    }
    if (withinValueBound(d_)) return;
    for (int f = 0; f < kDesignFieldCount; ++f) {
      if (!read(f) || withinValueBound(v(f))) continue;
      add("value-bound", f,
          {{"field", MessageValue::field(f)},
           {"value", writtenValue(f)},
           {"bound", MessageValue::plain(numberText(kValueBound))}});
      faulty(f);
    }
  }

  void dimensions() {
    for (int f : {kFieldToeLength, kFieldStemThickness, kFieldHeelLength, kFieldStemHeight,
                  kFieldFootingThickness, kFieldWallLengthLeft, kFieldWallLengthRight}) {
      if (v(f) <= 0 && add("dimension-not-positive", f,
                           {{"field", MessageValue::field(f)}, {"value", writtenValue(f)}})) {
        faulty(f);
      }
    }
    for (int f = kFieldFootingBottomCover; f <= kFieldStemTopCover; ++f) {
      if (v(f) <= 0 && add("cover-not-positive", f,
                           {{"field", MessageValue::field(f)}, {"value", writtenValue(f)}})) {
        faulty(f);
      }
    }
  }

  // A cover that leaves its bars no room, reported at the cover.
  void coverAgainst(const char* key, int cover, int other, int member) {
    MessageValues values = {{"field", MessageValue::field(cover)},
                            {"value", writtenValue(cover)},
                            {"member", writtenValue(member)}};
    std::vector<int> fields;
    if (other >= 0) {
      values.push_back({"other", MessageValue::field(other)});
      values.push_back({"otherValue", writtenValue(other)});
      fields.push_back(other);
    }
    fields.push_back(member);
    if (add(key, cover, std::move(values), std::move(fields))) faulty(cover);
  }

  void covers() {
    const double D = d_.footingThickness, T = d_.stemThickness, H = d_.stemHeight;
    const double cb = d_.footingBottomCover, ct = d_.footingTopCover;
    const double cf = d_.stemFrontCover, ck = d_.stemBackCover;
    const double cte = d_.toeEndCover, che = d_.heelEndCover, ctop = d_.stemTopCover;
    if (D > 0 && cb > 0 && ct > 0 && cb + ct >= D) {
      const bool top = ct >= cb;
      coverAgainst("cover-footing", top ? kFieldFootingTopCover : kFieldFootingBottomCover,
                   top ? kFieldFootingBottomCover : kFieldFootingTopCover, kFieldFootingThickness);
    }
    if (T > 0 && cf > 0 && ck > 0 && cf + ck >= T) {
      const bool front = cf >= ck;
      coverAgainst("cover-stem", front ? kFieldStemFrontCover : kFieldStemBackCover,
                   front ? kFieldStemBackCover : kFieldStemFrontCover, kFieldStemThickness);
    }
    if (H > 0 && ctop > 0 && ctop >= H) {
      coverAgainst("cover-stem-top", kFieldStemTopCover, -1, kFieldStemHeight);
    }
    if (T > 0 && cte > 0 && cte >= T) {
      coverAgainst("cover-front-second", kFieldToeEndCover, -1, kFieldStemThickness);
    }
    if (T > 0 && che > 0 && che >= T) {
      coverAgainst("cover-back-second", kFieldHeelEndCover, -1, kFieldStemThickness);
    }
  }

  // Zones whose bars the section draws as dots only when their diameter is
  // not 0.
  static bool dotZone(int g, int k) {
    if (g == kGroupF4) return k >= 2 && k <= 4;
    if (g == kGroupF6) return k >= 1;
    if (g == kGroupW3 || g == kGroupW4) return k <= 2;
    return false;
  }

  void diameters() {
    for (int g = 0; g < kBarGroupCount; ++g) {
      const BarGroup& b = barGroup(d_, g);
      const MessageValue mark = MessageValue::plain(barMark(g));
      const bool firstUnknown = unitMassPerMetre(b.diameter[1]) == 0;
      if (firstUnknown) {
        add("diameter-unknown", diameterField(g, 1),
            {{"value", writtenValue(diameterField(g, 1))}, {"mark", mark}});
      }
      for (int k = 2; k <= BarGroup::kZones; ++k) {
        const auto z = static_cast<std::size_t>(k);
        if (b.count[z] == 0 || unitMassPerMetre(b.diameter[z]) != 0) continue;
        // The same unknown size as zone 1's is the finding of zone 1.
        if (firstUnknown && b.diameter[z] == b.diameter[1]) continue;
        MessageValues values = {{"mark", mark},
                                {"zone", MessageValue::plain(std::to_string(k))},
                                {"value", writtenValue(diameterField(g, k))},
                                {"count", spacings(countField(g, k))},
                                {"first", writtenValue(diameterField(g, 1))}};
        const std::vector<int> fields = {countField(g, k), diameterField(g, 1)};
        if (b.diameter[z] == 0 && dotZone(g, k)) {
          add("zone-diameter-zero", diameterField(g, k), values, fields);
        } else if ((kUse[g].diameters >> k) & 1u) {
          add("zone-diameter-unknown", diameterField(g, k), values, fields);
        } else {
          add("zone-diameter-ignored", diameterField(g, k), values, fields);
        }
      }
    }
  }

  // Only F4's and F6's zone counts bound a loop of the drawing; the others
  // are read and never used, whatever they hold.
  void zoneCounts() {
    for (int g = 0; g < kBarGroupCount; ++g) {
      if (!kUse[g].zoneCount) continue;
      const BarGroup& b = barGroup(d_, g);
      const int f = zoneCountField(g);
      const MessageValues values = {{"mark", MessageValue::plain(barMark(g))},
                                    {"value", writtenValue(f)}};
      if (b.zoneCount < 1) {
        add("zone-count-none", f, values);
      } else if (b.zoneCount > BarGroup::kZones) {
        add("zone-count-over", f, values);
      } else {
        for (int k = b.zoneCount + 1; k <= BarGroup::kZones; ++k) {
          if (b.count[static_cast<std::size_t>(k)] == 0) continue;
          add("zone-beyond-count", countField(g, k),
              {{"mark", MessageValue::plain(barMark(g))},
               {"zone", MessageValue::plain(std::to_string(k))},
               {"value", spacings(countField(g, k))},
               {"zones", writtenValue(f)}},
              {f});
        }
      }
    }
  }

  void countsAndPitches() {
    for (int g = 0; g < kBarGroupCount; ++g) {
      const BarGroup& b = barGroup(d_, g);
      for (int k = 1; k <= BarGroup::kZones; ++k) {
        const auto z = static_cast<std::size_t>(k);
        const MessageValues zone = {{"mark", MessageValue::plain(barMark(g))},
                                    {"zone", MessageValue::plain(std::to_string(k))}};
        if (((kUse[g].counts >> k) & 1u) && b.count[z] < 0) {
          MessageValues values = zone;
          values.push_back({"value", writtenValue(countField(g, k))});
          if (add("count-negative", countField(g, k), std::move(values))) {
            faulty(countField(g, k));
          }
        }
        // The F1 pitch of zone 1 has a finding of its own below.
        const bool drawn = ((kUse[g].pitches & kUse[g].counts) >> k) & 1u;
        if (drawn && !(g == kGroupF1 && k == 1) && b.count[z] > 0 && b.pitch[z] <= 0) {
          MessageValues values = zone;
          values.push_back({"value", writtenValue(pitchField(g, k))});
          values.push_back({"count", spacings(countField(g, k))});
          if (add("pitch-not-positive", pitchField(g, k), std::move(values),
                  {countField(g, k)})) {
            faulty(pitchField(g, k));
          }
        }
      }
    }
  }

  void heelTies() {
    if (footingTieSpacing(d_).barsPerTie == 0) {
      add("f1-pitch-no-ties", pitchField(kGroupF1, 1),
          {{"value", writtenValue(pitchField(kGroupF1, 1))}});
    }
  }

  // The tie line: the section marks S2 and S3 with the diameter written,
  // the plan and the tables always with D13; S1 is D13 everywhere.
  void ties() {
    const int s1 = kFirstTieField, s2 = kFirstTieField + 1;
    if (d_.s2Diameter != 13) add("tie-s2-diameter", s2, {{"value", writtenValue(s2)}});
    if (d_.s1Diameter != 13) add("tie-s1-diameter", s1, {{"value", writtenValue(s1)}});
  }

  // ---- zones that put bars outside the concrete ----

  struct ZoneStep {
    int zone;
    double length;  // along the member, from the end of the zone before
    bool drawn;     // whether bars of this zone appear
  };

  static double zoneLength(const BarGroup& b, int k, int lessSpacings = 0) {
    const auto z = static_cast<std::size_t>(k);
    if (b.count[z] <= lessSpacings || !(b.pitch[z] > 0)) return 0;
    return (b.count[z] - lessSpacings) * b.pitch[z];
  }

  // The zones laid one after another from "start": the first drawn zone
  // whose end passes "limit" is reported at its count, the value the
  // drafter would change. Falling short is no fault.
  void zonesWithin(int g, const std::vector<ZoneStep>& steps, double start, double limit,
                   std::vector<int> placeFields, const char* key, MessageValues values,
                   bool reachFromStart) {
    double end = start;
    std::vector<int> fields = std::move(placeFields);
    for (const ZoneStep& step : steps) {
      if (step.length > 0) {
        end += step.length;
        fields.push_back(countField(g, step.zone));
        fields.push_back(pitchField(g, step.zone));
      }
      if (!step.drawn || !(step.length > 0) || !(end - limit > kTolerance)) continue;
      values.push_back({"mark", MessageValue::plain(barMark(g))});
      values.push_back({"zone", MessageValue::plain(std::to_string(step.zone))});
      values.push_back(
          {"reach", MessageValue::plain(numberText(reachFromStart ? end - start : end))});
      values.push_back({"over", MessageValue::plain(numberText(end - limit))});
      // The other drawings of the group follow from the same count.
      if (add(key, countField(g, step.zone), std::move(values),
              std::move(fields))) {
        faulty(countField(g, step.zone));
      }
      return;
    }
  }

  void withinStrip(int g, const std::vector<ZoneStep>& steps, bool front) {
    const int strip = front ? kFieldWallLengthLeft : kFieldWallLengthRight;
    zonesWithin(g, steps, 0, v(strip), {strip}, "zone-past-strip",
                {{"side", MessageValue::message(front ? "side.front" : "side.back")},
                 {"room", writtenValue(strip)}},
                true);
  }

  // Bars that run along the wall, laid across the footing plan from the
  // first bar at the side cover of the toe end.
  void withinFooting(int g, const std::vector<ZoneStep>& steps) {
    const double room = d_.toeLength + d_.stemThickness + d_.heelLength - d_.stemBackCover;
    zonesWithin(g, steps, 0, room,
                {kFieldToeLength, kFieldStemThickness, kFieldHeelLength, kFieldStemBackCover},
                "zone-past-footing", {}, true);
  }

  // A row of distribution-bar dots of the cross-section, placed as the
  // section places it: a zone's dots start one pitch into the zone, after
  // the whole spacings of the zones before it; only zones of a diameter
  // other than 0 show. F6's row runs from the toe end, its end zones carry
  // one bar more and its first stands at the side cover itself; F4's shows
  // zones 2 to 4 only and starts from the front face of the stem. The first
  // dot past the heel end is reported at its zone's count.
  void sectionRowWithin(int g) {
    const BarGroup& b = barGroup(d_, g);
    const double Bt = d_.toeLength, T = d_.stemThickness, Bh = d_.heelLength;
    const double ck = d_.stemBackCover;
    const bool f6 = g == kGroupF6;
    const int firstZone = f6 ? 1 : 2;
    const int lastZone = f6 ? BarGroup::kZones : 4;
    const double from = f6 ? -T / 2 - Bt : -T / 2;  // the toe end or the stem's front face
    const double x0 = from + ck;
    const double heelEnd = T / 2 + Bh;
    std::vector<int> fields = {kFieldStemThickness, kFieldHeelLength, kFieldStemBackCover};
    if (f6) fields.push_back(kFieldToeLength);
    double x = x0;  // the end of the zones before, as the section sums them
    for (int k = 1; k <= lastZone; ++k) {
      const auto z = static_cast<std::size_t>(k);
      const bool oneMore = f6 && (k == 1 || k == BarGroup::kZones);
      const double start = f6 && k == 1 ? x0 : x + b.pitch[z];
      const long long dots = oneMore ? b.count[z] + 1LL : b.count[z];
      x += b.count[z] * b.pitch[z];
      fields.push_back(countField(g, k));
      fields.push_back(pitchField(g, k));
      if (k < firstZone || b.diameter[z] == 0 || dots <= 0) continue;
      const double last = start + static_cast<double>(dots - 1) * b.pitch[z];
      const double reach = std::max(start, last);
      if (!(reach - heelEnd > kTolerance)) continue;
      // The plan fits (else its own finding stands for the group): the
      // section draws by its own rule, which the engineer may accept, or
      // avoid by keeping the zones up to this one within "fit".
      double zonesLength = 0;
      for (int j = 1; j <= k; ++j) {
        zonesLength += zoneLength(b, j);
      }
      add(f6 ? "section-row.f6" : "section-row.f4", countField(g, k),
          {{"zone", MessageValue::plain(std::to_string(k))},
           {"over", MessageValue::plain(numberText(reach - heelEnd))},
           {"fit", MessageValue::plain(numberText(zonesLength - (reach - heelEnd)))}},
          std::move(fields));
      return;
    }
  }

  // Horizontal stem bars in the elevation, from the top bar layer of the
  // footing upwards.
  void withinStem(int g) {
    const BarGroup& b = barGroup(d_, g);
    const double top = d_.footingThickness + d_.stemHeight;
    // Zone 3 starts on the last bar of zone 2.
    zonesWithin(
        g,
        {{1, zoneLength(b, 1), true}, {2, zoneLength(b, 2), true}, {3, zoneLength(b, 3, 1), true}},
        d_.footingThickness - d_.footingTopCover, top,
        {kFieldFootingThickness, kFieldFootingTopCover, kFieldStemHeight}, "zone-above-stem",
        {{"top", MessageValue::plain(numberText(top))}}, false);
  }

  void zoneExtents() {
    const WallDesign& d = d_;
    // Footing main bars, rows along the wall in the footing plan: F1 and F2
    // in the top half (F2's zone 2 nearest the centre line), F3 below. The
    // heel ties stand up to F1's zones 1 and 3.
    withinStrip(kGroupF1, {{1, zoneLength(d.f1, 1), true}, {3, zoneLength(d.f1, 3), true}}, false);
    withinStrip(kGroupF2, {{2, zoneLength(d.f2, 2), true}, {1, zoneLength(d.f2, 1), true}}, false);
    withinStrip(kGroupF3, {{1, zoneLength(d.f3, 1), true}}, true);
    // Distribution bars across the footing: the plan walks the zones up to
    // the zone count; the section draws its own rows of dots.
    for (int g : {kGroupF4, kGroupF6}) {
      const BarGroup& b = barGroup(d, g);
      std::vector<ZoneStep> steps;
      for (int k = 1; k <= BarGroup::kZones; ++k) {
        steps.push_back({k, zoneLength(b, k), k <= b.zonesInUse()});
      }
      withinFooting(g, steps);
      sectionRowWithin(g);
    }
    withinFooting(kGroupF5, {{1, zoneLength(d.f5, 1), true}, {2, zoneLength(d.f5, 2), true}});
    // Vertical stem bars in the elevation: W1 from the back edge towards the
    // centre line, W2 from the front edge; W2's zone 2 carries the tie marks
    // on past zone 1.
    withinStrip(kGroupW1, {{1, zoneLength(d.w1, 1), true}}, false);
    withinStrip(kGroupW2, {{1, zoneLength(d.w2, 1), true}, {2, zoneLength(d.w2, 2, 1), true}},
                true);
    withinStem(kGroupW3);
    withinStem(kGroupW4);
    // Cap-bar legs: zone 1 in the back half, zone 2 in the front half.
    withinStrip(kGroupW5, {{1, zoneLength(d.w5, 1), true}}, false);
    withinStrip(kGroupW5, {{2, zoneLength(d.w5, 2), true}}, true);
  }

  std::string_view text_;
  const DesignReading& reading_;
  const WallDesign& d_;
  const LineIndex& lines_;
  const std::vector<bool>& unreliable_;
  std::vector<bool> faulty_ = std::vector<bool>(static_cast<std::size_t>(kDesignFieldCount));
  std::vector<Finding>& out_;
};

// ---- the layer file ----

Finding layerFinding(const LineIndex* lines, std::size_t offset, const std::string& key,
                     MessageValues values) {
  Finding f;
  f.file = InputFile::Layers;
  if (lines != nullptr) {
    f.line = lines->line(offset);
    f.column = lines->column(offset);
  }
  f.severity = messageSeverity(key);
  f.code = codeOf(key);
  f.key = key;
  f.values = std::move(values);
  return f;
}

Reason layerStopReason(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {"reason.file-ends", {}};
  if (numberStartsAt(text, at)) {
    return {"reason.too-large", {{"text", MessageValue::plain(numberRunAt(text, at))}}};
  }
  return {"reason.not-a-number", {{"char", MessageValue::character(characterAt(text, at))}}};
}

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

// The four values of a layer's line, as the messages name them.
const char* const kLayerValueKeys[4] = {"layer-value.colour", "layer-value.linetype",
                                        "layer-value.thickness", "layer-value.name"};

UnreadLayers checkLayers(std::string_view text, const LayerReading& reading,
                         const LayerTable& table, std::vector<Finding>& out) {
  UnreadLayers unread;
  const LineIndex lines(text);
  auto written = [&](const LayerReading::Value& value) {
    return MessageValue::plain(asUtf8(text.substr(value.offset, value.length)));
  };
  if (looksUtf16(text)) {
    out.push_back(layerFinding(&lines, 0, "utf16.layers", {}));
    return {0, out.size() - 1, true};
  }
  Reason typed;
  if (!reading.count.read && (text.substr(0, 3) == "\xEF\xBB\xBF" ||
                              typedInPlace(text, reading.countStopAt, typed))) {
    if (typed.key.empty()) typed = {"byte-order-mark", {}};
    typed.values.push_back({"then", MessageValue::message("then.layer-count")});
    out.push_back(layerFinding(&lines, reading.countStopAt, typed.key, std::move(typed.values)));
    return {reading.countStopAt, out.size() - 1, true};
  }
  if (!reading.count.read) {
    const Reason reason = layerStopReason(text, reading.countStopAt);
    MessageValues values = reason.values;
    values.push_back({"reason", MessageValue::message(reason.key)});
    out.push_back(layerFinding(&lines, reading.countStopAt, "layer-count-unread",
                               std::move(values)));
    return {reading.countStopAt, out.size() - 1, true};
  }
  const long long count = table.layerCount;
  const MessageValue countText = written(reading.count);
  const MessageValue countLayers =
      MessageValue::quantity(countText.text, "noun.layers", count == 1);
  // The first layer of each name, found by sorting the layers' numbers by
  // name: a layer file may hold a million layers, and a map of them would
  // take many times the file's size.
  std::vector<std::uint32_t> firstOfName(reading.layers.size());
  {
    std::vector<std::uint32_t> byName(reading.layers.size());
    for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
      return table.layers[a].name < table.layers[b].name;
    });
    for (std::size_t k = 0; k < byName.size(); ++k) {
      const bool same = k > 0 && table.layers[byName[k]].name == table.layers[byName[k - 1]].name;
      firstOfName[byName[k]] = same ? firstOfName[byName[k - 1]] : byName[k];
    }
  }
  const bool savedAsUtf8 = looksUtf8(text);
  for (std::size_t i = 0; i < reading.layers.size(); ++i) {
    const LayerReading::Line& line = reading.layers[i];
    const Layer& layer = table.layers[i];
    const auto number = static_cast<long long>(i) + 1;
    auto stopped = [&](std::size_t at, const Reason& reason) {
      MessageValues values = reason.values;
      Reason cause;
      const bool typing = typedInPlace(text, at, cause);
      if (typing) {
        values = cause.values;
        values.push_back({"then", MessageValue::message("then.layers")});
      } else {
        values.push_back({"reason", MessageValue::message(reason.key)});
      }
      values.push_back({"from", MessageValue::plain(std::to_string(number))});
      values.push_back({"to", MessageValue::plain(std::to_string(count))});
      values.push_back({"count", countText});
      values.push_back(
          {"which", MessageValue::message(number == count ? "which.layer" : "which.layers")});
      out.push_back(layerFinding(&lines, at, typing ? cause.key : "layer-read-stopped",
                                 std::move(values)));
      return UnreadLayers{at, out.size() - 1, false, true};
    };
    if (line.stopped) {
      if (!line.values[0].read && restOfFileBlank(text, line.stopAt)) {
        out.push_back(
            layerFinding(&lines, reading.count.offset, "layer-count-exceeds",
                         {{"count", countLayers},
                          {"held", MessageValue::plain(std::to_string(number - 1))},
                          {"extra", MessageValue::quantity(std::to_string(count - (number - 1)),
                                                           "noun.more-layers",
                                                           count - (number - 1) == 1)}}));
        return unread;
      }
      Reason reason = layerStopReason(text, line.stopAt);
      if (!line.values[0].read && i > 0 &&
          lines.line(line.stopAt) == lines.line(reading.layers[i - 1].values[3].offset)) {
        reason = {"reason.layer-extra", {}};
      }
      return stopped(line.stopAt, reason);
    }
    // All four values read, but not from one line: the line ended early and
    // the next line's first value was taken for the rest.
    if (lines.line(line.values[3].offset) != lines.line(line.values[0].offset)) {
      std::size_t end = text.find_first_of("\r\n", line.values[0].offset);
      if (end == std::string_view::npos) end = text.size();
      // Name the first value taken from the next line, as it was read.
      int taken = 3;
      while (taken > 0 && lines.line(line.values[taken - 1].offset) != lines.line(line.values[0].offset)) {
        --taken;
      }
      const LayerReading::Value& first = line.values[taken];
      return stopped(end, {"reason.layer-short",
                           {{"taken", MessageValue::plain(asUtf8(text.substr(first.offset, first.length)))},
                            {"what", MessageValue::message(kLayerValueKeys[taken])}}});
    }
    // "0,13": the thickness takes 0, the name ",13", and the name written
    // after it is left for the next layer.
    const LayerReading::Value& thickness = line.values[2];
    const std::size_t afterThickness = thickness.offset + thickness.length;
    if (afterThickness + 1 < text.size() && text[afterThickness] == ',' &&
        isDigit(text[afterThickness + 1])) {
      std::size_t end = afterThickness + 1;
      while (end < text.size() && isDigit(text[end])) ++end;
      const std::string whole(text.substr(thickness.offset, thickness.length));
      const std::string decimals(text.substr(afterThickness + 1, end - afterThickness - 1));
      out.push_back(layerFinding(
          &lines, thickness.offset, "layer-decimal-comma",
          {{"written", MessageValue::plain(whole + "," + decimals)},
           {"fixed", MessageValue::plain(whole + "." + decimals)},
           {"read", MessageValue::plain(numberText(layer.thickness))},
           {"name", MessageValue::plain(asUtf8(layer.name))}}));
      return {afterThickness, out.size() - 1, false, true};
    }
    // Made only for a finding: a layer file may hold a million layers.
    struct LazyName {
      const std::string& bytes;
      operator MessageValue() const { return MessageValue::plain(asUtf8(bytes)); }
    } const name{layer.name};
    const bool utf8Name = savedAsUtf8 && !isAscii(layer.name);
    if (utf8Name || firstNonCp932(layer.name) != std::string::npos) {
      out.push_back(layerFinding(
          &lines, line.values[3].offset, "not-cp932",
          {{"name", name}, {"note", MessageValue::message(utf8Name ? "note.utf8" : "note.none")}}));
    }
    if (linetypeName(layer.linetypeCode)[0] == '\0') {
      out.push_back(layerFinding(&lines, line.values[1].offset, "linetype-unknown",
                                 {{"value", written(line.values[1])}, {"name", name}}));
    }
    if (!withinValueBound(layer.thickness)) {
      out.push_back(layerFinding(&lines, line.values[2].offset,
                                 "layer-thickness-bound",
                                 {{"value", written(line.values[2])},
                                  {"name", name},
                                  {"bound", MessageValue::plain(numberText(kValueBound))}}));
    }
    for (std::size_t c = 0; c < layer.name.size(); ++c) {
      const auto byte = static_cast<unsigned char>(layer.name[c]);
      if (byte < 0x20 || byte == 0x7f) {
        out.push_back(layerFinding(&lines, line.values[3].offset + c,
                                   "layer-name-control",
                                   {{"name", name},
                                    {"char", MessageValue::character(characterAt(layer.name, c))}}));
        break;
      }
    }
    if (layer.colour < 1 || layer.colour > 255) {
      out.push_back(layerFinding(&lines, line.values[0].offset, "layer-colour-range",
                                 {{"value", written(line.values[0])}, {"name", name}}));
    }
    if (firstOfName[i] != i) {
      out.push_back(
          layerFinding(&lines, line.values[3].offset, "layer-duplicate",
                       {{"name", name},
                        {"first", MessageValue::plain(std::to_string(lines.line(
                                      reading.layers[firstOfName[i]].values[3].offset)))}}));
    }
  }
  const bool allRead = static_cast<long long>(reading.layers.size()) >= count;
  const std::size_t rest = nextNonSpace(text, reading.end);
  if (allRead && !table.pastOutputLimit && rest < text.size()) {
    out.push_back(layerFinding(
        &lines, rest, "layer-count-short",
        {{"line", MessageValue::plain(std::to_string(lines.line(reading.count.offset)))},
         {"count", countLayers}}));
    unread = {rest, out.size() - 1, false};
  }
  return unread;
}

// Whether "name" stands as a whole word in the text.
bool standsAsWord(std::string_view text, std::string_view name) {
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    const bool before = at == 0 || isSpace(text[at - 1]);
    const bool after = at + name.size() >= text.size() || isSpace(text[at + name.size()]);
    if (before && after) return true;
  }
  return false;
}

// ---- the drawing pass ----

// The drawing pass over the design and the layer table into buffers that
// count and keep nothing, and what it says: the layers it selected that
// the file does not define, and a bound it reached. Returns its refusal.
Refusal checkPass(std::string_view designText, const DesignReading& reading,
                  const WallDesign& design, std::string_view layersText,
                  const LayerReading& layerReading, const LayerTable& layers,
                  const UnreadLayers& unread, std::uint64_t limit, std::vector<Finding>& out) {
  const SheetPass pass = countSheet(design, layers, limit).pass;
  if (pass.refusal == Refusal::Output && !pass.tablesWritten) {
    const LineIndex lines(layersText);
    const LayerReading::Value& count = layerReading.count;
    // Nothing is drawn: that the count also runs past the layers the file
    // holds is the same fault.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Finding& f) { return f.code == "layer-count-exceeds"; }),
              out.end());
    out.push_back(layerFinding(
        &lines, count.offset, "output-bound.layers",
        {{"count", MessageValue::quantity(
                       std::string(layersText.substr(count.offset, count.length)),
                       "noun.layers", layers.layerCount == 1)}}));
    return pass.refusal;
  }
  if (pass.refusal == Refusal::Output) {
    // The bars come from the counts; a count of a thousand spacings or
    // more is a hundred metres of wall or more, which no design means.
    std::vector<int> counts;
    for (int g = 0; g < kBarGroupCount; ++g) {
      for (int k = 1; k <= BarGroup::kZones; ++k) {
        const int f = countField(g, k);
        if (reading.values[static_cast<std::size_t>(f)].read &&
            std::fabs(designValue(design, f)) >= 1000) {
          counts.push_back(f);
        }
      }
    }
    std::stable_sort(counts.begin(), counts.end(), [&](int a, int b) {
      return std::fabs(designValue(design, a)) > std::fabs(designValue(design, b));
    });
    if (counts.empty()) {
      Finding f = layerFinding(nullptr, 0, "output-bound.file", {});
      f.file = InputFile::Design;
      out.push_back(std::move(f));
    } else {
      const LineIndex lines(designText);
      out.push_back(designFinding(lines,
                                  reading.values[static_cast<std::size_t>(counts[0])].offset,
                                  "output-bound",
                                  {{"fields", MessageValue::fieldList(counts)}}, counts));
    }
  }
  // A sheet that is not drawn selects no layer it could miss.
  if (pass.refusal != Refusal::None) return pass.refusal;
  std::string lost;
  for (const std::string& name : pass.undefinedLayers) {
    if (unread.everyLayer || unread.stopped ||
        (unread.from != std::string_view::npos &&
                              standsAsWord(layersText.substr(unread.from), name))) {
      lost += (lost.empty() ? "" : ", ") + asUtf8(name);
      continue;
    }
    out.push_back(layerFinding(nullptr, 0, "layer-undefined",
                               {{"name", MessageValue::plain(asUtf8(name))}}));
  }
  if (!lost.empty()) {
    // The finding that stopped the layers says which ones the drawing
    // misses, in its own words or in those of its consequence.
    Finding& f = out[unread.finding];
    MessageValue* then = nullptr;
    for (auto& v : f.values) {
      if (v.first == "then" && v.second.kind == MessageValue::Kind::Message) then = &v.second;
    }
    if (then != nullptr && findMessage(then->text + ".missing") != nullptr) {
      then->text += ".missing";
    } else if (findMessage(f.key + ".missing") != nullptr) {
      f.key += ".missing";
      f.severity = messageSeverity(f.key);
    }
    f.values.push_back({"names", MessageValue::plain(lost)});
  }
  return pass.refusal;
}

// ---- texts ----

const MessageText* findMessage(std::string_view key) {
  static const std::map<std::string_view, const MessageText*> byKey = [] {
    std::map<std::string_view, const MessageText*> m;
    for (const MessageText& t : checkMessages()) m.emplace(t.key, &t);
    return m;
  }();
  const auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : it->second;
}

std::string render(std::string_view key, const MessageValues& values, Language language,
                   int depth = 0);

// The message keys of a bar group's values, by kind: one value, a list.
const char* fieldKey(DesignField::Kind kind) {
  switch (kind) {
    case DesignField::Kind::ZoneCount: return "field.zoneCount";
    case DesignField::Kind::Diameter: return "field.diameter";
    case DesignField::Kind::Pitch: return "field.pitch";
    case DesignField::Kind::Count: return "field.count";
    default: return "";
  }
}
const char* kindKey(DesignField::Kind kind) {
  switch (kind) {
    case DesignField::Kind::Diameter: return "kind.diameters";
    case DesignField::Kind::Pitch: return "kind.pitches";
    case DesignField::Kind::Count: return "kind.counts";
    default: return "";
  }
}

std::string fieldName(int field, Language language) {
  const DesignField& f = fieldAt(field);
  if (f.group < 0) return render("field." + f.name, {}, language);
  return render(fieldKey(f.kind),
                {{"mark", MessageValue::plain(barMark(f.group))},
                 {"zone", MessageValue::plain(std::to_string(f.zone))}},
                language);
}

// A list of design values in as few words as it allows: whole groups by
// their marks, whole lines of a group by what they hold, runs of zones.
std::string fieldsSummary(std::vector<int> fields, Language language) {
  std::sort(fields.begin(), fields.end());
  fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
  auto has = [&](std::size_t from, int first, int n) {
    if (from + static_cast<std::size_t>(n) > fields.size()) return false;
    for (int j = 0; j < n; ++j) {
      if (fields[from + static_cast<std::size_t>(j)] != first + j) return false;
    }
    return true;
  };
  const int covers = kFieldStemTopCover - kFieldFootingBottomCover + 1;
  const int ties = kDesignFieldCount - kFirstTieField;
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < fields.size()) {
    const int f = fields[i];
    const DesignField& field = fieldAt(f);
    if (f == 0 && has(i, 0, kHeaderFieldCount)) {
      parts.push_back(render("fields.header", {}, language));
      i += kHeaderFieldCount;
      continue;
    }
    if (f == kFieldFootingBottomCover && has(i, f, covers)) {
      parts.push_back(render("fields.covers", {}, language));
      i += static_cast<std::size_t>(covers);
      continue;
    }
    if (f == kFirstTieField && has(i, f, ties)) {
      parts.push_back(render("fields.ties", {}, language));
      i += static_cast<std::size_t>(ties);
      continue;
    }
    if (field.group < 0) {
      parts.push_back(fieldName(f, language));
      ++i;
      continue;
    }
    const int g = field.group;
    if (f == zoneCountField(g) && has(i, f, kGroupFieldCount)) {
      int last = g;
      while (last + 1 < kBarGroupCount &&
             has(i + static_cast<std::size_t>(kGroupFieldCount * (last + 1 - g)),
                 zoneCountField(last + 1), kGroupFieldCount)) {
        ++last;
      }
      if (last == g) {
        parts.push_back(
            render("fields.group", {{"mark", MessageValue::plain(barMark(g))}}, language));
      } else {
        parts.push_back(render("fields.groups",
                               {{"from", MessageValue::plain(barMark(g))},
                                {"to", MessageValue::plain(barMark(last))}},
                               language));
      }
      i += static_cast<std::size_t>(kGroupFieldCount * (last - g + 1));
      continue;
    }
    if (field.kind == DesignField::Kind::ZoneCount) {
      parts.push_back(fieldName(f, language));
      ++i;
      continue;
    }
    // A run of zones of one kind of one group.
    std::size_t j = i;
    while (j + 1 < fields.size() && fields[j + 1] == fields[j] + 1 &&
           fieldAt(fields[j + 1]).group == g && fieldAt(fields[j + 1]).kind == field.kind) {
      ++j;
    }
    const int zone = field.zone;
    const int lastZone = fieldAt(fields[j]).zone;
    const MessageValue mark = MessageValue::plain(barMark(g));
    if (zone == 1 && lastZone == BarGroup::kZones) {
      parts.push_back(render("fields.all",
                             {{"mark", mark}, {"kind", MessageValue::message(kindKey(field.kind))}},
                             language));
    } else if (zone == lastZone) {
      parts.push_back(fieldName(f, language));
    } else {
      parts.push_back(render("fields.zones",
                             {{"mark", mark},
                              {"kind", MessageValue::message(kindKey(field.kind))},
                              {"from", MessageValue::plain(std::to_string(zone))},
                              {"to", MessageValue::plain(std::to_string(lastZone))}},
                             language));
    }
    i = j + 1;
  }
  std::string out;
  const std::string separator = render("list.separator", {}, language);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (p > 0) out += separator;
    out += parts[p];
  }
  return out;
}

std::string characterName(const std::string& bytes, Language language) {
  if (bytes.empty()) return render("char.end", {}, language);
  if (bytes == " ") return render("char.blank", {}, language);
  if (bytes == "\t") return render("char.tab", {}, language);
  if (bytes == "\r" || bytes == "\n") return render("char.line-end", {}, language);
  if (bytes == "\xE3\x80\x80") return render("char.wide-blank", {}, language);
  if (bytes == "\xEF\xBB\xBF") return render("char.bom", {}, language);
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b < 0x20 || b == 0x7F || utf8SequenceLength(bytes, 0) != bytes.size()) {
    return render("char.byte", {{"hex", MessageValue::plain(hexByte(b))}}, language);
  }
  return render("char.quoted", {{"c", MessageValue::plain(bytes)}}, language);
}

std::string renderValue(const MessageValue& value, const MessageValues& values, Language language,
                        int depth) {
  switch (value.kind) {
    case MessageValue::Kind::Text:
      return value.text;
    case MessageValue::Kind::Message:
      return render(value.text, values, language, depth + 1);
    case MessageValue::Kind::Field:
      return fieldName(value.fields.at(0), language);
    case MessageValue::Kind::Fields:
      return fieldsSummary(value.fields, language);
    case MessageValue::Kind::Character:
      return characterName(value.text, language);
    case MessageValue::Kind::Quantity:
      return render(value.noun + (value.one ? ".one" : ".many"),
                    {{"n", MessageValue::plain(value.text)}}, language, depth + 1);
  }
  return {};
}

// A message with its values put in. A key the table lacks, or a name the
// values lack, stays in braces, which the tests look for.
std::string render(std::string_view key, const MessageValues& values, Language language,
                   int depth) {
  const MessageText* message = findMessage(key);
  if (message == nullptr || depth > 4) return "{" + std::string(key) + "}";
  const std::string_view pattern = language == Language::Japanese ? message->ja : message->en;
  std::string out;
  std::size_t room = pattern.size();
  for (const auto& v : values) room += v.second.text.size();
  out.reserve(room);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    const std::size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    const std::string_view name = pattern.substr(i + 1, close - i - 1);
    const MessageValue* value = nullptr;
    for (const auto& v : values) {
      if (v.first == name) value = &v.second;
    }
    if (value != nullptr && value->kind == MessageValue::Kind::Text) {
      out += value->text;  // as it stands, and not copied first: it may be a long run of digits
    } else {
      out += value != nullptr ? renderValue(*value, values, language, depth)
                              : "{" + std::string(name) + "}";
    }
    i = close;
  }
  return out;
}

const char* severityWord(Severity s) {
  switch (s) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Fixed: return "fixed";
    case Severity::NotFixed: return "not fixed";
    case Severity::Part: break;
  }
  return "note";
}

Language languageOf(const std::string& lang) {
  return lang == "en" ? Language::English : Language::Japanese;
}

}  // namespace

// ---- the checker ----

Severity messageSeverity(std::string_view key) {
  const MessageText* message = findMessage(key);
  return message == nullptr ? Severity::Part : message->severity;
}

bool findingsFail(const std::vector<Finding>& findings, bool strict) {
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
    return f.severity == Severity::Error || (strict && f.severity == Severity::Warning);
  });
}

std::vector<Finding> checkInputs(std::string_view designText, std::string_view layersText,
                                 const CheckOptions& options) {
  DesignReading reading;
  const WallDesign design = readDesign(designText, &reading);
  LayerReading layerReading;
  const LayerTable layers = readLayerTable(layersText, options.outputLimit, &layerReading);

  const LineIndex lines(designText);
  ReadingAnalysis analysis = analyseReading(designText, reading, lines);
  std::vector<Finding> findings = std::move(analysis.findings);
  const UnreadLayers unread = checkLayers(layersText, layerReading, layers, findings);
  const Refusal refusal = checkPass(designText, reading, design, layersText, layerReading, layers,
                                    unread, options.outputLimit, findings);
  DesignChecks(designText, reading, design, lines, analysis.unreliable, findings).run(refusal);

  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
  });
  return findings;
}

std::string findingText(const Finding& finding, Language language) {
  return asUtf8(render(finding.key, finding.values, language));
}

std::string findingsText(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language) {
  std::string out;
  for (const Finding& f : findings) {
    out += asUtf8(f.file == InputFile::Design ? designPath : layersPath);
    if (f.line > 0) out += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
    out += ": ";
    out += severityWord(f.severity);
    out += ": ";
    appendAsUtf8(out, render(f.key, f.values, language));  // findingText(), without a copy
    out += "\n";
  }
  return out;
}

std::string findingsJson(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language) {
  if (findings.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    out += "  {\"file\": ";
    appendJsonString(out, asUtf8(f.file == InputFile::Design ? designPath : layersPath));
    out += ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : std::string("null"));
    out += ", \"column\": " + (f.line > 0 ? std::to_string(f.column) : std::string("null"));
    out += std::string(", \"severity\": \"") + severityWord(f.severity) + "\", \"code\": ";
    appendJsonString(out, f.code);
    out += ", \"text\": ";
    appendJsonString(out, findingText(f, language));
    out += ", \"fields\": [";
    for (std::size_t j = 0; j < f.fields.size(); ++j) {
      if (j > 0) out += ", ";
      appendJsonString(out, f.fields[j]);
    }
    out += "]}";
    out += i + 1 < findings.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

std::string checkFindingsJson(std::string_view designText, std::string_view layersText,
                              const std::string& lang) {
  return findingsJson(checkInputs(designText, layersText), "tempoT.dat", "GasouT.dat",
                      languageOf(lang));
}

std::string designReadingJson(std::string_view designText) {
  DesignReading reading;
  const WallDesign design = readDesign(designText, &reading);
  const LineIndex lines(designText);
  const ReadingAnalysis analysis = analyseReading(designText, reading, lines);
  std::string out = "{\"fields\": [\n";
  const auto& fields = designFields();
  for (int i = 0; i < kDesignFieldCount; ++i) {
    const DesignField& field = fields[static_cast<std::size_t>(i)];
    const DesignReading::Value& value = reading.values[static_cast<std::size_t>(i)];
    out += "  {\"name\": ";
    appendJsonString(out, field.name);
    out += ", \"line\": " + std::to_string(field.line) +
           ", \"position\": " + std::to_string(field.position) +
           ", \"integer\": " + (field.integer ? "true" : "false");
    out += std::string(", \"read\": ") + (value.read ? "true" : "false");
    out += ", \"value\": " + jsonNumber(designValue(design, i));
    if (value.read) {
      out += ", \"offset\": " + std::to_string(value.offset) +
             ", \"length\": " + std::to_string(value.length) +
             ", \"at\": {\"line\": " + std::to_string(lines.line(value.offset)) +
             ", \"column\": " + std::to_string(lines.column(value.offset)) + "}";
    }
    if (const char* why = analysis.why[static_cast<std::size_t>(i)]) {
      out += ", \"reason\": ";
      appendJsonString(out, why);
    }
    out += i + 1 < kDesignFieldCount ? "},\n" : "}\n";
  }
  out += "],\n\"stop\": ";
  if (analysis.stopped) {
    out += "{\"offset\": " + std::to_string(analysis.stopAt) +
           ", \"line\": " + std::to_string(lines.line(analysis.stopAt)) +
           ", \"column\": " + std::to_string(lines.column(analysis.stopAt)) + ", \"character\": ";
    appendJsonString(out, asUtf8(characterAt(designText, analysis.stopAt)));
    out += ", \"reason\": ";
    appendJsonString(out, analysis.stopReason.substr(std::string("reason.").size()));
    out += ", \"cause\": ";
    appendJsonString(out, analysis.stopCause);
    out += ", \"field\": ";
    appendJsonString(out, fields[static_cast<std::size_t>(analysis.stopField)].name);
    out += "}";
  } else {
    out += "null";
  }
  out += ",\n\"end\": " + std::to_string(reading.end) + "}\n";
  return out;
}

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
      note.key = "not-fixed.orig-exists";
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
  const std::vector<Finding> findings = checkInputs(designText, layersText);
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
