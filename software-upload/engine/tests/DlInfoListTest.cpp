#include "software-upload/engine/DlInfoList.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace upload {
namespace {

const std::string kFixtures = UPLOAD_FIXTURES_DIR;

TEST(DlInfoList, FileListStrings) {
  struct Case {
    std::string list;
    int count;
    int n;
    std::string path;
  };
  const Case cases[] = {
      {"C:\\Data>a.app>b.par", 2, 1, "C:\\Data\\a.app"},
      {"C:\\Data>a.app>b.par", 2, 2, "C:\\Data\\b.par"},
      {"C:\\Data>a.app>b.par", 2, 3, "C:\\Data\\"},
      {"/home/u/升级>系统.sys", 1, 1, "/home/u/升级\\系统.sys"},
      {"/home/u/one.app", 1, 1, "/home/u/one.app"},
      {"", 1, 1, ""},
      {">x", 1, 1, "\\x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CDlInfoList::CountFiles(c.list), c.count) << c.list;
    EXPECT_EQ(CDlInfoList::GetFilePathAt(c.list, c.n), c.path) << c.list << " " << c.n;
  }
}

TEST(DlInfoList, ReadsEveryFileOfTheList) {
  CDlInfoList list;
  ASSERT_EQ(list.ReadFileList(kFixtures + ">t102_first21.bin>t100_system2000.bin>survey.app"), 0);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0)->GetObjectType(), 102);
  EXPECT_EQ(list.GetAt(1)->GetIdentifier(), 2000u);
  EXPECT_EQ(list.GetAt(2)->GetName(), "SURVEY");
  EXPECT_EQ(list.GetAt(2)->GetFilePath(), kFixtures + "\\survey.app");
}

TEST(DlInfoList, StopsAtTheFirstFileThatDoesNotRead) {
  struct Case {
    std::string list;
    int result;
    int kept;
  };
  const Case cases[] = {
      {kFixtures + ">t105.bin>type7.bin>t106.bin", 2, 1},
      {kFixtures + ">t105.bin>t106.bin>missing.bin", 3, 2},
      {kFixtures + ">x.EXE>t105.bin", 2, 0},
      {kFixtures + "/t105.bin", 0, 1},
      {"", 3, 0},
  };
  for (const Case& c : cases) {
    CDlInfoList list;
    EXPECT_EQ(list.ReadFileList(c.list), c.result) << c.list;
    EXPECT_EQ(list.GetCount(), c.kept) << c.list;
  }
}

}  // namespace
}  // namespace upload
