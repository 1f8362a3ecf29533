#include "platform/fs/AnsiPath.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiPathTest, GbkWindowsPathsBecomeNativeUtf8Paths) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  struct Case {
    std::string ansi;
    std::string native;
  };
  const Case cases[] = {
      {"T:\\\xb2\xe2\xc1\xbf\\job.tesk", dir.path() + "/\xe6\xb5\x8b\xe9\x87\x8f/job.tesk"},  // 测量
      {"T:/a/b.frt", dir.path() + "/a/b.frt"},
      {"T:\\\x81\x5C\\\xb1\xed.txt", dir.path() + "/乗/表.txt"},
      {"T:", dir.path()},
      {"rel\\\xb2\xe2.cde", "rel/\xe6\xb5\x8b.cde"},
      {"/abs/x", "/abs/x"},
      {"", ""},
      {"T:\\\x81", ""},  // half a character: no GBK text
      {"Q:\\x", ""},     // no such drive
  };
  for (const Case& c : cases) EXPECT_EQ(c.native, platform::fs::nativeFromAnsi(c.ansi)) << c.ansi;
}

}  // namespace
