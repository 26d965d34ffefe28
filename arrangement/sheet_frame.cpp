#include "arrangement/pictures.h"

namespace twall {

// The frame is the 800 by 550 sheet at 1:50, the same for every wall.
void drawSheetFrame(Sheet& sheet) {
  const double w = layout::kFrameWidth;
  const double h = layout::kFrameHeight;
  sheet.setViewOffset(sheet.paperView(layout::kFrame));
  sheet.selectLayer("D-TTL-FRAM");
  sheet.drawPolyline({{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}});
}

// The title stands 1500 above the stem top, starting 1500 left of the
// stem's back face.
void drawArrangementTitle(Sheet& sheet, const WallDesign& design) {
  const auto [Bt, T, Bh, H, D, wL, wR, cb, ct, cf, ck, cte, che, ctop] = wallSymbols(design);
  sheet.selectLayer("D-STR");
  sheet.setViewOffset(sheet.wallView(layout::kBarView));
  sheet.selectLayer("D-STR-HTXT");
  const double k = sheet.paper;
  sheet.drawAlignedText({T / 2 - k * 1500, D + H + k * 1500}, {T / 2 - k * 1000, D + H + k * 1500},
                        {kTitleHeight, 0}, "鉄 筋 組 立 図");
}

}  // namespace twall
