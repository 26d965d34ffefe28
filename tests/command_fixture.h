#pragma once

// Commands run in-process over scratch folders: a folder that goes away
// with its object, and a command line's status with what it printed.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/commands.h"
#include "tests/sheet_fixture.h"

namespace twall::testing {

struct Scratch {
  std::string dir;
  Scratch() {
    char pattern[] = "/tmp/twall_test_XXXXXX";
    dir = mkdtemp(pattern);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& bytes) const {
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string read(const std::string& name) const { return readFile(dir + "/" + name); }
};

// What a stream holds, read from its start; the stream is closed.
inline std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) s.append(block, n);
  std::fclose(f);
  return s;
}

struct CommandResult {
  int status;
  std::string out, err;
};

inline CommandResult runCommand(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = runCommandLine(args, out, err);
  std::string printed = contents(out);
  return {status, std::move(printed), contents(err)};
}

}  // namespace twall::testing
