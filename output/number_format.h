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
std::string formatFixed(double value, int width, int precision);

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
