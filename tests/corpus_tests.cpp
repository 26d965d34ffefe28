// Every kept fuzz input, replayed through the entry point its fuzzer drives:
// tests/corpus/design through the design reader, tests/corpus/layers
// through the layer-table reader, tests/corpus/run through a whole run in
// memory. An input that once broke the program stays here, so the break
// cannot come back unnoticed; the sanitizer build catches a fault in
// memory or arithmetic as the fuzzer did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <dirent.h>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sheet_fixture.h"
#include "tools/fuzz/fuzz_entries.h"

namespace {

struct CorpusFile {
  std::string kind;  // design, layers or run
  std::string name;
  std::string path;
};

// Names the file, not its bytes, when a replay fails.
void PrintTo(const CorpusFile& file, std::ostream* os) { *os << file.kind << "/" << file.name; }

std::vector<CorpusFile> corpusFiles() {
  std::vector<CorpusFile> files;
  for (const char* kind : {"design", "layers", "run"}) {
    const std::string folder = std::string(TWALL_SOURCE_DIR) + "/tests/corpus/" + kind;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) continue;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) files.push_back({kind, name, folder + "/" + name});
  }
  return files;
}

std::string testName(const ::testing::TestParamInfo<CorpusFile>& info) {
  std::string name = info.param.kind + "_" + info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::string refusalName(twall::Refusal refusal) {
  switch (refusal) {
    case twall::Refusal::None: return "none";
    case twall::Refusal::Width: return "width";
    case twall::Refusal::Height: return "height";
    case twall::Refusal::Values: return "values";
    case twall::Refusal::Output: return "output";
  }
  return "?";
}

class CorpusReplay : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusReplay, HoldsUnderTheSanitizers) {
  const CorpusFile& file = GetParam();
  const std::string bytes = twall::testing::readFile(file.path);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (file.kind == "design") {
    EXPECT_EQ(twall::fuzz::checkDesignReader(data, bytes.size()), "");
  } else if (file.kind == "layers") {
    EXPECT_EQ(twall::fuzz::checkLayerReader(data, bytes.size()), "");
  } else {
    const twall::fuzz::RunInput input = twall::fuzz::splitRunInput(data, bytes.size());
    // A runaway input is refused at the lowered output limit, so that a
    // kept one replays quickly.
    EXPECT_EQ(twall::fuzz::checkRun(input), "");
    // A name ending in "_refused_<limit>" says which limit refuses the run.
    const std::size_t at = file.name.rfind("_refused_");
    if (at != std::string::npos) {
      const twall::MemoryRun run = twall::runInMemory(input.design, input.layers, {},
                                                      twall::fuzz::kFuzzOutputLimit);
      EXPECT_EQ(file.name.substr(at + 9), refusalName(run.pass.refusal) + ".dat");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReplay, ::testing::ValuesIn(corpusFiles()), testName);

TEST(Corpus, IsThere) {
  // An empty list would pass every replay above without replaying anything.
  EXPECT_GE(corpusFiles().size(), 3u);
}

}  // namespace
