// One INI file shared by programs of different users: one lock beside the file for all of
// them, held across calls where a change spans several, and saves that still work where
// the file is writable for all but its folder is not (a system-wide installation).
// Also names in GBK whose second byte is 0x5D, which is no bracket.

#include "platform/profile/LockWait.h"
#include "platform/profile/LockedFile.h"
#include "platform/profile/PrivateProfile.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform::profile {
namespace {

// "指揮" and "揮" in GBK: the trail byte of 揮 is 0x5D, the byte of ']'.
const std::string kCommandGbk = "\xD6\xB8\x93\x5D";
const std::string kWaveGbk = "\x93\x5D";

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  if (dir) ::closedir(dir);
  return names;
}

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

TEST(ProfileGbkNames, ATrailByteLikeABracketIsPartOfItsCharacter) {
  testsupport::TempDir dir;
  const std::string file = dir.write("ulm.ini", "[" + kWaveGbk + "]\r\nList=a\r\n");
  EXPECT_EQ(getString(file, kWaveGbk, "List", "<missing>"), "a") << "a header holding 揮 is read whole";

  const struct {
    std::string section;
    std::string key;
  } names[] = {{kCommandGbk, "Name1"}, {"Tools_" + kCommandGbk, kWaveGbk}, {kWaveGbk, kCommandGbk + "1"}};
  for (const auto& n : names) {
    const WriteResult written = writeString(file, n.section, n.key, "/opt/" + kCommandGbk);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(getString(file, n.section, n.key, "<missing>"), "/opt/" + kCommandGbk);
    EXPECT_TRUE(hasSection(file, n.section));
  }
  // A real bracket after a double-byte character, and a lead byte before a line break,
  // are still refused.
  EXPECT_FALSE(writeString(file, kCommandGbk + "]", "k", "v"));
  EXPECT_FALSE(writeString(file, "A", "\x81\n", "v"));
}

// Every spelling of a file's name takes one lock, Chinese names included: the letter after
// a Chinese character folds like any other.
TEST(ProfileLockTest, EverySpellingOfAChineseNameTakesOneLock) {
  testsupport::TempDir dir;
  ASSERT_TRUE(writeString(dir.file("测A.ini"), "S", "k", "1"));
  ASSERT_TRUE(writeString(dir.file("测a.INI"), "S", "k", "2"));
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"测A.ini", ".测a.ini.lock"}));
  EXPECT_EQ(getString(dir.file("测A.ini"), "S", "k", ""), "2");
}

TEST(ProfileLockTest, AChangeSpanningCallsHoldsTheFilesLockThroughout) {
  testsupport::TempDir dir;
  const std::string file = dir.write("ulm.ini", "[Tools]\r\n");
  const std::string lockPath = dir.file(".ulm.ini.lock");
  {
    const ProfileLock lock(file);
    ASSERT_TRUE(lock.locked()) << lock.error();
    ASSERT_TRUE(writeString(file, "Tools", "Name1", "a"));  // the holder itself is not kept out
    EXPECT_TRUE(testsupport::flockHeldElsewhere(lockPath));
    ASSERT_TRUE(writeString(file, "Tools", "Path1", "/opt/a"));
    EXPECT_TRUE(testsupport::flockHeldElsewhere(lockPath));
  }
  EXPECT_FALSE(testsupport::flockHeldElsewhere(lockPath));
  EXPECT_EQ(getString(file, "Tools", "Path1", ""), "/opt/a");
}

// Another thread holds the file's lock: a waiter whose cancel check answers true stops
// waiting at once, without the lock, and says that its wait was cancelled.
TEST(ProfileLockTest, ACancelledWaitEndsWithoutTheLock) {
  testsupport::TempDir dir;
  const std::string file = dir.write("ulm.ini", "[Tools]\r\n");
  std::promise<void> held, release;
  std::thread holder([&] {
    const ProfileLock lock(file);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  int asked = 0;
  const ProfileLock waiter(file, std::chrono::hours(1), [&] { return ++asked == 3; });
  release.set_value();
  holder.join();
  EXPECT_FALSE(waiter.locked());
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(waiter.error(), "cannot lock " + file + ": the wait for " + dir.file(".ulm.ini.lock") + " was cancelled");
  EXPECT_TRUE(ProfileLock(file, std::chrono::milliseconds::zero()).locked()) << "nothing is left held";
}

// A thread that serves windows waits its own way: a write that finds the lock free never asks
// it; one that finds it held runs through it, and its Cancel ends the write without a change.
// Waits with a cancel check of their own, and other threads, are not its.
TEST(ProfileLockTest, AThreadsOwnWaitRunsTheWritesThatFindTheLockHeld) {
  testsupport::TempDir dir;
  const std::string file = dir.write("ulm.ini", "[Tools]\r\nName1=a\r\n");
  std::vector<std::string> waitedFor;
  int asked = 0;
  const ScopedLockWait window([&](const std::string& waited, const WaitForLock& wait) {
    waitedFor.push_back(waited);
    wait([&] { return ++asked == 3; });
  });
  ASSERT_TRUE(writeString(file, "Tools", "Name2", "b"));
  EXPECT_TRUE(waitedFor.empty()) << "nobody held the lock";

  std::promise<void> held, release;
  std::thread holder([&] {
    const ProfileLock lock(file);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  const WriteResult written = writeStrings(file, {{"Tools", "Name3", "c"}, {"Tools", "Name1", "z"}});
  int ownAsked = 0;
  const ProfileLock own(file, std::chrono::hours(1), [&] { return ++ownAsked == 2; });
  std::string elsewhere;
  std::thread([&] { elsewhere = ProfileLock(file, std::chrono::milliseconds(20)).error(); }).join();
  release.set_value();
  holder.join();

  EXPECT_FALSE(written);
  EXPECT_EQ(written.error, "cannot lock " + file + ": the wait for " + dir.file(".ulm.ini.lock") + " was cancelled");
  EXPECT_EQ(waitedFor, std::vector<std::string>{file});
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(ownAsked, 2) << "a wait with its own cancel check";
  EXPECT_NE(elsewhere.find("held by another program (waited 20 ms)"), std::string::npos) << elsewhere;
  EXPECT_EQ(dir.read("ulm.ini"), "[Tools]\r\nName1=a\r\nName2=b\r\n") << "nothing of the cancelled write";
}

// A wait a thread keeps for its whole life (as a program keeps one for its window's thread
// until it ends) goes with the thread, whichever of the thread's objects goes first.
TEST(ProfileLockTest, AWaitKeptForTheThreadsWholeLifeGoesWithTheThread) {
  const std::string name(64, 'w');  // too long to be kept inside the callable's own storage
  std::string waitedFor;
  std::thread([&] {
    thread_local std::optional<ScopedLockWait> untilTheThreadEnds;
    untilTheThreadEnds.emplace([&waitedFor, name](const std::string& file, const WaitForLock&) { waitedFor = name + file; });
    (*thisThreadsLockWait())("ulm.ini", {});
  }).join();
  EXPECT_EQ(waitedFor, name + "ulm.ini");
  EXPECT_EQ(thisThreadsLockWait(), nullptr) << "another thread's wait";
}

// A shared file in a folder only root may change, writable for everybody, with the lock
// file an earlier (root) write left beside it.
class ReadOnlyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    file_ = dir_.write("Global/ulm.ini", "[Tools]\r\nName1=root\r\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);
  }

  testsupport::TempDir dir_;
  std::string file_;
};

TEST_F(ReadOnlyFolderTest, AUserWritesTheFileInPlaceUnderItsLock) {
  ASSERT_TRUE(writeString(file_, "Tools", "Path1", "/opt/root"));
  const std::set<std::string> before = namesIn(dir_.file("Global"));
  const ino_t inode = inodeOf(file_);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    const ProfileLock lock(file_);
    if (!lock.locked()) return lock.error();
    for (const WriteResult& step : {writeString(file_, "Tools", "Name2", "user"),
                                    writeString(file_, "Tools", "Path2", "/opt/user"), deleteKey(file_, "Tools", "Path1")})
      if (!step) return step.error;
    return "";
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  ASSERT_EQ(run.failures, "");
  EXPECT_EQ(dir_.read("Global/ulm.ini"), "[Tools]\r\nName1=root\r\nName2=user\r\nPath2=/opt/user\r\n");
  EXPECT_EQ(inodeOf(file_), inode);
  EXPECT_EQ(namesIn(dir_.file("Global")), before) << "nothing left beside the file";
}

TEST_F(ReadOnlyFolderTest, WithoutALockFileTheSaveIsRefusedNamingTheFile) {
  const std::string expected = "cannot lock " + file_ + ": its lock file " + dir_.file("Global/.ulm.ini.lock") +
                               " cannot be made (Permission denied); whoever may write the folder must create it";
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    const WriteResult written = writeString(file_, "Tools", "Name2", "user");
    if (written) return "written without a lock";
    return written.error == expected ? "" : "refused as: " + written.error;
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir_.read("Global/ulm.ini"), "[Tools]\r\nName1=root\r\n");
}

}  // namespace
}  // namespace platform::profile
