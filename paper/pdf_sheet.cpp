// The sheet drawn with cairo onto one PDF page: the entities the reader of
// the DXF hands over, in the file's order, at the scale of the paper, the
// drawing centred on the page. Texts stay texts, in the sheet's font, which
// cairo embeds as a subset of the glyphs the sheet uses.
#include "paper/pdf_sheet.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "output/dxf_picture.h"

namespace twall {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPointsPerMm = 72.0 / 25.4;

// The sheet's font as fontconfig has it, or nullptr when what it would give
// for the name is some other family.
FcPattern* findSheetFont() {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(kSheetFont));
  if (wanted == nullptr) return nullptr;
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (match == nullptr) return nullptr;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(family), kSheetFont) == 0) return match;
  }
  FcPatternDestroy(match);
  return nullptr;
}

// Takes only the box of the drawing, which the page is centred on before
// anything is drawn.
class Extents final : public PictureSink {
 public:
  void style(const PictureStyle&) override {}
  void line(Point, Point) override {}
  void circle(Point, double) override {}
  void text(const PictureText&) override {}
  void end(const PictureBox& extents) override { box = extents; }

  PictureBox box;
};

// Drawn in the picture's own units, the drawing's millimetres with y
// turned downwards, as the SVG has them; the page's matrix does the rest.
class PdfSheet final : public PictureSink {
 public:
  PdfSheet(cairo_t* cr, bool mono, double farthest) : cr_(cr), mono_(mono), farthest_(farthest) {}

  void style(const PictureStyle& s) override {
    const std::uint32_t rgb = mono_ ? 0 : s.rgb;
    cairo_set_source_rgb(cr_, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    double total = 0;
    for (std::size_t i = 0; i < s.dashCount; ++i) total += s.dashes[i];
    // cairo refuses a pattern of nothing but zeros, which draws through.
    if (s.dashCount > 0 && total > 0 && std::isfinite(total)) {
      cairo_set_dash(cr_, s.dashes, static_cast<int>(s.dashCount), 0);
    } else {
      cairo_set_dash(cr_, nullptr, 0, 0);
    }
  }

  void line(Point a, Point b) override {
    if (!onPaper(a) || !onPaper(b)) return;
    cairo_move_to(cr_, a.x, -a.y);
    cairo_line_to(cr_, b.x, -b.y);
    cairo_stroke(cr_);
  }

  void circle(Point centre, double radius) override {
    if (!onPaper(centre) || !(radius < farthest_)) return;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, centre.x, -centre.y, radius, 0, 2 * kPi);
    cairo_stroke(cr_);
  }

  // The text's frame is the drawing's at its point, turned, widened and
  // slanted in that order, as on the SVG; its baseline lies baselineShift
  // below the point.
  void text(const PictureText& t) override {
    if (!onPaper(t.at) || !(t.fontSize > 0 && t.fontSize < farthest_) || t.text.empty()) return;
    shown_.clear();
    for (const char c : t.text) {
      // Control characters, which the SVG cannot hold either, as the
      // replacement character; a tab as a blank.
      if (c == '\t') {
        shown_ += ' ';
      } else if (static_cast<unsigned char>(c) < 0x20) {
        shown_ += "\xEF\xBF\xBD";
      } else {
        shown_ += c;
      }
    }
    cairo_save(cr_);
    cairo_translate(cr_, t.at.x, -t.at.y);
    if (t.rotation != 0) cairo_rotate(cr_, -t.rotation * kPi / 180.0);
    if (t.widthFactor != 1) cairo_scale(cr_, t.widthFactor, 1);
    if (t.oblique != 0) {
      cairo_matrix_t slant;
      cairo_matrix_init(&slant, 1, 0, std::tan(-t.oblique * kPi / 180.0), 1, 0, 0);
      cairo_transform(cr_, &slant);
    }
    cairo_set_font_size(cr_, t.fontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, shown_.c_str(), &extents);
    double advance = extents.x_advance;
    if (t.fittedLength > 0 && advance > 0) {
      cairo_scale(cr_, t.fittedLength / advance, 1);
    } else if (t.anchor == TextAnchor::Middle) {
      cairo_translate(cr_, -advance / 2, 0);
    } else if (t.anchor == TextAnchor::End) {
      cairo_translate(cr_, -advance, 0);
    }
    cairo_move_to(cr_, 0, t.baselineShift);
    cairo_show_text(cr_, shown_.c_str());
    cairo_restore(cr_);
  }

  void end(const PictureBox&) override {}

 private:
  // A point beyond the reach of cairo's fixed-point numbers is off any page.
  bool onPaper(Point p) const { return std::fabs(p.x) < farthest_ && std::fabs(p.y) < farthest_; }

  cairo_t* cr_;
  bool mono_;
  double farthest_;
  std::string shown_;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* call = static_cast<TwallPdfCall*>(closure);
  call->append(call->context, reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void say(TwallPdfCall* call, const std::string& line) {
  std::snprintf(call->message, sizeof call->message, "%s", line.c_str());
}

}  // namespace
}  // namespace twall

extern "C" int twallWritePdfSheet(TwallPdfCall* call) {
  using namespace twall;
  call->message[0] = '\0';
  FcPattern* font = findSheetFont();
  if (font == nullptr) {
    say(call, std::string("the font ") + kSheetFont + " is not installed (Debian's fonts-noto-cjk)");
    return kPdfNoFont;
  }
  const std::string_view dxf(call->dxf, call->dxfSize);
  Extents extents;
  readDxfPicture(dxf, extents);

  const TwallPaper& paper = call->paper;
  const double pageWidth = paper.widthMm * kPointsPerMm;
  const double pageHeight = paper.heightMm * kPointsPerMm;
  const double unit = kPointsPerMm / paper.scale;  // points per millimetre of the drawing
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, call, pageWidth, pageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Twall");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "twall pdf");
  cairo_t* cr = cairo_create(surface);

  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
  cairo_set_font_face(cr, face);
  // Outlines as the font draws them, at the widths it gives, untouched by
  // any grid of a screen.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);

  // The middle of the drawing in the middle of the page.
  const PictureBox& box = extents.box;
  const double middleX = box.any ? (box.minX + box.maxX) / 2 : 20000.0;
  const double middleY = box.any ? (box.minY + box.maxY) / 2 : 13750.0;
  cairo_translate(cr, pageWidth / 2, pageHeight / 2);
  cairo_scale(cr, unit, unit);
  cairo_translate(cr, -middleX, middleY);
  cairo_set_line_width(cr, kPaperLineMm * paper.scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // cairo's numbers hold a few million points; the page is a few thousand.
  const double farthest = 1e6 / unit;
  if (std::fabs(middleX) < farthest && std::fabs(middleY) < farthest) {
    PdfSheet sheet(cr, call->mono != 0, farthest);
    readDxfPicture(dxf, sheet);
  }
  cairo_show_page(cr);

  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
  FcPatternDestroy(font);
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // cairo's and fontconfig's caches let go, so that a leak checker sees
  // only what is really lost; the next call fills them again.
  cairo_debug_reset_static_data();
  FcFini();
  if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
    say(call, std::string("cairo: ") +
                  cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : written));
    return kPdfNotDrawn;
  }
  return kPdfWritten;
}
