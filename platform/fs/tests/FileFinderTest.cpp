/*
 * Searches a small temporary folder through CFileFinder and compares the names, full paths and
 * file data it gives with what the disk itself reports. The finder does its search on
 * construction, from a pattern whose last backslash parts the folder from the name pattern, and
 * its getters then read the kept result. The fixture writes the same files before each test that
 * uses it, so the counts and names expected below depend on SetUp.
 */
#include "platform/fs/FileFinder.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <unistd.h>

namespace platform::fs {
namespace {

// The names of folder's regular files in the order the directory search gives them.
std::vector<std::string> filesInDirectoryOrder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = readdir(dir)) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder and is left out, as the finder
    // is expected to do.
    if (stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

class FileFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("a.app", "1");
    dir_.write("b.par", "22");
    dir_.write("系统.sys", "333");
    dir_.write(".hidden", "4444");
    dir_.write("sub/inner.app", "5");
    dir_.write("second.dir/x", "6");
    // A link to a folder must not be listed as a file; a finder that took each link for a file
    // would give five names instead of four.
    ASSERT_EQ(symlink("sub", dir_.file("link-to-folder").c_str()), 0);
  }
  testsupport::TempDir dir_;
};

TEST_F(FileFinderTest, StarDotStarListsTheFilesOnlyInDirectoryOrder) {
  const CFileFinder finder(dir_.path() + "\\*.*");
  const std::vector<std::string> expected = filesInDirectoryOrder(dir_.path());
  // The four are a.app, b.par, 系统.sys and .hidden; the two folders and the link to a folder drop
  // out. A fixed number keeps the comparison from passing on two empty lists.
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(finder.GetFileNames(), expected);
  ASSERT_EQ(finder.GetCount(), 4);
  for (int i = 0; i < finder.GetCount(); ++i) {
    const CFileEntry* entry = finder.GetAt(i);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->findData.longName, expected[static_cast<std::size_t>(i)]);
    // The full path keeps the pattern's own folder text and its backslash; it is not turned into a
    // native path.
    EXPECT_EQ(entry->fullPath, dir_.path() + "\\" + expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(finder.GetFilePaths()[static_cast<std::size_t>(i)], entry->fullPath);
  }
}

// A link that names nothing is no file, and is not lost either: it is kept apart.
TEST_F(FileFinderTest, ALinkThatNamesNothingIsKeptApart) {
  // The target gone.app does not exist, so the link's name matches "*.app" but there is no file
  // behind it.
  ASSERT_EQ(symlink("gone.app", dir_.file("dangling.app").c_str()), 0);
  const CFileFinder finder(dir_.path() + "\\*.app");
  EXPECT_EQ(finder.GetFileNames(), std::vector<std::string>{"a.app"});
  EXPECT_EQ(finder.GetDanglingLinks(), std::vector<std::string>{"dangling.app"});
  EXPECT_TRUE(CFileFinder(dir_.path() + "\\*.par").GetDanglingLinks().empty()) << "only links the pattern matches";
}

TEST_F(FileFinderTest, FindDataCarriesSizeAndHiddenAttribute) {
  const CFileFinder finder(dir_.path() + "\\*.*");
  for (int i = 0; i < finder.GetCount(); ++i) {
    const FindData& data = finder.GetAt(i)->findData;
    struct stat st {};
    ASSERT_EQ(stat(dir_.file(data.longName).c_str(), &st), 0);
    EXPECT_EQ(data.size, static_cast<std::uint64_t>(st.st_size)) << data.longName;
    EXPECT_EQ(data.lastWriteTime, st.st_mtim.tv_sec) << data.longName;
    // Compares two truth values, so the bit must be set for .hidden and clear for the other files.
    EXPECT_EQ((data.attributes & 0x2) != 0, data.longName == ".hidden") << data.longName;
  }
}

TEST_F(FileFinderTest, NamePatternSelectsFiles) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // "*.APP" finds a.app because case is ignored. "sub" is there by that very name but is a folder,
  // so it gives nothing.
  const Case cases[] = {
      {"*.APP", {"a.app"}},
      {"?.par", {"b.par"}},
      {"*.sys", {"系统.sys"}},
      {"nothing.*", {}},
      {"sub", {}},
  };
  for (const Case& c : cases) {
    const CFileFinder finder(dir_.path() + "\\" + c.pattern);
    EXPECT_EQ(finder.GetFileNames(), c.names) << c.pattern;
  }
}

TEST(FileFinder, APatternNamedInCodePage936EndsAtItsLastSeparator) {
  // "表" is 0xB1 0xED and "乗" 0x81 0x5C: its second byte is no separator.
  testsupport::TempDir dir;
  dir.write("\xB1\xED/\x81\x5C", "1");
  dir.write("\xB1\xED/\x81\x5C\xB1\xED.txt", "2");
  for (const std::string name : {"\x81\x5C", "\x81\x5C\xB1\xED.txt"}) {
    // Were the 0x5C in the name taken for a separator, the first case would search a folder ending
    // in 0x81 for an empty name.
    const CFileFinder finder(dir.path() + "\\\xB1\xED\\" + name);
    EXPECT_EQ(finder.GetFileNames(), std::vector<std::string>{name});
    EXPECT_EQ(finder.GetFilePaths(), std::vector<std::string>{dir.path() + "\\\xB1\xED\\" + name});
  }
}

TEST_F(FileFinderTest, PatternWithoutBackslashFindsNothing) {
  const std::string here = std::filesystem::current_path();
  // From inside the folder, a search that fell back on the working folder would find files for
  // "*.*", so the zero counts below show that the missing backslash decides.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  const CFileFinder bare("*.*");
  const CFileFinder slashed(dir_.path() + "/*.*");
  // Goes back before the expectations, as the working folder belongs to the whole process and
  // later tests would inherit it.
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(bare.GetCount(), 0);
  EXPECT_EQ(slashed.GetCount(), 0);
}

TEST_F(FileFinderTest, MissingFolderFindsNothing) {
  // The pattern does hold a backslash, so it is the missing folder that leaves the result empty.
  const CFileFinder finder(dir_.path() + "/missing\\*.*");
  EXPECT_EQ(finder.GetCount(), 0);
  EXPECT_TRUE(finder.GetFileNames().empty());
  EXPECT_TRUE(finder.GetFilePaths().empty());
}

TEST_F(FileFinderTest, GetAtOutsideTheEntriesIsNull) {
  const CFileFinder finder(dir_.path() + "\\*.*");
  EXPECT_EQ(finder.GetAt(-1), nullptr);
  EXPECT_EQ(finder.GetAt(finder.GetCount()), nullptr);
  EXPECT_NE(finder.GetAt(finder.GetCount() - 1), nullptr);
}

TEST_F(FileFinderTest, DrivePathGoesThroughTheDriveMap) {
  const ScopedDrive drive('K', dir_.path());
  const CFileFinder finder("K:\\sub\\*.*");
  ASSERT_EQ(finder.GetCount(), 1);
  EXPECT_EQ(finder.GetFileNames()[0], "inner.app");
  // The search reads the mapped folder, but the path given back stays on K: as the caller wrote
  // it.
  EXPECT_EQ(finder.GetFilePaths()[0], "K:\\sub\\inner.app");
}

}  // namespace
}  // namespace platform::fs
