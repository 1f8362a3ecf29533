#include "platform/fs/OpenFiles.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/fs/tests/ReplacementWriters.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::fs {
namespace {

using testing::kReplacementWriters;
using Writer = testing::ReplacementWriter;

struct Kind {
  const char* what;
  std::function<ReplaceRules()> rules;
};

const Kind kKinds[] = {
    {"the user's document", [] { return userDocument({}); }},
    {"output into a folder", [] { return intoFolder({}); }},
};

void expectRefused(const Result& written, const std::string& target, const char* reason) {
  ASSERT_FALSE(written);
  EXPECT_NE(written.error.find(target), std::string::npos) << written.error;
  EXPECT_NE(written.error.find(reason), std::string::npos) << written.error;
  EXPECT_EQ(written.code, EBUSY);
}

TEST(OpenFiles, AFileThisProgramHoldsOpenIsReplacedByNoWriterUntilItIsClosed) {
  for (const Writer& writer : kReplacementWriters) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(writer.what) + ", " + kind.what);
      testsupport::TempDir dir;
      const std::string target = dir.write("数据/r90.mdt", "field data");
      std::optional<OpenFile> hold(std::in_place, target);
      ASSERT_TRUE(hold->holds());
      expectRefused(writer.write(target, kind.rules()), target, "it is open in this program");
      EXPECT_EQ(dir.read("数据/r90.mdt"), "field data");
      hold.reset();
      ASSERT_TRUE(writer.write(target, kind.rules()));
      EXPECT_EQ(dir.read("数据/r90.mdt"), "new");
    }
  }
}

TEST(OpenFiles, ALinkToAFileThisProgramHoldsOpenIsNeverWrittenThrough) {
  for (const Writer& writer : kReplacementWriters) {
    SCOPED_TRACE(writer.what);
    testsupport::TempDir dir;
    const std::string held = dir.write("r90.mdt", "field data");
    const std::string link = dir.file("report.pdf");
    ASSERT_EQ(::symlink(held.c_str(), link.c_str()), 0);
    const OpenFile hold(held);
    const Result asDocument = writer.write(link, userDocument({}));
    EXPECT_FALSE(asDocument);
    EXPECT_NE(asDocument.error.find(link), std::string::npos) << asDocument.error;
    const Result intoTheFolder = writer.write(link, intoFolder({}));
    EXPECT_FALSE(intoTheFolder);
    EXPECT_NE(intoTheFolder.error.find("it is a link to a file open in this program"), std::string::npos)
        << intoTheFolder.error;
    EXPECT_EQ(dir.read("r90.mdt"), "field data");
  }
}

TEST(OpenFiles, AFileAnotherProgramHoldsOpenIsRefusedNamingIt) {
  for (const Writer& writer : kReplacementWriters) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(writer.what) + ", " + kind.what);
      testsupport::TempDir dir;
      const std::string target = dir.write("道路.crf", "code list");
      {
        const testing::HeldByAnotherProgram other(target);
        ASSERT_TRUE(other.holds());
        expectRefused(writer.write(target, kind.rules()), target, "it is open in another program");
        EXPECT_EQ(dir.read("道路.crf"), "code list");
      }
      ASSERT_TRUE(writer.write(target, kind.rules()));
      EXPECT_EQ(dir.read("道路.crf"), "new");
    }
  }
}

// A writer of the Windows layers locks the file it replaces itself; locks of this program's own
// are no other program.
TEST(OpenFiles, ALockThisProgramHoldsOnTheTargetIsNoOtherProgram) {
  testsupport::TempDir dir;
  const std::string target = dir.write("CONFIG1.TLF", "old");
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(atomicSave(target, "new", intoFolder({})));
  ::close(fd);
  EXPECT_EQ(dir.read("CONFIG1.TLF"), "new");
}

TEST(OpenFiles, OnlyARegularFileIsHeld) {
  testsupport::TempDir dir;
  EXPECT_FALSE(OpenFile(dir.path()).holds());
  EXPECT_FALSE(OpenFile(dir.file("missing.frt")).holds());
  EXPECT_TRUE(OpenFile(dir.write("fix.frt", "format")).holds());
}

}  // namespace
}  // namespace platform::fs
