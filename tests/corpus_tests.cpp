// Every kept fuzz input, replayed through the entry point its fuzzer drives:
// tests/corpus/design through the design reader, tests/corpus/layers
// through the layer-table reader, tests/corpus/run through a whole run in
// memory, tests/corpus/check through the checker, tests/corpus/svg through
// the SVG sheet and tests/corpus/cp932 through the cp932 codec. An input
// that once broke the program stays here, so the break cannot come back
// unnoticed; the sanitizer build catches a fault in memory or arithmetic as
// the fuzzer did.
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
  std::string kind;  // design, layers, run, check, svg or cp932
  std::string name;
  std::string path;
};

// Names the file, not its bytes, when a replay fails.
void PrintTo(const CorpusFile& file, std::ostream* os) { *os << file.kind << "/" << file.name; }

// The folders of tests/corpus, one per fuzz target.
const char* const kKinds[] = {"design", "layers", "run", "check", "svg", "cp932"};

std::vector<CorpusFile> corpusFiles() {
  std::vector<CorpusFile> files;
  for (const char* kind : kKinds) {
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
  } else if (file.kind == "check") {
    EXPECT_EQ(twall::fuzz::checkChecker(twall::fuzz::splitRunInput(data, bytes.size())), "");
  } else if (file.kind == "svg") {
    EXPECT_EQ(twall::fuzz::checkSvgSheet(data, bytes.size()), "");
  } else if (file.kind == "cp932") {
    EXPECT_EQ(twall::fuzz::checkCp932(data, bytes.size()), "");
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
  // An empty folder would pass every replay above without replaying
  // anything.
  const std::vector<CorpusFile> files = corpusFiles();
  for (const char* kind : kKinds) {
    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                            [&](const CorpusFile& f) { return f.kind == kind; }))
        << kind;
  }
}

}  // namespace
