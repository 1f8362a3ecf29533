#include "Components/Basics/FileHelper.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::system_clock;

class FileHelper : public testing::Test {
 protected:
  testsupport::TempDir dir;

  std::string writeAged(const std::string& name, std::chrono::hours age, Clock::time_point now) {
    const std::string path = dir.write(name, "x");
    stdfs::last_write_time(path, stdfs::file_time_type::clock::from_sys(now - age));
    return path;
  }
};

TEST_F(FileHelper, DirectoryCreateMakesEveryMissingLevel) {
  const std::string base = dir.path();
  std::string longName = base + "/";
  longName += std::string(259 - longName.size(), 'n');
  std::string tooLong = longName + "m";
  struct Case {
    std::string path;
    bool result;
    std::string madeFolder;  // empty: nothing to check
  };
  const Case cases[] = {
      {"C:", true, ""},
      {"C:\\", true, ""},
      {base + "\\x\\y\\", true, base + "/x/y"},
      {base + "/p/q", true, base + "/p/q"},
      {longName, true, longName},
      {tooLong, false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CFileHelper::DirectoryCreate(c.path.c_str()), c.result);
    if (!c.madeFolder.empty()) {
      EXPECT_TRUE(stdfs::is_directory(c.madeFolder));
    }
  }
  EXPECT_FALSE(CFileHelper::DirectoryCreate(nullptr));
  EXPECT_TRUE(CFileHelper::DirectoryCreate(dir.write("file.txt", "f").c_str()));
  // A file in the way of a level: that level and the ones below it cannot be made.
  EXPECT_FALSE(CFileHelper::DirectoryCreate((base + "/file.txt/sub").c_str()));
}

TEST_F(FileHelper, DirectoryCreateMakesRelativeFoldersFromTheirFirstLevel) {
  struct WorkingFolder {
    stdfs::path previous = stdfs::current_path();
    explicit WorkingFolder(const stdfs::path& folder) { stdfs::current_path(folder); }
    ~WorkingFolder() { stdfs::current_path(previous); }
  } inTempDir(dir.path());
  const struct {
    const char* path;
    const char* madeFolder;
  } cases[] = {
      {"x", "x"},
      {"7/", "7"},
      {"zz/", "zz"},
      {"yy/x", "yy/x"},
      {"ww\\v\\", "ww/v"},
      {"plainname", "plainname"},
      {"./dotted/level", "dotted/level"},
      {"yy//doubled", "yy/doubled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(CFileHelper::DirectoryCreate(c.path));
    EXPECT_TRUE(stdfs::is_directory(stdfs::path(dir.path()) / c.madeFolder));
  }
}

// A file another program holds is kept, as Windows refuses to delete an open file; the
// folder's other matching files still go.
TEST_F(FileHelper, DeleteFilesKeepsAFileAnotherProgramHolds) {
  const Clock::time_point reference = Clock::now();
  const struct {
    const char* name;
    bool recursive;
  } cases[] = {{"held.tmp", false}, {"cache.tmp/held.tmp", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeAged(c.name, std::chrono::hours(2), reference);
    writeAged("free.tmp", std::chrono::hours(2), reference);
    platform::fs::testing::HeldByAnotherProgram held(dir.file(c.name));
    ASSERT_TRUE(held.holds());
    const FindFileFilter filter{"*.tmp", reference};
    EXPECT_TRUE(CFileHelper::DeleteFiles(dir.path().c_str(), &filter, c.recursive, nullptr));
    EXPECT_EQ(dir.read(c.name), "x");
    EXPECT_FALSE(stdfs::exists(dir.file("free.tmp")));
  }
}

TEST_F(FileHelper, DeleteFilesByPatternAndAge) {
  const Clock::time_point reference = Clock::now();
  writeAged("old.tmp", std::chrono::hours(2), reference);
  writeAged("new.tmp", -std::chrono::hours(2), reference);
  writeAged("old.txt", std::chrono::hours(2), reference);
  writeAged("sub/old.tmp", std::chrono::hours(2), reference);
  writeAged("cache.tmp/old.tmp", std::chrono::hours(2), reference);

  const FindFileFilter filter{"*.tmp", reference};
  EXPECT_TRUE(CFileHelper::DeleteFiles(dir.path().c_str(), &filter, true, nullptr));
  EXPECT_FALSE(stdfs::exists(dir.file("old.tmp")));
  EXPECT_TRUE(stdfs::exists(dir.file("new.tmp")));
  EXPECT_TRUE(stdfs::exists(dir.file("old.txt")));
  EXPECT_TRUE(stdfs::exists(dir.file("sub/old.tmp")));  // "sub" does not match the pattern
  EXPECT_FALSE(stdfs::exists(dir.file("cache.tmp/old.tmp")));
  EXPECT_FALSE(stdfs::exists(dir.file("cache.tmp")));

  const FindFileFilter untimed{"*.tmp", {}};
  EXPECT_TRUE(CFileHelper::DeleteFiles(dir.path().c_str(), &untimed, false, nullptr));
  EXPECT_TRUE(stdfs::exists(dir.file("new.tmp")));
  const FindFileFilter unmatched{"*.none", reference};
  EXPECT_FALSE(CFileHelper::DeleteFiles(dir.path().c_str(), &unmatched, false, nullptr));
  EXPECT_FALSE(CFileHelper::DeleteFiles("", nullptr, false, nullptr));
  EXPECT_FALSE(CFileHelper::DeleteFiles(dir.file("missing").c_str(), nullptr, false, nullptr));

  // An empty folder is found by a search for every name, and not by one for *.tmp.
  stdfs::create_directory(dir.file("empty"));
  EXPECT_TRUE(CFileHelper::DeleteFiles(dir.file("empty").c_str(), nullptr, true, nullptr));
  EXPECT_FALSE(CFileHelper::DeleteFiles(dir.file("empty").c_str(), &filter, true, nullptr));
}

// Each entry is deleted by its own name as the folder lists it: a file named "a\b.txt" is that
// file, not "b.txt" in the folder "a" beside it, and a folder named "x\y" goes with its own
// entries while the protected "x" keeps "y".
TEST_F(FileHelper, DeleteFilesTakesEachEntryByItsOwnName) {
  const std::string data = dir.path() + "/data";
  dir.write("data/a\\b.txt", "named with a backslash");
  const std::string twin = dir.write("data/a/b.txt", "in the folder a");
  EXPECT_TRUE(CFileHelper::DeleteFiles(data.c_str(), nullptr, false, nullptr));
  EXPECT_FALSE(stdfs::exists(data + "/a\\b.txt"));
  EXPECT_TRUE(stdfs::exists(twin)) << "a folder is never entered without recursion";

  dir.write("data/x\\y/f.txt", "f");
  const std::string kept = dir.write("data/x/y/g.txt", "g");
  std::vector<CString> keep{data + "/x", data + "/a"};
  EXPECT_TRUE(CFileHelper::DeleteFiles(data.c_str(), nullptr, true, &keep));
  EXPECT_FALSE(stdfs::exists(data + "/x\\y"));
  EXPECT_TRUE(stdfs::exists(kept));
  EXPECT_TRUE(stdfs::exists(twin));
}

TEST_F(FileHelper, RecursiveDeleteSparesProtectedFoldersAndNeverFollowsLinks) {
  const std::string data = dir.path() + "/data";
  dir.write("data/keep/k.txt", "k");
  dir.write("data/drop/deep/d.txt", "d");
  dir.write("data/top.txt", "t");
  const std::string outside = dir.write("outside/precious.txt", "p");
  stdfs::create_directory_symlink(dir.file("outside"), data + "/link");

  // The protected folder as the caller spells it: in another case, with a separator at the end,
  // through "." or a link to the folder above it (the same folder by device and inode); a
  // Chinese one and one whose GBK name ends in 乗 (0x81 0x5C, no separator) by their bytes.
  stdfs::create_directory_symlink(data, dir.file("alias"));
  struct Kept {
    std::string folder;
    std::string spelling;
  };
  const std::string gbk = "\xB1\xED\x81\x5C";
  for (const Kept& kept : {Kept{"keep", data + "/KEEP"}, Kept{"keep", data + "/keep/"}, Kept{"keep", data + "/./keep"},
                           Kept{"keep", dir.file("alias") + "/keep"}, Kept{"测站", data + "/测站"},
                           Kept{gbk, data + "/" + gbk}, Kept{gbk, dir.file("alias") + "\\" + gbk}}) {
    SCOPED_TRACE(kept.spelling);
    dir.write("data/" + kept.folder + "/k.txt", "k");
    dir.write("data/drop/deep/d.txt", "d");
    dir.write("data/top.txt", "t");
    std::vector<CString> keep{kept.spelling};
    EXPECT_TRUE(CFileHelper::DeleteFiles(data.c_str(), nullptr, true, &keep));
    EXPECT_TRUE(stdfs::exists(data + "/" + kept.folder + "/k.txt"));
    EXPECT_FALSE(stdfs::exists(data + "/drop"));
    EXPECT_FALSE(stdfs::exists(data + "/top.txt"));
    EXPECT_FALSE(stdfs::is_symlink(data + "/link"));
    EXPECT_TRUE(stdfs::exists(outside));
    stdfs::create_directory_symlink(dir.file("outside"), data + "/link");
    if (kept.folder != "keep") stdfs::remove_all(data + "/" + kept.folder);
  }
  dir.write("data/keep/k.txt", "k");

  EXPECT_FALSE(CFileHelper::DirectoryDelete(data.c_str(), 1));
  EXPECT_TRUE(stdfs::exists(data + "/keep/k.txt"));
  EXPECT_TRUE(CFileHelper::DirectoryDelete(data.c_str(), 0));
  EXPECT_FALSE(stdfs::exists(data));
  EXPECT_TRUE(stdfs::exists(outside));
  EXPECT_FALSE(CFileHelper::DirectoryDelete(nullptr, 0));
}

TEST_F(FileHelper, DirectoryDeleteRemovesOnlyFolders) {
  const std::string file = dir.write("job.tesk", "measurements");
  stdfs::create_directory_symlink(dir.file("kept"), dir.file("link"));
  dir.write("kept/inner.txt", "i");
  struct Case {
    std::string path;
    int onlyIfEmpty;
  };
  const Case cases[] = {
      {file, 0}, {file, 1}, {dir.file("missing"), 0}, {dir.file("missing"), 1}, {dir.file("link"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.onlyIfEmpty ? " only if empty" : ""));
    EXPECT_FALSE(CFileHelper::DirectoryDelete(c.path.c_str(), c.onlyIfEmpty));
  }
  EXPECT_EQ(dir.read("job.tesk"), "measurements");
  EXPECT_TRUE(stdfs::is_symlink(dir.file("link")));
  EXPECT_TRUE(stdfs::exists(dir.file("kept/inner.txt")));
}

// A folder holding a file another program has open stays whole, as the files DeleteFiles
// meets do.
TEST_F(FileHelper, DirectoryDeleteKeepsAFolderHoldingAFileAnotherProgramHolds) {
  dir.write("data/a.txt", "a");
  dir.write("data/sub/held.tesk", "measurements");
  platform::fs::testing::HeldByAnotherProgram held(dir.file("data/sub/held.tesk"));
  ASSERT_TRUE(held.holds());
  EXPECT_FALSE(CFileHelper::DirectoryDelete(dir.file("data").c_str(), 0));
  EXPECT_EQ(dir.read("data/a.txt"), "a");
  EXPECT_EQ(dir.read("data/sub/held.tesk"), "measurements");
}

TEST_F(FileHelper, FindFilesGivesBareNamesOfMatchingFiles) {
  dir.write("b.08o", "");
  dir.write("a.08O", "");
  dir.write("c.08n", "");
  dir.write("folder.08o/inner.08o", "");
  std::vector<CString> names{"kept"};
  EXPECT_TRUE(CFileHelper::FindFiles(dir.path(), "*.08o", &names));
  EXPECT_EQ(names, (std::vector<CString>{"kept", "a.08O", "b.08o"}));
  EXPECT_TRUE(CFileHelper::FindFiles(dir.path() + "/", "*.08n", nullptr));
  EXPECT_FALSE(CFileHelper::FindFiles(dir.path(), "*.09o", &names));
  EXPECT_FALSE(CFileHelper::FindFiles("", "*.08o", &names));
  EXPECT_FALSE(CFileHelper::FindFiles(dir.path(), "", &names));
}

TEST_F(FileHelper, TextFileLinesAndSharedCopies) {
  CFileHelper never;
  EXPECT_FALSE(never.WriteLine("x", false, true));

  const std::string path = dir.file("lines.txt");
  {
    CFileHelper helper(path.c_str(), true, true);
    ASSERT_NE(helper.GetHandle(), -1);
    CFileHelper copy(helper);
    EXPECT_TRUE(helper.WriteLine("first", false, true));
    helper.CloseFile(true);
    EXPECT_FALSE(helper.WriteLine("lost", false, true));
    EXPECT_TRUE(copy.WriteLine("second", false, false));
  }
  EXPECT_EQ(dir.read("lines.txt"), "first\r\nsecond");

  CFileHelper appender;
  ASSERT_TRUE(appender.OpenFile(path.c_str(), true, false));
  EXPECT_TRUE(appender.WriteLine("!", false, false));
  appender.CloseFile(false);
  EXPECT_EQ(dir.read("lines.txt"), "first\r\nsecond!");
  EXPECT_FALSE(appender.OpenFile(dir.file("missing.txt").c_str(), false, false));
  EXPECT_FALSE(stdfs::exists(dir.file("missing.txt")));
}

// A text file opened with create and truncate is a new file that takes the old one's place
// when it is closed: a file another program holds is refused, a hard link to the old file
// keeps its bytes, and a write that fails (a full disk) keeps the old file.
TEST_F(FileHelper, ATruncatingOpenNeverEmptiesAFileInPlace) {
  const std::string held = dir.write("held.txt", "held");
  {
    const platform::fs::testing::HeldByAnotherProgram there(held);
    ASSERT_TRUE(there.holds());
    CFileHelper helper;
    EXPECT_FALSE(helper.OpenFile(held.c_str(), true, true));
    EXPECT_FALSE(helper.OpenFile(held.c_str(), false, true));
  }
  EXPECT_EQ(dir.read("held.txt"), "held");

  const std::string path = dir.write("lines.txt", "old lines");
  ASSERT_EQ(::link(path.c_str(), dir.file("second.txt").c_str()), 0);
  {
    CFileHelper helper(path.c_str(), true, true);
    ASSERT_NE(helper.GetHandle(), -1);
    EXPECT_TRUE(helper.WriteLine("new", false, true));
    EXPECT_EQ(dir.read("lines.txt"), "old lines") << "emptied before it was closed";
  }
  EXPECT_EQ(dir.read("lines.txt"), "new\r\n");
  EXPECT_EQ(dir.read("second.txt"), "old lines");

  {
    CFileHelper helper(path.c_str(), true, true);
    ASSERT_NE(helper.GetHandle(), -1);
    testsupport::FileSizeLimit full(4096);
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(helper.WriteLine(std::string(10000, 'n').c_str(), false, true));
  }
  EXPECT_EQ(dir.read("lines.txt"), "new\r\n");
}

// Opened to be added to (create alone), a file is never reached through a link.
TEST_F(FileHelper, AnAppendingOpenFollowsNoLink) {
  const std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), dir.file("link.txt").c_str()), 0);
  CFileHelper helper;
  EXPECT_FALSE(helper.OpenFile(dir.file("link.txt").c_str(), true, false));
  EXPECT_FALSE(helper.WriteLine("x", false, true));
  EXPECT_EQ(dir.read("outside.txt"), "keep");
}

}  // namespace
