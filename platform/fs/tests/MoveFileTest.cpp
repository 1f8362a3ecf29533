/*
 * Checks moves of files, folders and sets of files against real folders in a temporary directory.
 * Each test builds a source and whatever stands at the target, makes the move, then looks at both
 * names, since a refused or failed move must leave them as they were. Refusals are told apart by
 * errno values in the result's code, and several tests also look for the path concerned in the
 * error text. Holds are made either in this process or by a forked child, and the tests across
 * file systems mount a small tmpfs inside the temporary directory, skipping themselves where that
 * is not possible.
 */
#include "platform/fs/MoveFile.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// The status is that of the name itself, so a symbolic link counts as existing even when what it
// points to is gone.
bool exists(const std::string& path) { return stdfs::exists(stdfs::symlink_status(path)); }

// lstat reports a link as a link and not as its target; 0 stands for a name that has nothing
// there. The same value before and after a refused move thus shows that the same kind of thing, or
// still nothing, is at the target.
mode_t kindOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// What stands at the target of a move of src/a.tesk ("AAA") to dst/b.tesk, and whether the
// move goes ahead; a move that does not keeps both names as they were.
struct Case {
  const char* what;
  ExistingTarget existing;
  // Runs once src/a.tesk and the dst folder exist, because some cases make a link to the source.
  std::function<void(testsupport::TempDir&)> place;
  int refusal;  // 0: moved
};

TEST(MoveFile, ReplacesOnlyWhenAskedAndOnlyARegularFileNobodyHolds) {
  const Case cases[] = {
      {"nothing", ExistingTarget::Keep, [](testsupport::TempDir&) {}, 0},
      {"an old file, kept", ExistingTarget::Keep, [](testsupport::TempDir& d) { d.write("dst/b.tesk", "old"); }, EEXIST},
      {"an old file, replaced", ExistingTarget::Replace, [](testsupport::TempDir& d) { d.write("dst/b.tesk", "old"); }, 0},
      {"a link to a file outside, replaced", ExistingTarget::Replace,
       [](testsupport::TempDir& d) {
         // The link's target holds its own text, so a move that wrote through the link instead of
         // replacing it would show up as a changed "keep" below.
         d.write("outside.txt", "keep");
         stdfs::create_symlink(d.file("outside.txt"), d.file("dst/b.tesk"));
       },
       0},
      {"a FIFO", ExistingTarget::Replace, [](testsupport::TempDir& d) { ::mkfifo(d.file("dst/b.tesk").c_str(), 0600); },
       EINVAL},
      {"a folder", ExistingTarget::Replace, [](testsupport::TempDir& d) { stdfs::create_directory(d.file("dst/b.tesk")); },
       EISDIR},
      {"the source under another name (a hard link)", ExistingTarget::Replace,
       [](testsupport::TempDir& d) { ::link(d.file("src/a.tesk").c_str(), d.file("dst/b.tesk").c_str()); }, EINVAL},
      {"a link to the source", ExistingTarget::Replace,
       [](testsupport::TempDir& d) { stdfs::create_symlink(d.file("src/a.tesk"), d.file("dst/b.tesk")); }, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string source = dir.write("src/a.tesk", "AAA");
    stdfs::create_directories(dir.file("dst"));
    c.place(dir);
    const std::string target = dir.file("dst/b.tesk");
    const mode_t before = kindOf(target);
    // Only a regular file is read: opening a FIFO that has no writer would block the test.
    const std::string old = before == S_IFREG ? dir.read("dst/b.tesk") : std::string();
    const Result moved = moveFile(source, target, c.existing);
    if (c.refusal == 0) {
      EXPECT_TRUE(moved) << moved.error;
      EXPECT_FALSE(exists(source));
      // For the case of a link at the target this also proves that the link itself was replaced,
      // as kindOf would otherwise give S_IFLNK.
      EXPECT_EQ(kindOf(target), static_cast<mode_t>(S_IFREG));
      EXPECT_EQ(dir.read("dst/b.tesk"), "AAA");
    } else {
      EXPECT_FALSE(moved);
      EXPECT_EQ(moved.code, c.refusal) << moved.error;
      EXPECT_NE(moved.error.find(source), std::string::npos) << moved.error;
      EXPECT_EQ(dir.read("src/a.tesk"), "AAA");
      EXPECT_EQ(kindOf(target), before);
      // For the hard link the old content is "AAA" as well, being the source's own; for the old
      // file it is "old".
      if (before == S_IFREG) EXPECT_EQ(dir.read("dst/b.tesk"), old);
    }
    if (exists(dir.file("outside.txt"))) EXPECT_EQ(dir.read("outside.txt"), "keep");
  }
}

// A folder is renamed, never in the place of an empty folder standing at the target.
TEST(MoveFile, AFolderNeverTakesThePlaceOfAnEmptyFolder) {
  testsupport::TempDir dir;
  dir.write("A/x.tesk", "x");
  stdfs::create_directories(dir.file("B"));
  // A plain rename(2) of a folder onto an empty folder succeeds and replaces it, so EEXIST here
  // needs more than passing the kernel's answer on.
  const Result refused = moveFile(dir.file("A"), dir.file("B"), ExistingTarget::Keep);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.code, EEXIST);
  EXPECT_EQ(dir.read("A/x.tesk"), "x");
  EXPECT_TRUE(stdfs::is_empty(dir.file("B")));
  // The same folder moves once the target name is free, so the refusal above was about B and not
  // about moving folders.
  EXPECT_TRUE(moveFile(dir.file("A"), dir.file("C"), ExistingTarget::Keep));
  EXPECT_EQ(dir.read("C/x.tesk"), "x");
}

// A source or a target this program has open, or another program of the suite holds, stays.
TEST(MoveFile, AHeldSourceOrTargetStays) {
  enum class Held { SourceHere, SourceThere, TargetHere, TargetThere };
  for (const Held held : {Held::SourceHere, Held::SourceThere, Held::TargetHere, Held::TargetThere}) {
    SCOPED_TRACE(static_cast<int>(held));
    testsupport::TempDir dir;
    const std::string source = dir.write("src/a.tesk", "AAA");
    const std::string target = dir.write("dst/b.tesk", "old");
    // The one path that is held, source or target; the error text must name this one.
    const std::string& holding = held == Held::SourceHere || held == Held::SourceThere ? source : target;
    // Exactly one of the two is filled, and it lasts to the end of the round, so the hold is in
    // force during the move. Both are declared after dir and so are released before it is
    // destroyed.
    std::optional<OpenFile> here;
    std::optional<testing::HeldByAnotherProgram> there;
    if (held == Held::SourceHere || held == Held::TargetHere)
      here.emplace(holding);
    else
      there.emplace(holding);
    const Result moved = moveFile(source, target, ExistingTarget::Replace);
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.code, EBUSY) << moved.error;
    EXPECT_NE(moved.error.find(holding + " is open in"), std::string::npos) << moved.error;
    EXPECT_EQ(dir.read("src/a.tesk"), "AAA");
    EXPECT_EQ(dir.read("dst/b.tesk"), "old");
  }
}

// A set moves whole or not at all: a refusal of any member is met before the first moves, and
// a move that fails part way (its target folder is missing) brings the moved files back.
TEST(MoveFile, ASetMovesWholeOrStaysWhereItWas) {
  const struct {
    const char* what;
    std::function<void(testsupport::TempDir&)> place;
    // Only the third member's target varies, so the first two could move by themselves; a set
    // handled file by file would leave them in dst.
    const char* lastTarget;
    int failure;  // 0: moved
  } cases[] = {
      {"free targets", [](testsupport::TempDir&) {}, "dst/c.dbf", 0},
      {"the last target taken", [](testsupport::TempDir& d) { d.write("dst/c.dbf", "other"); }, "dst/c.dbf", EEXIST},
      {"the last target's folder missing", [](testsupport::TempDir&) {}, "missing/c.dbf", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    stdfs::create_directories(dir.file("dst"));
    c.place(dir);
    // The sources are written while this list is built, after place() has prepared the targets.
    const std::vector<FileMove> moves = {{dir.write("src/a.dbd", "A"), dir.file("dst/a.dbd")},
                                         {dir.write("src/b.dbf", "B"), dir.file("dst/b.dbf")},
                                         {dir.write("src/c.dbf", "C"), dir.file(c.lastTarget)}};
    const Result moved = moveFileSet(moves, ExistingTarget::Keep);
    // This covers success too: a set that moved must give the code 0.
    EXPECT_EQ(moved.code, c.failure) << moved.error;
    for (const char* name : {"a.dbd", "b.dbf", "c.dbf"}) {
      const std::string source = std::string("src/") + name;
      // Sources are all gone after success and all present after a failure; a mixture would be a
      // set torn apart.
      EXPECT_EQ(exists(dir.file(source)), c.failure != 0) << source;
    }
    if (c.failure != 0) {
      EXPECT_FALSE(exists(dir.file("dst/a.dbd")));
      EXPECT_FALSE(exists(dir.file("dst/b.dbf")));
      // Joining the three contents checks each file and its name at once: two swapped files would
      // give, for example, "BAC".
      EXPECT_EQ(dir.read("src/a.dbd") + dir.read("src/b.dbf") + dir.read("src/c.dbf"), "ABC");
    } else {
      EXPECT_EQ(dir.read("dst/a.dbd") + dir.read("dst/b.dbf") + dir.read("dst/c.dbf"), "ABC");
    }
    // On success dst/c.dbf holds the moved "C", so the foreign content is looked for only where
    // the target was taken.
    if (exists(dir.file("dst/c.dbf")) && c.failure == EEXIST) EXPECT_EQ(dir.read("dst/c.dbf"), "other");
  }
}

// A folder holding a file this program has open, or another program of the suite holds, is
// neither renamed nor moved, as Windows refuses: the holder's next save by its path would
// miss. The refusal names the held file, and the folder stays as it was.
TEST(MoveFile, AFolderHoldingAHeldFileStays) {
  enum class Holder { ThisProgram, AnotherProgram };
  for (const Holder holder : {Holder::ThisProgram, Holder::AnotherProgram}) {
    // One held file lies directly in the folder and one two levels further down, so a look at the
    // top level alone would miss the second.
    for (const char* held : {"A/x.tesk", "A/sub/deeper/x.tesk"}) {
      SCOPED_TRACE(std::string(held) + (holder == Holder::ThisProgram ? " (this program)" : " (another program)"));
      testsupport::TempDir dir;
      dir.write("A/free.tesk", "free");
      const std::string heldFile = dir.write(held, "held");
      stdfs::create_directories(dir.file("into"));
      std::optional<OpenFile> here;
      std::optional<testing::HeldByAnotherProgram> there;
      if (holder == Holder::ThisProgram)
        here.emplace(heldFile);
      else
        there.emplace(heldFile);
      // The first target is a rename within the same parent, the second a move into another
      // folder. Both are tried under the same hold, which works because a refused move leaves A in
      // place.
      for (const char* target : {"B", "into/A"}) {
        const Result moved = moveFile(dir.file("A"), dir.file(target), ExistingTarget::Keep);
        EXPECT_FALSE(moved) << target;
        EXPECT_EQ(moved.code, EBUSY) << moved.error;
        EXPECT_NE(moved.error.find(heldFile + " is open in"), std::string::npos) << moved.error;
        EXPECT_FALSE(exists(dir.file(target)));
        // checkMove must give the same refusal as the move itself for the same three arguments.
        const Result asked = checkMove(dir.file("A"), dir.file(target), ExistingTarget::Keep);
        EXPECT_EQ(asked.code, EBUSY) << asked.error;
      }
      EXPECT_EQ(dir.read(held), "held");
      EXPECT_EQ(dir.read("A/free.tesk"), "free");
    }
  }
  // Once nobody holds it, the folder moves.
  testsupport::TempDir dir;
  dir.write("A/sub/x.tesk", "x");
  EXPECT_TRUE(moveFile(dir.file("A"), dir.file("B"), ExistingTarget::Keep));
  EXPECT_EQ(dir.read("B/sub/x.tesk"), "x");
}

// The holds below a folder are looked up in one read of the lock table, however many files
// the folder holds.
TEST(MoveFile, AFolderOfManyFilesIsLookedUpInOneReadOfTheLockTable) {
  testsupport::TempDir dir;
  for (int folder = 0; folder < 10; ++folder)
    for (int file = 0; file < 30; ++file)
      dir.write("A/" + std::to_string(folder) + "/" + std::to_string(file) + ".tesk", "x");
  // The folder holds 10 times 30, that is 300 files, and the held one is the last written. Looking
  // the holds up file by file could take up to 300 reads where one is expected.
  const testing::HeldByAnotherProgram there(dir.file("A/9/29.tesk"));
  // Without a real hold the move would go ahead, and the count below would say nothing about
  // finding one.
  ASSERT_TRUE(there.holds());
  // Taken after the files and the hold are set up, so the difference counts just the reads made
  // during the move on this thread.
  const unsigned before = lockTableReadsOnThisThread();
  const Result moved = moveFile(dir.file("A"), dir.file("B"), ExistingTarget::Keep);
  EXPECT_EQ(moved.code, EBUSY) << moved.error;
  EXPECT_EQ(lockTableReadsOnThisThread() - before, 1u);
}

// Another file system: the target folder is a small tmpfs of the test's own.
class MoveAcrossFileSystems : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests below can rely on the
  // mount being there.
  void SetUp() override {
    other_.emplace(dir_.file("other"), "size=64k");
    if (!other_->mounted()) GTEST_SKIP() << "no tmpfs of the test's own: " << other_->why();
  }
  testsupport::TempDir dir_;
  // Declared after dir_ and so destroyed before it, as its mount point lies inside that folder.
  std::optional<testsupport::SmallTmpfs> other_;
};

TEST_F(MoveAcrossFileSystems, AFileIsCopiedWholeAndItsSourceRemoved) {
  const std::string source = dir_.write("a.tesk", "AAA");
  const Result moved = moveFile(source, dir_.file("other/a.tesk"), ExistingTarget::Keep);
  EXPECT_TRUE(moved) << moved.error;
  EXPECT_FALSE(exists(source));
  EXPECT_EQ(dir_.read("other/a.tesk"), "AAA");
}

// Windows' move to another volume keeps the file's last-write time, which the date columns and
// the age filters read (DeleteFiles by last-write time), and its permission bits.
TEST_F(MoveAcrossFileSystems, AFileKeepsItsLastWriteTimeAndMode) {
  const std::string source = dir_.write("t.job", "JOB");
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  // The first entry is the access time and the second the last-write time. A time far in the past
  // cannot be mistaken for the moment of the copy.
  const struct timespec times[2] = {{1577934245, 0}, {1577934245, 0}};  // 2020-01-02 03:04:05 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
  const Result moved = moveFile(source, dir_.file("other/t.job"), ExistingTarget::Keep);
  ASSERT_TRUE(moved) << moved.error;
  struct stat st {};
  ASSERT_EQ(::stat(dir_.file("other/t.job").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1577934245);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir_.read("other/t.job"), "JOB");
}

TEST_F(MoveAcrossFileSystems, AFullFileSystemKeepsTheSourceAndLeavesNoTarget) {
  // 100000 bytes are more than the 65536 the mount can hold, and it is filled beforehand as well,
  // so the copy has to run out of space.
  const std::string source = dir_.write("big.tesk", std::string(100000, 'b'));
  other_->fill();
  const Result moved = moveFile(source, dir_.file("other/big.tesk"), ExistingTarget::Keep);
  EXPECT_FALSE(moved);
  EXPECT_EQ(moved.code, ENOSPC) << moved.error;
  EXPECT_NE(moved.error.find(source), std::string::npos) << moved.error;
  EXPECT_EQ(dir_.read("big.tesk"), std::string(100000, 'b'));
  // A copy cut short must not stay behind under the target name, where it could pass for the whole
  // file.
  EXPECT_FALSE(exists(dir_.file("other/big.tesk")));
}

TEST_F(MoveAcrossFileSystems, AnExistingTargetIsKeptUnlessReplacingWasAsked) {
  const std::string source = dir_.write("a.tesk", "AAA");
  dir_.write("other/a.tesk", "old");
  const Result kept = moveFile(source, dir_.file("other/a.tesk"), ExistingTarget::Keep);
  EXPECT_EQ(kept.code, EEXIST) << kept.error;
  EXPECT_EQ(dir_.read("other/a.tesk"), "old");
  EXPECT_EQ(dir_.read("a.tesk"), "AAA");
  // The source is still there after the refused attempt, so the same move can be repeated with
  // replacing allowed.
  EXPECT_TRUE(moveFile(source, dir_.file("other/a.tesk"), ExistingTarget::Replace));
  EXPECT_EQ(dir_.read("other/a.tesk"), "AAA");
  EXPECT_FALSE(exists(source));
}

TEST_F(MoveAcrossFileSystems, AFolderIsNotCarriedAcross) {
  dir_.write("A/x.tesk", "x");
  const Result moved = moveFile(dir_.file("A"), dir_.file("other/A"), ExistingTarget::Keep);
  EXPECT_FALSE(moved);
  // EXDEV is what rename(2) gives between two mounts. A file is copied in that case, while a
  // folder is refused with nothing created at the target.
  EXPECT_EQ(moved.code, EXDEV);
  EXPECT_EQ(dir_.read("A/x.tesk"), "x");
  EXPECT_FALSE(exists(dir_.file("other/A")));
}

}  // namespace
}  // namespace platform::fs
