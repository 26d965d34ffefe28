#pragma once

// The entry points the fuzzers drive and the corpus tests replay: the
// design reader, the layer-table reader, a whole run in memory, the checker,
// the SVG sheet and the cp932 codec. Each takes raw bytes and returns an
// empty text when everything held, or a description of what went wrong. A
// memory or undefined-behaviour fault is left to the sanitizers, which stop
// the process.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/check.h"
#include "driver/run.h"
#include "design/design_fields.h"
#include "design/wall_design.h"
#include "output/cp932.h"
#include "output/layer_table.h"
#include "output/svg_sheet.h"
#include "tools/fuzz/well_formed.h"

namespace twall::fuzz {

// The layers of the bundled example; a run input without a layer part
// draws over these, so that the fuzzer can spend its time on the design.
inline const char kExampleLayers[] =
    "9\r\n"
    "7 1 0.0 D-STR\r\n"
    "3 1 0.0 D-STR-DIM\r\n"
    "2 1 0.0 D-STR-HTXT\r\n"
    "1 1 0.0 D-STR-STR1\r\n"
    "6 3 0.0 D-BMK\r\n"
    "7 1 0.0 D-TTL-FRAM\r\n"
    "7 1 0.0 D-MTR-FRAM\r\n"
    "7 1 0.0 D-MTR-TXT\r\n"
    "2 1 0.13 D-MTR-MTXT\r\n";

// A run input is the design file, a NUL byte and the layer file. Without a
// NUL byte the whole input is the design and the example layers are used.
struct RunInput {
  std::string design;
  std::string layers;
};

inline RunInput splitRunInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {std::string(all), kExampleLayers};
  return {std::string(all.substr(0, cut)), std::string(all.substr(cut + 1))};
}

// ---- the readers: any bytes ----

// The readers treat every run of white space alike: a blank, a tab and a
// line end separate, a run of them before a comma stops the line. So the
// same bytes with every run of white space made one blank must read the
// same.
inline std::string oneBlankPerSpaceRun(std::string_view bytes) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!isSpace(bytes[i])) {
      out += bytes[i];
    } else if (i == 0 || !isSpace(bytes[i - 1])) {
      out += ' ';
    }
  }
  return out;
}

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool sameGroup(const BarGroup& a, const BarGroup& b) {
  if (a.zoneCount != b.zoneCount) return false;
  for (int k = 0; k <= BarGroup::kZones; ++k) {
    if (a.diameter[k] != b.diameter[k] || a.count[k] != b.count[k] ||
        !sameBits(a.pitch[k], b.pitch[k])) {
      return false;
    }
  }
  return true;
}

inline bool sameDesign(const WallDesign& a, const WallDesign& b) {
  const double WallDesign::*lengths[] = {
      &WallDesign::toeLength,          &WallDesign::stemThickness,   &WallDesign::heelLength,
      &WallDesign::stemHeight,         &WallDesign::footingThickness, &WallDesign::wallLengthLeft,
      &WallDesign::wallLengthRight,    &WallDesign::footingBottomCover,
      &WallDesign::footingTopCover,    &WallDesign::stemFrontCover,  &WallDesign::stemBackCover,
      &WallDesign::toeEndCover,        &WallDesign::heelEndCover,    &WallDesign::stemTopCover};
  for (auto field : lengths) {
    if (!sameBits(a.*field, b.*field)) return false;
  }
  const BarGroup WallDesign::*groups[] = {&WallDesign::f1, &WallDesign::f2, &WallDesign::f3,
                                          &WallDesign::f4, &WallDesign::f5, &WallDesign::f6,
                                          &WallDesign::w1, &WallDesign::w2, &WallDesign::w3,
                                          &WallDesign::w4, &WallDesign::w5};
  for (auto group : groups) {
    if (!sameGroup(a.*group, b.*group)) return false;
  }
  return a.s1Diameter == b.s1Diameter && a.s2Diameter == b.s2Diameter &&
         a.s1Count == b.s1Count && a.lastSpare == b.lastSpare;
}

inline WallDesign readDesignFrom(const std::string& bytes) { return readDesign(bytes); }

inline LayerTable readLayersFrom(const std::string& bytes) { return readLayerTable(bytes); }

inline std::string checkDesignReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const WallDesign d = readDesignFrom(std::string(bytes));
  for (const BarGroup* g : {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6, &d.w1, &d.w2, &d.w3, &d.w4,
                            &d.w5}) {
    const int zones = g->zonesInUse();
    if (zones < 0 || zones > BarGroup::kZones) return "zonesInUse outside 0..5";
  }
  if (!sameDesign(d, readDesignFrom(oneBlankPerSpaceRun(bytes)))) {
    return "the design reads differently with its white space made single blanks";
  }
  return {};
}

inline std::string checkLayerReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LayerTable t = readLayersFrom(std::string(bytes));
  const auto kept = static_cast<long long>(t.layers.size());
  if (t.layerCount <= 0) {
    if (kept != 0) return "layers kept for a count of zero or less";
  } else {
    if (kept < 1 || kept > t.layerCount) return "kept layers outside 1..layerCount";
    // Every announced layer must be reachable, the last one included.
    for (long long i : {1LL, kept, t.layerCount}) {
      if (t.layer(i).name.size() > size) return "a layer name longer than the file";
    }
  }
  const LayerTable u = readLayersFrom(oneBlankPerSpaceRun(bytes));
  bool same = u.layerCount == t.layerCount && u.layers.size() == t.layers.size();
  for (std::size_t i = 0; same && i < t.layers.size(); ++i) {
    const Layer &a = t.layers[i], &b = u.layers[i];
    same = a.colour == b.colour && a.linetypeCode == b.linetypeCode &&
           sameBits(a.thickness, b.thickness) && a.name == b.name;
  }
  if (!same) return "the layers read differently with their white space made single blanks";
  return {};
}

// ---- a whole run ----

namespace detail {

inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

inline bool isNonFiniteToken(std::string_view token) {
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
  if (token.size() != 3) return false;
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  const std::string t{lower(token[0]), lower(token[1]), lower(token[2])};
  return t == "nan" || t == "inf";
}

// A text holds a non-finite number when one of its blank- or comma-separated
// words reads as nan or inf.
inline bool holdsNonFinite(std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" ,\t", start);
    if (end == std::string_view::npos) end = text.size();
    if (isNonFiniteToken(text.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

inline bool isInteger(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Group codes and values alternate; every group code is an integer, every
// real is a whole number (the "%5.0lf" of the writer), and no text carries
// a non-finite number.
inline std::string checkDxf(std::string_view dxf) {
  const auto lines = splitLines(dxf);
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (!isInteger(lines[i])) {
      return "DXF line " + std::to_string(i + 1) + " is not a group code: " +
             std::string(lines[i].substr(0, 40));
    }
    const long code = std::strtol(std::string(lines[i]).c_str(), nullptr, 10);
    const std::string_view value = lines[i + 1];
    if (code >= 10 && code <= 59 && !isInteger(value)) {
      return "DXF line " + std::to_string(i + 2) + " (group " + std::to_string(code) +
             ") is not a whole number: " + std::string(value.substr(0, 40));
    }
    if (code == 1 && holdsNonFinite(value)) {
      return "DXF text on line " + std::to_string(i + 2) + " holds a non-finite number";
    }
  }
  return {};
}

}  // namespace detail

// A whole run is fed any input: the value bound and the output limit keep
// it finite. The limit is lowered so a runaway design is refused quickly.
inline constexpr std::uint64_t kFuzzOutputLimit = std::uint64_t{4} << 20;

// Whether the head and the tables of the DXF file fit the limit: a design
// too wide for the sheet draws nothing more.
inline bool openingFits(const std::string& layers, std::uint64_t limit) {
  NullSink dxfSink, scriptSink;
  OutputBuffer dxf(dxfSink, limit), script(scriptSink, limit);
  return drawSheet("2501", layers, dxf, script).refusal == Refusal::Width;
}

inline std::string checkRun(const RunInput& input) {
  const WallDesign d = readDesign(input.design);
  const bool tooWide = d.toeLength + d.stemThickness + d.heelLength > 2500;
  const bool tooHigh = d.footingThickness + d.stemHeight > 3500;
  const bool outOfBounds = !withinValueBound(d);
  // The LAYER table comes before the design is looked at: a layer file
  // that announces too many layers is refused whatever the design.
  const bool tablesFit = openingFits(input.layers, kFuzzOutputLimit);

  const MemoryRun first = runInMemory(input.design, input.layers, {}, kFuzzOutputLimit);
  const Refusal refusal = first.pass.refusal;
  const Refusal expected = !tablesFit     ? Refusal::Output
                           : tooWide      ? Refusal::Width
                           : tooHigh      ? Refusal::Height
                           : outOfBounds  ? Refusal::Values
                                          : (refusal == Refusal::Output ? Refusal::Output
                                                                        : Refusal::None);
  if (refusal != expected) {
    return "refusal " + std::to_string(static_cast<int>(refusal)) + ", expected " +
           std::to_string(static_cast<int>(expected));
  }
  if (first.status != (refusal == Refusal::None ? kExitOk : kExitLimit)) return "wrong exit status";
  if (refusal == Refusal::None) {
    if (!first.message.empty()) return "a complete run printed a message";
    const std::string_view tail = "ENDSEC\r\n0\r\nEOF\r\n";
    if (first.dxf.size() < tail.size() ||
        first.dxf.compare(first.dxf.size() - tail.size(), tail.size(), tail) != 0) {
      return "the DXF file does not end with ENDSEC and EOF";
    }
  } else {
    if (!first.script.empty()) return "a refused design wrote to the script";
    if (first.message.empty()) return "a refused design printed no message";
    if (refusal == Refusal::Output && !first.dxf.empty()) return "an output refusal left a DXF";
  }
  if (first.dxf.size() > kFuzzOutputLimit || first.script.size() > kFuzzOutputLimit) {
    return "a file grew past the output limit";
  }
  if (std::string problem = detail::checkDxf(first.dxf); !problem.empty()) return problem;
  for (std::string_view line : detail::splitLines(first.script)) {
    if (detail::holdsNonFinite(line)) {
      return "script line holds a non-finite number: " + std::string(line.substr(0, 80));
    }
  }
  // The same input must draw the same bytes: nothing may depend on memory
  // that was never written.
  const MemoryRun second = runInMemory(input.design, input.layers, {}, kFuzzOutputLimit);
  if (second.dxf != first.dxf || second.script != first.script ||
      second.message != first.message || second.status != first.status) {
    return "two runs of the same input differ";
  }
  return {};
}

// ---- the checker: a design and a layer file, as for a whole run ----

namespace detail {

// Physical lines as an editor counts them, ended by LF, CR LF or a CR
// alone. The place just past the last line end is the start of one more,
// empty line, where a finding about the end of the file stands.
class FileLines {
 public:
  explicit FileLines(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n' && text[i] != '\r') continue;
      lines_.push_back({start, i - start});
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    lines_.push_back({start, text.size() - start});
  }

  // "" when the line and column name a byte of a line or the place just
  // past its last byte.
  std::string placeFault(long long line, long long column) const {
    const std::string place = std::to_string(line) + ":" + std::to_string(column);
    if (line < 1 || line > static_cast<long long>(lines_.size())) {
      return "line of " + place + " outside 1.." + std::to_string(lines_.size());
    }
    const auto length = static_cast<long long>(lines_[static_cast<std::size_t>(line - 1)].length);
    if (column < 1 || column > length + 1) {
      return "column of " + place + " outside 1.." + std::to_string(length + 1);
    }
    return {};
  }

  // The line and column of a byte offset, both from 1.
  std::pair<long long, long long> placeOf(std::size_t offset) const {
    std::size_t k = lines_.size() - 1;
    while (k > 0 && lines_[k].start > offset) --k;
    return {static_cast<long long>(k) + 1,
            static_cast<long long>(offset - lines_[k].start) + 1};
  }

 private:
  struct Line {
    std::size_t start, length;
  };
  std::vector<Line> lines_;
};

inline const MessageText* messageText(std::string_view key) {
  for (const MessageText& t : checkMessages()) {
    if (key == t.key) return &t;
  }
  return nullptr;
}

// Every message a finding's text is made of is in the table, and every
// value its texts name in either language is among the finding's values;
// the design values it names exist.
inline std::string messageFault(const Finding& f, std::string_view key, int depth) {
  const MessageText* text = messageText(key);
  if (text == nullptr) return "no message text for " + std::string(key);
  for (const char* pattern : {text->ja, text->en}) {
    const std::string_view p(pattern);
    for (std::size_t open = p.find('{'); open != std::string_view::npos; open = p.find('{', open + 1)) {
      const std::size_t close = p.find('}', open);
      if (close == std::string_view::npos) break;
      const std::string_view name = p.substr(open + 1, close - open - 1);
      const MessageValue* value = nullptr;
      for (const auto& v : f.values) {
        if (v.first == name) value = &v.second;
      }
      if (value == nullptr) {
        return "the message " + std::string(key) + " names {" + std::string(name) +
               "}, which the finding " + f.code + " lacks";
      }
      if (value->kind == MessageValue::Kind::Message) {
        if (depth >= 4) return "messages nested too deep in " + f.code;
        if (std::string problem = messageFault(f, keyText(value->key), depth + 1); !problem.empty()) {
          return problem;
        }
      }
      if (value->kind == MessageValue::Kind::Field || value->kind == MessageValue::Kind::Fields) {
        if (value->fields.empty()) return "a design value list without values in " + f.code;
        for (int field : value->fields) {
          if (field < 0 || field >= kDesignFieldCount) return "a design value outside the file in " + f.code;
        }
      }
    }
  }
  return {};
}

inline bool isFieldName(const std::string& name) {
  for (const DesignField& field : designFields()) {
    if (field.name == name) return true;
  }
  return false;
}

inline bool hasCode(const std::vector<Finding>& findings, std::string_view code) {
  for (const Finding& f : findings) {
    if (f.code == code) return true;
  }
  return false;
}

// The JSON list of findings holds one object per finding with the members
// the header promises, and the same places the findings have.
inline std::string findingsJsonFault(const std::string& json, const std::vector<Finding>& findings,
                                     Language language) {
  using Type = JsonValue::Type;
  JsonValue list;
  if (std::string problem = parseJson(json, list); !problem.empty()) return "findings " + problem;
  if (!list.is(Type::Array)) return "the findings JSON is not a list";
  if (list.items.size() != findings.size()) return "the findings JSON holds another number of findings";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const JsonValue& o = list.items[i];
    const Finding& f = findings[i];
    const std::string which = "finding " + std::to_string(i) + " (" + f.code + ") in JSON: ";
    if (!o.is(Type::Object) || o.members.size() != 7) return which + "not an object of seven members";
    const JsonValue* file = o.find("file");
    const JsonValue* line = o.find("line");
    const JsonValue* column = o.find("column");
    const JsonValue* severity = o.find("severity");
    const JsonValue* code = o.find("code");
    const JsonValue* text = o.find("text");
    const JsonValue* fields = o.find("fields");
    if (!file || !line || !column || !severity || !code || !text || !fields) return which + "a member missing";
    if (!file->is(Type::String) ||
        file->text != (f.file == InputFile::Design ? "tempoT.dat" : "GasouT.dat")) {
      return which + "the wrong file";
    }
    if (f.line > 0) {
      if (!line->isInt() || !column->isInt() || line->number != f.line || column->number != f.column) {
        return which + "another place than the finding's";
      }
    } else if (!line->is(Type::Null) || !column->is(Type::Null)) {
      return which + "a place for a finding about the whole file";
    }
    if (!severity->is(Type::String) ||
        severity->text != (f.severity == Severity::Error ? "error" : "warning")) {
      return which + "the wrong severity";
    }
    if (!code->is(Type::String) || code->text != f.code) return which + "the wrong code";
    if (!text->is(Type::String) || text->text != findingText(f, language) || text->text.empty()) {
      return which + "another text than the finding's";
    }
    if (!fields->is(Type::Array) || fields->items.size() != f.fields.size()) return which + "the wrong fields";
    for (std::size_t j = 0; j < f.fields.size(); ++j) {
      if (!fields->items[j].is(Type::String) || fields->items[j].text != f.fields[j]) {
        return which + "the wrong fields";
      }
    }
  }
  return {};
}

// The design as read, in JSON: every value in file order where the file
// holds it, and the place where reading stopped.
inline std::string readingJsonFault(std::string_view design, const std::string& json,
                                    const FileLines& lines, const std::vector<Finding>& findings) {
  using Type = JsonValue::Type;
  JsonValue whole;
  if (std::string problem = parseJson(json, whole); !problem.empty()) return "design reading " + problem;
  const JsonValue* fields = whole.find("fields");
  const JsonValue* stop = whole.find("stop");
  const JsonValue* end = whole.find("end");
  if (!whole.is(Type::Object) || whole.members.size() != 3 || !fields || !stop || !end) {
    return "the design reading is not an object of fields, stop and end";
  }
  if (!fields->is(Type::Array) || fields->items.size() != static_cast<std::size_t>(kDesignFieldCount)) {
    return "the design reading does not hold every value";
  }
  auto placeFault = [&](const JsonValue* at, double offset, const std::string& what) -> std::string {
    if (!at || !at->is(Type::Object)) return what + ": no place";
    const JsonValue* line = at->find("line");
    const JsonValue* column = at->find("column");
    if (!line || !column || !line->isInt() || !column->isInt()) return what + ": no line and column";
    if (std::string problem = lines.placeFault(static_cast<long long>(line->number),
                                               static_cast<long long>(column->number));
        !problem.empty()) {
      return what + ": " + problem;
    }
    const auto place = lines.placeOf(static_cast<std::size_t>(offset));
    if (place.first != line->number || place.second != column->number) {
      return what + ": its line and column are not those of its offset";
    }
    return {};
  };
  for (int i = 0; i < kDesignFieldCount; ++i) {
    const JsonValue& v = fields->items[static_cast<std::size_t>(i)];
    const DesignField& field = designFields()[static_cast<std::size_t>(i)];
    const std::string which = "design reading of " + field.name;
    const JsonValue* name = v.find("name");
    const JsonValue* read = v.find("read");
    const JsonValue* value = v.find("value");
    const JsonValue* reason = v.find("reason");
    if (!name || name->text != field.name) return which + ": the wrong name";
    if (!read || !read->is(Type::Bool) || !value || !value->is(Type::Number)) return which + ": no read or value";
    if (reason && (!reason->is(Type::String) ||
                   (read->flag ? reason->text != "out-of-step"
                               : reason->text != "line-short" && reason->text != "stopped"))) {
      return which + ": a reason that does not fit";
    }
    if (!read->flag) {
      if (!reason) return which + ": a value not read without a reason";
      if (value->number != 0) return which + ": a value not read is not 0";
      if (v.find("offset") || v.find("at")) return which + ": a place for a value not read";
      continue;
    }
    const JsonValue* offset = v.find("offset");
    const JsonValue* length = v.find("length");
    if (!offset || !length || !offset->isInt() || !length->isInt() || offset->number < 0 ||
        length->number < 1 || offset->number + length->number > static_cast<double>(design.size())) {
      return which + ": a number outside the file";
    }
    const std::string number(design.substr(static_cast<std::size_t>(offset->number),
                                           static_cast<std::size_t>(length->number)));
    if (std::strtod(number.c_str(), nullptr) != value->number) {
      return which + ": the value " + std::to_string(value->number) + " is not the number " +
             number.substr(0, 40);
    }
    if (std::string problem = placeFault(v.find("at"), offset->number, which); !problem.empty()) {
      return problem;
    }
  }
  if (!end->isInt() || end->number < 0 || end->number > static_cast<double>(design.size())) {
    return "the design reading ends outside the file";
  }
  const Finding* stopFinding = nullptr;
  for (const Finding& f : findings) {
    const JsonValue* cause = stop->is(Type::Object) ? stop->find("cause") : nullptr;
    const bool tells = f.code == "reading-stopped" || f.code == "reading-out-of-step" ||
                       (cause != nullptr && cause->is(Type::String) && cause->text == f.code);
    if (f.file == InputFile::Design && tells) stopFinding = &f;
  }
  if (stop->is(Type::Null)) {
    if (stopFinding) return "the design reading has no stop, but the checker says reading stopped";
    return {};
  }
  if (!stop->is(Type::Object)) return "the stop of the design reading is not an object";
  if (!stopFinding) return "the design reading stops, but the checker does not say so";
  const JsonValue* offset = stop->find("offset");
  const JsonValue* character = stop->find("character");
  const JsonValue* reason = stop->find("reason");
  const JsonValue* field = stop->find("field");
  if (!offset || !offset->isInt() || offset->number < 0 || offset->number > static_cast<double>(design.size())) {
    return "the design reading stops outside the file";
  }
  if (std::string problem = placeFault(stop, offset->number, "the stop of the design reading");
      !problem.empty()) {
    return problem;
  }
  if (stop->find("line")->number != stopFinding->line || stop->find("column")->number != stopFinding->column) {
    return "the design reading stops elsewhere than the checker's finding says";
  }
  if (!character || !character->is(Type::String) ||
      character->text.empty() != (offset->number == static_cast<double>(design.size()))) {
    return "the stop's character does not fit its place";
  }
  if (!reason || !reason->is(Type::String) || reason->text.empty() ||
      messageText("reason." + reason->text) == nullptr) {
    return "the stop's reason is no reason the checker knows";
  }
  if (!field || !field->is(Type::String) || !isFieldName(field->text)) return "the stop's field is no value of the file";
  return {};
}

}  // namespace detail

// Everything the checker says about the two files: under the lowered output
// limit (checkFindingsJson has none of its own, so it is called only where
// the drawing stays under the lowered limit and the limit cannot matter).
inline std::string checkChecker(const RunInput& input) {
  CheckOptions options;
  options.outputLimit = kFuzzOutputLimit;
  const std::vector<Finding> findings = checkInputs(input.design, input.layers, options);
  const detail::FileLines designLines(input.design), layerLines(input.layers);

  bool anyError = false;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    anyError = anyError || f.severity == Severity::Error;
    if (f.code.empty()) return "a finding without code";
    if (f.line == 0) {
      if (f.column != 0) return "a finding about the whole file with a column: " + f.code;
    } else {
      const detail::FileLines& lines = f.file == InputFile::Design ? designLines : layerLines;
      if (std::string problem = lines.placeFault(f.line, f.column); !problem.empty()) {
        return std::string(f.file == InputFile::Design ? "tempoT.dat" : "GasouT.dat") + " finding " +
               f.code + ": " + problem;
      }
    }
    if (i > 0) {
      const Finding& e = findings[i - 1];
      if (std::make_tuple(e.file, e.line, e.column) > std::make_tuple(f.file, f.line, f.column)) {
        return "findings out of the order of the files and their places";
      }
    }
    if (std::string problem = detail::messageFault(f, keyText(f.key), 0); !problem.empty()) return problem;
    for (const std::string& name : f.fields) {
      if (!detail::isFieldName(name)) return "the finding " + f.code + " names no value of the file: " + name;
    }
  }

  std::string json[2];
  const Language languages[2] = {Language::Japanese, Language::English};
  for (int k = 0; k < 2; ++k) {
    json[k] = findingsJson(findings, "tempoT.dat", "GasouT.dat", languages[k]);
    if (std::string problem = detail::findingsJsonFault(json[k], findings, languages[k]);
        !problem.empty()) {
      return problem;
    }
  }

  // The checker and the bare run over the same files, under the same limit:
  // what the run refuses is an error of the checker, and what the run
  // draws the checker does not call past a limit.
  const MemoryRun run = runInMemory(input.design, input.layers, {}, kFuzzOutputLimit);
  const Refusal refusal = run.pass.refusal;
  if (refusal != Refusal::None && !anyError) {
    return "the run refuses (" + std::to_string(static_cast<int>(refusal)) +
           ") but the checker finds no error";
  }
  if (refusal == Refusal::None) {
    for (const char* code : {"width-limit", "height-limit", "value-bound", "output-bound"}) {
      if (detail::hasCode(findings, code)) return std::string("the run draws, yet the checker reports ") + code;
    }
  }
  if ((refusal == Refusal::Output) != detail::hasCode(findings, "output-bound")) {
    return "the run and the checker disagree on the output limit";
  }
  // The same files checked again through the browser's call, which has the
  // full limit of its own: where the drawing stays under the lowered limit,
  // the full one changes nothing, and the findings come out the same twice.
  // A whole run costs most of a check; one language an input is enough, the
  // next input takes the other.
  if (refusal != Refusal::Output) {
    const int k = input.design.size() % 2 == 0 ? 0 : 1;
    if (checkFindingsJson(input.design, input.layers, k == 0 ? "ja" : "en") != json[k]) {
      return "checking the same files again gives other findings";
    }
  }

  return detail::readingJsonFault(input.design, designReadingJson(input.design), designLines, findings);
}

// ---- the SVG sheet: any bytes as a DXF file ----

namespace detail {

inline bool isSvgNumber(std::string_view token) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
  const std::size_t whole = i;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
  bool digits = i > whole;
  if (i < token.size() && token[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    digits = digits || i > fraction;
  }
  if (!digits) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    const std::size_t exponent = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    if (i == exponent) return false;
  }
  if (i != token.size()) return false;
  return std::isfinite(std::strtod(std::string(token).c_str(), nullptr));
}

// Numbers parted by blanks, and how many.
inline bool svgNumbers(std::string_view list, std::size_t& count) {
  count = 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (!isSvgNumber(list.substr(start, end - start))) return false;
    ++count;
    start = end + 1;
  }
  return true;
}

// The attributes the picture writes numbers or colours into hold numbers
// an SVG reader takes: finite, in SVG's own spelling.
inline std::string svgAttributeFault(std::string_view element, std::string_view name,
                                     std::string_view value) {
  const std::string where = "SVG: " + std::string(element) + " " + std::string(name) + "=\"" +
                            std::string(value.substr(0, 60)) + "\"";
  std::size_t count = 0;
  static const char* const single[] = {"x",  "y",  "x1",    "y1",     "x2",        "y2",        "cx",
                                       "cy", "r",  "width", "height", "font-size", "textLength", "dy"};
  for (const char* n : single) {
    if (name != n) continue;
    if (!svgNumbers(value, count) || count != 1) return where + " is not one finite number";
    const double v = std::strtod(std::string(value).c_str(), nullptr);
    const bool sized = name == "r" || name == "width" || name == "height" || name == "font-size" ||
                       name == "textLength";
    if (sized && v < 0) return where + " is negative";
    return {};
  }
  if (name == "viewBox") {
    if (!svgNumbers(value, count) || count != 4) return where + " is not four finite numbers";
    return {};
  }
  if (name == "stroke-dasharray") {
    if (!svgNumbers(value, count) || count % 2 != 0) return where + " is not pairs of finite numbers";
    return {};
  }
  if (name == "stroke" || name == "fill") {
    bool hex = value.size() == 7 && value[0] == '#';
    for (std::size_t i = 1; hex && i < 7; ++i) {
      hex = (value[i] >= '0' && value[i] <= '9') || (value[i] >= 'a' && value[i] <= 'f');
    }
    if (!hex) return where + " is not a colour #rrggbb";
    return {};
  }
  if (name == "transform") {
    // translate(x y) rotate(a) scale(s 1) skewX(a), parted by blanks.
    std::size_t at = 0;
    while (at < value.size()) {
      const std::size_t open = value.find('(', at);
      const std::size_t close = value.find(')', at);
      if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return where + " is not a list of transforms";
      }
      const std::string_view function = value.substr(at, open - at);
      const std::size_t arguments = function == "translate" || function == "scale" ? 2
                                    : function == "rotate" || function == "skewX"  ? 1
                                                                                    : 0;
      if (arguments == 0) return where + " holds an unknown transform";
      if (!svgNumbers(value.substr(open + 1, close - open - 1), count) || count != arguments) {
        return where + " holds a transform without its finite numbers";
      }
      at = close + 1;
      if (at < value.size()) {
        if (value[at] != ' ') return where + " runs transforms together";
        ++at;
      }
    }
    return {};
  }
  return {};
}

}  // namespace detail

inline std::string checkSvgSheet(const std::uint8_t* data, std::size_t size) {
  const std::string_view dxf(reinterpret_cast<const char*>(data), size);
  // The picture replaces whatever the string held.
  std::string svg = "<left over>&";
  writeSvgSheet(dxf, svg);
  if (std::string problem = xmlFault(svg, detail::svgAttributeFault); !problem.empty()) return problem;
  const std::string_view head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ";
  const std::string_view tail = "</svg>\n";
  if (svg.compare(0, head.size(), head) != 0 || svg.size() < head.size() + tail.size() ||
      svg.compare(svg.size() - tail.size(), tail.size(), tail) != 0) {
    return "SVG: not one svg element after the declaration";
  }
  std::string again;
  writeSvgSheet(dxf, again);
  if (again != svg) return "two pictures of the same DXF differ";
  return {};
}

// ---- the cp932 codec: any bytes, read as cp932 and as UTF-8 ----

namespace detail {

// The characters that cp932 holds under two codes: the NEC row 13 symbols
// that row 2 also has, the NEC-selected IBM extensions (rows 89 to 92,
// all copies of the IBM rows 0xFA-0xFC) and the IBM row's roman numerals
// and symbols that NEC row 13 and row 2 also have. Encoding writes one of
// the two codes, so only these may come back as other bytes.
inline bool isDuplicateCode(unsigned lead, unsigned trail) {
  const unsigned code = lead << 8 | trail;
  return (code >= 0x8790 && code <= 0x879C) || (code >= 0xED40 && code <= 0xEEFC) ||
         (code >= 0xFA40 && code <= 0xFA5B);
}

inline bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace detail

inline std::string checkCp932(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string decoded = cp932ToUtf8(bytes);
  if (std::string problem = utf8Fault(decoded); !problem.empty()) return "cp932ToUtf8 gives " + problem;
  std::string appended = "kept";
  appendUtf8FromCp932(appended, bytes);
  if (appended != "kept" + decoded) return "appendUtf8FromCp932 differs from cp932ToUtf8";

  // The bytes cut into the pieces the code page reads as one character: a
  // lead byte and a trail byte, or one byte. Each piece reads alone as it
  // reads in the whole, and one that reads as a character (not U+FFFD)
  // encodes back to itself, or for a character held twice to a code that
  // reads as the same character.
  const std::string replacement = "\xEF\xBF\xBD";
  std::string pieces, encodedPieces;
  bool valid = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool pair = i + 1 < bytes.size() && detail::isLead(b) &&
                      detail::isTrail(static_cast<unsigned char>(bytes[i + 1]));
    const std::string_view piece = bytes.substr(i, pair ? 2 : 1);
    i += piece.size();
    const std::string alone = cp932ToUtf8(piece);
    pieces += alone;
    if (alone.find(replacement) != std::string::npos) {
      valid = false;
      continue;
    }
    std::string back;
    if (!utf8ToCp932(alone, back)) return "utf8ToCp932 cannot write what cp932ToUtf8 read";
    const bool duplicate = pair && detail::isDuplicateCode(b, static_cast<unsigned char>(piece[1]));
    if (back != piece && !(duplicate && cp932ToUtf8(back) == alone)) {
      return "a character read from cp932 is written back as other bytes";
    }
    encodedPieces += back;
  }
  if (pieces != decoded) return "the pieces of the bytes read otherwise than the whole";
  if (valid) {
    std::string back = "junk";
    if (!utf8ToCp932(decoded, back)) return "utf8ToCp932 refuses what cp932ToUtf8 read";
    if (back != encodedPieces) return "the whole text is written otherwise than its characters";
    if (toCp932(decoded) != back) return "toCp932 differs from utf8ToCp932";
  }

  // The same bytes as UTF-8: what the encoder takes, the decoder gives
  // back; where it stops, it has written the characters before.
  std::string encoded = "junk";
  const bool taken = utf8ToCp932(bytes, encoded);
  if (taken && !utf8Fault(bytes).empty()) return "utf8ToCp932 takes UTF-8 that is not well formed";
  const std::string lax = toCp932(bytes);
  if (taken) {
    if (cp932ToUtf8(encoded) != bytes) return "a text written as cp932 reads back otherwise";
    if (lax != encoded) return "toCp932 differs from utf8ToCp932";
  } else if (lax.compare(0, encoded.size(), encoded) != 0) {
    return "utf8ToCp932 stopped with other bytes than toCp932 wrote";
  }
  if (cp932Length(bytes) != lax.size()) return "cp932Length is not the length written";
  return {};
}

}  // namespace twall::fuzz
