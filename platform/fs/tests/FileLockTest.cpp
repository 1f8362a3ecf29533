// The lock shared by the programs writing one file: every user takes the same one, and the
// thread holding it may take it again (a change made of several locked writes).

#include "platform/fs/FileLock.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

TEST(FileLock, TheHoldingThreadTakesItAgainHoweverThePathIsSpelled) {
  testsupport::TempDir dir;
  const std::string lockPath = dir.file(".ulm.ini.lock");
  {
    FileLock outer(lockPath, 0666);
    ASSERT_TRUE(outer.locked()) << outer.error();
    {
      // Another spelling of the same file: the hold must be recognised by the file and not by the
      // path's text, or the thread would wait for itself.
      FileLock inner(dir.path() + "/./.ulm.ini.lock", 0666);
      EXPECT_TRUE(inner.locked()) << inner.error();
    }
    // The inner lock going must not free the outer one.
    EXPECT_TRUE(testsupport::flockHeldElsewhere(lockPath));
  }
  EXPECT_FALSE(testsupport::flockHeldElsewhere(lockPath));
}

TEST(FileLock, ALockFileAnotherUserMadeIsSharedAllTheSame) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string lockPath = dir.write(".ulm.ini.lock", "");
  // Mode 0644 lets other users read the lock file but not write it, so the lock has to be had
  // without write access.
  ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);  // made by root under umask 022

  // The body runs as another user and hands back its failure as text, with an empty string for
  // success; ran is false where no such user can be taken, and the test is skipped.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    FileLock lock(lockPath, 0666);
    if (!lock.locked()) return "not locked: " + lock.error();
    return testsupport::flockHeldElsewhere(lockPath) ? "" : "locked but not held";
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(run.failures, "");
}

TEST(FileLock, AMissingLockFileThatCannotBeMadeSaysWhy) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string lockPath = dir.file(".ulm.ini.lock");
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    FileLock lock(lockPath, 0666);
    if (lock.locked()) return "locked without a lock file";
    // The folder's mode 0755 gives other users no right to create files in it, so EACCES is the
    // reason expected.
    return lock.errorNumber() == EACCES ? "" : "failed for another reason: " + lock.error();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(run.failures, "");
}

TEST(FileLock, SomethingElseThanAFileAtTheLockPathIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string fifo = dir.file(".ulm.ini.lock");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  FileLock lock(fifo, 0666);
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(lock.error(), fifo + " is not a regular file");
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    FileLock readOnly(fifo, 0666);  // a read-only open of a FIFO would wait for a writer
    if (readOnly.locked()) return "a FIFO was taken for a lock";
    return readOnly.error() == fifo + " is not a regular file" ? "" : "refused as: " + readOnly.error();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(run.failures, "");
  // The refusal must leave the FIFO in place, neither removed nor replaced by a lock file.
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Another program's hold on the lock file: an open description of its own with flock.
class HeldElsewhere {
 public:
  // flock belongs to the open description, so a second open conflicts with FileLock's own even
  // inside one process. This lets a test play the other program without starting one.
  explicit HeldElsewhere(const std::string& lockPath) : fd_(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot hold " + lockPath);
  }
  ~HeldElsewhere() { release(); }
  // Closing the only descriptor drops the flock. Setting fd_ to -1 lets the destructor call this
  // again after an early release without closing a number that may since have been reused.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(FileLock, AHolderThatNeverLetsGoEndsTheWaitAtItsBoundNamingTheFile) {
  testsupport::TempDir dir;
  const std::string lockPath = dir.file(".pool.dat.lock");
  HeldElsewhere holder(lockPath);
  // The holder keeps the lock until the test ends, so only the 200 ms bound can end this wait; the
  // same figure appears in the error text.
  FileLock lock(lockPath, 0600, std::chrono::milliseconds(200));
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(lock.errorNumber(), ETIMEDOUT);
  EXPECT_EQ(lock.error(), lockPath + " is held by another program (waited 200 ms)");
}

TEST(FileLock, AHolderThatLetsGoWithinTheBoundHandsTheLockOver) {
  testsupport::TempDir dir;
  const std::string lockPath = dir.file(".pool.dat.lock");
  HeldElsewhere holder(lockPath);
  std::thread releaser([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.release();
  });
  // The bound is far above the 100 ms the holder waits, so a slow machine does not turn the
  // handover into a timeout.
  FileLock lock(lockPath, 0600, std::chrono::seconds(60));
  // Joined before the expectations, so the thread is done with holder before either is destroyed.
  releaser.join();
  EXPECT_TRUE(lock.locked()) << lock.error();
  EXPECT_TRUE(testsupport::flockHeldElsewhere(lockPath));
}

TEST(FileLock, CancelEndsTheWaitForAHolderAtOnce) {
  testsupport::TempDir dir;
  const std::string lockPath = dir.file(".body.lock");
  HeldElsewhere holder(lockPath);
  int asked = 0;
  // Answers false twice and true the third time. With a bound of an hour only the cancel can end
  // the wait, and a count of exactly 3 shows it is not asked again after saying yes.
  FileLock lock(lockPath, 0600, std::chrono::hours(1), [&asked] { return ++asked == 3; });
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(lock.errorNumber(), ECANCELED);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(lock.error(), "the wait for " + lockPath + " was cancelled");
}

}  // namespace
}  // namespace platform::fs
