/*
 * Checks opening files by access, creation and sharing mode, exact reads and writes, and the test
 * for an existing name. The tests work on real entries, most of them in a temporary folder.
 * ScopedFileHandle holds the opens that should succeed for the rest of its scope, while opens that
 * should be refused are compared with kInvalidFileHandle directly. A handle still held affects the
 * next open of the same file, so the order and scope of the handles is part of what is tested. For
 * a refused FIFO, device or folder the value left in errno counts as well as the handle.
 */
#include "coordinate-editor/points/FileAccess.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace mirel {
namespace {

TEST(FileAccess, ReadsMoveEveryByteOrFail) {
  testsupport::TempDir dir;
  const std::string path = dir.write("data.bin", "0123456789");
  ScopedFileHandle file(OpenFileHandle(path, kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead));
  ASSERT_TRUE(file.valid());
  EXPECT_EQ(FileSizeOf(file.get()), 10u);

  char buffer[16] = {};
  // From offset 6 of ten bytes four are left, so the read of six falls short.
  ASSERT_TRUE(SeekTo(file.get(), 6));
  // Four bytes arrive, but six were asked for.
  EXPECT_FALSE(ReadExactly(file.get(), buffer, 6));
  // A short read reports failure but still leaves the bytes that did arrive at the front of the
  // buffer. The handle stays usable: the next seek and read on it succeed.
  EXPECT_EQ(std::string(buffer, 4), "6789");
  ASSERT_TRUE(SeekTo(file.get(), 2));
  EXPECT_TRUE(ReadExactly(file.get(), buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "234");
}

TEST(FileAccess, CreateAlwaysReplacesAndWritesExactly) {
  testsupport::TempDir dir;
  const std::string path = dir.write("out.txt", "old and longer contents");
  {
    // The inner block closes the handle before the file is read back.
    ScopedFileHandle file(
        OpenFileHandle(path, kAccessWrite, FileCreation::CreateAlways, kAttributeNormal, kShareRead));
    ASSERT_TRUE(file.valid());
    EXPECT_TRUE(WriteExactly(file.get(), "new", 3));
  }
  EXPECT_EQ(dir.read("out.txt"), "new");
  EXPECT_EQ(OpenFileHandle(dir.file("none.txt"), kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead),
            kInvalidFileHandle);
}

TEST(FileAccess, SharingModesKeepWritersAndExclusiveReadersApart) {
  testsupport::TempDir dir;
  const std::string path = dir.write("shared.txt", "contents");
  // Returns the bare handle: the caller wraps one it expects to be valid, and a refused open
  // leaves nothing to close.
  const auto open = [&](unsigned access, unsigned share) {
    return OpenFileHandle(path, access, FileCreation::OpenExisting, kAttributeNormal, share);
  };
  ScopedFileHandle reader(open(kAccessRead, kShareRead));
  ASSERT_TRUE(reader.valid());
  ScopedFileHandle secondReader(open(kAccessRead, kShareRead));
  EXPECT_TRUE(secondReader.valid());
  // Neither a writer nor a reader that shares nothing gets in while the readers hold it.
  EXPECT_EQ(open(kAccessWrite, kShareRead), kInvalidFileHandle);
  EXPECT_EQ(open(kAccessRead, kShareNone), kInvalidFileHandle);
  // A refused truncating open leaves the file as it was.
  EXPECT_EQ(OpenFileHandle(path, kAccessWrite, FileCreation::CreateAlways, kAttributeNormal, kShareRead),
            kInvalidFileHandle);
  EXPECT_EQ(dir.read("shared.txt"), "contents");
}

TEST(FileAccess, FoldersAreNotOpenedAsFiles) {
  testsupport::TempDir dir;
  dir.write("sub/inner.txt", "x");
  for (const unsigned share : {kShareRead, kShareNone})
    EXPECT_EQ(OpenFileHandle(dir.file("sub"), kAccessRead, FileCreation::OpenExisting, kAttributeNormal, share),
              kInvalidFileHandle);
}

TEST(FileAccess, OnlyRegularFilesAreOpenedForReading) {
  // A FIFO nobody writes to would block the editor for ever in its open.
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
  testsupport::TempDir dir;
  const std::string paths[] = {testsupport::makeFifo(dir.file("pipe.tesk")), "/dev/zero"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Cleared on each turn so that EINVAL can only come from this path's open, not from the turn
    // before.
    errno = 0;
    EXPECT_EQ(OpenFileHandle(path, kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead),
              kInvalidFileHandle);
    EXPECT_EQ(errno, EINVAL);
  }
  errno = 0;
  dir.write("sub/inner.txt", "x");
  EXPECT_EQ(OpenFileHandle(dir.file("sub"), kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead),
            kInvalidFileHandle);
  EXPECT_EQ(errno, EISDIR);
}

TEST(FileAccess, PathExistsTestsTheLiteralName) {
  testsupport::TempDir dir;
  dir.write("job.tesk", "x");
  dir.write("sub/inner.txt", "x");
  dir.write("odd*name?.tesk", "x");
  dir.write("a/b.tesk", "x");
  dir.write("c\\d.tesk", "x");
  // The wildcard rows would match job.tesk if the name were taken as a pattern, so they must come
  // out false, while a file really named with '*' and '?' is found.
  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {dir.file("job.tesk"), true},        {dir.file("sub"), true},
      {dir.file("missing.tesk"), false},   {"", false},
      {dir.file("*.tesk"), false},         {dir.file("job.tes?"), false},
      {dir.file("odd*name?.tesk"), true},
      // A '\' is a byte of a name: these name one entry each, never a file in a folder.
      {dir.path() + "\\sub\\inner.txt", false}, {dir.file("a\\b.tesk"), false},
      {dir.file("c\\d.tesk"), true},     {dir.file("c/d.tesk"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(PathExists(c.path), c.exists) << c.path;
}

}  // namespace
}  // namespace mirel
