// The reading of the design file: where and why it stopped or lost its
// place (a slip of typing, a line missing, repeated or exchanged), what
// that leaves unread, and the reading as the browser editor shows it.
#include "checker/parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "checker/fix.h"
#include "design/rebar_rules.h"
#include "output/cp932.h"
#include "output/json.h"
#include "output/number_format.h"
#include "output/shown_bytes.h"

namespace twall {
namespace checking {

// ---- why a pattern stopped ----

// A stop of the design file's reading, in the drafter's words.
Reason designStopReason(std::string_view text, const DesignReading::Stop& stop) {
  const std::size_t at = stop.at;
  if (at >= text.size()) return {MessageKey::ReasonFileEnds, {}};
  const MessageValue character = MessageValue::character(characterAt(text, at));
  const char c = text[at];
  if (stop.atComma) {
    if (isBlank(c)) {
      std::size_t j = at;
      while (j < text.size() && isBlank(text[j])) ++j;
      if (j < text.size() && text[j] == ',') return {MessageKey::ReasonBlankBeforeComma, {}};
    }
    if ((c == '.' || c == 'e' || c == 'E') && stop.field > 0 &&
        fieldAt(stop.field - 1).integer) {
      return {MessageKey::ReasonDecimalInInteger,
              {{"previous", MessageValue::field(stop.field - 1)}, {"char", character}}};
    }
    return {MessageKey::ReasonExpectedComma, {{"char", character}}};
  }
  if (numberStartsAt(text, at)) {
    return {MessageKey::ReasonTooLarge, {{"text", MessageValue::plain(numberRunAt(text, at))}}};
  }
  if (c == ',') {
    return {firstOfLine(stop.field) ? MessageKey::ReasonExtraValue : MessageKey::ReasonMissingValue,
            {}};
  }
  return {MessageKey::ReasonNotANumber, {{"char", character}}};
}

// A character typed in place of one the reader takes: a full-width form
// of a digit, sign, point, comma or blank, a Japanese comma, a letter O or
// l among digits. The cause's key and its values, or false.
bool typedInPlace(std::string_view text, std::size_t at, Reason& cause) {
  const TypedCharacter c = typedCharacterAt(text, at);
  const char ascii = c.length > 1 ? halfWidthOf(c.utf8) : '\0';
  const MessageValue shown = MessageValue::character(c.utf8);
  if (ascii == ' ') {
    cause = {MessageKey::FullWidthBlank, {}};
    return true;
  }
  if (ascii != '\0') {
    const MessageKey what =
        isDigit(ascii)                 ? MessageKey::WhatDigit
        : ascii == ',' && c.utf8 == "\xE3\x80\x81" ? MessageKey::WhatTouten
        : ascii == ','                 ? MessageKey::WhatComma
        : ascii == '.'                 ? MessageKey::WhatPoint
        : ascii == '+' || ascii == '-' ? MessageKey::WhatSign
                                       : MessageKey::WhatLetter;
    cause = {MessageKey::FullWidth,
             {{"char", shown},
              {"what", MessageValue::message(what)},
              {"ascii", MessageValue::plain(std::string(1, ascii))}}};
    return true;
  }
  if (c.length == 1 && (c.utf8 == "O" || c.utf8 == "o" || c.utf8 == "l" || c.utf8 == "I")) {
    const bool after = at > 0 && isDigit(text[at - 1]);
    const bool before = at + 1 < text.size() && isDigit(text[at + 1]);
    if (after || before) {
      cause = {MessageKey::LetterForDigit,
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
    cause = {MessageKey::ByteOrderMark, {}};
    return true;
  }
  if (at >= text.size()) return false;
  const char c = text[at];
  if (stop.atComma && isBlank(c)) {
    std::size_t j = at;
    while (j < text.size() && isBlank(text[j])) ++j;
    if (j < text.size() && text[j] == ',') {
      cause = {MessageKey::BlankBeforeComma, {}};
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
    cause = {MessageKey::DecimalInInteger,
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
      cause = {MessageKey::DecimalComma,
               {{"written", MessageValue::plain(whole + "," + decimals)},
                {"fixed", MessageValue::plain(whole + "." + decimals)}}};
      return true;
    }
  }
  if (typedInPlace(text, at, cause)) return true;
  // A letter O or l standing alone where a number stands: 0 or 1 typed
  // with the wrong key.
  const char letter = c;
  const auto wordChar = [&](std::size_t i) {
    const char x = text[i];
    return isDigit(x) || (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || x == '.' ||
           (x & 0x80) != 0;
  };
  if ((letter == 'O' || letter == 'o' || letter == 'l' || letter == 'I') &&
      (at == 0 || !wordChar(at - 1)) && (at + 1 >= text.size() || !wordChar(at + 1))) {
    cause = {MessageKey::LetterForDigit,
             {{"char", MessageValue::character(std::string(1, letter))},
              {"ascii", MessageValue::plain(letter == 'O' || letter == 'o' ? "0" : "1")}}};
    return true;
  }
  return false;
}

// ---- slips inside a number that the reader takes for a place between two ----

int lineFirstField(int field) {
  while (!firstOfLine(field)) --field;
  return field;
}

// The value whose number ends just at "at", of which the reader then took
// only the part before: -1 when none ends there.
int valueEndingAt(const DesignReading& reading, std::size_t at) {
  for (int f = 0; f <= kLastValue; ++f) {
    const DesignReading::Value& v = reading.values[static_cast<std::size_t>(f)];
    if (v.read && v.length > 0 && v.offset + v.length == at) return f;
  }
  return -1;
}

// Whether "changed" reads to its last value without a stop, and nothing
// but blanks follows the tie line: what a file without slips does.
bool readsThrough(const std::string& changed) {
  DesignReading reading;
  readDesign(changed, &reading);
  if (!reading.stops.empty()) return false;
  const std::size_t lineEnd = changed.find('\n', reading.end);
  return lineEnd == std::string::npos || restOfFileBlank(changed, lineEnd);
}

// A point just after a number that cannot take it: a whole number
// ("4.5", "0.0.0") or a decimal one that has its point already
// ("1400.0.0"). The number ends there, and what follows is read as the
// next value, or stops the reading. Its place and the value, or npos; a
// point whose consequences the drawing never uses is not counted.
std::size_t pointAfterNumber(std::string_view text, const DesignReading& reading, int& field) {
  for (int f = 0; f <= kLastValue; ++f) {
    const DesignReading::Value& v = reading.values[static_cast<std::size_t>(f)];
    if (!v.read) continue;
    const std::size_t end = v.offset + v.length;
    if (end >= text.size() || text[end] != '.') continue;
    const bool hasPoint = text.substr(v.offset, v.length).find('.') != std::string_view::npos;
    if (!fieldAt(f).integer && !hasPoint) continue;
    bool used = false;
    for (int j = f; j <= kLastValue; ++j) used = used || usedByDrawing(j);
    if (!used) return std::string_view::npos;
    field = f;
    return end;
  }
  return std::string_view::npos;
}

// A blank inside a number ("1 400"): the reader ends the number at the
// blank and takes what follows for the next value. The blanks that stand
// between two digits before "before", the nearest first, where the file
// with them taken out reads through. Its place and the value cut short,
// or npos.
std::size_t blankInNumber(std::string_view text, const DesignReading& reading,
                          std::size_t before, int& field, std::size_t& length) {
  if (text.size() > 16384) return std::string_view::npos;
  int tried = 0;
  for (std::size_t end = std::min(before + 1, text.size()); end > 1 && tried < 200; --end) {
    // "end" is just past the blanks.
    const std::size_t i = end - 1;
    if (!isBlank(text[i]) || end >= text.size() || !isDigit(text[end])) continue;
    std::size_t start = i;
    while (start > 0 && isBlank(text[start - 1])) --start;
    if (start == 0 || !isDigit(text[start - 1])) continue;
    const int f = valueEndingAt(reading, start);
    if (f < 0) continue;
    ++tried;
    std::string changed(text.substr(0, start));
    changed.append(text.substr(end));
    if (!readsThrough(changed)) continue;
    field = f;
    length = end - start;
    return start;
  }
  return std::string_view::npos;
}

// How likely a design looks as a wall: the values no engineer would write
// for their kind, then the errors the design's checks find in it.
struct Likeness {
  int odd = 0;
  int errors = 0;
  bool operator<(const Likeness& o) const {
    return odd != o.odd ? odd < o.odd : errors < o.errors;
  }
};
int oddValues(const WallDesign& d, const DesignReading& r, std::size_t skipFrom,
              std::size_t skipTo);
Likeness likeness(std::string_view text) {
  DesignReading reading;
  const WallDesign d = readDesign(text, &reading);
  const LineIndex lines(text);
  std::vector<Finding> found;
  const std::vector<bool> allRead(static_cast<std::size_t>(kDesignFieldCount));
  checkDesign(text, reading, d, lines, allRead, Refusal::None, nullptr, 1, found);
  Likeness l;
  l.odd = oddValues(d, reading, 0, 0);
  for (const Finding& f : found) l.errors += f.severity == Severity::Error;
  return l;
}

// A number no one writes so: a 0 before other digits.
bool leadingZero(std::string_view number) {
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  return i + 1 < number.size() && number[i] == '0' && isDigit(number[i + 1]);
}

// For a line of a bar group's zones (the diameters, pitches or counts of
// "field"'s line): the zones where that line has a value other than 0 and
// one of the group's other two lines has none, or the other way round.
// 0 for a line outside the groups.
int zoneMismatches(std::string_view text, int field) {
  const DesignField& f = fieldAt(field);
  if (f.group < 0 || f.kind == DesignField::Kind::ZoneCount) return 0;
  const WallDesign design = readDesign(text);
  const BarGroup& b = barGroup(design, f.group);
  auto has = [&](DesignField::Kind kind, int k) {
    switch (kind) {
      case DesignField::Kind::Diameter: return b.diameter[k] != 0;
      case DesignField::Kind::Pitch: return b.pitch[k] != 0;
      default: return b.count[k] != 0;
    }
  };
  int mismatches = 0;
  for (int k = 1; k <= BarGroup::kZones; ++k) {
    for (DesignField::Kind other :
         {DesignField::Kind::Diameter, DesignField::Kind::Pitch, DesignField::Kind::Count}) {
      if (other != f.kind && has(other, k) != has(f.kind, k)) ++mismatches;
    }
  }
  return mismatches;
}

// A line one value short because a comma between two of its values was
// left out ("600400,1400"): the place inside one of its numbers where a
// comma makes the line whole, the file read on as before, and the wall
// likelier than as it stands. The place and the value run together, or
// npos.
std::size_t commaMissing(std::string_view text, const DesignReading& reading, int lineFirst,
                         int missing, std::size_t lineEnd, int& field) {
  if (text.size() > 16384) return std::string_view::npos;
  struct Candidate {
    std::size_t at;
    int field;
    Likeness likeness;
    bool runTogetherLooksOdd;  // as it stands, "00" or "0250"
  };
  std::vector<Candidate> candidates;
  for (int f = lineFirst; f < missing; ++f) {
    const DesignReading::Value& v = reading.values[static_cast<std::size_t>(f)];
    if (!v.read) continue;
    const std::string_view number = text.substr(v.offset, v.length);
    // Two values of a wall run together make a dozen digits at most.
    if (number.size() > 12) continue;
    for (std::size_t p = v.offset + 1; p < v.offset + v.length; ++p) {
      if (!isDigit(text[p - 1]) || !isDigit(text[p])) continue;
      if (leadingZero(number.substr(0, p - v.offset)) ||
          leadingZero(number.substr(p - v.offset))) {
        continue;
      }
      std::string changed(text.substr(0, p));
      changed += ',';
      changed.append(text.substr(p));
      DesignReading again;
      readDesign(changed, &again);
      // The comma must mend this line and change nothing after it.
      if (!again.stops.empty() && again.stops[0].at <= lineEnd + 1) continue;
      candidates.push_back({p, f, likeness(changed), leadingZero(number)});
    }
  }
  if (candidates.empty()) return std::string_view::npos;
  const Candidate* best = &candidates[0];
  for (const Candidate& c : candidates) {
    if (c.likeness < best->likeness) best = &c;
  }
  const Likeness asItStands = likeness(text);
  if (best->likeness < asItStands || best->runTogetherLooksOdd) {
    field = best->field;
    return best->at;
  }
  if (asItStands < best->likeness) return std::string_view::npos;
  // As likely a wall either way: the comma is told where it gives the line
  // its group's zones (a zone of the line 0 where the group's other lines
  // have a value, or the other way round), or where the number run together
  // stands out of its line, five times any other value on it ("1000"
  // among pitches of 100, "11" among counts of 1).
  const int mismatchesAsItStands = zoneMismatches(text, missing);
  std::string changed(text.substr(0, best->at));
  changed += ',';
  changed.append(text.substr(best->at));
  const int mismatches = zoneMismatches(changed, missing);
  double others = 0;
  for (int f = lineFirst; f < missing; ++f) {
    if (f == best->field || !reading.values[static_cast<std::size_t>(f)].read) continue;
    others = std::max(others, std::fabs(std::strtod(std::string(text.substr(
                                  reading.values[static_cast<std::size_t>(f)].offset,
                                  reading.values[static_cast<std::size_t>(f)].length)).c_str(),
                              nullptr)));
  }
  const DesignReading::Value& run = reading.values[static_cast<std::size_t>(best->field)];
  const double runValue =
      std::fabs(std::strtod(std::string(text.substr(run.offset, run.length)).c_str(), nullptr));
  const bool standsOut = others > 0 && runValue >= 5 * others;
  if (mismatches < mismatchesAsItStands || (mismatches == mismatchesAsItStands && standsOut)) {
    field = best->field;
    return best->at;
  }
  return std::string_view::npos;
}

// ---- the reading of the design file ----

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
std::string codeOf(MessageKey key) {
  const std::string_view text = keyText(key);
  return std::string(text.substr(0, text.find('.')));
}

Finding designFinding(const LineIndex& lines, std::size_t offset, MessageKey key,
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
  MessageKey key = MessageKey::LineMissing;  // or LineRepeated, ...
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
               {i < n ? MessageKey::LineMissing : MessageKey::LineMissingEnd, number, 0, at});
    }
    if (i == n) break;
    // This line taken out.
    const bool repeats = i > 0 && lines[i].text == lines[i - 1].text;
    consider(head + joined(i + 1, n), 0, 0,
             {repeats ? MessageKey::LineRepeated : MessageKey::LineExtra, number,
              repeats ? lines[i - 1].number : 0, at});
    // This line and the next exchanged.
    if (i + 1 < n && lines[i].text != lines[i + 1].text) {
      std::string swapped = head;
      swapped.append(lines[i + 1].text).append("\n").append(lines[i].text).append("\n");
      consider(swapped + joined(i + 2, n), 0, 0,
               {MessageKey::LinesExchanged, number, lines[i + 1].number, at});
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
  auto stopHere = [&](std::size_t place, int field, MessageKey reason) {
    a.stopped = true;
    a.stopAt = place;
    a.stopField = field;
    a.stopReason = reason;
    a.stopCause = a.findings.back().code;
  };
  if (looksUtf16(text)) {
    a.findings.push_back(designFinding(lines, 0, MessageKey::Utf16, {}, allFrom(0, true)));
    stopHere(0, 0,
             reading.stops.empty() ? MessageKey::ReasonNotANumber
                                   : designStopReason(text, reading.stops[0]).key);
    return a;
  }
  // A line missing, repeated, extra or exchanged: the values from that line
  // on are read into other fields, whatever the consequences below say.
  auto lineSlip = [&](MessageKey reason) {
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
  // A slip inside a number, told at the slip: the value it cuts short
  // and everything after it are not what the drafter wrote.
  auto slipInNumber = [&](std::size_t place, int cut, MessageKey key, MessageValues values) {
    allFrom(cut + 1, true);
    a.unreliable[static_cast<std::size_t>(cut)] = true;
    std::vector<int> affected;
    for (int j = cut + 1; j <= kLastValue; ++j) affected.push_back(j);
    values.push_back({"then", MessageValue::message(readAfter(cut) ? MessageKey::ThenOutOfStep
                                                                    : MessageKey::ThenStopped)});
    values.push_back({"fields", MessageValue::fieldList(affected)});
    a.findings.clear();
    a.findings.push_back(designFinding(lines, place, key, std::move(values), affected));
  };
  auto written = [&](int field) {
    const DesignReading::Value& v = reading.values[static_cast<std::size_t>(field)];
    return std::string(text.substr(v.offset, v.length));
  };
  int pointField = -1;
  const std::size_t point = pointAfterNumber(text, reading, pointField);
  auto tellSecondPoint = [&](const DesignReading::Stop* s) {
    std::size_t end = point + 1;
    while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
    const std::size_t from = reading.values[static_cast<std::size_t>(pointField)].offset;
    const MessageValue number = MessageValue::plain(std::string(text.substr(from, end - from)));
    if (fieldAt(pointField).integer) {
      slipInNumber(point, pointField, MessageKey::DecimalInInteger,
                   {{"previous", MessageValue::field(pointField)}, {"written", number}});
    } else {
      slipInNumber(point, pointField, MessageKey::SecondPoint, {{"written", number}});
    }
    stopHere(point, pointField + 1,
             s != nullptr ? designStopReason(text, *s).key : MessageKey::ReasonExpectedComma);
  };
  const auto& stops = reading.stops;
  // A blank inside a number is found once: with it taken out the whole
  // file reads through, so there is at most the one.
  int blankCut = -1;
  std::size_t blankLength = 0;
  const std::size_t blank =
      stops.empty() ? std::string_view::npos
                    : blankInNumber(text, reading, stops.back().at, blankCut, blankLength);
  int commaSearches = 0;
  for (std::size_t si = 0; si < stops.size(); ++si) {
    const DesignReading::Stop& s = stops[si];
    const int lineEnd = lineEndField(s.field);
    const bool endedEarly = s.atComma && restOfLineBlank(text, s.at);
    if (point != std::string_view::npos && point <= s.at) {
      tellSecondPoint(&s);
      return a;
    }
    if (blank != std::string_view::npos && blank <= s.at) {
      const std::size_t from = reading.values[static_cast<std::size_t>(blankCut)].offset;
      std::size_t next = blank + blankLength;
      while (next < text.size() && isDigit(text[next])) ++next;
      const std::string after(text.substr(blank + blankLength, next - blank - blankLength));
      slipInNumber(blank, blankCut, MessageKey::BlankInNumber,
                   {{"written", MessageValue::plain(std::string(text.substr(from, next - from)))},
                    {"fixed", MessageValue::plain(written(blankCut) + after)}});
      stopHere(blank, blankCut + 1, designStopReason(text, s).key);
      return a;
    }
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
      int runTogether = -1;
      // A comma is looked for in the first few lines that end short: a
      // file with more is no wall with one slip.
      const std::size_t comma =
          linesLeftOver || s.field != lineEnd || ++commaSearches > 8
              ? std::string_view::npos
              : commaMissing(text, reading, lineFirstField(s.field), s.field, s.at, runTogether);
      if (comma != std::string_view::npos) {
        std::vector<int> fields;
        for (int j = runTogether; j <= lineEnd; ++j) {
          fields.push_back(j);
          a.unreliable[static_cast<std::size_t>(j)] = true;
        }
        const std::string number = written(runTogether);
        const std::size_t split =
            comma - reading.values[static_cast<std::size_t>(runTogether)].offset;
        a.findings.push_back(designFinding(
            lines, comma, MessageKey::CommaMissing,
            {{"written", MessageValue::plain(number)},
             {"fixed", MessageValue::plain(number.substr(0, split) + "," + number.substr(split))},
             {"fields", MessageValue::fieldList(fields)}},
            fields));
        continue;
      }
      a.findings.push_back(designFinding(
          lines, s.at,
          linesLeftOver         ? MessageKey::LineShortLinesLeftOver
          : anyUsed(left)       ? MessageKey::LineShort
                                : MessageKey::LineShortUnused,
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
    // The value whose number the stop cut short, at a character that
    // belongs to it as typed, was read only in part.
    const char at = cause->at < text.size() ? text[cause->at] : ' ';
    const std::string_view rest = text.substr(std::min(cause->at, text.size()));
    const bool wideBlank = rest.substr(0, 2) == "\x81\x40" || rest.substr(0, 3) == "\xE3\x80\x80";
    int cut = !isSpace(at) && !wideBlank ? valueEndingAt(reading, cause->at) : -1;
    const bool used = anyUsed(affected) || (cut >= 0 && usedByDrawing(cut));
    Reason typed;
    const bool typing = used && designTypingCause(text, reading, *cause, typed);
    if (at == ',' && !(typing && typed.key == MessageKey::DecimalComma)) cut = -1;
    if (cut >= 0) a.unreliable[static_cast<std::size_t>(cut)] = true;
    if (typing) {
      allFrom(s.field, true);
      MessageValues values = typed.values;
      values.push_back({"then", MessageValue::message(outOfStep ? MessageKey::ThenOutOfStep
                                                                : MessageKey::ThenStopped)});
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
    const bool mayBeLines = reason.key == MessageKey::ReasonFileEnds ||
                            reason.key == MessageKey::ReasonExtraValue ||
                            reason.key == MessageKey::ReasonExpectedComma;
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
    MessageKey key = outOfStep ? MessageKey::ReadingOutOfStep : MessageKey::ReadingStopped;
    if (!used) key = MessageKey::ReadingStoppedUnused;
    a.findings.push_back(designFinding(lines, place, key, std::move(values), affected));
    stopHere(place, s.field, reason.key);
    return a;
  }
  if (point != std::string_view::npos) {
    tellSecondPoint(nullptr);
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
        lines, bad, MessageKey::NotCp932Design,
        {{"note", MessageValue::message(utf8 ? MessageKey::NoteUtf8 : MessageKey::NoteNone)}}, {}));
  }
  return a;
}

}  // namespace checking


using namespace checking;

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
    const std::string_view reason = keyText(analysis.stopReason);
    appendJsonString(out, reason.substr(std::string_view("reason.").size()));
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

}  // namespace twall
