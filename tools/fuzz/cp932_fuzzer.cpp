// The cp932 codec on any bytes, read as cp932 and written back, and read
// as UTF-8 and written as cp932.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = twall::fuzz::checkCp932(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "cp932 codec: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
