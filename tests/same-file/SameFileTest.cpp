// The same file from every list: every surface of the suite that names a file, against the
// names a Chinese Windows machine leaves on a disk, each a file with contents of its own.
// What a surface reads or writes is the entry picked, every other file keeps its bytes, or
// the surface refuses naming the picked file; what the user reads names files by drive paths.

#include "tests/same-file/SameFileRow.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/ShownName.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace samefile {
namespace {

const char* describe(Act act) {
  switch (act) {
    case Act::Read: return "read";
    case Act::Wrote: return "wrote";
    case Act::Deleted: return "deleted";
    case Act::Renamed: return "renamed";
    case Act::Refused: return "refused";
  }
  return "";
}

// The last part of a name as the user reads it, the way a refusal names it.
std::string shownLastPart(const Zoo& zoo, const std::string& name) {
  const std::string relative = zoo.relative(name);
  return platform::text::shownName(relative.substr(relative.rfind('/') + 1));
}

void check(const Row& row, const std::string& name) {
  testsupport::TempDir dir;
  const std::vector<std::string> lone = loneNames();
  const bool withLoneNames = std::any_of(row.names.begin(), row.names.end(), [&lone](const std::string& picked) {
    return std::find(lone.begin(), lone.end(), picked) != lone.end();
  });
  const Zoo zoo(dir.path() + "/zoo", row.extension, row.content, withLoneNames);
  platform::fs::ScopedDrive drive('T', zoo.folder());
  const std::map<std::string, Zoo::Kept> before = zoo.files();
  const std::string picked = zoo.relative(name);
  const bool refuses = row.refuses && row.refuses(name);

  platform::prompt::ScriptedPrompt prompt;
  for (const platform::prompt::Answer answer : row.answers) prompt.queue(answer);
  Outcome outcome = row.run(zoo, name);
  if (outcome.act == Act::Refused && outcome.refusal.empty())
    for (const platform::prompt::Message& message : prompt.shown()) outcome.refusal += message.text + "\n";
  const std::map<std::string, Zoo::Kept> after = zoo.files();

  // What the user read names no file by this machine's path.
  for (const platform::prompt::Message& message : prompt.shown()) {
    EXPECT_EQ(message.text.find(dir.path()), std::string::npos) << "a machine path shown: " << message.text;
    EXPECT_EQ(message.caption.find(dir.path()), std::string::npos) << "a machine path shown: " << message.caption;
  }
  if (!outcome.refusal.empty())
    EXPECT_EQ(outcome.refusal.find(dir.path()), std::string::npos) << "a machine path shown: " << outcome.refusal;

  const Act expected = refuses ? Act::Refused : row.act;
  EXPECT_EQ(describe(outcome.act), std::string(describe(expected))) << outcome.refusal;
  if (outcome.act == Act::Refused && expected == Act::Refused)
    EXPECT_NE(outcome.refusal.find(shownLastPart(zoo, name)), std::string::npos)
        << "the refusal does not name " << shownLastPart(zoo, name) << ": " << outcome.refusal;
  if (outcome.act == Act::Read) EXPECT_EQ(outcome.seen, zoo.bytesOf(name)) << "another file was read";

  // Every other file keeps its bytes and its inode; the picked one as the act says.
  for (const auto& [relative, kept] : before) {
    SCOPED_TRACE(relative);
    const auto now = after.find(relative);
    const bool isPicked = relative == picked;
    if (isPicked && outcome.act == Act::Deleted) {
      EXPECT_EQ(now, after.end()) << "the picked file is still there";
      continue;
    }
    if (isPicked && outcome.act == Act::Renamed) {
      EXPECT_EQ(now, after.end()) << "the picked file still stands at its name";
      const auto moved = after.find(outcome.renamedTo);
      ASSERT_NE(moved, after.end()) << "nothing at " << outcome.renamedTo;
      EXPECT_EQ(moved->second.inode, kept.inode) << "another file was renamed";
      continue;
    }
    ASSERT_NE(now, after.end()) << "a file went";
    if (isPicked && outcome.act == Act::Wrote) {
      EXPECT_NE(now->second.bytes, kept.bytes) << "the picked file was not written";
      continue;
    }
    EXPECT_EQ(now->second.bytes, kept.bytes) << "a file that was not picked changed";
  }
}

// The rows of this program, made once: each case is one row tried with one name, so that a
// program of many rows runs in shards (terrak_test's SHARDS).
const std::vector<Row>& rows() {
  static const std::vector<Row> made = rowsUnderTest();
  return made;
}

struct Case {
  std::size_t row = 0;
  std::string name;
  std::size_t nameIndex = 0;
};

std::vector<Case> cases() {
  std::vector<Case> made;
  for (std::size_t row = 0; row < rows().size(); ++row) {
    const std::vector<std::string> names = rows()[row].names.empty() ? allNames() : rows()[row].names;
    for (std::size_t index = 0; index < names.size(); ++index) made.push_back(Case{row, names[index], index});
  }
  return made;
}

// A case as a failure names it: its row and name are in its trace.
void PrintTo(const Case& picked, std::ostream* out) { *out << "row " << picked.row << ", name " << picked.nameIndex; }

class SameFileFromEveryList : public ::testing::TestWithParam<Case> {};

TEST_P(SameFileFromEveryList, EachSurfaceActsOnTheEntryPickedOrRefusesItWithItsReason) {
  testsupport::ScopedRegistry registry;
  const Row& row = rows()[GetParam().row];
  const std::string& name = GetParam().name;
  SCOPED_TRACE(row.surface + ", picking " + platform::text::shownName(name + row.extension));
  check(row, name);
}

INSTANTIATE_TEST_SUITE_P(Rows, SameFileFromEveryList, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "row" + std::to_string(info.param.row) + "_name" +
                                  std::to_string(info.param.nameIndex);
                         });

}  // namespace
}  // namespace samefile
