// The full file system a test brings about where it can mount none: writes into files of its
// folder fail as on a full disk, writes elsewhere go through, and it ends with the object.
#include "tools/testsupport/NoSpaceLeft.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/uio.h>
#include <unistd.h>

namespace {

class NoSpaceLeftTest : public ::testing::Test {
 protected:
  // Opens name in dir for appending; the descriptor, closed by the test.
  int open(const std::string& name) const {
    return ::open(dir.file(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
  testsupport::TempDir dir;
};

TEST_F(NoSpaceLeftTest, WritesIntoItsFolderFailAsOnAFullDiskAndOthersGoThrough) {
  dir.write("full/old", "kept");
  std::optional<testsupport::NoSpaceLeft> full(std::in_place, dir.file("full"));
  const int inside = open("full/new");
  const int old = open("full/old");
  const int outside = open("fuller");  // a name that starts as the folder's does
  ASSERT_GE(inside, 0) << "a file is still made";
  ASSERT_GE(old, 0);
  ASSERT_GE(outside, 0);
  const char byte = 'x';
  const iovec part{const_cast<char*>(&byte), 1};
  const struct {
    const char* what;
    ssize_t written;
  } refused[] = {
      {"write", ::write(inside, &byte, 1)},
      {"write to an old file", ::write(old, &byte, 1)},
      {"pwrite", ::pwrite(inside, &byte, 1, 0)},
      {"writev", ::writev(inside, &part, 1)},
  };
  for (const auto& r : refused) EXPECT_EQ(r.written, -1) << r.what;
  errno = 0;
  EXPECT_EQ(::write(inside, &byte, 1), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(full->failed(), 5);
  EXPECT_EQ(::write(outside, &byte, 1), 1) << "beside the folder";
  full.reset();
  EXPECT_EQ(::write(inside, &byte, 1), 1) << "once it is gone";
  for (int fd : {inside, old, outside}) ::close(fd);
  EXPECT_EQ(dir.read("full/old"), "kept");
  EXPECT_EQ(dir.read("full/new"), "x");
  EXPECT_EQ(dir.read("fuller"), "x");
}

}  // namespace
