/*
 * Checks, on real files below a mapped drive, how a file is marked hidden, how a file in use by
 * another process is noticed, and what a lookup writes into its record. Each test prepares its
 * files once and then runs a table of cases over them, so later cases see what earlier ones left.
 * Real locks come from a forked child process, which talks to the test through two pipes: one
 * reports that the lock is taken, the other tells the child to end.
 */
#include "data-exchange/application/fileutil/FileState.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/ShareLock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fileutil {
namespace {

// Uses lstat, so a link reports its own mode and not that of its target. A missing path gives 0,
// which no existing file has, since its type bits are set.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class FileStateTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'D', dir.path()};
};

TEST_F(FileStateTest, SetFileHiddenMarksAFileAndDropsReadOnly) {
  dir.write("测量/plain.tesk", "1");
  dir.write("测量/readonly.tesk", "2");
  ASSERT_EQ(::chmod(dir.file("测量/readonly.tesk").c_str(), 0444), 0);
  dir.write("测量/.dot.tesk", "3");
  ASSERT_EQ(::chmod(dir.file("测量/.dot.tesk").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir.file("测量/folder").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.file("测量/pipe.tesk").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(dir.file("测量/plain.tesk").c_str(), dir.file("测量/link.tesk").c_str()), 0);
  // Both readonly.tesk and .dot.tesk start at 0444. The first must end with the owner's write bit
  // (0200) set, the second must still lack it, although both calls report success.
  struct Case {
    const char* name;
    bool result;
    bool hiddenAfter;
    mode_t writeBitAfter;
  } cases[] = {
      {"D:\\测量\\plain.tesk", true, true, S_IWUSR},
      {"D:\\测量\\readonly.tesk", true, true, S_IWUSR},
      {"D:\\测量\\.dot.tesk", true, true, 0},  // hidden already: nothing changes
      {"D:\\测量\\folder", true, true, S_IWUSR},
      {"D:\\测量\\pipe.tesk", false, false, S_IWUSR},
      {"D:\\测量\\link.tesk", false, false, 0},
      {"D:\\测量\\missing.tesk", false, false, 0},
      {"Q:\\x.tesk", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetFileHidden(c.name), c.result);
    EXPECT_EQ(IsFileHidden(c.name), c.hiddenAfter);
    const std::string native = platform::fs::driveToNative(c.name);
    // An empty native path has no file to look at, and the permission bits of a link say nothing
    // about its target. For missing.tesk the mode is 0, which matches the 0 in the table.
    if (!native.empty() && !S_ISLNK(modeOf(native))) {
      EXPECT_EQ(modeOf(native) & S_IWUSR, c.writeBitAfter);
    }
  }
  EXPECT_TRUE(SetFileHidden("D:\\测量\\readonly.tesk"));  // a second call finds it hidden
  EXPECT_EQ(dir.read("测量/readonly.tesk"), "2");
  EXPECT_FALSE(IsFileHidden("D:\\测量\\missing.tesk"));
}

// Another process holds the file open with a share mode, as the suite's programs do,
// until told to let go.
class Holder {
 public:
  // Returns once the child has reported, so held() is final from then on. If a pipe or the fork
  // fails, held_ stays false and pid_ stays at -1.
  Holder(const std::string& path, unsigned shareMode) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      // The && binds tighter than the ?:, so a failed open and a refused lock both report 'n'. The
      // descriptor stays open, and the lock with it, until the child exits.
      const char ok = fd >= 0 && platform::fs::lockForSharing(fd, false, shareMode) ? 'y' : 'n';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      char done = 0;
      // Blocks until the parent closes its end, when read returns 0 and the loop ends. A result of
      // -1, as after a signal, tries again. The child has to close its own copy of the write end
      // first, or that end of file would never come.
      while (::read(release[0], &done, 1) < 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = 0;
    // If the child dies without writing, read returns 0 instead of hanging, because the parent has
    // closed its own write end.
    held_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  ~Holder() { letGo(); }
  void letGo() {
    // Covers a child that never started as well as a second call, since the destructor runs after
    // an explicit letGo.
    if (pid_ <= 0) return;
    ::close(release_);
    // Waiting for the child to exit means its lock is gone when letGo returns, so a test may check
    // for that at once.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST_F(FileStateTest, AnyFileLockedSeesAFileAnotherProcessHolds) {
  dir.write("作业/a.tesk", "a");
  dir.write("作业/b.tesk", "b");
  dir.write("作业/c.frt", "c");
  ASSERT_EQ(::mkfifo(dir.file("作业/pipe.tesk").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("empty").c_str(), 0700), 0);
  // Just b.tesk is ever held, so a case expects true when its pattern covers b.tesk and the share
  // mode leaves out writing. The pattern *.tesk also covers the FIFO, which must not count as
  // locked.
  struct Case {
    unsigned holderShare;
    const char* pattern;
    bool locked;
  } cases[] = {
      {platform::fs::kShareRead, "D:\\作业\\*.tesk", true},
      {platform::fs::kShareRead, "D:\\作业\\b.tesk", true},
      {platform::fs::kShareRead, "D:\\作业\\a.tesk", false},
      {platform::fs::kShareRead, "D:\\作业\\*.frt", false},
      {0, "D:\\作业\\*.*", true},
      {platform::fs::kShareRead | platform::fs::kShareWrite, "D:\\作业\\*.tesk", false},
      {0, "D:\\empty\\*.*", false},
      {0, "D:\\missing\\*.*", false},
      {0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " share " << c.holderShare);
    Holder holder(dir.file("作业/b.tesk"), c.holderShare);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(AnyFileLocked(c.pattern), c.locked);
    holder.letGo();
    // The same pattern on the same files now gives false, so the holder was the cause.
    EXPECT_FALSE(AnyFileLocked(c.pattern));
  }
  EXPECT_EQ(dir.read("作业/a.tesk"), "a");  // opened for writing, never changed
  EXPECT_EQ(dir.read("作业/b.tesk"), "b");
  EXPECT_TRUE(S_ISFIFO(modeOf(dir.file("作业/pipe.tesk"))));
}

TEST_F(FileStateTest, FindFolderFillsTheRecordOfWhatStandsThere) {
  dir.write("测量/a.tesk", "12345");
  ASSERT_EQ(::mkfifo(dir.file("测量/pipe").c_str(), 0600), 0);
  // Files and FIFOs are found as well as folders. A trailing backslash makes no difference, and a
  // wildcard gives back the real name: D:\测* fills in 测量.
  struct Case {
    const char* path;
    bool found;
    std::uint32_t attributes;
    const char* fileName;
  } cases[] = {
      {"D:\\测量", true, kAttributeDirectory, "测量"},
      {"D:\\测量\\", true, kAttributeDirectory, "测量"},
      {"D:\\测*", true, kAttributeDirectory, "测量"},
      {"D:\\测量\\a.tesk", true, kAttributeArchive, "a.tesk"},
      {"D:\\测量\\pipe", true, kAttributeSystem, "pipe"},
      {"D:\\New folder", false, kAttributeDirectory, ""},
      {"D:\\New*", false, kAttributeDirectory, ""},
      {"Q:\\测量", false, kAttributeDirectory, ""},
      {"", false, kAttributeDirectory, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CFindData record;
    // Filled with leftovers beforehand, to show that a failed lookup also resets the record: it
    // ends with the directory attribute and an empty name.
    record.attributes = 0x80;
    record.fileName = "stale";
    EXPECT_EQ(FindFolder(c.path, record), c.found);
    EXPECT_EQ(record.attributes, c.attributes);
    EXPECT_EQ(record.fileName, c.fileName);
  }
  CFindData file;
  ASSERT_TRUE(FindFolder("D:\\测量\\a.tesk", file));
  EXPECT_EQ(file.size, 5u);
  EXPECT_EQ(file.path, "D:\\测量\\a.tesk");
}

}  // namespace
}  // namespace fileutil
