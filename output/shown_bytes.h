#pragma once

#include <string>
#include <string_view>

namespace twall {

// Bytes as a line of the program shows them: UTF-8 as it stands, a byte
// that begins no UTF-8 sequence (a cp932 name, say) and every control byte
// as \xNN, so that each line printed is UTF-8 and none of its bytes works
// on the terminal that shows it. For names and paths in messages.
// The checker's findings and every message of every command go through it,
// so that what a user typed reaches the terminal as text, never as an
// escape sequence or a line of its own.
std::string asUtf8(std::string_view bytes);
// The same, appended to "out".
void appendAsUtf8(std::string& out, std::string_view bytes);

}  // namespace twall
