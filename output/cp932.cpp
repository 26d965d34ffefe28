/*
 * Converts UTF-8 to cp932 and back by looking characters up in two tables, and UTF-16 units to
 * UTF-8 by arithmetic. One lenient loop feeds the appending, buffer-writing and measuring
 * functions, so a measured length equals the bytes written; what it cannot convert becomes "?".
 * utf8ToCp932 takes a strict path of its own and gives up at the first bad sequence or character
 * without a code. Reading cp932 does not fail: bytes without an entry become U+FFFD. No state is
 * kept between calls.
 */
#include "output/cp932.h"

#include <algorithm>
#include <cstdint>

namespace twall {
namespace {

struct Cp932Pair {
  std::uint16_t key;
  std::uint16_t value;
};

// kCp932ToUnicode and kUnicodeToCp932: the whole code page, both ways.
#include "output/cp932_table.inc"

// The table must be sorted by rising key, or the binary search misses entries. The key stays 32
// bits wide in the comparison, so a code point past U+FFFF finds nothing instead of matching by
// its low 16 bits.
template <std::size_t N>
const Cp932Pair* findPair(const Cp932Pair (&table)[N], char32_t key) {
  const Cp932Pair* end = table + N;
  const Cp932Pair* it = std::lower_bound(
      table, end, key, [](const Cp932Pair& p, char32_t k) { return p.key < k; });
  return it != end && it->key == key ? it : nullptr;
}

// As the converter has always read UTF-8: a sequence cut short is one
// failure, and overlong forms are taken at their value.
bool decodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (b0 < 0x80) {
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    extra = 1;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    extra = 2;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    extra = 3;
  } else {
    ++i;
    return false;
  }
  // The lead byte is used up even if the sequence then fails, so the callers' loops always move
  // on. A byte that breaks the sequence is left for the next call: E3 41 gives one failure and
  // then "A".
  ++i;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    ++i;
  }
  return true;
}

// Well-formed UTF-8 only: no overlong form, no surrogate, nothing past
// U+10FFFF.
bool decodeUtf8Strictly(std::string_view s, std::size_t& i, char32_t& cp) {
  const std::size_t start = i;
  if (!decodeUtf8(s, i, cp)) return false;
  const std::size_t length = i - start;
  // The smallest code point that needs this many bytes. C1 81 decodes to 0x41 with length 2, and
  // 0x41 is below 0x80, so it is refused as overlong.
  const char32_t least = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  return cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void appendCode(std::string& out, std::uint16_t code) {
  if (code >= 0x100) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// Writes at most three bytes, so c must be below 0x10000; the 16-bit table values and U+FFFD keep
// to that.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The gap between the two ranges holds the half-width katakana, 0xA1 to 0xDF, which take one byte
// each.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string toCp932(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  appendCp932(out, utf8);
  return out;
}

// The drawing's conversion, for every sink of bytes: put(byte) for each.
template <typename Put>
void convertToCp932(std::string_view utf8, Put put) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!decodeUtf8(utf8, i, cp)) {
      put('?');
      continue;
    }
    if (cp < 0x80) {
      put(static_cast<char>(cp));
      continue;
    }
    const Cp932Pair* pair = findPair(kUnicodeToCp932, cp);
    if (pair == nullptr) {
      put('?');
    } else {
      if (pair->value >= 0x100) put(static_cast<char>(pair->value >> 8));
      put(static_cast<char>(pair->value & 0xFF));
    }
  }
}

void appendCp932(std::string& out, std::string_view utf8) {
  convertToCp932(utf8, [&out](char c) { out += c; });
}

char* writeCp932(char* out, std::string_view utf8) {
  // out is captured by reference, so the pointer returned below has moved past the last byte
  // written.
  convertToCp932(utf8, [&out](char c) { *out++ = c; });
  return out;
}

std::size_t cp932Length(std::string_view utf8) {
  std::size_t length = 0;
  convertToCp932(utf8, [&length](char) { ++length; });
  return length;
}

std::string knownCharacters() {
  std::string out;
  for (const Cp932Pair& p : kUnicodeToCp932) {
    if (p.key >= 0x80) appendUtf8(out, p.key);
  }
  return out;
}

bool utf8ToCp932(std::string_view utf8, std::string& out) {
  // Emptied before the text is read, so utf8 must not be a view into out.
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!decodeUtf8Strictly(utf8, i, cp)) return false;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const Cp932Pair* pair = findPair(kUnicodeToCp932, cp);
    if (pair == nullptr) return false;
    appendCode(out, pair->value);
  }
  return true;
}

void appendUtf8FromCp932(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (i + 1 < bytes.size() && isLeadByte(b) && isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      if (const Cp932Pair* pair = findPair(kCp932ToUnicode, static_cast<char32_t>(b << 8 | trail))) {
        appendUtf8(out, pair->value);
        i += 2;
        continue;
      }
      // An empty cell of the code page: both bytes are lost, unless the
      // second is ASCII, which stands for itself.
      appendUtf8(out, kReplacement);
      i += trail < 0x80 ? 1 : 2;
      continue;
    }
    // Reached by one-byte codes, and by a lead byte at the end of the text or before an impossible
    // trail byte; only this byte is used up.
    const Cp932Pair* pair = findPair(kCp932ToUnicode, b);
    appendUtf8(out, pair != nullptr ? pair->value : kReplacement);
    ++i;
  }
}

std::string cp932ToUtf8(std::string_view bytes) {
  std::string out;
  // A two-byte code becomes at most three bytes of UTF-8, hence the half more. Half-width katakana
  // go from one byte to three, and the string then grows as needed.
  out.reserve(bytes.size() + bytes.size() / 2);
  appendUtf8FromCp932(out, bytes);
  return out;
}

bool utf16UnitsToUtf8(std::string_view bytes, bool little, std::string& out) {
  out.clear();
  if (bytes.size() % 2 != 0) return false;
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return little ? char32_t(a | b << 8) : char32_t(a << 8 | b);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // Zero stands for a missing second unit and fails the range test below, so a high surrogate
      // at the end of the text is refused.
      const char32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // D842 DFB7 gives 0x10000 + 0x10800 + 0x3B7 = 0x20BB7.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return true;
}

}  // namespace twall
