#include "platform/text/ShownName.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

// "测试" in UTF-8 and in GBK.
const std::string kUtf8 = "\xE6\xB5\x8B\xE8\xAF\x95";
const std::string kGbk = "\xB2\xE2\xCA\xD4";

TEST(ShownName, EachPartUtf8AsItIsOrDecodedAsGbk) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"job.tesk", "job.tesk"},
      {kUtf8 + ".tesk", kUtf8 + ".tesk"},
      {kGbk, kUtf8},
      {"C:\\" + kGbk + "\\" + kUtf8 + ".mdt", "C:\\" + kUtf8 + "\\" + kUtf8 + ".mdt"},
      {"/home/" + kGbk + "/a", "/home/" + kUtf8 + "/a"},
      // "乗" is 0x81 0x5C in GBK: its second byte is no separator.
      {"C:\\\x81\x5C\xB1\xED.txt", "C:\\乗表.txt"},
      {"C:\\" + kUtf8 + "\\\x81\x5C\\\xB1\xED", "C:\\" + kUtf8 + "\\乗\\表"},
      // A part neither encoding holds: its other bytes show as U+FFFD, ASCII stays.
      {"C:\\bad\xFF.txt\\" + kGbk, "C:\\bad\xEF\xBF\xBD.txt\\" + kUtf8},
      // A GBK lead byte cut short is no character.
      {"x\xB2", "x\xEF\xBF\xBD"},
      {"", ""},
      {"\\", "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownName(c.name), c.shown);
  }
}

// A name in GBK bytes beside its UTF-8 twin is marked; alone, or a UTF-8 name, it is not.
TEST(ShownName, AGbkNameBesideItsTwinIsMarked) {
  const auto twinBeside = [](const std::string& name) { return name == kUtf8 + ".tesk"; };
  const auto alone = [](const std::string&) { return false; };
  EXPECT_EQ(shownNameBeside(kGbk + ".tesk", twinBeside), kUtf8 + ".tesk (GBK)");
  EXPECT_EQ(shownNameBeside(kGbk + ".tesk", alone), kUtf8 + ".tesk");
  EXPECT_EQ(shownNameBeside(kUtf8 + ".tesk", twinBeside), kUtf8 + ".tesk");
}

}  // namespace
}  // namespace platform::text
