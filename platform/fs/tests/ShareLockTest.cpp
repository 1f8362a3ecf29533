#include "platform/fs/ShareLock.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace platform::fs {
namespace {

struct Fd {
  explicit Fd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

TEST(ShareLock, OpensOfOneFileMeetTheSharingTheOthersAskedFor) {
  testsupport::TempDir dir;
  const std::string file = dir.write("job.tesk", "110001+00000001 ");
  const struct {
    bool firstWriting;
    unsigned firstShare;
    bool secondWriting;
    unsigned secondShare;
    bool secondTaken;
  } cases[] = {
      {false, kShareRead, false, kShareRead, true},
      {false, kShareRead, true, 0, false},
      {false, 0, false, kShareRead, false},
      {true, 0, false, kShareRead, false},
      {true, 0, false, kShareRead | kShareWrite, true},
  };
  for (const auto& c : cases) {
    Fd first(file), second(file);
    ASSERT_TRUE(lockForSharing(first.fd, c.firstWriting, c.firstShare));
    EXPECT_EQ(lockForSharing(second.fd, c.secondWriting, c.secondShare), c.secondTaken)
        << c.firstWriting << c.firstShare << " then " << c.secondWriting << c.secondShare;
  }
}

// Devices are one node for the whole machine: two programs each writing to /dev/full (or a
// terminal) must not refuse each other for a share mode meant for documents.
TEST(ShareLock, DevicesAreNeverLocked) {
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/null"));
  Fd first("/dev/null"), second("/dev/null");
  ASSERT_GE(first.fd, 0);
  EXPECT_TRUE(lockForSharing(first.fd, true, 0));
  EXPECT_TRUE(lockForSharing(second.fd, true, 0));
}

}  // namespace
}  // namespace platform::fs
