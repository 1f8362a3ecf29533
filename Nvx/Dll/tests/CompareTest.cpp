/*
 * Pins down the comparison helpers for doubles, integers and strings, and the rounding to long.
 * Tables of operands are run through the overloads of NvxCompare and its relatives. Where only the
 * direction of a result is promised, the tests reduce it to -1, 0 or 1 before comparing. Many rows
 * are values for which a plain subtraction, a parsed integer or an added half would give the wrong
 * answer.
 */
#include "Nvx/Dll/NvxCompare.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

// The bound grows with the operands: at 1e300 one DBL_EPSILON is a gap of about 2e284 and still
// equal, while 1e-15 beside 1.0 is over four epsilons and is not.
TEST(NvxCompareTest, DoublesEqualWithinTheRelativeBoundAndOrderBySignedValue) {
  struct Case {
    double a, b;
    int expected;
  };
  const Case cases[] = {
      {1.0, 1.0 + std::ldexp(1.0, -52), 0},  // the next larger double
      {1.0, 1.0 + 1e-15, -1},
      {0.0, 1e-20, -1},
      {0.0, 0.0, 0},
      {-3.0, 3.0, -1},  // signs differ: not equal
      {3.0, -3.0, 1},
      {2.0, -2.0, 1},
      {-1.5, -1.25, -1},
      {2.5, 2.25, 1},
      {1e300, 1e300 * (1 + DBL_EPSILON), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxCompare(c.a, c.b)) << c.a << " vs " << c.b;
}

TEST(NvxCompareTest, IsEqualAndLessOrEqualUseTheSameBound) {
  EXPECT_FALSE(NvxIsEqual(-3.0, 3.0));
  EXPECT_TRUE(NvxIsEqual(1.0, 1.0 + DBL_EPSILON));
  EXPECT_FALSE(NvxIsEqual(1.0, 1.0 + 4 * DBL_EPSILON));
  // Next to zero a relative bound would shrink to nothing, so a tiny difference is still accepted:
  // 1e-33 passes and 1e-31 does not.
  EXPECT_TRUE(NvxIsEqual(0.0, 1e-33));
  EXPECT_FALSE(NvxIsEqual(0.0, 1e-31));
  EXPECT_TRUE(NvxIsLessOrEqual(1.0, 1.0 + DBL_EPSILON));
  // The left side is slightly larger here, yet passes because equality within the bound is enough.
  EXPECT_TRUE(NvxIsLessOrEqual(1.0 + DBL_EPSILON, 1.0));
  EXPECT_TRUE(NvxIsLessOrEqual(-2.0, 1.0));
  EXPECT_FALSE(NvxIsLessOrEqual(2.0, -2.0));
  EXPECT_FALSE(NvxIsLessOrEqual(1.0 + 1e-15, 1.0));
}

TEST(NvxCompareTest, IntegersGiveTheDifferenceOrASaturatedValueOfTheRightSign) {
  EXPECT_EQ(2, NvxCompare(5, 3));
  EXPECT_EQ(-2, NvxCompare(3, 5));
  EXPECT_EQ(0, NvxCompare(7u, 7u));
  EXPECT_EQ(2, NvxCompare(5L, 3L));
  EXPECT_EQ(-2, NvxCompare(3UL, 5UL));
  struct Case {
    int expectedSign;
    int result;
  };
  // A bare difference would change sign in these rows: INT_MIN - 1 wraps to a positive number, and
  // UINT_MAX - 0 read as an int is -1.
  const Case cases[] = {
      {-1, NvxCompare(INT_MIN, 1)},
      {1, NvxCompare(INT_MAX, -1)},
      {1, NvxCompare(0x90000000u, 0x10000000u)},
      {-1, NvxCompare(0x10000000u, 0x90000000u)},
      {1, NvxCompare(UINT_MAX, 0u)},
      {-1, NvxCompare(LONG_MIN, 1L)},
      {1, NvxCompare(LONG_MAX, LONG_MIN)},
      {-1, NvxCompare(LONG_MIN, LONG_MAX)},
      {1, NvxCompare(ULONG_MAX, 0UL)},
      {-1, NvxCompare(0UL, ULONG_MAX)},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].expectedSign, sign(cases[i].result)) << i;
}

TEST(NvxCompareTest, NaturalOrderComparesDigitRunsByValueAndFoldsAsciiOnly) {
  struct Case {
    const char* a;
    const char* b;
    int expectedSign;
  };
  const Case cases[] = {
      {"file9", "file10", -1},
      {"abc10", "ABC9", 1},
      {"x007", "x7", 0},
      {"File2", "file02", 0},
      {"a", "ab", -1},
      {"", "a", -1},
      {"", "", 0},
      {"b", "A", 1},
      // Digit runs beyond any integer compare by value, not by a wrapped number.
      {"n99999999999999999999", "n100000000000000000000", -1},
      {"n4294967296", "n1", 1},
      {"v00000000000000000000000001", "v2", -1},
      // The second byte of 测 (0xB2 0xE2) and of "\x81\x41" is no letter to fold: 0x81 'A'
      // differs from 0x81 'a'.
      {"\xb2\xe2" "1", "\xb2\xe2" "01", 0},
      {"\x81" "A", "\x81" "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expectedSign, sign(NvxStringCompareIS(c.a, c.b))) << c.a << " vs " << c.b;
    EXPECT_EQ(c.expectedSign, sign(NvxCompareIS(c.a, c.b))) << c.a << " vs " << c.b;
  }
  // 'B' is 0x42 and 'a' is 0x61, so B comes first here, whereas the natural order folds case and
  // puts it after.
  EXPECT_LT(NvxCompare("B", "a"), 0) << "the plain text order is byte order, case-sensitive";
}

TEST(NvxCompareTest, RoundToLongTakesHalvesAwayFromZero) {
  struct Case {
    double value;
    long expected;
  };
  // 0.49999999999999994 + 0.5 rounds to 1.0 in double arithmetic, so adding a half and truncating
  // would give 1 instead of 0. Values beyond the range of long stop at its ends, and NaN gives 0.
  const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49999999999999994, 0}, {1e30, LONG_MAX},
                        {-1e30, LONG_MIN}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxRoundToLong(c.value)) << c.value;
}

}  // namespace
