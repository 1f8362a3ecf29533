#include "software-upload/engine/DlInfoList.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The folder of a file list as the install wizard keeps it: typed as its characters, while
// the disk names it in GBK bytes (测乗, whose last byte is 0x5C), on a drive; each file is read
// from that folder, and a list whose folder could name two (x\\y beside x/y) reads none.
TEST(DlInfoList, AFolderTypedAsItReadsIsTheFolderTheDiskHolds) {
  testsupport::TempDir pc;
  platform::fs::ScopedDrive w('W', pc.path());
  for (const std::string folder : {std::string("\xB2\xE2\x81\x5C"), std::string("x\\y"), std::string("x/y")}) {
    std::filesystem::create_directories(pc.file(folder));
    std::filesystem::copy_file(kFixtures + "/t105.bin", pc.file(folder + "/t105.bin"));
  }
  CDlInfoList typed;
  EXPECT_EQ(typed.ReadFileList("W:\\测乗>t105.bin"), 0);
  ASSERT_EQ(typed.GetCount(), 1);
  EXPECT_EQ(typed.GetAt(0)->GetObjectType(), 105);
  CDlInfoList twoFolders;
  EXPECT_EQ(twoFolders.ReadFileList("W:\\x\\y>t105.bin"), 3) << "it could name either folder";
}

// A file list's text for b.bin in the folder a reads as a file a\b.bin too: each file is read
// from the disk path the list carries beside that text, and only without one is the text
// resolved (and refused, as it could name either).
TEST(DlInfoList, EachFileIsReadFromTheDiskPathCarriedBesideItsText) {
  testsupport::TempDir pc;
  platform::fs::ScopedDrive w('W', pc.path());
  std::filesystem::create_directories(pc.file("a"));
  std::filesystem::copy_file(kFixtures + "/t105.bin", pc.file("a/b.bin"));
  std::filesystem::copy_file(kFixtures + "/t106.bin", pc.file("a\\b.bin"));
  struct Case {
    UploadDiskPaths diskPaths;
    int result;
    int objectType;
  };
  const Case cases[] = {
      {{{"W:\\a\\b.bin", pc.file("a/b.bin")}}, 0, 105},
      {{{"W:\\a\\b.bin", pc.file("a\\b.bin")}}, 0, 106},
      {{}, 3, 0},
  };
  for (const Case& c : cases) {
    CDlInfoList list;
    EXPECT_EQ(list.ReadFileList("W:\\a>b.bin", c.diskPaths), c.result) << c.objectType;
    if (c.result != 0) continue;
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetObjectType(), c.objectType);
    EXPECT_EQ(list.GetAt(0)->GetFilePath(), "W:\\a\\b.bin") << "the text stays what is shown";
  }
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
