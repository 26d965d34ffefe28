// The design's values numbered in file order, which of them the drawing
// uses, and the places and characters of a file the findings point at.
#include "checker/parts.h"

#include <cmath>
#include <cstdio>

#include "checker/fix.h"
#include "output/number_format.h"

namespace twall {
namespace checking {

// ---- the values of the design file, numbered in file order ----

const DesignField& fieldAt(int field) { return designFields()[static_cast<std::size_t>(field)]; }

bool usedByDrawing(int field) {
  const DesignField& f = fieldAt(field);
  switch (f.kind) {
    case DesignField::Kind::Header: return true;
    // Of the tie line only the S2 diameter shows, on the section's tie marks:
    // S1 is always D13 and its count is taken from the drawing.
    case DesignField::Kind::Tie: return field == kFirstTieField + 1;
    case DesignField::Kind::ZoneCount: return kUse[f.group].zoneCount;
    case DesignField::Kind::Diameter: return (kUse[f.group].diameters >> f.zone) & 1u;
    case DesignField::Kind::Pitch: return (kUse[f.group].pitches >> f.zone) & 1u;
    case DesignField::Kind::Count: return (kUse[f.group].counts >> f.zone) & 1u;
  }
  return false;
}

// The last value of the line (of the 50-line layout) that holds "field".
int lineEndField(int field) {
  int last = field;
  while (last + 1 < kDesignFieldCount && fieldAt(last + 1).line == fieldAt(field).line) ++last;
  return last;
}

bool firstOfLine(int field) { return field == 0 || fieldAt(field - 1).line != fieldAt(field).line; }

// ---- places and characters of a file ----

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool restOfLineBlank(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at >= text.size() || text[at] == '\r' || text[at] == '\n';
}

bool restOfFileBlank(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at >= text.size();
}

std::size_t nextNonSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// Whether a number (that then did not fit) begins at "at".
bool numberStartsAt(std::string_view text, std::size_t at) {
  std::size_t i = at;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && isDigit(text[i]);
}

std::string numberRunAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && end - at < 40 &&
         (isDigit(text[end]) || text[end] == '+' || text[end] == '-' || text[end] == '.' ||
          text[end] == 'e' || text[end] == 'E')) {
    ++end;
  }
  return std::string(text.substr(at, end - at));
}

// The character at "at" as it looks, in UTF-8 (a cp932 pair converted),
// a single byte that begins none, or "" at the end of the file.
std::string characterAt(std::string_view text, std::size_t at) {
  return typedCharacterAt(text, at).utf8;
}

std::string hexByte(unsigned char b) {
  const char digits[] = "0123456789ABCDEF";
  return {digits[b >> 4], digits[b & 15]};
}

// A computed length for a message: whole numbers without decimals, others
// to a thousandth of a millimetre.
std::string numberText(double v) {
  if (std::isfinite(v) && std::fabs(v) < 1e15) v = std::round(v * 1000.0) / 1000.0;
  if (v == 0) return "0";
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  char buf[40];
  return std::string(buf, formatShortest(buf, v));
}

// A value as JSON writes it: the shortest text that reads back the same.
std::string jsonNumber(double v) {
  char buf[40];
  return std::string(buf, formatShortest(buf, v));
}

}  // namespace checking

}  // namespace twall
