// What the drawing pass says about the two files: a bound it reached and
// the layers it selected that the layer file does not define.
#include "checker/parts.h"

#include <algorithm>
#include <cmath>

#include "checker/fix.h"
#include "output/shown_bytes.h"
#include "sheet/sheet_pass.h"

namespace twall {
namespace checking {

// ---- the drawing pass ----

namespace {

// The message that also names the layers the drawing misses, of a message
// that has one; the message itself otherwise.
MessageKey withLayersMissed(MessageKey key) {
  switch (key) {
    case MessageKey::ThenLayers: return MessageKey::ThenLayersMissing;
    case MessageKey::ThenLayerCount: return MessageKey::ThenLayerCountMissing;
    case MessageKey::LayerCountShort: return MessageKey::LayerCountShortMissing;
    case MessageKey::LayerReadStopped: return MessageKey::LayerReadStoppedMissing;
    case MessageKey::LayerCountUnread: return MessageKey::LayerCountUnreadMissing;
    case MessageKey::LayerDecimalComma: return MessageKey::LayerDecimalCommaMissing;
    default: return key;
  }
}

}  // namespace

// The drawing pass over the design and the layer table into buffers that
// count and keep nothing, and what it says: the layers it selected that
// the file does not define, and a bound it reached. Returns its refusal.
Refusal checkPass(std::string_view designText, const DesignReading& reading,
                  const WallDesign& design, std::string_view layersText,
                  const LayerReading& layerReading, const LayerTable& layers,
                  const UnreadLayers& unread, std::uint64_t limit, SheetScale scale,
                  std::vector<Finding>& out) {
  DrawOptions options;
  options.scale = scale;
  const SheetPass pass = countSheet(design, layers, limit, options).pass;
  if (pass.refusal == Refusal::Output && !pass.tablesWritten) {
    const LineIndex lines(layersText);
    const LayerReading::Value& count = layerReading.count;
    // Nothing is drawn: that the count also runs past the layers the file
    // holds is the same fault.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Finding& f) { return f.code == "layer-count-exceeds"; }),
              out.end());
    out.push_back(layerFinding(
        &lines, count.offset, MessageKey::OutputBoundLayers,
        {{"count", MessageValue::quantity(
                       std::string(layersText.substr(count.offset, count.length)),
                       MessageKey::NounLayersOne, MessageKey::NounLayersMany,
                       layers.layerCount == 1)}}));
    return pass.refusal;
  }
  if (pass.refusal == Refusal::Output) {
    // The bars come from the counts; a count of a thousand spacings or
    // more is a hundred metres of wall or more, which no design means.
    std::vector<int> counts;
    for (int g = 0; g < kBarGroupCount; ++g) {
      for (int k = 1; k <= BarGroup::kZones; ++k) {
        const int f = countField(g, k);
        if (reading.values[static_cast<std::size_t>(f)].read &&
            std::fabs(designValue(design, f)) >= 1000) {
          counts.push_back(f);
        }
      }
    }
    std::stable_sort(counts.begin(), counts.end(), [&](int a, int b) {
      return std::fabs(designValue(design, a)) > std::fabs(designValue(design, b));
    });
    if (counts.empty()) {
      Finding f = layerFinding(nullptr, 0, MessageKey::OutputBoundFile, {});
      f.file = InputFile::Design;
      out.push_back(std::move(f));
    } else {
      const LineIndex lines(designText);
      out.push_back(designFinding(lines,
                                  reading.values[static_cast<std::size_t>(counts[0])].offset,
                                  MessageKey::OutputBound,
                                  {{"fields", MessageValue::fieldList(counts)}}, counts));
    }
  }
  // A sheet that is not drawn selects no layer it could miss.
  if (pass.refusal != Refusal::None) return pass.refusal;
  std::string lost;
  for (const std::string& name : pass.undefinedLayers) {
    if (unread.everyLayer || unread.stopped ||
        (unread.from != std::string_view::npos &&
                              standsAsWord(layersText.substr(unread.from), name))) {
      lost += (lost.empty() ? "" : ", ") + asUtf8(name);
      continue;
    }
    out.push_back(layerFinding(nullptr, 0, MessageKey::LayerUndefined,
                               {{"name", MessageValue::plain(asUtf8(name))}}));
  }
  if (!lost.empty()) {
    // The finding that stopped the layers says which ones the drawing
    // misses, in its own words or in those of its consequence.
    Finding& f = out[unread.finding];
    MessageValue* then = nullptr;
    for (auto& v : f.values) {
      if (v.first == "then" && v.second.kind == MessageValue::Kind::Message) then = &v.second;
    }
    if (then != nullptr && withLayersMissed(then->key) != then->key) {
      then->key = withLayersMissed(then->key);
    } else if (withLayersMissed(f.key) != f.key) {
      f.key = withLayersMissed(f.key);
      f.severity = messageSeverity(f.key);
    }
    f.values.push_back({"names", MessageValue::plain(lost)});
  }
  return pass.refusal;
}

}  // namespace checking

}  // namespace twall
