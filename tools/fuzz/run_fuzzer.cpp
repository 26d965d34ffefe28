// A whole run in memory: the design file, a NUL byte and the layer file in,
// the DXF file, the script and the console out, under a lowered output limit.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const twall::fuzz::RunInput input = twall::fuzz::splitRunInput(data, size);
  const std::string problem = twall::fuzz::checkRun(input);
  if (!problem.empty()) {
    std::fprintf(stderr, "whole run: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
