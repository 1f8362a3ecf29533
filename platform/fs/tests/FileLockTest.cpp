// The lock shared by the programs writing one file: every user takes the same one, and the
// thread holding it may take it again (a change made of several locked writes).

#include "platform/fs/FileLock.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>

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
  ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);  // made by root under umask 022

  const int result = testsupport::runUnprivileged([&] {
    FileLock lock(lockPath, 0666);
    if (!lock.locked()) return 1;
    return testsupport::flockHeldElsewhere(lockPath) ? 0 : 2;
  });
  if (result == testsupport::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(result, 0) << "1: not locked, 2: locked but not held";
}

TEST(FileLock, AMissingLockFileThatCannotBeMadeSaysWhy) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string lockPath = dir.file(".ulm.ini.lock");
  const int result = testsupport::runUnprivileged([&] {
    FileLock lock(lockPath, 0666);
    if (lock.locked()) return 1;
    return lock.errorNumber() == EACCES ? 0 : 2;
  });
  if (result == testsupport::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(result, 0) << "1: locked without a lock file, 2: another reason than EACCES";
}

TEST(FileLock, SomethingElseThanAFileAtTheLockPathIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string fifo = dir.file(".ulm.ini.lock");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  FileLock lock(fifo, 0666);
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(lock.error(), fifo + " is not a regular file");
  const int result = testsupport::runUnprivileged([&] {
    FileLock readOnly(fifo, 0666);  // a read-only open of a FIFO would wait for a writer
    return !readOnly.locked() && readOnly.error() == fifo + " is not a regular file" ? 0 : 1;
  });
  if (result == testsupport::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(result, 0);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace platform::fs
