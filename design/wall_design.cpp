#include "design/wall_design.h"

#include <string>

#include "design/design_fields.h"
#include "output/text_scanner.h"

namespace twall {

namespace {

// The design file's patterns, one line at a time, over one scanner. Values
// are numbered in file order as they come, read or not, so that a reading
// record can say where each one stood.
class DesignReader {
 public:
  DesignReader(std::string_view text, DesignReading* reading) : scan_(text), reading_(reading) {}

  // "%lf,%lf,...\n" with n values.
  void readDoubles(std::initializer_list<double*> fields) {
    scan_.beginPattern();
    const int first = next_;
    next_ += static_cast<int>(fields.size());
    int i = first;
    for (double* field : fields) {
      if (i > first && !comma(i)) return;
      if (!value(i, [&] { return scan_.readDouble(*field); })) return;
      ++i;
    }
    scan_.skipSpace();
  }

  // "%d,%d,...\n" with n values; the last line has no line end in its pattern.
  void readInts(int* fields, int n, bool lineEnd = true) {
    scan_.beginPattern();
    const int first = next_;
    next_ += n;
    for (int i = 0; i < n; ++i) {
      if (i > 0 && !comma(first + i)) return;
      if (!value(first + i, [&] { return scan_.readInt(fields[i]); })) return;
    }
    if (lineEnd) scan_.skipSpace();
  }

  void readGroup(BarGroup& g) {
    readInts(&g.zoneCount, 1);
    readInts(&g.diameter[1], 5);
    readDoubles({&g.pitch[1], &g.pitch[2], &g.pitch[3], &g.pitch[4], &g.pitch[5]});
    readInts(&g.count[1], 5);
  }

  void finish() {
    if (reading_ != nullptr) reading_->end = end_;
  }

 private:
  bool comma(int field) {
    const std::size_t at = scan_.position();
    if (scan_.expect(',')) return true;
    stop(field, at, true);
    return false;
  }

  // A number may stand behind white space; skipping it here first is what
  // the number's own reading would do.
  template <typename Read>
  bool value(int field, Read read) {
    scan_.skipSpace();
    const std::size_t at = scan_.position();
    if (!read()) {
      stop(field, at, false);
      return false;
    }
    end_ = scan_.position();
    if (reading_ != nullptr) {
      reading_->values[static_cast<std::size_t>(field)] = {true, at, end_ - at};
    }
    return true;
  }

  void stop(int field, std::size_t at, bool atComma) {
    if (reading_ != nullptr) reading_->stops.push_back({field, at, atComma});
  }

  TextScanner scan_;
  DesignReading* reading_;
  int next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

WallDesign readDesign(std::string_view text, DesignReading* reading) {
  if (reading != nullptr) {
    *reading = DesignReading{};
    reading->values.resize(kDesignFieldCount);
  }
  DesignReader reader(text, reading);
  WallDesign d;
  reader.readDoubles({&d.toeLength, &d.stemThickness, &d.heelLength});
  reader.readDoubles({&d.stemHeight, &d.footingThickness});
  reader.readDoubles({&d.wallLengthLeft, &d.wallLengthRight});
  reader.readDoubles({&d.footingBottomCover, &d.footingTopCover, &d.stemFrontCover,
                      &d.stemBackCover, &d.toeEndCover, &d.heelEndCover});
  reader.readDoubles({&d.stemTopCover});
  for (BarGroup* g :
       {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6, &d.w1, &d.w2, &d.w3, &d.w4, &d.w5}) {
    reader.readGroup(*g);
  }
  int last[4] = {0, 0, 0, 0};
  reader.readInts(last, 4, false);
  reader.finish();
  d.s1Diameter = last[0];
  d.s2Diameter = last[1];
  d.s1Count = last[2];
  d.lastSpare = last[3];
  return d;
}

}  // namespace twall
