// A point file that cannot be written says why on a line after the writer's own message: a
// full disk, a file another program holds. The old file keeps its bytes and nothing is left
// beside it. Each writer of the point files: Tesk, Ivra and the ASCII export.
#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "PointFileFixtures.h"
#include "TeskFixtures.h"
#include "UserAsciiFixtures.h"

#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::makePoint;

// FullDisk saves into a small file system that has been filled up; HeldByAnotherProgram saves over
// a file that is being held.
enum class Condition { FullDisk, HeldByAnotherProgram };

struct WriteFailureCase {
  const char* name;
  int kind;  // 1 Ivra, 3 Tesk-16, 4 ASCII
  Condition condition;
  PointMessage message;
  const char* reason;  // what the file system says, on the line after the message
};

class WriteFailure : public testing::TestWithParam<WriteFailureCase> {
 protected:
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
  testing_points::ScriptedHost host_;
  testing_points::ScriptedAsciiPort port_;
};

// One body serves all writers: it sets up the condition, saves over an existing file, then checks
// the message, the old bytes and the folder.
TEST_P(WriteFailure, SaysWhyAfterTheWritersMessageAndKeepsTheOldFile) {
  const WriteFailureCase& c = GetParam();
  const std::string folder = dir_.path() + "/测量";
  std::optional<testsupport::SmallTmpfs> tmpfs;
  if (c.condition == Condition::FullDisk) {
    // The file system has to be in place before the old file is written, so that this file lies on
    // the disk that fills up. As a local it is also gone before dir_ is destroyed.
    tmpfs.emplace(folder, "size=64k");
    if (!tmpfs->mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs->why();
  }
  std::filesystem::create_directories(folder);
  const std::string path = dir_.write("测量/点.dat", "the old points");
  std::optional<platform::fs::testing::HeldByAnotherProgram> held;
  // Only after the old file is written, which would otherwise find no room itself.
  if (tmpfs) tmpfs->fill();
  if (c.condition == Condition::HeldByAnotherProgram) {
    held.emplace(path);
    // Without a real hold the save could succeed, and the failure would look like the writer's.
    ASSERT_TRUE(held->holds());
  }
  CMirelPointFile file(&host_);
  file.m_points = {makePoint("P1", kStatePositionHeight, 2000.5, 1000.125, 12.25, "BAUM")};
  AsciiExportSettings settings;
  // Without a choice the port's sheet returns false, as if cancelled, and the export would not get
  // as far as writing.
  port_.sheetChoice = settings;
  const int written = c.kind == kKindUserAscii ? file.ExportAscii(path, port_) : file.SaveAsFormat(path, c.kind);
  // Ends the hold before the file is read back; on a full disk there is none and this does
  // nothing.
  held.reset();
  EXPECT_EQ(written, 0);
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{static_cast<unsigned>(c.message)});
  const std::string text = prompt_.shown().front().text;
  const std::string own = pointMessageText(c.message) + "\n";
  // rfind with position 0 matches only at the start, so the text must begin with the writer's own
  // message and a line break. The searches below start after it, so a path or reason within that
  // message would not count.
  ASSERT_EQ(text.rfind(own, 0), 0u) << text;
  EXPECT_NE(text.find(path, own.size()), std::string::npos) << "the reason names the file: " << text;
  EXPECT_NE(text.find(c.reason, own.size()), std::string::npos) << text;
  EXPECT_EQ(dir_.read("测量/点.dat"), "the old points");
  std::vector<std::string> left;
  // The files that filled the disk are passed over by their prefix; a leftover temporary file
  // would show up here.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("filler", 0) != 0) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"点.dat"}) << "nothing half-written is left beside it";
}

// Each of the three writers meets both conditions. Tesk and Ivra have a message of their own,
// while the ASCII export uses the one for a file that cannot be created.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteFailure,
    testing::Values(
        WriteFailureCase{"TeskOnAFullDisk", kKindTesk16, Condition::FullDisk, kMessageTeskNotSaved, "No space left on device"},
        WriteFailureCase{"TeskHeldByAnotherProgram", kKindTesk16, Condition::HeldByAnotherProgram, kMessageTeskNotSaved,
                         "open in another program"},
        WriteFailureCase{"IvraOnAFullDisk", kKindIvra, Condition::FullDisk, kMessageIvraNotSaved, "No space left on device"},
        WriteFailureCase{"IvraHeldByAnotherProgram", kKindIvra, Condition::HeldByAnotherProgram, kMessageIvraNotSaved,
                         "open in another program"},
        WriteFailureCase{"AsciiOnAFullDisk", kKindUserAscii, Condition::FullDisk, kMessageFileCannotBeCreated,
                         "No space left on device"},
        WriteFailureCase{"AsciiHeldByAnotherProgram", kKindUserAscii, Condition::HeldByAnotherProgram,
                         kMessageFileCannotBeCreated, "open in another program"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirel
