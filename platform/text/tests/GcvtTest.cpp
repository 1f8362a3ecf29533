/*
 * Checks crtGcvt against a table of values and the exact text expected for each, one parameterised
 * test run per row.
 */
#include "platform/text/Gcvt.h"

#include <gtest/gtest.h>

namespace {

struct GcvtCase {
  double value;
  int digits;
  const char* expected;
};

class GcvtTest : public ::testing::TestWithParam<GcvtCase> {};

TEST_P(GcvtTest, MatchesTheRunTime) {
  const auto& c = GetParam();
  EXPECT_EQ(platform::text::crtGcvt(c.value, c.digits), c.expected);
}

// The point stays even with no fraction behind it: 100.0 gives "100.". The exponent is padded to
// three digits, so 1.5e-10 ends in e-010, and 1e20, too large for 15 digits, becomes "1.e+020".
INSTANTIATE_TEST_SUITE_P(Table, GcvtTest,
                         ::testing::Values(GcvtCase{2147483647.0, 15, "2147483647."},
                                           GcvtCase{-2147483648.0, 15, "-2147483648."},
                                           GcvtCase{12.5, 15, "12.5"},
                                           GcvtCase{100.0, 15, "100."},
                                           GcvtCase{0.0, 15, "0."},
                                           GcvtCase{0.25, 15, "0.25"},
                                           GcvtCase{1.5e-10, 15, "1.5e-010"},
                                           GcvtCase{1e20, 15, "1.e+020"},
                                           GcvtCase{-3.75, 15, "-3.75"},
                                           GcvtCase{0.1, 15, "0.1"}));

}  // namespace
