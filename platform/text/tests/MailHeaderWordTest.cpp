// Mail header texts as RFC 2047 words: ASCII stays, GBK becomes words a reader decodes one
// by one (none longer than 75 characters, no character cut in two). The long words were
// made by a script of their own from the rule: 48 bytes at most per word, cut only between
// characters.

#include "platform/text/Codepage.h"
#include "platform/text/MailHeaderWord.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

TEST(MailHeaderWord, AsciiStaysAndGbkBecomesWholeWords) {
  const std::string subject = utf8ToGbk("测量报告：第三条线路已完成二等水准测量，请查收附件中的成果表与说明文字，谢谢！");
  const struct {
    std::string text;
    std::string words;
  } cases[] = {
      {"Levelling of line 3", "Levelling of line 3"},
      {utf8ToGbk("测量"), "=?GBK?B?suLBvw==?="},
      {"a\tb", "=?GBK?B?YQli?="},
      {subject,
       "=?GBK?B?suLBv7GouOajurXayP3M9c/fwrfS0c3qs8m2/rXIy67XvLLiwb+jrMfrsunK1bi9?=\r\n"
       " =?GBK?B?vP7W0LXEs8m5+7Ht0+vLtcP3zsTX1qOs0LvQu6Oh?="},
      // One byte before it: the 48th byte would be half a character, so the first word ends at 47.
      {"x" + subject,
       "=?GBK?B?eLLiwb+xqLjmo7q12sj9zPXP38K30tHN6rPJtv61yMuu17yy4sG/o6zH67LpytU=?=\r\n"
       " =?GBK?B?uL28/tbQtcSzybn7se3T68u1w/fOxNfWo6zQu9C7o6E=?="},
  };
  for (const auto& c : cases) {
    const std::string words = mailHeaderWord(c.text);
    EXPECT_EQ(words, c.words);
    for (std::size_t start = 0; start < words.size();) {
      const std::size_t end = std::min(words.find("\r\n ", start), words.size());
      EXPECT_LE(end - start, 75u) << words;
      start = end + 3;
    }
  }
}

}  // namespace
}  // namespace platform::text
