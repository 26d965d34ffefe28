// The findings put into words, from the message table, in Japanese or
// English, and printed as compiler-style lines or as JSON.
#include "checker/parts.h"

#include <algorithm>

#include "output/json.h"
#include "output/number_format.h"
#include "output/shown_bytes.h"

namespace twall {
namespace checking {

// The message keys of a bar group's values, by kind: one value, a list.
MessageKey fieldKey(DesignField::Kind kind) {
  switch (kind) {
    case DesignField::Kind::ZoneCount: return MessageKey::FieldZoneCount;
    case DesignField::Kind::Diameter: return MessageKey::FieldDiameter;
    case DesignField::Kind::Pitch: return MessageKey::FieldPitch;
    case DesignField::Kind::Count: return MessageKey::FieldCount;
    default: return MessageKey::NoteNone;
  }
}
MessageKey kindKey(DesignField::Kind kind) {
  switch (kind) {
    case DesignField::Kind::Diameter: return MessageKey::KindDiameters;
    case DesignField::Kind::Pitch: return MessageKey::KindPitches;
    case DesignField::Kind::Count: return MessageKey::KindCounts;
    // A zone count has no plural word here. fieldsSummary names zone counts singly before it looks
    // for runs, so it asks only for the three kinds above.
    default: return MessageKey::NoteNone;
  }
}

std::string fieldName(int field, Language language) {
  const DesignField& f = fieldAt(field);
  // A negative group marks a value outside the bar groups; such a value has no mark or zone to put
  // into a shared pattern.
  if (f.group < 0) {
    // The values outside the bar groups are named each by a message of its
    // own, "field." and the value's name.
    const MessageText* name = findMessage("field." + f.name);
    // Without a row in the table the name comes back in braces, the same sign render leaves for a
    // name it can't fill.
    return name != nullptr ? render(name->id, {}, language) : "{field." + f.name + "}";
  }
  return render(fieldKey(f.kind),
                {{"mark", MessageValue::plain(barMark(f.group))},
                 {"zone", MessageValue::plain(std::to_string(f.zone))}},
                language);
}

// A list of design values in as few words as it allows: whole groups by
// their marks, whole lines of a group by what they hold, runs of zones.
std::string fieldsSummary(std::vector<int> fields, Language language) {
  // Sorting and dropping duplicates comes first because every test below compares neighbouring
  // entries with consecutive field numbers. The list is taken by value, so the caller's order is
  // untouched.
  std::sort(fields.begin(), fields.end());
  fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
  // True when the n numbers from first on stand one after another at position from. With fields 4,
  // 5, 6, has(1, 5, 2) holds, while has(1, 5, 3) fails on the length check before anything past
  // the end is read.
  auto has = [&](std::size_t from, int first, int n) {
    if (from + static_cast<std::size_t>(n) > fields.size()) return false;
    for (int j = 0; j < n; ++j) {
      if (fields[from + static_cast<std::size_t>(j)] != first + j) return false;
    }
    return true;
  };
  // Both ends belong to the covers, hence the + 1. The ties run to the end of the numbering, and
  // kDesignFieldCount is already one past it.
  const int covers = kFieldStemTopCover - kFieldFootingBottomCover + 1;
  const int ties = kDesignFieldCount - kFirstTieField;
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < fields.size()) {
    const int f = fields[i];
    const DesignField& field = fieldAt(f);
    // A block gets its short name only when it is complete. If one value is absent the test fails,
    // and the values go on to the branches below.
    if (f == 0 && has(i, 0, kHeaderFieldCount)) {
      parts.push_back(render(MessageKey::FieldsHeader, {}, language));
      i += kHeaderFieldCount;
      continue;
    }
    if (f == kFieldFootingBottomCover && has(i, f, covers)) {
      parts.push_back(render(MessageKey::FieldsCovers, {}, language));
      i += static_cast<std::size_t>(covers);
      continue;
    }
    if (f == kFirstTieField && has(i, f, ties)) {
      parts.push_back(render(MessageKey::FieldsTies, {}, language));
      i += static_cast<std::size_t>(ties);
      continue;
    }
    if (field.group < 0) {
      parts.push_back(fieldName(f, language));
      ++i;
      continue;
    }
    const int g = field.group;
    // The test starts at the group's zone count, so a whole group is recognised only from there
    // and must be tried before the branch that names a zone count alone.
    if (f == zoneCountField(g) && has(i, f, kGroupFieldCount)) {
      int last = g;
      // Extends the run while the next group is complete too. With g = 2 and last = 3, group 4 is
      // looked for 2 * kGroupFieldCount entries after i. The bound on last comes first, so no
      // field number is asked for past the last group.
      while (last + 1 < kBarGroupCount &&
             has(i + static_cast<std::size_t>(kGroupFieldCount * (last + 1 - g)),
                 zoneCountField(last + 1), kGroupFieldCount)) {
        ++last;
      }
      if (last == g) {
        parts.push_back(
            render(MessageKey::FieldsGroup, {{"mark", MessageValue::plain(barMark(g))}}, language));
      } else {
        parts.push_back(render(MessageKey::FieldsGroups,
                               {{"from", MessageValue::plain(barMark(g))},
                                {"to", MessageValue::plain(barMark(last))}},
                               language));
      }
      i += static_cast<std::size_t>(kGroupFieldCount * (last - g + 1));
      continue;
    }
    if (field.kind == DesignField::Kind::ZoneCount) {
      parts.push_back(fieldName(f, language));
      ++i;
      continue;
    }
    // A run of zones of one kind of one group.
    std::size_t j = i;
    // Consecutive numbers alone are not enough, since a run could then cross into another kind or
    // group and be described by the wrong mark or word.
    while (j + 1 < fields.size() && fields[j + 1] == fields[j] + 1 &&
           fieldAt(fields[j + 1]).group == g && fieldAt(fields[j + 1]).kind == field.kind) {
      ++j;
    }
    const int zone = field.zone;
    const int lastZone = fieldAt(fields[j]).zone;
    const MessageValue mark = MessageValue::plain(barMark(g));
    // Zones count from 1. A run from 1 to kZones is called all of its kind, zone 2 alone gets its
    // full field name, and zones 2 to 3 are given as from and to.
    if (zone == 1 && lastZone == BarGroup::kZones) {
      parts.push_back(render(MessageKey::FieldsAll,
                             {{"mark", mark}, {"kind", MessageValue::message(kindKey(field.kind))}},
                             language));
    } else if (zone == lastZone) {
      parts.push_back(fieldName(f, language));
    } else {
      parts.push_back(render(MessageKey::FieldsZones,
                             {{"mark", mark},
                              {"kind", MessageValue::message(kindKey(field.kind))},
                              {"from", MessageValue::plain(std::to_string(zone))},
                              {"to", MessageValue::plain(std::to_string(lastZone))}},
                             language));
    }
    // j is the last entry of the run and at least i, so the loop always moves on.
    i = j + 1;
  }
  std::string out;
  const std::string separator = render(MessageKey::ListSeparator, {}, language);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (p > 0) out += separator;
    out += parts[p];
  }
  return out;
}

// Takes the bytes of one character, with an empty string standing for the end of the input. Tab
// and line ends must be tested before the control range below, or they would be shown as hex
// bytes.
std::string characterName(const std::string& bytes, Language language) {
  if (bytes.empty()) return render(MessageKey::CharEnd, {}, language);
  if (bytes == " ") return render(MessageKey::CharBlank, {}, language);
  if (bytes == "\t") return render(MessageKey::CharTab, {}, language);
  if (bytes == "\r" || bytes == "\n") return render(MessageKey::CharLineEnd, {}, language);
  if (bytes == "\xE3\x80\x80") return render(MessageKey::CharWideBlank, {}, language);
  if (bytes == "\xEF\xBB\xBF") return render(MessageKey::CharBom, {}, language);
  // As a plain char, a byte from 0x80 up may be negative and would then pass the b < 0x20 test.
  const auto b = static_cast<unsigned char>(bytes[0]);
  // Control bytes, and bytes that don't form exactly one UTF-8 sequence, are shown by the hex of
  // the first byte only; 0x1B, for example, goes this way rather than into quotes.
  if (b < 0x20 || b == 0x7F || utf8SequenceLength(bytes, 0) != bytes.size()) {
    return render(MessageKey::CharByte, {{"hex", MessageValue::plain(hexByte(b))}}, language);
  }
  return render(MessageKey::CharQuoted, {{"c", MessageValue::plain(bytes)}}, language);
}

// Works in turn with render: render meets a placeholder and calls this, which may render another
// message one level deeper.
std::string renderValue(const MessageValue& value, const MessageValues& values, Language language,
                        int depth) {
  switch (value.kind) {
    case MessageValue::Kind::Text:
      return value.text;
    case MessageValue::Kind::Message:
      // The inner message gets the outer values, so its pattern can use the same names.
      return render(value.key, values, language, depth + 1);
    case MessageValue::Kind::Field:
      // at() throws std::out_of_range if the value carries no field.
      return fieldName(value.fields.at(0), language);
    case MessageValue::Kind::Fields:
      return fieldsSummary(value.fields, language);
    case MessageValue::Kind::Character:
      return characterName(value.text, language);
    case MessageValue::Kind::Quantity:
      // Unlike a nested message, a quantity sees only its own number, under the name n.
      return render(value.key, {{"n", MessageValue::plain(value.text)}}, language, depth + 1);
  }
  return {};
}

// A message with its values put in. A key the table lacks, or a name the
// values lack, stays in braces, which the tests look for.
std::string render(MessageKey key, const MessageValues& values, Language language,
                   int depth) {
  const MessageText& message = messageRow(key);
  // Stops messages that lead back to themselves: depth 4 is still rendered, and depth 5 gives the
  // key in braces.
  if (depth > 4) return "{" + std::string(message.key) + "}";
  const std::string_view pattern = language == Language::Japanese ? message.ja : message.en;
  std::string out;
  // Only an estimate to save reallocations; nested messages and field names may make the result
  // longer.
  std::size_t room = pattern.size();
  for (const auto& v : values) room += v.second.text.size();
  out.reserve(room);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    const std::size_t close = pattern.find('}', i);
    // An opening brace that is never closed is copied with all that follows it.
    if (close == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    // For "a{zone}b", i is 1 and close is 6, so the name is the 4 characters from position 2,
    // "zone".
    const std::string_view name = pattern.substr(i + 1, close - i - 1);
    const MessageValue* value = nullptr;
    for (const auto& v : values) {
      if (v.first == name) value = &v.second;
    }
    if (value != nullptr && value->kind == MessageValue::Kind::Text) {
      out += value->text;  // as it stands, and not copied first: it may be a long run of digits
    } else {
      out += value != nullptr ? renderValue(*value, values, language, depth)
                              : "{" + std::string(name) + "}";
    }
    // The loop's own step then passes the closing brace. Inserted text is not scanned again, so
    // braces inside a value stay as they are.
    i = close;
  }
  return out;
}

const char* severityWord(Severity s) {
  switch (s) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Fixed: return "fixed";
    case Severity::NotFixed: return "not fixed";
    // Part shares the word "note" with any value outside the list.
    case Severity::Part: break;
  }
  return "note";
}

}  // namespace checking


using namespace checking;

Language languageOf(const std::string& lang) {
  // Only the exact text "en" selects English; an empty string or "EN" gives Japanese.
  return lang == "en" ? Language::English : Language::Japanese;
}

bool findingsFail(const std::vector<Finding>& findings, bool strict) {
  // An empty list does not fail. Warnings count only when strict is set, and Fixed, NotFixed and
  // Part never do.
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
    return f.severity == Severity::Error || (strict && f.severity == Severity::Warning);
  });
}

std::string findingText(const Finding& finding, Language language) {
  return asUtf8(render(finding.key, finding.values, language));
}

std::string findingsText(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language) {
  std::string out;
  for (const Finding& f : findings) {
    out += asUtf8(f.file == InputFile::Design ? designPath : layersPath);
    // A finding without a position has a line of 0 or less and prints only the path, as in "a.txt:
    // error: ..." against "a.txt:12:5: error: ...".
    if (f.line > 0) out += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
    out += ": ";
    out += severityWord(f.severity);
    out += ": ";
    appendAsUtf8(out, render(f.key, f.values, language));  // findingText(), without a copy
    out += "\n";
  }
  return out;
}

std::string findingsJson(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language) {
  // An empty list is still a valid JSON array, kept on one line.
  if (findings.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    out += "  {\"file\": ";
    appendJsonString(out, asUtf8(f.file == InputFile::Design ? designPath : layersPath));
    out += ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : std::string("null"));
    // The column depends on the line, not on its own value, so the two are either both numbers or
    // both null.
    out += ", \"column\": " + (f.line > 0 ? std::to_string(f.column) : std::string("null"));
    // The severity goes in without escaping because severityWord returns only fixed plain words.
    out += std::string(", \"severity\": \"") + severityWord(f.severity) + "\", \"code\": ";
    appendJsonString(out, f.code);
    out += ", \"text\": ";
    appendJsonString(out, findingText(f, language));
    out += ", \"fields\": [";
    for (std::size_t j = 0; j < f.fields.size(); ++j) {
      if (j > 0) out += ", ";
      appendJsonString(out, f.fields[j]);
    }
    out += "]}";
    // JSON allows no comma after the last element.
    out += i + 1 < findings.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

}  // namespace twall
