#include "platform/fs/TempFolder.h"

#include "platform/fs/Path.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace platform::fs {
namespace {

TEST(TempFolder, IsPrivateAndGoesWithItsContent) {
  testsupport::TempDir root;
  testsupport::ScopedEnv tmpdir("TMPDIR", root.path());
  std::string path;
  {
    TempFolder folder("unit");
    path = folder.path();
    EXPECT_EQ(directoryOf(path), root.path());
    EXPECT_EQ(fileName(path).rfind("unit.", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ofstream(path + "/scratch.tmp") << "x";
    ASSERT_EQ(mkdir((path + "/sub").c_str(), 0700), 0);
  }
  EXPECT_FALSE(directoryExists(path));
}

TEST(TempFolder, ProcessFolderStaysForTheRun) {
  const std::string& first = processTempFolder();
  EXPECT_TRUE(directoryExists(first));
  EXPECT_EQ(&processTempFolder(), &first);
}

}  // namespace
}  // namespace platform::fs
