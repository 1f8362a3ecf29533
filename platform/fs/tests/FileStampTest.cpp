// A file's stamp tells a program whether someone else wrote the file since it read it.

#include "platform/fs/FileStamp.h"

#include "platform/fs/AtomicSave.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace platform::fs {
namespace {

TEST(FileStamp, ARewriteOrAReplacementIsAChangeAReadOrALinkIsNot) {
  testsupport::TempDir dir;
  const std::string path = dir.write("河流.crf", "one");
  const std::optional<FileStamp> read = fileStamp(path);
  ASSERT_TRUE(read);
  // The stamp in read is compared three times: with the file untouched, after it was read, and
  // through a link to it.
  EXPECT_FALSE(changedSince(path, read));
  std::string bytes;
  ASSERT_TRUE(readFile(path, bytes));
  EXPECT_FALSE(changedSince(path, read)) << "reading changes nothing";
  std::filesystem::create_symlink(path, dir.file("link.crf"));
  EXPECT_FALSE(changedSince(dir.file("link.crf"), read)) << "a link to the file is the file";

  // The order matters: the first case appends "two" to "one", so the second saves the very bytes
  // already there, "onetwo". Neither size nor contents differ then, and the replacement must still
  // count as a change.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"written in place, longer", [&] { std::ofstream(path, std::ios::app) << "two"; }},
      {"replaced whole by the same bytes", [&] { ASSERT_TRUE(atomicSave(path, "onetwo", userDocument(readsNothing()))); }},
  };
  for (const Case& c : cases) {
    // Stamped anew for each case, or the first change would make the second pass by itself.
    const std::optional<FileStamp> before = fileStamp(path);
    c.change();
    EXPECT_TRUE(changedSince(path, before)) << c.what;
  }

  EXPECT_FALSE(changedSince(path, std::nullopt)) << "nothing stamped, nothing to lose";
  // Taken while the file still exists; after the removal fileStamp has nothing to give.
  const std::optional<FileStamp> last = fileStamp(path);
  std::filesystem::remove(path);
  EXPECT_FALSE(fileStamp(path));
  EXPECT_FALSE(changedSince(path, last)) << "a file that went loses nothing when written";
}

}  // namespace
}  // namespace platform::fs
