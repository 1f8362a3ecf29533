/*
 * Checks that the exact-count reads, writes and copies move the whole count, or return false with
 * EIO when the source runs short. Each test is one sequence: the offsets and bytes a call leaves
 * are what the next one starts from, so the calls can't be reordered. The target's final content
 * confirms the sum of the steps.
 */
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
  // Byte 9 is overwritten and one byte is appended, so the file grows from 10 to 11 bytes.
  ASSERT_TRUE(writeExactlyAt(fd, "ab", 2, 9));
  ASSERT_TRUE(readExactly(fd, buffer, 3)) << "the offset stays where pread and pwrite found it";
  EXPECT_EQ(std::string(buffer, 3), "012");
  ASSERT_TRUE(writeExactly(fd, "xyz", 3));
  ::close(fd);
  EXPECT_EQ(dir.read("测量.tesk"), "012xyz678ab");
}

TEST(Descriptor, CopiesBetweenFilesAndIntoAPipe) {
  testsupport::TempDir dir;
  std::string content(1536 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  const std::string source = dir.write("源.crf", content);
  const std::string target = dir.write("目标.crf", "head:");
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  const int to = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(from, 0);
  ASSERT_GE(to, 0);
  // Without O_APPEND the target opens at offset 0, where the copy would overwrite "head:".
  ASSERT_EQ(::lseek(to, 0, SEEK_END), 5);
  ASSERT_TRUE(copyExactly(from, 3, to, content.size() - 3));
  EXPECT_EQ(::lseek(from, 0, SEEK_CUR), 0) << "the source's own offset stays";
  EXPECT_EQ(::lseek(to, 0, SEEK_CUR), static_cast<off_t>(content.size() + 2)) << "the target's offset follows";
  errno = 0;
  EXPECT_FALSE(copyExactly(from, static_cast<off_t>(content.size()) - 4, to, 8)) << "four bytes are left";
  EXPECT_EQ(errno, EIO);
  ::close(to);
  // The copy that failed had already written the four bytes it found, so the source's last four
  // bytes stand here twice.
  EXPECT_EQ(dir.read("目标.crf"), "head:" + content.substr(3) + content.substr(content.size() - 4));

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // Ten bytes fit in the pipe's buffer, so the write finishes before anything is read.
  ASSERT_TRUE(copyExactly(from, 1, pipeEnds[1], 10)) << "a pipe takes the buffered way";
  char buffer[16] = {};
  ASSERT_TRUE(readExactly(pipeEnds[0], buffer, 10));
  EXPECT_EQ(std::string(buffer, 10), content.substr(1, 10));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  ::close(from);
}

}  // namespace
}  // namespace platform::fs
