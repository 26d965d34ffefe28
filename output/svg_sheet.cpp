// The sheet drawn as SVG: one element for each entity the reader of the
// DXF hands over, in the file's order, runs of one style in one group.
#include "output/svg_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "output/cp932.h"
#include "output/dxf_picture.h"
#include "output/number_format.h"
#include "output/sheet_layout.h"

namespace twall {
namespace {

// ---- colours ----

void appendColour(std::string& out, std::uint32_t rgb) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '#';
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xF];
}

// ---- numbers and texts of the picture ----

// The drawing's values are whole numbers and print as such; "-0" is 0.
// Writes at most 32 bytes at p and returns their end.
char* putNumber(char* p, double v) {
  if (v == 0.0) {
    *p = '0';
    return p + 1;
  }
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return formatInteger(p, static_cast<long long>(v));
  return formatShortest(p, v);
}

void appendNumber(std::string& out, double v) {
  char buffer[32];
  out.append(buffer, static_cast<std::size_t>(putNumber(buffer, v) - buffer));
}

// The fixed text of an element, written at p.
template <std::size_t N>
char* put(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

// One byte of UTF-8 as XML text or attribute value. Control characters
// other than tab and line ends cannot stand in XML at all.
void appendEscaped(std::string& out, char c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&#39;"; return;
    case '\t': out += "&#9;"; return;
    case '\n': out += "&#10;"; return;
    case '\r': out += "&#13;"; return;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        out += "\xEF\xBF\xBD";
      } else {
        out += c;
      }
  }
}

// ---- the picture ----

// The picture is written in document order, its head from the box the
// outline found.
class SvgSheet final : public PictureSink {
 public:
  explicit SvgSheet(std::string& out) : out_(out) {}

  void write(const PictureOutline& outline, const std::function<void(ByteSink&)>& draw,
             std::size_t sizeHint) {
    out_.clear();
    out_.reserve(sizeHint / 2 + 1024);
    out_ += head(outline.box);
    DxfPictureReader reader(outline, *this);
    draw(reader);
    reader.end();
  }

  void style(const PictureStyle& s) override {
    closeGroup();
    groupOpen_ = true;
    out_ += "<g data-layer=\"";
    appendName(s.layer);
    out_ += "\" stroke=\"";
    appendColour(out_, s.rgb);
    out_ += "\" fill=\"";
    appendColour(out_, s.rgb);
    if (s.dashCount > 0) {
      out_ += "\" data-linetype=\"";
      appendName(s.linetype);
      out_ += "\" stroke-dasharray=\"";
      for (std::size_t i = 0; i < s.dashCount; ++i) {
        if (i > 0) out_ += ' ';
        appendNumber(out_, s.dashes[i]);
      }
    }
    out_ += "\">\n";
  }

  void line(Point a, Point b) override {
    char buffer[192];
    char* p = put(buffer, "<line x1=\"");
    p = putNumber(p, a.x);
    p = put(p, "\" y1=\"");
    p = putNumber(p, -a.y);
    p = put(p, "\" x2=\"");
    p = putNumber(p, b.x);
    p = put(p, "\" y2=\"");
    p = putNumber(p, -b.y);
    p = put(p, "\"/>\n");
    out_.append(buffer, static_cast<std::size_t>(p - buffer));
  }

  void circle(Point centre, double radius) override {
    char buffer[160];
    char* p = put(buffer, "<circle cx=\"");
    p = putNumber(p, centre.x);
    p = put(p, "\" cy=\"");
    p = putNumber(p, -centre.y);
    p = put(p, "\" r=\"");
    p = putNumber(p, radius);
    p = put(p, "\"/>\n");
    out_.append(buffer, static_cast<std::size_t>(p - buffer));
  }

  // The text's frame is the drawing's at its point, turned, widened and
  // slanted in that order; its baseline is dy below the point.
  void text(const PictureText& t) override {
    out_ += "<text";
    if (t.rotation == 0 && t.widthFactor == 1 && t.oblique == 0) {
      out_ += " x=\"";
      appendNumber(out_, t.at.x);
      out_ += "\" y=\"";
      appendNumber(out_, -t.at.y);
    } else {
      out_ += " transform=\"translate(";
      appendNumber(out_, t.at.x);
      out_ += ' ';
      appendNumber(out_, -t.at.y);
      out_ += ')';
      if (t.rotation != 0) {
        out_ += " rotate(";
        appendNumber(out_, -t.rotation);
        out_ += ')';
      }
      if (t.widthFactor != 1) {
        out_ += " scale(";
        appendNumber(out_, t.widthFactor);
        out_ += " 1)";
      }
      if (t.oblique != 0) {
        out_ += " skewX(";
        appendNumber(out_, -t.oblique);
        out_ += ')';
      }
    }
    if (t.baselineShift != 0) {
      out_ += "\" dy=\"";
      appendNumber(out_, t.baselineShift);
    }
    out_ += "\" font-size=\"";
    appendNumber(out_, t.fontSize);
    out_ += '"';
    if (t.anchor == TextAnchor::Middle) out_ += " text-anchor=\"middle\"";
    if (t.anchor == TextAnchor::End) out_ += " text-anchor=\"end\"";
    if (t.fittedLength > 0) {
      out_ += " textLength=\"";
      appendNumber(out_, t.fittedLength);
      out_ += "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out_ += '>';
    for (char c : t.text) appendEscaped(out_, c);
    out_ += "</text>\n";
  }

  void end(const PictureBox&) override {
    closeGroup();
    out_ += "</svg>\n";
  }

 private:
  void appendName(std::string_view bytes) {
    if (isAscii(bytes)) {
      for (char c : bytes) appendEscaped(out_, c);
      return;
    }
    scratch_.clear();
    appendUtf8FromCp932(scratch_, bytes);
    for (char c : scratch_) appendEscaped(out_, c);
  }

  void closeGroup() {
    if (groupOpen_) out_ += "</g>\n";
    groupOpen_ = false;
  }

  static std::string head(const PictureBox& extents) {
    // An empty drawing still gets a blank sheet of the frame's size.
    double minX = 0.0, minY = -layout::kFrameHeight, maxX = layout::kFrameWidth, maxY = 0.0;
    if (extents.any) {
      // Held within a range whose width and margin stay finite numbers.
      auto held = [](double v) { return std::max(-1e300, std::min(1e300, v)); };
      minX = std::floor(held(extents.minX));
      maxX = std::ceil(held(extents.maxX));
      minY = std::floor(held(-extents.maxY));
      maxY = std::ceil(held(-extents.minY));
    }
    const double margin = std::max(10.0, std::ceil(std::max(maxX - minX, maxY - minY) / 40));
    minX -= margin;
    minY -= margin;
    const double width = maxX - minX + margin;
    const double height = maxY - minY + margin;

    std::string box;
    appendNumber(box, minX);
    box += ' ';
    appendNumber(box, minY);
    box += ' ';
    appendNumber(box, width);
    box += ' ';
    appendNumber(box, height);

    std::string h;
    h += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    h += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\" xml:space=\"preserve\">\n";
    h += "<desc>Texts set in ";
    h += kSheetFont;
    h += " (Debian's ";
    h += kSheetFontPackage;
    h += "), a digit as high as the text height of the drawing; "
         "in another font they stand higher or lower and wider or narrower than CAD shows them.</desc>\n";
    // Lines a little wider than a pen on the printed sheet, so that the
    // whole sheet on a screen stays legible; the dots of concentric
    // circles close up into discs as on paper.
    h += "<style>line,circle{fill:none;stroke-width:";
    appendNumber(h, kStrokeWidth);
    h += "}text{stroke:none;white-space:pre;font-family:'";
    h += kSheetFont;
    h += "','MS Gothic','Noto Sans Mono CJK JP',monospace}</style>\n";
    h += "<rect x=\"";
    appendNumber(h, minX);
    h += "\" y=\"";
    appendNumber(h, minY);
    h += "\" width=\"";
    appendNumber(h, width);
    h += "\" height=\"";
    appendNumber(h, height);
    h += "\" fill=\"#ffffff\"/>\n";
    return h;
  }

  static constexpr double kStrokeWidth = 15;

  std::string& out_;
  bool groupOpen_ = false;
  std::string scratch_;
};

}  // namespace

void writeSvgSheet(std::string_view dxf, std::string& out) {
  writeSvgSheet(
      outlineDxfPicture(dxf), [dxf](ByteSink& sink) { sink.write(dxf.data(), dxf.size()); }, dxf.size(),
      out);
}

void writeSvgSheet(const PictureOutline& outline, const std::function<void(ByteSink&)>& draw,
                   std::size_t sizeHint, std::string& out) {
  SvgSheet sheet(out);
  sheet.write(outline, draw, sizeHint);
}

}  // namespace twall
