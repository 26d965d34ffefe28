#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twall {

// The drawing's texts are kept in UTF-8 in the source and written as cp932
// bytes. Only the characters the sheet uses are known; ASCII passes unchanged.
// A character outside that set is written as "?".
std::string toCp932(std::string_view utf8);
void appendCp932(std::string& out, std::string_view utf8);

// True when the text is plain ASCII, which converts to itself.
bool isAscii(std::string_view text);

// Length in bytes of the text once written, which is what centring measures.
std::size_t cp932Length(std::string_view utf8);

// Every non-ASCII character the converter knows, in UTF-8.
std::string knownCharacters();

}  // namespace twall
