// Where the bars lie against the concrete of the cross-section: every leg
// of every mark at the places the drawing and the model of the wall give it
// (read from the pictures' own place functions, never worked out here), and
// the section's rows of distribution-bar dots against the heel end.
#include "checker/parts.h"

#include <algorithm>

#include "arrangement/pictures.h"
#include "arrangement/plan_places.h"
#include "design/bar_polylines.h"
#include "section/bar_places.h"

namespace twall {
namespace checking {

namespace {

// A rectangle of the section, x across the wall, z up from the underside of
// the footing.
struct Box {
  double x0, x1, z0, z1;
};

Box around(const Point& p, double r) { return {p.x - r, p.x + r, p.y - r, p.y + r}; }

Box unite(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.z0, b.z0),
          std::max(a.z1, b.z1)};
}

// The concrete: the footing from the toe end to the heel end, the stem on
// it. What lies outside it is any of six pieces: below the footing, beyond
// either end, above the stem top, and either side of the stem above the
// footing.
class Concrete {
 public:
  explicit Concrete(const WallDesign& design) {
    const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
    xL_ = -T / 2 - Bt;
    xR_ = T / 2 + Bh;
    front_ = -T / 2;
    back_ = T / 2;
    D_ = D;
    top_ = D + H;
  }

  // How far the box reaches into the piece it enters deepest, and the face
  // it passes there; over stays 0 for a box inside.
  void worst(const Box& b, MessageKey& face, double& over) const {
    auto take = [&](MessageKey f, double by) {
      if (by > over) {
        over = by;
        face = f;
      }
    };
    take(MessageKey::FaceUnderside, -b.z0);
    take(MessageKey::FaceToeEnd, xL_ - b.x0);
    take(MessageKey::FaceHeelEnd, b.x1 - xR_);
    take(MessageKey::FaceStemTop, b.z1 - top_);
    // Beside the stem above the footing: out by the shallower of the two
    // ways in, past the stem's face or above the footing's top.
    if (b.x0 < front_ && b.z1 > D_) {
      const double side = front_ - b.x0, up = b.z1 - D_;
      take(side <= up ? MessageKey::FaceStemFront : MessageKey::FaceFootingTop, std::min(side, up));
    }
    if (b.x1 > back_ && b.z1 > D_) {
      const double side = b.x1 - back_, up = b.z1 - D_;
      take(side <= up ? MessageKey::FaceStemBack : MessageKey::FaceFootingTop, std::min(side, up));
    }
  }

 private:
  double xL_, xR_, front_, back_, D_, top_;
};

// The radius of a bar as the model sweeps it.
double radiusOf(const BarListEntry& e) { return e.diameter > 0 ? e.diameter / 2.0 : 0; }

class Survey {
 public:
  Survey(const WallDesign& drawn, const BarList& bars) : concrete_(drawn), bars_(bars) {}

  // A polyline across the wall, shifted by "by": each leg the band of the
  // bar's width along it. The square corner of a bend goes with the leg
  // that runs across the wall, so that a cap bar too high is told by its
  // top and not by a leg hanging from it.
  void polyline(int mark, const Points& line, const std::vector<MessageKey>& legs,
                const Point& by = {0, 0}) {
    const double r = radiusOf(bars_[mark]);
    const std::size_t n = line.size();
    for (std::size_t i = 0; i + 1 < n && i < legs.size(); ++i) {
      const Point p{line[i].x + by.x, line[i].y + by.y};
      const Point q{line[i + 1].x + by.x, line[i + 1].y + by.y};
      Box b{std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
      const bool across = p.y == q.y && p.x != q.x;
      if (across) {
        b.z0 -= r;
        b.z1 += r;
      } else if (p.x == q.x && p.y != q.y) {
        b.x0 -= r;
        b.x1 += r;
      } else {
        b = unite(around(p, r), around(q, r));
      }
      if (across && i > 0) b = unite(b, around(p, r));
      if (across && i + 2 < n) b = unite(b, around(q, r));
      judge(mark, b, legs[i], {}, 0);
    }
  }

  // A bar along the wall, seen end on: the square of its width around its
  // centre.
  void along(int mark, const Point& at, int zone) {
    judge(mark, around(at, radiusOf(bars_[mark])), MessageKey::LegBarAt, at, zone);
  }

  // A footing tie's hoop, seen along the wall: its two sides at x from its
  // bottom to its top, with the square corners of its bends.
  void hoop(int mark, double x, double middle) {
    const double r = radiusOf(bars_[mark]);
    const double h = bars_[mark].leg2 / 2;
    judge(mark, {x - r, x + r, middle - h - r, middle + h + r}, MessageKey::LegHoop, {}, 0);
  }

  std::vector<BarOutside> found() const {
    std::vector<BarOutside> out;
    for (const BarOutside& b : worst_) {
      if (b.mark != 0) out.push_back(b);
    }
    return out;
  }

 private:
  void judge(int mark, const Box& b, MessageKey leg, const Point& at, int zone) {
    MessageKey face = MessageKey::NoteNone;
    double over = kTolerance;
    concrete_.worst(b, face, over);
    BarOutside& w = worst_[static_cast<std::size_t>(mark)];
    if (face == MessageKey::NoteNone || over <= w.over) return;
    w = {mark, leg, face, over, at, zone};
  }

  Concrete concrete_;
  const BarList& bars_;
  std::vector<BarOutside> worst_ = std::vector<BarOutside>(BarList::kEntries + 1);
};

}  // namespace

std::vector<BarOutside> barsOutsideConcrete(const WallDesign& drawn, const BarList& bars) {
  Survey survey(drawn, bars);
  // The bent bars stand wherever the bar list counts bars of them.
  const StemBarPolylines stem = stemBarPolylines(drawn);
  if (bars[kW1].count > 0) {
    survey.polyline(kW1, stem.w1, {MessageKey::LegAnchored, MessageKey::LegStraight});
  }
  if (bars[kW2].count > 0) {
    survey.polyline(kW2, stem.w2, {MessageKey::LegAnchored, MessageKey::LegStraight});
  }
  if (bars[kW5].count > 0) {
    survey.polyline(kW5, stem.w5,
                    {MessageKey::LegFrontLeg, MessageKey::LegTop, MessageKey::LegBackLeg});
  }
  const FootingBarPolylines footing = footingBarPolylines(drawn, FootingBarView::Section);
  const FootingPlanRows plan = footingPlanRows(drawn);
  if (plan.f1.count > 0) {
    survey.polyline(kF1, footing.f1, {MessageKey::LegHeelEnd, MessageKey::LegTopRun});
  }
  long long f2Rows = std::max(plan.f2Zone2.count, 0LL) + std::max(plan.f2Zone1.count, 0LL);
  for (int zone : {3, 4, 5}) f2Rows += std::max(drawn.f2.count[zone], 0);
  if (f2Rows > 0) {
    survey.polyline(kF2, footing.f2, {MessageKey::LegToeHook, MessageKey::LegTopRun});
  }
  if (plan.f3.count > 0) {
    survey.polyline(kF3, footing.f3,
                    {MessageKey::LegHeelHook, MessageKey::LegBottomRun, MessageKey::LegToeEnd});
  }

  // The bars along the wall where the section's dots and the plan's lines
  // put them.
  for (const bool front : {true, false}) {
    for (const DotZone& z : stemHorizontalBarZones(drawn, front)) {
      for (long long i = 0; i < z.dots; ++i) {
        survey.along(front ? kW4 : kW3, {z.first.x, z.first.y + static_cast<double>(i) * z.pitch},
                     z.zone);
      }
    }
  }
  const double x0 = footingPlanWalkStart(drawn);
  const double top = footingDistributionLevel(drawn, true);
  walkZones(drawn.f4, x0, BarGroup::kZones, [&](double x, int zone) {
    if (zone >= 4) survey.along(kF4, {x, top}, zone);
  });
  const double bottom = footingDistributionLevel(drawn, false);
  walkZones(drawn.f6, x0, BarGroup::kZones,
            [&](double x, int zone) { survey.along(kF6, {x, bottom}, std::max(zone, 1)); });
  const double toe = footingToeDistributionLevel(drawn);
  walkToeDistributionBars(drawn, [&](double x, int zone) { survey.along(kF5, {x, toe}, zone); });

  // The ties: S1 at the elevation's strokes, S2 and S3 where the plan
  // draws them.
  const Points tie = stemTieOutline(drawn, bars[kS1]);
  placeStemTieStrokes(drawn, [&](const Point& p, long long, long long) {
    survey.polyline(kS1, tie, {MessageKey::LegFrontLeg, MessageKey::LegTop, MessageKey::LegBackLeg},
                    {0, p.y});
  });
  const double middle = footingTieMiddle(drawn);
  placeHeelTies(drawn, [&](const Tie& t) { survey.hoop(kS2, t.x, middle); });
  placeToeTies(drawn, [&](const Tie& t) { survey.hoop(kS3, t.x, middle); });
  return survey.found();
}

bool sectionRowPastHeel(const WallDesign& design, bool top, SectionRowPast& past) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  const double heelEnd = T / 2 + Bh;
  for (const DotZone& z : footingDistributionZones(design, top)) {
    if (!z.drawn || z.dots <= 0) continue;
    const double last = z.first.x + static_cast<double>(z.dots - 1) * z.pitch;
    const double reach = std::max(z.first.x, last);
    if (!(reach - heelEnd > kTolerance)) continue;
    past = {z.zone, reach - heelEnd};
    return true;
  }
  return false;
}

}  // namespace checking
}  // namespace twall
