// Points of interchange files as 16-character Tesk records: metres and feet, skipped
// points, zero-filled point numbers, coordinates too long for their word.

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace clc;

// An interchange golden, the record golden it must produce and the result expected with it.
struct PointCase {
  const char* ivr;
  const char* tesk;
  int result;
};

TEST(PointTesk, InterchangePointsInMetresAndFeetGiveTheGoldens) {
  const PointCase cases[] = {
      {"points-metres.ivr", "points-metres.tesk", ClcOk},
      {"points-feet.ivr", "points-feet.tesk", ClcValuesCut},
  };
  // The feet case returns ClcValuesCut, yet its records are still written and must match, so a cut
  // value does not stop the output.
  for (const PointCase& c : cases) {
    testsupport::TempDir dir;
    const std::string ivr = dir.write("点.ivr", clctest::golden(c.ivr));
    const std::string tesk = dir.file("点.tesk");
    EXPECT_EQ(ClcCheckIvraFile(ivr.c_str(), tesk.c_str(), nullptr, ClcPoints), c.result) << c.ivr;
    EXPECT_EQ(dir.read("点.tesk"), clctest::golden(c.tesk)) << c.ivr;
  }
}

TEST(PointTesk, UnitsOtherThanMetresAndFeetLeaveTheTargetAlone) {
  testsupport::TempDir dir;
  std::string ivr = clctest::golden("points-metres.ivr");
  // Changes the unit code from 10 to 11 at equal length; the reason below quotes that 11.
  ivr.replace(ivr.find("6,10;"), 5, "6,11;");
  dir.write("inch.ivr", ivr);
  dir.write("old.tesk", "kept");
  EXPECT_EQ(ClcCheckIvraFile(dir.file("inch.ivr").c_str(), dir.file("old.tesk").c_str(), nullptr, ClcPoints),
            ClcBadUnits);
  EXPECT_EQ(ClcTakeFailureReason(),
            "cannot read " + dir.file("inch.ivr") + ": the units of the file (code 11) are neither metres nor feet");
  EXPECT_EQ(dir.read("old.tesk"), "kept");
  // A points file whose error file cannot be made: a folder stands at its name.
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("inch.ivr.ERR")));
  // The same file now gives ClcFailed where it gave ClcBadUnits above: an error file that cannot
  // be made is reported ahead of the units.
  EXPECT_EQ(ClcCheckIvraFile(dir.file("inch.ivr").c_str(), dir.file("old.tesk").c_str(), dir.file("inch.ivr.ERR").c_str(),
                             ClcPoints),
            ClcFailed);
  EXPECT_EQ(ClcTakeFailureReason(), "cannot write " + dir.file("inch.ivr.ERR") + ": it is a folder, not a regular file");
  EXPECT_EQ(dir.read("old.tesk"), "kept");
}

// The source is a good points file, so the first refusal rests on the flag alone. The second call
// has the right flag and no source, which gives ClcMissingArgument.
TEST(PointTesk, CodeListFlagsAreRefused) {
  testsupport::TempDir dir;
  const std::string ivr = dir.write("p.ivr", clctest::golden("points-metres.ivr"));
  EXPECT_EQ(ClcCheckIvraFile(ivr.c_str(), dir.file("p.tesk").c_str(), nullptr, ClcCodelist), ClcWrongData);
  EXPECT_EQ(ClcCheckIvraFile(nullptr, dir.file("p.tesk").c_str(), nullptr, ClcPoints), ClcMissingArgument);
}

}  // namespace
