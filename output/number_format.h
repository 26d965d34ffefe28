#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace twall {

// Every number the program writes goes through here. A real is first
// expanded to 17 significant decimal digits; that expansion is then rounded
// on its first dropped digit, halves away from zero. Digits past the
// seventeenth print as zeros, and a negative value keeps its minus sign even
// when it rounds to zero ("-0").
void appendFixed(std::string& out, double value, int width, int precision);
// The same by the 17-digit expansion alone, which every quicker path must match.
void appendFixedExpanded(std::string& out, double value, int width, int precision);

// "%W.0f" by the same rule, written at out (room for 32 bytes, W at most 24)
// for the values whose rounding the 17-digit expansion cannot change: whole
// numbers, exact halves, and values clear of a half. Returns the end of the
// text, or nullptr for a value that needs appendFixed.
char* formatWholeQuick(char* out, double value, int width);

// "%d" of an integer, written at out (room for 21 bytes); returns the end.
char* formatInteger(char* out, long long value);

// The shortest text that reads back as the same double, plain or with an
// exponent, whichever is shorter (as std::to_chars writes it), at out
// (room for 32 bytes); returns the end. For the picture and the messages,
// never for the drawing's own numbers.
char* formatShortest(char* out, double value);

// The decimal number at the start of the text (sign, digits, fraction,
// exponent, as std::from_chars reads it); false when there is none or it
// lies outside the range of doubles.
bool readLeadingReal(std::string_view text, double& value);

// One value of a formatted text.
struct FormatArg {
  enum class Kind { Integer, Real, Text };
  FormatArg(int v) : kind(Kind::Integer), integer(v) {}
  FormatArg(long v) : kind(Kind::Integer), integer(v) {}
  FormatArg(long long v) : kind(Kind::Integer), integer(v) {}
  FormatArg(double v) : kind(Kind::Real), real(v) {}
  FormatArg(const char* s) : kind(Kind::Text), text(s) {}
  FormatArg(std::string_view s) : kind(Kind::Text), text(s) {}
  FormatArg(const std::string& s) : kind(Kind::Text), text(s) {}

  Kind kind;
  long long integer = 0;
  double real = 0.0;
  std::string_view text;
};

// A printf-like formatter for the few conversions the drawing uses:
// "%d", "%s", "%W.Pf" and "%W.Plf" (W and P optional), and "%%".
// Everything else in the pattern is copied as it stands.
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace twall
