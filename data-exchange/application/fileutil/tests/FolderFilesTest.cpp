/*
 * Checks the helpers that work on the files of a single folder, and those that make temporary
 * names, prepare the temporary-folder variables and count serial ports. The folder tests go
 * through a mapped drive D and then look at the native files, so a result is compared with the
 * disk as well as with the return value. The environment and registry tests need no folder and set
 * up their own surroundings.
 */
#include "data-exchange/application/fileutil/FolderFiles.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/TempFolder.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/NoSpaceLeft.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace fileutil {
namespace {

// Asks about the native path directly, past the functions under test. With lstat, a link whose
// target is gone still exists.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class FolderFilesTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'D', dir.path()};
};

TEST_F(FolderFilesTest, FileExistsAndCountFiles) {
  dir.write("data/a.tesk", "1");
  dir.write("data/b.frt", "2");
  dir.write("data/sub/c.tesk", "3");
  // A folder exists but adds nothing to the count: D:\data\*.* matches a.tesk, b.frt and sub, yet
  // gives 2.
  struct Case {
    const char* pattern;
    bool exists;
    int files;
  } cases[] = {
      {"D:\\data\\a.tesk", true, 1},  {"D:\\data\\*.tesk", true, 1}, {"D:\\data\\*.*", true, 2},
      {"D:\\data\\sub", true, 0},     {"D:\\data\\*.ivr", false, 0}, {"D:\\nothing\\*.*", false, 0},
      {"Q:\\data\\*.*", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.pattern), c.exists) << c.pattern;
    EXPECT_EQ(CountFiles(c.pattern), c.files) << c.pattern;
  }
  EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(FolderFilesTest, DeleteAndCopyTheFilesOfOneFolder) {
  dir.write("data/a.tesk", "1");
  dir.write("data/b.frt", "2");
  EXPECT_TRUE(CopyFolderFiles("D:\\data", "D:\\copy\\deep", true));
  EXPECT_EQ(dir.read("copy/deep/b.frt"), "2");
  // With true as the last argument, files already at the target make the copy fail; with false, as
  // below, they are replaced.
  EXPECT_FALSE(CopyFolderFiles("D:\\data", "D:\\copy\\deep", true));
  dir.write("data/b.frt", "new");
  EXPECT_TRUE(CopyFolderFiles("D:\\data\\", "D:\\copy\\deep\\", false));
  EXPECT_EQ(dir.read("copy/deep/b.frt"), "new");

  dir.write("data/sub/keep.tesk", "k");
  EXPECT_FALSE(DeleteFolderFiles("D:\\data"));  // the sub-folder stays, so does the folder
  EXPECT_FALSE(exists(dir.path() + "/data/a.tesk"));
  EXPECT_TRUE(exists(dir.path() + "/data/sub/keep.tesk"));
  // No sub-folder is left here, so the folder goes along with its files.
  EXPECT_TRUE(DeleteFolderFiles("D:\\copy\\deep"));
  EXPECT_FALSE(exists(dir.path() + "/copy/deep"));
}

// A copy over the old files of a full disk, and a delete of a folder holding a file another
// window has open, each fail and leave the old file as it was.
TEST_F(FolderFilesTest, AFailedCopyOrDeleteKeepsTheOldFile) {
  dir.write("data/b.frt", "new");
  dir.write("copy/b.frt", "old");
  {
    // Lives in a block of its own, so the old file is read back after the full disk has ended.
    const testsupport::NoSpaceLeft full(dir.path() + "/copy");
    EXPECT_FALSE(CopyFolderFiles("D:\\data", "D:\\copy", false));
  }
  EXPECT_EQ(dir.read("copy/b.frt"), "old");
  {
    const platform::fs::OpenFile open(dir.path() + "/copy/b.frt");
    EXPECT_FALSE(DeleteFolderFiles("D:\\copy"));
  }
  EXPECT_EQ(dir.read("copy/b.frt"), "old");
}

TEST_F(FolderFilesTest, TemporaryFileNamesAreNewFilesOfTheirOwn) {
  const std::string first = MakeTempFileName("D:\\", "ERR");
  const std::string second = MakeTempFileName("D:\\", "ERR");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  // Searching backwards from position 0 can match at the start alone, so this is a test for the
  // prefix.
  EXPECT_EQ(first.rfind("D:\\ERR", 0), 0u) << first;
  EXPECT_TRUE(exists(platform::fs::driveToNative(first)));
  EXPECT_EQ(MakeTempFileName("D:\\missing", "ERR"), "");
  const std::string escaped = MakeTempFileName("D:\\", "..\\..\\x");
  EXPECT_EQ(escaped.rfind("D:\\....x", 0), 0u) << escaped;
}

// Tells an unset variable from an empty one, which the cases below keep apart.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "(unset)" : value;
}

TEST(SetTempEnvironment, TmpNamesATemporaryFolderAfterwards) {
  // The folder expected in both variables when neither of them names one.
  const std::string own = platform::fs::processTempFolder();
  struct Case {
    const char* tmp;  // nullptr: unset
    const char* temp;
    // A TMP that names a folder wins and TEMP stays as it is. Otherwise TMP takes the value of
    // TEMP: unset with /srv/other gives /srv/other in both.
    std::string tmpAfter, tempAfter;
  } cases[] = {
      {"/srv/测量tmp", "/srv/other", "/srv/测量tmp", "/srv/other"},
      {nullptr, "/srv/other", "/srv/other", "/srv/other"},
      {"", "/srv/other", "/srv/other", "/srv/other"},  // an empty TMP names no folder
      {nullptr, nullptr, own, own},
      {"", "", own, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.tmp ? c.tmp : "(unset)") << " / " << (c.temp ? c.temp : "(unset)"));
    testsupport::ScopedEnv tmp("TMP", c.tmp ? c.tmp : "");
    testsupport::ScopedEnv temp("TEMP", c.temp ? c.temp : "");
    // The scoped variable holds a string, so an unset one is first set to empty and then removed.
    if (c.tmp == nullptr) ::unsetenv("TMP");
    if (c.temp == nullptr) ::unsetenv("TEMP");
    EXPECT_TRUE(SetTempEnvironment());
    EXPECT_EQ(variable("TMP"), c.tmpAfter);
    EXPECT_EQ(variable("TEMP"), c.tempAfter);
  }
  struct stat st {};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask drops the file type bits; 0700 leaves the folder to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(CountSerialPorts, CountsTheRegisteredPorts) {
  testsupport::ScopedRegistry registry;
  EXPECT_EQ(CountSerialPorts(), 0);
  using platform::registry::Hive;
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM", "/dev/ttyS0", "COM1"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM", "/dev/ttyUSB0", "COM3"));
  // Counts entries, not the highest port number: COM1 and COM3 give 2.
  EXPECT_EQ(CountSerialPorts(), 2);
}

}  // namespace
}  // namespace fileutil
