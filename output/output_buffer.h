#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace twall {

// No output file may grow past 64 MiB: a design or a layer file that asks
// for more is refused rather than left to fill the disk.
constexpr std::uint64_t kOutputLimit = std::uint64_t{64} << 20;

// Where the bytes of one output file end up: a file, a string, or nowhere.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
};

// Appends to a string held by the caller.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(const char* data, std::size_t size) override { out_.append(data, size); }

 private:
  std::string& out_;
};

// Keeps nothing; the buffer in front of it still counts the bytes.
class NullSink final : public ByteSink {
 public:
  void write(const char*, std::size_t) override {}
};

// Writes to an open C file; remembers a failed write. The buffer in front
// of it already gathers large blocks, so the file keeps no buffer of its own.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) { std::setvbuf(file_, nullptr, _IONBF, 0); }
  void write(const char* data, std::size_t size) override {
    if (std::fwrite(data, 1, size, file_) != size) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

// Thrown when a write would take an output file past its limit. Nothing of
// that write reaches the file.
struct OutputLimitExceeded {};

// A fixed buffer in front of one output file. The drawing writes whole
// lines into it; it hands them on to the sink in large blocks, and counts
// every byte the file has received.
class OutputBuffer {
 public:
  // A buffer of "size" bytes, at least 2 * kMaxReserve: large blocks for a
  // file, a small one for a record put together in memory.
  explicit OutputBuffer(ByteSink& sink, std::uint64_t limit = kOutputLimit,
                        std::size_t size = kFileBlock)
      : sink_(sink),
        limit_(limit),
        size_(size < 2 * kMaxReserve ? 2 * kMaxReserve : size),
        buf_(new char[size_]),
        next_(buf_.get()),
        end_(next_ + size_) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void write(const char* data, std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - next_)) {
      writeLong(data, size);
      return;
    }
    countOrThrow(size);
    std::memcpy(next_, data, size);
    next_ += size;
  }
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

  // The bytes and a CR LF, as one line that goes whole or not at all.
  void writeLine(std::string_view bytes) {
    if (bytes.size() > kMaxReserve - 2) return writeLongLine(bytes);
    char* out = reserve();
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
    *out++ = '\r';
    *out++ = '\n';
    commit(out);
  }

  // Room for at most kMaxReserve bytes written in place; commit() then
  // says where they end.
  static constexpr std::size_t kMaxReserve = 512;
  char* reserve() {
    if (static_cast<std::size_t>(end_ - next_) < kMaxReserve) drain();
    return next_;
  }
  void commit(char* end) {
    countOrThrow(static_cast<std::size_t>(end - next_));
    next_ = end;
  }

  // Hands every buffered byte to the sink.
  void flush() { drain(); }

  // Bytes the file has received so far, buffered ones included.
  std::uint64_t bytes() const { return total_; }
  std::uint64_t limit() const { return limit_; }

 private:
  static constexpr std::size_t kFileBlock = 64 * 1024;

  void countOrThrow(std::size_t size) {
    if (size > limit_ - total_) throw OutputLimitExceeded{};
    total_ += size;
  }
  void drain();
  void writeLong(const char* data, std::size_t size);
  void writeLongLine(std::string_view bytes);

  ByteSink& sink_;
  const std::uint64_t limit_;
  const std::size_t size_;
  std::uint64_t total_ = 0;
  std::unique_ptr<char[]> buf_;
  char* next_;
  char* const end_;
};

}  // namespace twall
