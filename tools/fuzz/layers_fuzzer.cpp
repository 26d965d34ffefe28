// The layer-table reader on any bytes.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_entries.h"

// Passes each input to checkLayerReader; a non-empty answer is printed and followed by abort,
// which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = twall::fuzz::checkLayerReader(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "layer reader: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
