// The layer file: its count, its lines and their values, names that are
// not cp932 text or that stand twice.
#include "checker/parts.h"

#include <algorithm>

#include "checker/fix.h"
#include "output/cp932.h"
#include "output/number_format.h"
#include "output/shown_bytes.h"

namespace twall {
namespace checking {

// ---- the layer file ----

Finding layerFinding(const LineIndex* lines, std::size_t offset, MessageKey key,
                     MessageValues values) {
  Finding f;
  f.file = InputFile::Layers;
  // A null index leaves the line and column at the defaults of Finding, for a finding on the file
  // as a whole; "offset" then goes unused.
  if (lines != nullptr) {
    f.line = lines->line(offset);
    f.column = lines->column(offset);
  }
  f.severity = messageSeverity(key);
  f.code = codeOf(key);
  f.key = key;
  f.values = std::move(values);
  return f;
}

// The end of the text is tested first, because the tests after it look at the byte at "at". Where
// a number does begin and reading stopped all the same, the number is told as too large; otherwise
// the character found there is named.
Reason layerStopReason(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {MessageKey::ReasonFileEnds, {}};
  if (numberStartsAt(text, at)) {
    return {MessageKey::ReasonTooLarge, {{"text", MessageValue::plain(numberRunAt(text, at))}}};
  }
  return {MessageKey::ReasonNotANumber, {{"char", MessageValue::character(characterAt(text, at))}}};
}

// The four values of a layer's line, as the messages name them.
const MessageKey kLayerValueKeys[4] = {MessageKey::LayerValueColour,
                                       MessageKey::LayerValueLinetype,
                                       MessageKey::LayerValueThickness,
                                       MessageKey::LayerValueName};

// Checks in the order in which the file is read and returns early once the rest can't be relied
// on. A filled result holds the offset where the unread text begins and the index in "out" of the
// finding just pushed, so it must be built right after that push. Its third member is true where
// not even the count was usable, its fourth where reading broke off inside the layers.
UnreadLayers checkLayers(std::string_view text, const LayerReading& reading,
                         const LayerTable& table, std::vector<Finding>& out) {
  UnreadLayers unread;
  const LineIndex lines(text);
  // Quotes the value as typed in the file, not the number it was read as, so that the reader can
  // find it there.
  auto written = [&](const LayerReading::Value& value) {
    return MessageValue::plain(asUtf8(text.substr(value.offset, value.length)));
  };
  if (looksUtf16(text)) {
    out.push_back(layerFinding(&lines, 0, MessageKey::Utf16Layers, {}));
    return {0, out.size() - 1, true};
  }
  // A byte-order mark, unless a slip of typing is found in its stead.
  Reason typed{MessageKey::ByteOrderMark, {}};
  // The mark is compared first, so that "typed" keeps the key it was given; when that fails,
  // typedInPlace looks for another slip and leaves its cause in "typed".
  if (!reading.count.read && (text.substr(0, 3) == "\xEF\xBB\xBF" ||
                              typedInPlace(text, reading.countStopAt, typed))) {
    typed.values.push_back({"then", MessageValue::message(MessageKey::ThenLayerCount)});
    out.push_back(layerFinding(&lines, reading.countStopAt, typed.key, std::move(typed.values)));
    return {reading.countStopAt, out.size() - 1, true};
  }
  if (!reading.count.read) {
    const Reason reason = layerStopReason(text, reading.countStopAt);
    MessageValues values = reason.values;
    values.push_back({"reason", MessageValue::message(reason.key)});
    out.push_back(layerFinding(&lines, reading.countStopAt, MessageKey::LayerCountUnread,
                               std::move(values)));
    return {reading.countStopAt, out.size() - 1, true};
  }
  // The number the file declares; reading.layers may hold fewer entries, so loops run over its
  // size and not over this.
  const long long count = table.layerCount;
  const MessageValue countText = written(reading.count);
  const MessageValue countLayers =
      MessageValue::quantity(countText.text, MessageKey::NounLayersOne,
                                MessageKey::NounLayersMany, count == 1);
  // The first layer of each name, found by sorting the layers' numbers by
  // name: a layer file may hold a million layers, and a map of them would
  // take many times the file's size.
  std::vector<std::uint32_t> firstOfName(reading.layers.size());
  {
    std::vector<std::uint32_t> byName(reading.layers.size());
    for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = static_cast<std::uint32_t>(i);
    // The sort must be stable: layers of one name then stay in file order, and the earliest heads
    // its group. Names A, B, A sort to 0, 2, 1.
    std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
      return table.layers[a].name < table.layers[b].name;
    });
    for (std::size_t k = 0; k < byName.size(); ++k) {
      const bool same = k > 0 && table.layers[byName[k]].name == table.layers[byName[k - 1]].name;
      // The entry before in sorted order is already filled, so the first number passes down the
      // whole group. A, B, A gives 0, 1, 0: the third layer points to the first.
      firstOfName[byName[k]] = same ? firstOfName[byName[k - 1]] : byName[k];
    }
  }
  const bool savedAsUtf8 = looksUtf8(text);
  for (std::size_t i = 0; i < reading.layers.size(); ++i) {
    const LayerReading::Line& line = reading.layers[i];
    const Layer& layer = table.layers[i];
    const auto number = static_cast<long long>(i) + 1;
    // Reports a stop at layer "number" and gives the result to return. A slip of typing found at
    // the place takes over both the key and the values of the reason passed in. Stopping at layer
    // 3 of 5 tells of layers 3 to 5; at 5 of 5 the wording for a single layer is chosen.
    auto stopped = [&](std::size_t at, const Reason& reason) {
      MessageValues values = reason.values;
      Reason cause;
      const bool typing = typedInPlace(text, at, cause);
      if (typing) {
        values = cause.values;
        values.push_back({"then", MessageValue::message(MessageKey::ThenLayers)});
      } else {
        values.push_back({"reason", MessageValue::message(reason.key)});
      }
      values.push_back({"from", MessageValue::plain(std::to_string(number))});
      values.push_back({"to", MessageValue::plain(std::to_string(count))});
      values.push_back({"count", countText});
      values.push_back(
          {"which", MessageValue::message(number == count ? MessageKey::WhichLayer
                                                          : MessageKey::WhichLayers)});
      out.push_back(layerFinding(&lines, at, typing ? cause.key : MessageKey::LayerReadStopped,
                                 std::move(values)));
      return UnreadLayers{at, out.size() - 1, false, true};
    };
    if (line.stopped) {
      // Nothing but blanks where a layer should begin means that the count is too high, not that a
      // line is broken. With a count of 5 and the stop at layer 4, 3 are held and 2 are extra. The
      // finding is placed at the count, and "unread" goes back as it began, since no text is left
      // over.
      if (!line.values[0].read && restOfFileBlank(text, line.stopAt)) {
        out.push_back(
            layerFinding(&lines, reading.count.offset, MessageKey::LayerCountExceeds,
                         {{"count", countLayers},
                          {"held", MessageValue::plain(std::to_string(number - 1))},
                          {"extra", MessageValue::quantity(std::to_string(count - (number - 1)),
                                                           MessageKey::NounMoreLayersOne,
                                                           MessageKey::NounMoreLayersMany,
                                                           count - (number - 1) == 1)}}));
        return unread;
      }
      Reason reason = layerStopReason(text, line.stopAt);
      // The stop is still on the line where the layer before has its name, so that line holds more
      // than its four values. The test of i keeps the index i - 1 in range.
      if (!line.values[0].read && i > 0 &&
          lines.line(line.stopAt) == lines.line(reading.layers[i - 1].values[3].offset)) {
        reason = {MessageKey::ReasonLayerExtra, {}};
      }
      return stopped(line.stopAt, reason);
    }
    // All four values read, but not from one line: the line ended early and
    // the next line's first value was taken for the rest.
    if (lines.line(line.values[3].offset) != lines.line(line.values[0].offset)) {
      // The finding goes to the end of the short line, where the values are missing. Either
      // character ends the search, which agrees with the line ends LineIndex counts.
      std::size_t end = text.find_first_of("\r\n", line.values[0].offset);
      if (end == std::string_view::npos) end = text.size();
      // Name the first value taken from the next line, as it was read.
      int taken = 3;
      // Walks back from the name while the value before is also off the first line. With colour
      // and linetype on one line and the rest on the next, "taken" goes from 3 to 2, the
      // thickness. It can't fall below 1, as values[0] is on its own line.
      while (taken > 0 && lines.line(line.values[taken - 1].offset) != lines.line(line.values[0].offset)) {
        --taken;
      }
      const LayerReading::Value& first = line.values[taken];
      return stopped(end, {MessageKey::ReasonLayerShort,
                           {{"taken", MessageValue::plain(asUtf8(text.substr(first.offset, first.length)))},
                            {"what", MessageValue::message(kLayerValueKeys[taken])}}});
    }
    // "0,13": the thickness takes 0, the name ",13", and the name written
    // after it is left for the next layer.
    const LayerReading::Value& thickness = line.values[2];
    const std::size_t afterThickness = thickness.offset + thickness.length;
    // The comma must touch both the thickness and a digit; the bound is tested first so that the
    // digit looked at lies inside the text.
    if (afterThickness + 1 < text.size() && text[afterThickness] == ',' &&
        isDigit(text[afterThickness + 1])) {
      std::size_t end = afterThickness + 1;
      while (end < text.size() && isDigit(text[end])) ++end;
      // For "0,13" the parts are "0" and "13", shown as written "0,13" and fixed "0.13", beside
      // the thickness that was in fact read.
      const std::string whole(text.substr(thickness.offset, thickness.length));
      const std::string decimals(text.substr(afterThickness + 1, end - afterThickness - 1));
      out.push_back(layerFinding(
          &lines, thickness.offset, MessageKey::LayerDecimalComma,
          {{"written", MessageValue::plain(whole + "," + decimals)},
           {"fixed", MessageValue::plain(whole + "." + decimals)},
           {"read", MessageValue::plain(numberText(layer.thickness))},
           {"name", MessageValue::plain(asUtf8(layer.name))}}));
      // Checking ends here, because the values after the comma are shifted against their layers
      // and would give findings that merely follow from this one.
      return {afterThickness, out.size() - 1, false, true};
    }
    // Made only for a finding: a layer file may hold a million layers.
    struct LazyName {
      // Holds a reference, so it must not outlive the layer; the conversion runs anew at each use
      // in a finding.
      const std::string& bytes;
      operator MessageValue() const { return MessageValue::plain(asUtf8(bytes)); }
    } const name{layer.name};
    // UTF-8 bytes can also happen to form cp932 pairs, so the test of the name alone would miss
    // some; the encoding is judged from the whole file. An ASCII name is the same in both and is
    // left out.
    const bool utf8Name = savedAsUtf8 && !isAscii(layer.name);
    if (utf8Name || firstNonCp932(layer.name) != std::string::npos) {
      out.push_back(layerFinding(
          &lines, line.values[3].offset, MessageKey::NotCp932,
          {{"name", name},
           {"note",
            MessageValue::message(utf8Name ? MessageKey::NoteUtf8 : MessageKey::NoteNone)}}));
    }
    // An empty name is how an unknown code shows. Like the other checks of a layer read in full,
    // this one goes on after its finding, so one layer may give several.
    if (linetypeName(layer.linetypeCode)[0] == '\0') {
      out.push_back(layerFinding(&lines, line.values[1].offset, MessageKey::LinetypeUnknown,
                                 {{"value", written(line.values[1])}, {"name", name}}));
    }
    if (!withinValueBound(layer.thickness)) {
      out.push_back(layerFinding(&lines, line.values[2].offset,
                                 MessageKey::LayerThicknessBound,
                                 {{"value", written(line.values[2])},
                                  {"name", name},
                                  {"bound", MessageValue::plain(numberText(kValueBound))}}));
    }
    // Going byte by byte can't mistake half a character for a control one, since a cp932 trail
    // byte is at least 0x40 and never 0x7F. The place is right as long as layer.name is the
    // value's bytes unchanged.
    for (std::size_t c = 0; c < layer.name.size(); ++c) {
      const auto byte = static_cast<unsigned char>(layer.name[c]);
      if (byte < 0x20 || byte == 0x7f) {
        out.push_back(layerFinding(&lines, line.values[3].offset + c,
                                   MessageKey::LayerNameControl,
                                   {{"name", name},
                                    {"char", MessageValue::character(characterAt(layer.name, c))}}));
        // One finding a name is enough, at its first control byte.
        break;
      }
    }
    if (layer.colour < 1 || layer.colour > 255) {
      out.push_back(layerFinding(&lines, line.values[0].offset, MessageKey::LayerColourRange,
                                 {{"value", written(line.values[0])}, {"name", name}}));
    }
    // A third layer of the same name also refers to the first, not to the second.
    if (firstOfName[i] != i) {
      out.push_back(
          layerFinding(&lines, line.values[3].offset, MessageKey::LayerDuplicate,
                       {{"name", name},
                        {"first", MessageValue::plain(std::to_string(lines.line(
                                      reading.layers[firstOfName[i]].values[3].offset)))}}));
    }
  }
  const bool allRead = static_cast<long long>(reading.layers.size()) >= count;
  const std::size_t rest = nextNonSpace(text, reading.end);
  // Text left over proves the count too low only when all the declared layers were read. With a
  // count of 2 and a third line, "rest" is where that line's first value begins.
  if (allRead && !table.pastOutputLimit && rest < text.size()) {
    out.push_back(layerFinding(
        &lines, rest, MessageKey::LayerCountShort,
        {{"line", MessageValue::plain(std::to_string(lines.line(reading.count.offset)))},
         {"count", countLayers}}));
    unread = {rest, out.size() - 1, false};
  }
  return unread;
}

// Whether "name" stands as a whole word in the text.
bool standsAsWord(std::string_view text, std::string_view name) {
  // The search resumes one byte on, not past the match, so that overlapping places are tried too.
  // In "AB A" the name "A" fails at 0, where B follows, and is found at 3.
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    // The start and the end of the text count as word bounds, and testing for them first keeps the
    // look at the neighbouring byte inside the text.
    const bool before = at == 0 || isSpace(text[at - 1]);
    const bool after = at + name.size() >= text.size() || isSpace(text[at + name.size()]);
    if (before && after) return true;
  }
  return false;
}

}  // namespace checking

}  // namespace twall
