// The sheet drawn with cairo onto one PDF page: the entities the reader of
// the DXF hands over, in the file's order, at the scale of the paper, the
// drawing centred on the page. Texts stay texts, in the sheet's font, which
// cairo embeds as a subset of the glyphs the sheet uses.
#include "paper/pdf_sheet.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// Drawn in the picture's own units, the drawing's millimetres with y
// turned downwards, as the SVG has them; the page's matrix does the rest.
class PdfSheet final : public PictureSink {
 public:
  PdfSheet(cairo_t* cr, bool mono, double lineWidth, double farthest)
      : cr_(cr), mono_(mono), lineWidth_(lineWidth), farthest_(farthest) {}

  void style(const PictureStyle& s) override {
    stroke();
    const std::uint32_t rgb = mono_ ? 0 : s.rgb;
    cairo_set_source_rgb(cr_, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    double total = 0;
    for (std::size_t i = 0; i < s.dashCount; ++i) total += s.dashes[i];
    // cairo refuses a pattern of nothing but zeros, which draws through.
    dashed_ = s.dashCount > 0 && total > 0 && std::isfinite(total);
    if (dashed_) {
      cairo_set_dash(cr_, s.dashes, static_cast<int>(s.dashCount), 0);
    } else {
      cairo_set_dash(cr_, nullptr, 0, 0);
    }
  }

  // The lines and circles of one style are stroked together when the
  // style changes: one operation of the page for a run of them rather than
  // one each, which is what makes a sheet of thousands quick to write. Each
  // starts its dashes afresh, as on the SVG.
  void line(Point a, Point b) override {
    if (!onPaper(a) || !onPaper(b)) return;
    endDot();
    pending_.push_back({a, b, -1});
  }

  // The drawing's dots are a dozen circles about one centre, a unit or so
  // apart, which the line's weight closes up into one ring or disc: that
  // ring is what goes onto the page, filled, the very ink of the circles.
  void circle(Point centre, double radius) override {
    if (!onPaper(centre) || !(radius < farthest_)) return;
    if (!dot_.empty() && (centre.x != dotCentre_.x || centre.y != dotCentre_.y)) endDot();
    dotCentre_ = centre;
    dot_.push_back(radius);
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
    // Only a text that is not simply started at its point needs its length.
    if (t.fittedLength > 0 || t.anchor != TextAnchor::Start) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr_, shown_.c_str(), &extents);
      const double advance = extents.x_advance;
      if (t.fittedLength > 0 && advance > 0) {
        cairo_scale(cr_, t.fittedLength / advance, 1);
      } else if (t.anchor == TextAnchor::Middle) {
        cairo_translate(cr_, -advance / 2, 0);
      } else if (t.anchor == TextAnchor::End) {
        cairo_translate(cr_, -advance, 0);
      }
    }
    cairo_move_to(cr_, 0, t.baselineShift);
    cairo_show_text(cr_, shown_.c_str());
    cairo_restore(cr_);
  }

  void end(const PictureBox&) override { stroke(); }

 private:
  struct Stroke {
    Point a, b;
    double radius;  // < 0 for a line from a to b
  };
  struct Ring {
    Point centre;
    double inner, outer;
  };

  // The circles about the last centre: one ring where no two of them lie
  // further apart than the line is wide and no dashes part them, else each
  // as it is.
  void endDot() {
    if (dot_.empty()) return;
    std::sort(dot_.begin(), dot_.end());
    bool closed = !dashed_ && dot_.size() > 1;
    for (std::size_t i = 1; i < dot_.size() && closed; ++i) closed = dot_[i] - dot_[i - 1] <= lineWidth_;
    if (closed) {
      rings_.push_back({dotCentre_, std::max(0.0, dot_.front() - lineWidth_ / 2), dot_.back() + lineWidth_ / 2});
    } else {
      for (const double r : dot_) pending_.push_back({dotCentre_, dotCentre_, r});
    }
    dot_.clear();
  }

  void stroke() {
    endDot();
    if (!rings_.empty()) {
      for (const Ring& r : rings_) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, r.centre.x, -r.centre.y, r.outer, 0, 2 * kPi);
        if (r.inner > 0) {
          cairo_new_sub_path(cr_);
          cairo_arc_negative(cr_, r.centre.x, -r.centre.y, r.inner, 2 * kPi, 0);
        }
      }
      cairo_fill(cr_);
      rings_.clear();
    }
    if (pending_.empty()) return;
    for (const Stroke& p : pending_) {
      if (p.radius < 0) {
        cairo_move_to(cr_, p.a.x, -p.a.y);
        cairo_line_to(cr_, p.b.x, -p.b.y);
      } else {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, p.a.x, -p.a.y, p.radius, 0, 2 * kPi);
      }
    }
    cairo_stroke(cr_);
    pending_.clear();
  }

  // A point beyond the reach of cairo's fixed-point numbers is off any page.
  bool onPaper(Point p) const { return std::fabs(p.x) < farthest_ && std::fabs(p.y) < farthest_; }

  cairo_t* cr_;
  bool mono_;
  double lineWidth_;
  double farthest_;
  bool dashed_ = false;
  std::vector<Stroke> pending_;
  std::vector<Ring> rings_;
  std::vector<double> dot_;  // the radii of the circles about dotCentre_
  Point dotCentre_;
  std::string shown_;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* call = static_cast<TwallPdfCall*>(closure);
  call->append(call->context, reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void take(void* reader, const char* bytes, std::size_t size) {
  static_cast<DxfPictureReader*>(reader)->write(bytes, size);
}

void say(TwallPdfCall* call, const std::string& line) {
  std::snprintf(call->message, sizeof call->message, "%s", line.c_str());
}

}  // namespace
}  // namespace twall

extern "C" int twallDrawPdfSheet(TwallPdfCall* call) {
  using namespace twall;
  call->message[0] = '\0';
  FcPattern* font = findSheetFont();
  if (font == nullptr) {
    say(call, std::string("the font ") + kSheetFont + " is not installed (Debian's " + kSheetFontPackage + ")");
    return kPdfNoFont;
  }
  PictureOutline outline;
  outline.box.any = call->any != 0;
  outline.box.minX = call->minX;
  outline.box.minY = call->minY;
  outline.box.maxX = call->maxX;
  outline.box.maxY = call->maxY;
  for (std::size_t i = 0; i < call->layerCount; ++i) {
    outline.layers.emplace_back(call->layers[i].bytes, call->layers[i].size);
  }

  const TwallPaper& paper = call->paper;
  const double pageWidth = paper.widthMm * kPointsPerMm;
  const double pageHeight = paper.heightMm * kPointsPerMm;
  const double unit = kPointsPerMm / paper.scale;  // points per millimetre of the drawing
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, call, pageWidth, pageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Twall");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "twall pdf");
  // The same inputs give the same file to the byte: no clock in it, as in
  // the model file.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "1970-01-01T00:00:00Z");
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
  const PictureBox& box = outline.box;
  const double middleX = box.any ? (box.minX + box.maxX) / 2 : 20000.0;
  const double middleY = box.any ? (box.minY + box.maxY) / 2 : 13750.0;
  cairo_translate(cr, pageWidth / 2, pageHeight / 2);
  cairo_scale(cr, unit, unit);
  cairo_translate(cr, -middleX, middleY);
  const double lineWidth = kPaperLineMm * paper.scale;
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // cairo's numbers hold a few million points; the page is a few thousand.
  const double farthest = 1e6 / unit;
  if (std::fabs(middleX) < farthest && std::fabs(middleY) < farthest) {
    PdfSheet sheet(cr, call->mono != 0, lineWidth, farthest);
    DxfPictureReader reader(outline, sheet);
    call->draw(call->source, &reader, take);
    reader.end();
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
