/*
 * Checks the conversions between file system paths and GBK engine text. gbkFromPath and
 * pathFromGbk must undo each other on text both sides can hold and give no value otherwise.
 * gbkFromDiskName also accepts names whose parts are already GBK bytes.
 */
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
    // Stops the test here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(path) << c.utf8;
    EXPECT_EQ(path->native(), c.utf8);
  }
}

// No value may come back instead of a partly replaced one, since a path with a substituted
// character would name a different file.
TEST(GbkPath, WhatTheOtherSideCannotHoldIsRefused) {
  EXPECT_FALSE(gbkFromPath("/tmp/\xF0\x9F\x98\x80.frt")) << "an emoji has no GBK form";
  EXPECT_FALSE(gbkFromPath("/tmp/\xEA\xB0\x80")) << "nor has Hangul";
  EXPECT_FALSE(gbkFromPath("/tmp/\xFF.frt")) << "a file name that is no UTF-8";
  EXPECT_FALSE(pathFromGbk("/opt/\xE6\xB5\x8B/Shared")) << "UTF-8 bytes are no GBK text";
  EXPECT_FALSE(pathFromGbk("C:\\end\xB5")) << "half a character";
}

// A name read from the disk is engine text by how it reads: UTF-8 parts converted, parts in
// GBK bytes kept as their characters (乗's 0x5C no separator), the rest refused.
TEST(GbkPath, ANameFromTheDiskIsEngineTextAsItReads) {
  // The third case mixes both kinds in one path: 数据 is converted to CA FD BE DD, while 81 5C
  // passes through unchanged.
  const struct {
    const char* name;
    const char* gbk;
  } cases[] = {
      {"/数据/测量.frt", "/\xCA\xFD\xBE\xDD/\xB2\xE2\xC1\xBF.frt"},
      {"/tmp/\xB2\xE2\xC1\xBF.frt", "/tmp/\xB2\xE2\xC1\xBF.frt"},
      {"/数据/\x81\x5C", "/\xCA\xFD\xBE\xDD/\x81\x5C"},
      {"\x81\x5C.frt", "\x81\x5C.frt"},
      {"job.tesk", "job.tesk"},
  };
  for (const auto& c : cases) EXPECT_EQ(gbkFromDiskName(c.name), std::string(c.gbk)) << c.name;
  EXPECT_FALSE(gbkFromDiskName("/tmp/\xFF.frt")) << "neither UTF-8 nor GBK";
  EXPECT_FALSE(gbkFromDiskName("/tmp/\xF0\x9F\x98\x80.frt")) << "an emoji has no GBK form";
}

}  // namespace
}  // namespace platform::text
