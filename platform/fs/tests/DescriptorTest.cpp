#include "platform/fs/Descriptor.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform::fs {
namespace {

TEST(Descriptor, MovesExactlyTheBytesAskedForOrSaysWhyNot) {
  testsupport::TempDir dir;
  const std::string file = dir.write("测量.tesk", "0123456789");
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  char buffer[8] = {};
  ASSERT_TRUE(readExactlyAt(fd, buffer, 4, 3));
  EXPECT_EQ(std::string(buffer, 4), "3456");
  errno = 0;
  EXPECT_FALSE(readExactlyAt(fd, buffer, 4, 8)) << "two bytes are left";
  EXPECT_EQ(errno, EIO);
  ASSERT_TRUE(writeExactlyAt(fd, "ab", 2, 9));
  ASSERT_TRUE(readExactly(fd, buffer, 3)) << "the offset stays where pread and pwrite found it";
  EXPECT_EQ(std::string(buffer, 3), "012");
  ASSERT_TRUE(writeExactly(fd, "xyz", 3));
  ::close(fd);
  EXPECT_EQ(dir.read("测量.tesk"), "012xyz678ab");
}

}  // namespace
}  // namespace platform::fs
