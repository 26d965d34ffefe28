#pragma once

// Debian's emscripten (3.1.6) ships a C++ library (libc++ 13) whose
// <charconv> has only the integer conversions. The web build puts this
// header before every source, so that the program's shortest-text
// conversions of doubles compile there too: std::to_chars(first, last,
// double) and std::from_chars(first, last, double&). Both go through the C
// library, whose printf and strtod are exact, and give the results the
// standard asks for: the shortest text that reads back as the same double,
// fixed or scientific, whichever is shorter (fixed on a tie); and the
// longest prefix in the from_chars grammar, read as the nearest double.

#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  char text[64];
  int length = 0;
  if (std::isnan(value)) {
    length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0.0) {
    length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
  } else {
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
    if (fixed.size() <= sciLength && fixed.size() < sizeof text) {
      std::memcpy(text, fixed.data(), fixed.size());
      length = static_cast<int>(fixed.size());
    } else {
      std::memcpy(text, sci, sciLength);
      length = static_cast<int>(sciLength);
    }
  }
  if (last - first < length) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if ((p[i] | 0x20) != w[i]) return false;
    }
    return true;
  };
  const char* end = nullptr;
  if (word("infinity")) {
    end = p + 8;
  } else if (word("inf")) {
    end = p + 3;
  } else if (word("nan")) {
    end = p + 3;
    if (end < last && *end == '(') {
      const char* q = end + 1;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q < last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    const char* digitsStart = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    bool any = q > digitsStart;
    if (q < last && *q == '.') {
      const char* f = ++q;
      while (q < last && *q >= '0' && *q <= '9') ++q;
      any = any || q > f;
    }
    if (!any) return {first, errc::invalid_argument};
    end = q;
    if (q < last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e < last && (*e == '+' || *e == '-')) ++e;
      const char* x = e;
      while (e < last && *e >= '0' && *e <= '9') ++e;
      if (e > x) end = e;
    }
  }
  const std::string number(first, end);
  errno = 0;
  const double v = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0.0)) return {end, errc::result_out_of_range};
  value = v;
  return {end, errc{}};
}

}  // namespace std

#endif
