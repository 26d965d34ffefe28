#include "output/text_scanner.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace twall {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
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
  const std::string number(text_.substr(pos_, end - pos_));
  const double v = std::strtod(number.c_str(), nullptr);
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
