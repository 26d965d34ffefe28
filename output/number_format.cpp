#include "output/number_format.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace twall {

namespace {

constexpr int kMaxPrecision = 100;

void pad(std::string& out, std::size_t start, int width) {
  const std::size_t written = out.size() - start;
  if (width > 0 && written < static_cast<std::size_t>(width)) {
    out.insert(start, static_cast<std::size_t>(width) - written, ' ');
  }
}

}  // namespace

namespace {

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n, written backwards so that they end at "end".
char* digitsBefore(char* end, unsigned long long n) {
  while (n >= 100) {
    const auto pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (n >= 10) {
    const auto pair = static_cast<std::size_t>(n) * 2;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// That toolchain's library has no floating-point to_chars or from_chars;
// its printf and strtod are exact, and give the same texts and values.
char* formatShortest(char* out, double value) {
  if (std::isnan(value) || std::isinf(value) || value == 0.0) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                       : std::isinf(value) ? (value < 0 ? "-inf" : "inf")
                                           : (std::signbit(value) ? "-0" : "0");
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
  }
  // The fewest significant digits that read back as the value.
  char sci[40];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
    if (std::strtod(sci, nullptr) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
  // sci: [-]d[.ddd]e[+-]xx
  const bool negative = sci[0] == '-';
  const char* p = sci + (negative ? 1 : 0);
  std::string d;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d += *p;
  }
  const int exponent = std::atoi(p + 1);
  std::string fixed = negative ? "-" : "";
  const int n = static_cast<int>(d.size());
  if (exponent >= n - 1) {
    fixed += d;
    fixed.append(static_cast<std::size_t>(exponent - (n - 1)), '0');
  } else if (exponent >= 0) {
    fixed += d.substr(0, static_cast<std::size_t>(exponent + 1));
    fixed += '.';
    fixed += d.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed += "0.";
    fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
    fixed += d;
  }
  const std::size_t sciLength = std::strlen(sci);
  if (fixed.size() <= sciLength && fixed.size() < 32) {
    std::memcpy(out, fixed.data(), fixed.size());
    return out + fixed.size();
  }
  std::memcpy(out, sci, sciLength);
  return out + sciLength;
}

bool readLeadingReal(std::string_view text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const char* q = first;
  if (q < last && *q == '-') ++q;
  const char* digitsStart = q;
  while (q < last && *q >= '0' && *q <= '9') ++q;
  bool any = q > digitsStart;
  if (q < last && *q == '.') {
    const char* f = ++q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    any = any || q > f;
  }
  if (!any) return false;
  const char* end = q;
  if (q < last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    const char* x = e;
    while (e < last && *e >= '0' && *e <= '9') ++e;
    if (e > x) end = e;
  }
  const std::string number(first, end);
  errno = 0;
  const double v = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0.0)) return false;
  value = v;
  return true;
}
#else
char* formatShortest(char* out, double value) { return std::to_chars(out, out + 32, value).ptr; }

bool readLeadingReal(std::string_view text, double& value) {
  double v = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec != std::errc()) return false;
  value = v;
  return true;
}
#endif

char* formatInteger(char* out, long long value) {
  if (value >= 0 && value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  return std::to_chars(out, out + 21, value).ptr;
}

namespace {

// "%5.0f" of a magnitude below 99999.5 (9999.5 when negative), the
// drawing's coordinates and lengths nearly all: five characters, digits
// right-aligned, written in place.
inline char* fiveCharacters(char* out, unsigned n, bool negative) {
  // All five places as digits, two at a time, then blanks over the leading
  // zeros and the sign before the first digit.
  const unsigned low = (n % 100) * 2, middle = (n / 100 % 100) * 2;
  out[0] = static_cast<char>('0' + n / 10000);
  out[1] = kDigitPairs[middle];
  out[2] = kDigitPairs[middle + 1];
  out[3] = kDigitPairs[low];
  out[4] = kDigitPairs[low + 1];
  const int blanks = n >= 10000 ? 0 : n >= 1000 ? 1 : n >= 100 ? 2 : n >= 10 ? 3 : 4;
  for (int i = 0; i < blanks; ++i) out[i] = ' ';
  if (negative) out[blanks - 1] = '-';
  return out + 5;
}

}  // namespace

char* formatWholeQuick(char* out, double value, int width) {
  const double magnitude = std::fabs(value);
  const bool negative = std::signbit(value);
  if (width == 5 && magnitude < (negative ? 9999.5 : 99999.5)) {
    // The 17-digit expansion of a value below 10^5 lies within 5e-13 of it,
    // so only a fraction that close to a half could round otherwise.
    auto n = static_cast<unsigned>(magnitude);
    const double fraction = magnitude - static_cast<double>(n);
    if (fraction != 0.0) {
      if (fraction != 0.5 && std::fabs(fraction - 0.5) <= 1e-11) return nullptr;
      if (fraction >= 0.5) ++n;
    }
    return fiveCharacters(out, n, negative);
  }
  // Below 2^52 the fraction is exact; NaN fails the comparison.
  if (!(magnitude < 4503599627370496.0)) return nullptr;
  // Truncation is the floor of a magnitude, and quicker than floor().
  unsigned long long n = static_cast<unsigned long long>(magnitude);
  const double fraction = magnitude - static_cast<double>(n);
  if (fraction != 0.0) {
    // The 17-digit expansion moves the value by less than magnitude * 1e-16:
    // a fraction further than ten times that from a half rounds as it stands.
    if (fraction != 0.5 && std::fabs(fraction - 0.5) <= magnitude * 1e-15) return nullptr;
    if (fraction >= 0.5) ++n;
  }
  // The digits end at a fixed place in a row of blanks; the last "width"
  // characters of the row, or the whole text when it is longer, are copied
  // in one block.
  char row[48];
  std::memcpy(row, "                        ", 24);
  char* const end = row + 24;
  char* start = digitsBefore(end, n);
  if (negative) *--start = '-';
  const int length = static_cast<int>(end - start);
  const int shown = length > width ? length : width;
  std::memcpy(out, end - shown, 24);
  return out + shown;
}

void appendFixed(std::string& out, double value, int width, int precision) {
  if (precision == 0 && width <= 24) {
    char quick[32];
    if (const char* end = formatWholeQuick(quick, value, width)) {
      out.append(quick, static_cast<std::size_t>(end - quick));
      return;
    }
  }
  appendFixedExpanded(out, value, width, precision);
}

void appendFixedExpanded(std::string& out, double value, int width, int precision) {
  const std::size_t start = out.size();
  const bool negative = std::signbit(value);
  if (std::isnan(value) || std::isinf(value)) {
    if (negative) out += '-';
    out += std::isnan(value) ? "nan" : "inf";
    pad(out, start, width);
    return;
  }
  if (precision < 0) precision = 0;

  // The drawing asks for a few decimals at most; more would only pad zeros.
  if (precision > kMaxPrecision) precision = kMaxPrecision;

  // The scaled value rounded to a whole number, as decimal digits.
  char digits[17 + 310 + kMaxPrecision + 1];
  int count = 0;
  const double magnitude = std::fabs(value);
  const double twice = magnitude * 2;
  if (precision == 0 && twice < 4503599627370496.0 && twice == std::floor(twice)) {
    // A whole number or an exact half below 2^51: its 17-digit expansion is
    // exact, so the rounding is plain halves-up of the magnitude.
    const auto whole = static_cast<unsigned long long>(magnitude + 0.5);
    if (whole != 0) count = static_cast<int>(std::to_chars(digits, digits + 24, whole).ptr - digits);
  } else if (magnitude != 0.0) {
    // The correctly rounded 17-digit expansion, as printf's "%.16e" gives it:
    // d.dddddddddddddddde[+-]x
    char buf[40];
#ifdef __EMSCRIPTEN__
    // That toolchain's library has no floating-point to_chars with a
    // precision; its printf gives the same correctly rounded digits.
    const char* const end = buf + std::snprintf(buf, sizeof buf, "%.16e", magnitude);
#else
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16).ptr;
#endif
    const char sig[17] = {buf[0],  buf[2],  buf[3],  buf[4],  buf[5],  buf[6],
                          buf[7],  buf[8],  buf[9],  buf[10], buf[11], buf[12],
                          buf[13], buf[14], buf[15], buf[16], buf[17]};
    int exponent = 0;
    for (const char* c = buf + 20; c < end; ++c) exponent = exponent * 10 + (*c - '0');
    if (buf[19] == '-') exponent = -exponent;
    const int keep = exponent + 1 + precision;
    if (keep >= 17) {
      for (int k = 0; k < 17; ++k) digits[count++] = sig[k];
      while (count < keep) digits[count++] = '0';
    } else if (keep >= 0) {
      for (int k = 0; k < keep; ++k) digits[count++] = sig[k];
      if (sig[keep] >= '5') {
        int k = keep - 1;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
          ++digits[k];
        } else {
          for (int j = count; j > 0; --j) digits[j] = digits[j - 1];
          digits[0] = '1';
          ++count;
        }
      }
    }
  }
  // Leading zeros are not part of the whole number.
  int first = 0;
  while (first < count && digits[first] == '0') ++first;
  const char* d = digits + first;
  const std::size_t n = static_cast<std::size_t>(count - first);

  if (negative) out += '-';
  const std::size_t p = static_cast<std::size_t>(precision);
  if (n <= p) {
    out += '0';
    if (p > 0) {
      out += '.';
      out.append(p - n, '0');
      out.append(d, n);
    }
  } else {
    out.append(d, n - p);
    if (p > 0) {
      out += '.';
      out.append(d + (n - p), p);
    }
  }
  pad(out, start, width);
}

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* arg = args.begin();
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    if (i < pattern.size() && pattern[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    int width = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
      width = width * 10 + (pattern[i] - '0');
      ++i;
    }
    int precision = 6;
    if (i < pattern.size() && pattern[i] == '.') {
      ++i;
      precision = 0;
      while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        precision = precision * 10 + (pattern[i] - '0');
        ++i;
      }
    }
    if (i < pattern.size() && pattern[i] == 'l') ++i;
    if (i >= pattern.size()) break;
    const char conversion = pattern[i++];
    if (arg == args.end()) continue;
    const FormatArg& a = *arg++;
    const std::size_t start = out.size();
    switch (conversion) {
      case 'd':
        if (a.kind == FormatArg::Kind::Real) {
          appendFixed(out, a.real, width, 0);
        } else {
          out += std::to_string(a.integer);
          pad(out, start, width);
        }
        break;
      case 'f':
        appendFixed(out, a.kind == FormatArg::Kind::Real ? a.real : static_cast<double>(a.integer),
                    width, precision);
        break;
      case 's':
        out += a.text;
        pad(out, start, width);
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace twall
