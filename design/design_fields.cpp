/*
 * Describes the 194 values of the design file in one table, numbered in file order, and reads any
 * of them from the record by the same number. makeFields fills the table through the header's
 * index functions. designValue looks a number up there and picks the member by its kind, and the
 * bound check of a whole design passes every number through it. The arrays here and the header's
 * enums must keep one order.
 */
#include "design/design_fields.h"

namespace twall {

namespace {

// Same order as HeaderField and as the header array in designValue; a name moved here alone would
// label another value.
const char* const kHeader[kHeaderFieldCount] = {
    "toeLength",          "stemThickness",   "heelLength",     "stemHeight",
    "footingThickness",   "wallLengthLeft",  "wallLengthRight", "footingBottomCover",
    "footingTopCover",    "stemFrontCover",  "stemBackCover",  "toeEndCover",
    "heelEndCover",       "stemTopCover",
};
// Values per line of the first five lines.
const int kHeaderLine[kHeaderFieldCount] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 5};
const char* const kMarks[kBarGroupCount] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                            "W1", "W2", "W3", "W4", "W5"};
const char* const kTies[4] = {"s1Diameter", "s2Diameter", "s1Count", "lastSpare"};

std::array<DesignField, kDesignFieldCount> makeFields() {
  using Kind = DesignField::Kind;
  std::array<DesignField, kDesignFieldCount> fields;
  auto field = [&fields](int i) -> DesignField& { return fields[static_cast<std::size_t>(i)]; };
  for (int h = 0; h < kHeaderFieldCount; ++h) {
    const int position =
        h == 0 || kHeaderLine[h] != kHeaderLine[h - 1] ? 1 : field(h - 1).position + 1;
    field(h) = {kHeader[h], kHeaderLine[h], position, false, Kind::Header, -1, 0};
  }
  for (int g = 0; g < kBarGroupCount; ++g) {
    std::string group = kMarks[g];
    group[0] = static_cast<char>(group[0] - 'A' + 'a');
    const int line = 6 + 4 * g;
    field(zoneCountField(g)) = {group + ".zoneCount", line, 1, true, Kind::ZoneCount, g, 0};
    for (int z = 1; z <= BarGroup::kZones; ++z) {
      const std::string zone = "[" + std::to_string(z) + "]";
      field(diameterField(g, z)) = {group + ".diameter" + zone, line + 1, z, true,
                                    Kind::Diameter, g, z};
      field(pitchField(g, z)) = {group + ".pitch" + zone, line + 2, z, false, Kind::Pitch, g, z};
      field(countField(g, z)) = {group + ".count" + zone, line + 3, z, true, Kind::Count, g, z};
    }
  }
  for (int t = 0; t < 4; ++t) {
    field(kFirstTieField + t) = {kTies[t], 50, t + 1, true, Kind::Tie, -1, 0};
  }
  return fields;
}

}  // namespace

const std::array<DesignField, kDesignFieldCount>& designFields() {
  // Built on the first call and kept from then on, so the returned reference stays valid.
  static const std::array<DesignField, kDesignFieldCount> fields = makeFields();
  return fields;
}

const BarGroup& barGroup(const WallDesign& d, int group) {
  const BarGroup* groups[kBarGroupCount] = {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6,
                                            &d.w1, &d.w2, &d.w3, &d.w4, &d.w5};
  return *groups[group];
}

const char* barMark(int group) { return kMarks[group]; }

double designValue(const WallDesign& d, int field) {
  const double header[kHeaderFieldCount] = {
      d.toeLength,          d.stemThickness,   d.heelLength,        d.stemHeight,
      d.footingThickness,   d.wallLengthLeft,  d.wallLengthRight,   d.footingBottomCover,
      d.footingTopCover,    d.stemFrontCover,  d.stemBackCover,     d.toeEndCover,
      d.heelEndCover,       d.stemTopCover};
  const int ties[4] = {d.s1Diameter, d.s2Diameter, d.s1Count, d.lastSpare};
  const DesignField& f = designFields()[static_cast<std::size_t>(field)];
  const auto z = static_cast<std::size_t>(f.zone);
  switch (f.kind) {
    // Header values hold the first fourteen numbers, so the field number is itself the index; ties
    // count from kFirstTieField.
    case DesignField::Kind::Header: return header[field];
    case DesignField::Kind::ZoneCount: return barGroup(d, f.group).zoneCount;
    case DesignField::Kind::Diameter: return barGroup(d, f.group).diameter[z];
    case DesignField::Kind::Pitch: return barGroup(d, f.group).pitch[z];
    case DesignField::Kind::Count: return barGroup(d, f.group).count[z];
    case DesignField::Kind::Tie: return ties[field - kFirstTieField];
  }
  return 0;
}

// Both limits themselves pass; a NaN fails the comparisons and counts as outside.
bool withinValueBound(double v) { return v >= -kValueBound && v <= kValueBound; }

bool withinValueBound(const WallDesign& design) {
  // Zones beyond the group's zoneCount are checked too.
  for (int i = 0; i < kDesignFieldCount; ++i) {
    if (!withinValueBound(designValue(design, i))) return false;
  }
  return true;
}

bool withinValueBound(const LayerTable& layers) {
  for (const Layer& layer : layers.layers) {
    if (!withinValueBound(layer.thickness)) return false;
  }
  return true;
}

}  // namespace twall
