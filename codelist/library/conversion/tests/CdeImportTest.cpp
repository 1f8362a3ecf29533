// Older code lists (.cde): rewritten as Tesk records, then read into a database.

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace clc;

// The two steps run as an import does, the second reading what the first wrote. Only the first
// reports cut values; the records it leaves already fit, so the second returns ClcOk.
TEST(CdeImport, OlderCodeListGivesTheGoldenTeskAndDatabase) {
  // A new database is dated with the current time, so the clock has to be fixed for the dump to
  // match the golden text.
  const clctest::FixedTime time;
  testsupport::TempDir dir;
  const std::string cde = dir.write("旧.cde", clctest::golden("sample.cde"));
  const std::string tesk = dir.file("旧.tesk");
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), tesk.c_str(), nullptr, ClcCodelist), ClcValuesCut);
  EXPECT_EQ(dir.read("旧.tesk"), clctest::golden("sample-cde.tesk"));
  const std::string crf = dir.file("旧.crf");
  EXPECT_EQ(ClcImportCdeCodelist(tesk.c_str(), crf.c_str(), nullptr, ClcCodelist), ClcOk);
  EXPECT_EQ(clctest::dump(crf), clctest::golden("sample-cde.dump"));
  EXPECT_TRUE(clctest::sqliteIntact(crf));
}

// A conversion whose target is its source (the same file under another name, or a link to
// it) is refused and keeps the source; a link to a file outside is replaced, never written.
TEST(CdeImport, AConversionNeverReplacesItsSourceNorWritesThroughALink) {
  testsupport::TempDir dir;
  const std::string sample = clctest::golden("sample.cde");
  const std::string cde = dir.write("旧.cde", sample);
  // The hard link shares the file's inode, so comparing paths would not show that this target is
  // the source; the symbolic link below tests the same through a name that leads to it.
  ASSERT_EQ(::link(cde.c_str(), dir.file("same.tesk").c_str()), 0);
  ASSERT_EQ(::symlink(cde.c_str(), dir.file("linked.tesk").c_str()), 0);
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), dir.file("same.tesk").c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), dir.file("linked.tesk").c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(dir.read("旧.cde"), sample);
  const std::string victim = dir.write("outside/victim.tesk", "keep");
  ASSERT_EQ(::symlink(victim.c_str(), dir.file("new.tesk").c_str()), 0);
  // ClcValuesCut means written with shortened values, so this conversion went through: new.tesk
  // now holds the records itself, and the file the link led to keeps its text.
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), dir.file("new.tesk").c_str(), nullptr, ClcCodelist), ClcValuesCut);
  EXPECT_EQ(dir.read("outside/victim.tesk"), "keep");
  EXPECT_EQ(dir.read("new.tesk"), clctest::golden("sample-cde.tesk"));
}

// Word 41 holds the code and words 42 to 45 the attributes 1 to 4. "0BAU" loses its zero, "00012"
// becomes "12", and eight zeros shrink to a single "0" and not to nothing. The blank word 44 still
// takes attribute 3, with empty text and without flag 0x08; were it skipped, "12" would move from
// attribute 4 to 3.
TEST(CdeImport, ZeroWordsKeepTheirSlotAndLeadingZerosGo) {
  testsupport::TempDir dir;
  const std::string tesk = dir.write("z.tesk",
                                     "41....+    0BAU 42....+00000000 43....+       7 44....+         45....+   00012 \r\n");
  ASSERT_EQ(ClcImportCdeCodelist(tesk.c_str(), dir.file("z.crf").c_str(), nullptr, ClcCodelist), ClcOk);
  const std::string listing = clctest::dump(dir.file("z.crf"));
  EXPECT_NE(listing.find("\"BAU\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute 1 \"Info1\" type 1 flags 0x08 text \"0\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute 2 \"Info2\" type 1 flags 0x08 text \"7\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute 3 \"Info3\" type 1 flags 0x00 text \"\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("attribute 4 \"Info4\" type 1 flags 0x08 text \"12\""), std::string::npos) << listing;
}

// Both steps are tried on damaged input with an old target in place, whose content must survive
// the failure.
TEST(CdeImport, ATruncatedGroupOrDamagedRecordLeavesTheTargetAlone) {
  testsupport::TempDir dir;
  std::string cut = clctest::golden("sample.cde");
  cut.resize(cut.size() - 6);  // the last group loses its last lines
  const std::string cde = dir.write("cut.cde", cut);
  dir.write("cut.tesk", "kept");
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), dir.file("cut.tesk").c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(dir.read("cut.tesk"), "kept");

  // The second word has a colon where a plus sign belongs. The well-formed code before it does not
  // save the record: the import fails as a whole.
  const std::string bad = dir.write("bad.tesk", "41....+    BAUM 42....:      12 \r\n");
  dir.write("bad.crf", "kept");
  EXPECT_EQ(ClcImportCdeCodelist(bad.c_str(), dir.file("bad.crf").c_str(), nullptr, ClcCodelist), ClcFailed);
  EXPECT_EQ(dir.read("bad.crf"), "kept");
}

// The first two calls have both paths, so the points flag is what refuses them. The last two each
// leave out one path, first the source and then the target, and expect the separate result for a
// missing argument.
TEST(CdeImport, PointFlagsAndMissingPathsAreRefused) {
  testsupport::TempDir dir;
  const std::string cde = dir.write("a.cde", clctest::golden("sample.cde"));
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), dir.file("a.tesk").c_str(), nullptr, ClcPoints), ClcWrongData);
  EXPECT_EQ(ClcImportCdeCodelist(cde.c_str(), dir.file("a.crf").c_str(), nullptr, ClcPoints), ClcWrongData);
  EXPECT_EQ(ClcImportCdeCodelist(nullptr, dir.file("a.crf").c_str(), nullptr, ClcCodelist), ClcMissingArgument);
  EXPECT_EQ(ClcConvertFileTesk(cde.c_str(), nullptr, nullptr, ClcCodelist), ClcMissingArgument);
}

}  // namespace
