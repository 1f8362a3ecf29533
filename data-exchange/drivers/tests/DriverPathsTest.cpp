/*
 * Checks how drive-letter paths are joined, reduced to a title, turned into names for temporary
 * files and put into the error texts a user reads. The paths are plain byte strings, in UTF-8 or
 * code page 936, so several cases mix both. The tests of temporary names and errors also use the
 * drive map, which translates between native folders and drive form. Expected results are exact
 * strings, apart from one save error whose wording is left open.
 */
#include "data-exchange/drivers/DriverPaths.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/TempFolder.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace drivers {
namespace {

// A separator is added only where the folder is not empty and does not already end in one. The
// name "\\" just closes the folder: "C:\\Data" becomes "C:\\Data\\", while "C:\\" stays as it is.
TEST(DriverPaths, JoinPath) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  } cases[] = {
      {"C:\\", "Jobs", "C:\\Jobs"},     {"C:\\Data", "Jobs", "C:\\Data\\Jobs"}, {"", "Jobs", "Jobs"},
      {"C:\\", "\\", "C:\\"},           {"C:\\Data", "\\", "C:\\Data\\"},     {"D:\\测量", "作业", "D:\\测量\\作业"},
  };
  for (const Case& c : cases) {
    std::string out;
    JoinPath(c.folder, c.name, &out);
    EXPECT_EQ(out, c.joined) << c.folder << " + " << c.name;
  }
}

TEST(DriverPaths, PathTitle) {
  std::string out;
  // An empty path has no title and returns 0; the paths below return 1.
  EXPECT_EQ(PathTitle("", &out), 0);
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"D:\\a\\job.txt", "job"},
      {"D:\\ver1.2\\job", "job"},
      {"D:\\测量\\作业.txt", "作业"},
      // A name a program of code page 936 gave: 乗 (0x81 0x5C) holds no separator.
      {"D:\\测量\\\x81\x5C.txt", "\x81\x5C"},
      {"D:\\\x81\x5C\\\xB2\xE2.txt", "\xB2\xE2"},
  };
  // The title runs from the last separator to the last dot after it, so the dot in "ver1.2" cuts
  // nothing. A bytewise search for the backslash would stop at the 0x5C inside the two-byte
  // character and leave an empty title.
  for (const Case& c : cases) {
    ASSERT_EQ(PathTitle(c.path, &out), 1) << c.path;
    EXPECT_EQ(out, c.title) << c.path;
  }
}

TEST(DriverPaths, TemporaryNamesKeepTheFileNameInThePrivateFolder) {
  const std::string folder = platform::fs::processTempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string prefix = platform::fs::nativeToDrive(folder) + "\\";
  struct Case {
    const char* path;
    const char* ext;
    std::string expected;
  } cases[] = {
      {"D:\\a\\job.txt", ".tmp", prefix + "job.tmp"},
      {"D:\\ver1.2\\job", ".tmp", prefix + "job.tmp"},
      {"D:\\a\\A.B.TXT", ".tesk", prefix + "A.B.tesk"},
      {"D:\\a\\..\\..\\x/../../etc/passwd", ".tmp", prefix + "passwd.tmp"},
      {"D:\\测量\\\x81\x5C.txt", ".tmp", prefix + "\x81\x5C.tmp"},
  };
  // Just the last component survives and its last extension is replaced: "A.B.TXT" with ".tesk"
  // gives "A.B.tesk". Both slashes separate, so the ".." steps before "passwd" cannot lead out of
  // the private folder.
  for (const Case& c : cases) {
    std::string out;
    ASSERT_EQ(MakeTempNameWithExt(c.path, c.ext, &out), 1) << c.path;
    EXPECT_EQ(out, c.expected) << c.path;
    // The added "/" keeps a sibling folder whose name merely begins the same from passing.
    EXPECT_EQ(platform::fs::driveToNative(out).rfind(folder + "/", 0), 0u) << out;
  }
  std::string out;
  // Here the extension follows from the number: 387 turns "list.cde" into "list.crf".
  ASSERT_EQ(MakeTempName("C:\\codes\\list.cde", 387, &out), 1);
  EXPECT_EQ(out, prefix + "list.crf");
}

TEST(DriverPaths, FileErrorsNameTheFileAsTheUserSeesIt) {
  testsupport::TempDir disk;
  std::filesystem::create_directories(disk.path() + "/测量 数据");
  // Declared after disk, so the mapping of C: ends before the folder behind it is removed.
  platform::fs::ScopedDrive drive('C', disk.path());
  const std::string folder = disk.path() + "/测量 数据/";
  const struct {
    std::string drivePath, error, shown;
  } cases[] = {
      {"C:\\测量 数据\\BIG.mdt",
       "cannot write " + folder + ".BIG.mdt.28xSI4 (saving " + folder + "BIG.mdt): No space left on device",
       "cannot write C:\\测量 数据\\BIG.mdt: No space left on device"},
      {"C:\\测量 数据\\BIG.mdt", "cannot rename " + folder + ".BIG.mdt.28xSI4 to " + folder + "BIG.mdt: Input/output error",
       "cannot rename C:\\测量 数据\\BIG.mdt to C:\\测量 数据\\BIG.mdt: Input/output error"},
      {"C:\\测量 数据\\点.tesk", "cannot write " + folder + ".点.tesk.4242-7.part: Disk quota exceeded",
       "cannot write C:\\测量 数据\\点.tesk: Disk quota exceeded"},
      {"C:\\测量 数据\\BIG.mdt", "not open", "C:\\测量 数据\\BIG.mdt: not open"},
      {"Q:\\BIG.mdt", "cannot write /elsewhere/BIG.mdt: No space left on device",
       "Q:\\BIG.mdt: cannot write /elsewhere/BIG.mdt: No space left on device"},
  };
  // The temporary file beside the target is shown as the target itself, which is why the rename
  // error names one path twice, and the "(saving ...)" part is dropped. An error without a path
  // that can be translated is kept whole behind the drive path.
  for (const auto& c : cases) EXPECT_EQ(FileErrorInDriveForm(c.drivePath, c.error), c.shown) << c.error;
  // The save's own words for a folder that is not there.
  platform::fs::AtomicFile missing(disk.path() + "/gone/BIG.mdt", platform::fs::intoFolder(platform::fs::readsNothing()));
  ASSERT_FALSE(missing.isOpen());
  const std::string shown = FileErrorInDriveForm("C:\\gone\\BIG.mdt", missing.error());
  // The wording is not fixed here, only that the native folder is gone and the drive path is
  // present.
  EXPECT_EQ(shown.find(disk.path()), std::string::npos) << shown;
  EXPECT_NE(shown.find("C:\\gone\\BIG.mdt"), std::string::npos) << shown;
}

// A library's error about another file than the user's (its private working file) is never
// shown; one about the user's file, or the temporary file beside it, is, in drive form.
TEST(DriverPaths, OnlyErrorsAboutTheFileItselfAreShown) {
  testsupport::TempDir disk, privateFolder;
  platform::fs::ScopedDrive drive('C', disk.path());
  const struct {
    std::string error, shown;
  } cases[] = {
      {"cannot write " + disk.path() + "/roads.crf: the code-list database cannot be created or written there",
       "cannot write C:\\roads.crf: the code-list database cannot be created or written there"},
      {"cannot write " + disk.path() + "/.roads.crf.4242-7.part: No space left on device",
       "cannot write C:\\roads.crf: No space left on device"},
      {"cannot write " + privateFolder.path() + "/IvraERRORpX9fcg: the interchange library cannot write it", ""},
      {"no reason naming a file", ""},
  };
  // An empty result means there is nothing to show. Unlike FileErrorInDriveForm, an error naming
  // no file is dropped, not prefixed with the drive path.
  for (const auto& c : cases) EXPECT_EQ(FileErrorAboutFile("C:\\roads.crf", c.error), c.shown) << c.error;
}

}  // namespace
}  // namespace drivers
