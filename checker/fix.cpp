#include "checker/fix.h"

#include <algorithm>

#include "design/design_fields.h"
#include "design/wall_design.h"
#include "output/cp932.h"
#include "output/json.h"

namespace twall {

LineIndex::LineIndex(std::string_view text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool crAlone = text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n');
    if (text[i] == '\n' || crAlone) starts_.push_back(i + 1);
  }
}

int LineIndex::line(std::size_t offset) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                          starts_.begin());
}

int LineIndex::column(std::size_t offset) const {
  return static_cast<int>(offset - starts_[static_cast<std::size_t>(line(offset) - 1)]) + 1;
}

std::size_t LineIndex::lineStart(int line) const {
  return starts_[static_cast<std::size_t>(std::clamp(line, 1, lineCount()) - 1)];
}

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// What each pair of a lead and a trail byte is, looked up once for the
// whole code page, so that a file of millions of full-width digits is not
// converted character by character: a cell the code page leaves empty, a
// character with no half-width form, or one of the full-width forms of a
// number's characters, with the ASCII character it stands for and its
// UTF-8 for the notes.
constexpr unsigned char kNoCharacter = 0;
constexpr unsigned char kNoHalfWidth = 1;
constexpr unsigned char kFirstFullWidth = 2;

struct FullWidth {
  char ascii = '\0';
  std::string utf8;
};

struct CodePage {
  std::vector<unsigned char> kinds;  // of each pair, lead << 8 | trail
  std::vector<FullWidth> fullWidth;  // from kFirstFullWidth on
};

const CodePage& codePage() {
  static const CodePage page = [] {
    CodePage p;
    p.kinds.assign(std::size_t{1} << 16, kNoCharacter);
    for (unsigned l = 0x81; l <= 0xFC; ++l) {
      if (!isLead(static_cast<unsigned char>(l))) continue;
      for (unsigned t = 0x40; t <= 0xFC; ++t) {
        if (!isTrail(static_cast<unsigned char>(t))) continue;
        const char pair[2] = {static_cast<char>(l), static_cast<char>(t)};
        std::string utf8 = cp932ToUtf8(std::string_view(pair, 2));
        if (utf8 == kReplacement) continue;
        const char ascii = halfWidthOf(utf8);
        unsigned char& kind = p.kinds[l << 8 | t];
        kind = kNoHalfWidth;
        if (ascii == '\0') continue;
        kind = static_cast<unsigned char>(kFirstFullWidth + p.fullWidth.size());
        p.fullWidth.push_back({ascii, std::move(utf8)});
      }
    }
    return p;
  }();
  return page;
}

// The kind of the pair of bytes at "at": kNoCharacter where they begin
// none (a byte that is not a lead byte included).
unsigned char pairKindAt(std::string_view bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return kNoCharacter;
  const auto lead = static_cast<unsigned char>(bytes[at]);
  const auto trail = static_cast<unsigned char>(bytes[at + 1]);
  return codePage().kinds[std::size_t{lead} << 8 | trail];
}

// The length of the cp932 character at "at", 0 when the bytes there begin
// none.
std::size_t cp932Length(std::string_view bytes, std::size_t at) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) return 1;
  return pairKindAt(bytes, at) != kNoCharacter ? 2 : 0;
}

// The full-width form of a number's character that the cp932 character at
// "at" is, nullptr for any other (ASCII included); with the length the
// character takes in the file (1 for a byte that begins none).
const FullWidth* fullWidthAt(std::string_view bytes, std::size_t at, std::size_t& length) {
  length = 1;
  if (static_cast<unsigned char>(bytes[at]) < 0x80) return nullptr;
  const unsigned char kind = pairKindAt(bytes, at);  // none after a half-width katakana
  if (kind == kNoCharacter) return nullptr;
  length = 2;
  return kind >= kFirstFullWidth ? &codePage().fullWidth[kind - kFirstFullWidth] : nullptr;
}

// The ASCII character that the cp932 character at "at" stands for in its
// full-width form, '\0' for any other; with its length in the file.
char halfWidthAt(std::string_view bytes, std::size_t at, std::size_t& length) {
  const FullWidth* wide = fullWidthAt(bytes, at, length);
  return wide != nullptr ? wide->ascii : '\0';
}

TypedCharacter cp932CharacterAt(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return {};
  const std::size_t n = cp932Length(bytes, at);
  if (n == 0) return {std::string(bytes.substr(at, 1)), 1};
  return {cp932ToUtf8(bytes.substr(at, n)), n};
}

// UTF-16 text, by its mark or by the zero bytes of its ASCII, as UTF-8.
bool utf16ToUtf8(std::string_view bytes, std::string& out) {
  bool little = true;
  std::size_t at = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    little = false;
    at = 2;
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
             static_cast<unsigned char>(bytes[1]) == 0xFE) {
    at = 2;
  } else {
    little = bytes.size() >= 2 && bytes[1] == '\0';
  }
  return utf16UnitsToUtf8(bytes.substr(at), little, out);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool partOfNumber(char c) {
  return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

bool endsLine(std::string_view text, std::size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

// The characters a number's line may be typed with in full-width forms.
constexpr char kNumberCharacters[] = "0123456789+-.,eE ";

// One file being mended: its text as cp932, and the notes of what was done.
// The lines are mended one after the other, each note placed on the line
// being mended.
class FileFixer {
 public:
  FileFixer(InputFile file, std::vector<Finding>& out) : file_(file), out_(out) {}

  // The mended bytes, or the original ones when the file cannot be mended
  // with certainty.
  std::string run(std::string_view original) {
    std::string converted;
    std::string_view text = original;
    if (looksUtf16(text)) {
      std::string utf8;
      if (!utf16ToUtf8(text, utf8)) return leave(MessageKey::NotFixedUtf16, original);
      if (utf8.compare(0, 3, kUtf8Mark) == 0) utf8.erase(0, 3);
      if (!utf8ToCp932(utf8, converted)) return leave(MessageKey::NotFixedUtf16, original);
      text = converted;
      note(0, MessageKey::FixedUtf16, {});
    } else {
      if (text.compare(0, 3, kUtf8Mark) == 0) {
        note(0, MessageKey::FixedBom, {});
        text.remove_prefix(3);
      }
      if (looksUtf8(text)) {
        if (!utf8ToCp932(text, converted)) return leave(MessageKey::NotFixedUtf8, original);
        text = converted;
        note(0, MessageKey::FixedUtf8, {});
      } else if (firstNonCp932(text) != std::string::npos) {
        return leave(MessageKey::NotFixedEncoding, original);
      }
    }
    return file_ == InputFile::Design ? wholeNumbers(designCharacters(text))
                                      : layerCharacters(text);
  }

 private:
  // A note at "at", which is on the line being mended.
  void note(std::size_t at, MessageKey key, MessageValues values) {
    Finding f;
    f.file = file_;
    f.line = line_;
    f.column = static_cast<int>(at - lineStart_) + 1;
    f.severity = messageSeverity(key);
    f.code = "fix";
    f.key = key;
    f.values = std::move(values);
    out_.push_back(std::move(f));
  }

  // Makes the line of "at" the line being mended.
  void placeAt(std::string_view text, std::size_t at) {
    line_ = 1;
    lineStart_ = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if (endsLine(text, i)) {
        ++line_;
        lineStart_ = i + 1;
      }
    }
  }

  // Copies the line ends from "at" to out; returns where the next line
  // begins, which is then the line being mended.
  std::size_t lineEnds(std::string_view text, std::size_t at, std::string& out) {
    while (at < text.size() && isLineEnd(text[at])) {
      if (endsLine(text, at)) ++line_;
      out += text[at++];
    }
    lineStart_ = at;
    return at;
  }

  std::string leave(MessageKey key, std::string_view original) {
    Finding f;
    f.file = file_;
    f.severity = messageSeverity(key);
    f.code = "fix";
    f.key = key;
    out_.push_back(std::move(f));
    return std::string(original);
  }

  // The full-width form at "at" of one of the characters "allowed" lists,
  // nullptr when there is none; with its length in the file.
  static const FullWidth* allowedAt(std::string_view text, std::size_t at,
                                    std::string_view allowed, std::size_t& length) {
    const FullWidth* wide = fullWidthAt(text, at, length);
    if (wide == nullptr) return nullptr;
    for (char c : allowed) {
      if (c == wide->ascii) return wide;
    }
    return nullptr;
  }

  // The character at "at" put to its half-width form, noted; false when it
  // has none of the kinds "allowed" lists. A full-width blank is put alone;
  // any other character with the full-width characters that follow it, a
  // run that is one change ("２８００" to 2800). "length" is that of what
  // was put.
  bool halfWidth(std::string_view text, std::size_t at, std::string_view allowed, std::string& out,
                 std::size_t& length) {
    const FullWidth* wide = allowedAt(text, at, allowed, length);
    if (wide == nullptr) return false;
    if (wide->ascii == ' ') {
      out += ' ';
      note(at, MessageKey::FixedFullWidthBlank, {});
      runEnd_ = at + length;
      return true;
    }
    // The run, measured first to make room for it at once: it may be
    // millions of digits.
    std::size_t end = at, characters = 0, typedBytes = 0;
    for (std::size_t n = 0; end < text.size(); end += n) {
      const FullWidth* next = allowedAt(text, end, allowed, n);
      if (next == nullptr || next->ascii == ' ') break;
      ++characters;
      typedBytes += next->utf8.size();
    }
    if (!(runEnd_ == at && !out_.empty() && out_.back().key == MessageKey::FixedFullWidth)) {
      note(at, MessageKey::FixedFullWidth,
           {{"char", MessageValue::plain("")}, {"ascii", MessageValue::plain("")}});
    }
    std::string& typed = out_.back().values[0].second.text;
    std::string& ascii = out_.back().values[1].second.text;
    std::size_t typedAt = typed.size(), asciiAt = ascii.size(), outAt = out.size();
    typed.resize(typedAt + typedBytes);
    ascii.resize(asciiAt + characters);
    out.resize(outAt + characters);
    for (std::size_t next = at, n = 0; next < end; next += n) {
      const FullWidth* c = fullWidthAt(text, next, n);
      for (char b : c->utf8) typed[typedAt++] = b;
      ascii[asciiAt++] = c->ascii;
      out[outAt++] = c->ascii;
    }
    length = end - at;
    runEnd_ = end;
    return true;
  }

  // The byte that the character at "at" of a number's line becomes.
  static char numberByte(std::string_view text, std::size_t at, std::size_t& length) {
    length = 1;
    if (static_cast<unsigned char>(text[at]) < 0x80) return text[at];
    const char ascii = halfWidthAt(text, at, length);
    const bool allowed = std::string_view(kNumberCharacters).find(ascii) != std::string_view::npos;
    return ascii != '\0' && allowed ? ascii : text[at];
  }

  // Whether the characters of the line from "at" on are blanks and then a
  // comma, once in their half-width forms.
  static bool commaAfterBlanks(std::string_view line, std::size_t at) {
    std::size_t length = 1;
    char c = '\0';
    while (at < line.size() && isBlank(c = numberByte(line, at, length))) at += length;
    return at < line.size() && c == ',';
  }

  // Lines of numbers, commas and blanks, typed partly in full-width forms,
  // put in half-width forms; a blank between a number and its comma
  // removed. A line that holds anything else (a note) stays. The blanks
  // removed are told after the characters of their line.
  std::string designCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::vector<std::size_t> blanksRemoved;  // of the line, where each run of them began
    std::size_t at = lineEnds(text, 0, out);
    while (at < text.size()) {
      std::size_t end = at;
      while (end < text.size() && !isLineEnd(text[end])) ++end;
      const std::string_view line(text.data() + at, end - at);
      if (numericLine(line)) {
        const std::size_t first = out.size();
        bool removing = false;
        for (std::size_t i = 0; i < line.size();) {
          // Digits, signs, points and commas as they are, at once.
          std::size_t plain = i;
          while (plain < line.size() && static_cast<unsigned char>(line[plain]) < 0x80 &&
                 !isBlank(line[plain])) {
            ++plain;
          }
          if (plain > i) {
            out.append(line.substr(i, plain - i));
            removing = false;
            i = plain;
            continue;
          }
          std::size_t length = 1;
          const std::size_t before = out.size();
          if (!(static_cast<unsigned char>(line[i]) >= 0x80 &&
                halfWidth(text, at + i, kNumberCharacters, out, length))) {
            out += line[i];
          }
          // Where a number is followed by blanks and a comma, the blanks go.
          if (!isBlank(out.back())) {
            removing = false;
          } else if (!removing && before > first &&
                     (isDigit(out[before - 1]) || out[before - 1] == '.') &&
                     commaAfterBlanks(line, i + length)) {
            removing = true;
            blanksRemoved.push_back(at + i);
          }
          if (removing) out.resize(before);
          i += length;
        }
        for (std::size_t blank : blanksRemoved) note(blank, MessageKey::FixedBlankBeforeComma, {});
        blanksRemoved.clear();
      } else {
        out.append(line);
      }
      at = lineEnds(text, end, out);
    }
    return out;
  }

  static bool numericLine(std::string_view line) {
    bool digit = false;
    for (std::size_t i = 0; i < line.size();) {
      std::size_t length = 1;
      const char ascii = static_cast<unsigned char>(line[i]) < 0x80 ? line[i]
                                                                     : halfWidthAt(line, i, length);
      if (!(partOfNumber(ascii) || ascii == ',' || isBlank(ascii))) return false;
      digit = digit || isDigit(ascii);
      i += length;
    }
    return digit;
  }

  // A whole number written with a point and zeros ("4.0" for a count, "5."
  // for a zone count) has one meaning: the point and the zeros go. Only
  // the first place where reading stops is taken each time; what stops
  // after it may follow from it. Placed in the text as the characters'
  // mending left it.
  std::string wholeNumbers(std::string text) {
    if (text.find('.') == std::string::npos) return text;  // and so no number with a point
    for (int guard = 0; guard < kDesignFieldCount; ++guard) {
      DesignReading reading;
      readDesign(text, &reading);
      if (reading.stops.empty()) break;
      const DesignReading::Stop& stop = reading.stops.front();
      const int previous = stop.field - 1;
      if (previous < 0 || !designFields()[static_cast<std::size_t>(previous)].integer) break;
      const DesignReading::Value& v = reading.values[static_cast<std::size_t>(previous)];
      if (!v.read || v.offset + v.length != stop.at || stop.at >= text.size() ||
          text[stop.at] != '.') {
        break;
      }
      std::size_t end = stop.at + 1;
      while (end < text.size() && text[end] == '0') ++end;
      if (end < text.size() && text[end] != ',' && !isBlank(text[end]) && !isLineEnd(text[end])) {
        break;
      }
      placeAt(text, stop.at);
      note(stop.at, MessageKey::FixedWholeNumber,
           {{"written", MessageValue::plain(text.substr(v.offset, end - v.offset))},
            {"fixed", MessageValue::plain(text.substr(v.offset, v.length))}});
      text.erase(stop.at, end - stop.at);
    }
    return text;
  }

  // The count's line and the first three fields of each layer's line, put
  // in half-width form, with full-width blanks between them; the layer name
  // and what follows it stay as they are.
  std::string layerCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool countSeen = false;
    std::size_t at = lineEnds(text, 0, out);
    while (at < text.size()) {
      std::size_t end = at;
      while (end < text.size() && !isLineEnd(text[end])) ++end;
      const std::string_view line(text.data() + at, end - at);
      bool blank = true;
      for (char c : line) blank = blank && isBlank(c);
      const int numeric = blank ? 0 : (countSeen ? 3 : 1);
      if (!blank) countSeen = true;
      int field = 0;
      bool inField = false;
      std::size_t i = 0;
      while (i < line.size()) {
        if (isBlank(line[i])) {
          inField = false;
          out += line[i++];
          continue;
        }
        std::size_t length = 1;
        const char ascii = halfWidthAt(text, at + i, length);
        const std::size_t characterLength = length;
        // A full-width blank before the name separates two fields.
        if (ascii == ' ' && halfWidth(text, at + i, " ", out, length)) {
          inField = false;
          i += length;
          continue;
        }
        if (!inField) {
          ++field;
          inField = true;
          if (field > numeric) break;
        }
        if (!(characterLength == 2 && halfWidth(text, at + i, "0123456789+-.eE", out, length))) {
          out.append(line.substr(i, characterLength));
        }
        i += length;
      }
      out.append(line.substr(i));
      at = lineEnds(text, end, out);
    }
    return out;
  }

  InputFile file_;
  std::vector<Finding>& out_;
  int line_ = 1;               // the line being mended
  std::size_t lineStart_ = 0;  // and where it begins
  std::size_t runEnd_ = std::string::npos;  // just past the last full-width character mended
};

}  // namespace

bool looksUtf16(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
  // Without a mark: the ASCII of the file with a zero byte beside each
  // character, all through its first lines.
  const std::size_t n = std::min<std::size_t>(bytes.size() & ~static_cast<std::size_t>(1), 128);
  if (n < 4) return false;
  bool little = true, big = true;
  for (std::size_t i = 0; i < n; i += 2) {
    little = little && bytes[i] != '\0' && bytes[i + 1] == '\0';
    big = big && bytes[i] == '\0' && bytes[i + 1] != '\0';
  }
  return little || big;
}

std::size_t firstNonCp932(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = cp932Length(bytes, i);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

std::size_t firstNonUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8SequenceLength(bytes, i);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

bool isUtf8(std::string_view bytes) { return firstNonUtf8(bytes) == std::string_view::npos; }

bool looksUtf8(std::string_view bytes) {
  // A character of three bytes or more: Japanese text is, and the rare
  // cp932 pairs that read as UTF-8 mostly read as two-byte letters.
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }) &&
         isUtf8(bytes);
}

TypedCharacter typedCharacterAt(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return {};
  const std::size_t n = utf8SequenceLength(bytes, at);
  if (n > 1) return {std::string(bytes.substr(at, n)), n};
  if (n == 1) return {std::string(bytes.substr(at, 1)), 1};
  return cp932CharacterAt(bytes, at);
}

char halfWidthOf(std::string_view utf8) {
  if (utf8 == "\xE3\x80\x80") return ' ';  // the full-width blank
  if (utf8 == "\xE3\x80\x81") return ',';  // 、
  if (utf8.size() != 3 || static_cast<unsigned char>(utf8[0]) != 0xEF) return '\0';
  const unsigned cp = ((static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12) |
                      ((static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
  if (cp < 0xFF01 || cp > 0xFF5E) return '\0';
  const char ascii = static_cast<char>(cp - 0xFEE0);
  return partOfNumber(ascii) || ascii == ',' ? ascii : '\0';
}

FixedInputs fixInputs(std::string_view design, std::string_view layers) {
  FixedInputs fixed;
  fixed.design = FileFixer(InputFile::Design, fixed.fixes).run(design);
  fixed.layers = FileFixer(InputFile::Layers, fixed.fixes).run(layers);
  return fixed;
}

}  // namespace twall
