/*
 * Appends strings and numbers to a caller's JSON text without clearing it. Strings are walked byte
 * by byte: ASCII is escaped or copied, and anything higher is copied only as a whole sequence that
 * the UTF-8 check has measured.
 */
#include "output/json.h"

#include <cmath>

#include "output/number_format.h"

namespace twall {

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char b = byte(0);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  // The range of the second byte, narrower after E0, ED, F0 and F4.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 are left out: they could only spell ASCII in two bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    // E0 9F BF would be U+07FF, which fits in two bytes.
    if (b == 0xE0) low = 0xA0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the reads below, which do not check the end themselves.
  if (text.size() - at < n) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return n;
}

void appendJsonString(std::string& out, std::string_view utf8) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else if (u < 0x80) {
          out += c;
        } else if (const std::size_t n = utf8SequenceLength(utf8, i)) {
          out.append(utf8.substr(i, n));
          i += n;
          // Skips the single step at the loop's end, as i is already past the sequence.
          continue;
        } else {
          // Only one byte is given up, so E3 81 before a quote yields two replacements and the
          // quote is still escaped.
          out += "\xEF\xBF\xBD";
        }
    }
    ++i;
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    // NaN is tested first, since it fails value < 0 and would pass for "inf".
    appendJsonString(out, std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    return;
  }
  char buf[32];
  out.append(buf, formatShortest(buf, value));
}

}  // namespace twall
