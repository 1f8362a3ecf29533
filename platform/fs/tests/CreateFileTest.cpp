#include "platform/fs/CreateFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::fs {
namespace {

constexpr unsigned kReadWrite = kGenericRead | kGenericWrite;

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Create-always and truncate-existing on an old file: the new bytes take its place when the
// descriptor is closed, never before; a hard link to the old file keeps the old bytes, as a
// reader that opened it before does.
TEST(CreateFile, AnOldFileIsReplacedWhenTheNewOneIsClosedAndNeverEmptiedInPlace) {
  for (const unsigned disposition : {kCreateAlways, kTruncateExisting}) {
    SCOPED_TRACE(disposition);
    testsupport::TempDir dir;
    const std::string path = dir.write("测量.tesk", "old bytes");
    ASSERT_EQ(::link(path.c_str(), dir.file("link.tesk").c_str()), 0);
    const int fd = createFile(path, kReadWrite, disposition, 0);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    struct stat opened {};
    ASSERT_EQ(::fstat(fd, &opened), 0);
    EXPECT_EQ(opened.st_size, 0) << "the new file starts empty";
    ASSERT_TRUE(writeExactly(fd, "new", 3));
    EXPECT_EQ(dir.read("测量.tesk"), "old bytes") << "replaced before it was closed";
    EXPECT_TRUE(closeFile(fd)) << std::strerror(errno);
    EXPECT_EQ(dir.read("测量.tesk"), "new");
    EXPECT_EQ(dir.read("link.tesk"), "old bytes") << "a hard link was emptied";
    EXPECT_NE(inodeOf(path), inodeOf(dir.file("link.tesk")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "a file was left beside it";
  }
}

// A write that fails (here: beyond the file-size limit, as on a full disk) spoils the new
// file: its close keeps the old file byte for byte and says so, with the write's error.
TEST(CreateFile, AFailedWriteKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("big.tesk", "old bytes");
  const int fd = createFile(path, kGenericWrite, kCreateAlways, 0);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  {
    testsupport::FileSizeLimit full(4096);
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(writeExactly(fd, std::string(10000, 'n').data(), 10000));
  }
  EXPECT_FALSE(closeFile(fd));
  EXPECT_EQ(errno, EFBIG) << "the close answers the write's own error";
  EXPECT_EQ(dir.read("big.tesk"), "old bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a file was left beside it";
}

// A file held by another open that forbids writing it, by this program or by another
// program of the suite, is refused: nothing is made and the old file keeps its bytes.
TEST(CreateFile, AHeldFileIsRefusedAndKeepsItsBytes) {
  enum class Holder { EarlierOpenWithoutSharing, ThisProgram, AnotherProgram };
  for (const Holder holder : {Holder::EarlierOpenWithoutSharing, Holder::ThisProgram, Holder::AnotherProgram}) {
    SCOPED_TRACE(static_cast<int>(holder));
    testsupport::TempDir dir;
    const std::string path = dir.write("held.tesk", "held");
    int earlier = -1;
    std::optional<OpenFile> here;
    std::optional<testing::HeldByAnotherProgram> there;
    switch (holder) {
      case Holder::EarlierOpenWithoutSharing: earlier = createFile(path, kGenericWrite, kOpenExisting, 0); break;
      case Holder::ThisProgram: here.emplace(path); break;
      case Holder::AnotherProgram: there.emplace(path); break;
    }
    for (const unsigned disposition : {kCreateAlways, kTruncateExisting}) {
      errno = 0;
      const int fd = createFile(path, kReadWrite, disposition, kShareRead | kShareWrite);
      const int error = errno;
      EXPECT_EQ(fd, -1);
      EXPECT_TRUE(error == EBUSY || error == EWOULDBLOCK) << std::strerror(error);
      if (fd >= 0) closeFile(fd);
    }
    if (earlier >= 0) closeFile(earlier);
    EXPECT_EQ(dir.read("held.tesk"), "held");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// Until it is closed, the new file's sharing holds the old one: a second open that the first
// one's sharing refuses is refused.
TEST(CreateFile, ThePendingReplacementKeepsItsSharing) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "old");
  const int first = createFile(path, kGenericWrite, kCreateAlways, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(createFile(path, kGenericRead, kOpenExisting, kShareRead), -1);
  ASSERT_TRUE(closeFile(first));
  const int after = createFile(path, kGenericRead, kOpenExisting, kShareRead);
  EXPECT_GE(after, 0);
  closeFile(after);
}

// While a replacement's descriptor is open, no other program may lock the old file, whatever
// the sharing asked for (Windows would refuse the other program's open: this one writes): a
// lock taken meanwhile would refuse the replacement at the close, and the bytes written
// would be lost. The close puts them in place.
TEST(CreateFile, NoOtherProgramLocksTheOldFileWhileItsReplacementIsOpen) {
  for (const unsigned shareMode : {0u, kShareRead, kShareWrite, kShareRead | kShareWrite}) {
    for (const unsigned disposition : {kCreateAlways, kTruncateExisting}) {
      SCOPED_TRACE("share " + std::to_string(shareMode) + ", disposition " + std::to_string(disposition));
      testsupport::TempDir dir;
      const std::string path = dir.write("测量.tesk", "old bytes");
      const int fd = createFile(path, kReadWrite, disposition, shareMode);
      ASSERT_GE(fd, 0) << std::strerror(errno);
      ASSERT_TRUE(writeExactly(fd, "new", 3));
      {
        const testing::HeldByAnotherProgram there(path);
        EXPECT_FALSE(there.holds()) << "another program locked the file being replaced";
      }
      EXPECT_TRUE(closeFile(fd)) << std::strerror(errno);
      EXPECT_EQ(dir.read("测量.tesk"), "new");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a file was left beside it";
    }
  }
}

// Two opens of one program that both let others write may both empty the file, as on
// Windows: the one closed last gives the file its bytes.
TEST(CreateFile, TwoReplacementsThatLetOthersWriteOpenInOneProgram) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "old");
  const int first = createFile(path, kGenericWrite, kCreateAlways, kShareRead | kShareWrite);
  ASSERT_GE(first, 0) << std::strerror(errno);
  const int second = createFile(path, kGenericWrite, kCreateAlways, kShareRead | kShareWrite);
  ASSERT_GE(second, 0) << std::strerror(errno);
  ASSERT_TRUE(writeExactly(first, "first", 5));
  ASSERT_TRUE(writeExactly(second, "second", 6));
  EXPECT_TRUE(closeFile(first)) << std::strerror(errno);
  EXPECT_TRUE(closeFile(second)) << std::strerror(errno);
  EXPECT_EQ(dir.read("job.tesk"), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a file was left beside it";
}

// A writer that dies while it holds a create-always handle leaves the new file beside the old
// one; the next replacement in that folder (another create-always, or the user's ordinary
// save) removes it, so it does not stay beside the user's files for good. A writer that still
// runs keeps its file, and its close puts it in place.
TEST(CreateFile, APartFileOfADeadWriterGoesWithTheNextReplacementInItsFolder) {
  struct NextWriter {
    const char* name;
    std::function<bool(const std::string& path)> write;
  };
  const NextWriter nextWriters[] = {
      {"createFile", [](const std::string& path) {
         const int fd = createFile(path, kGenericWrite, kCreateAlways, 0);
         return fd >= 0 && closeFile(fd);
       }},
      {"atomicSave", [](const std::string& path) {
         return static_cast<bool>(atomicSave(path, "", userDocument(readsNothing())));
       }},
  };
  for (const NextWriter& next : nextWriters) {
    SCOPED_TRACE(next.name);
    testsupport::TempDir dir;
    dir.write("killed.tesk", "old bytes");
    dir.write("running.tesk", "old bytes");
    dir.write("mine.tesk", "old bytes");
    // A writer in a process of its own: opens, writes, and either dies there or waits until
    // told to close.
    const auto writer = [&dir](const char* name, bool dies, int ready, int go) {
      const int fd = createFile(dir.file(name), kGenericWrite, kCreateAlways, 0);
      const bool written = fd >= 0 && writeExactly(fd, "new", 3);
      char answer = written ? 'y' : 'n';
      if (::write(ready, &answer, 1) != 1 || dies) ::_exit(written ? 0 : 1);
      if (::read(go, &answer, 1) != 1) ::_exit(2);
      ::_exit(closeFile(fd) ? 0 : 3);
    };
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t killed = ::fork();
    if (killed == 0) writer("killed.tesk", true, ready[1], go[0]);
    const pid_t running = ::fork();
    if (running == 0) writer("running.tesk", false, ready[1], go[0]);
    char answer[2] = {};
    ASSERT_EQ(::read(ready[0], answer, 1), 1);
    ASSERT_EQ(::read(ready[0], answer + 1, 1), 1);
    EXPECT_EQ(std::string(answer, 2), "yy");
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5) << "no file of a writer beside";

    EXPECT_TRUE(next.write(dir.file("mine.tesk"))) << std::strerror(errno);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the running writer lost its file";
    for (const int end : {ready[0], ready[1], go[0], go[1]}) ::close(end);
    EXPECT_EQ(dir.read("killed.tesk"), "old bytes");
    EXPECT_EQ(dir.read("running.tesk"), "new");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"killed.tesk", "mine.tesk", "running.tesk"}));
  }
}

// A link at the name is followed: the file it names is replaced, the link stays.
TEST(CreateFile, ALinkAtTheNameReplacesTheFileItNames) {
  testsupport::TempDir dir;
  const std::string named = dir.write("kept/job.tesk", "old");
  ASSERT_EQ(::symlink(named.c_str(), dir.file("job.tesk").c_str()), 0);
  const int fd = createFile(dir.file("job.tesk"), kGenericWrite, kCreateAlways, 0);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_TRUE(writeExactly(fd, "new", 3));
  ASSERT_TRUE(closeFile(fd));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("job.tesk")));
  EXPECT_EQ(dir.read("kept/job.tesk"), "new");
}

// A descriptor number that was closed another way and opened again for another file is no
// replacement: closing it puts nothing in place.
TEST(CreateFile, ADescriptorClosedAnotherWayReplacesNothing) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "old");
  const int fd = createFile(path, kGenericWrite, kCreateAlways, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::close(fd), 0);
  const std::string other = dir.write("other.tesk", "other");
  const int reused = createFile(other, kGenericRead, kOpenExisting, kShareRead | kShareWrite);
  ASSERT_GE(reused, 0);
  EXPECT_TRUE(closeFile(reused));
  EXPECT_EQ(dir.read("job.tesk"), "old");
  EXPECT_EQ(dir.read("other.tesk"), "other");
}

}  // namespace
}  // namespace platform::fs
