#include "platform/text/Gbk.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

// "ab点c": 点 is B5 E3.
constexpr const char* kMixed = "ab\xB5\xE3" "c";
// 本程序: three two-byte characters.
constexpr const char* kThree = "\xB1\xBE\xB3\xCC\xD0\xF2";
// 測 is 9C 79: its trail byte is the letter 'y'.
constexpr const char* kTrailY = "\x9C\x79";

TEST(Gbk, CutsOnlyAtCharacterBoundaries) {
  struct Case {
    std::string_view text;
    std::size_t maxBytes;
    std::size_t expected;
  };
  const Case cases[] = {
      {kMixed, 0, 0}, {kMixed, 2, 2}, {kMixed, 3, 2}, {kMixed, 4, 4}, {kMixed, 5, 5}, {kMixed, 99, 5},
      {kThree, 5, 4}, {kThree, 3, 2}, {kThree, 1, 0},
      // a trail byte in the lead range must not be taken for the start of a character
      {"\xB5\xB5\xB5\xB5", 3, 2},
      // a lead byte with nothing after it is kept as the broken byte it is
      {"a\xB5", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gbkCutLength(c.text, c.maxBytes), c.expected) << "max " << c.maxBytes;
    EXPECT_EQ(gbkLeft(c.text, c.maxBytes), std::string(c.text.substr(0, c.expected)));
  }
}

TEST(Gbk, CaseFoldingLeavesTrailBytesAlone) {
  const std::string mixed = std::string("a") + kTrailY + "Zq";
  EXPECT_EQ(asciiUpper(mixed), std::string("A") + kTrailY + "ZQ");
  EXPECT_EQ(asciiLower(std::string("X") + "\x9C\x59" + "Y"), std::string("x") + "\x9C\x59" + "y");
}

TEST(Gbk, ComparesLikeStricmp) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int sign;
  };
  const Case cases[] = {
      {"ulm.INI", "ULM.ini", 0}, {"abc", "abd", -1}, {"abd", "ABC", 1}, {"ab", "abc", -1}, {"", "", 0},
      // folding to lower case puts '_' (0x5F) after the letters
      {"A_", "AB", -1},
      // bytes above 0x7F compare unsigned, after every ASCII character
      {"\xB5\xE3", "z", 1},
      {kTrailY, "\x9C\x59", 1},
  };
  for (const Case& c : cases) {
    const int result = compareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(equalsNoCase(c.a, c.b), c.sign == 0);
  }
}

TEST(Gbk, FindsAsciiBytesThatAreCharactersOfTheirOwn) {
  constexpr auto npos = std::string_view::npos;
  const struct {
    std::string_view text;
    std::string_view set;
    std::size_t found;
  } cases[] = {
      {"A]B", "]", 1},
      {"\xD6\xB8\x93\x5D", "]", npos},        // 指揮: 0x5D is the trail byte of 揮
      {"\x93\x5D]", "]", 2},                  // 揮 then a bracket
      {"\x93\x5D,x", ",]", 2},
      {"\x81\n", "\r\n", 1},                  // no trail byte after the lead: the break counts
      {"\x81", "]", npos},
      {"\x81\x7F]", "]", 2},                    // 0x7F is no trail byte
      {"", "]", npos},
  };
  for (const auto& c : cases) EXPECT_EQ(gbkFindFirstOf(c.text, c.set), c.found) << testing::PrintToString(c.text);
}

TEST(Gbk, FindsTheLastSeparatorAndCountsCharacters) {
  constexpr auto npos = std::string_view::npos;
  const struct {
    std::string_view text;
    std::size_t lastSeparator;
    std::size_t fourthCharacter;
  } cases[] = {
      {"C:\\dir\\file.txt", 6, 3},
      {"\xD6\xD0\xCE\xC4\\dir\\f", 8, 5},          // 中文\dir\f
      {"C:\\a\x81\x5C", 2, 3},                    // 乗 ends the path: its 0x5C is a trail byte
      {"\x81\x5C\x81\x5C\x81\x5C", npos, 6},      // 乗乗乗: three characters, no separator
      {"a/b", 1, 3},
      {"", npos, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(gbkFindLastOf(c.text, "\\/"), c.lastSeparator);
    EXPECT_EQ(gbkCharacterOffset(c.text, 3), c.fourthCharacter);
  }
}

}  // namespace
}  // namespace platform::text
