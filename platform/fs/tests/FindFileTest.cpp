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

// Each match of a search: its text and, by the disk's bytes, the path it opens.
std::set<std::pair<std::string, std::string>> matches(const std::string& pattern, FindNames names) {
  std::set<std::pair<std::string, std::string>> found;
  WIN32_FIND_DATAA data;
  FindHandle search = FindFirstFileA(pattern.c_str(), &data, nullptr, names);
  if (search == kInvalidFindHandle) return found;
  do found.emplace(data.cFileName, FindDiskPath(search));
  while (FindNextFileA(search, &data));
  FindClose(search);
  return found;
}

// A folder as a Chinese Windows machine leaves it: names in GBK bytes (测 B2 E2, 乗 81 5C)
// beside UTF-8 ones. A name in GBK bytes is given as its text, which leads back to it; the
// names no text leads back to are given only to a caller that takes every name by its bytes.
TEST(FindFileTest, NamesInGbkBytesAreGivenAsTheirTextAndEveryNameByItsBytes) {
  testsupport::TempDir dir;
  const std::string pin = "\xF0\x9F\x93\x8D.tesk";  // 📍
  for (const std::string name : {"a.tesk", "a\\b.tesk", "\xB2\xE2.tesk", "\x81\x5C.tesk", "高程.tesk"})
    dir.write(name, name);
  dir.write(pin, "pin");
  dir.write("\x81\x5C/\xB2\xE2.tesk", "in the GBK folder");
  ScopedDrive drive('S', dir.path());
  const std::string high = platform::text::utf8ToGbk("高程.tesk");
  const auto at = [&](const std::string& name) { return dir.path() + "/" + name; };
  const std::set<std::pair<std::string, std::string>> leadingBack = {
      {"a.tesk", at("a.tesk")}, {"\xB2\xE2.tesk", at("\xB2\xE2.tesk")}, {"\x81\x5C.tesk", at("\x81\x5C.tesk")},
      {high, at("高程.tesk")}};
  EXPECT_EQ(leadingBack, matches("S:\\*.tesk", FindNames::LeadingBack));
  std::set<std::pair<std::string, std::string>> every = leadingBack;
  every.emplace("a\\b.tesk", at("a\\b.tesk"));
  every.emplace("?.tesk", at(pin));
  EXPECT_EQ(every, matches("S:\\*.tesk", FindNames::Every));
  EXPECT_EQ((std::set<std::pair<std::string, std::string>>{{"\xB2\xE2.tesk", at("\x81\x5C/\xB2\xE2.tesk")}}),
            matches("S:\\\x81\x5C\\*.tesk", FindNames::LeadingBack))
      << "the GBK folder found by its text";
}

// 测量.tesk in GBK bytes beside its UTF-8 twin: its text names the twin, so the ANSI search
// gives the text once, for the twin; every name by its bytes gives both.
TEST(FindFileTest, ANameInGbkBytesBesideItsUtf8TwinIsNoNameOfTheAnsiSearch) {
  testsupport::TempDir dir;
  dir.write("\xB2\xE2\xC1\xBF.tesk", "GBK");
  dir.write("测量.tesk", "UTF-8");
  ScopedDrive drive('S', dir.path());
  const std::string text = "\xB2\xE2\xC1\xBF.tesk";
  EXPECT_EQ((std::set<std::pair<std::string, std::string>>{{text, dir.file("测量.tesk")}}),
            matches("S:\\*.tesk", FindNames::LeadingBack));
  EXPECT_EQ((std::set<std::pair<std::string, std::string>>{{text, dir.file("测量.tesk")},
                                                           {text, dir.file("\xB2\xE2\xC1\xBF.tesk")}}),
            matches("S:\\*.tesk", FindNames::Every));
}

// A folder named by its bytes is searched as that one folder: "x\\y" is one name here, and
// its own files are listed, never those of the subfolder y of x, under paths that open them.
TEST(FindFileTest, AFolderGivenByItsBytesIsSearchedWhole) {
  testsupport::TempDir dir;
  dir.write("x\\y/4.tesk", "x\\y's own file");
  dir.write("x/y/3.tesk", "the file of y in x");
  for (const std::string folder : {"x\\y", "x/y"}) {
    const std::string native = dir.file(folder);
    std::set<std::pair<std::string, std::string>> found;
    WIN32_FIND_DATAA data;
    FindHandle search = FindFirstFileIn(native, "*.tesk", &data);
    ASSERT_NE(kInvalidFindHandle, search) << folder;
    do {
      found.emplace(data.cFileName, FindDiskPath(search));
      struct stat info {};
      EXPECT_EQ(0, ::stat(FindDiskPath(search).c_str(), &info)) << FindDiskPath(search);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    const std::string name = folder == "x/y" ? "3.tesk" : "4.tesk";
    EXPECT_EQ((std::set<std::pair<std::string, std::string>>{{name, native + "/" + name}}), found) << folder;
  }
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
