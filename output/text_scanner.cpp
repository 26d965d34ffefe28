#include "output/text_scanner.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace twall {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a number as the C library reads it. A number of millions of
// digits would take the library seconds, so past a thousand characters it
// is handed over shortened: its first 800 significant digits, a 1 after
// them when any digit dropped is not 0, and the exponent moved to match.
// No double lies between two numbers shortened alike, so the value is the
// same to the last bit.
double toDouble(std::string_view number) {
  if (number.size() <= 1000) return std::strtod(std::string(number).c_str(), nullptr);
  std::string shortened;
  std::size_t i = 0;
  if (number[i] == '+' || number[i] == '-') shortened += number[i++];
  shortened += "0.";
  long long exponent = 0;  // of the first significant digit, as 0.d1d2... x 10^exponent
  bool seenPoint = false, significant = false, dropped = false;
  std::size_t kept = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!significant && c == '0') {
      if (seenPoint) --exponent;
      continue;
    }
    significant = true;
    if (!seenPoint && exponent < 1000000000) ++exponent;
    if (kept < 800) {
      shortened += c;
      ++kept;
    } else if (c != '0') {
      dropped = true;
    }
  }
  if (!significant) return number[0] == '-' ? -0.0 : 0.0;
  if (dropped) shortened += '1';
  if (i < number.size()) {
    // The exponent written, held far past where every double ends.
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    long long written = 0;
    for (; i < number.size(); ++i) {
      if (written < 1000000000) written = written * 10 + (number[i] - '0');
    }
    exponent += negative ? -written : written;
  }
  shortened += "e" + std::to_string(exponent);
  return std::strtod(shortened.c_str(), nullptr);
}
}  // namespace

bool TextScanner::isSpace(std::size_t at) const {
  if (at >= text_.size()) return false;
  const char c = text_[at];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void TextScanner::skipSpace() {
  if (stopped_) return;
  while (isSpace(pos_)) ++pos_;
}

bool TextScanner::expect(char c) {
  if (stopped_) return false;
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  stopped_ = true;
  return false;
}

// Returns the end of the longest number that starts at "at", or "at" when
// none starts there. When a sign and/or a point stand there without a digit
// after them, those characters are consumed all the same: their end is
// reported through consumedOnFailure.
std::size_t TextScanner::numberEnd(std::size_t at, bool allowFraction,
                                   std::size_t& consumedOnFailure) const {
  LastNumber& last = last_[allowFraction ? 1 : 0];
  if (last.at == at) {
    consumedOnFailure = last.consumedOnFailure;
    return last.end;
  }
  const std::size_t end = scanNumber(at, allowFraction, consumedOnFailure);
  last = {at, end, consumedOnFailure, false, 0};
  return end;
}

std::size_t TextScanner::scanNumber(std::size_t at, bool allowFraction,
                                    std::size_t& consumedOnFailure) const {
  std::size_t i = at;
  consumedOnFailure = at;
  const std::size_t n = text_.size();
  if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && isDigit(text_[i])) {
    ++i;
    ++digits;
  }
  if (allowFraction && i < n && text_[i] == '.') {
    ++i;
    while (i < n && isDigit(text_[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    consumedOnFailure = i;
    return at;
  }
  if (allowFraction && i < n && (text_[i] == 'e' || text_[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text_[j] == '+' || text_[j] == '-')) ++j;
    if (j < n && isDigit(text_[j])) {
      while (j < n && isDigit(text_[j])) ++j;
      i = j;
    }
  }
  return i;
}

bool TextScanner::readInt(int& value) {
  if (stopped_) return false;
  skipSpace();
  std::size_t consumed = pos_;
  const std::size_t end = numberEnd(pos_, false, consumed);
  if (end == pos_) {
    pos_ = consumed;
    stopped_ = true;
    return false;
  }
  // Accumulate with a guard: a number outside 32 bits does not fit.
  std::size_t i = pos_;
  bool negative = false;
  if (text_[i] == '+' || text_[i] == '-') {
    negative = text_[i] == '-';
    ++i;
  }
  long long v = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < end; ++i) {
    v = v * 10 + (text_[i] - '0');
    if (v > limit) {
      stopped_ = true;
      return false;
    }
  }
  value = static_cast<int>(negative ? -v : v);
  pos_ = end;
  return true;
}

bool TextScanner::readDouble(double& value) {
  if (stopped_) return false;
  skipSpace();
  std::size_t consumed = pos_;
  const std::size_t end = numberEnd(pos_, true, consumed);
  if (end == pos_) {
    pos_ = consumed;
    stopped_ = true;
    return false;
  }
  LastNumber& last = last_[1];
  if (!last.valueKnown) {
    last.value = toDouble(text_.substr(pos_, end - pos_));
    last.valueKnown = true;
  }
  const double v = last.value;
  if (std::isinf(v)) {
    stopped_ = true;
    return false;
  }
  value = v;
  pos_ = end;
  return true;
}

bool TextScanner::readWord(std::string& value) {
  if (stopped_) return false;
  skipSpace();
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !isSpace(pos_)) ++pos_;
  if (pos_ == start) {
    stopped_ = true;
    return false;
  }
  value.assign(text_, start, pos_ - start);
  return true;
}

}  // namespace twall
