#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twall {

// The drawing's texts are kept in UTF-8 in the source and written as cp932
// bytes; ASCII passes unchanged. The converter knows the whole code page; a
// character it has no bytes for, and each broken piece of UTF-8, is written
// as "?".
std::string toCp932(std::string_view utf8);
void appendCp932(std::string& out, std::string_view utf8);
// The same written at out, which has room for utf8.size() bytes (no text
// grows in cp932); returns the end.
char* writeCp932(char* out, std::string_view utf8);

// True when the text is plain ASCII, which converts to itself.
bool isAscii(std::string_view text);

// Length in bytes of the text once written, which is what centring measures.
std::size_t cp932Length(std::string_view utf8);

// Every non-ASCII character the converter knows, in UTF-8.
std::string knownCharacters();

// The cp932 bytes of a UTF-8 text, in place of what out held. False when
// the UTF-8 is not well formed or a character has no cp932 bytes; out then
// holds the bytes of the characters before it.
bool utf8ToCp932(std::string_view utf8, std::string& out);

// The characters of cp932 bytes, in UTF-8. A byte that does not begin a
// character, and a pair of bytes that the code page leaves empty, read as
// U+FFFD; an ASCII byte after a lead byte is read again on its own.
std::string cp932ToUtf8(std::string_view bytes);

// The code units of UTF-16 text after its byte-order mark, little- or
// big-endian, as UTF-8 in place of what out held. False at an odd byte or
// a surrogate without its partner.
bool utf16UnitsToUtf8(std::string_view units, bool littleEndian, std::string& out);
void appendUtf8FromCp932(std::string& out, std::string_view bytes);

}  // namespace twall
