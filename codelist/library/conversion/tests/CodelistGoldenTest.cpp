// A code list written as Tesk records and as an interchange file, byte for byte against
// goldens, and the interchange file read back into a database that lists the same.

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace clc;
using clctest::golden;

// Each test gets a fresh temporary folder with the sample database already in it, so no export or
// import of one test is there for the next.
class CodelistGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    ClcSetBanner("Kdr DLL, Version 2.12");
    clctest::writeSampleCodelist(dir.path(), "树木.crf");
    crf = dir.file("树木.crf");
  }
  testsupport::TempDir dir;
  std::string crf;
};

TEST_F(CodelistGolden, TeskRecordsCutTheLongTextAndTheNinthAttribute) {
  // A cut shows in the result alone: ClcValuesCut still comes with a complete record file, which
  // is why the bytes are compared as well. The code ROAD in the sample carries nine attributes to
  // force it.
  EXPECT_EQ(ClcWriteCodelistTesk(crf.c_str(), dir.file("codes.tesk").c_str(), nullptr, ClcCodelist), ClcValuesCut);
  EXPECT_EQ(dir.read("codes.tesk"), golden("sample-codes.tesk"));
}

TEST_F(CodelistGolden, InterchangeExportIsByteExact) {
  EXPECT_EQ(ClcExportCodelistIvra(crf.c_str(), dir.file("树木.ivr").c_str(), nullptr, ClcCodelist), ClcOk);
  EXPECT_EQ(dir.read("树木.ivr"), golden("sample-codelist.ivr"));
}

TEST_F(CodelistGolden, DatabaseListingIsTheGolden) {
  EXPECT_EQ(clctest::dump(crf), golden("sample-codelist.dump"));
  EXPECT_TRUE(clctest::sqliteIntact(crf));
}

TEST_F(CodelistGolden, InterchangeRoundTripKeepsTheListing) {
  ASSERT_EQ(ClcExportCodelistIvra(crf.c_str(), dir.file("树木.ivr").c_str(), nullptr, ClcCodelist), ClcOk);
  // The import needs the folder back to exist; this file is written only to create it.
  dir.write("back/old.txt", "");
  // Same file name, other folder: an import names the code list after its target file, so a
  // different name would give a different list.
  const std::string back = dir.file("back/树木.crf");
  ASSERT_EQ(ClcAnalyseIvraFile(dir.file("树木.ivr").c_str(), back.c_str(), nullptr, ClcCodelist), ClcOk);
  EXPECT_EQ(clctest::dump(back), clctest::dump(crf));
  EXPECT_TRUE(clctest::sqliteIntact(back));
}

TEST_F(CodelistGolden, DrivePathsReachTheSameFiles) {
  // The drive letter holds only while this object lives; the result is read through the real
  // folder.
  platform::fs::ScopedDrive drive('D', dir.path());
  EXPECT_EQ(ClcExportCodelistIvra("D:\\树木.crf", "D:\\导出.ivr", nullptr, ClcCodelist), ClcOk);
  EXPECT_EQ(dir.read("导出.ivr"), golden("sample-codelist.ivr"));
}

}  // namespace
