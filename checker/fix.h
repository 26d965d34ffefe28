#pragma once

// Slips of typing in the two input files, as the engineer sees them (a
// full-width digit, a file saved as UTF-16), and the fixer that mends those
// that have one meaning. The fixer works on the files' bytes alone, so that
// `twall check --fix` and the browser editor share it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check.h"

namespace twall {

// Physical lines, ended by LF, CR LF or a CR alone, as editors count them;
// lines and byte columns from 1.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  int line(std::size_t offset) const;
  int column(std::size_t offset) const;
  std::size_t lineStart(int line) const;  // the offset of line "line", 1 ... lineCount()
  int lineCount() const { return static_cast<int>(starts_.size()); }

 private:
  std::vector<std::size_t> starts_;
};

// Whether the bytes are text saved as UTF-16, with or without its
// byte-order mark.
bool looksUtf16(std::string_view bytes);

// The offset of the first byte that is not part of cp932 text, npos when
// there is none.
std::size_t firstNonCp932(std::string_view bytes);

// The offset of the first byte that begins no well-formed UTF-8 character,
// npos when there is none; whether there is none.
std::size_t firstNonUtf8(std::string_view bytes);
bool isUtf8(std::string_view bytes);

// Whether the bytes are text saved as UTF-8: well formed, and with a
// character of three bytes or more, as Japanese text has. Japanese text in
// cp932 nearly never is.
bool looksUtf8(std::string_view bytes);

// The character at "at" as it looks: a UTF-8 sequence or a cp932 pair put
// into UTF-8, else the one byte; with its length in the file. Empty at the
// end.
struct TypedCharacter {
  std::string utf8;
  std::size_t length = 0;
};
TypedCharacter typedCharacterAt(std::string_view bytes, std::size_t at);

// The ASCII character that a full-width form of a number's character or
// separator stands for ("２" for '2', "，" and "、" for ',', the full-width
// blank for ' '), 0 for any other character.
char halfWidthOf(std::string_view utf8);

// The two files with their slips of typing mended, and what was done:
// findings of severity Fixed (at the place in the file as it was, after a
// change of encoding in the converted file) and NotFixed (a file left as
// it stands, and why). A file with nothing to mend comes back unchanged.
// Mended are: a byte-order mark; text saved as UTF-16 or UTF-8 (converted
// to cp932); full-width digits, signs, points, commas and blanks in the
// numeric lines of the design file and in the numeric fields of the layer
// file; a blank or tab between a number and its comma; a point and zeros
// after a whole number of the design file ("4.0"). No number changes
// its value, no line the number of its values, no layer name its
// characters.
struct FixedInputs {
  std::string design;
  std::string layers;
  std::vector<Finding> fixes;
};
FixedInputs fixInputs(std::string_view design, std::string_view layers);

}  // namespace twall
