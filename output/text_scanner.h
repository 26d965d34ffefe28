#pragma once

#include <string>
#include <string_view>

namespace twall {

// Reads the two input files the way their patterns are defined: a pattern
// is a list of steps applied one after the other, and it stops at the first
// character that does not fit. Values read before that are stored, later
// fields keep what they had, and the next pattern starts at the character
// that did not fit.
class TextScanner {
 public:
  // The text must outlive the scanner.
  explicit TextScanner(std::string_view text) : text_(text) {}

  // Starts a new pattern.
  void beginPattern() { stopped_ = false; }
  bool stopped() const { return stopped_; }

  // "%d": optional blanks, then an optional sign and digits, within 32 bits.
  bool readInt(int& value);
  // "%lf": optional blanks, then a decimal number with optional exponent.
  bool readDouble(double& value);
  // "%s": optional blanks, then a run of non-blank characters.
  bool readWord(std::string& value);
  // A literal character of the pattern, such as ",".
  bool expect(char c);
  // White space in the pattern (" " or "\n"): any run of blanks, even none.
  void skipSpace();

  std::size_t position() const { return pos_; }
  bool atEnd() const { return pos_ >= text_.size(); }

 private:
  bool isSpace(std::size_t at) const;
  std::size_t numberEnd(std::size_t at, bool allowFraction, std::size_t& consumedOnFailure) const;
  std::size_t scanNumber(std::size_t at, bool allowFraction, std::size_t& consumedOnFailure) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  bool stopped_ = false;
  // The last number scanned: a number that does not fit stops every pattern
  // after it at the same place, and one of millions of digits must not be
  // scanned again for each of them.
  // One for whole numbers and one for reals, which the patterns alternate.
  struct LastNumber {
    std::size_t at = std::string_view::npos;
    std::size_t end = 0;
    std::size_t consumedOnFailure = 0;
    bool valueKnown = false;
    double value = 0;
  };
  mutable LastNumber last_[2];
};

}  // namespace twall
