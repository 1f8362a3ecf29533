// Overwriting a file where it is, for a file whose folder the writer may not change.

#include "platform/fs/InPlaceSave.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

// A failed stat is recorded as a non-fatal failure and the zeroed struct is returned, so a later
// comparison works on zeros and not on uninitialised memory.
struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(InPlaceSave, ReplacesTheContentKeepingTheFileItself) {
  // The cases grow the file, shrink it, empty it and fill an empty one. The shrinking case goes
  // from 27 bytes to 9: a write that did not cut the file would leave the 18 old bytes behind the
  // new ones.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"[Tools]\r\nName1=a\r\n", "[Tools]\r\nName1=a\r\nName2=b\r\n"},
      {"[Tools]\r\nName1=a\r\nName2=b\r\n", "[Tools]\r\n"},
      {"[Tools]\r\n", ""},
      {"", "[\xB2\xE2\xC1\xBF]\r\n"},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.write("ulm.ini", c.before);
    // chmod is not subject to the umask, and a file newly created under a usual umask such as 022
    // would get 0644, so finding 0646 afterwards shows the mode was kept.
    ASSERT_EQ(::chmod(path.c_str(), 0646), 0);
    const struct stat before = statOf(path);
    const Result saved = overwriteInPlace(path, c.after);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(dir.read("ulm.ini"), c.after);
    const struct stat after = statOf(path);
    // A new file renamed over the old one would bring another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
}

TEST(InPlaceSave, SomethingElseThanAFileIsRefusedUntouched) {
  testsupport::TempDir dir;
  const std::string fifo = dir.file("ulm.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // A FIFO without a reader would block a plain open; the save must not wait.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // With the reader open, even a non-blocking open for writing would succeed, so the refusal has
  // to come from the file's type.
  const Result saved = overwriteInPlace(fifo, "[Tools]\r\n");
  ::close(reader);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.error, "cannot write " + fifo + ": it is not a regular file");
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
  EXPECT_FALSE(overwriteInPlace(dir.file("missing.ini"), "x"));
}

TEST(InPlaceSave, AFolderTheUserMayNotWriteCannotTakeARename) {
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string path = dir.write("ulm.ini", "[Tools]\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  EXPECT_TRUE(replaceableByRename(path));  // root, or the folder's owner
  // The other user can reach the file through the 0755 folder and write its content (0666), but
  // cannot create or rename entries there. The body reports by text, empty when both steps held.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    if (replaceableByRename(path)) return "the folder looked writable";
    const Result written = overwriteInPlace(path, "[Tools]\r\nName1=a\r\n");
    return written ? "" : written.error;
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir.read("ulm.ini"), "[Tools]\r\nName1=a\r\n");
}

}  // namespace
}  // namespace platform::fs
