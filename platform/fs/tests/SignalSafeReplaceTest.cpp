/*
 * Runs the two steps by which a crash handler replaces a file: createBesideInSignalHandler opens a
 * new file and puts its path in made, the caller writes through the descriptor, and
 * putInPlaceInSignalHandler moves made onto the target or refuses. The first test sets up a
 * different target in a fresh folder for each case, the second a target held by another program.
 * After either outcome the name in made must be gone, and after a refusal the target must be what
 * it was.
 */
#include "platform/fs/SignalSafeReplace.h"

#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// What stands at a crash handler's target, and whether a new file takes its place. Where it
// may not, what stood there stays as it was and no file is left beside it.
struct Case {
  const char* what;
  std::function<void(testsupport::TempDir&, const std::string& target)> place;
  bool placed;
};

TEST(SignalSafeReplace, ANewFileTakesThePlaceOnlyOfNothingOrAFreeFileOfThisUser) {
  const Case cases[] = {
      {"nothing", [](testsupport::TempDir&, const std::string&) {}, true},
      {"an old file", [](testsupport::TempDir& d, const std::string&) { d.write("Tool.RPT", "old"); }, true},
      {"an old file with a second name (a hard link)",
       [](testsupport::TempDir& d, const std::string& target) {
         // Both names share one inode, so writing into the old file would change second.txt too;
         // only giving the name Tool.RPT a new file leaves "old" there.
         d.write("Tool.RPT", "old");
         ::link(target.c_str(), d.file("second.txt").c_str());
       },
       true},
      {"a link to a file outside",
       [](testsupport::TempDir& d, const std::string& target) {
         d.write("second.txt", "old");
         ::symlink(d.file("second.txt").c_str(), target.c_str());
       },
       false},
      {"a FIFO", [](testsupport::TempDir&, const std::string& target) { ::mkfifo(target.c_str(), 0600); }, false},
      {"a folder", [](testsupport::TempDir&, const std::string& target) { stdfs::create_directory(target); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string target = dir.file("Tool.RPT");
    c.place(dir, target);
    struct stat before {};
    // lstat looks at a link itself, not at what it leads to; stood is false only for the "nothing"
    // case.
    const bool stood = ::lstat(target.c_str(), &before) == 0;
    char made[512];
    const int fd = createBesideInSignalHandler(target.c_str(), 0, made, sizeof made);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(::write(fd, "new", 3), 3);
    EXPECT_EQ(putInPlaceInSignalHandler(made, target.c_str()), c.placed);
    ::close(fd);
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(made))) << "a file was left beside it";
    if (c.placed) {
      EXPECT_EQ(dir.read("Tool.RPT"), "new");
    } else {
      struct stat after {};
      ASSERT_EQ(::lstat(target.c_str(), &after), 0);
      // The same inode and file type show that the entry was left alone, not removed and made
      // again.
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
    // Only the hard link and symbolic link cases make second.txt, and its content must survive in
    // both, whether or not the target was replaced.
    if (stood && stdfs::exists(dir.file("second.txt"))) EXPECT_EQ(dir.read("second.txt"), "old");
  }
}

TEST(SignalSafeReplace, AFileAnotherProgramHoldsStays) {
  testsupport::TempDir dir;
  const std::string target = dir.write("Tool.dmp", "held");
  const testing::HeldByAnotherProgram there(target);
  ASSERT_TRUE(there.holds());
  char made[512];
  const int fd = createBesideInSignalHandler(target.c_str(), 0, made, sizeof made);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // errno is cleared before the call and copied right after it, so that neither an older error nor
  // the checks below can affect the value compared.
  errno = 0;
  const bool placed = putInPlaceInSignalHandler(made, target.c_str());
  const int error = errno;
  EXPECT_FALSE(placed);
  EXPECT_EQ(error, EBUSY);
  EXPECT_EQ(dir.read("Tool.dmp"), "held");
  EXPECT_FALSE(stdfs::exists(made));
}

}  // namespace
}  // namespace platform::fs
