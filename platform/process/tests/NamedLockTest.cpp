/*
 * Tries NamedLock and runtimeFolder() on the real file system, with XDG_RUNTIME_DIR pointed at a
 * temporary folder except where the fallback is tested. For a lock between processes, a forked
 * child takes it while two pipes keep both sides in step.
 */
#include "platform/process/NamedLock.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::process {
namespace {

TEST(NamedLockTest, LockHeldByAnotherProcessIsRefusedUntilItEnds) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());

  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = NamedLock::tryAcquire("Global\\Pelno");
    const char state = held ? 'y' : 'n';
    (void)!::write(toParent[1], &state, 1);
    char go;
    (void)!::read(toChild[0], &go, 1);
    ::_exit(0);
  }
  char state = 0;
  // The child reports before the parent tries, and holds the lock until it gets a byte back, so
  // the refusal below does not hang on timing.
  ASSERT_EQ(::read(toParent[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');

  EXPECT_EQ(NamedLock::tryAcquire("Global\\Pelno"), nullptr);
  EXPECT_NE(NamedLock::tryAcquire("Global\\Sendal"), nullptr);

  (void)!::write(toChild[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child left through _exit, so no destructor ran; the kernel dropped the lock with its
  // descriptor, while the file itself is still there.
  auto mine = NamedLock::tryAcquire("Global\\Pelno");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->path().rfind(runtime.path() + "/Terrak/", 0), 0u) << mine->path();
  // The backslash becomes '_', which gives the file name Global_Pelno.lock.
  EXPECT_EQ(mine->path().find('\\'), std::string::npos);
  // Within one process the name is held as well.
  EXPECT_EQ(NamedLock::tryAcquire("Global\\Pelno"), nullptr);
}

TEST(NamedLockTest, HeldAndUnusableLocksAreToldApart) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  std::string error;
  auto first = NamedLock::tryAcquire("Pelno", &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NamedLock::tryAcquire("Pelno", &error), nullptr);
  EXPECT_EQ(error, "");

  // A folder in the lock file's place cannot be opened for writing even by root, whom permission
  // bits would not stop.
  ASSERT_EQ(::mkdir((runtimeFolder() + "/Sendal.lock").c_str(), 0700), 0);
  EXPECT_EQ(NamedLock::tryAcquire("Sendal", &error), nullptr);
  EXPECT_NE(error.find("Sendal.lock"), std::string::npos) << error;
}

TEST(NamedLockTest, RuntimeFolderIsPrivate) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  const std::string folder = runtimeFolder();
  EXPECT_EQ(folder, runtime.path() + "/Terrak");
  struct stat st{};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(NamedLockTest, WithoutRuntimeDirTheUserFolderUnderTmpIsUsed) {
  // A variable that is set but empty counts as absent.
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", "");
  EXPECT_EQ(runtimeFolder(), "/tmp/Terrak-" + std::to_string(::getuid()));
}

}  // namespace
}  // namespace platform::process
