// The sheet read back from the DXF records, placed, dashed and coloured the
// way a CAD reader shows them: a reader of the drawing's bytes, so no
// picture of it can disagree with the file.
#include "output/dxf_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/cp932.h"
#include "output/number_format.h"

namespace twall {
namespace {

// ---- the lines of the file ----

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A real in a line of its own, in full generality; anything unreadable
// is 0.
double parseReal(std::string_view s) {
  s = trimBlanks(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0.0;
  if (!readLeadingReal(s, value) || !std::isfinite(value)) return 0.0;
  return value;
}

// The file read group by group: a code line, then its value line. The
// lines of a drawing are a few bytes long, so a number is read in the same
// pass that finds the end of its line, and no line is looked at twice.
class DxfCursor {
 public:
  explicit DxfCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool atEnd() const { return p_ >= end_; }
  const char* position() const { return p_; }

  // The code of the next group; -1 for a line that holds none.
  int code() {
    // Most codes are one or two digits on a line of their own.
    if (end_ - p_ >= 4 && isDigit(p_[0])) {
      if (p_[1] == '\r' && p_[2] == '\n') {
        const int code = p_[0] - '0';
        p_ += 3;
        return code;
      }
      if (isDigit(p_[1]) && p_[2] == '\r' && p_[3] == '\n') {
        const int code = (p_[0] - '0') * 10 + (p_[1] - '0');
        p_ += 4;
        return code;
      }
    }
    const char* p = skipBlanks(p_);
    const char* digits = p;
    int code = 0;
    while (p < end_ && *p >= '0' && *p <= '9' && p - digits < 9) code = code * 10 + (*p++ - '0');
    if (p > digits && endsLine(skipBlanks(p))) {
      p_ = skipBlanks(p);
      skipLineEnd();
      return code;
    }
    skipLine();
    return -1;
  }

  // A value line as it stands, without its line end.
  std::string_view text() {
    const char* begin = p_;
    while (p_ < end_ && *p_ != '\n') ++p_;
    const char* stop = p_;
    if (p_ < end_) ++p_;
    if (stop > begin && stop[-1] == '\r') --stop;
    return std::string_view(begin, static_cast<std::size_t>(stop - begin));
  }

  void skipLine() { text(); }

  // A value line read as a real. The drawing writes whole numbers, which
  // are read here directly; anything else goes the general way.
  double real() {
    // Most reals fill five places, right-aligned: blanks, a sign, digits.
    if (end_ - p_ >= 7 && p_[5] == '\r' && p_[6] == '\n' && isDigit(p_[4])) {
      int i = 0;
      while (i < 4 && p_[i] == ' ') ++i;
      const bool negative = p_[i] == '-';
      if (negative) ++i;
      long long whole = 0;
      bool digits = true;
      for (; i < 5; ++i) {
        digits = digits && isDigit(p_[i]);
        whole = whole * 10 + (p_[i] - '0');
      }
      if (digits) {
        p_ += 7;
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
      }
    }
    const char* p = skipBlanks(p_);
    const bool negative = p < end_ && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    long long whole = 0;
    while (p < end_ && *p >= '0' && *p <= '9' && p - digits < 15) whole = whole * 10 + (*p++ - '0');
    if (p > digits && endsLine(skipBlanks(p))) {
      p_ = skipBlanks(p);
      skipLineEnd();
      return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
    return parseReal(text());
  }

  // A value line read as an integer; 0 when it holds none that fits.
  int integer() {
    const double v = real();
    return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int>(v) : 0;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  const char* skipBlanks(const char* p) const {
    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
    return p;
  }
  bool endsLine(const char* p) const {
    return p == end_ || *p == '\n' || (*p == '\r' && (p + 1 == end_ || p[1] == '\n'));
  }
  void skipLineEnd() {
    if (p_ < end_ && *p_ == '\r') ++p_;
    if (p_ < end_ && *p_ == '\n') ++p_;
  }

  const char* p_;
  const char* end_;
};

// Names of layers and linetypes match whatever the case of their letters.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool nameBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// ---- one record ----

enum class Kind { Other, Section, EndSection, Linetype, Layer, Line, Circle, Text };

Kind kindOf(std::string_view type) {
  type = trimBlanks(type);
  if (type == "LINE") return Kind::Line;
  if (type == "CIRCLE") return Kind::Circle;
  if (type == "TEXT") return Kind::Text;
  if (type == "SECTION") return Kind::Section;
  if (type == "ENDSEC") return Kind::EndSection;
  if (type == "LTYPE") return Kind::Linetype;
  if (type == "LAYER") return Kind::Layer;
  return Kind::Other;
}

// The groups of one record that the picture needs. A LAYER record uses the
// name, colour and linetype; an LTYPE record the name, and its elements go
// to a pool of their own.
struct Record {
  Kind kind = Kind::Other;
  std::string_view name;      // 2
  std::string_view text;      // 1
  std::string_view layer;     // 8
  std::string_view linetype;  // 6
  bool hasLinetype = false;
  int colour = 256;  // 62; by layer when absent
  double x = 0.0, y = 0.0;    // 10, 20
  double x2 = 0.0, y2 = 0.0;  // 11, 21
  double size = 0.0;          // 40: text height, or radius
  double widthFactor = 1.0;   // 41
  double rotation = 0.0;      // 50
  double oblique = 0.0;       // 51
  double linetypeScale = 1.0; // 48
  int hAlign = 0;             // 72
  int vAlign = 0;             // 73

  // Field by field: quicker than a fresh record for the many short ones.
  void reset() {
    name = std::string_view();
    text = std::string_view();
    layer = std::string_view();
    linetype = std::string_view();
    hasLinetype = false;
    colour = 256;
    x = 0.0;
    y = 0.0;
    x2 = 0.0;
    y2 = 0.0;
    size = 0.0;
    widthFactor = 1.0;
    rotation = 0.0;
    oblique = 0.0;
    linetypeScale = 1.0;
    hAlign = 0;
    vAlign = 0;
  }
};

// The tables' entries outlive the piece of the file they were read from.
struct LayerEntry {
  std::string name;
  int colour = 7;
  std::string linetype;
};

struct LinetypeEntry {
  std::string name;
  std::size_t begin = 0;  // its elements in the pool
  std::size_t count = 0;
};

// ---- colours ----

// The DXF colour index: 1 to 6 the full red, yellow, green, cyan, blue
// and magenta, 8 and 9 greys, 10 to 249 as 24 hues 15 degrees apart in
// five shades, each full and pale, and 250 to 255 as greys. Black on the
// white sheet for 0 (by block), 7 (white on a dark screen) and any number
// outside the index.
std::uint32_t aciColour(int index) {
  constexpr std::uint32_t kFirst[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                      0x0000FF, 0xFF00FF, 0x000000, 0x808080, 0xC0C0C0};
  constexpr std::uint32_t kGreys[] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
  if (index >= 0 && index <= 9) return kFirst[index];
  if (index >= 250 && index <= 255) return kGreys[index - 250];
  if (index < 10 || index > 255) return 0x000000;
  constexpr int kShades[] = {255, 204, 153, 127, 76};
  const int hue = (index - 10) / 10;  // 15 degrees each
  const int shade = index % 10;
  const int high = kShades[shade / 2];
  const int low = shade % 2 == 1 ? high / 2 : 0;
  const int quarter = hue % 4;
  const int rise = low + (high - low) * quarter / 4;
  const int fall = low + (high - low) * (4 - quarter) / 4;
  int r = 0, g = 0, b = 0;
  switch (hue / 4) {
    case 0: r = high, g = rise, b = low; break;
    case 1: r = fall, g = high, b = low; break;
    case 2: r = low, g = high, b = rise; break;
    case 3: r = low, g = fall, b = high; break;
    case 4: r = rise, g = low, b = high; break;
    default: r = high, g = low, b = fall; break;
  }
  return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

}  // namespace

// ---- the picture ----

// One reading of the file, piece by piece. A record is read once all its
// lines are at hand: a record cut by the end of a piece is read again from
// its start with the next piece, and only its bytes are kept in between.
// Each group is read from its own two lines alone, so the pieces read as
// the whole file would.
class DxfPicture {
 public:
  // The outline: the box, and the layers the entities name; no sink.
  explicit DxfPicture(PictureOutline& outline) : outline_(&outline) {}
  // The picture, keeping only the layers the outline names.
  DxfPicture(const PictureOutline& outline, PictureSink& sink) : wanted_(&outline.layers), sink_(&sink) {}

  void write(std::string_view bytes) {
    if (carry_.empty()) {
      carry_.assign(bytes.substr(read(bytes, false)));
      return;
    }
    // A piece without a line end (a layer's long name cut in many) ends no
    // line of the open record: it is read once its line is whole.
    const bool endsLine = bytes.find('\n') != std::string_view::npos;
    carry_.append(bytes);
    if (endsLine) carry_.erase(0, read(carry_, false));
  }

  PictureBox end() {
    read(carry_, true);
    carry_.clear();
    PictureBox box;
    box.any = anyExtent_;
    box.minX = minX_;
    box.minY = minY_;
    box.maxX = maxX_;
    box.maxY = maxY_;
    if (sink_ != nullptr) sink_->end(box);
    return box;
  }

 private:
  // Reads the groups of text, the last piece when "last"; returns how many
  // of its bytes are done with.
  std::size_t read(std::string_view text, bool last) {
    // A group that starts before the last two lines has both its lines.
    std::size_t whole = text.size();
    if (!last) {
      const std::size_t lineEnd = text.rfind('\n');
      const std::size_t before = lineEnd == std::string_view::npos || lineEnd == 0
                                     ? std::string_view::npos
                                     : text.rfind('\n', lineEnd - 1);
      whole = before == std::string_view::npos ? 0 : before + 1;
    }
    DxfCursor cursor(text);
    const char* done = text.data();  // the bytes before it are read
    while (!cursor.atEnd()) {
      if (static_cast<std::size_t>(cursor.position() - text.data()) >= whole) break;
      const char* group = cursor.position();
      const int code = cursor.code();
      if (cursor.atEnd()) break;  // a code line without its value
      if (code == 0) {
        if (inRecord_) endRecord();
        record_.reset();
        record_.kind = kindOf(cursor.text());
        inRecord_ = true;
        elementsBegin_ = elements_.size();
        done = group;
      } else if (inRecord_) {
        take(code, cursor);
      } else {
        cursor.skipLine();
      }
    }
    if (last) {
      if (inRecord_) endRecord();
      inRecord_ = false;
      return text.size();
    }
    if (inRecord_) {
      // The open record waits for the rest of its lines.
      record_.reset();
      elements_.resize(elementsBegin_);
      inRecord_ = false;
    } else {
      done = cursor.position();
    }
    return static_cast<std::size_t>(done - text.data());
  }

  enum class Section { None, Tables, Entities, Other };

  void take(int code, DxfCursor& c) {
    Record& r = record_;
    switch (code) {
      case 1: r.text = c.text(); break;
      case 2: r.name = c.text(); break;
      case 6: r.linetype = trimBlanks(c.text()); r.hasLinetype = true; break;
      case 8: r.layer = c.text(); break;
      case 10: r.x = c.real(); break;
      case 20: r.y = c.real(); break;
      case 11: r.x2 = c.real(); break;
      case 21: r.y2 = c.real(); break;
      case 40: r.size = c.real(); break;
      case 41: r.widthFactor = c.real(); break;
      case 48: r.linetypeScale = c.real(); break;
      case 49:
        if (r.kind == Kind::Linetype) {
          elements_.push_back(c.real());
        } else {
          c.skipLine();
        }
        break;
      case 50: r.rotation = c.real(); break;
      case 51: r.oblique = c.real(); break;
      case 62: r.colour = c.integer(); break;
      case 72: r.hAlign = c.integer(); break;
      case 73: r.vAlign = c.integer(); break;
      default: c.skipLine(); break;
    }
  }

  void endRecord() {
    const Record& r = record_;
    switch (r.kind) {
      case Kind::Section: {
        const std::string_view name = trimBlanks(r.name);
        section_ = name == "TABLES" ? Section::Tables
                 : name == "ENTITIES" ? Section::Entities
                 : Section::Other;
        break;
      }
      case Kind::EndSection: section_ = Section::None; break;
      case Kind::Linetype:
        if (section_ == Section::Tables && sink_ != nullptr) {
          linetypes_.push_back({std::string(trimBlanks(r.name)), elementsBegin_, elements_.size() - elementsBegin_});
          styleKnown_ = false;
        }
        break;
      case Kind::Layer:
        if (section_ == Section::Tables && sink_ != nullptr && wanted(r.name)) {
          layers_.push_back({std::string(r.name), r.colour,
                             std::string(r.hasLinetype ? r.linetype : std::string_view("CONTINUOUS"))});
          layerIndexReady_ = false;
          styleKnown_ = false;
        }
        break;
      case Kind::Line: if (section_ == Section::Entities) line(); break;
      case Kind::Circle: if (section_ == Section::Entities) circle(); break;
      case Kind::Text: if (section_ == Section::Entities) text(); break;
      case Kind::Other: break;
    }
  }

  // ---- layers, linetypes and the style of like entities ----

  // Whether an entity of the outline is drawn on a layer of this name.
  bool wanted(std::string_view name) const {
    for (const std::string& w : *wanted_) {
      if (sameName(w, name)) return true;
    }
    return false;
  }

  // The first reading keeps the name of each layer the entities are drawn on.
  void noteLayer(std::string_view name) {
    std::vector<std::string>& names = outline_->layers;
    if (lastNoted_ < names.size() && names[lastNoted_] == name) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        lastNoted_ = i;
        return;
      }
    }
    lastNoted_ = names.size();
    names.emplace_back(name);
  }

  // The style of an entity: handed to the sink, or for the outline only the
  // name of its layer.
  void styleOf(const Record& r) {
    if (sink_ == nullptr) {
      noteLayer(r.layer);
    } else {
      useStyleOf(r);
    }
  }

  const LayerEntry* findLayer(std::string_view name) {
    if (!layerIndexReady_) {
      layerIndex_.resize(layers_.size());
      for (std::size_t i = 0; i < layers_.size(); ++i) layerIndex_[i] = static_cast<std::uint32_t>(i);
      // The first of two layers of one name is the one that counts.
      std::stable_sort(layerIndex_.begin(), layerIndex_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return nameBefore(layers_[a].name, layers_[b].name);
      });
      layerIndexReady_ = true;
    }
    const auto it = std::lower_bound(
        layerIndex_.begin(), layerIndex_.end(), name,
        [this](std::uint32_t i, std::string_view n) { return nameBefore(layers_[i].name, n); });
    if (it == layerIndex_.end() || !sameName(layers_[*it].name, name)) return nullptr;
    return &layers_[*it];
  }

  const LinetypeEntry* findLinetype(std::string_view name) const {
    for (const LinetypeEntry& t : linetypes_) {
      if (sameName(t.name, name)) return &t;
    }
    return nullptr;
  }

  // The layer, colour and linetype of the record: its own where it names
  // them, else its layer's.
  struct Style {
    std::string_view layer;
    std::uint32_t rgb = 0;
    const LinetypeEntry* linetype = nullptr;  // nullptr: drawn through
    double scale = 1.0;

    bool operator==(const Style& o) const {
      return rgb == o.rgb && linetype == o.linetype && (linetype == nullptr || scale == o.scale) &&
             layer == o.layer;
    }
  };

  // Entities come in runs of one layer, colour and linetype: when the
  // groups that decide the style are those of the record before, its style
  // is still the right one.
  void useStyleOf(const Record& r) {
    if (styleKnown_ && r.colour == lastColour_ && r.linetypeScale == lastScale_ &&
        r.hasLinetype == lastHasLinetype_ && r.layer == style_.layer &&
        (!r.hasLinetype || r.linetype == lastLinetype_)) {
      return;
    }
    useStyle(resolveStyle(r));
    lastColour_ = r.colour;
    lastScale_ = r.linetypeScale;
    lastHasLinetype_ = r.hasLinetype;
    lastLinetype_.assign(r.linetype);
  }

  Style resolveStyle(const Record& r) {
    const LayerEntry* layer = findLayer(r.layer);
    Style s;
    s.layer = r.layer;
    int colour = r.colour;
    if (colour == 256) {
      // A layer switched off carries its colour negated; any colour beyond
      // the palette draws black.
      colour = layer != nullptr ? static_cast<int>(std::min<long long>(
                                      std::llabs(static_cast<long long>(layer->colour)), 1000))
                                : 7;
    }
    s.rgb = aciColour(colour);
    std::string_view linetype = r.hasLinetype ? r.linetype : std::string_view("BYLAYER");
    if (sameName(linetype, "BYLAYER")) {
      linetype = layer != nullptr ? layer->linetype : std::string_view("CONTINUOUS");
    }
    if (!sameName(linetype, "BYBLOCK")) {
      const LinetypeEntry* t = findLinetype(linetype);
      if (t != nullptr && hasDashes(*t)) s.linetype = t;
    }
    s.scale = r.linetypeScale;
    return s;
  }

  bool hasDashes(const LinetypeEntry& t) const {
    bool gap = false;
    bool dash = false;
    for (std::size_t i = 0; i < t.count; ++i) {
      const double e = elements_[t.begin + i];
      if (e < 0) gap = true;
      if (e >= 0) dash = true;
    }
    return gap && dash;
  }

  // The dash pattern as dash, gap, dash, gap... A CAD reader draws each
  // element times the record's linetype scale, a positive one as a dash
  // and a negative one as a gap.
  void takeDashes(const LinetypeEntry& t, double scale) {
    dashCount_ = 0;
    for (std::size_t i = 0; i < t.count && dashCount_ < kMostDashes - 1; ++i) {
      const double e = elements_[t.begin + i];
      const bool dash = e >= 0;
      const double length = std::fabs(e) * std::fabs(scale);
      if (dashCount_ == 0 && !dash) dashes_[dashCount_++] = 0.0;  // a pattern opening with a gap
      if (dashCount_ > 0 && (dashCount_ % 2 == 1) == dash) {
        dashes_[dashCount_ - 1] += length;  // two dashes or two gaps in a row are one
      } else {
        dashes_[dashCount_++] = length;
      }
    }
    if (dashCount_ % 2 == 1) dashes_[dashCount_++] = 0.0;
  }

  void useStyle(const Style& s) {
    if (styleKnown_ && s == style_) return;
    style_ = s;
    // The record's bytes go with the piece of the file they came in.
    styleLayer_.assign(s.layer);
    style_.layer = styleLayer_;
    styleKnown_ = true;
    PictureStyle picture;
    picture.layer = s.layer;
    picture.rgb = s.rgb;
    if (s.linetype != nullptr) {
      takeDashes(*s.linetype, s.scale);
      picture.linetype = s.linetype->name;
      picture.dashes = dashes_;
      picture.dashCount = dashCount_;
    }
    sink_->style(picture);
  }

  // ---- extents ----

  void include(double x, double y) {
    if (!anyExtent_) {
      minX_ = maxX_ = x;
      minY_ = maxY_ = y;
      anyExtent_ = true;
      return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
  }

  // ---- the three entities ----

  void line() {
    const Record& r = record_;
    styleOf(r);
    if (sink_ != nullptr) sink_->line({r.x, r.y}, {r.x2, r.y2});
    include(r.x, r.y);
    include(r.x2, r.y2);
  }

  void circle() {
    const Record& r = record_;
    styleOf(r);
    const double radius = std::fabs(r.size);
    if (sink_ != nullptr) sink_->circle({r.x, r.y}, radius);
    include(r.x - radius, r.y - radius);
    include(r.x + radius, r.y + radius);
  }

  // A TEXT record as a CAD reader places it. With no alignment (72 and 73
  // both 0, as the drawing writes its texts) the text starts at the first
  // point on its baseline and the second point is not used; centred, right
  // and middle texts hang on the second point; aligned and fitted texts run
  // from the first point to the second. The height is that of a capital,
  // the width factor stretches the text sideways, the rotation turns it
  // about its point and the obliquing angle slants it.
  void text() {
    const Record& r = record_;
    styleOf(r);
    const bool fitted = (r.hAlign == 3 || r.hAlign == 5) && r.vAlign == 0;
    const bool atFirst = fitted || (r.hAlign == 0 && r.vAlign == 0);
    PictureText t;
    t.at = atFirst ? Point{r.x, r.y} : Point{r.x2, r.y2};
    t.height = std::max(r.size, 0.0);
    // In hundredths, which is finer than any printer draws a letter.
    t.fontSize = std::round(t.height / kSheetFontDigitHeight * 100) / 100;
    if (!std::isfinite(t.fontSize)) t.fontSize = 0.0;
    t.rotation = r.rotation;
    if (fitted) {
      const double length = std::hypot(r.x2 - r.x, r.y2 - r.y);
      if (length > 0 && std::isfinite(length)) {
        t.fittedLength = length;
        t.rotation = std::atan2(r.y2 - r.y, r.x2 - r.x) * 180.0 / kPi;
      }
    }
    t.widthFactor = fitted || r.widthFactor <= 0 ? 1.0 : r.widthFactor;
    t.oblique = std::clamp(r.oblique, -85.0, 85.0);
    const int h = fitted ? 0 : r.hAlign;
    t.anchor = h == 1 || h == 4 ? TextAnchor::Middle : h == 2 ? TextAnchor::End : TextAnchor::Start;
    // Bottom hangs the text's descenders on the point, middle the middle of
    // its digits, top their tops.
    const int v = h == 4 ? 2 : r.vAlign;
    t.baselineShift = v == 1   ? -std::round(t.fontSize * kSheetFontDescent * 100) / 100
                      : v == 2 ? t.height / 2
                      : v == 3 ? t.height
                               : 0.0;
    if (sink_ != nullptr) {
      t.text = textContent(r.text);
      sink_->text(t);
    }

    // Its box for the extents, a half-width character half the size of the
    // font, as the font sets it.
    const double width = t.fittedLength > 0 ? t.fittedLength
                                            : static_cast<double>(r.text.size()) * t.fontSize / 2 * t.widthFactor;
    const double left = t.anchor == TextAnchor::Middle ? -width / 2 : t.anchor == TextAnchor::End ? -width : 0.0;
    const double bottom = -t.baselineShift;
    const double c = std::cos(t.rotation * kPi / 180.0);
    const double s = std::sin(t.rotation * kPi / 180.0);
    for (const double u : {left, left + width}) {
      for (const double w : {bottom, bottom + t.height}) {
        include(t.at.x + u * c - w * s, t.at.y + u * s + w * c);
      }
    }
  }

  // The text of a TEXT record in UTF-8, with the reader's special codes:
  // %%c the diameter sign, %%d degrees, %%p plus-minus, %%% a percent sign;
  // %%u and %%o (underline and overline on and off) are dropped.
  std::string_view textContent(std::string_view bytes) {
    std::string_view text = bytes;
    if (!isAscii(bytes)) {
      decoded_.clear();
      appendUtf8FromCp932(decoded_, bytes);
      text = decoded_;
    }
    if (text.find("%%") == std::string_view::npos) return text;
    content_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%') {
        const char code = text[i + 2];
        const char* replacement = nullptr;
        switch (code) {
          case 'c': case 'C': replacement = "\xC3\x98"; break;
          case 'd': case 'D': replacement = "\xC2\xB0"; break;
          case 'p': case 'P': replacement = "\xC2\xB1"; break;
          case '%': replacement = "%"; break;
          case 'u': case 'U': case 'o': case 'O': replacement = ""; break;
          default: break;
        }
        if (replacement != nullptr) {
          content_ += replacement;
          i += 2;
          continue;
        }
      }
      content_ += text[i];
    }
    return content_;
  }

  static constexpr double kPi = 3.14159265358979323846;
  static constexpr std::size_t kMostDashes = 64;

  PictureOutline* outline_ = nullptr;
  const std::vector<std::string>* wanted_ = nullptr;
  PictureSink* sink_ = nullptr;
  std::size_t lastNoted_ = 0;  // the outline's layer the last entity was on
  std::string carry_;          // the open record's bytes, cut by the end of a piece
  bool inRecord_ = false;
  Record record_;
  Section section_ = Section::None;

  std::vector<double> elements_;  // the elements of every linetype, in turn
  std::size_t elementsBegin_ = 0;
  std::vector<LinetypeEntry> linetypes_;
  std::vector<LayerEntry> layers_;
  std::vector<std::uint32_t> layerIndex_;  // layers_ by name
  bool layerIndexReady_ = false;
  // The groups of the last record that decided its style.
  int lastColour_ = 0;
  double lastScale_ = 1.0;
  bool lastHasLinetype_ = false;
  std::string lastLinetype_;

  Style style_;
  std::string styleLayer_;  // style_.layer
  bool styleKnown_ = false;  // style_ is the sink's, and still the tables'
  double dashes_[kMostDashes];
  std::size_t dashCount_ = 0;
  std::string decoded_;
  std::string content_;

  bool anyExtent_ = false;
  double minX_ = 0.0, minY_ = 0.0, maxX_ = 0.0, maxY_ = 0.0;
};

DxfPictureReader::DxfPictureReader(PictureOutline& outline)
    : picture_(std::make_unique<DxfPicture>(outline)), outline_(&outline) {}

DxfPictureReader::DxfPictureReader(const PictureOutline& outline, PictureSink& sink)
    : picture_(std::make_unique<DxfPicture>(outline, sink)) {}

DxfPictureReader::~DxfPictureReader() = default;

void DxfPictureReader::write(const char* data, std::size_t size) {
  picture_->write(std::string_view(data, size));
}

void DxfPictureReader::end() {
  const PictureBox box = picture_->end();
  if (outline_ != nullptr) outline_->box = box;
}

PictureOutline outlineDxfPicture(std::string_view dxf) {
  PictureOutline outline;
  DxfPictureReader reader(outline);
  reader.write(dxf.data(), dxf.size());
  reader.end();
  return outline;
}

void readDxfPicture(std::string_view dxf, const PictureOutline& outline, PictureSink& sink) {
  DxfPictureReader reader(outline, sink);
  reader.write(dxf.data(), dxf.size());
  reader.end();
}

void readDxfPicture(std::string_view dxf, PictureSink& sink) {
  readDxfPicture(dxf, outlineDxfPicture(dxf), sink);
}

}  // namespace twall
