// twall check over the table of slips and sound variants: each is told its
// cause first, at its place; no sound variant gets an error.
#include <gtest/gtest.h>

#include "tests/check_cases.h"
#include "tools/fuzz/fuzz_entries.h"

namespace twall {
namespace {

using namespace slips;

TEST(CheckCases, EachCaseIsToldItsCauseFirstAtItsPlace) {
  std::vector<Case> all = faults();
  const std::size_t faultCount = all.size();
  for (Case& c : soundVariants()) all.push_back(std::move(c));
  EXPECT_GE(faultCount, 40u);
  EXPECT_GE(all.size() - faultCount, 15u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Case& c = all[i];
    const bool sound = i >= faultCount;
    SCOPED_TRACE(c.name);
    const std::vector<Finding> found = checkInputs(c.design, c.layers);
    if (sound) {
      for (const Finding& f : found) EXPECT_EQ(f.severity, W) << describe(found);
    }
    if (c.first.empty()) {
      EXPECT_EQ(describe(found), "");
      continue;
    }
    ASSERT_FALSE(found.empty());
    const First& x = c.first[0];
    EXPECT_EQ(found[0].file, x.file) << describe(found);
    EXPECT_EQ(found[0].line, x.line) << describe(found);
    EXPECT_EQ(found[0].column, x.column) << describe(found);
    EXPECT_EQ(found[0].severity, x.severity) << describe(found);
    EXPECT_EQ(found[0].code, x.code) << describe(found);
    if (c.alone) {
      EXPECT_EQ(found.size(), 1u) << describe(found);
    }
  }
}

// What the fuzzers hold of every input holds of these: places inside the
// files, findings in order, whole texts, well-formed JSON, a reading record
// that agrees with the findings.
TEST(CheckCases, EachCaseKeepsTheCheckersPromises) {
  std::vector<Case> all = faults();
  for (Case& c : soundVariants()) all.push_back(std::move(c));
  for (const Case& c : all) {
    EXPECT_EQ(fuzz::checkChecker({c.design, c.layers}), "") << c.name;
  }
}

}  // namespace
}  // namespace twall
