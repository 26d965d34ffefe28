#pragma once

// The DXF file as (group code, value) tags: one call writes a group code
// with its value, so a missing value cannot shift the pairs after it. Every
// line of Twall.dxf is written here; "%d", "%s" and "%5.0lf", each ended
// with CR LF.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "output/number_format.h"
#include "output/output_buffer.h"

namespace twall {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// What an entity is drawn with: the layer it lies on, its colour number
// and the thickness it carries (group 39).
struct Pen {
  std::string_view layer;
  int colour = 0;
  double thickness = 0.0;
};

// The three kinds of entity the sheet is drawn with. Each gives the colour
// and the thickness of its head in an order of its own.
enum class Entity { Line, Text, Circle };

class DxfTags {
 public:
  explicit DxfTags(OutputBuffer& out) : out_(out) {}
  DxfTags(const DxfTags&) = delete;
  DxfTags& operator=(const DxfTags&) = delete;

  // The entity records written so far: one a head.
  long long entityCount() const { return entities_; }

  // The group code and an integer value.
  void tag(int code, int value) {
    char* end = formatInteger(putCode(out_.reserve(), code), value);
    out_.commit(putLineEnd(end));
  }
  // The group code and a real value, "%5.0lf".
  void tag(int code, double value) {
    char* const start = putCode(out_.reserve(), code);
    char* end = formatWholeQuick(start, value, 5);
    if (end == nullptr) return realExpanded(start, value);
    out_.commit(putLineEnd(end));
  }
  // The group code and a name or text as the bytes stand.
  void tag(int code, std::string_view bytes);
  void tag(int code, const char* bytes) { tag(code, std::string_view(bytes)); }
  // The group code and a drawing text, given in UTF-8, as its cp932 bytes.
  void textTag(int code, std::string_view utf8);
  // A point under code, code + 10 and code + 20: x, y and the integer z 0.
  void point(int code, Point p) {
    tag(code, p.x);
    tag(code + 10, p.y);
    tag(code + 20, 0);
  }

  // The head of an entity's record: its name, which the code 0 before it
  // opened, the layer, then colour and thickness in that entity's order;
  // a line with a linetype adds its linetype scale and the linetype's name.
  void entityHead(Entity entity, const Pen& pen, const char* linetype = nullptr);
  // The linetype scale of the lines drawn with a linetype: 10 on the sheet
  // at 1:50; the dashes belong to the paper, so twice that at 1:100.
  void setLinetypeScale(double scale) {
    linetypeScale_ = scale;
    headKept_ = false;
  }
  // The name of the record the last endRecord() opened.
  // Names are the program's own: a few bytes each.
  void recordName(std::string_view name) {
    char* end = out_.reserve();
    std::memcpy(end, name.data(), name.size());
    out_.commit(putLineEnd(end + name.size()));
  }
  // Entity records alike but for their last tags, as the circles of a dot
  // are: shared() empties the part they share, from the head on, and takes
  // its tags, written once; writeShared() writes that part again to begin
  // each record, which it counts.
  DxfTags& shared();
  void writeShared() {
    sharedBuffer_->flush();
    out_.write(shared_);
    ++entities_;
  }

  // The code 0 that ends a record by opening the next one; the next
  // record's head, or the section's end, gives its value.
  void endRecord() {
    char* end = out_.reserve();
    *end++ = '0';
    out_.commit(putLineEnd(end));
  }

 private:
  static char* putCode(char* out, int code) {
    if (code >= 0 && code < 100) {
      // With the code known where it is written, two stores.
      if (code >= 10) *out++ = static_cast<char>('0' + code / 10);
      *out++ = static_cast<char>('0' + code % 10);
    } else {
      out = formatInteger(out, code);
    }
    return putLineEnd(out);
  }
  static char* putLineEnd(char* out) {
    *out++ = '\r';
    *out++ = '\n';
    return out;
  }
  void realExpanded(char* start, double value);
  void formatHead(Entity entity, const Pen& pen, const char* linetype);

  OutputBuffer& out_;
  long long entities_ = 0;
  std::string scratch_;  // a real or a text too long to be written in place
  // The last head written, kept with what it was made of: the lines of a
  // polyline and the rings of a dot repeat it.
  std::string head_;
  StringSink headSink_{head_};
  OutputBuffer headBuffer_{headSink_, UINT64_MAX, 0};
  std::unique_ptr<DxfTags> headTags_;
  std::string shared_;
  std::unique_ptr<StringSink> sharedSink_;
  std::unique_ptr<OutputBuffer> sharedBuffer_;
  std::unique_ptr<DxfTags> sharedTags_;
  std::string headLayer_;
  Entity headEntity_ = Entity::Line;
  int headColour_ = 0;
  double headThickness_ = 0.0;
  const char* headLinetype_ = nullptr;
  bool headKept_ = false;
  double linetypeScale_ = 10.0;
};

}  // namespace twall
