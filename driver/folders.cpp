#include "driver/folders.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "driver/run.h"
#include "driver/stop_signals.h"

namespace twall {

namespace {

// More folders than this, on a terminal, and the run shows how far it is.
constexpr std::size_t kFewFolders = 8;

// A stream in memory for one folder's run; its bytes once closed.
class CapturedStream {
 public:
  // The stream keeps the addresses of data_ and size_ and updates them on flush or close, so the
  // object must not be copied or moved.
  CapturedStream() : stream_(::open_memstream(&data_, &size_)) {}
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  ~CapturedStream() {
    close();
    std::free(data_);
  }
  std::FILE* stream() const { return stream_; }
  // Closing comes first because the buffer and its size are only current after a flush or close.
  // The size is passed on so that zero bytes survive.
  std::string take() {
    close();
    return data_ == nullptr ? std::string() : std::string(data_, size_);
  }

 private:
  void close() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
  }
  // Declared before stream_, so that these initializers have run before the constructor hands out
  // their addresses.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_ = nullptr;
};

FolderRun runOneFolder(int (*run)(const Invocation&), const Invocation& call,
                       const std::string& dir) {
  FolderRun result;
  result.dir = dir;
  const std::string problem = dir.empty() ? std::string("an empty folder name") : folderProblem(dir);
  if (!problem.empty()) {
    result.status = kExitNoInput;
    result.err = problem + "\n";
    return result;
  }
  CapturedStream out, err;
  if (out.stream() == nullptr || err.stream() == nullptr) {
    result.status = kExitCantCreate;
    result.err = "no memory left to run in\n";
    return result;
  }
  // The call is shared by all workers, so the folder, streams and report are set on a copy.
  Invocation one = call;
  one.dir = dir;
  one.dirs.clear();
  one.out = out.stream();
  one.err = err.stream();
  one.report = &result.report;
  result.status = run(one);
  result.out = out.take();
  result.err = err.take();
  return result;
}

// A folder's lines on the error stream: "DIR: " in front, in place of the
// command's own name, which the summary names once.
void tellFolder(const Invocation& call, const FolderRun& run) {
  // With the command "pdf", the line "twall pdf: no font" from walls/a becomes "walls/a: no font".
  const std::string own = "twall " + call.command + ": ";
  std::size_t start = 0;
  while (start < run.err.size()) {
    std::size_t end = run.err.find('\n', start);
    // A last line without LF is still told; start then passes the end and stops the loop.
    if (end == std::string::npos) end = run.err.size();
    std::string_view line(run.err.data() + start, end - start);
    if (line.substr(0, own.size()) == own) line.remove_prefix(own.size());
    printLine(call.err, run.dir + ": " + std::string(line));
    start = end + 1;
  }
}

// "given" folders, of which "runs" ran.
std::string summaryOf(const ManyFolders& many, const Invocation& call,
                      const std::vector<FolderRun>& runs, const std::string& note,
                      std::size_t given) {
  std::size_t done = 0, refused = 0, findings = 0, failed = 0;
  for (const FolderRun& run : runs) {
    if (run.report.refused) {
      ++refused;
    } else if (run.report.findings) {
      ++findings;
    } else if (run.status == kExitOk) {
      ++done;
    } else {
      ++failed;
    }
  }
  std::string line = "twall " + call.command + ": " + std::to_string(given) +
                     (given == 1 ? " folder: " : " folders: ") +
                     std::to_string(done) + " " + many.done;
  for (auto [count, word] : {std::pair<std::size_t, const char*>{findings, "with findings"},
                             {refused, "refused"},
                             {failed, "failed"}}) {
    if (count > 0) line += ", " + std::to_string(count) + " " + word;
  }
  if (!note.empty()) line += "; " + note;
  return line;
}

}  // namespace

unsigned machineCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the cores granted to this process, which may be fewer than the
  // machine has. The fallback may report 0, hence the minimum of 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

bool readJobs(std::string_view text, unsigned& jobs) {
  // Four characters keep n at 9999 or less, so it cannot overflow; "0008" reads as 8. On failure
  // jobs is left unchanged.
  if (text.empty() || text.size() > 4) return false;
  unsigned n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n < 1 || n > 1024) return false;
  jobs = n;
  return true;
}

std::string folderProblem(const std::string& dir) {
  std::error_code error;
  if (std::filesystem::is_directory(dir, error)) return "";
  return std::filesystem::exists(dir, error) ? "not a folder" : "no such folder";
}

int runInFolders(const ManyFolders& many, int (*run)(const Invocation&), const Invocation& call,
                 unsigned jobs) {
  std::any state;
  if (many.prepare != nullptr) {
    const int status = many.prepare(call, state);
    if (status != kExitOk) return status;
  }
  const std::size_t count = call.dirs.size();
  std::vector<FolderRun> runs(count);
  std::vector<bool> finished(count, false);
  std::size_t finishedCount = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<std::size_t> next{0};
  // A stop signal lets the folders in flight finish and starts no other.
  const StopSignalsDeferred deferred;
  // The workers that have not ended yet; all of them have once none has
  // more to do, or all stopped at a signal.
  const std::size_t wanted = std::min<std::size_t>(jobs, count);
  std::size_t working = wanted;
  auto work = [&] {
    for (;;) {
      if (stopSignal() != 0) break;
      const std::size_t i = next.fetch_add(1);
      if (i >= count) break;
      FolderRun result = runOneFolder(run, call, call.dirs[i]);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        runs[i] = std::move(result);
        finished[i] = true;
        ++finishedCount;
      }
      changed.notify_one();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    --working;
    changed.notify_one();
  };
  std::vector<std::thread> workers;
  while (workers.size() < wanted) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those started carry on.
      const std::lock_guard<std::mutex> lock(mutex);
      working -= wanted - workers.size();
      break;
    }
  }
  if (workers.empty()) {
    working = 1;
    work();
  }

  // The folders are told in the order given, each as soon as it and every
  // folder before it have run.
  const bool progress = count > kFewFolders && ::isatty(::fileno(call.err)) == 1;
  std::size_t told = 0, seen = 0;
  std::unique_lock<std::mutex> lock(mutex);
  while (told < count) {
    changed.wait(lock, [&] {
      return finished[told] || (progress && finishedCount != seen) || working == 0;
    });
    if (!finished[told] && working == 0) break;  // stopped: the rest never started
    seen = finishedCount;
    const std::size_t now = finishedCount;
    std::vector<std::size_t> ready;
    while (told < count && finished[told]) ready.push_back(told++);
    lock.unlock();
    if (progress) std::fputs("\r\x1b[K", call.err);
    for (std::size_t i : ready) tellFolder(call, runs[i]);
    if (progress && told < count) {
      const std::string line = "twall " + call.command + ": " + std::to_string(now) + " of " +
                               std::to_string(count) + " folders";
      std::fputs(line.c_str(), call.err);
    }
    std::fflush(call.err);
    lock.lock();
  }
  lock.unlock();
  for (std::thread& worker : workers) worker.join();

  if (const int signal = stopSignal(); signal != 0) {
    // Stopped from outside: what ran is told and nothing is gathered from
    // a part of the folders; the process then ends as the signal asks.
    if (progress) std::fputs("\r\x1b[K", call.err);
    for (std::size_t i = told; i < count; ++i) {
      if (finished[i]) tellFolder(call, runs[i]);
    }
    std::vector<FolderRun> ran;
    for (std::size_t i = 0; i < count; ++i) {
      if (finished[i]) ran.push_back(std::move(runs[i]));
    }
    const std::string stopped = std::string("stopped by ") + stopSignalName(signal) + ", " +
                                std::to_string(count - ran.size()) + " not started";
    printLine(call.err, summaryOf(many, call, ran, stopped, count));
    std::fflush(call.err);
    endBySignal(signal);
  }

  int status = kExitOk;
  for (const FolderRun& r : runs) status = std::max(status, r.status);
  std::string note;
  if (many.gather != nullptr) {
    status = std::max(status, many.gather(call, runs, state, note));
  } else {
    std::string out;
    for (const FolderRun& r : runs) out += r.out;
    if (!out.empty()) status = std::max(status, writeStandardOutput(call, out));
  }
  printLine(call.err, summaryOf(many, call, runs, note, count));
  return status;
}

}  // namespace twall
