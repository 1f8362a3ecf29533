// The recent files without regard to case, and the open dialog's extension and folder.
#include "codelist/application/KdrOpenFile.h"
#include "codelist/application/KdrRecentFiles.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>

namespace {

class KdrFilesTest : public testing::Test {
 protected:
  KdrFilesTest() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("Terrak\\Gradia");
  }
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
};

TEST_F(KdrFilesTest, ARecentEntryDifferingOnlyInCaseIsRemoved) {
  platform::ui::RecentFileList list(4);
  for (const char* path : {"/data/Other.crf", "/data/STRASSE.CRF", "/data/Wege.crf"}) list.Add(path);
  kdrapp::RemoveFromRecentFileList(list, "/data/strasse.crf");
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"/data/Wege.crf", "/data/Other.crf"}));
  platform::ui::RecentFileList stored(4);
  stored.ReadList();
  EXPECT_EQ(stored.Files(), list.Files()) << "the profile follows";
  kdrapp::RemoveFromRecentFileList(list, "/data/none.crf");
  EXPECT_EQ(list.Files().size(), 2u);
}

// Paths compare as they read: a folder in GBK bytes is its characters; only ASCII letters
// fold, so a name differing in the case of another letter is another file.
TEST_F(KdrFilesTest, ARecentEntryIsFoundAsItReadsWithOnlyAsciiLettersFolded) {
  platform::ui::RecentFileList list(4);
  for (const char* path : {"/data/\xb5\xc0\xc2\xb7/Wege.crf", "/data/\xc3\x84rger.crf", "/data/Other.crf"}) list.Add(path);
  kdrapp::RemoveFromRecentFileList(list, "/data/道路/WEGE.crf");
  kdrapp::RemoveFromRecentFileList(list, "/data/\xc3\xa4rger.crf");
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"/data/Other.crf", "/data/\xc3\x84rger.crf"}));
}

TEST_F(KdrFilesTest, TheWalkGoesOnWithTheNextSlotAfterARemoval) {
  platform::ui::RecentFileList list(4);
  for (const char* path : {"/d/C.crf", "/d/b.crf", "/d/a.crf", "/d/A.CRF"}) list.Add(path);
  ASSERT_EQ(list.Files(), (std::vector<std::string>{"/d/A.CRF", "/d/a.crf", "/d/b.crf", "/d/C.crf"}));
  kdrapp::RemoveFromRecentFileList(list, "/d/a.crf");
  // The entry that moved into the freed first slot is not compared again.
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"/d/a.crf", "/d/b.crf", "/d/C.crf"}));
}

TEST_F(KdrFilesTest, ATypedNameGetsTheCodeListExtensionAndItsFolderIsStored) {
  const std::string folder = dir_.path() + "/代码";
  std::filesystem::create_directories(folder);
  std::string chosen;
  const bool ran = testsupport::whileModal<CCustomFileDialog>(
      [&](CCustomFileDialog& dialog) {
        dialog.setFolder(folder);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Strassen"));
        dialog.accept();
      },
      [&] { chosen = kdrapp::AskCodelistToOpen(nullptr); });
  ASSERT_TRUE(ran);
  EXPECT_EQ(chosen, folder + "/Strassen.crf");
  EXPECT_EQ(platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName", ""), folder);

  // The next dialog starts there; Cancel changes nothing.
  QString startFolder;
  testsupport::whileModal<CCustomFileDialog>(
      [&](CCustomFileDialog& dialog) {
        startFolder = QString::fromStdString(dialog.folder().string());
        dialog.reject();
      },
      [&] { chosen = kdrapp::AskCodelistToOpen(nullptr); });
  EXPECT_EQ(startFolder.toStdString(), folder);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName", ""), folder);
}

}  // namespace
