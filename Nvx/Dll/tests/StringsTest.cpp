/*
 * Checks the string helpers with tables of inputs and expected texts: words for booleans, compact
 * doubles, copy names, and the splitting of quoted or separated text. Several tables hold
 * double-byte characters, since cutting or splitting must not separate a lead byte from its trail
 * byte.
 */
#include "Nvx/Dll/NvxStrings.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Any non-zero value counts as true, hence 5 and -1. A type outside the known ones gives an empty
// text instead of failing. The last check compares pointers, so repeated calls must return the
// same stored word.
TEST(NvxStringsTest, BooleanWordsComeFromTheLibraryTable) {
  EXPECT_STREQ("True", NvxBooleanAsString(5, eNvxBooleanTrueFalse));
  EXPECT_STREQ("False", NvxBooleanAsString(FALSE, eNvxBooleanTrueFalse));
  EXPECT_STREQ("si", NvxBooleanAsString(TRUE, eNvxBooleanSiNo));
  EXPECT_STREQ("no", NvxBooleanAsString(FALSE, eNvxBooleanSiNo));
  EXPECT_STREQ("Abilita", NvxBooleanAsString(-1, eNvxBooleanAbilitaDisabilita));
  EXPECT_STREQ("Disabilita", NvxBooleanAsString(FALSE, eNvxBooleanAbilitaDisabilita));
  EXPECT_STREQ("", NvxBooleanAsString(TRUE, static_cast<eNvxBooleanType>(0)));
  EXPECT_STREQ("", NvxBooleanAsString(TRUE, static_cast<eNvxBooleanType>(4)));
  EXPECT_EQ(NvxBooleanAsString(TRUE, eNvxBooleanSiNo), NvxBooleanAsString(TRUE, eNvxBooleanSiNo))
      << "the words are loaded once and kept";
}

// Whole numbers keep one decimal, as in "2.0", but zero is plain "0". Exponents are padded to
// three digits, so 1e-12 becomes "1e-012".
TEST(NvxStringsTest, CompactDoublesKeepAboutSixDigitsAndTheRunTimesExponents) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {1234.5, "1234.5"},   {0.1, "0.1"},         {2.0, "2.0"},           {1.0, "1.0"},
      {0.5, "0.5"},         {0.00123, "0.00123"}, {1e-12, "1e-012"},      {1.5e20, "1.5e+020"},
      {0.0, "0"},           {-2.5, "-2.5"},       {123456.789, "123456.789"}, {2.0000049, "2.0"},
      {-1e-12, "-1e-012"},  {1e13, "1e+013"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxAdvancedFormatDouble(c.value)) << c.value;
}

TEST(NvxStringsTest, CompactDoublesIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text that the returned pointer refers
  // to. The locale is process-wide and has to be restored for the tests that follow.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ("1.5", NvxAdvancedFormatDouble(1.5));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NvxStringsTest, TrimmingKeepsOneDigitAfterThePoint) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {{"2.500", "2.5"}, {"2.000", "2.0"}, {"100", "100"}, {"0.0", "0.0"}, {"10.010", "10.01"}};
  for (const Case& c : cases) {
    CString text = c.text;
    NvxTrimTrailingZeros(text);
    EXPECT_EQ(c.expected, text) << c.text;
  }
}

// The result must be shorter than the maximum, with 0 standing for 260. With a maximum of 10, nine
// characters are allowed; " (2)" takes four, so "ABCDEFGHIJ" is cut to "ABCDE". A counter is
// recognised only after a space and when positive; otherwise a new " (2)" is added.
TEST(NvxStringsTest, IncrementStringMakesTheNextCopyName) {
  struct Case {
    const char* text;
    int maximum;
    const char* expected;
  };
  const Case cases[] = {
      {"Copy", 0, "Copy (2)"},
      {"Copy (2)", 0, "Copy (3)"},
      {"Copy(2)", 0, "Copy(2) (2)"},
      {"Copy (0)", 0, "Copy (0) (2)"},
      {"Copy ( 4)", 0, "Copy (5)"},   // the number is read as atoi reads it
      {"Copy (-4)", 0, "Copy (-4) (2)"},
      {"Report (9)", 260, "Report (10)"},
      {"ABCDEFGHIJ", 10, "ABCDE (2)"},
      {"", 260, ""},
      {"Copy (2147483647)", 0, ""},
      {"Copy (99999999999999)", 0, ""},  // beyond int: held at the limit, no wrapped counter
      {"Copy", 3, ""},                    // the suffix alone does not fit
      // The cut never leaves half of 测 (0xB2 0xE2): 5 bytes allowed, "AB" + 测 would end inside it.
      {"AB\xb2\xe2\xb2\xe2", 10, "AB\xb2\xe2 (2)"},
      {"ABCD\xb2\xe2\xb2\xe2", 10, "ABCD (2)"},
  };
  for (const Case& c : cases) {
    const CString result = NvxIncrementString(c.text, c.maximum);
    EXPECT_EQ(c.expected, result) << c.text << " / " << c.maximum;
    EXPECT_LT(result.size(), static_cast<std::size_t>(c.maximum ? c.maximum : 260));
  }
}

// Earlier contents of the vector are dropped, empty quotes yield no token, and a quote left open
// is ignored.
TEST(NvxStringsTest, TokensAreTheNonEmptyQuotedTexts) {
  std::vector<CString> tokens{"old"};
  NvxExtractTokens("\"a b\" x \"\" \"c\" \"open", tokens);
  EXPECT_EQ((std::vector<CString>{"a b", "c"}), tokens);
  NvxExtractTokens("no quotes", tokens);
  EXPECT_TRUE(tokens.empty());
}

TEST(NvxStringsTest, SubstringsSplitAtEverySeparatorCharacter) {
  struct Case {
    const char* text;
    const char* separators;
    std::vector<CString> expected;
  };
  // Empty parts are kept at the start and in the middle, but a separator at the end adds none. The
  // literals are split before "a" and "b" because those letters would otherwise be read as further
  // hex digits of the escape.
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a"}},
      {",a", ",", {"", "a"}},
      {"", ",", {}},
      {"a;b,c", ",;", {"a", "b", "c"}},
      // The trail byte 0x5C of the character 0xB0 0x5C is no backslash.
      {"\xb0\x5c" "x\\y", "\\", {"\xb0\x5c" "x", "y"}},
      {"\xb2\xe2" "a" "\xb2\xe2" "b", "\xb2\xe2", {"", "a", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<CString> parts{"old"};
    EXPECT_EQ(c.expected.size(), NvxExtractSubstrings(c.text, c.separators, parts)) << c.text;
    EXPECT_EQ(c.expected, parts) << c.text;
  }
}

}  // namespace
