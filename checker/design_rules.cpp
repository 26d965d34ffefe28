// The design's values against the rules of the drawing: limits,
// dimensions, covers, diameters, zone counts, counts and pitches, ties and
// the zones' extents.
#include "checker/parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arrangement/plan_places.h"
#include "checker/fix.h"
#include "arrangement/rebar_arrangement.h"
#include "design/rebar_rules.h"
#include "section/bar_places.h"
#include "section/cross_section.h"
#include "output/number_format.h"

namespace twall {
namespace checking {

// ---- the design's values ----

class DesignChecks {
 public:
  DesignChecks(std::string_view text, const DesignReading& reading, const WallDesign& design,
               const LineIndex& lines, const std::vector<bool>& unreliable,
               const SheetPass* pass, int paper, std::vector<Finding>& out)
      : paper_(paper),
        text_(text),
        reading_(reading),
        d_(design),
        lines_(lines),
        unreliable_(unreliable),
        pass_(pass),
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
    // Said before what follows from it.
    pitchesForCounts();
    countsAndPitches();
    heelTies();
    valuesInMetres();
    ties();
    valuesNotDrawn();
    zoneExtents();
    stripsInPlace();
    // After the zones, whose findings it follows.
    if (pass_ != nullptr) barsOutside();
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
    return MessageValue::quantity(written(field), MessageKey::NounSpacingsOne,
                                  MessageKey::NounSpacingsMany, v(field) == 1);
  }

  // A finding at "field" about the values "fields" (the field itself first).
  // It is left out when any of them was not read as written, or has a
  // finding of its own that makes this one follow from it: one fault, one
  // finding.
  bool add(MessageKey key, int field, MessageValues values,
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
    if (exceedsWidthLimit(d_, paper_)) {
      const double width = d_.toeLength + d_.stemThickness + d_.heelLength;
      add(MessageKey::WidthLimit,
          largest({kFieldToeLength, kFieldStemThickness, kFieldHeelLength}),
          {{"sum", MessageValue::plain(numberText(width))},
           {"limit", MessageValue::plain(numberText(widthLimit(paper_)))}},
          {kFieldToeLength, kFieldStemThickness, kFieldHeelLength});
    }
    if (exceedsHeightLimit(d_, paper_)) {
      const double height = d_.footingThickness + d_.stemHeight;
      add(MessageKey::HeightLimit, largest({kFieldStemHeight, kFieldFootingThickness}),
          {{"sum", MessageValue::plain(numberText(height))},
           {"limit", MessageValue::plain(numberText(heightLimit(paper_)))}},
          {kFieldStemHeight, kFieldFootingThickness});
    }
    if (withinValueBound(d_)) return;
    for (int f = 0; f < kDesignFieldCount; ++f) {
      if (!read(f) || withinValueBound(v(f))) continue;
      add(MessageKey::ValueBound, f,
          {{"field", MessageValue::field(f)},
           {"value", writtenValue(f)},
           {"bound", MessageValue::plain(numberText(kValueBound))}});
      faulty(f);
    }
  }

  void dimensions() {
    for (int f : {kFieldToeLength, kFieldStemThickness, kFieldHeelLength, kFieldStemHeight,
                  kFieldFootingThickness, kFieldWallLengthLeft, kFieldWallLengthRight}) {
      if (v(f) <= 0 && add(MessageKey::DimensionNotPositive, f,
                           {{"field", MessageValue::field(f)}, {"value", writtenValue(f)}})) {
        faulty(f);
      }
    }
    for (int f = kFieldFootingBottomCover; f <= kFieldStemTopCover; ++f) {
      if (v(f) <= 0 && add(MessageKey::CoverNotPositive, f,
                           {{"field", MessageValue::field(f)}, {"value", writtenValue(f)}})) {
        faulty(f);
      }
    }
  }

  // A cover that leaves its bars no room, reported at the cover.
  void coverAgainst(MessageKey key, int cover, int other, int member) {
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
      coverAgainst(MessageKey::CoverFooting, top ? kFieldFootingTopCover : kFieldFootingBottomCover,
                   top ? kFieldFootingBottomCover : kFieldFootingTopCover, kFieldFootingThickness);
    }
    if (T > 0 && cf > 0 && ck > 0 && cf + ck >= T) {
      const bool front = cf >= ck;
      coverAgainst(MessageKey::CoverStem, front ? kFieldStemFrontCover : kFieldStemBackCover,
                   front ? kFieldStemBackCover : kFieldStemFrontCover, kFieldStemThickness);
    }
    if (H > 0 && ctop > 0 && ctop >= H) {
      coverAgainst(MessageKey::CoverStemTop, kFieldStemTopCover, -1, kFieldStemHeight);
    }
    if (T > 0 && cte > 0 && cte >= T) {
      coverAgainst(MessageKey::CoverFrontSecond, kFieldToeEndCover, -1, kFieldStemThickness);
    }
    if (T > 0 && che > 0 && che >= T) {
      coverAgainst(MessageKey::CoverBackSecond, kFieldHeelEndCover, -1, kFieldStemThickness);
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
        add(MessageKey::DiameterUnknown, diameterField(g, 1),
            {{"value", writtenValue(diameterField(g, 1))}, {"mark", mark}});
      }
      for (int k = 2; k <= BarGroup::kZones; ++k) {
        const auto z = static_cast<std::size_t>(k);
        // A zone no drawing reaches has a finding of its own.
        if (k > drawnZones(g)) continue;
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
          add(MessageKey::ZoneDiameterZero, diameterField(g, k), values, fields);
        } else if ((kUse[g].diameters >> k) & 1u) {
          add(MessageKey::ZoneDiameterUnknown, diameterField(g, k), values, fields);
        } else if (add(MessageKey::ZoneDiameterIgnored, diameterField(g, k), values, fields)) {
          faulty(diameterField(g, k));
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
        add(MessageKey::ZoneCountNone, f, values);
      } else if (b.zoneCount > BarGroup::kZones) {
        add(MessageKey::ZoneCountOver, f, values);
      } else {
        for (int k = b.zoneCount + 1; k <= BarGroup::kZones; ++k) {
          if (b.count[static_cast<std::size_t>(k)] == 0) continue;
          add(MessageKey::ZoneBeyondCount, countField(g, k),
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
          if (add(MessageKey::CountNegative, countField(g, k), std::move(values))) {
            faulty(countField(g, k));
          }
        }
        // The F1 pitch of zone 1 has a finding of its own below.
        const bool drawn = ((kUse[g].pitches & kUse[g].counts) >> k) & 1u;
        if (drawn && !(g == kGroupF1 && k == 1) && b.count[z] > 0 && b.pitch[z] <= 0) {
          MessageValues values = zone;
          values.push_back({"value", writtenValue(pitchField(g, k))});
          values.push_back({"count", spacings(countField(g, k))});
          if (add(MessageKey::PitchNotPositive, pitchField(g, k), std::move(values),
                  {countField(g, k)})) {
            faulty(pitchField(g, k));
          }
        }
      }
    }
  }

  void heelTies() {
    if (footingTieSpacing(d_).barsPerTie == 0) {
      add(MessageKey::F1PitchNoTies, pitchField(kGroupF1, 1),
          {{"value", writtenValue(pitchField(kGroupF1, 1))}});
    }
  }

  // A pitch line and the count line after it exchanged: every pitch that
  // is not 0 a whole number from 1 to 20, as counts run, and the count of
  // its zone at least 50 and a multiple of 5, as pitches in millimetres
  // run. No bar of the drawing sits 20 mm from the next, and no strip holds
  // 50 spacings; a sound group never looks like this.
  void pitchesForCounts() {
    for (int g = 0; g < kBarGroupCount; ++g) {
      const BarGroup& b = barGroup(d_, g);
      int first = 0;
      bool alike = true;
      for (int k = 1; k <= BarGroup::kZones && alike; ++k) {
        const auto z = static_cast<std::size_t>(k);
        const double p = b.pitch[z];
        if (p == 0) continue;
        alike = p >= 1 && p <= 20 && p == std::floor(p) && b.count[z] >= 50 &&
                b.count[z] % 5 == 0;
        if (first == 0) first = k;
      }
      if (!alike || first == 0) continue;
      std::string pitches, counts;
      std::vector<int> fields;
      for (int k = 1; k <= BarGroup::kZones; ++k) {
        pitches += (k > 1 ? "," : "") + written(pitchField(g, k));
        counts += (k > 1 ? "," : "") + written(countField(g, k));
        fields.push_back(pitchField(g, k));
        fields.push_back(countField(g, k));
      }
      add(MessageKey::PitchesCountsExchanged, pitchField(g, 1),
          {{"mark", MessageValue::plain(barMark(g))},
           {"pitches", MessageValue::plain(pitches)},
           {"counts", MessageValue::plain(counts)},
           {"zone", MessageValue::plain(std::to_string(first))},
           {"pitch", writtenValue(pitchField(g, first))}},
          fields);
    }
  }

  bool inMetres(int f) const { return v(f) >= 0.001 && v(f) < 1; }

  // A dimension, a cover or a pitch from 0.001 up to but not including 1:
  // millimetres written as metres. No member, cover or spacing of a wall is
  // under 1 mm, and a value under 0.001 would be no whole millimetre in
  // metres either.
  void valuesInMetres() {
    std::vector<int> fields;
    for (int f = kFieldToeLength; f <= kFieldStemTopCover; ++f) fields.push_back(f);
    for (int g = 0; g < kBarGroupCount; ++g) {
      for (int k = 1; k <= BarGroup::kZones; ++k) fields.push_back(pitchField(g, k));
    }
    for (int f : fields) {
      if (!inMetres(f)) continue;
      add(MessageKey::ValueInMetres, f,
          {{"field", MessageValue::field(f)},
           {"value", writtenValue(f)},
           {"mm", MessageValue::plain(numberText(v(f) * 1000))}});
    }
  }

  // The tie line: the section marks S2 and S3 with the diameter written,
  // the plan and the tables always with D13; S1 is D13 everywhere.
  void ties() {
    const int s1 = kFirstTieField, s2 = kFirstTieField + 1;
    if (d_.s2Diameter != 13) add(MessageKey::TieS2Diameter, s2, {{"value", writtenValue(s2)}});
    if (d_.s1Diameter != 13) add(MessageKey::TieS1Diameter, s1, {{"value", writtenValue(s1)}});
  }

  // Values written in zones that no drawing of the group reaches: read,
  // and dropped without a trace on the sheet. One finding a group, at the
  // first of them.
  void valuesNotDrawn() {
    for (int g = 0; g < kBarGroupCount; ++g) {
      const int zones = drawnZones(g);
      std::vector<int> fields;
      for (int k = zones + 1; k <= BarGroup::kZones; ++k) {
        for (int f : {diameterField(g, k), pitchField(g, k), countField(g, k)}) {
          const auto i = static_cast<std::size_t>(f);
          if (read(f) && v(f) != 0 && !unreliable_[i] && !faulty_[i]) fields.push_back(f);
        }
      }
      if (fields.empty()) continue;
      std::sort(fields.begin(), fields.end());
      const int at = fields.front();
      add(zones == 1 ? MessageKey::ValuesNotDrawn : MessageKey::ValuesNotDrawnZones, at,
          {{"mark", MessageValue::plain(barMark(g))},
           {"zones", MessageValue::plain(std::to_string(zones))},
           {"fields", MessageValue::fieldList(fields)}},
          fields);
    }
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

  // Which of the first "zones" zones lay bars onwards ("laid"), the last
  // of them with one spacing fewer, and the group with the count of each
  // other zone taken as 0. Such a zone has no spacings, or a pitch not
  // above 0, which has a finding of its own: the zones after it are judged
  // from where it starts, as the drafter meant them.
  using Laid = NumberedArray<bool, BarGroup::kZones + 1>;
  static BarGroup asMeant(BarGroup b, int zones, int lessInLast, Laid& laid) {
    for (int k = 1; k <= zones; ++k) {
      laid[k] = zoneLength(b, k, k == zones ? lessInLast : 0) > 0;
      if (!laid[k]) b.count[k] = 0;
    }
    return b;
  }

  // Where a zone's bars reach, and whether it lays any bars onwards.
  struct ZoneReach {
    int zone;
    double end;  // the place of its last bar
    bool laid;   // whether its spacings have a length
    bool drawn;  // whether bars of this zone appear
  };

  // The zones laid one after another from "start", each from where the one
  // before ends.
  static std::vector<ZoneReach> laidFrom(double start, const std::vector<ZoneStep>& steps) {
    std::vector<ZoneReach> zones;
    double end = start;
    for (const ZoneStep& step : steps) {
      if (step.length > 0) end += step.length;
      zones.push_back({step.zone, end, step.length > 0, step.drawn});
    }
    return zones;
  }

  // The first drawn zone whose bars pass "limit" is reported at its count,
  // the value the drafter would change. Falling short is no fault.
  void zonesWithin(int g, const std::vector<ZoneReach>& zones, double limit,
                   std::vector<int> placeFields, MessageKey key, MessageValues values) {
    std::vector<int> fields = std::move(placeFields);
    for (const ZoneReach& z : zones) {
      if (z.laid) {
        fields.push_back(countField(g, z.zone));
        fields.push_back(pitchField(g, z.zone));
      }
      if (!z.drawn || !z.laid || !(z.end - limit > kTolerance)) continue;
      values.push_back({"mark", MessageValue::plain(barMark(g))});
      values.push_back({"zone", MessageValue::plain(std::to_string(z.zone))});
      values.push_back({"reach", MessageValue::plain(numberText(z.end))});
      values.push_back({"over", MessageValue::plain(numberText(z.end - limit))});
      // The other drawings of the group follow from the same count.
      if (add(key, countField(g, z.zone), std::move(values), std::move(fields))) {
        faulty(countField(g, z.zone));
      }
      return;
    }
  }

  // The strips widen the stem elevation across the sheet and the footing
  // plan up it: a view past its place runs over its neighbour.
  void stripsInPlace() {
    const layout::Span elevation = stemElevationSpan(d_, paper_);
    const layout::Place across = layout::onSheet(layout::kStemElevationPlace, paper_);
    const layout::Span plan = footingPlanSpan(d_, paper_);
    const layout::Place up = layout::onSheet(layout::kFootingPlanPlace, paper_);
    stripInPlace(true, MessageKey::ViewStemElevation, across.x0 - elevation.from);
    stripInPlace(false, MessageKey::ViewStemElevation, elevation.to - across.x1);
    stripInPlace(true, MessageKey::ViewFootingPlan, up.y0 - plan.from);
    stripInPlace(false, MessageKey::ViewFootingPlan, plan.to - up.y1);
  }

  void stripInPlace(bool front, MessageKey view, double over) {
    if (!(over > 0)) return;
    const int strip = front ? kFieldWallLengthLeft : kFieldWallLengthRight;
    add(MessageKey::StripPastPlace, strip,
        {{"side", MessageValue::message(front ? MessageKey::SideFront : MessageKey::SideBack)},
         {"width", writtenValue(strip)},
         {"view", MessageValue::message(view)},
         {"scale", MessageValue::plain(paper_ == 1 ? "50" : "100")},
         {"over", MessageValue::plain(numberText(std::ceil(over)))},
         {"room", MessageValue::plain(numberText(std::floor(v(strip) - over)))}});
  }

  void withinStrip(int g, const std::vector<ZoneStep>& steps, bool front) {
    const int strip = front ? kFieldWallLengthLeft : kFieldWallLengthRight;
    zonesWithin(g, laidFrom(0, steps), v(strip), {strip}, MessageKey::ZonePastStrip,
                {{"side",
                  MessageValue::message(front ? MessageKey::SideFront : MessageKey::SideBack)},
                 {"room", writtenValue(strip)}});
  }

  // Bars that run along the wall, at the lines the footing plan draws
  // across it from its first line, against the heel end; the zones past the
  // zone count are not drawn.
  void withinFooting(int g) {
    Laid laid{};
    const BarGroup meant = asMeant(barGroup(d_, g), BarGroup::kZones, 0, laid);
    const double first = footingPlanWalkStart(d_);
    NumberedArray<double, BarGroup::kZones + 1> last{};
    walkZones(meant, first, meant.zonesInUse(), [&](double x, int zone) { last[zone] = x; });
    std::vector<ZoneReach> zones;
    for (int k = 1; k <= BarGroup::kZones; ++k) {
      zones.push_back({k, last[k] - first, laid[k], k <= meant.zonesInUse()});
    }
    const double room = (d_.stemThickness / 2 + d_.heelLength) - first;
    zonesWithin(g, zones, room,
                {kFieldToeLength, kFieldStemThickness, kFieldHeelLength, kFieldStemBackCover},
                MessageKey::ZonePastFooting, {});
  }

  // F5, which the plan marks with pitch lines only: its bars, each zone's
  // first where the zone before ends and its last a pitch short of the
  // zone's end, as the model lays them. The first zone whose bars pass the
  // heel end is reported at its count.
  void toeBarsWithinFooting() {
    const double heelEnd = d_.stemThickness / 2 + d_.heelLength;
    const double first = footingPlanWalkStart(d_);
    std::vector<double> reach(3, std::numeric_limits<double>::lowest());
    walkToeDistributionBars(d_, [&](double x, int zone) {
      reach[static_cast<std::size_t>(zone)] = std::max(reach[static_cast<std::size_t>(zone)], x);
    });
    std::vector<int> fields = {kFieldToeLength, kFieldStemThickness, kFieldHeelLength,
                               kFieldStemBackCover};
    for (int k = 1; k <= 2; ++k) {
      fields.push_back(countField(kGroupF5, k));
      fields.push_back(pitchField(kGroupF5, k));
      const double x = reach[static_cast<std::size_t>(k)];
      if (d_.f5.count[static_cast<std::size_t>(k)] <= 0 || !(x - heelEnd > kTolerance)) continue;
      if (add(MessageKey::ZonePastFooting, countField(kGroupF5, k),
              {{"mark", MessageValue::plain(barMark(kGroupF5))},
               {"zone", MessageValue::plain(std::to_string(k))},
               {"reach", MessageValue::plain(numberText(x - first))},
               {"over", MessageValue::plain(numberText(x - heelEnd))}},
              fields)) {
        faulty(countField(kGroupF5, k));
      }
      return;
    }
  }

  // The section's row of distribution-bar dots past the heel end, by the
  // section's own rule: F6's end zones carry one bar more, F4's row starts
  // from the front face of the stem. The first zone past it is reported at
  // its count.
  void sectionRow(int g) {
    const bool f6 = g == kGroupF6;
    SectionRowPast past;
    if (!sectionRowPastHeel(d_, !f6, past)) return;
    const BarGroup& b = barGroup(d_, g);
    std::vector<int> fields = {kFieldStemThickness, kFieldHeelLength, kFieldStemBackCover};
    if (f6) fields.push_back(kFieldToeLength);
    // The plan fits (else its own finding stands for the group): the
    // section draws by its own rule, which the engineer may accept, or
    // avoid by keeping the zones up to this one within "fit".
    double zonesLength = 0;
    for (int j = 1; j <= past.zone; ++j) {
      fields.push_back(countField(g, j));
      fields.push_back(pitchField(g, j));
      zonesLength += zoneLength(b, j);
    }
    add(f6 ? MessageKey::SectionRowF6 : MessageKey::SectionRowF4, countField(g, past.zone),
        {{"zone", MessageValue::plain(std::to_string(past.zone))},
         {"over", MessageValue::plain(numberText(past.over))},
         {"fit", MessageValue::plain(numberText(zonesLength - past.over))}},
        std::move(fields));
  }

  // Horizontal stem bars at the heights the elevation lays them; zone 3
  // starts on the last bar of zone 2, so its bars reach one spacing less
  // than its count.
  void withinStem(int g) {
    const bool front = g == kGroupW4;
    WallDesign meant = d_;
    Laid laid{};
    BarGroup& b = front ? meant.w4 : meant.w3;
    b = asMeant(b, 3, 1, laid);
    std::vector<ZoneReach> zones;
    for (const LineZone& z : stemElevationBarZones(meant, front)) {
      zones.push_back({z.zone, z.end, laid[z.zone], true});
    }
    const double top = d_.footingThickness + d_.stemHeight;
    zonesWithin(g, zones, top, {kFieldFootingThickness, kFieldFootingTopCover, kFieldStemHeight},
                MessageKey::ZoneAboveStem, {{"top", MessageValue::plain(numberText(top))}});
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
      withinFooting(g);
      sectionRow(g);
    }
    toeBarsWithinFooting();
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

  // ---- bars outside the concrete of the section ----

  // The values that place a face of the concrete.
  static std::vector<int> faceFields(MessageKey face) {
    switch (face) {
      case MessageKey::FaceToeEnd: return {kFieldToeLength, kFieldStemThickness};
      case MessageKey::FaceHeelEnd: return {kFieldHeelLength, kFieldStemThickness};
      case MessageKey::FaceFootingTop: return {kFieldFootingThickness};
      case MessageKey::FaceStemFront:
      case MessageKey::FaceStemBack: return {kFieldStemThickness};
      case MessageKey::FaceStemTop: return {kFieldStemHeight, kFieldFootingThickness};
      default: return {};
    }
  }

  // Every mark the drawing lays outside the concrete. A bar along the wall
  // that its zones carry past the heel end or above the stem is
  // told at the count of its zone, the value to change; any other at the
  // mark's diameter, which sets how far a bar stands from its cover line.
  // Where the zones' own findings already name those very bars (F4's
  // zones 4 and 5, F5 and F6 in the plan, W3's and W4's zones 1 and 2 in
  // the elevation), this follows them.
  void barsOutside() {
    // Where a bar lies hangs on the values of other marks too (the footing
    // ties stand on the dots of F4 and F6): a value the reading left wrong
    // may put any bar anywhere, so none is judged until the slip is mended.
    for (int f = 0; f < kDesignFieldCount; ++f) {
      if (unreliable_[static_cast<std::size_t>(f)] && usedByDrawing(f)) return;
    }
    for (const BarOutside& b : barsOutsideConcrete(pass_->drawn, pass_->bars)) {
      const int group = b.mark <= kW5   ? kGroupW1 + (b.mark - kW1)
                        : b.mark <= kF6 ? kGroupF1 + (b.mark - kF1)
                                        : -1;
      const bool byZones = b.leg == MessageKey::LegBarAt && group >= 0 && b.zone >= 1 &&
                           b.zone <= BarGroup::kZones &&
                           (b.face == MessageKey::FaceHeelEnd || b.face == MessageKey::FaceStemTop);
      const int field = byZones       ? countField(group, b.zone)
                        : group >= 0  ? diameterField(group, 1)
                        : b.mark == kS1 ? kFirstTieField
                                        : kFirstTieField + 1;
      // A bar put out by a dimension or a cover that has a finding of its
      // own (written in metres, say) follows from it.
      std::vector<int> follows;
      for (int f = kFieldToeLength; f <= kFieldStemTopCover; ++f) follows.push_back(f);
      // The model lays F4 over zones 4 and 5 only.
      for (int k = group == kGroupF4 ? 4 : 1; byZones && k <= b.zone; ++k) {
        follows.push_back(countField(group, k));
        follows.push_back(pitchField(group, k));
      }
      bool follow = false;
      for (int f : follows) {
        const auto i = static_cast<std::size_t>(f);
        follow = follow || unreliable_[i] || faulty_[i] || inMetres(f);
      }
      if (follow) continue;
      const BarListEntry& e = pass_->bars[b.mark];
      add(MessageKey::BarOutside, field,
          {{"mark", MessageValue::plain(e.mark)},
           {"diameter", MessageValue::plain("D" + std::to_string(e.diameter))},
           {"leg", MessageValue::message(b.leg)},
           {"face", MessageValue::message(b.face)},
           {"over", MessageValue::plain(numberText(b.over))},
           {"zone", MessageValue::plain(std::to_string(b.zone))},
           {"x", MessageValue::plain(numberText(b.at.x))},
           {"z", MessageValue::plain(numberText(b.at.y))}},
          faceFields(b.face));
    }
  }

  // The paper factor of the sheet checked for: the limits follow it.
  int paper_;
  std::string_view text_;
  const DesignReading& reading_;
  const WallDesign& d_;
  const LineIndex& lines_;
  const std::vector<bool>& unreliable_;
  const SheetPass* pass_;  // the drawing pass; none for a reading weighed against another
  std::vector<bool> faulty_ = std::vector<bool>(static_cast<std::size_t>(kDesignFieldCount));
  std::vector<Finding>& out_;
};

void checkDesign(std::string_view text, const DesignReading& reading, const WallDesign& design,
                 const LineIndex& lines, const std::vector<bool>& unreliable, Refusal refusal,
                 const SheetPass* pass, int paper, std::vector<Finding>& out) {
  DesignChecks(text, reading, design, lines, unreliable, pass, paper, out).run(refusal);
}

}  // namespace checking

}  // namespace twall
