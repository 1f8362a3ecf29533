#include "platform/text/FileNameCase.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

// "测" is E6 B5 8B in UTF-8: read as GBK, 8B would start a character and swallow the 'A'.
TEST(FileNameCase, FoldsEveryAsciiLetterOfAUtf8Name) {
  EXPECT_EQ(fileNameLower("测A点.TESK"), "测a点.tesk");
  EXPECT_EQ(fileNameLower("Ulm.INI"), "ulm.ini");
  EXPECT_TRUE(fileNamesEqualNoCase("测A.ini", "测a.INI"));
  EXPECT_FALSE(fileNamesEqualNoCase("测A.ini", "测B.ini"));
  EXPECT_FALSE(fileNamesEqualNoCase("测A.ini", "测A.ini.bak"));
}

}  // namespace
}  // namespace platform::text
