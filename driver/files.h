#pragma once

// The program's files on disk: the two inputs read whole within a bound,
// the outputs written under a temporary name and renamed over the old file
// when complete, and the lock that makes runs in one folder take turns.

#include <cstdint>
#include <cstdio>
#include <string>

namespace twall {

// No input file may be larger than this, as no output may grow past it: a
// design is a few hundred bytes, and even a layer file whose LAYER table
// fills the whole DXF takes well under it.
constexpr std::uint64_t kInputLimit = std::uint64_t{64} << 20;

enum class InputStatus {
  Read,
  Missing,     // no such file
  Denied,      // there, but it cannot be opened
  NotAFile,    // a folder, a device, a FIFO, a socket (after links)
  TooLarge,    // past the bound
  Unreadable,  // opened, but reading failed
};

// Reads the whole file at "path" into "out". Never blocks on a FIFO and
// never reads more than limit + 1 bytes.
InputStatus readInputFile(const std::string& path, std::string& out,
                          std::uint64_t limit = kInputLimit);

// Why an input could not be read, in a few words ("not a regular file").
const char* inputStatusText(InputStatus status, std::uint64_t limit = kInputLimit);

// A temporary file of ours beside a target, "NAME.twall-tmp-PID-SEQ": a
// run holds a lock on it until it takes its name or is removed, so that a
// later run in the folder removes only the temporary files of runs that
// are gone, and the handler of the stop signals removes it if the run is
// stopped first.
class Temporary {
 public:
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { remove(); }

  // Makes a new one for "path" and returns a descriptor to write it, or -1
  // when the folder refuses it (errno says why).
  int create(const std::string& path);
  // Removes it.
  void remove();
  // Gives it the name "target", replacing what stands there; removed when
  // that fails.
  bool rename(const std::string& target);
  // "" when there is none.
  const std::string& name() const { return name_; }

 private:
  void release();
  std::string name_;
  int lock_ = -1;
  int slot_ = -1;
};

// One output file written whole. The bytes go to a temporary file in the
// target's folder, which takes the target's name only when commit() is
// called; a run that is killed leaves the old file as it was, and the next
// run that writes into that folder removes the temporary files that no
// live run holds.
class OutputFile {
 public:
  enum class Target {
    // A name the program chooses (Twall.dxf, tempoT.scr): whatever stands
    // there, a link included, is replaced and never written through, so a
    // folder others can write into cannot point the run at a file
    // elsewhere. A read-only file or a folder of that name refuses it.
    Fixed,
    // A name the user gives (-o FILE), taken as a shell redirection takes
    // it: a new name or a plain file is replaced whole, keeping the old
    // file's mode; a link, a device, a FIFO or /dev/stdout is opened and
    // written into.
    Named,
  };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  // False when the file cannot be written at all.
  bool open(const std::string& path, Target target);
  // The open stream, unbuffered; nullptr before open() and after commit().
  std::FILE* stream() const { return stream_; }
  // Drops what was written so far: the file will be empty.
  bool empty();
  // Closes the stream and gives the file its name. False when a byte could
  // not be written or the name could not be taken; the old file then stays
  // as it was (a file written into in place is left empty).
  bool commit();
  // The same in two steps: finish() closes the stream, false when a byte
  // could not be written (nothing of the new file is then left); the
  // file keeps its temporary name, and its lock, until takeName().
  bool finish();
  bool takeName();
  // Whether the file takes its name by a rename; false when it is written
  // in place (a folder that takes no new file) or into what the user named.
  bool renames() const { return !temporary_.name().empty(); }
  // Closes and removes the temporary file; the old file stays as it was.
  void discard();

 private:
  std::FILE* stream_ = nullptr;
  std::string path_;
  Temporary temporary_;  // none when the file is written in place
  bool finished_ = false;
};

// A command's output file: "bytes" written to "path" as a user-named
// target is (OutputFile::Target::Named). False on any failure, with
// nothing of the new bytes under the name.
bool writeFileWhole(const std::string& path, const std::string& bytes);

// A file that must not exist yet (a kept original, say), written whole
// under a temporary name and then linked to its own, which fails when the
// name is taken, a dangling link included. False on any failure; "taken"
// then says whether the name was the reason.
bool writeNewFile(const std::string& path, const std::string& bytes, bool* taken = nullptr);

// An exclusive advisory lock on a folder itself, held while the object
// lives: two runs in one folder take turns, and no lock file is left. A
// folder that cannot be opened is not locked.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int fd_ = -1;
};

}  // namespace twall
