// Times one design: the program run as a process in the design's folder,
// the drawing alone into memory, and the floor process that only writes
// the same bytes. Prints medians of several runs; asserts nothing.
//
//   twall_bench DIR TWALL WRITE_FLOOR [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/run.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct ProcessRun {
  double seconds = 0;
  long peakKiB = 0;  // the child's largest resident set
};

// One process from spawn to exit, in the given folder.
ProcessRun timeProcess(const std::vector<std::string>& args, const std::string& folder) {
  if (chdir(folder.c_str()) != 0) {
    std::perror(folder.c_str());
    std::exit(1);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto stop = Clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: twall_bench DIR TWALL WRITE_FLOOR [runs [1:50|1:100|fit]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string twall = argv[2];
  const std::string floorProgram = argv[3];
  const int runs = argc > 4 ? std::atoi(argv[4]) : 21;
  // The sheet's scale: the bare run at 1:50, else twall draw at the scale.
  const std::string scale = argc > 5 ? argv[5] : "1:50";
  twall::DrawOptions options;
  options.scale = scale == "1:100" ? twall::SheetScale::OneTo100
                  : scale == "fit" ? twall::SheetScale::Fit
                                   : twall::SheetScale::OneTo50;
  const std::vector<std::string> command =
      scale == "1:50" ? std::vector<std::string>{twall}
                      : std::vector<std::string>{twall, "draw", ".", "--scale", scale};
  if (chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    return 1;
  }
  const std::string design = readFile("tempoT.dat");
  const std::string layers = readFile("GasouT.dat");

  // The drawing alone: both input files already in memory, both outputs
  // into string streams.
  std::vector<double> inMemory;
  std::size_t dxfBytes = 0, scriptBytes = 0;
  int status = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    const twall::MemoryRun run = twall::runInMemory(design, layers, options);
    const auto stop = Clock::now();
    status = run.status;
    inMemory.push_back(std::chrono::duration<double>(stop - start).count());
    dxfBytes = run.dxf.size();
    scriptBytes = run.script.size();
  }

  // The run and the floor take turns, so that a machine busy with other
  // work slows both alike. The floor writes into a folder of its own, so
  // the design's files stay.
  std::vector<double> process, floorTimes;
  long peakKiB = 0;
  const std::string floorDir = dir + "/floor";
  mkdir(floorDir.c_str(), 0755);
  for (int i = 0; i < runs; ++i) {
    const ProcessRun run = timeProcess(command, dir);
    process.push_back(run.seconds);
    if (run.peakKiB > peakKiB) peakKiB = run.peakKiB;
    floorTimes.push_back(timeProcess(
        {floorProgram, std::to_string(dxfBytes), std::to_string(scriptBytes)}, floorDir).seconds);
  }

  const double p = median(process), m = median(inMemory), f = median(floorTimes);
  std::printf("  exit status                 %d\n", status);
  std::printf("  bytes written               %zu (Twall.dxf %zu, tempoT.scr %zu)\n",
              dxfBytes + scriptBytes, dxfBytes, scriptBytes);
  std::printf("  run as a process            %8.2f ms (median of %d)\n", p * 1e3, runs);
  std::printf("  drawing alone, in memory    %8.2f ms\n", m * 1e3);
  std::printf("  floor: writing those bytes  %8.2f ms\n", f * 1e3);
  std::printf("  ratio run / floor           %8.2f\n", p / f);
  std::printf("  peak memory of the run      %8.1f MiB\n", peakKiB / 1024.0);
  std::printf("  throughput in memory        %8.1f MB/s\n", (dxfBytes + scriptBytes) / m / 1e6);
  return 0;
}
