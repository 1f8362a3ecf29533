/*
 * Runs the file-handle functions on real files in a temporary folder that the fixture maps as
 * drive D. Files are opened by drive path, while their state is prepared and checked by native
 * path, so the mapping is exercised as well. Most tests walk a table of cases, and SCOPED_TRACE
 * names the case that failed. The cases cover what each disposition does to a present or missing
 * file, exact reads and writes, sizes beyond 32 bits, entries that are no plain files, and sharing
 * between two opens.
 */
#include "data-exchange/application/fileutil/FileHandles.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/ShareLock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileutil {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class FileHandlesTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Must stay after dir: members are built in order, so dir.path() is ready here, and destroyed in
  // reverse, so the mapping goes before the folder.
  platform::fs::ScopedDrive drive{'D', dir.path()};
};

TEST_F(FileHandlesTest, CreationDispositions) {
  struct Case {
    unsigned disposition;
    bool existsBefore;
    bool opened;
    bool existsAfter;
    const char* contentAfter;
  } cases[] = {
      {kCreateNew, false, true, true, ""},          {kCreateNew, true, false, true, "old"},
      {kCreateAlways, false, true, true, ""},       {kCreateAlways, true, true, true, ""},
      {kOpenExisting, false, false, false, ""},     {kOpenExisting, true, true, true, "old"},
      {kOpenAlways, false, true, true, ""},         {kOpenAlways, true, true, true, "old"},
      {kTruncateExisting, false, false, false, ""}, {kTruncateExisting, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.existsBefore ? " existing" : " missing"));
    const std::string native = dir.path() + "/测量.tesk";
    ::unlink(native.c_str());
    // The name was unlinked just before, so no case sees what the previous one left.
    if (c.existsBefore) dir.write("测量.tesk", "old");
    const FileHandle h = FileCreate("D:\\测量.tesk", kGenericRead | kGenericWrite, c.disposition, 0x80, 0);
    EXPECT_EQ(h != kInvalidHandle, c.opened);
    // Also reached with an invalid handle after a refused open; FileClose answers that with false,
    // as the next test checks.
    FileClose(h);
    EXPECT_EQ(exists(native), c.existsAfter);
    // Where no file is expected, the "" in the table is only a filler and is not compared.
    if (c.existsAfter) {
      EXPECT_EQ(dir.read("测量.tesk"), c.contentAfter);
    }
  }
  // 9 is none of the dispositions in the table, and Q is not a drive this fixture maps, so even
  // kCreateAlways must fail there.
  EXPECT_EQ(FileCreate("D:\\a.tesk", kGenericRead, 9, 0x80, 0), kInvalidHandle);
  EXPECT_EQ(FileCreate("Q:\\a.tesk", kGenericWrite, kCreateAlways, 0x80, 0), kInvalidHandle);
}

TEST_F(FileHandlesTest, ReadWriteSeekAndSizeMoveExactly) {
  const FileHandle h = FileCreate("D:\\点.frt", kGenericRead | kGenericWrite, kCreateAlways, 0x80, 0);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_TRUE(FileWrite(h, "ABCDEF", 6));
  EXPECT_EQ(FileGetSize(h), 6u);
  EXPECT_TRUE(FileSeek(h, 2));
  char buffer[8] = {};
  // Reads bytes 2 to 4 and leaves the position at 5, with only "F" behind it.
  EXPECT_TRUE(FileRead(h, buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "CDE");
  EXPECT_FALSE(FileRead(h, buffer, 5));  // one byte is left, not five
  EXPECT_FALSE(FileSeek(h, -1));
  // Sets the position anew after the failed read and seek, so that "G" lands at offset 6 and the
  // size becomes 7.
  EXPECT_TRUE(FileSeekToEnd(h));
  EXPECT_TRUE(FileWrite(h, "G", 1));
  EXPECT_EQ(FileGetSize(h), 7u);
  EXPECT_TRUE(FileClose(h));
  EXPECT_EQ(dir.read("点.frt"), "ABCDEFG");
  EXPECT_FALSE(FileClose(kInvalidHandle));
}

TEST_F(FileHandlesTest, SizeBeyondThirtyTwoBitsIsAFailureNotItsLowBits) {
  const FileHandle h = FileCreate("D:\\big.tesk", kGenericWrite, kCreateAlways, 0x80, 0);
  ASSERT_NE(h, kInvalidHandle);
  // The size is 2^32 + 5, so a result cut to 32 bits would read as a believable 5. The handle goes
  // straight to ftruncate, so it has to be a file descriptor.
  ASSERT_EQ(::ftruncate(h, 0x100000005LL), 0);  // sparse: takes no room
  EXPECT_EQ(FileGetSize(h), kInvalidFileSize);
  FileClose(h);
}

TEST_F(FileHandlesTest, AFifoOrAFolderIsRefusedWithoutWaiting) {
  // A plain open of a FIFO for reading waits for a writer; an implementation that did so would
  // hang this test instead of failing it.
  ASSERT_EQ(::mkfifo((dir.path() + "/pipe.tesk").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir.path() + "/folder.tesk").c_str(), 0700), 0);
  struct Case {
    const char* name;
    unsigned access;
    unsigned disposition;
    int error;
  } cases[] = {
      {"D:\\pipe.tesk", kGenericRead, kOpenExisting, EINVAL},
      {"D:\\pipe.tesk", kGenericRead | kGenericWrite, kOpenAlways, EINVAL},
      {"D:\\pipe.tesk", kGenericRead, kCreateAlways, EINVAL},
      {"D:\\pipe.tesk", kGenericWrite, kCreateNew, EEXIST},
      {"D:\\folder.tesk", kGenericRead, kOpenExisting, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that a value left by the previous case cannot pass for this one's error.
    errno = 0;
    EXPECT_EQ(FileCreate(c.name, c.access, c.disposition, 0x80, 0), kInvalidHandle);
    EXPECT_EQ(errno, c.error);
  }
  struct stat st {};
  ASSERT_EQ(::lstat((dir.path() + "/pipe.tesk").c_str(), &st), 0);
  // The pipe is still a pipe, so neither kCreateAlways nor kCreateNew put a regular file in its
  // place.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileHandlesTest, ShareModesOfAnEarlierOpenAreKept) {
  dir.write("job.tesk", "keep");
  struct Case {
    unsigned firstShare;
    unsigned secondAccess;
    unsigned secondDisposition;
    bool secondOpened;
  } cases[] = {
      {0, kGenericRead, kOpenExisting, false},
      {0, kGenericWrite, kCreateAlways, false},  // refused, and the file is not emptied
      {platform::fs::kShareWrite, kGenericWrite, kOpenExisting, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "share " << c.firstShare << " access " << c.secondAccess);
    const FileHandle first = FileCreate("D:\\job.tesk", kGenericWrite, kOpenExisting, 0x80, c.firstShare);
    ASSERT_NE(first, kInvalidHandle);
    // This open shares nothing itself, yet the last row expects it to succeed: what decides is the
    // share mode of the first handle, which is still open.
    const FileHandle second = FileCreate("D:\\job.tesk", c.secondAccess, c.secondDisposition, 0x80, 0);
    EXPECT_EQ(second != kInvalidHandle, c.secondOpened);
    FileClose(second);
    FileClose(first);
    // Read after both handles are closed. No case may change the content, which is why the file is
    // written once, before the loop.
    EXPECT_EQ(dir.read("job.tesk"), "keep");
  }
}

}  // namespace
}  // namespace fileutil
