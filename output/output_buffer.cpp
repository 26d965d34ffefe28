/*
 * Slow paths of a block buffer: a long write is counted against the limit before anything moves,
 * then the block is emptied ahead of it to keep the byte order.
 */
#include "output/output_buffer.h"

#include <string>

namespace twall {

void OutputBuffer::drain() {
  char* const start = buf_.get();
  if (next_ != start) sink_.write(start, static_cast<std::size_t>(next_ - start));
  next_ = start;
}

void OutputBuffer::writeLong(const char* data, std::size_t size) {
  countOrThrow(size);
  drain();
  if (size >= size_) {
    sink_.write(data, size);
    return;
  }
  std::memcpy(next_, data, size);
  next_ += size;
}

void OutputBuffer::writeLongLine(std::string_view bytes) {
  std::string line(bytes);
  line += "\r\n";
  write(line);
}

}  // namespace twall
