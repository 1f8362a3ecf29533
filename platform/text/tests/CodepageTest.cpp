#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(Codepage, ChineseSurvivesTheRoundTrip) {
  const std::string utf8 = "本程序已经启动！";
  const std::string gbk = utf8ToGbk(utf8);
  EXPECT_EQ(gbk, "\xB1\xBE\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xC6\xF4\xB6\xAF\xA3\xA1");
  EXPECT_EQ(gbkToUtf8(gbk), utf8);
  EXPECT_EQ(gbkToUtf16(gbk), u"本程序已经启动！");
  EXPECT_EQ(utf16ToGbk(u"本程序已经启动！"), gbk);
}

TEST(Codepage, WhatCannotBeMappedBecomesAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const Case toGbk[] = {
      {"a\xEA\xB0\x80" "b", "a?b"},            // Hangul has no place in code page 936
      {"x\xF0\x9F\x98\x80" "y", "x?y"},        // nor has an emoji
      {"bad\xC3" "end", "bad?end"},            // a cut UTF-8 sequence
      {"\xFF\xFE", "??"},                      // bytes that never occur in UTF-8
      {"\xE2\x82\xAC", "\x80"},                // the euro sign is code page 936's 0x80
  };
  for (const Case& c : toGbk) EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk);

  const Case fromGbk[] = {
      {"a?", "a\xB5"},                          // a lead byte at the end of the text
      {"?z", "\xFF" "z"},                       // 0xFF is no character
      {"\xE7\x82\xB9" "1", "\xB5\xE3" "1"},
  };
  for (const Case& c : fromGbk) EXPECT_EQ(gbkToUtf8(c.gbk), c.utf8);
  EXPECT_EQ(gbkToUtf16("a\xB5"), u"a?");
  EXPECT_EQ(utf16ToGbk(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");  // a lone surrogate
}

TEST(Codepage, StrictConversionsRefuseInsteadOfGuessing) {
  struct Case {
    const char* what;
    std::string from;
    std::optional<std::string> to;
  };
  const Case toGbk[] = {
      {"Chinese", "测试", std::string("\xB2\xE2\xCA\xD4")},
      {"empty", "", std::string()},
      {"emoji", "a\xF0\x9F\x98\x80", std::nullopt},
      {"Hangul", "\xEA\xB0\x80", std::nullopt},
      {"a cut sequence at the end", "ab\xE6\xB5", std::nullopt},
      {"a byte UTF-8 never has", "\xFF", std::nullopt},
      {"a question mark of its own", "a?b", std::string("a?b")},
  };
  for (const Case& c : toGbk) EXPECT_EQ(utf8ToGbkStrict(c.from), c.to) << c.what;

  const Case toUtf8[] = {
      {"Chinese", "\xB2\xE2\xCA\xD4", std::string("测试")},
      {"a lead byte at the end", "a\xB5", std::nullopt},
      {"a lead byte before a slash", "\xE6\xB5\x8B/", std::nullopt},
      {"0xFF", "\xFF", std::nullopt},
  };
  for (const Case& c : toUtf8) EXPECT_EQ(gbkToUtf8Strict(c.from), c.to) << c.what;

  EXPECT_EQ(utf16ToGbkStrict(u"测试"), std::string("\xB2\xE2\xCA\xD4"));
  EXPECT_EQ(utf16ToGbkStrict(u"\U0001F600"), std::nullopt);
  EXPECT_EQ(utf16ToGbkStrict(std::u16string(1, char16_t(0xD800))), std::nullopt) << "a lone surrogate";
}

// Paths cross between UTF-16 component strings and UTF-8 file names whole or not at all.
TEST(Codepage, Utf16AndUtf8CrossWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::u16string utf16;
    std::optional<std::string> utf8;
  };
  const Case cases[] = {
      {"empty", u"", std::string()},
      {"Chinese folder", u"/tmp/测站/a.o00", std::string("/tmp/测站/a.o00")},
      {"outside GBK", u"\U0001F600\uD55C", std::string("\U0001F600\uD55C")},
      {"a lone high surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", std::nullopt},
      {"a lone low surrogate at the end", std::u16string(u"a") + char16_t(0xDC00), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16ToUtf8Strict(c.utf16), c.utf8) << c.what;
    if (c.utf8) {
      EXPECT_EQ(utf8ToUtf16Strict(*c.utf8), c.utf16) << c.what;
    }
  }
  EXPECT_EQ(utf8ToUtf16Strict("a\xFF" "b"), std::nullopt) << "no UTF-8";
  EXPECT_EQ(utf8ToUtf16Strict("\xE6\xB5"), std::nullopt) << "a character cut short";
  EXPECT_EQ(utf8ToUtf16Strict("\xED\xA0\x80"), std::nullopt) << "an encoded surrogate";
}

TEST(Codepage, AsciiAndEmptyPassUnchanged) {
  EXPECT_EQ(gbkToUtf8(""), "");
  EXPECT_EQ(utf8ToGbk(""), "");
  const std::string ascii = "P1,100.000,200.000\r\n";
  EXPECT_EQ(gbkToUtf8(ascii), ascii);
  EXPECT_EQ(utf8ToGbk(ascii), ascii);
  const std::string large(100000, 'x');
  EXPECT_EQ(utf8ToGbk(large), large);
}

}  // namespace
// Text of ASCII alone takes a short way round the converters: it reads as the converters
// read it, every one of the 128 characters, and text with one character more is converted.
TEST(Codepage, AsciiTextReadsAsTheConvertersReadIt) {
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  const std::u16string utf16 = gbkToUtf16(ascii);
  ASSERT_EQ(utf16.size(), ascii.size());
  EXPECT_EQ(utf16ToGbkStrict(utf16), ascii) << "the converter's GBK of the same characters";
  EXPECT_EQ(gbkToUtf8Strict(ascii), ascii) << "the converter's reading of the same bytes";
  EXPECT_EQ(utf16ToGbk(utf16), ascii);
  EXPECT_EQ(gbkToUtf16("P12\xB2\xE2"), u"P12测");
  EXPECT_EQ(utf16ToGbk(u"P12测"), "P12\xB2\xE2");
  EXPECT_EQ(gbkToUtf16("P12\xFF"), u"P12?");
}

}  // namespace platform::text
