#include "design/design_fields.h"

namespace twall {

namespace {

const char* const kHeader[14] = {
    "toeLength",          "stemThickness",   "heelLength",     "stemHeight",
    "footingThickness",   "wallLengthLeft",  "wallLengthRight", "footingBottomCover",
    "footingTopCover",    "stemFrontCover",  "stemBackCover",  "toeEndCover",
    "heelEndCover",       "stemTopCover",
};
// Values per line of the first five lines.
const int kHeaderLine[14] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 5};
const char* const kGroups[11] = {"f1", "f2", "f3", "f4", "f5", "f6", "w1", "w2", "w3", "w4", "w5"};
const char* const kTies[4] = {"s1Diameter", "s2Diameter", "s1Count", "lastSpare"};

std::array<DesignField, kDesignFieldCount> makeFields() {
  std::array<DesignField, kDesignFieldCount> fields;
  int i = 0;
  for (int h = 0; h < 14; ++h) {
    const int position = h == 0 || kHeaderLine[h] != kHeaderLine[h - 1] ? 1 : fields[i - 1].position + 1;
    fields[i++] = {kHeader[h], kHeaderLine[h], position, false};
  }
  for (int g = 0; g < 11; ++g) {
    const std::string group = kGroups[g];
    const int line = 6 + 4 * g;
    fields[i++] = {group + ".zoneCount", line, 1, true};
    for (int z = 1; z <= 5; ++z) {
      fields[i++] = {group + ".diameter[" + std::to_string(z) + "]", line + 1, z, true};
    }
    for (int z = 1; z <= 5; ++z) {
      fields[i++] = {group + ".pitch[" + std::to_string(z) + "]", line + 2, z, false};
    }
    for (int z = 1; z <= 5; ++z) {
      fields[i++] = {group + ".count[" + std::to_string(z) + "]", line + 3, z, true};
    }
  }
  for (int t = 0; t < 4; ++t) fields[i++] = {kTies[t], 50, t + 1, true};
  return fields;
}

const BarGroup& group(const WallDesign& d, int g) {
  const BarGroup* groups[11] = {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6,
                                &d.w1, &d.w2, &d.w3, &d.w4, &d.w5};
  return *groups[g];
}

}  // namespace

const std::array<DesignField, kDesignFieldCount>& designFields() {
  static const std::array<DesignField, kDesignFieldCount> fields = makeFields();
  return fields;
}

double designValue(const WallDesign& d, int field) {
  const double header[14] = {d.toeLength,          d.stemThickness,   d.heelLength,
                             d.stemHeight,         d.footingThickness, d.wallLengthLeft,
                             d.wallLengthRight,    d.footingBottomCover, d.footingTopCover,
                             d.stemFrontCover,     d.stemBackCover,   d.toeEndCover,
                             d.heelEndCover,       d.stemTopCover};
  if (field < 14) return header[field];
  field -= 14;
  if (field < 11 * 16) {
    const BarGroup& g = group(d, field / 16);
    const int k = field % 16;
    if (k == 0) return g.zoneCount;
    if (k <= 5) return g.diameter[static_cast<std::size_t>(k)];
    if (k <= 10) return g.pitch[static_cast<std::size_t>(k - 5)];
    return g.count[static_cast<std::size_t>(k - 10)];
  }
  field -= 11 * 16;
  const int ties[4] = {d.s1Diameter, d.s2Diameter, d.s1Count, d.lastSpare};
  return ties[field];
}

bool withinValueBound(const WallDesign& design) {
  for (int i = 0; i < kDesignFieldCount; ++i) {
    const double v = designValue(design, i);
    if (!(v >= -kValueBound && v <= kValueBound)) return false;
  }
  return true;
}

}  // namespace twall
