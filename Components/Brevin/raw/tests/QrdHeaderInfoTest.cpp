/*
 * Checks how both generations find the first raw file of a folder and give the position of its
 * first track. GetFirstFile gives a name, ReadSourceFile reads that file and GetCoordinates then
 * hands out the result. The order matters: before a file has been read, or after a missing one,
 * GetCoordinates gives 0.
 */
#include "Components/Brevin/raw/QrdHeaderInfo.h"

#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QrdHeaderInfo, FirstTrackPositionOfBothGenerations) {
  for (qrdgen::Generation generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    const bool older = generation == qrdgen::Generation::Older;
    SCOPED_TRACE(older ? "older" : "newer");
    testsupport::TempDir dir;
    qrdgen::Options options = rawtest::options(generation, 5);
    options.tracks[0].latitude = 0.5;
    options.tracks[0].longitude = 0.25;
    options.tracks[0].height = 123.5;
    const qrdgen::Output out = rawtest::generated(options);
    const std::string name = older ? "site0010.o21" : "site0010.m21";
    rawtest::save(dir, name, out.bytes);
    // A second file with the same content: the position could not tell the two apart, so the name
    // found is checked as well.
    rawtest::save(dir, "zzzz0010.n21", out.bytes);
    CString found;
    double latitude = -1, longitude = -1, height = -1;
    if (older) {
      ASSERT_EQ(CQrdHeaderInfo::GetFirstFile(dir.path(), "", found), 1);
      EXPECT_EQ(found, name);
      CQrdHeaderInfo info;
      EXPECT_EQ(info.GetCoordinates(latitude, longitude, height), 0);
      // The start value of -1 shows that a refused call leaves the caller's variable alone.
      EXPECT_EQ(latitude, -1);
      info.ReadSourceFile(dir.file(found));
      ASSERT_EQ(info.GetCoordinates(latitude, longitude, height), 1);
    } else {
      ASSERT_EQ(CQrd4HeaderInfo::GetFirstFile(dir.path(), "", found), 1);
      EXPECT_EQ(found, name);
      CQrd4HeaderInfo info;
      EXPECT_EQ(info.GetCoordinates(latitude, longitude, height), 0);
      info.ReadSourceFile(dir.file(found));
      ASSERT_EQ(info.GetCoordinates(latitude, longitude, height), 1);
    }
    EXPECT_NEAR(latitude, 0.5, 1e-9);
    EXPECT_NEAR(longitude, 0.25, 1e-9);
    EXPECT_NEAR(height, 123.5, 1e-6);
  }
}

TEST(QrdHeaderInfo, NoFileNoTrack) {
  testsupport::TempDir dir;
  CString name = "stale";
  EXPECT_EQ(CQrdHeaderInfo::GetFirstFile(dir.path(), "", name), 0);
  // A failed search clears the name, so an old one cannot be taken for a result.
  EXPECT_EQ(name, "");
  EXPECT_EQ(CQrd4HeaderInfo::GetFirstFile("", "", name), 0);
  CQrdHeaderInfo info;
  info.ReadSourceFile(dir.file("missing.o21"));
  double latitude = 7, longitude = 7, height = 7;
  EXPECT_EQ(info.GetCoordinates(latitude, longitude, height), 0);
  EXPECT_EQ(latitude, 7);
}

}  // namespace
