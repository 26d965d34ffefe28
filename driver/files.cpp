#include "driver/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "driver/stop_signals.h"

namespace twall {

namespace {

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

InputStatus readInputFile(const std::string& path, std::string& out, std::uint64_t limit) {
  out.clear();
  // Non-blocking, so that a FIFO standing in for the file opens at once and
  // is then refused for what it is, rather than waiting for a writer.
  const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? InputStatus::Missing : InputStatus::Denied;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return InputStatus::NotAFile;
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return InputStatus::TooLarge;
  }
  out.reserve(static_cast<std::size_t>(st.st_size));
  // The file may grow while it is read: no more than one byte past the
  // bound is ever taken.
  char block[65536];
  std::uint64_t total = 0;
  InputStatus status = InputStatus::Read;
  for (;;) {
    const std::uint64_t room = limit + 1 - total;
    const std::size_t want = room < sizeof block ? static_cast<std::size_t>(room) : sizeof block;
    const ssize_t n = ::read(fd, block, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = InputStatus::Unreadable;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > limit) {
      status = InputStatus::TooLarge;
      break;
    }
    out.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (status != InputStatus::Read) {
    out.clear();
    out.shrink_to_fit();
  }
  return status;
}

const char* inputStatusText(InputStatus status, std::uint64_t limit) {
  switch (status) {
    case InputStatus::Read: return "read";
    case InputStatus::Missing: return "no such file";
    case InputStatus::Denied: return "cannot be opened";
    case InputStatus::NotAFile: return "not a regular file";
    case InputStatus::TooLarge:
      return limit == kInputLimit ? "larger than 64 MiB, more than any design or layer file holds"
                                  : "larger than an input file may be";
    case InputStatus::Unreadable: return "cannot be read";
  }
  return "";
}

namespace {

constexpr char kTemporaryMark[] = ".twall-tmp-";

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether "name" is one of our temporary names: "NAME.twall-tmp-PID-SEQ".
bool isTemporaryName(const char* name) {
  const char* mark = std::strstr(name, kTemporaryMark);
  if (mark == nullptr || mark == name) return false;
  const char* p = mark + sizeof kTemporaryMark - 1;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == digits || *p != '-') return false;
  const char* seq = ++p;
  while (*p >= '0' && *p <= '9') ++p;
  return p != seq && *p == '\0';
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files in "dir" that no live run holds: a run holds
// a lock on each file it writes until the file has its name, so a file
// whose lock can be taken was left by a run that was killed. The lock says
// so wherever the other run is, in another PID namespace or container
// sharing the folder included, where its process number means nothing here.
void removeStaleTemporaries(const std::string& dir) {
#ifndef __EMSCRIPTEN__
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* entry = ::readdir(d)) {
    if (!isTemporaryName(entry->d_name)) continue;
    const int fd = ::openat(::dirfd(d), entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {}, named {};
    // Our own files included: a second open of a file this process holds
    // does not get its lock either.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(::dirfd(d), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(held, named)) {
      ::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(d);
#else
  // One program in one page: no run is ever killed halfway.
  (void)dir;
#endif
}

std::atomic<unsigned> temporarySequence{0};

}  // namespace

int Temporary::create(const std::string& path) {
  const StopSignalsHeld held;
  const std::string stem = path + kTemporaryMark + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 64; ++attempt) {
    name_ = stem + std::to_string(temporarySequence.fetch_add(1));
    const int fd = openRetrying(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
#ifndef __EMSCRIPTEN__
    // Another run may have opened the new file before it was locked and
    // removed it as stale: it then has no name, and another is taken. A
    // file system that cannot lock leaves the file unlocked.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat created {}, named {};
    if (::fstat(fd, &created) != 0 || ::lstat(name_.c_str(), &named) != 0 ||
        !sameFile(created, named)) {
      ::close(fd);
      continue;
    }
#endif
    // The lock stays with this second descriptor when the stream that
    // writes through the first is closed.
    lock_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) {
      const int error = errno;
      ::unlink(name_.c_str());
      ::close(fd);
      errno = error;
      break;
    }
    slot_ = rememberTemporary(name_);
    return fd;
  }
  name_.clear();
  return -1;
}

void Temporary::release() {
  forgetTemporary(slot_);
  slot_ = -1;
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
  name_.clear();
}

void Temporary::remove() {
  if (name_.empty()) return;
  const StopSignalsHeld held;
  ::unlink(name_.c_str());
  release();
}

bool Temporary::rename(const std::string& target) {
  if (name_.empty()) return false;
  const StopSignalsHeld held;
  const bool renamed = std::rename(name_.c_str(), target.c_str()) == 0;
  if (!renamed) ::unlink(name_.c_str());
  release();
  return renamed;
}

namespace {

bool folderRefusedNewFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

bool OutputFile::open(const std::string& path, Target target) {
  discard();
  path_ = path;
  struct stat old {};
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && S_ISDIR(old.st_mode)) return false;
  // A file of that name and no other: it is replaced and keeps its mode. It
  // must be writable, as it would have to be to be written over.
  const bool plainFile = exists && S_ISREG(old.st_mode) && old.st_nlink == 1;
  if (plainFile) {
    const int probe = openRetrying(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return false;
    ::close(probe);
  }
  const bool intoTarget = target == Target::Named && exists && !plainFile;
  int fd = -1;
  if (intoTarget) {
    // A link, a device or a FIFO the user named: written into, as ">" would.
    fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } else {
    removeStaleTemporaries(folderOf(path));
    fd = temporary_.create(path);
    if (fd >= 0 && plainFile) ::fchmod(fd, old.st_mode & 07777);
    if (fd < 0 && folderRefusedNewFile(errno) && (!exists || plainFile)) {
      // The folder takes no new file, but the file itself may be written:
      // in place, as it always was, and never through a link.
      fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
      struct stat now {};
      if (fd >= 0 && (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_nlink != 1 ||
                      ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        fd = -1;
      }
    }
  }
  if (fd < 0) return false;
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    ::close(fd);
    discard();
    return false;
  }
  finished_ = false;
  // The callers hand over large blocks: the stream keeps no buffer.
  std::setvbuf(stream_, nullptr, _IONBF, 0);
  return true;
}

bool OutputFile::empty() {
  if (stream_ == nullptr) return false;
  std::clearerr(stream_);
  return ::ftruncate(::fileno(stream_), 0) == 0 && std::fseek(stream_, 0, SEEK_SET) == 0;
}

bool OutputFile::finish() {
  if (stream_ == nullptr) return finished_;
  bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  if (!written && !renames()) {
    // Never a part of a file: one written in place is left empty.
    ::ftruncate(::fileno(stream_), 0);
  }
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (!written) temporary_.remove();
  finished_ = written;
  return written;
}

bool OutputFile::takeName() {
  if (!finish()) return false;
  finished_ = false;
  return !renames() || temporary_.rename(path_);
}

bool OutputFile::commit() { return takeName(); }

void OutputFile::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  finished_ = false;
  temporary_.remove();
}

bool writeFileWhole(const std::string& path, const std::string& bytes) {
  OutputFile file;
  if (!file.open(path, OutputFile::Target::Named)) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
  // A short write has set the stream's error: the commit then leaves the
  // old file, or an empty one where it was written into.
  return file.commit() && written;
}

bool writeNewFile(const std::string& path, const std::string& bytes, bool* taken) {
  if (taken != nullptr) *taken = false;
  Temporary temporary;
  const int fd = temporary.create(path);
  if (fd < 0) return false;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    ::close(fd);
    temporary.remove();
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  written = std::fclose(stream) == 0 && written;
  bool linked = false;
  if (written) {
    // Still locked: no other run takes the whole file for a stale one
    // before it has its name.
    linked = ::link(temporary.name().c_str(), path.c_str()) == 0;
    if (!linked && errno == EEXIST && taken != nullptr) *taken = true;
  }
  temporary.remove();
  return linked;
}

FolderLock::FolderLock(const std::string& dir) {
#ifndef __EMSCRIPTEN__
  fd_ = openRetrying(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot lock: the run goes on without turns.
    ::close(fd_);
    fd_ = -1;
    return;
  }
#else
  (void)dir;
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace twall
