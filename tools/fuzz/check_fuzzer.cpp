// The checker on a design file, a NUL byte and a layer file, as the whole
// run takes them: its findings, their places, both JSON texts and the
// design as read, under the lowered output limit.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const twall::fuzz::RunInput input = twall::fuzz::splitRunInput(data, size);
  const std::string problem = twall::fuzz::checkChecker(input);
  if (!problem.empty()) {
    std::fprintf(stderr, "checker: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
