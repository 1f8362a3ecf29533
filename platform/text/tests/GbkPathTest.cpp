#include "platform/text/GbkPath.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(GbkPath, PathsAndEngineTextCrossInBothDirections) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"/opt/测/Shared", "/opt/\xB2\xE2/Shared"},
      {"测试.frt", "\xB2\xE2\xCA\xD4.frt"},
      {"/home/surveyor/job.tesk", "/home/surveyor/job.tesk"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gbkFromPath(std::filesystem::path(c.utf8)), std::string(c.gbk)) << c.utf8;
    const auto path = pathFromGbk(c.gbk);
    ASSERT_TRUE(path) << c.utf8;
    EXPECT_EQ(path->native(), c.utf8);
  }
}

TEST(GbkPath, WhatTheOtherSideCannotHoldIsRefused) {
  EXPECT_FALSE(gbkFromPath("/tmp/\xF0\x9F\x98\x80.frt")) << "an emoji has no GBK form";
  EXPECT_FALSE(gbkFromPath("/tmp/\xEA\xB0\x80")) << "nor has Hangul";
  EXPECT_FALSE(gbkFromPath("/tmp/\xFF.frt")) << "a file name that is no UTF-8";
  EXPECT_FALSE(pathFromGbk("/opt/\xE6\xB5\x8B/Shared")) << "UTF-8 bytes are no GBK text";
  EXPECT_FALSE(pathFromGbk("C:\\end\xB5")) << "half a character";
}

}  // namespace
}  // namespace platform::text
