/*
 * Scans the bytes once, appending stretches of printable UTF-8 whole and breaking off only where a
 * byte needs an escape.
 */
#include "output/shown_bytes.h"

#include "output/json.h"

namespace twall {

void appendAsUtf8(std::string& out, std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::size_t shown = 0;  // the bytes from here on to i are shown as they are
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8SequenceLength(bytes, i);
    const auto first = static_cast<unsigned char>(bytes[i]);
    if (n == 0 || first < 0x20 || first == 0x7f) {
      out.append(bytes.substr(shown, i - shown));
      // High half first: byte 0x1B gives digits 1 and B.
      out += {'\\', 'x', kDigits[first >> 4], kDigits[first & 15]};
      shown = ++i;
    } else {
      i += n;
    }
  }
  // After a final escape, shown equals the size and this appends nothing.
  out.append(bytes.substr(shown));
}

std::string asUtf8(std::string_view bytes) {
  std::string out;
  appendAsUtf8(out, bytes);
  return out;
}

}  // namespace twall
