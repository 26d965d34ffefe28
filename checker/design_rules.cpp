// The design's values against the rules of the drawing: limits,
// dimensions, covers, diameters, zone counts, counts and pitches, ties and
// the zones' extents.
#include "checker/parts.h"

#include <algorithm>
#include <cmath>

#include "checker/fix.h"
#include "arrangement/rebar_arrangement.h"
#include "design/rebar_rules.h"
#include "section/cross_section.h"
#include "output/number_format.h"

namespace twall {
namespace checking {

// ---- the design's values ----

class DesignChecks {
 public:
  DesignChecks(std::string_view text, const DesignReading& reading, const WallDesign& design,
               const LineIndex& lines, const std::vector<bool>& unreliable, int paper,
               std::vector<Finding>& out)
      : paper_(paper),
        text_(text),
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
    // Said before what follows from it.
    pitchesForCounts();
    countsAndPitches();
    heelTies();
    valuesInMetres();
    ties();
    zoneExtents();
    stripsInPlace();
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
        } else {
          add(MessageKey::ZoneDiameterIgnored, diameterField(g, k), values, fields);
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
      if (!(v(f) >= 0.001 && v(f) < 1)) continue;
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
                   std::vector<int> placeFields, MessageKey key, MessageValues values,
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
    zonesWithin(g, steps, 0, v(strip), {strip}, MessageKey::ZonePastStrip,
                {{"side",
                  MessageValue::message(front ? MessageKey::SideFront : MessageKey::SideBack)},
                 {"room", writtenValue(strip)}},
                true);
  }

  // Bars that run along the wall, laid across the footing plan from the
  // first bar at the side cover of the toe end.
  void withinFooting(int g, const std::vector<ZoneStep>& steps) {
    const double room = d_.toeLength + d_.stemThickness + d_.heelLength - d_.stemBackCover;
    zonesWithin(g, steps, 0, room,
                {kFieldToeLength, kFieldStemThickness, kFieldHeelLength, kFieldStemBackCover},
                MessageKey::ZonePastFooting, {}, true);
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
      add(f6 ? MessageKey::SectionRowF6 : MessageKey::SectionRowF4, countField(g, k),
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
        {kFieldFootingThickness, kFieldFootingTopCover, kFieldStemHeight},
        MessageKey::ZoneAboveStem,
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

  // The paper factor of the sheet checked for: the limits follow it.
  int paper_;
  std::string_view text_;
  const DesignReading& reading_;
  const WallDesign& d_;
  const LineIndex& lines_;
  const std::vector<bool>& unreliable_;
  std::vector<bool> faulty_ = std::vector<bool>(static_cast<std::size_t>(kDesignFieldCount));
  std::vector<Finding>& out_;
};

void checkDesign(std::string_view text, const DesignReading& reading, const WallDesign& design,
                 const LineIndex& lines, const std::vector<bool>& unreliable, Refusal refusal,
                 int paper, std::vector<Finding>& out) {
  DesignChecks(text, reading, design, lines, unreliable, paper, out).run(refusal);
}

}  // namespace checking

}  // namespace twall
