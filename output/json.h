#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twall {

// The length of the well-formed UTF-8 sequence that starts at "at" (1 for
// ASCII), or 0 when none does: a stray continuation byte, a lead byte
// without its continuations, an overlong form, a surrogate or a code point
// past U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// A JSON string of UTF-8 text, quotes included: the quote, the backslash
// and the control characters U+0000 ... U+001F escaped ("\n", "\r", "\t",
// "\b", "\f" by name, the others as "\u00XX"), every other character as it
// stands. A byte that begins no well-formed sequence becomes U+FFFD, so the
// result is always well-formed JSON text; callers that want such bytes
// shown write them out before.
void appendJsonString(std::string& out, std::string_view utf8);

// A JSON number: the shortest text that reads back as the same double.
// JSON has no infinities or NaN, so those become the strings "inf", "-inf"
// and "nan".
void appendJsonNumber(std::string& out, double value);

}  // namespace twall
