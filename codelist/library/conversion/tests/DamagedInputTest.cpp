// Damaged interchange files and damaged or foreign databases: result 4 with an error file
// naming file and line, or 1; the existing target stays byte for byte as it was.

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "tools/testsupport/SpecialFiles.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace clc;

// A damaged text and the line on which its error listing must begin.
struct DamagedIvra {
  const char* name;
  std::string text;
  std::size_t line;
};

// Every case starts from the same good golden with a single damage, so the line reported can only
// come from that damage.
TEST(DamagedInput, DamagedInterchangeFilesGiveFourAndLeaveTheDatabase) {
  const std::string good = clctest::golden("sample-codelist.ivr");
  // Changes the first occurrence in a copy of the golden. The text sought must be there, or
  // replace throws on the position npos.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const DamagedIvra cases[] = {
      {"unknown field", replaced("BLOCK,10,23,24;", "BLOCK,10,23,25;"), 2},
      {"open quote", replaced("17,2,\"Trees\";", "17,2,\"Trees;"), 4},
      {"over-long text", replaced("\"Free text\"", "\"" + std::string(31, 'x') + "\""), 14},
      {"record outside its block", replaced("19,1,\"Oak\";", "21,1,\"Oak\";"), 6},
      {"truncated", good.substr(0, good.find("BLOCK,14") + 12), 11},
  };
  for (const DamagedIvra& c : cases) {
    testsupport::TempDir dir;
    // The listing names the source by its drive path.
    const platform::fs::ScopedDrive drive('T', dir.path());
    const std::string ivr = dir.write("坏.ivr", c.text);
    const std::string crf = dir.write("目标.crf", "the old database");
    const std::string errors = dir.file("坏.ivr.ERR");
    // The source goes in by its real path, yet the listing must show it by its drive path.
    EXPECT_EQ(ClcAnalyseIvraFile(ivr.c_str(), crf.c_str(), errors.c_str(), ClcCodelist), ClcIvraErrors) << c.name;
    EXPECT_EQ(dir.read("目标.crf"), "the old database") << c.name;
    const std::string listing = dir.read("坏.ivr.ERR");
    // The listing must start with the place of the error; for the unknown field that is
    // "T:\坏.ivr:2: ".
    EXPECT_EQ(listing.rfind("T:\\坏.ivr:" + std::to_string(c.line) + ": ", 0), 0u) << c.name << ": " << listing;
  }
}

// These failures give ClcFailed and not ClcIvraErrors: the records can be read, but the import
// cannot be completed.
TEST(DamagedInput, ImportsThatFailHalfWayLeaveTheDatabase) {
  testsupport::TempDir dir;
  // A well-formed file whose code names a layer it does not have: the import stops.
  std::string text = clctest::golden("sample-codelist.ivr");
  // Layer 2 becomes 9 and the rest of the record stays, so only the reference is broken.
  const std::string code = "21,1,\"BAUM\",\"\xCA\xF7\",110,2,5;";
  text.replace(text.find(code), code.size(), "21,1,\"BAUM\",\"\xCA\xF7\",110,9,5;");
  const std::string ivr = dir.write("layer.ivr", text);
  const std::string crf = dir.write("目标.crf", "the old database");
  EXPECT_EQ(ClcAnalyseIvraFile(ivr.c_str(), crf.c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(dir.read("目标.crf"), "the old database");
  // The same call with the points flag is turned down with its own result, ClcWrongData.
  EXPECT_EQ(ClcAnalyseIvraFile(ivr.c_str(), crf.c_str(), nullptr, ClcPoints), ClcWrongData);
  EXPECT_EQ(ClcAnalyseIvraFile(dir.file("missing.ivr").c_str(), crf.c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(dir.read("目标.crf"), "the old database");
}

// Four unusable sources (cut short, not a database, a FIFO, missing) go through both the record
// output and the interchange export.
TEST(DamagedInput, DamagedOrForeignDatabasesGiveOneAndLeaveTheTargets) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "whole.crf");
  const std::string whole = dir.read("whole.crf");
  // The first half of a real database: it begins as one should, but the rest is gone.
  dir.write("cut.crf", whole.substr(0, whole.size() / 2));
  dir.write("foreign.crf", clctest::golden("sample-codelist.ivr"));
  testsupport::makeFifo(dir.file("pipe.crf"));
  for (const char* name : {"cut.crf", "foreign.crf", "pipe.crf", "missing.crf"}) {
    const std::string crf = dir.file(name);
    // Written anew for each source, so every round starts from known targets.
    dir.write("out.tesk", "old tesk");
    dir.write("out.ivr", "old ivr");
    EXPECT_EQ(ClcWriteCodelistTesk(crf.c_str(), dir.file("out.tesk").c_str(), nullptr, ClcCodelist), ClcFailed) << name;
    // Asked for straight after each call, so that the reason belongs to that call and not to the
    // next one.
    EXPECT_EQ(ClcTakeFailureReason().rfind("cannot read " + crf + ": ", 0), 0u) << name;
    EXPECT_EQ(ClcExportCodelistIvra(crf.c_str(), dir.file("out.ivr").c_str(), nullptr, ClcCodelist), ClcFailed) << name;
    EXPECT_EQ(ClcTakeFailureReason().rfind("cannot read " + crf + ": ", 0), 0u) << name;
    EXPECT_EQ(dir.read("out.tesk"), "old tesk") << name;
    EXPECT_EQ(dir.read("out.ivr"), "old ivr") << name;
  }
}

// Replacing the FIFO by a finished file would destroy something another program may be using, so
// both the record output and the import must refuse such a target.
TEST(DamagedInput, TargetsThatAreNoRegularFilesAreNeverReplaced) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "list.crf");
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.tesk"));
  EXPECT_EQ(ClcWriteCodelistTesk(dir.file("list.crf").c_str(), fifo.c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(ClcTakeFailureReason(), "cannot write " + fifo + ": it is a FIFO, not a regular file");
  EXPECT_TRUE(testsupport::makeFifo(dir.file("pipe2.crf")).size() > 0);
  const std::string ivr = dir.write("l.ivr", clctest::golden("sample-codelist.ivr"));
  EXPECT_EQ(ClcAnalyseIvraFile(ivr.c_str(), dir.file("pipe2.crf").c_str(), nullptr, ClcCodelist), ClcFailed);
}

TEST(DamagedInput, AFullDiskLeavesTheOldTargets) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "list.crf");
  const std::string ivr = dir.write("list.ivr", clctest::golden("sample-codelist.ivr"));
  const std::string crf = dir.write("old.crf", "the old database");
  const std::string tesk = dir.write("old.tesk", "old tesk");
  // Stands in for the full disk: a write beyond 200 bytes fails with "File too large". It comes
  // after the files above, because the sample database and the golden could not be written under
  // it, and it stays in force until the test ends.
  testsupport::FileSizeLimit limit(200);
  ASSERT_TRUE(limit.ok());
  EXPECT_EQ(ClcAnalyseIvraFile(ivr.c_str(), crf.c_str(), nullptr, ClcCodelist), ClcFailed);
  // The reason names the target the caller gave, not a temporary file.
  EXPECT_EQ(ClcTakeFailureReason(), "cannot write " + crf + ": File too large");
  EXPECT_EQ(ClcWriteCodelistTesk(dir.file("list.crf").c_str(), tesk.c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(ClcTakeFailureReason(), "cannot write " + tesk + ": File too large");
  EXPECT_EQ(dir.read("old.crf"), "the old database");
  EXPECT_EQ(dir.read("old.tesk"), "old tesk");
}

}  // namespace
