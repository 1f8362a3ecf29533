/*
 * Takes paths across the drive map in both directions and compares them with the paths expected. A
 * ScopedDrive ties a letter to a temporary folder for one test; driveToNative then reads Windows
 * spellings on that letter, and nativeToDrive turns native paths back into drive paths. Both
 * report a path they cannot map as an empty string.
 */
#include "platform/fs/DriveMap.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::fs::ScopedDrive;
using platform::fs::nativeToDrive;
using platform::fs::driveToNative;

// An empty relative stands for the mapped folder itself, as for "D:", so a refusal needs nullptr
// to stay apart from it.
struct NativeCase {
  const char* windows;
  const char* relative;  // under the mapped folder; nullptr: refused
};

TEST(DriveMap, DriveLetterPathsBecomeFoldersOfTheMappedDrive) {
  testsupport::TempDir dir;
  ScopedDrive d('d', dir.path());
  // "a\..\b.txt" folds to "/b.txt", while "a\..\..\x" would climb above the mapped folder and is
  // refused. In 0x81 0x5C the second byte belongs to the character, so the dots after it are part
  // of a name and no step to the parent.
  const NativeCase cases[] = {
      {"D:\\Data\\job.tesk", "/Data/job.tesk"},
      {"d:/Data/job.tesk", "/Data/job.tesk"},
      {"D:", ""},
      {"D:\\", ""},
      {"D:\\a\\..\\b.txt", "/b.txt"},
      {"D:\\数据\\测量.tesk", "/数据/测量.tesk"},
      // Folders a program of code page 936 named: "乗" is 0x81 0x5C, "表" 0xB1 0xED.
      {"D:\\\x81\x5C\xB1\xED.txt", "/\x81\x5C\xB1\xED.txt"},
      {"D:\\数据\\\x81\x5C\\表.txt", "/数据/\x81\x5C/表.txt"},
      {"D:\\a\\\x81\x5C..\\x", "/a/\x81\x5C../x"},
      {"D:\\..\\etc\\passwd", nullptr},
      {"D:\\a\\..\\..\\x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windows);
    if (c.relative)
      EXPECT_EQ(driveToNative(c.windows), dir.path() + c.relative);
    else
      EXPECT_EQ(driveToNative(c.windows), "");
  }
}

TEST(DriveMap, DefaultsAndUnmappedLetters) {
  // C: leads to the folder HOME names, so the test sets HOME to get a fixed answer.
  testsupport::ScopedEnv home("HOME", "/home/surveyor");
  EXPECT_EQ(driveToNative("C:\\Jobs\\a.frt"), "/home/surveyor/Jobs/a.frt");
  EXPECT_EQ(driveToNative("Z:\\tmp\\x"), "/tmp/x");
  EXPECT_EQ(driveToNative("Q:\\x"), "");
  EXPECT_EQ(driveToNative("rel\\name.txt"), "rel/name.txt");
}

TEST(DriveMap, NativePathsComeBackInTheClosestDrive) {
  testsupport::TempDir dir;
  // The folder now lies on two drives, E: at the folder itself and Z: at the root. Without a
  // letter asked for, the drive mapped closest to the path must win.
  ScopedDrive d('E', dir.path(), true);
  EXPECT_EQ(nativeToDrive(dir.path() + "/Tesk/a.tesk"), "E:\\Tesk\\a.tesk");
  EXPECT_EQ(nativeToDrive(dir.path()), "E:\\");
  EXPECT_EQ(nativeToDrive("/usr/share"), "Z:\\usr\\share");
  ASSERT_TRUE(platform::fs::drive('e'));
  EXPECT_TRUE(platform::fs::drive('E')->removable);
  // On a drive of one's choice: the root's Z: keeps the path, a drive that does not hold it
  // gives nothing.
  std::string onRoot = "Z:" + dir.path() + "/Tesk/a.tesk";
  std::replace(onRoot.begin(), onRoot.end(), '/', '\\');
  EXPECT_EQ(nativeToDrive(dir.path() + "/Tesk/a.tesk", 'z'), onRoot);
  EXPECT_EQ(nativeToDrive(dir.path() + "/Tesk/a.tesk", 'E'), "E:\\Tesk\\a.tesk");
  EXPECT_EQ(nativeToDrive("/usr/share", 'E'), "");
  EXPECT_EQ(nativeToDrive("/usr/share", 'Q'), "");
}

}  // namespace
