#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

namespace {

using namespace orvik;

TEST(OrvikMakePath, CreatesEveryLevelAndRefusesPathsWithoutFolder) {
  testsupport::TempDir dir;
  struct Case {
    std::string path;
    bool result;
  };
  const Case cases[] = {
      {"", false}, {"a", false}, {"relative", false}, {dir.file("A/B/C"), true}, {dir.file("A/B/C"), true},
      {dir.file("数据/子"), true}};
  for (const Case& c : cases) EXPECT_EQ(MakePath(c.path.c_str()), c.result) << c.path;
  EXPECT_FALSE(MakePath(nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("A/B/C")));
  dir.write("file", "x");
  EXPECT_FALSE(MakePath(dir.file("file/sub").c_str()));
}

// The folder of a pattern is the disk's bytes: a folder whose name holds a backslash lists its
// own files, never those of a folder it would name as a Windows path.
TEST(OrvikListFileNames, ListsTheFolderTheBytesName) {
  testsupport::TempDir dir;
  dir.write("x\\y/own.odb", "");
  dir.write("x/y/other.odb", "");
  dir.write("数据/data.odb", "");
  const struct {
    std::string folder;
    std::vector<std::string> names;
  } cases[] = {{"x\\y", {"own.odb"}}, {"x/y", {"other.odb"}}, {"数据", {"data.odb"}}, {"none", {}}};
  for (const auto& c : cases) EXPECT_EQ(ListFileNames(dir.file(c.folder) + "/*.odb"), c.names) << c.folder;
}

TEST(OrvikHideFile, AnswersWhetherThePathExists) {
  testsupport::TempDir dir;
  EXPECT_TRUE(HideFile(dir.path().c_str()));
  EXPECT_FALSE(HideFile(dir.file("missing").c_str()));
  EXPECT_FALSE(HideFile(nullptr));
}

TEST(OrvikFiles, ExistsCountsAndFindsFolders) {
  testsupport::TempDir dir;
  dir.write("Data/a.odb", "1");
  dir.write("Data/b.odb", "2");
  dir.write("Data/c.txt", "3");
  std::filesystem::create_directory(dir.file("Data/sub.odb"));
  EXPECT_EQ(CountFiles(dir.file("Data/*.odb").c_str()), 2);
  EXPECT_TRUE(FileExists(dir.file("Data/*.txt").c_str()));
  EXPECT_TRUE(FileExists(dir.file("Data").c_str()));
  EXPECT_FALSE(FileExists(dir.file("Data/*.bin").c_str()));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_TRUE(FindFolder(dir.file("Data").c_str()));
  EXPECT_TRUE(FindFolder(dir.file("Data/").c_str()));
  EXPECT_FALSE(FindFolder(dir.file("Data/c.txt").c_str()));
}

TEST(OrvikFiles, DeleteFolderStopsAtASubfolder) {
  testsupport::TempDir dir;
  dir.write("Data/a", "1");
  std::filesystem::create_directory(dir.file("Data/sub"));
  EXPECT_FALSE(DeleteFolder(dir.file("Data").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir.file("Data/a")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("Data/sub")));
  std::filesystem::remove(dir.file("Data/sub"));
  EXPECT_TRUE(DeleteFolder(dir.file("Data").c_str()));
}

// A file another program holds is kept, and ends the deletion there as any file that
// cannot be removed does: the folder stays.
TEST(OrvikFiles, DeleteFolderKeepsAFileAnotherProgramHolds) {
  testsupport::TempDir dir;
  dir.write("Data/a", "1");
  platform::fs::testing::HeldByAnotherProgram held(dir.file("Data/a"));
  ASSERT_TRUE(held.holds());
  EXPECT_FALSE(DeleteFolder(dir.file("Data").c_str()));
  EXPECT_EQ(dir.read("Data/a"), "1");
}

TEST(OrvikFiles, MoveAndCopy) {
  testsupport::TempDir dir;
  dir.write("x", "bytes");
  EXPECT_TRUE(MoveFileOrCopy(dir.file("x").c_str(), dir.file("y").c_str()));
  EXPECT_EQ(dir.read("y"), "bytes");
  EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_FALSE(MoveFileOrCopy(dir.file("folder").c_str(), dir.file("z").c_str()));
  EXPECT_FALSE(MoveFileOrCopy(dir.file("missing").c_str(), dir.file("z").c_str()));
  dir.write("Src/a", "A");
  dir.write("Src/b", "B");
  EXPECT_TRUE(CopyFolderFiles(dir.file("Src").c_str(), dir.file("Dst/deep").c_str(), true));
  EXPECT_EQ(dir.read("Dst/deep/b"), "B");
  EXPECT_FALSE(CopyFolderFiles(dir.file("Src").c_str(), dir.file("Dst/deep").c_str(), true));
  EXPECT_TRUE(MoveFolder(dir.file("Src").c_str(), dir.file("Moved").c_str(), true));
  EXPECT_EQ(dir.read("Moved/a"), "A");
}

// A move onto another device copies beside the target and replaces it only when whole: a
// full disk leaves the source and the old target as they were.
TEST(OrvikFiles, AMoveOntoAnotherDeviceReplacesTheTargetOnlyWhenWhole) {
  testsupport::TempDir dir;
  // The source on a tmpfs of the test's own, the target on the temporary folder's device and
  // another drive.
  testsupport::SmallTmpfs tmpfs(dir.file("other"), "size=1m");
  ASSERT_TRUE(tmpfs.mounted()) << "no tmpfs of our own: " << tmpfs.why();
  const platform::fs::ScopedDrive database('E', dir.file("Db"));
  const std::string source = dir.file("other/Site.d01");
  const std::string bytes(64 * 1024, 'S');
  {
    std::FILE* f = std::fopen(source.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ::chmod(source.c_str(), 0644);
  const std::string target = dir.write("Db/Site.d01", "the old database");
  struct stat a {}, b {};
  ASSERT_EQ(::stat(source.c_str(), &a), 0);
  ASSERT_EQ(::stat(target.c_str(), &b), 0);
  ASSERT_NE(a.st_dev, b.st_dev);
  {
    testsupport::FileSizeLimit full(4096);
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(MoveFileOrCopy(source.c_str(), target.c_str()));
  }
  EXPECT_EQ(dir.read("Db/Site.d01"), "the old database");
  EXPECT_EQ(std::filesystem::file_size(source), bytes.size());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("Db")), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(MoveFileOrCopy(source.c_str(), target.c_str()));
  EXPECT_EQ(dir.read("Db/Site.d01"), bytes);
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0644));
}

// Whether a move replaces an existing target depends on the drives the user reads, never on
// the devices below them: on one drive it is refused, onto another drive the target is
// replaced, each the same on one device and across two. What the move did is read back.
TEST(OrvikFiles, AMoveReplacesATargetOnAnotherDriveOnlyWhateverTheDevices) {
  testsupport::TempDir dir;
  testsupport::SmallTmpfs tmpfs(dir.file("other"), "size=1m");
  ASSERT_TRUE(tmpfs.mounted()) << "no tmpfs of our own: " << tmpfs.why();
  std::filesystem::create_directories(dir.file("E"));
  std::filesystem::create_directories(dir.file("other/F"));
  const platform::fs::ScopedDrive oneDevice('E', dir.file("E"));
  const platform::fs::ScopedDrive otherDevice('F', dir.file("other/F"));
  const struct {
    const char* where;
    const char* target;
    bool moved;
  } cases[] = {
      {"one drive, one device", "Db/Site.d01", false},
      {"one drive, another device", "other/Site.d01", false},
      {"another drive, one device", "E/Site.d01", true},
      {"another drive, another device", "other/F/Site.d01", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string source = dir.write("Src/Site.d01", "the new database");
    dir.write(c.target, "the old database");
    EXPECT_EQ(static_cast<bool>(MoveFileOrCopy(source.c_str(), dir.file(c.target).c_str())), c.moved);
    EXPECT_EQ(dir.read(c.target), c.moved ? "the new database" : "the old database");
    EXPECT_EQ(std::filesystem::exists(source), !c.moved);
    std::filesystem::remove(dir.file(c.target));
    // A new name is taken on every drive and device.
    if (std::filesystem::exists(source)) {
      EXPECT_TRUE(MoveFileOrCopy(source.c_str(), dir.file(c.target).c_str()));
      EXPECT_EQ(dir.read(c.target), "the new database");
      EXPECT_FALSE(std::filesystem::exists(source));
    }
  }
}

// A move onto another device keeps each file's last-write time and permission bits, as
// Windows' move across volumes does: MoveFileOrCopy's file and the files MoveFolder carries.
TEST(OrvikFiles, AMoveOntoAnotherDeviceKeepsTheLastWriteTime) {
  testsupport::TempDir dir;
  testsupport::SmallTmpfs tmpfs(dir.file("other"), "size=1m");
  ASSERT_TRUE(tmpfs.mounted()) << "no tmpfs of our own: " << tmpfs.why();
  const struct timespec surveyed[2] = {{1577934245, 0}, {1577934245, 0}};  // 2020-01-02 03:04:05 UTC
  for (const char* file : {"Site.d01", "Db/Site.dbd", "Db/Site.d02"}) {
    const std::string path = dir.write(file, file);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), surveyed, 0), 0);
  }
  EXPECT_TRUE(MoveFileOrCopy(dir.file("Site.d01").c_str(), dir.file("other/Site.d01").c_str()));
  EXPECT_TRUE(MoveFolder(dir.file("Db").c_str(), dir.file("other/Db").c_str(), 1));
  for (const char* file : {"other/Site.d01", "other/Db/Site.dbd", "other/Db/Site.d02"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(file).c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mtim.tv_sec, 1577934245) << file;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << file;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("Db")));
}

// A move never takes the place of a file another program holds or of what stands at its
// target on the same device (an empty folder for a folder), and a held source stays: each
// refused move leaves both names as they were.
TEST(OrvikFiles, AMoveKeepsHeldFilesAndWhatStandsAtItsTarget) {
  testsupport::TempDir dir;
  testsupport::SmallTmpfs tmpfs(dir.file("other"), "size=1m");
  ASSERT_TRUE(tmpfs.mounted()) << "no tmpfs of our own: " << tmpfs.why();
  // Another drive, where the move would replace a target nobody holds.
  const platform::fs::ScopedDrive other('F', dir.file("other"));
  enum class Held { Nothing, Source, Target };
  const struct {
    const char* what;
    const char* target;
    Held held;
  } cases[] = {
      {"an old file on the same device", "Db/Site.d01", Held::Nothing},
      {"a held old file on the same device", "Db/Site.d01", Held::Target},
      {"a held old file on another device", "other/Site.d01", Held::Target},
      {"a held source", "Db/New.d01", Held::Source},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir.write("Src/Site.d01", "the new database");
    const bool targetStood = c.held != Held::Source;
    if (targetStood) dir.write(c.target, "the old database");
    std::optional<platform::fs::testing::HeldByAnotherProgram> there;
    if (c.held == Held::Source) there.emplace(source);
    if (c.held == Held::Target) there.emplace(dir.file(c.target));
    EXPECT_FALSE(MoveFileOrCopy(source.c_str(), dir.file(c.target).c_str()));
    EXPECT_EQ(dir.read("Src/Site.d01"), "the new database");
    if (targetStood) EXPECT_EQ(dir.read(c.target), "the old database");
    else EXPECT_FALSE(std::filesystem::exists(dir.file(c.target)));
    there.reset();
    std::filesystem::remove(dir.file(c.target));
  }
  dir.write("A/a", "A");
  std::filesystem::create_directories(dir.file("B"));
  EXPECT_FALSE(MoveFolder(dir.file("A").c_str(), dir.file("B").c_str(), 1));
  EXPECT_EQ(dir.read("A/a"), "A");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("B")));
}

TEST(OrvikFiles, InUseMeansAnotherHolderLocksTheFile) {
  testsupport::TempDir dir;
  dir.write("Db/a.d01", "1");
  dir.write("Db/b.d01", "2");
  EXPECT_FALSE(AnyFileInUse(dir.file("Db/*.d01").c_str()));
  EXPECT_FALSE(AnyFileInUse(dir.file("Db/*.none").c_str()));
  EXPECT_FALSE(AnyFileInUse(""));
  const int holder = ::open(dir.file("Db/b.d01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_SH), 0);
  EXPECT_TRUE(AnyFileInUse(dir.file("Db/*.d01").c_str()));
  ::close(holder);
  EXPECT_FALSE(AnyFileInUse(dir.file("Db/*.d01").c_str()));
}

TEST(OrvikFiles, HandlesReadWriteAndRefuseAFifo) {
  testsupport::TempDir dir;
  const std::string path = dir.file("h.bin");
  int handle = OpenFileHandle(path.c_str(), kGenericWrite, kCreateAlways, 0, 0);
  ASSERT_NE(handle, kInvalidHandle);
  EXPECT_TRUE(WriteFileBlock(handle, "abcdef", 6));
  CloseFileHandle(handle);
  handle = OpenFileHandle(path.c_str(), kGenericRead, kOpenExisting, 0, 1);
  ASSERT_NE(handle, kInvalidHandle);
  EXPECT_EQ(GetFileLength(handle), 6u);
  char buffer[8] = {};
  EXPECT_TRUE(SeekTo(handle, 2));
  EXPECT_TRUE(ReadFileBlock(handle, buffer, 4));
  EXPECT_EQ(std::string(buffer), "cdef");
  EXPECT_FALSE(ReadFileBlock(handle, buffer, 1));
  CloseFileHandle(handle);
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_EQ(OpenFileHandle(dir.file("fifo").c_str(), kGenericRead, kOpenExisting, 0, 1), kInvalidHandle);
}

// An open that the sharing of an earlier one refuses must not empty the file first, and a
// size beyond 32 bits is a failure, not its low bits.
TEST(OrvikFiles, ARefusedCreationEmptiesNothingAndAHugeSizeIsNoSmallOne) {
  testsupport::TempDir dir;
  const std::string path = dir.write("Db/a.d01", "records");
  const int holder = OpenFileHandle(path.c_str(), kGenericRead, kOpenExisting, 0, 0);
  ASSERT_NE(holder, kInvalidHandle);
  EXPECT_EQ(OpenFileHandle(path.c_str(), kGenericWrite, kCreateAlways, 0, 0), kInvalidHandle);
  CloseFileHandle(holder);
  EXPECT_EQ(dir.read("Db/a.d01"), "records");

  const int huge = OpenFileHandle(dir.file("huge.d01").c_str(), kGenericWrite, kCreateAlways, 0, 0);
  ASSERT_NE(huge, kInvalidHandle);
  ASSERT_EQ(::ftruncate(huge, 0x100000006LL), 0);  // sparse: takes no room
  EXPECT_EQ(GetFileLength(huge), 0xFFFFFFFFu);
  CloseFileHandle(huge);
}

TEST(OrvikTemp, TempFolderFromTempAndUniqueNames) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv tmp("TMP", "");
  ::unsetenv("TMP");
  testsupport::ScopedEnv temp("TEMP", dir.path());
  EXPECT_EQ(std::string(PrepareTempFolder()), dir.path());
  EXPECT_EQ(std::string(std::getenv("TMP")), dir.path());
  const std::string first = MakeTempFileName(dir.path().c_str(), "odb");
  const std::string second = MakeTempFileName(dir.path().c_str(), "odb");
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::is_regular_file(first));
  EXPECT_EQ(std::filesystem::path(first).filename().string().substr(0, 3), "odb");
  EXPECT_EQ(MakeTempFileName(dir.file("missing").c_str(), "x"), nullptr);
}

}  // namespace
