// Mail header texts as RFC 2047 words: ASCII stays, GBK becomes words a reader decodes one
// by one (none longer than 75 characters, no character cut in two).

#include "platform/text/Codepage.h"
#include "platform/text/MailHeaderWord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

// The bytes of every word, decoded and joined (Base64 only, as the words are written).
std::string decoded(const std::string& words, std::vector<std::size_t>& lengths) {
  auto value = [](char c) -> int {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t at = alphabet.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
  };
  std::string out;
  for (std::size_t start = 0; start < words.size();) {
    const std::size_t end = words.find("?=", words.find("?B?", start) + 3);
    lengths.push_back(end + 2 - start);
    unsigned bits = 0;
    int count = 0;
    for (std::size_t i = words.find("?B?", start) + 3; i < end; ++i) {
      const int v = value(words[i]);
      if (v < 0) continue;
      bits = (bits << 6) | static_cast<unsigned>(v);
      count += 6;
      if (count >= 8) {
        count -= 8;
        out += static_cast<char>((bits >> count) & 0xFF);
      }
    }
    start = end + 2;
    if (words.compare(start, 3, "\r\n ") == 0) start += 3;
  }
  return out;
}

TEST(MailHeaderWord, AsciiStaysAndGbkBecomesWholeWords) {
  EXPECT_EQ(mailHeaderWord("Levelling of line 3"), "Levelling of line 3");
  EXPECT_EQ(mailHeaderWord(utf8ToGbk("测量")), "=?GBK?B?suLBvw==?=");
  EXPECT_EQ(mailHeaderWord("a\tb"), "=?GBK?B?YQli?=");

  const std::string subject = utf8ToGbk("测量报告：第三条线路已完成二等水准测量，请查收附件中的成果表与说明文字，谢谢！");
  for (const std::string& text : {subject, "x" + subject}) {  // characters at odd and even offsets
    const std::string words = mailHeaderWord(text);
    std::vector<std::size_t> lengths;
    EXPECT_EQ(decoded(words, lengths), text);
    ASSERT_GT(lengths.size(), 1u) << words;
    for (std::size_t length : lengths) EXPECT_LE(length, 75u) << words;
    // Each word alone is whole GBK: it converts without a replacement character.
    for (std::size_t start = 0, end; start < words.size(); start = end + 5) {
      end = words.find("?=", start);
      std::vector<std::size_t> one;
      const std::string bytes = decoded(words.substr(start, end + 2 - start), one);
      EXPECT_EQ(utf8ToGbk(gbkToUtf8(bytes)), bytes) << words.substr(start, end + 2 - start);
      if (end + 2 >= words.size()) break;
    }
  }
}

}  // namespace
}  // namespace platform::text
