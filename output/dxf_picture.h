#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_buffer.h"
#include "output/sheet.h"

namespace twall {

// The sheet as a picture, read from the bytes of a Twall.dxf: its tables
// (and a HEADER section, if there is one, which is passed over) and its
// entities, handed to a sink one by one in the order of the file: each
// LINE, CIRCLE and TEXT as it stands, after the style it is drawn in. The
// SVG and the PDF of the sheet are two such sinks, so the two pictures
// cannot tell the drawing differently.
//
// Points are the drawing's own, y upwards; layer and linetype names stay
// cp932 bytes as the file has them; texts come as UTF-8.

// The font the sheet's texts are set in: a Japanese Gothic of even widths,
// a half-width character half a full one, as the drawing measures its
// texts when it centres them, and with the widths of the Gothic that CAD
// gives the KANJI style on Japanese systems; its outlines are TrueType,
// which the PDF embeds a subset of in a few milliseconds. In Debian's
// fonts-ipafont-gothic.
constexpr const char* kSheetFont = "IPAGothic";
constexpr const char* kSheetFontPackage = "fonts-ipafont-gothic";
// The height of its digits, per size of the font: a CAD reader makes the
// height of a TEXT the height of its digits and capitals, so the font is
// set at the text height divided by this (its capitals are a little lower,
// 0.70, its kanji about 1.23 times as high as a digit).
constexpr double kSheetFontDigitHeight = 0.74;
// How far its descenders reach below the baseline, per size of the font.
constexpr double kSheetFontDescent = 0.093;

// The layer, colour and linetype an entity is drawn in: its own where it
// names them, else its layer's.
struct PictureStyle {
  std::string_view layer;          // cp932
  std::uint32_t rgb = 0;           // 0xRRGGBB
  std::string_view linetype;       // cp932; empty when the entity is drawn through
  const double* dashes = nullptr;  // dash, gap, dash, gap ... in drawing units
  std::size_t dashCount = 0;       // even
};

enum class TextAnchor { Start, Middle, End };

// A TEXT as a CAD reader places it. The text is set in kSheetFont at
// fontSize, starting at the point or centred or ended on it (anchor), its
// baseline baselineShift below the point in the text's own upright frame.
// Around the point it is slanted by oblique, then widened by widthFactor,
// then turned by rotation (degrees anticlockwise). A fitted text
// (fittedLength > 0) is stretched sideways to that length.
struct PictureText {
  Point at;
  double height = 0;    // as the file gives it: the height of a capital
  double fontSize = 0;
  double rotation = 0;
  double widthFactor = 1;
  double oblique = 0;
  TextAnchor anchor = TextAnchor::Start;
  double baselineShift = 0;
  double fittedLength = 0;
  std::string_view text;  // UTF-8, the reader's special codes replaced
};

// The box that holds every entity, a text reckoned by its characters.
struct PictureBox {
  bool any = false;  // false: nothing was drawn
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

class PictureSink {
 public:
  // The style of the entities that follow, until the next call.
  virtual void style(const PictureStyle& style) = 0;
  virtual void line(Point a, Point b) = 0;
  virtual void circle(Point centre, double radius) = 0;
  virtual void text(const PictureText& text) = 0;
  // After the last entity.
  virtual void end(const PictureBox& extents) = 0;

 protected:
  ~PictureSink() = default;
};

// What a first reading of a sheet finds and the second one needs: the box
// of its entities, and the layers they are drawn on, which are all the
// second reading keeps of the LAYER table: a layer file may announce a
// million layers, of which the drawing uses a dozen.
struct PictureOutline {
  PictureBox box;
  std::vector<std::string> layers;  // cp932, as the entities name them, each once
};

class DxfPicture;

// A Twall.dxf read as it is drawn, in pieces of any size in the file's
// order, so that the sheet need never be held whole: the drawing writes
// into it as into a file, the picture is read twice by drawing it twice.
// The first reader finds the outline; the second, given the outline of the
// same bytes, hands the sink the picture. end() after the last piece.
class DxfPictureReader final : public ByteSink {
 public:
  explicit DxfPictureReader(PictureOutline& outline);
  DxfPictureReader(const PictureOutline& outline, PictureSink& sink);
  ~DxfPictureReader() override;
  DxfPictureReader(const DxfPictureReader&) = delete;
  DxfPictureReader& operator=(const DxfPictureReader&) = delete;

  void write(const char* data, std::size_t size) override;
  void end();

 private:
  std::unique_ptr<DxfPicture> picture_;
  PictureOutline* outline_ = nullptr;
};

// Both readings over bytes held whole.
PictureOutline outlineDxfPicture(std::string_view dxf);
void readDxfPicture(std::string_view dxf, const PictureOutline& outline, PictureSink& sink);
void readDxfPicture(std::string_view dxf, PictureSink& sink);

}  // namespace twall
