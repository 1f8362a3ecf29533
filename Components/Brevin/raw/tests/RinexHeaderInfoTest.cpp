/*
 * Checks the search for an observation file in a folder and the reading of station coordinates
 * from a RINEX header. The search is static and hands the name back through a reference. The
 * coordinates take two steps, ReadSourceFile and then GetCoordinates, and each read replaces what
 * the one before it left.
 */
#include "Components/Brevin/raw/RinexHeaderInfo.h"

#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using rinextest::contents;
using rinextest::kGnss;

TEST(RinexHeaderInfo, FirstObservationFileByMask) {
  testsupport::TempDir dir;
  // A name left over from before must be cleared when nothing is found.
  CString name = "stale";
  EXPECT_EQ(CRinexHeaderInfo::GetFirstObsFile("", "", name), 0);
  EXPECT_EQ(name, "");
  name = "stale";
  EXPECT_EQ(CRinexHeaderInfo::GetFirstObsFile(dir.path(), "", name), 0);
  EXPECT_EQ(name, "");
  dir.write("delf0010.21n", "nav");
  dir.write("delf0020.21o", "obs 2");
  dir.write("delf0010.21o", "obs 1");
  // This name sorts ahead of the others, so only the mask keeps it from being chosen.
  dir.write("abcd0010.21o", "other station");
  EXPECT_EQ(CRinexHeaderInfo::GetFirstObsFile(dir.path(), "delf", name), 1);
  EXPECT_EQ(name, "delf0010.21o");
  EXPECT_EQ(CRinexHeaderInfo::GetFirstObsFile(dir.path(), "zzzz", name), 0);
}

TEST(RinexHeaderInfo, CoordinatesOfObservationHeaderOnly) {
  CRinexHeaderInfo info;
  double x = -1, y = -1, z = -1;
  EXPECT_EQ(info.GetCoordinates(x, y, z), 0);
  info.ReadSourceFile(kGnss + "obs/delf0010.21o");
  ASSERT_EQ(info.GetCoordinates(x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, 3924687.702);
  EXPECT_DOUBLE_EQ(y, 301132.766);
  EXPECT_DOUBLE_EQ(z, 5001910.775);

  // A navigation file has no observation header; the earlier one is not kept either.
  info.ReadSourceFile(kGnss + "nav/cbw10010.21n");
  x = y = z = -1;
  EXPECT_EQ(info.GetCoordinates(x, y, z), 0);
  // On failure the outputs keep the values the caller gave them.
  EXPECT_EQ(x, -1);

  info.ReadSourceFile(kGnss + "obs/no-such-file.21o");
  EXPECT_EQ(info.GetCoordinates(x, y, z), 0);
}

TEST(RinexHeaderInfo, AFileReadTwiceAndAnotherStation) {
  testsupport::TempDir dir;
  std::string text = contents(kGnss + "obs/delf0010.21o");
  // Both texts are 14 characters long, which keeps the header columns in place.
  text.replace(text.find("  3924687.7020"), 14, "  1234567.8900");
  const std::string other = dir.write("othr0010.21o", text);
  CRinexHeaderInfo info;
  double x = 0, y = 0, z = 0;
  info.ReadSourceFile(kGnss + "obs/delf0010.21o");
  info.ReadSourceFile(other);
  ASSERT_EQ(info.GetCoordinates(x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, 1234567.89);
}

}  // namespace
