#include "platform/text/NameSeparators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

// "乗" is 0x81 0x5C in GBK and E4 B9 97 in UTF-8; "表" is 0xB1 0xED and E8 A1 A8; "测" in
// UTF-8 ends in 0x8B, a GBK lead byte, so a GBK reading of a UTF-8 part would swallow the
// separator after it.
const std::string kJoGbk = "\x81\x5C";
const std::string kBiaoGbk = "\xB1\xED";
const std::string kCeUtf8 = "\xE6\xB5\x8B";

TEST(NameSeparators, ASeparatorIsNeverHalfOfACharacter) {
  const struct {
    std::string name;
    std::vector<std::size_t> separators;
    std::string slashed;
  } cases[] = {
      {"C:\\data\\job.tesk", {2, 7}, "C:/data/job.tesk"},
      {"/home/u/x", {0, 5, 7}, "/home/u/x"},
      {"C:\\" + kJoGbk + kBiaoGbk + ".txt", {2}, "C:/" + kJoGbk + kBiaoGbk + ".txt"},
      {"C:\\" + kBiaoGbk + "\\" + kJoGbk, {2, 5}, "C:/" + kBiaoGbk + "/" + kJoGbk},
      {"C:\\" + kCeUtf8 + "\\x", {2, 6}, "C:/" + kCeUtf8 + "/x"},
      {"C:\\" + kCeUtf8 + "\\" + kJoGbk + "\\" + kBiaoGbk, {2, 6, 9}, "C:/" + kCeUtf8 + "/" + kJoGbk + "/" + kBiaoGbk},
      {"/home/" + kJoGbk + "/a", {0, 5, 8}, "/home/" + kJoGbk + "/a"},
      {"乗表\\测.txt", {6}, "乗表/测.txt"},
      // Bytes neither encoding holds: a '\' after them is a separator of its own.
      {"x\xFF\\y", {2}, "x\xFF/y"},
      {"C:\\\xFF\xFE\\数据", {2, 5}, "C:/\xFF\xFE/数据"},
      {"\x80\x81\\y", {2}, "\x80\x81/y"},
      {"", {}, ""},
      {"\\", {0}, "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> found;
    for (std::size_t at = findNameSeparator(c.name); at != std::string::npos; at = findNameSeparator(c.name, at + 1))
      found.push_back(at);
    EXPECT_EQ(found, c.separators);
    EXPECT_EQ(findLastNameSeparator(c.name), c.separators.empty() ? std::string::npos : c.separators.back());
    EXPECT_EQ(withSlashSeparators(c.name), c.slashed);
  }
}

TEST(NameSeparators, EndsInASeparatorOnlyWhereOneStands) {
  const struct {
    std::string name;
    bool ends;
  } cases[] = {
      {"C:\\", true},           {"C:\\data\\", true},        {"/home/", true},
      {"C:\\" + kJoGbk, false}, {"C:\\" + kJoGbk + "\\", true}, {"C:\\" + kCeUtf8 + "\\", true},
      {"C:\\x", false},         {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(endsInNameSeparator(c.name), c.ends);
  }
}

}  // namespace
}  // namespace platform::text
