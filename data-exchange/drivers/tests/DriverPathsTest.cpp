#include "data-exchange/drivers/DriverPaths.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/TempFolder.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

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
  EXPECT_EQ(PathTitle("", &out), 0);
  ASSERT_EQ(PathTitle("D:\\a\\job.txt", &out), 1);
  EXPECT_EQ(out, "job");
  ASSERT_EQ(PathTitle("D:\\ver1.2\\job", &out), 1);
  EXPECT_EQ(out, "job");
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
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_EQ(MakeTempNameWithExt(c.path, c.ext, &out), 1) << c.path;
    EXPECT_EQ(out, c.expected) << c.path;
    EXPECT_EQ(platform::fs::driveToNative(out).rfind(folder + "/", 0), 0u) << out;
  }
  std::string out;
  ASSERT_EQ(MakeTempName("C:\\codes\\list.cde", 387, &out), 1);
  EXPECT_EQ(out, prefix + "list.crf");
}

}  // namespace
}  // namespace drivers
