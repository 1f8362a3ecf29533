/*
 * Checks the text helpers of CUtil with tables of inputs and expected results, many of them at a
 * limit: a number wider than its field, a buffer too small, a control character just outside the
 * range looked at. The functions write into a buffer given by the caller, so the tests also check
 * what stays in it when nothing is to be written.
 */
#include "Components/Basics/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(Double2String, RightAlignedFixedFieldsWithWindowsRounding) {
  struct Case {
    double value;
    long width, decimals, bufferSize;
    const char* expected;
  };
  // 123456.789 takes 10 characters: with room for 20 it runs past its width of 6, with room for 8
  // it gives 6 blanks instead. Without decimals the point still stays.
  const Case cases[] = {
      {123.456, 10, 3, 20, "   123.456"},
      {-0.5, 8, 3, 20, "  -0.500"},
      {0.05, 6, 3, 20, " 0.050"},
      {5.0, 4, 0, 20, "  5."},
      {std::nan(""), 5, 3, 20, "     "},
      {INFINITY, 5, 3, 20, "     "},
      {123456.789, 6, 3, 20, "123456.789"},
      {123456.789, 6, 3, 8, "      "},
      // Exact halves round away from zero.
      {0.125, 8, 2, 20, "    0.13"},
      {0.0625, 8, 3, 20, "   0.063"},
      {-2.5, 4, 0, 20, " -3."},
      {0.5, 4, 0, 20, "  1."},
      {1.0625, 14, 3, 20, "         1.063"},
      // Values that round to zero print without a sign.
      {0.0004, 8, 3, 20, "   0.000"},
      {-0.0004, 8, 3, 20, "   0.000"},
      {0.0, 6, 3, 20, " 0.000"},
      {0.0, 4, 3, 20, "0.00"},
      // Magnitudes that printf would show with an exponent.
      {1.5e-7, 14, 3, 20, "         0.000"},
      {2.5e-3, 14, 3, 20, "         0.003"},
      {-1234567890.123, 14, 3, 20, "-1234567890.123"},
      {12345678901.5, 14, 3, 20, "12345678901.500"},
      {1e20, 14, 3, 40, "100000000000000000000.000"},
      {-22045671.0625, 14, 3, 20, " -22045671.063"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " decimals " << c.decimals);
    char buffer[64];
    // The filler makes a missing terminator show up as extra Z characters.
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    CUtil::Double2String(c.value, c.width, c.decimals, buffer, c.bufferSize);
    EXPECT_EQ(std::string(buffer), c.expected);
  }
}

TEST(Double2String, WritesNothingWithoutRoomForTheField) {
  char buffer[8] = "keep";
  // A field of 6 needs 7 bytes with its terminator, so a buffer of 6 is left as it was.
  CUtil::Double2String(123456.789, 6, 3, buffer, 6);
  EXPECT_STREQ(buffer, "keep");
  CUtil::Double2String(1.0, 0, 3, buffer, 8);
  EXPECT_STREQ(buffer, "keep");
  // There is no result to look at; the call just has to return.
  CUtil::Double2String(1.0, 3, 3, nullptr, 8);
}

TEST(CleanUnprintableString, CutsAtTheFirstControlCharacterWithinTheLimit) {
  struct Case {
    const char* text;
    long maxLength;
    int result;
    const char* expected;
  };
  // The last place within the limit is not examined: the tab at index 1 stays with a limit of 2
  // and is cut with 3. A limit of -1 means none, and bytes from 0x80 up count as printable.
  const Case cases[] = {
      {"BRUX\r\n", 256, 1, "BRUX"},   {"plain", 256, 0, "plain"},   {"a\tb", 1, 0, "a\tb"},
      {"a\tb", 2, 0, "a\tb"},         {"a\tb", 3, 1, "a"},          {"ab\x01", -1, 1, "ab"},
      {"\xB2\xE2\n", 256, 1, "\xB2\xE2"}, {"x\n", 0, 0, "x\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CUtil::CleanUnprintableString(text.data(), c.maxLength), c.result) << c.text;
    EXPECT_STREQ(text.c_str(), c.expected);
  }
}

TEST(CopyBSTR2TCHAR, CopiesLowBytesUpToTheBuffer) {
  char16_t source[] = u"0123456789";
  char destination[6] = "abcde";
  // The size includes the terminator, so 6 leaves room for five characters.
  CUtil::CopyBSTR2TCHAR(source, destination, 6);
  EXPECT_STREQ(destination, "01234");

  // U+4E2D keeps only its low byte 0x2D, which is a hyphen.
  char16_t wide[] = u"\u4E2DA";
  char small[8] = "";
  CUtil::CopyBSTR2TCHAR(wide, small, 8);
  EXPECT_STREQ(small, "-A");

  char untouched[2] = "x";
  CUtil::CopyBSTR2TCHAR(source, untouched, 0);
  EXPECT_STREQ(untouched, "x");
  CUtil::CopyBSTR2TCHAR(nullptr, small, 8);
  EXPECT_STREQ(small, "");
}

}  // namespace
