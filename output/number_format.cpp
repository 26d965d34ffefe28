#include "output/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace twall {

namespace {

void pad(std::string& out, std::size_t start, int width) {
  const std::size_t written = out.size() - start;
  if (width > 0 && written < static_cast<std::size_t>(width)) {
    out.insert(start, static_cast<std::size_t>(width) - written, ' ');
  }
}

}  // namespace

void appendFixed(std::string& out, double value, int width, int precision) {
  const std::size_t start = out.size();
  const bool negative = std::signbit(value);
  if (std::isnan(value) || std::isinf(value)) {
    if (negative) out += '-';
    out += std::isnan(value) ? "nan" : "inf";
    pad(out, start, width);
    return;
  }
  if (precision < 0) precision = 0;

  // The scaled value rounded to a whole number, as decimal digits.
  std::string digits;
  const double magnitude = std::fabs(value);
  if (magnitude != 0.0) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", magnitude);
    // buf: d.ddddddddddddddddde[+-]x
    char sig[17];
    sig[0] = buf[0];
    for (int k = 1; k < 17; ++k) sig[k] = buf[k + 1];
    const int exponent = std::atoi(buf + 19);
    const long keep = static_cast<long>(exponent) + 1 + precision;
    if (keep >= 17) {
      digits.assign(sig, 17);
      digits.append(static_cast<std::size_t>(keep - 17), '0');
    } else if (keep >= 0) {
      digits.assign(sig, static_cast<std::size_t>(keep));
      if (sig[keep] >= '5') {
        long k = keep - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
          digits[static_cast<std::size_t>(k)] = '0';
          --k;
        }
        if (k >= 0) {
          ++digits[static_cast<std::size_t>(k)];
        } else {
          digits.insert(digits.begin(), '1');
        }
      }
    }
  }
  // Strip leading zeros so that "digits" is the plain whole number.
  std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? std::string() : digits.substr(first);

  if (negative) out += '-';
  const std::size_t p = static_cast<std::size_t>(precision);
  if (digits.size() <= p) {
    out += '0';
    if (p > 0) {
      out += '.';
      out.append(p - digits.size(), '0');
      out += digits;
    }
  } else {
    out.append(digits, 0, digits.size() - p);
    if (p > 0) {
      out += '.';
      out.append(digits, digits.size() - p, p);
    }
  }
  pad(out, start, width);
}

std::string formatFixed(double value, int width, int precision) {
  std::string out;
  appendFixed(out, value, width, precision);
  return out;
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
