/*
 * Checks two text rules by tables of input and expected output: shortening the text of a real
 * number, and bringing a short cut to its plain form before testing it against 0 to 99. The rows
 * share no state, so one can be added without touching the others.
 */
#include "codelist/library/model/TextRules.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

class RealTextTest : public ::testing::TestWithParam<TextCase> {};

// Zeros at the end of the fraction go, then a bare point, and so does a zero before the point:
// 0.50 becomes .5. Texts with an exponent stay as they are, 1000 keeps its zeros because it has no
// point, and 0.0 leaves 0 rather than nothing.
TEST_P(RealTextTest, NormalisesFixedNotationOnly) {
  EXPECT_EQ(kdr::normalizeRealText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RealTextTest,
                         ::testing::Values(TextCase{"12.500", "12.5"}, TextCase{"100.0", "100"},
                                           TextCase{"0.50", ".5"}, TextCase{"7", "7"}, TextCase{"0.250", ".25"},
                                           TextCase{"2147483647.", "2147483647"}, TextCase{"1.5e-010", "1.5e-010"},
                                           TextCase{"1.e+020", "1.e+020"}, TextCase{"1000", "1000"},
                                           TextCase{".", "."}, TextCase{"0.0", "0"}));

struct ShortCutCase {
  const char* input;
  const char* normalized;
  bool allowed;
};

class ShortCutTest : public ::testing::TestWithParam<ShortCutCase> {};

// The permission is asked of the normalised text: 012 becomes 12 and passes, and an empty short
// cut passes too. 100, A and -1 come back unchanged and are refused.
TEST_P(ShortCutTest, DropsLeadingZerosNumericallyAndAllowsOnlyZeroToNinetyNine) {
  const auto& c = GetParam();
  EXPECT_EQ(kdr::normalizeShortCut(c.input), c.normalized);
  EXPECT_EQ(kdr::isAllowedShortCut(kdr::normalizeShortCut(c.input)), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortCutTest,
                         ::testing::Values(ShortCutCase{"07", "7", true}, ShortCutCase{"012", "12", true},
                                           ShortCutCase{"0", "0", true}, ShortCutCase{"00", "0", true},
                                           ShortCutCase{"A", "A", false}, ShortCutCase{"100", "100", false},
                                           ShortCutCase{" 5 ", "5", true}, ShortCutCase{"", "", true},
                                           ShortCutCase{"99", "99", true}, ShortCutCase{"-1", "-1", false}));

}  // namespace
