// The cage as it is fixed: the marks are laid one after another in the
// order of the table below, the outer layers first, and each mark is moved
// off its drawn place by as little as keeps every one of its bars clear of
// the bars laid before it. A bar that runs across the wall (a bent bar, a
// stem tie) moves first across the wall, in the section's plane, away from
// the bars along the wall it lies on (inwards: the bar the section draws
// inside gives way), then along the wall, away from the bars across the
// wall it crosses; a bar along the wall moves in the section's plane only,
// each bar on its own, also off the bars of its mark laid before it. Where a mark has two ways to move in the section,
// both orders are tried and the one that clears its bars kept, of two the
// shorter, and where neither clears, the first way's move to each end of
// what blocks it, followed by the others' least moves; a mark moves as one
// row where one move clears all its bars, else bar by bar. Along the wall a
// bar gives way to the bars across the wall and to the ends of the bars
// along it.
#include "model/cage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace twall {

namespace {

Point3 plus(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 times(const Point3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The least distance between the segments p1q1 and p2q2.
double segmentDistance(const Point3& p1, const Point3& q1, const Point3& p2, const Point3& q2) {
  const Point3 d1 = minus(q1, p1);
  const Point3 d2 = minus(q2, p2);
  const Point3 r = minus(p1, p2);
  const double a = dot(d1, d1);
  const double e = dot(d2, d2);
  const double f = dot(d2, r);
  double s = 0;
  double t = 0;
  if (a <= 1e-12 && e <= 1e-12) {
    s = t = 0;
  } else if (a <= 1e-12) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = dot(d1, r);
    if (e <= 1e-12) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = dot(d1, d2);
      const double denom = a * e - b * b;
      s = denom > 1e-9 * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  const Point3 w = minus(plus(p1, times(d1, s)), plus(p2, times(d2, t)));
  return std::sqrt(dot(w, w));
}

// One straight piece of a bar as laid, with the disk's radius.
struct Piece {
  Point3 a;
  Point3 b;
  double r = 0;
};

// Which way a mark's bars run: across the wall in the section's plane (the
// bent bars and the stem ties), along it (the distribution and horizontal
// bars), or as hoops standing along the wall (the footing ties).
enum class Run { Across, Along, Hoop };

struct LaidBar {
  Run run = Run::Across;
  std::vector<Piece> pieces;
  Point3 lo;
  Point3 hi;
};

void bound(LaidBar& bar) {
  constexpr double kBig = std::numeric_limits<double>::max();
  bar.lo = {kBig, kBig, kBig};
  bar.hi = {-kBig, -kBig, -kBig};
  for (const Piece& p : bar.pieces) {
    bar.lo = {std::min({bar.lo.x, p.a.x - p.r, p.b.x - p.r}), std::min({bar.lo.y, p.a.y - p.r, p.b.y - p.r}),
              std::min({bar.lo.z, p.a.z - p.r, p.b.z - p.r})};
    bar.hi = {std::max({bar.hi.x, p.a.x + p.r, p.b.x + p.r}), std::max({bar.hi.y, p.a.y + p.r, p.b.y + p.r}),
              std::max({bar.hi.z, p.a.z + p.r, p.b.z + p.r})};
  }
}

LaidBar lay(const MarkBars& m, Run run, const Point3& at) {
  LaidBar bar;
  bar.run = run;
  const double r = m.diameter / 2.0;
  for (std::size_t i = 1; i < m.centreLine.size(); ++i) {
    bar.pieces.push_back({plus(m.centreLine[i - 1], at), plus(m.centreLine[i], at), r});
  }
  bound(bar);
  return bar;
}

// Whether two boxes stay apart while the first moves by up to "reach"
// along the axis whose components are (ax, ay, az), each 0 or 1.
bool apart(const Point3& alo, const Point3& ahi, const Point3& blo, const Point3& bhi, const Point3& axis,
           double reach) {
  const Point3 e = times(axis, reach);
  return ahi.x + std::fabs(e.x) < blo.x || bhi.x + std::fabs(e.x) < alo.x ||
         ahi.y + std::fabs(e.y) < blo.y || bhi.y + std::fabs(e.y) < alo.y ||
         ahi.z + std::fabs(e.z) < blo.z || bhi.z + std::fabs(e.z) < alo.z;
}

void pieceBox(const Piece& p, Point3& lo, Point3& hi) {
  lo = {std::min(p.a.x, p.b.x) - p.r, std::min(p.a.y, p.b.y) - p.r, std::min(p.a.z, p.b.z) - p.r};
  hi = {std::max(p.a.x, p.b.x) + p.r, std::max(p.a.y, p.b.y) + p.r, std::max(p.a.z, p.b.z) + p.r};
}

// Two bars may touch; a bar that overlaps another by more than this is in
// its way.
constexpr double kSlack = 0.01;

// The moves s along "axis", within -reach ... reach, that put piece u into
// piece v: one interval, since both are convex. Its ends are moves that
// just keep them clear, or infinite where the overlap goes on past reach.
std::optional<std::pair<double, double>> blocked(const Piece& u, const Piece& v, const Point3& axis,
                                                 double reach) {
  const double need = u.r + v.r;
  // Seen along the axis the two pieces keep their distance whatever the
  // move: when that is enough, no move is blocked.
  auto flat = [&](const Point3& p) { return minus(p, times(axis, dot(p, axis))); };
  const double across = segmentDistance(flat(u.a), flat(u.b), flat(v.a), flat(v.b));
  if (across - need >= -kSlack) return std::nullopt;
  // The ends are where the two just touch.
  constexpr double kTouch = 1e-9;
  // Two pieces square to the axis are apart by the distance seen along it
  // and the difference of their levels.
  const double u0 = dot(u.a, axis);
  const double v0 = dot(v.a, axis);
  if (u0 == dot(u.b, axis) && v0 == dot(v.b, axis)) {
    const double h = std::sqrt(std::max(0.0, (need - kTouch) * (need - kTouch) - across * across));
    return std::pair{v0 - u0 - h, v0 - u0 + h};
  }
  auto clear = [&](double s) {
    const Point3 d = times(axis, s);
    return segmentDistance(plus(u.a, d), plus(u.b, d), v.a, v.b) - need;
  };
  // The deepest move by golden section: the distance is convex in it.
  const double k = (std::sqrt(5.0) - 1) / 2;
  double lo = -reach;
  double hi = reach;
  double m1 = hi - k * (hi - lo);
  double m2 = lo + k * (hi - lo);
  double c1 = clear(m1);
  double c2 = clear(m2);
  for (int i = 0; i < 60; ++i) {
    if (c1 < c2) {
      hi = m2;
      m2 = m1;
      c2 = c1;
      m1 = hi - k * (hi - lo);
      c1 = clear(m1);
    } else {
      lo = m1;
      m1 = m2;
      c1 = c2;
      m2 = lo + k * (hi - lo);
      c2 = clear(m2);
    }
  }
  const double deepest = (lo + hi) / 2;
  if (clear(deepest) >= -kSlack) return std::nullopt;
  auto edge = [&](double outside, double inside) {
    if (clear(outside) < -kTouch) return outside < inside ? -std::numeric_limits<double>::infinity()
                                                          : std::numeric_limits<double>::infinity();
    for (int i = 0; i < 40; ++i) {
      const double mid = (outside + inside) / 2;
      if (clear(mid) < -kTouch) inside = mid; else outside = mid;
    }
    return outside;
  };
  return std::pair{edge(-reach, deepest), edge(reach, deepest)};
}

// Which of the laid bars a move gives way to.
enum class Against { AlongBars, AllBars };

bool accepts(Against against, Run run) {
  switch (against) {
    case Against::AlongBars: return run == Run::Along;
    case Against::AllBars: return true;
  }
  return true;
}

// The move along "axis" nearest "from" (only >= 0 for sign +1, <= 0 for
// -1) that keeps every piece of "unit" clear of the laid bars "against"
// names, where a move along that axis can keep them clear at all (a bar
// that blocks every move within reach is left to another way); none when
// no move within reach does.
std::optional<double> leastMove(const std::vector<LaidBar>& unit, const Point3& axis, int sign, double from,
                                const std::vector<LaidBar>& laid, Against against, double reach,
                                std::vector<double>* edges = nullptr) {
  std::vector<std::pair<double, double>> blocks;
  for (const LaidBar& u : unit) {
    for (const LaidBar& b : laid) {
      if (!accepts(against, b.run) || apart(u.lo, u.hi, b.lo, b.hi, axis, reach)) continue;
      for (const Piece& p : u.pieces) {
        Point3 plo, phi;
        pieceBox(p, plo, phi);
        for (const Piece& q : b.pieces) {
          Point3 qlo, qhi;
          pieceBox(q, qlo, qhi);
          if (apart(plo, phi, qlo, qhi, axis, reach)) continue;
          const auto block = blocked(p, q, axis, reach);
          if (block && (std::isfinite(block->first) || std::isfinite(block->second))) blocks.push_back(*block);
        }
      }
    }
  }
  // The blocked moves as disjoint open intervals, in order; a bar that just
  // fits between two others is let through.
  constexpr double kFit = 1e-6;
  std::vector<std::pair<double, double>> merged;
  for (const auto& [lo, hi] : blocks) {
    if (lo + kFit < hi - kFit) merged.push_back({lo + kFit, hi - kFit});
  }
  std::sort(merged.begin(), merged.end());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (kept > 0 && merged[i].first < merged[kept - 1].second) {
      merged[kept - 1].second = std::max(merged[kept - 1].second, merged[i].second);
    } else {
      merged[kept++] = merged[i];
    }
  }
  merged.resize(kept);
  auto free = [&](double s) {
    if (sign * s < 0) return false;
    auto after = std::upper_bound(merged.begin(), merged.end(), s,
                                  [](double v, const std::pair<double, double>& b) { return v < b.first; });
    if (after == merged.begin()) return true;
    --after;
    return !(after->first < s && s < after->second);
  };
  std::optional<double> best;
  auto consider = [&](double s) {
    if (!std::isfinite(s) || std::fabs(s) > reach || !free(s)) return;
    if (!best || std::fabs(s - from) < std::fabs(*best - from)) best = s;
  };
  consider(from);
  for (const auto& [lo, hi] : blocks) {
    consider(lo);
    consider(hi);
    // Every end of a blocked stretch, free or not, where the caller looks
    // for a second move to clear what this one cannot.
    if (edges) {
      for (const double s : {lo, hi}) {
        if (std::isfinite(s) && std::fabs(s) <= reach && sign * s >= 0) edges->push_back(std::round(s * 1000) / 1000);
      }
    }
  }
  // To the micrometre, so that a move the bars' radii make whole reads whole.
  if (best) best = std::round(*best * 1000) / 1000;
  return best;
}

// Whether a piece of "unit" overlaps a laid bar.
bool overlaps(const std::vector<LaidBar>& unit, const std::vector<LaidBar>& laid) {
  for (const LaidBar& u : unit) {
    for (const LaidBar& b : laid) {
      if (apart(u.lo, u.hi, b.lo, b.hi, Point3{}, 0)) continue;
      for (const Piece& p : u.pieces) {
        for (const Piece& q : b.pieces) {
          if (segmentDistance(p.a, p.b, q.a, q.b) < p.r + q.r - kSlack) return true;
        }
      }
    }
  }
  return false;
}

constexpr Point3 kX{1, 0, 0};
constexpr Point3 kY{0, 1, 0};
constexpr Point3 kZ{0, 0, 1};

struct Way {
  Point3 axis;
  int sign = 0;  // +1 or -1: that way only; 0: either
  Against against = Against::AllBars;
};

// One mark of the cage: how its bars run, whether they move one by one,
// the ways they move in turn (where "eitherOrder", the first two in both
// orders, the order that clears kept, of two the shorter), and the mark
// whose move along the wall its own starts from.
struct Laying {
  int mark;
  Run run;
  bool oneByOne;
  Way ways[3];
  int count;
  bool eitherOrder;
  int follows;
};

constexpr Way kUp{kZ, +1, Against::AlongBars};
constexpr Way kDown{kZ, -1, Against::AlongBars};
constexpr Way kUpOrDown{kZ, 0, Against::AlongBars};
constexpr Way kSideways{kX, 0, Against::AlongBars};
constexpr Way kToTheToe{kX, -1, Against::AlongBars};
constexpr Way kToTheHeel{kX, +1, Against::AlongBars};
constexpr Way kAlongTheWall{kY, 0, Against::AllBars};
// A bar along the wall gives way to every bar laid, and so do the hoops
// sideways.
constexpr Way kEachUp{kZ, +1, Against::AllBars};
constexpr Way kEachDown{kZ, -1, Against::AllBars};
constexpr Way kEachUpOrDown{kZ, 0, Against::AllBars};
constexpr Way kEachSideways{kX, 0, Against::AllBars};
constexpr Way kEachToTheToe{kX, -1, Against::AllBars};
constexpr Way kEachToTheHeel{kX, +1, Against::AllBars};

// Bottom layer, the top bars of the footing from the outermost, then the
// stem from its faces inwards, the ties last around what they tie. Across
// the wall the bar the section draws inside moves inwards: F3 up off F6,
// or F6 up off F3 where F6 lies over it (a top cover larger than the
// bottom cover and a diameter), F2 up off F6 where its hook comes down
// onto it.
constexpr Laying kLayings[] = {
    {kF6, Run::Along, true, {kEachUp, kEachSideways}, 2, true, 0},
    {kF2, Run::Across, false, {kUp, kAlongTheWall}, 2, false, 0},
    {kF3, Run::Across, false, {kUp, kAlongTheWall}, 2, false, 0},
    {kF4, Run::Along, true, {kEachDown, kEachSideways}, 2, true, 0},
    {kF5, Run::Along, true, {kEachDown, kEachSideways}, 2, true, 0},
    {kF1, Run::Across, false, {kDown, kSideways, kAlongTheWall}, 3, true, 0},
    {kW3, Run::Along, true, {kEachToTheToe, kEachUpOrDown}, 2, true, 0},
    {kW4, Run::Along, true, {kEachToTheHeel, kEachUpOrDown}, 2, true, 0},
    {kW1, Run::Across, false, {kToTheToe, kUp, kAlongTheWall}, 3, true, 0},
    {kW2, Run::Across, false, {kToTheHeel, kUp, kAlongTheWall}, 3, true, 0},
    {kW5, Run::Across, false, {kDown, kAlongTheWall}, 2, false, kW1},
    {kS1, Run::Across, false, {kUpOrDown, kAlongTheWall}, 2, false, kW2},
    {kS2, Run::Hoop, false, {kEachSideways, kAlongTheWall}, 2, true, 0},
    {kS3, Run::Hoop, false, {kEachSideways, kAlongTheWall}, 2, true, 0},
};

// A closed hoop in a plane along the wall: its top "along" long, its sides
// "height", its two closing pieces of "closing" on the bottom side, centred
// on (0, 0, 0).
std::vector<Point3> hoop(double closing, double height, double along) {
  const double w = along / 2;
  const double h = height / 2;
  return {{0, -w + closing, -h}, {0, -w, -h}, {0, -w, h}, {0, w, h}, {0, w, -h}, {0, w - closing, -h}};
}

// The x of the vertical leg of a stem bar as moved: the last piece of its
// centre line.
double verticalLeg(const MarkBars& m, const Point3& moved) {
  return m.centreLine.empty() ? moved.x : m.centreLine.back().x + moved.x;
}

}  // namespace

void fixCage(WallModel& model, const BarList& bars) {
  auto mark = [&](int index) -> MarkBars& { return model.marks[static_cast<std::size_t>(index - 1)]; };
  double largest = 0;
  for (const MarkBars& m : model.marks) largest = std::max(largest, m.diameter / 2.0);
  const double reach = 4 * largest + 20;

  std::vector<Laying> order(std::begin(kLayings), std::end(kLayings));
  const MarkBars& f3 = mark(kF3);
  const MarkBars& f6 = mark(kF6);
  if (f3.centreLine.size() >= 3 && !f6.places.empty() && f6.places.front().z > f3.centreLine[1].z) {
    std::swap(order[0], order[2]);
  }
  // Likewise a vertical bar is laid before the horizontal bars of its face
  // where they stand inside it, so that they give way inwards.
  auto layFirst = [&](int early, int late) {
    auto at = [&](int index) {
      return std::find_if(order.begin(), order.end(), [&](const Laying& l) { return l.mark == index; });
    };
    const Laying moving = *at(early);
    order.erase(at(early));
    order.insert(at(late), moving);
  };
  const MarkBars& w3 = mark(kW3);
  const MarkBars& w4 = mark(kW4);
  if (!w3.places.empty() && !mark(kW1).centreLine.empty() && w3.places.front().x < verticalLeg(mark(kW1), {})) {
    layFirst(kW1, kW3);
  }
  if (!w4.places.empty() && !mark(kW2).centreLine.empty() && w4.places.front().x > verticalLeg(mark(kW2), {})) {
    layFirst(kW2, kW4);
  }

  std::vector<LaidBar> laid;
  Point3 moved[BarList::kEntries + 1] = {};
  for (const Laying& l : order) {
    MarkBars& m = mark(l.mark);
    if (m.diameter <= 0 || m.centreLine.size() < 2 || m.places.empty()) continue;

    // The ties take the shapes that wrap what they tie.
    if (l.mark == kS1) {
      // Across the stem around both layers of vertical bars, at the level
      // the elevation marks, its legs turned down outside them; where the
      // horizontal bars stand outside the vertical ones, round them too.
      const double rs = m.diameter / 2.0;
      double a = verticalLeg(mark(kW2), moved[kW2]) - mark(kW2).diameter / 2.0;
      double b = verticalLeg(mark(kW1), moved[kW1]) + mark(kW1).diameter / 2.0;
      if (mark(kW4).diameter > 0) {
        for (const Point3& at : mark(kW4).places) a = std::min(a, at.x - mark(kW4).diameter / 2.0);
      }
      if (mark(kW3).diameter > 0) {
        for (const Point3& at : mark(kW3).places) b = std::max(b, at.x + mark(kW3).diameter / 2.0);
      }
      a -= rs;
      b += rs;
      const double leg = bars[kS1].leg1;
      m.centreLine = {{a, 0, -leg}, {a, 0, 0}, {b, 0, 0}, {b, 0, -leg}};
    } else if (l.run == Run::Hoop) {
      // Over the top main bars and under the bottom bars where it stands.
      const BarListEntry& e = bars[l.mark];
      const double rs = m.diameter / 2.0;
      double top = -std::numeric_limits<double>::infinity();
      double bottom = std::numeric_limits<double>::infinity();
      for (const int over : {kF1, kF2, kF3}) {
        const MarkBars& o = mark(over);
        if (o.diameter <= 0 || o.places.empty()) continue;
        const double r = o.diameter / 2.0;
        for (std::size_t i = 1; i < o.centreLine.size(); ++i) {
          const Point3& p = o.centreLine[i - 1];
          const Point3& q = o.centreLine[i];
          if (p.z != q.z) continue;
          for (const Point3& at : m.places) {
            if (at.x < std::min(p.x, q.x) - r || at.x > std::max(p.x, q.x) + r) continue;
            const double z = p.z + moved[over].z;
            if (over == kF3) bottom = std::min(bottom, z - r - rs);
            else top = std::max(top, z + r + rs);
          }
        }
      }
      const double middle = m.places.front().z;
      if (!std::isfinite(top)) top = middle + e.leg2 / 2;
      if (!std::isfinite(bottom)) bottom = middle - e.leg2 / 2;
      m.centreLine = hoop(e.leg1, top - bottom, e.leg3);
      for (Point3& at : m.places) at.z = (top + bottom) / 2;
    }

    auto unitOf = [&](const std::vector<Point3>& places) {
      std::vector<LaidBar> unit;
      for (const Point3& at : places) unit.push_back(lay(m, l.run, at));
      return unit;
    };
    // Moves the places along the ways in the order given; returns how far
    // they went in all, and "by" the move.
    auto walk = [&](std::vector<Point3>& places, const int* sequence, Point3& by) {
      double distance = 0;
      by = {};
      for (int k = 0; k < l.count; ++k) {
        const Way& way = l.ways[sequence[k]];
        const double from = way.axis.y != 0 && l.follows != 0 ? moved[l.follows].y : 0;
        const std::optional<double> s = leastMove(unitOf(places), way.axis, way.sign, from, laid, way.against, reach);
        if (!s || *s == 0) continue;
        const Point3 step = times(way.axis, *s);
        for (Point3& at : places) at = plus(at, step);
        by = plus(by, step);
        distance += std::fabs(*s);
      }
      return distance;
    };
    // Bar by bar, each also gives way to the bars of its mark laid before
    // it (horizontal bars close above one another), and only while the
    // mark settles.
    const std::size_t laidBefore = laid.size();
    auto settle = [&](bool oneByOne) {
      const std::size_t n = m.places.size();
      const std::size_t step = oneByOne ? 1 : n;
      for (std::size_t first = 0; first < n; first += step) {
        const std::size_t last = std::min(n, first + step);
        static constexpr int kInOrder[] = {0, 1, 2};
        static constexpr int kSwapped[] = {1, 0, 2};
        const std::vector<Point3> drawn(m.places.begin() + static_cast<std::ptrdiff_t>(first),
                                        m.places.begin() + static_cast<std::ptrdiff_t>(last));
        std::vector<Point3> places = drawn;
        Point3 by;
        const double distance = walk(places, kInOrder, by);
        if (l.eitherOrder) {
          // The order that clears the bars, and of two that do the shorter.
          std::vector<Point3> other = drawn;
          Point3 otherBy;
          const double otherDistance = walk(other, kSwapped, otherBy);
          const bool clear = !overlaps(unitOf(places), laid);
          const bool otherClear = !overlaps(unitOf(other), laid);
          if (otherClear != clear ? otherClear : otherDistance < distance) {
            places = other;
            by = otherBy;
          }
        }
        if (l.eitherOrder && overlaps(unitOf(places), laid)) {
          // Neither order clears it: the least move one way runs into a bar
          // the other way would have cleared (a horizontal bar caught
          // between a vertical bar and the end of a footing bar over it).
          // The first way then moves to an end of any stretch it finds
          // blocked, the second way clears from there, and of the pairs of
          // moves that clear the bar the shortest is kept.
          std::optional<double> shortest;
          for (const int* sequence : {kInOrder, kSwapped}) {
            const Way& one = l.ways[sequence[0]];
            const Way& two = l.ways[sequence[1]];
            auto start = [&](const Way& way) { return way.axis.y != 0 && l.follows != 0 ? moved[l.follows].y : 0.0; };
            std::vector<double> firsts{0};
            leastMove(unitOf(drawn), one.axis, one.sign, start(one), laid, one.against, reach, &firsts);
            std::sort(firsts.begin(), firsts.end());
            firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
            for (const double s1 : firsts) {
              std::vector<Point3> tried = drawn;
              for (Point3& at : tried) at = plus(at, times(one.axis, s1));
              const std::optional<double> s2 =
                  leastMove(unitOf(tried), two.axis, two.sign, start(two), laid, two.against, reach);
              if (!s2) continue;
              for (Point3& at : tried) at = plus(at, times(two.axis, *s2));
              double travelled = std::fabs(s1) + std::fabs(*s2);
              Point3 total = plus(times(one.axis, s1), times(two.axis, *s2));
              // Then the third way, along the wall, as the walk takes it.
              for (int k = 2; k < l.count; ++k) {
                const Way& way = l.ways[k];
                const std::optional<double> s3 =
                    leastMove(unitOf(tried), way.axis, way.sign, start(way), laid, way.against, reach);
                if (!s3) continue;
                for (Point3& at : tried) at = plus(at, times(way.axis, *s3));
                travelled += std::fabs(*s3);
                total = plus(total, times(way.axis, *s3));
              }
              if ((shortest && travelled >= *shortest) || overlaps(unitOf(tried), laid)) continue;
              shortest = travelled;
              places = tried;
              by = total;
            }
          }
        }
        std::copy(places.begin(), places.end(), m.places.begin() + static_cast<std::ptrdiff_t>(first));
        if (!oneByOne) moved[l.mark] = by;
        if (oneByOne) {
          for (const Point3& at : places) laid.push_back(lay(m, l.run, at));
        }
      }
      laid.resize(laidBefore);
    };
    // A mark moves as one row where one move clears it, else bar by bar.
    auto settleRow = [&]() {
      const std::vector<Point3> drawn = m.places;
      settle(l.oneByOne);
      if (!l.oneByOne && overlaps(unitOf(m.places), laid)) {
        m.places = drawn;
        moved[l.mark] = {};
        settle(true);
      }
    };
    const std::vector<Point3> drawn = m.places;
    const std::vector<Point3> drawnLine = m.centreLine;
    settleRow();
    if (l.mark == kW5 && m.centreLine.size() == 4 && overlaps(unitOf(m.places), laid)) {
      // Where the horizontal bars stand outside the vertical ones, the
      // cap bar's legs come down in the lines of the vertical bars,
      // beside them along the wall, or inside the horizontal bars where
      // those stand further in.
      m.places = drawn;
      moved[kW5] = {};
      const double r5 = m.diameter / 2.0;
      double a = verticalLeg(mark(kW2), moved[kW2]);
      double b = verticalLeg(mark(kW1), moved[kW1]);
      // Inside the horizontal bars where they stand further in.
      if (w4.diameter > 0) {
        for (const Point3& at : w4.places) a = std::max(a, at.x + w4.diameter / 2.0 + r5);
      }
      if (w3.diameter > 0) {
        for (const Point3& at : w3.places) b = std::min(b, at.x - w3.diameter / 2.0 - r5);
      }
      m.centreLine[0].x = m.centreLine[1].x = a;
      m.centreLine[2].x = m.centreLine[3].x = b;
      settleRow();
    }
    if (l.mark == kW5 && m.centreLine.size() == 4 && overlaps(unitOf(m.places), laid)) {
      // Where the horizontal bars of the two faces leave no room for a leg
      // between them (a thin stem, large bars), the cap goes round them:
      // each leg, from where the section draws it, moves outwards off the
      // bars along the wall by as little as clears them, or inwards where
      // outwards would take it out of the stem.
      m.places = drawn;
      m.centreLine = drawnLine;
      moved[kW5] = {};
      const double r5 = m.diameter / 2.0;
      struct Leg {
        std::size_t top;
        std::size_t bottom;
        int outwards;
      };
      for (const Leg& g : {Leg{1, 0, -1}, Leg{2, 3, +1}}) {
        std::vector<LaidBar> legs;
        for (const Point3& at : m.places) {
          LaidBar leg;
          leg.run = l.run;
          leg.pieces.push_back({plus(m.centreLine[g.top], at), plus(m.centreLine[g.bottom], at), r5});
          bound(leg);
          legs.push_back(leg);
        }
        const double x = m.centreLine[g.top].x;
        auto within = [&](double s) { return x + s - r5 >= model.stem.x0 && x + s + r5 <= model.stem.x1; };
        std::optional<double> s = leastMove(legs, kX, g.outwards, 0, laid, Against::AlongBars, reach);
        if (!s || !within(*s)) s = leastMove(legs, kX, -g.outwards, 0, laid, Against::AlongBars, reach);
        if (!s || !within(*s)) continue;
        m.centreLine[g.top].x += *s;
        m.centreLine[g.bottom].x += *s;
      }
      settleRow();
    }
    for (const Point3& at : m.places) laid.push_back(lay(m, l.run, at));
  }
}

}  // namespace twall
