/*
 * Checks temporary storage of three lifetimes: a TempFolder that goes with its object, one folder
 * for the whole process, and a kept folder that stays after its caller. The environment is pointed
 * at a fresh directory where a test needs to know the resulting path. The last test covers single
 * files made under unique names.
 */
#include "platform/fs/TempFolder.h"

#include "platform/fs/Path.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    // rfind from position 0 can match only at the start, so a result of 0 means the name begins
    // with "unit.".
    EXPECT_EQ(fileName(path).rfind("unit.", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // With a file and a subfolder inside, a plain rmdir would fail; the destructor has to remove
    // the content as well.
    std::ofstream(path + "/scratch.tmp") << "x";
    ASSERT_EQ(mkdir((path + "/sub").c_str(), 0700), 0);
  }
  EXPECT_FALSE(directoryExists(path));
}

TEST(TempFolder, ProcessFolderStaysForTheRun) {
  const std::string& first = processTempFolder();
  EXPECT_TRUE(directoryExists(first));
  // Comparing addresses shows that both calls return the same string object, not just equal text.
  EXPECT_EQ(&processTempFolder(), &first);
}

TEST(TempFolder, KeptFolderIsPrivateAndOutlivesItsCaller) {
  testsupport::TempDir root;
  {
    // Neither 临时 nor kept exists yet, so the call has to create both levels.
    testsupport::ScopedEnv kept("TERRAK_TEMP_DIR", root.path() + "/临时/kept");
    EXPECT_EQ(keptTempFolder(), root.path() + "/临时/kept");
    struct stat st {};
    ASSERT_EQ(stat((root.path() + "/临时/kept").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ofstream(keptTempFolder() + "/body.rtp") << "x";
    EXPECT_TRUE(fileExists(keptTempFolder() + "/body.rtp"));
  }
  {
    testsupport::ScopedEnv home("HOME", root.path());
    testsupport::ScopedEnv unset("TERRAK_TEMP_DIR", "");
    EXPECT_EQ(keptTempFolder(), root.path() + "/.cache/Terrak/temp");
  }
  const struct {
    const char* what;
    std::string path;
  } refused[] = {
      {"a file", root.write("plain", "x")},
      {"a link to a folder", root.path() + "/link"},
  };
  // The link leads to the folder made in the first block, which still exists, so the refusal is
  // due to the link and not to a missing target.
  std::filesystem::create_directory_symlink(root.path() + "/临时/kept", root.path() + "/link");
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedEnv kept("TERRAK_TEMP_DIR", c.path);
    EXPECT_EQ(keptTempFolder(), "");
  }
}

TEST(UniqueFile, NewPrivateEmptyFilesNeverTheSameAndNoneWithoutAFolder) {
  testsupport::TempDir dir;
  const std::string folder = dir.file("临时");
  std::filesystem::create_directories(folder);
  const std::string first = makeUniqueFile(folder, "ERR");
  // The trailing slash and the repeated prefix must still give a usable, different name.
  const std::string second = makeUniqueFile(folder + "/", "ERR");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(folder + "/ERR", 0), 0u) << first;
  struct stat st {};
  ASSERT_EQ(::stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(makeUniqueFile("", "ERR"), "");
  EXPECT_EQ(makeUniqueFile(dir.file("missing"), "ERR"), "");
}

}  // namespace
}  // namespace platform::fs
