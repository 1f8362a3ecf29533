// A native path is bytes: only '/' separates, and "a\b.tesk" is one file of its folder. Every
// writer of platform/fs writes the file so named, beside a folder "a" holding "b.tesk", which
// keeps its bytes; none turns the backslash into a separator on the way (its checks on one
// file, its rename onto the other).

#include "platform/fs/AppendFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/MoveFile.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace platform::fs {
namespace {

// One writer putting "NEW" at path (the source of a copy or a move holds "NEW" at source).
struct Writer {
  const char* name;
  std::function<bool(const std::string& path, const std::string& source)> write;
};

bool throughCreateFile(const std::string& path, unsigned disposition) {
  const int fd = createFile(path, kGenericWrite, disposition, 0);
  if (fd < 0) return false;
  const bool written = writeExactly(fd, "NEW", 3);
  return closeFile(fd) && written;
}

TEST(NativeName, EveryWriterTakesABackslashAsAByteOfTheName) {
  const Writer writers[] = {
      {"createFile, create always", [](const std::string& path, const std::string&) {
         return throughCreateFile(path, kCreateAlways);
       }},
      {"createFile, truncate existing", [](const std::string& path, const std::string&) {
         return throughCreateFile(path, kTruncateExisting);
       }},
      {"ReplacementFile", [](const std::string& path, const std::string&) {
         ReplacementFile file(path, intoFolder(readsNothing()));
         const int fd = file.create(O_WRONLY);
         if (fd < 0) return false;
         const bool written = writeExactly(fd, "NEW", 3);
         ::close(fd);
         return written && file.commit();
       }},
      {"atomicSave", [](const std::string& path, const std::string&) {
         return static_cast<bool>(atomicSave(path, "NEW", userDocument(readsNothing())));
       }},
      {"copyFile", [](const std::string& path, const std::string& source) {
         return static_cast<bool>(copyFile(source, path, intoFolder(readsNothing())));
       }},
      {"moveFile", [](const std::string& path, const std::string& source) {
         return static_cast<bool>(moveFile(source, path, ExistingTarget::Replace));
       }},
      {"AppendFile", [](const std::string& path, const std::string&) {
         AppendFile file(path, appendingTo(readsNothing()));
         return file.write("NEW") && file.commit();
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    testsupport::TempDir dir;
    const std::string named = dir.write("a\\b.tesk", "");
    dir.write("a/b.tesk", "IN THE FOLDER");
    const std::string source = dir.write("src/new.tesk", "NEW");
    EXPECT_TRUE(writer.write(named, source)) << std::strerror(errno);
    EXPECT_EQ(dir.read("a\\b.tesk"), "NEW");
    EXPECT_EQ(dir.read("a/b.tesk"), "IN THE FOLDER") << "the file in the folder a was written";
  }
}

}  // namespace
}  // namespace platform::fs
