// The mount table is read once and again only when it changed, whichever drive call asks.
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/MountTable.h"

#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <future>
#include <thread>

namespace {

using platform::fs::mountTableReads;

// Whether the mount table this process reads now holds a mount at folder.
bool holdsMountAt(const std::string& folder) {
  const auto entries = platform::fs::mountEntries();
  return std::any_of(entries->begin(), entries->end(), [&](const auto& e) { return e.mountPoint == folder; });
}

// Runs body in a child of its own (which moves into a mount namespace of its own when it
// mounts), which ends it with _exit: 0 when it held, 77 when no mount could be made here.
// exitCode is the child's.
void runInAChild(const std::function<void()>& body, int& exitCode) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  exitCode = WEXITSTATUS(status);
}

// A table the test changes, saying so as the kernel would; its next failedReads readings fail.
struct FedTable : platform::fs::MountTableSource {
  struct State {
    std::string table;
    bool changed = false;
    int failedReads = 0;
  };
  explicit FedTable(std::shared_ptr<State> state) : state(std::move(state)) {}
  bool changed() override { return std::exchange(state->changed, false); }
  std::optional<std::string> read() override {
    if (state->failedReads > 0) {
      --state->failedReads;
      return std::nullopt;
    }
    return state->table;
  }
  std::shared_ptr<State> state;
};

TEST(MountTable, ReadOnceForManyDriveCallsAndAgainAfterAChange) {
  auto state = std::make_shared<FedTable::State>();
  state->table = "/dev/sda1 / ext4 rw 0 0\n";
  platform::fs::ScopedMountTableSource source(std::make_unique<FedTable>(state));
  const std::size_t before = mountTableReads();
  for (int n = 0; n < 1000; ++n) {
    EXPECT_EQ(platform::fs::driveToNative("Z:\\tmp\\x" + std::to_string(n)), "/tmp/x" + std::to_string(n));
    EXPECT_EQ(platform::fs::nativeToDrive("/tmp"), "Z:\\tmp");
    EXPECT_EQ(platform::fs::mountOf("/tmp")->mountPoint, "/");
  }
  EXPECT_FALSE(platform::fs::drive('D'));
  EXPECT_EQ(mountTableReads() - before, 1u);

  state->table += "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n";
  state->changed = true;
  ASSERT_TRUE(platform::fs::drive('D'));
  EXPECT_EQ(platform::fs::drive('D')->folder, "/media/usb stick");
  EXPECT_EQ(platform::fs::driveToNative("D:\\job.tesk"), "/media/usb stick/job.tesk");
  EXPECT_EQ(mountTableReads() - before, 2u);
}

// A change whose table cannot be read is not lost: the last table stands meanwhile, and the
// next use reads again (though nothing new was signalled) until a reading succeeds.
TEST(MountTable, AChangeWhoseReadingFailedIsReadAgainAtTheNextUse) {
  auto state = std::make_shared<FedTable::State>();
  state->table = "/dev/sda1 / ext4 rw 0 0\n";
  platform::fs::ScopedMountTableSource source(std::make_unique<FedTable>(state));
  EXPECT_FALSE(platform::fs::drive('D'));
  const std::size_t before = mountTableReads();

  state->table += "/dev/sdb1 /media/usb vfat rw 0 0\n";
  state->changed = true;
  state->failedReads = 2;
  EXPECT_FALSE(platform::fs::drive('D')) << "the last table stands while the new one cannot be read";
  EXPECT_EQ(platform::fs::driveToNative("Z:\\tmp"), "/tmp");
  ASSERT_TRUE(platform::fs::drive('D'));
  EXPECT_EQ(platform::fs::drive('D')->folder, "/media/usb");
  EXPECT_EQ(mountTableReads() - before, 3u) << "read until a reading succeeded, then no more";
}

// A child forked while another thread of its parent reads the table (holding the table's
// lock) neither waits for that thread, which the child has not, nor takes its half-read table.
struct HeldTable : platform::fs::MountTableSource {
  bool changed() override { return true; }
  std::optional<std::string> read() override {
    inside.set_value();
    go.get_future().wait();
    return std::string("/dev/sda1 / ext4 rw 0 0\n");
  }
  std::promise<void> inside;
  std::promise<void> go;
};

TEST(MountTable, AChildForkedWhileAnotherThreadReadsTheTableReadsItsOwn) {
  auto held = std::make_unique<HeldTable>();
  HeldTable& table = *held;
  platform::fs::ScopedMountTableSource source(std::move(held));
  std::future<void> inside = table.inside.get_future();
  std::thread reader([] { platform::fs::mountEntries(); });
  inside.wait();
  const pid_t child = ::fork();
  if (child == 0) {
    // A child left waiting on the lock ends here, failing.
    ::alarm(10);
    ::_exit(holdsMountAt("/") ? 0 : 1);
  }
  table.go.set_value();
  reader.join();
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was left waiting on its parent's lock";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The kernel's own table: a mount made meanwhile is seen at the next call, and calls between
// changes read nothing. Run in a child that moves into a mount namespace of its own.
TEST(MountTable, TheSystemTableIsReadAgainOnlyAfterAMount) {
  testsupport::TempDir dir;
  int exitCode = -1;
  ASSERT_NO_FATAL_FAILURE(runInAChild([&] {
    int failures = 0;
    const std::size_t first = mountTableReads();
    for (int n = 0; n < 100; ++n) platform::fs::driveToNative("Z:\\tmp");
    failures += mountTableReads() - first != 1;
    testsupport::SmallTmpfs tmpfs(dir.path() + "/mounted", "size=16k");
    if (!tmpfs.mounted()) ::_exit(77);
    failures += !holdsMountAt(dir.path() + "/mounted");
    const std::string second = dir.path() + "/mounted/second";
    std::filesystem::create_directories(second);
    const std::size_t beforeSecond = mountTableReads();
    if (::mount("tmpfs", second.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0) ::_exit(77);
    failures += !holdsMountAt(second);
    failures += mountTableReads() - beforeSecond != 1;
    for (int n = 0; n < 100; ++n) failures += !holdsMountAt(second);
    failures += mountTableReads() - beforeSecond != 1;
    ::umount2(second.c_str(), MNT_DETACH);
    ::_exit(failures == 0 ? 0 : 1);
  }, exitCode));
  if (exitCode == 77) GTEST_SKIP() << "no mount namespace of the test's own can be made here";
  EXPECT_EQ(exitCode, 0);
}

// A forked process shares the parent's open table, whose change mark the first poll takes:
// the child reads its own, so a mount is seen by both and neither reads the other's old table.
// Run in a child with a mount namespace of its own; its child is the forked process.
TEST(MountTable, AForkedProcessNeitherMissesAMountNorTakesItsParentsMark) {
  testsupport::TempDir dir;
  int exitCode = -1;
  ASSERT_NO_FATAL_FAILURE(runInAChild([&] {
    testsupport::SmallTmpfs tmpfs(dir.path() + "/mounted", "size=16k");
    if (!tmpfs.mounted()) ::_exit(77);
    int failures = !holdsMountAt(dir.path() + "/mounted");
    int go[2];
    if (::pipe(go) != 0) ::_exit(2);
    const pid_t forked = ::fork();
    if (forked < 0) ::_exit(2);
    const std::string second = dir.path() + "/mounted/second";
    if (forked == 0) {
      // Its parent's end closed here: a parent that ends early ends its wait.
      ::close(go[1]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(2);
      const std::size_t before = mountTableReads();
      const bool seen = holdsMountAt(second);
      const bool readOnce = mountTableReads() - before == 1;
      ::_exit(seen && readOnce ? 0 : 1);
    }
    ::close(go[0]);
    std::filesystem::create_directories(second);
    if (::mount("tmpfs", second.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0) ::_exit(77);
    if (::write(go[1], "g", 1) != 1) ::_exit(2);
    int status = 0;
    failures += ::waitpid(forked, &status, 0) != forked || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    const std::size_t before = mountTableReads();
    failures += !holdsMountAt(second);
    failures += mountTableReads() - before != 1;
    ::umount2(second.c_str(), MNT_DETACH);
    ::_exit(failures == 0 ? 0 : 1);
  }, exitCode));
  if (exitCode == 77) GTEST_SKIP() << "no mount namespace of the test's own can be made here";
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
