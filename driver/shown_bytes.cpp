/*
 * Copies UTF-8 sequences whole and spells control characters and bytes that start no sequence as
 * \xHH.
 */
#include "driver/shown_bytes.h"

#include "output/json.h"

namespace twall {

std::string asUtf8(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8SequenceLength(bytes, i);
    const auto first = static_cast<unsigned char>(bytes[i]);
    // A length of 0 has to be caught here, or the loop would never advance; newline 0x0A becomes
    // \x0A.
    if (n == 0 || first < 0x20 || first == 0x7f) {
      out += "\\x";
      out += kDigits[first >> 4];
      out += kDigits[first & 15];
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace twall
