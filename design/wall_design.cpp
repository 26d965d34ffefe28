#include "design/wall_design.h"

#include <string>

#include "output/text_scanner.h"

namespace twall {

namespace {

// "%lf,%lf,...\n" with n values.
void readDoubles(TextScanner& scan, std::initializer_list<double*> fields) {
  scan.beginPattern();
  bool first = true;
  for (double* field : fields) {
    if (!first && !scan.expect(',')) return;
    first = false;
    if (!scan.readDouble(*field)) return;
  }
  scan.skipSpace();
}

// "%d,%d,...\n" with n values; the last line has no line end in its pattern.
void readInts(TextScanner& scan, int* fields, int n, bool lineEnd = true) {
  scan.beginPattern();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && !scan.expect(',')) return;
    if (!scan.readInt(fields[i])) return;
  }
  if (lineEnd) scan.skipSpace();
}

void readGroup(TextScanner& scan, BarGroup& g) {
  readInts(scan, &g.zoneCount, 1);
  readInts(scan, &g.diameter[1], 5);
  readDoubles(scan, {&g.pitch[1], &g.pitch[2], &g.pitch[3], &g.pitch[4], &g.pitch[5]});
  readInts(scan, &g.count[1], 5);
}

}  // namespace

WallDesign readDesign(std::string_view text) {
  TextScanner scan(text);
  WallDesign d;
  readDoubles(scan, {&d.toeLength, &d.stemThickness, &d.heelLength});
  readDoubles(scan, {&d.stemHeight, &d.footingThickness});
  readDoubles(scan, {&d.wallLengthLeft, &d.wallLengthRight});
  readDoubles(scan, {&d.footingBottomCover, &d.footingTopCover, &d.stemFrontCover,
                     &d.stemBackCover, &d.toeEndCover, &d.heelEndCover});
  readDoubles(scan, {&d.stemTopCover});
  for (BarGroup* g : {&d.f1, &d.f2, &d.f3, &d.f4, &d.f5, &d.f6, &d.w1, &d.w2, &d.w3, &d.w4,
                      &d.w5}) {
    readGroup(scan, *g);
  }
  int last[4] = {0, 0, 0, 0};
  readInts(scan, last, 4, false);
  d.s1Diameter = last[0];
  d.s2Diameter = last[1];
  d.s1Count = last[2];
  d.lastSpare = last[3];
  return d;
}

}  // namespace twall
