/*
 * Turns a wall model into two results that a viewer reads together: a JSON text with the concrete
 * and one centre line for each mark, and a binary string with the places. They share no state but
 * have to agree, so both walk the marks in the same order and both ask drawable which marks count.
 * The counts in the JSON are the only guide to the binary: with counts 8, 0 and 5 it holds 13
 * triples, 156 bytes, the first eight for the first mark. Both must be made from the same model.
 */
#include "model/model_view.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "output/json.h"
#include "output/number_format.h"

namespace twall {

namespace {

void appendNumber(std::string& out, double v) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  out.append(buf, static_cast<std::size_t>(formatShortest(buf, v) - buf));
}

const char* roleName(BarRole role) {
  switch (role) {
    case BarRole::Main: return "main";
    case BarRole::Distribution: return "distribution";
    case BarRole::Tie: return "tie";
  }
  return "main";
}

bool drawable(const MarkBars& m) { return m.diameter > 0 && m.centreLine.size() >= 2; }

void appendBlock(std::string& out, const char* name, const ConcreteBlock& b) {
  out += "{\"name\": \"";
  out += name;
  out += "\", \"x0\": ";
  appendNumber(out, b.x0);
  out += ", \"x1\": ";
  appendNumber(out, b.x1);
  out += ", \"z0\": ";
  appendNumber(out, b.z0);
  out += ", \"z1\": ";
  appendNumber(out, b.z1);
  out += '}';
}

void appendFloat(std::string& out, double v) {
  const float f = static_cast<float>(v);
  // Copying the bits and shifting them out fixes the byte order whatever the machine's own: 1.0 is
  // 0x3F800000 and goes out as 00 00 80 3F.
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

}  // namespace

std::string modelViewJson(const WallModel& model, const BarList& bars) {
  std::string out = "{\"strip\": ";
  appendNumber(out, kStripLength);
  out += ",\n\"concrete\": [";
  appendBlock(out, "stem", model.stem);
  out += ", ";
  appendBlock(out, "footing", model.footing);
  out += "],\n\"marks\": [";
  bool first = true;
  for (const MarkBars& m : model.marks) {
    const BarListEntry& e = bars[m.index];
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"mark\": ";
    appendJsonString(out, e.mark);
    out += ", \"diameter\": ";
    appendNumber(out, m.diameter);
    out += ", \"role\": \"";
    out += roleName(m.role);
    out += "\", \"length\": ";
    appendNumber(out, e.length);
    out += ", \"centreLine\": [";
    for (std::size_t i = 0; i < m.centreLine.size(); ++i) {
      const Point3& p = m.centreLine[i];
      if (i > 0) out += ", ";
      appendNumber(out, p.x);
      out += ", ";
      appendNumber(out, p.y);
      out += ", ";
      appendNumber(out, p.z);
    }
    out += "], \"count\": ";
    // A mark that is not drawable says 0 even if it has places, because modelViewPlaces skips
    // them.
    appendNumber(out, drawable(m) ? static_cast<double>(m.places.size()) : 0);
    out += '}';
  }
  out += "]}\n";
  return out;
}

std::string modelViewPlaces(const WallModel& model) {
  std::string out;
  std::size_t count = 0;
  for (const MarkBars& m : model.marks) {
    if (drawable(m)) count += m.places.size();
  }
  // Three floats of four bytes for each place, reserved at once so that the string need not grow
  // step by step.
  out.reserve(count * 12);
  for (const MarkBars& m : model.marks) {
    if (!drawable(m)) continue;
    for (const Point3& p : m.places) {
      appendFloat(out, p.x);
      appendFloat(out, p.y);
      appendFloat(out, p.z);
    }
  }
  return out;
}

}  // namespace twall
