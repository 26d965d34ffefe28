/*
 * Checks a text for being proper UTF-8, JSON or XML and reports the first fault with its byte
 * position. utf8SequenceAt is the shared base: the UTF-8 check, the JSON string reader and the XML
 * character pass step through their bytes with it. parseJson descends recursively over one cursor
 * and builds a tree of JsonValue as it goes. xmlFault makes two passes, first over the characters
 * and then over the markup with a stack of open elements, and can hand attribute values to a
 * callback.
 */
#pragma once

// Strict readers for what the fuzz entries check the program's texts by:
// UTF-8, JSON and XML. Each answers "" when the text holds, or what is wrong
// and where. They are written from the formats' own rules, not from the
// program's writers, so that a writer's slip shows here.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace twall::fuzz {

// ---- UTF-8 ----

// The length of the well-formed UTF-8 sequence at "at" and its code point:
// no overlong form, no surrogate, nothing past U+10FFFF. 0 when none starts
// there.
inline std::size_t utf8SequenceAt(std::string_view s, std::size_t at, char32_t& cp) {
  // The first byte is read without a bounds check, so "at" must be below s.size(); the callers
  // here test that first.
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t n = 0;
  // The smallest code point that needs n bytes. C0 80 decodes to 0, which is under 0x80, so this
  // overlong form is refused at the end.
  char32_t least = 0;
  if (b0 >= 0xC0 && b0 <= 0xDF) {
    n = 2, cp = b0 & 0x1F, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0F, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF7) {
    n = 4, cp = b0 & 0x07, least = 0x10000;
  } else {
    // 0x80 to 0xBF can only continue a sequence, and 0xF8 and above start none.
    return 0;
  }
  // Must come before the loop, which reads s[at + i] up to n - 1 without looking at the end again.
  if (at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    // Six bits come from each continuation byte: E2 82 AC gives 2, then 0x82, then 0x20AC.
    cp = cp << 6 | (b & 0x3F);
  }
  // The bit patterns alone let too much through: ED A0 80 decodes to the surrogate 0xD800 and F4
  // 90 80 80 to 0x110000.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

inline std::string utf8Fault(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = utf8SequenceAt(s, i, cp);
    if (n == 0) return "no UTF-8 at byte " + std::to_string(i);
    i += n;
  }
  return {};
}

inline void appendUtf8Of(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ---- JSON (RFC 8259) ----

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  // Says which of the fields below carries the value; in a freshly made JsonValue the others stay
  // at their defaults.
  Type type = Type::Null;
  bool flag = false;
  double number = 0;
  std::string text;  // a string's characters in UTF-8
  std::vector<JsonValue> items;
  // Kept in the order of the text. The reader refuses a repeated name, so find has at most one
  // match in a parsed object.
  std::vector<std::pair<std::string, JsonValue>> members;

  // Null when the name is absent, and also when this value is no object, as members is then empty.
  // The pointer holds only while members is left unchanged.
  const JsonValue* find(std::string_view key) const {
    for (const auto& m : members) {
      if (m.first == key) return &m.second;
    }
    return nullptr;
  }
  bool is(Type t) const { return type == t; }
  // A number that is a whole int.
  bool isInt() const {
    return type == Type::Number && number == static_cast<double>(static_cast<long long>(number)) &&
           number >= -2147483648.0 && number <= 2147483647.0;
  }
};

namespace detail {

class JsonReader {
 public:
  explicit JsonReader(std::string_view t) : t_(t) {}

  // "out" should be a fresh value, since strings, items and members are appended to what it holds.
  // After a fault it keeps whatever was read up to there.
  std::string read(JsonValue& out) {
    space();
    if (!value(out, 0)) return problem_;
    space();
    if (i_ != t_.size()) return at("text after the value");
    return {};
  }

 private:
  // Keeps the first problem only and returns false, so that callers can pass the failure up with
  // "return fail(...)". The position is that of the cursor at this moment.
  bool fail(const std::string& what) {
    if (problem_.empty()) problem_ = at(what);
    return false;
  }
  std::string at(const std::string& what) const {
    return "JSON: " + what + " at byte " + std::to_string(i_);
  }
  void space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
      ++i_;
    }
  }
  bool literal(std::string_view word) {
    // Looks only at the word's own bytes: in "nullx" the word is accepted, and the leftover x is
    // refused by whoever reads on.
    if (t_.substr(i_, word.size()) != word) return fail("an unknown word");
    i_ += word.size();
    return true;
  }

  // The cursor must already stand on the value's first byte, as white space is skipped by the
  // callers. The depth limit bounds the recursion: 65 nested arrays pass, with the innermost at
  // depth 64, and a value inside that one fails.
  bool value(JsonValue& out, int depth) {
    if (depth > 64) return fail("nesting too deep");
    if (i_ >= t_.size()) return fail("the text ends before a value");
    switch (t_[i_]) {
      case '{': return object(out, depth);
      case '[': return array(out, depth);
      case '"': out.type = JsonValue::Type::String; return string(out.text);
      case 't': out.type = JsonValue::Type::Bool; out.flag = true; return literal("true");
      case 'f': out.type = JsonValue::Type::Bool; out.flag = false; return literal("false");
      case 'n': out.type = JsonValue::Type::Null; return literal("null");
      default: return number(out);
    }
  }

  bool object(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Object;
    ++i_;
    space();
    // The empty object is settled here, outside the loop. After a comma the loop insists on
    // another name, so {"a":1,} is refused.
    if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
    for (;;) {
      space();
      if (i_ >= t_.size() || t_[i_] != '"') return fail("a member without a quoted name");
      std::string key;
      if (!string(key)) return false;
      if (out.find(key) != nullptr) return fail("the member \"" + key + "\" twice");
      space();
      if (i_ >= t_.size() || t_[i_] != ':') return fail("no colon after a member name");
      ++i_;
      space();
      JsonValue v;
      if (!value(v, depth + 1)) return false;
      out.members.emplace_back(std::move(key), std::move(v));
      space();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
      return fail("neither a comma nor a closing brace");
    }
  }

  bool array(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Array;
    ++i_;
    space();
    if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
    for (;;) {
      space();
      JsonValue v;
      // After a comma a value must follow: in [1,] the closing bracket reaches number(), which
      // refuses it as not a value.
      if (!value(v, depth + 1)) return false;
      out.items.push_back(std::move(v));
      space();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
      return fail("neither a comma nor a closing bracket");
    }
  }

  // Reads exactly four digits and leaves the cursor after them; the length test up front lets the
  // loop index without further checks.
  bool hex4(char32_t& v) {
    if (i_ + 4 > t_.size()) return fail("a \\u escape cut short");
    v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[i_++];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return fail("a \\u escape with a non-hex digit");
      v = v << 4 | static_cast<char32_t>(d);
    }
    return true;
  }

  // Entered with the cursor on the opening quote and left just past the closing one. Used for both
  // values and member names; decoded characters are appended to "out".
  bool string(std::string& out) {
    ++i_;  // the opening quote
    for (;;) {
      if (i_ >= t_.size()) return fail("a string without its closing quote");
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return fail("a raw control character in a string");
      if (c == '\\') {
        if (++i_ >= t_.size()) return fail("an escape cut short");
        const char e = t_[i_++];
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            char32_t v = 0;
            if (!hex4(v)) return false;
            // Surrogates have no UTF-8 form of their own. A low one is valid only after a high
            // one, and that pair is consumed whole below, so one met here stands alone.
            if (v >= 0xDC00 && v <= 0xDFFF) return fail("a lone low surrogate");
            if (v >= 0xD800 && v <= 0xDBFF) {
              char32_t low = 0;
              if (t_.substr(i_, 2) != "\\u") return fail("a lone high surrogate");
              i_ += 2;
              if (!hex4(low)) return false;
              if (low < 0xDC00 || low > 0xDFFF) return fail("a lone high surrogate");
              // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
              v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8Of(out, v);
            break;
          }
          default: return fail("an unknown escape");
        }
        continue;
      }
      char32_t cp = 0;
      const std::size_t n = utf8SequenceAt(t_, i_, cp);
      if (n == 0) return fail("a string that is not UTF-8");
      out.append(t_.substr(i_, n));
      i_ += n;
    }
  }

  // Walks JSON's number grammar by hand, because strtod alone would also take forms such as "+1",
  // ".5", "inf" or hex. Any byte that starts no other value ends up here as well, hence the
  // wording "not a value".
  bool number(JsonValue& out) {
    out.type = JsonValue::Type::Number;
    const std::size_t start = i_;
    auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ - from;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    if (i_ < t_.size() && t_[i_] == '0') {
      // Nothing but a point or an exponent may continue a leading zero. In "01" the number ends
      // after the 0, and the caller trips over the 1.
      ++i_;
    } else if (digits() == 0) {
      return fail("not a value");
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (digits() == 0) return fail("a number without digits after its point");
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (digits() == 0) return fail("a number without digits in its exponent");
    }
    // strtod needs a terminating NUL, which a string_view does not promise, so the matched span is
    // copied.
    const std::string text(t_.substr(start, i_ - start));
    errno = 0;
    out.number = std::strtod(text.c_str(), nullptr);
    // What a reader of the JSON takes for infinity is no number the
    // program meant.
    if (errno == ERANGE && (out.number > 1 || out.number < -1)) {
      return fail("a number beyond a double: " + text);
    }
    return true;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view t_;
  std::size_t i_ = 0;
  std::string problem_;
};

}  // namespace detail

inline std::string parseJson(std::string_view text, JsonValue& out) {
  return detail::JsonReader(text).read(out);
}

// ---- XML ----

// Called for every attribute of every element, with its value as written
// (references not resolved); answers "" or what is wrong with it.
using XmlAttributeCheck =
    std::function<std::string(std::string_view element, std::string_view name, std::string_view value)>;

namespace detail {

inline bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Only ASCII letters, '_' and ':' start a name here, so an element or attribute name with other
// letters is reported as broken.
inline bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
inline bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether "&...;" at "at" is a reference XML knows: one of the five named
// ones or a character reference to a character XML allows. "length" is set
// to its bytes.
inline bool referenceAt(std::string_view s, std::size_t at, std::size_t& length) {
  // The semicolon may stand at most 12 bytes after the '&', so a stray '&' is not paired with one
  // far off in the text.
  const std::size_t semi = s.find(';', at);
  if (semi == std::string_view::npos || semi - at > 12) return false;
  const std::string_view body = s.substr(at + 1, semi - at - 1);
  length = semi - at + 1;
  if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") return true;
  if (body.size() < 2 || body[0] != '#') return false;
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  char32_t v = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    v = v * (hex ? 16 : 10) + static_cast<char32_t>(d);
    // Tested after every digit, so v is at most 0x10FFFF before the next multiplication and cannot
    // overflow 32 bits.
    if (v > 0x10FFFF) return false;
  }
  return isXmlChar(v);
}

}  // namespace detail

// Well-formed as far as a document without a DTD can be: UTF-8 of XML's
// characters, an optional declaration, one root element with matching
// end tags, quoted attributes named once each, no raw '<' and no '&' other
// than a reference in text or attribute values, no "]]>" in text.
inline std::string xmlFault(std::string_view x, const XmlAttributeCheck& checkAttribute = {}) {
  using detail::isNameChar;
  using detail::isNameStart;
  using detail::isXmlSpace;
  // This pass covers the whole text first, so the markup pass below can go byte by byte: every
  // byte it compares with is ASCII, and those never occur inside a longer UTF-8 sequence.
  for (std::size_t i = 0; i < x.size();) {
    char32_t cp = 0;
    const std::size_t n = utf8SequenceAt(x, i, cp);
    if (n == 0) return "XML: no UTF-8 at byte " + std::to_string(i);
    if (!detail::isXmlChar(cp)) return "XML: a character XML does not allow at byte " + std::to_string(i);
    i += n;
  }
  auto where = [](std::size_t at) { return " at byte " + std::to_string(at); };
  std::size_t i = 0;
  // Recognised at byte 0 only. A declaration after white space or a comment falls to the test for
  // '?' below and is refused.
  if (x.substr(0, 5) == "<?xml") {
    const std::size_t end = x.find("?>");
    if (end == std::string_view::npos) return "XML: the declaration is not closed";
    i = end + 2;
  }
  // Names of the elements not yet closed, innermost last. They are views into x, as are the
  // attribute names.
  std::vector<std::string_view> open;
  bool rootSeen = false;
  // Returns an empty view and leaves "at" where it was when no name starts there; callers take
  // that as the fault.
  auto name = [&](std::size_t& at) {
    const std::size_t from = at;
    if (at < x.size() && isNameStart(x[at])) {
      ++at;
      while (at < x.size() && isNameChar(x[at])) ++at;
    }
    return x.substr(from, at - from);
  };
  while (i < x.size()) {
    const char c = x[i];
    if (c == '<') {
      if (x.substr(i, 4) == "<!--") {
        const std::size_t end = x.find("-->", i + 4);
        if (end == std::string_view::npos) return "XML: a comment is not closed" + where(i);
        i = end + 3;
        continue;
      }
      // Comments are already dealt with, so this turns away DOCTYPE, CDATA sections and processing
      // instructions.
      if (i + 1 < x.size() && (x[i + 1] == '!' || x[i + 1] == '?')) {
        return "XML: markup this document should not hold" + where(i);
      }
      if (i + 1 < x.size() && x[i + 1] == '/') {
        std::size_t at = i + 2;
        const std::string_view tag = name(at);
        while (at < x.size() && isXmlSpace(x[at])) ++at;
        if (tag.empty() || at >= x.size() || x[at] != '>') return "XML: a broken end tag" + where(i);
        // Only the innermost open element may be closed: in <a><b></a> the top of the stack is b,
        // so </a> is a fault.
        if (open.empty() || open.back() != tag) {
          return "XML: </" + std::string(tag) + "> closes " +
                 (open.empty() ? std::string("nothing") : "<" + std::string(open.back()) + ">") +
                 where(i);
        }
        open.pop_back();
        i = at + 1;
        continue;
      }
      std::size_t at = i + 1;
      const std::string_view tag = name(at);
      if (tag.empty()) return "XML: a raw '<' in text" + where(i);
      // An empty stack alone does not tell the start from the end of the document; rootSeen does.
      // Thus <a/><b/> fails at b.
      if (open.empty() && rootSeen) return "XML: a second root element" + where(i);
      std::vector<std::string_view> names;
      for (;;) {
        // Remembers where the last name or value ended. If no white space was skipped from here,
        // as in <a b="1"c="2">, the next attribute is refused.
        const std::size_t before = at;
        while (at < x.size() && isXmlSpace(x[at])) ++at;
        if (at >= x.size()) return "XML: a tag is not closed" + where(i);
        if (x[at] == '>' || x.substr(at, 2) == "/>") break;
        if (at == before) return "XML: attributes not parted by white space" + where(at);
        const std::string_view attribute = name(at);
        if (attribute.empty()) return "XML: a broken attribute" + where(at);
        for (std::string_view seen : names) {
          if (seen == attribute) return "XML: the attribute " + std::string(attribute) + " twice" + where(at);
        }
        names.push_back(attribute);
        while (at < x.size() && isXmlSpace(x[at])) ++at;
        if (at >= x.size() || x[at] != '=') return "XML: an attribute without '='" + where(at);
        ++at;
        while (at < x.size() && isXmlSpace(x[at])) ++at;
        if (at >= x.size() || (x[at] != '"' && x[at] != '\'')) {
          return "XML: an attribute value not quoted" + where(at);
        }
        const char quote = x[at++];
        const std::size_t valueStart = at;
        // Only the quote that opened the value ends it; the other kind is plain content. A
        // reference is jumped over whole.
        while (at < x.size() && x[at] != quote) {
          if (x[at] == '<') return "XML: a raw '<' in an attribute value" + where(at);
          if (x[at] == '&') {
            std::size_t length = 0;
            if (!detail::referenceAt(x, at, length)) return "XML: a raw '&' in an attribute value" + where(at);
            at += length;
            continue;
          }
          ++at;
        }
        if (at >= x.size()) return "XML: an attribute value not closed" + where(valueStart);
        // An empty callback means no check. The value is passed without its quotes, and the
        // callback may run before a later fault in the document is found.
        if (checkAttribute) {
          const std::string problem =
              checkAttribute(tag, attribute, x.substr(valueStart, at - valueStart));
          if (!problem.empty()) return problem + where(valueStart);
        }
        ++at;
      }
      rootSeen = true;
      // The loop left "at" on '>' or on the '/' of "/>". An empty element is never pushed, as no
      // end tag will come for it.
      if (x[at] == '>') {
        open.push_back(tag);
        i = at + 1;
      } else {
        i = at + 2;
      }
      continue;
    }
    if (c == '&') {
      std::size_t length = 0;
      if (!detail::referenceAt(x, i, length)) return "XML: a raw '&' in text" + where(i);
      // A reference counts as text even when it stands for white space, so &#32; before or after
      // the root is refused.
      if (open.empty()) return "XML: text outside the root element" + where(i);
      i += length;
      continue;
    }
    if (x.substr(i, 3) == "]]>") return "XML: ']]>' in text" + where(i);
    if (open.empty() && !isXmlSpace(c)) return "XML: text outside the root element" + where(i);
    ++i;
  }
  if (!open.empty()) return "XML: <" + std::string(open.back()) + "> is never closed";
  // Reached by an empty text, or one with nothing but a declaration, comments and white space.
  if (!rootSeen) return "XML: no root element";
  return {};
}

}  // namespace twall::fuzz
