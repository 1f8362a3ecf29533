/*
 * Table-driven checks of the pieces a Tesk file is made of, without touching the disk: whole
 * words, rounded numbers, data fields read back, and the unit digit. The writing side turns values
 * into a sign and digits and then into words of fixed length; the reading side takes the data
 * characters back to numbers and texts. The unit digit links the two, since it tells in which unit
 * and with how many decimals the digits are meant. Rows share no state, so a new rule needs only a
 * new row.
 */
#include "coordinate-editor/points/TeskUnits.h"
#include "coordinate-editor/points/TeskWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace mirel {
namespace {

struct WordCase {
  const char* name;
  std::string word;
  std::string expected;
};

// Zero filling of texts ("%08s") and the sign and cut rules are those of the Windows run-time.
TEST(TeskWordFormat, GivesTheWordsOfTheLayout) {
  // A word is a head of six characters, a sign, 8 or 16 data characters and a closing blank, so 16
  // or 24 in all. A leading minus of a point number moves to the sign place, but in a text it
  // stays in the data. The short attribute is cut twice: ABCDEFGHIJKLMNOPQR to its first sixteen,
  // ending in P, then to the last eight, IJKLMNOP. In the GBK row the last eight of nine bytes
  // would begin with the second half of a character, so that byte goes too and a zero takes its
  // place.
  const WordCase cases[] = {
        WordCase{"AnyWord", tesk::formatWord("41....", '+', "JOB", 8), "41....+00000JOB "},
        WordCase{"AnyLongWord", tesk::formatWord("21.324", '-', "12345", 16), "21.324-0000000000012345 "},
        WordCase{"PointNumberZeroFilled", tesk::pointNumberWord(1, "P17", 8), "110001+00000P17 "},
        WordCase{"PointNumberSignFromLeadingMinus", tesk::pointNumberWord(12, "-123", 8), "110012-00000123 "},
        WordCase{"PointNumberKeepsLastEight", tesk::pointNumberWord(9999, "ABCDEFGHIJKL", 8), "119999+EFGHIJKL "},
        WordCase{"PointNumberTrailingBlanksDropped", tesk::pointNumberWord(2, "12  ", 8), "110002+00000012 "},
        WordCase{"PointNumberLong", tesk::pointNumberWord(3, "P001", 16), "110003+000000000000P001 "},
        WordCase{"PointNumberLongSign", tesk::pointNumberWord(3, "-7", 16), "110003-0000000000000007 "},
        WordCase{"CodeKeepsLeadingZeros", tesk::textWord(71, "007", 8), "71....+00000007 "},
        WordCase{"AttributeLastOfFirstSixteen", tesk::textWord(79, "ABCDEFGHIJKLMNOPQR", 8), "79....+IJKLMNOP "},
        WordCase{"TextLongFirstSixteen", tesk::textWord(72, "ABCDEFGHIJKLMNOPQR", 16), "72....+ABCDEFGHIJKLMNOP "},
        WordCase{"TextMinusKeepsPlusSign", tesk::textWord(71, "-5", 8), "71....+000000-5 "},
        WordCase{"CoordinateMetre", tesk::coordinateWord(81, '0', {false, 1234567}, 8), "81..10+01234567 "},
        WordCase{"CoordinateNegativeZero", tesk::coordinateWord(82, '0', {true, 0}, 8), "82..10-00000000 "},
        WordCase{"CoordinateLong", tesk::coordinateWord(83, '8', {false, 12345}, 16), "83..18+0000000000012345 "},
        WordCase{"GbkNotSplitAtCut", tesk::textWord(71, "\xB5\xE3\xBA\xC5XYZWV", 8), "71....+0\xBA\xC5XYZWV "},
  };
  for (const WordCase& c : cases) EXPECT_EQ(c.word, c.expected) << c.name;
}

struct RoundingCase {
  const char* name;
  double value;
  int decimals;
  std::size_t width;
  // Empty when the rounded digits do not fit the width or the value is not a number.
  std::optional<tesk::WordNumber> expected;
};

TEST(TeskWordNumber, RoundsWithTheValueSignAndRefusesWhatDoesNotFit) {
  // The sign is kept apart from the digits because an integer has no negative zero: -0.0004
  // becomes a minus and 0. The fit is judged after rounding: 99999.9996 gives 99999999.6, which
  // rounds to 100000000, nine digits for a width of eight.
  const RoundingCase cases[] = {
        RoundingCase{"SmallNegativeKeepsMinus", -0.0004, 3, 8, tesk::WordNumber{true, 0}},
        // 0.0625 x 1000 is exactly 62.5: halves go up, so a negative half goes towards zero.
        RoundingCase{"PositiveHalfUp", 0.0625, 3, 8, tesk::WordNumber{false, 63}},
        RoundingCase{"NegativeHalfTowardsZero", -0.0625, 3, 8, tesk::WordNumber{true, 62}},
        RoundingCase{"LargestShortMetre3", 99999.999, 3, 8, tesk::WordNumber{false, 99999999}},
        RoundingCase{"ShortMetre3Overflow", 100000.0, 3, 8, std::nullopt},
        RoundingCase{"ShortNegativeOverflow", -100000.0, 3, 8, std::nullopt},
        RoundingCase{"ShortRoundsUpIntoOverflow", 99999.9996, 3, 8, std::nullopt},
        RoundingCase{"LargestShortMetre4", 9999.9999, 4, 8, tesk::WordNumber{false, 99999999}},
        RoundingCase{"ShortMetre4Overflow", 10000.0, 4, 8, std::nullopt},
        RoundingCase{"ShortMetre5Overflow", 1000.0, 5, 8, std::nullopt},
        RoundingCase{"LongFits", -99999999999.999, 3, 16, tesk::WordNumber{true, 99999999999999}},
        RoundingCase{"LongOverflow", 1e13, 3, 16, std::nullopt},
        RoundingCase{"NotANumber", std::nan(""), 3, 16, std::nullopt},
  };
  for (const RoundingCase& c : cases) EXPECT_EQ(tesk::toWordNumber(c.value, c.decimals, c.width), c.expected) << c.name;
}

TEST(TeskWordData, ReadsDigitsAfterBlanksAndZerosOnly) {
  // Blanks and zeros may be mixed in front, as in "  0 0012", but after the first other digit a
  // blank is refused. So is a minus, because the sign has its own place before the data.
  const struct {
    const char* data;
    std::optional<double> expected;
  } cases[] = {
      {"00012345", 12345.0}, {"00000000", 0.0},       {"        ", 0.0},          {"  0 0012", 12.0},
      {"00012.50", 12.5},    {"0000123A", std::nullopt}, {"0001-234", std::nullopt}, {"00001 23", std::nullopt},
      {"0000000.", std::nullopt}, {"0000001e", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tesk::parseCoordinateData(c.data), c.expected) << c.data;
}

TEST(TeskWordData, TextDropsLeadingZerosButKeepsBlanks) {
  // Filled zeros cannot be told from zeros of the text itself, so a code 007, written as 00000007,
  // reads back as 7.
  EXPECT_EQ(tesk::textFromData("00000007"), "7");
  EXPECT_EQ(tesk::textFromData("00000000"), "");
  EXPECT_EQ(tesk::textFromData("000  A 1"), "  A 1");
}

TEST(TeskUnitDigit, TableBothWays) {
  const struct {
    char digit;
    UnitSettings settings;
  } table[] = {{'0', {3, kUnitMetre}}, {'1', {3, kUnitUsSurveyFoot}}, {'6', {4, kUnitMetre}},
               {'7', {4, kUnitUsSurveyFoot}}, {'8', {5, kUnitMetre}}};
  // One digit stands for a unit and a number of decimals together, so each row must hold in both
  // directions.
  for (const auto& entry : table) {
    EXPECT_EQ(DecodeTeskUnit(entry.digit), entry.settings) << entry.digit;
    EXPECT_EQ(EncodeTeskUnit(entry.settings), entry.digit) << entry.digit;
  }
  for (const char digit : {'2', '3', '4', '5', '9', ' ', '.'}) EXPECT_FALSE(DecodeTeskUnit(digit)) << digit;
}

TEST(TeskUnitDigit, UnitsWithoutDigitAreWrittenInMetres) {
  // Five decimals in US survey feet, international feet and an unknown unit such as 9 have no
  // digit. They fall back to metres and keep their decimals, so the settings asked for and those
  // written can differ.
  const struct {
    UnitSettings settings;
    UnitSettings written;
  } cases[] = {{{5, kUnitUsSurveyFoot}, {5, kUnitMetre}},
               {{3, kUnitInternationalFoot}, {3, kUnitMetre}},
               {{4, kUnitInternationalFoot}, {4, kUnitMetre}},
               {{4, 9}, {4, kUnitMetre}}};
  for (const auto& c : cases) EXPECT_EQ(TeskOutputUnit(c.settings), c.written);
  // 1 international foot held, written in metres: 0.3048 m.
  EXPECT_EQ(ScaleToFileUnits(1.0, kUnitInternationalFoot, {3, kUnitInternationalFoot}), 305.0);
  // 1 m is 3.28083 US survey feet, or 3280.83 thousandths, rounded to 3281.
  EXPECT_EQ(ScaleToFileUnits(1.0, kUnitMetre, {3, kUnitUsSurveyFoot}), 3281.0);
}

TEST(UnitFactorTest, FactorsToMetres) {
  EXPECT_EQ(UnitFactor(kUnitMetre), 1.0);
  EXPECT_EQ(UnitFactor(kUnitUsSurveyFoot), 0.3048006096012192);
  EXPECT_EQ(UnitFactor(kUnitInternationalFoot), 0.3048);
  // An unknown unit code counts as metres.
  EXPECT_EQ(UnitFactor(0), 1.0);
  // ToOutputUnit does convert to international feet, unlike ScaleToFileUnits, which falls back to
  // metres for them.
  EXPECT_DOUBLE_EQ(ToOutputUnit(0.3048, kUnitMetre, {3, kUnitInternationalFoot}), 1.0);
}

}  // namespace
}  // namespace mirel
