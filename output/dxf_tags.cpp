/*
 * Writes the tags that may be too long for the buffer's reserved space, and the heads that begin
 * entity records. A tag goes straight into reserved space when it fits; otherwise its code is
 * committed first and the value follows as a line of its own. Heads and shared parts are built by
 * nested DxfTags over string sinks, whose bytes reach the string for certain only after a flush.
 */
#include "output/dxf_tags.h"

#include <cstring>

#include "output/cp932.h"

namespace twall {

void DxfTags::realExpanded(char* start, double value) {
  out_.commit(start);
  scratch_.clear();
  appendFixedExpanded(scratch_, value, 5, 0);
  out_.writeLine(scratch_);
}

void DxfTags::tag(int code, std::string_view bytes) {
  char* const start = putCode(out_.reserve(), code);
  // The 8 bytes cover a code of up to four digits and two line ends: 4 + 2 + 2.
  if (bytes.size() > OutputBuffer::kMaxReserve - 8) {
    out_.commit(start);
    return out_.writeLine(bytes);
  }
  std::memcpy(start, bytes.data(), bytes.size());
  out_.commit(putLineEnd(start + bytes.size()));
}

void DxfTags::textTag(int code, std::string_view utf8) {
  // cp932 takes at most as many bytes as UTF-8 does.
  char* const start = putCode(out_.reserve(), code);
  if (utf8.size() > OutputBuffer::kMaxReserve - 8) {
    out_.commit(start);
    scratch_.clear();
    appendCp932(scratch_, utf8);
    return out_.writeLine(scratch_);
  }
  out_.commit(putLineEnd(writeCp932(start, utf8)));
}

void DxfTags::entityHead(Entity entity, const Pen& pen, const char* linetype) {
  // The linetype is compared by address, so an equal name elsewhere just formats the head again.
  // Thickness is compared bit by bit, so 0.0 and -0.0 differ.
  const bool same = headKept_ && entity == headEntity_ && linetype == headLinetype_ &&
                    pen.colour == headColour_ &&
                    std::memcmp(&pen.thickness, &headThickness_, sizeof(double)) == 0 &&
                    pen.layer == headLayer_;
  if (!same) formatHead(entity, pen, linetype);
  out_.write(head_);
  ++entities_;
}

DxfTags& DxfTags::shared() {
  if (!sharedTags_) {
    sharedSink_ = std::make_unique<StringSink>(shared_);
    sharedBuffer_ = std::make_unique<OutputBuffer>(*sharedSink_, UINT64_MAX, 0);
    sharedTags_ = std::make_unique<DxfTags>(*sharedBuffer_);
  }
  // Flushing before clearing keeps pending bytes of the previous part out of the new one.
  sharedBuffer_->flush();
  shared_.clear();
  return *sharedTags_;
}

// Formatted once into head_ through the tag writers themselves, over a
// buffer that keeps what it is given.
void DxfTags::formatHead(Entity entity, const Pen& pen, const char* linetype) {
  head_.clear();
  // Made on first use, since a DxfTags that always built its own nested one would never finish
  // constructing.
  if (!headTags_) headTags_ = std::make_unique<DxfTags>(headBuffer_);
  OutputBuffer& buffer = headBuffer_;
  DxfTags& head = *headTags_;
  static const char* const kNames[] = {"LINE", "TEXT", "CIRCLE"};
  const int kind = static_cast<int>(entity);
  head.recordName(kNames[kind]);
  head.tag(8, pen.layer);
  if (entity == Entity::Line) {
    head.tag(62, pen.colour);
    head.tag(39, pen.thickness);
  } else {
    head.tag(39, pen.thickness);
    head.tag(62, pen.colour);
  }
  if (linetype != nullptr) {
    head.tag(48, linetypeScale_);
    head.tag(6, linetype);
  }
  buffer.flush();
  // Copied, because the pen holds only a view of the layer name.
  headLayer_.assign(pen.layer);
  headEntity_ = entity;
  headColour_ = pen.colour;
  headThickness_ = pen.thickness;
  headLinetype_ = linetype;
  headKept_ = true;
}

}  // namespace twall
