// A whole file read or written runs as the host runs long work (the program: off the
// window's thread with a progress and Cancel): a read the user cancels keeps none of the
// file's points and names no file, a write the user cancels leaves the file as it was, and
// neither says anything.
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "PointFileFixtures.h"
#include "TeskFixtures.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::makePoint;
using testing_points::readBytes;
using testing_points::ScriptedHost;

// A host whose user cancels every long work once it has started: the work sees the stop at
// its first step.
class CancellingHost : public ScriptedHost {
 public:
  bool runLong(const std::string& label, const std::function<void(WorkSteps&)>& work) override {
    labels.push_back(label);
    LocalSteps steps;
    steps.stop();
    work(steps);
    return false;
  }
  std::vector<std::string> labels;
};

std::vector<PointRecord> somePoints() {
  std::vector<PointRecord> points;
  for (int i = 1; i <= 3000; ++i)
    points.push_back(makePoint("P" + std::to_string(i), kStatePositionHeight, 1000.0 + i, 2000.0 + i, 12.25));
  return points;
}

// The file of kind, written by a point file whose host runs long work at once.
std::string writtenFile(const testsupport::TempDir& dir, const std::string& name, int kind) {
  ScriptedHost host;
  CMirelPointFile file(&host);
  file.m_points = somePoints();
  const std::string path = dir.path() + "/" + name;
  EXPECT_EQ(file.SaveTo({path, kind}), 1) << name;
  return path;
}

struct LongWorkCase {
  const char* name;
  const char* file;
  int kind;
  bool write;
};

class PointFileLongWorkTest : public testing::TestWithParam<LongWorkCase> {
 protected:
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
};

TEST_P(PointFileLongWorkTest, ACancelledReadOrWriteLeavesTheOldStateAndSaysNothing) {
  const LongWorkCase& c = GetParam();
  const std::string path = writtenFile(dir_, c.file, c.kind);
  const std::string before = readBytes(path);
  CancellingHost host;
  CMirelPointFile file(&host);
  if (c.write) {
    file.m_points = {makePoint("Q1", kStatePositionHeight, 1.5, 2.5, 3.5)};
    EXPECT_EQ(file.SaveTo({path, c.kind}), 0);
    EXPECT_EQ(readBytes(path), before) << "the file as it was";
    EXPECT_EQ(host.labels, std::vector<std::string>{pointMessageText(kMessageWritingPoints)});
  } else {
    EXPECT_EQ(file.Open(path), 0);
    EXPECT_TRUE(file.m_points.empty()) << "none of the file's points";
    EXPECT_EQ(host.labels, std::vector<std::string>{pointMessageText(kMessageReadingPoints)});
  }
  EXPECT_TRUE(file.m_szFileName.empty()) << "the point file names no file";
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
}

INSTANTIATE_TEST_SUITE_P(Files, PointFileLongWorkTest,
                         testing::Values(LongWorkCase{"OpenTesk16", "points.tesk", kKindTesk16, false},
                                         LongWorkCase{"OpenIvra", "points.ivr", kKindIvra, false},
                                         LongWorkCase{"SaveTesk8", "saved.tesk", kKindTesk8, true},
                                         LongWorkCase{"SaveTesk16", "saved16.tesk", kKindTesk16, true},
                                         LongWorkCase{"SaveIvra", "saved.ivr", kKindIvra, true}),
                         [](const testing::TestParamInfo<LongWorkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirel
