// twall check over the table of slips and sound variants: each is told its
// cause first, at its place; no sound variant gets an error.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/check_cases.h"
#include "tools/fuzz/fuzz_entries.h"

namespace twall {
namespace {

using namespace slips;

TEST(CheckCases, EachCaseIsToldItsCauseFirstAtItsPlace) {
  std::vector<Case> all = faults();
  const std::size_t faultCount = all.size();
  for (Case& c : soundVariants()) all.push_back(std::move(c));
  ASSERT_GT(faultCount, 0u);
  ASSERT_GT(all.size(), faultCount);
  // Each case is a pair of files of its own, and the example is one of
  // them: an edit that lands on no line, or a case copied from another,
  // would check the same files twice and pass unnoticed.
  std::set<std::pair<std::string, std::string>> inputs;
  for (const Case& c : all) {
    EXPECT_TRUE(inputs.insert({c.design, c.layers}).second) << c.name << ": files of another case";
  }
  EXPECT_EQ(inputs.count({exampleDesignText(), exampleLayersText()}), 1u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Case& c = all[i];
    const bool sound = i >= faultCount;
    SCOPED_TRACE(c.name);
    // A slip is told by a cause; a sound wall by nothing or by a warning.
    if (!sound) {
      EXPECT_FALSE(c.first.empty());
    }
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

// One slip at a time in every value of the example: the first finding is
// at the slip and names it, whatever the slip leaves of the values after.
TEST(CheckCases, EverySlipInEveryValueIsToldFirst) {
  const std::vector<Slip> slips = slipsInEveryValue();
  int told[kSlipKinds] = {}, atPlace[kSlipKinds] = {}, all[kSlipKinds] = {};
  std::string misses;
  int missCount = 0;
  for (const Slip& s : slips) {
    const auto k = static_cast<std::size_t>(s.kind);
    ++all[k];
    const std::vector<Finding> found = checkInputs(s.design, exampleLayersText());
    const bool place = !found.empty() && found[0].file == D && found[0].line == s.line &&
                       found[0].column == s.column;
    const bool first = s.code.empty() ? found.empty() : place && found[0].code == s.code;
    atPlace[k] += place;
    if (first) {
      ++told[k];
    } else if (++missCount <= 40) {
      misses += s.name + "\n  wanted " + std::to_string(s.line) + ":" +
                std::to_string(s.column) + " " + s.code + ", got\n" + describe(found);
    }
  }
  std::string figures;
  for (int k = 0; k < kSlipKinds; ++k) {
    figures += std::string(slipKindName(static_cast<SlipKind>(k))) + ": " +
               std::to_string(told[k]) + " of " + std::to_string(all[k]) + " (" +
               std::to_string(atPlace[k]) + " at the slip's place)\n";
    EXPECT_GT(all[k], 0);
  }
  EXPECT_EQ(missCount, 0) << figures << misses;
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
