#pragma once

// The three entry points the fuzzers drive and the corpus tests replay: the
// design reader, the layer-table reader and a whole run in memory. Each
// takes raw bytes and returns an empty text when everything held, or a
// description of what went wrong. A memory or undefined-behaviour fault is
// left to the sanitizers, which stop the process.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "design/design_fields.h"
#include "design/wall_design.h"
#include "output/layer_table.h"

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

}  // namespace twall::fuzz
