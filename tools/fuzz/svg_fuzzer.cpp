// The SVG sheet on any bytes read as a DXF file: well-formed XML with
// finite numbers, the same picture twice.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = twall::fuzz::checkSvgSheet(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "svg sheet: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
