#include "platform/fs/FindFile.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>

namespace {

using namespace platform::fs;

std::set<std::string> listAll(const std::string& pattern, std::set<std::string>* folders = nullptr) {
  std::set<std::string> names;
  WIN32_FIND_DATAA data;
  FindHandle search = FindFirstFileA(pattern.c_str(), &data);
  if (search == kInvalidFindHandle) return names;
  do {
    names.insert(data.cFileName);
    if (folders && (data.dwFileAttributes & kFileAttributeDirectory)) folders->insert(data.cFileName);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

TEST(FindFileTest, ListsFilesAndFoldersInGbkThroughTheDriveMap) {
  testsupport::TempDir dir;
  dir.write("点.tesk", "12345");
  dir.write("a.frt", "");
  ASSERT_EQ(0, ::mkdir(dir.file("数据").c_str(), 0700));
  ScopedDrive drive('S', dir.path());
  std::set<std::string> folders;
  const std::string gbkPoint = platform::text::utf8ToGbk("点.tesk");
  const std::string gbkFolder = platform::text::utf8ToGbk("数据");
  EXPECT_EQ((std::set<std::string>{".", "..", "a.frt", gbkPoint, gbkFolder}), listAll("S:\\*.*", &folders));
  EXPECT_EQ((std::set<std::string>{".", "..", gbkFolder}), folders);
  EXPECT_EQ((std::set<std::string>{gbkPoint}), listAll("S:\\*.tesk"));
  EXPECT_EQ((std::set<std::string>{gbkPoint}), listAll(dir.path() + "/*.tesk")) << "a native folder";

  WIN32_FIND_DATAA data;
  FindHandle search = FindFirstFileA(platform::text::utf8ToGbk("S:\\点.tesk").c_str(), &data);
  ASSERT_NE(kInvalidFindHandle, search);
  EXPECT_EQ(5u, data.nFileSizeLow);
  EXPECT_EQ(0u, data.dwFileAttributes & kFileAttributeDirectory);
  EXPECT_NE(0u, data.ftLastWriteTime.dwHighDateTime);
  std::uint32_t error = 0;
  EXPECT_FALSE(FindNextFileA(search, &data, &error));
  EXPECT_EQ(18u, error);
  EXPECT_TRUE(FindClose(search));
}

// On this disk "a\b.tesk" is one file name; in a Windows path it would name "b.tesk" in the
// subfolder "a". The search lists the subfolder, never the name that would reach into it.
TEST(FindFileTest, ANameHoldingABackslashIsNoNameOfTheSearch) {
  testsupport::TempDir dir;
  dir.write("a\\b.tesk", "the name with a backslash");
  dir.write("a/b.tesk", "the subfolder's file");
  dir.write("表乗.tesk", "a name whose GBK text holds 0x5C inside 乗");
  ScopedDrive drive('S', dir.path());
  EXPECT_EQ((std::set<std::string>{".", "..", "a", "\xB1\xED\x81\x5C.tesk"}), listAll("S:\\*.*"));
}

TEST(FindFileTest, MissingFoldersAndNoMatchesSaySo) {
  testsupport::TempDir dir;
  WIN32_FIND_DATAA data;
  std::uint32_t error = 0;
  EXPECT_EQ(kInvalidFindHandle, FindFirstFileA((dir.path() + "/none/*.*").c_str(), &data, &error));
  EXPECT_EQ(3u, error);
  EXPECT_EQ(kInvalidFindHandle, FindFirstFileA((dir.path() + "/*.tesk").c_str(), &data, &error));
  EXPECT_EQ(2u, error);
  EXPECT_EQ(kInvalidFindHandle, FindFirstFileA("\x81", &data, &error));
  EXPECT_EQ(123u, error);
  EXPECT_FALSE(FindNextFileA(kInvalidFindHandle, &data));
  EXPECT_FALSE(FindClose(kInvalidFindHandle));
}

TEST(FindFileTest, FileTimesCountFrom1601) {
  const FILETIME epoch = fileTimeOf(0);
  const std::uint64_t ticks = (std::uint64_t{epoch.dwHighDateTime} << 32) | epoch.dwLowDateTime;
  EXPECT_EQ(116444736000000000ull, ticks);
}

}  // namespace
