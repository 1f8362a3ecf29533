// The save-as, open, import and code-list type dialogs on real code-list files.

#include "codelist/library/dialogs/DlgCodelistType.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "codelist/library/dialogs/DlgOpenCodelist.h"
#include "codelist/library/dialogs/DlgSaveAsCodelist.h"
#include "codelist/library/conversion/tests/OlderCodelistText.h"
#include "codelist/library/storage/tests/StorageFixture.h"
#include "DialogRun.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Gbk.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kdrtest {
namespace {

using platform::prompt::Answer;
namespace fs = std::filesystem;

// Adds to the storage fixture a profile for the dialogs' remembered entries, and helpers that save
// through the dialog or prepare a stored list.
class CodelistFileDialogs : public StorageTest {
 protected:
  void SetUp() override {
    // Set before each test because the dialogs read and write their remembered entries under this
    // name and key.
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("Terrak\\Gradia");
  }
  // The name is not ASCII, so every path built on it also exercises the text conversion.
  std::string folder() const { return folder_.path() + "/代码表"; }
  // Enters name and folder (UTF-8) into the save-as dialog and presses OK; the result.
  int saveAs(CCLObjectManager& m, const std::string& name, const std::string& typedFolder) {
    CDlgSaveAsCodelist dialog(m, nullptr);
    return runModal(dialog, [&] {
      dialog.PicEdit(CDlgSaveAsCodelist::IDC_NAME)->setText(QString::fromStdString(name));
      dialog.PicEdit(CDlgSaveAsCodelist::IDC_FOLDER)->setText(QString::fromStdString(typedFolder));
      dialog.OkButton()->click();
      // A dialog that refused OK is still open. Ending it here turns the refusal into IDCANCEL,
      // which is what the tests check.
      if (dialog.isVisible()) dialog.EndDialog(platform::ui::IDCANCEL);
    });
  }
  // Roads saved into the code-list folder.
  std::unique_ptr<CCLObjectManager> storedRoads() {
    // The list has to be current before it is saved, because the save works on the current list.
    auto m = newManager();
    buildRoads(*m, false);
    m->SetCurrentCodelist("Roads");
    saveCurrentInFolder(*m);
    return m;
  }
};

// "ROADS" and "Roads" name the same list, so saving must leave one list in the manager and one
// file in the folder. The final comparison ignores case, so either spelling passes.
TEST_F(CodelistFileDialogs, SaveAsUnderTheSameNameInAnotherCaseSavesInPlace) {
  auto m = storedRoads();
  ASSERT_EQ(saveAs(*m, "ROADS", folder()), platform::ui::IDOK);
  EXPECT_EQ(m->GetCountOfCodelist(), 1u);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder())) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 1u);
  EXPECT_TRUE(platform::text::equalsNoCase(m->GetCurrentCodelist(), "roads"));
}

// The manager still holds one list afterwards, since the copy takes the original's place there,
// while both files remain on disk.
TEST_F(CodelistFileDialogs, SaveAsUnderAnotherNameMakesTheCopyCurrentAndKeepsTheOriginalsFile) {
  auto m = storedRoads();
  ASSERT_EQ(saveAs(*m, "Copy1", folder()), platform::ui::IDOK);
  EXPECT_EQ(m->GetCountOfCodelist(), 1u);
  EXPECT_EQ(m->GetCurrentCodelist(), "Copy1");
  EXPECT_TRUE(fs::is_regular_file(folder() + "/Copy1.crf"));
  EXPECT_TRUE(fs::is_regular_file(folder() + "/Roads.crf"));
}

TEST_F(CodelistFileDialogs, TheFolderIsKeptAsTypedInTheListAndTheProfile) {
  auto m = newManager();
  buildRoads(*m, false);
  m->SetCurrentCodelist("Roads");
  // Mixed case and characters outside ASCII show up any change of case or damage to the text on
  // the way to the list and the profile.
  const std::string mixed = folder_.path() + "/Mixed代码";
  fs::create_directory(mixed);
  ASSERT_EQ(saveAs(*m, "Roads", mixed), platform::ui::IDOK);
  EXPECT_EQ(utf8(m->GetCurrentCodelistDBName()), mixed);
  EXPECT_EQ(platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName"), mixed);
  EXPECT_TRUE(fs::is_regular_file(mixed + "/Roads.crf"));
}

// The copy must be undone completely when its file cannot be written: the user gets a message,
// Roads is still current and Copy1 is no longer in the manager.
TEST_F(CodelistFileDialogs, AFailedCopyLeavesTheOriginalCurrentAndTheCopyGone) {
  auto m = storedRoads();
  // The copy's file name is taken by a folder: the copy cannot be stored there.
  fs::create_directory(folder() + "/Copy1.crf");
  // Only messages from the save attempt itself should count below.
  prompt_.clear();
  EXPECT_EQ(saveAs(*m, "Copy1", folder()), platform::ui::IDCANCEL);
  EXPECT_FALSE(prompt_.shown().empty());
  EXPECT_EQ(m->GetCountOfCodelist(), 1u);
  EXPECT_EQ(m->GetCurrentCodelist(), "Roads");
  EXPECT_EQ(m->GetCodelistIndex("Copy1"), CCLObjectManager::kNotFound);
}

TEST_F(CodelistFileDialogs, OpenListsRegisteredListsWhoseFilesExistAndViewEndsWithTheChosenFiles) {
  auto m = storedRoads();
  m->AddCodelist("Rivers");
  m->SetCurrentCodelist("Rivers");
  saveCurrentInFolder(*m);
  // Rivers stays registered but loses its file, so the dialog must leave it out and list Roads
  // alone.
  fs::remove(folder() + "/Rivers.crf");
  {
    CDlgOpenCodelist open(nullptr);
    std::vector<std::string> names;
    ASSERT_EQ(runModal(open, [&] {
                auto* list = open.findChild<QListWidget*>();
                for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
                // OK stays off until an entry is selected.
                EXPECT_FALSE(open.OkButton()->isEnabled());
                list->item(0)->setSelected(true);
                open.OkButton()->click();
              }),
              platform::ui::IDOK);
    EXPECT_EQ(names, std::vector<std::string>{"Roads"});
    ASSERT_EQ(open.GetFileToOpen().size(), 1u);
    EXPECT_EQ(utf8(open.GetFileToOpen()[0]), folder() + "/Roads.crf");
  }
  // "View" ends the dialog with the files chosen there, whatever the list's selection.
  class Browsing : public CDlgOpenCodelist {
   public:
    std::vector<QString> chosen;

   protected:
    // Replaces the file chooser, which would otherwise wait for a user, with a fixed answer.
    std::vector<QString> Browse() override { return chosen; }
  } browsing;
  // This file is not created, so the test also shows that the dialog hands on the chosen path as
  // it stands.
  browsing.chosen = {QString::fromStdString(folder_.path() + "/别处.crf")};
  ASSERT_EQ(runModal(browsing, [&] { browsing.OnPbBrowseOpenCodelists(); }), platform::ui::IDOK);
  ASSERT_EQ(browsing.GetFileToOpen().size(), 1u);
  EXPECT_EQ(utf8(browsing.GetFileToOpen()[0]), folder_.path() + "/别处.crf");
}

// Two sources of one name (a/样本.ivr, b/样本.ivr) imported by two dialogs: each converts into
// a file of its own, named after the source, asking nothing and covering nothing; each
// dialog deletes its file, and its private folder, when it goes.
TEST_F(CodelistFileDialogs, TwoImportsOfOneNameEachMakeAFileOfTheirOwnThatGoesWithTheirDialog) {
  const std::string a = folder_.path() + "/a/样本.ivr";
  const std::string b = folder_.path() + "/b/样本.ivr";
  for (const std::string& source : {a, b}) {
    fs::create_directories(fs::path(source).parent_path());
    fs::copy_file(std::string(KDR_TESTDATA_DIR) + "/sample-codelist.ivr", source);
  }
  auto importOnce = [&](CDlgImportCodelist& dialog, const std::string& source) {
    // Queued before DoModal blocks and run by its event loop. The captured references stay valid
    // because DoModal returns before this function does.
    QTimer::singleShot(0, [&] {
      dialog.selectFile(QString::fromStdString(source));
      dialog.accept();
    });
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
    // The dialog run only picks the source; the conversion happens in this separate call.
    dialog.ImportSelectedFile();
  };
  prompt_.clear();
  // Held by pointer so that the test can destroy it while the second dialog still lives.
  auto first = std::make_unique<CDlgImportCodelist>(0, std::string(), nullptr);
  importOnce(*first, a);
  CDlgImportCodelist second(0, {}, nullptr);
  importOnce(second, b);
  EXPECT_TRUE(prompt_.shown().empty()) << "nothing to cover, nothing asked";
  const std::string fromA = utf8(first->GetImportedPath());
  const std::string fromB = utf8(second.GetImportedPath());
  for (const std::string& file : {fromA, fromB}) {
    EXPECT_EQ(fs::path(file).filename(), "样本.crf");
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  // The file names are equal, so only separate folders keep one import from covering the other.
  // The test stops here otherwise, since the checks below would mean nothing.
  ASSERT_NE(fs::path(fromA).parent_path(), fs::path(fromB).parent_path());
  first.reset();
  EXPECT_FALSE(fs::exists(fs::path(fromA).parent_path())) << "the first import's file and folder go with its dialog";
  EXPECT_TRUE(fs::is_regular_file(fromB)) << "the second's stays with its own";
  EXPECT_EQ(second.GetSourcePath(), fs::path(b));
}

// A long list converts off the window's thread, which serves its events meanwhile; the
// progress's Cancel ends the import with nothing imported, nothing said and nothing left
// beside the source; run to its end, the list is made.
struct LongImportCase {
  // Also becomes the last part of the test's name, so it has to be made of letters, digits or
  // underscores.
  const char* name;
  bool cancel;
};

class LongImport : public CodelistFileDialogs, public testing::WithParamInterface<LongImportCase> {};

// Runs once for each case. Both start the same import and differ only in whether the progress is
// cancelled, so the same checks are read with the case's flag.
TEST_P(LongImport, RunsOffTheWindowsThreadAndCancelImportsNothing) {
  // Enough codes for the conversion to last while the event loop turns and the progress window can
  // be found.
  constexpr long kCodes = 20000;
  const std::string source = folder_.path() + "/长/道路.cde";
  fs::create_directories(fs::path(source).parent_path());
  std::ofstream(source, std::ios::binary) << clctest::olderCodelistText(kCodes);
  CDlgImportCodelist dialog(0, std::string(), nullptr);
  QTimer::singleShot(0, [&] {
    dialog.selectFile(QString::fromStdString(source));
    dialog.accept();
  });
  ASSERT_EQ(dialog.DoModal(), platform::ui::IDOK);
  prompt_.clear();
  int served = 0;
  bool cancelled = false;
  // A timer with no interval fires each time the event loop is free. Its count therefore stays at
  // zero if the import blocks the window's thread.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ++served;
    // One cancel is enough; after it, or in the case that runs to its end, the timer only counts.
    if (!GetParam().cancel || cancelled) return;
    // The test holds no pointer to the progress window, so it looks for it among the application's
    // top-level windows.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
        progress->cancel();
        cancelled = true;
      }
  });
  watch.start();
  dialog.ImportSelectedFile();
  watch.stop();
  EXPECT_GT(served, 0) << "the window's events were served while the list converted";
  // In the cancelled case this also proves that a progress window did appear.
  EXPECT_EQ(cancelled, GetParam().cancel);
  // The text after the check is evaluated only on failure, when there is at least one message to
  // take.
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
  EXPECT_EQ(dialog.GetImportedPath().empty(), GetParam().cancel);
  if (!GetParam().cancel) EXPECT_TRUE(fs::is_regular_file(utf8(dialog.GetImportedPath())));
  // The folder held just the source before, so any other name found here would be something the
  // import left behind.
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(fs::path(source).parent_path()))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"道路.cde"});
}

// The last argument names the tests after their case, so reports show Cancelled and RunToItsEnd
// instead of numbers.
INSTANTIATE_TEST_SUITE_P(Imports, LongImport,
                         testing::Values(LongImportCase{"Cancelled", true}, LongImportCase{"RunToItsEnd", false}),
                         [](const testing::TestParamInfo<LongImportCase>& info) { return std::string(info.param.name); });

// A source the import refuses (one the converter cannot read, one whose name holds a
// backslash) is named in the box as the user reads it: under its drive, never the disk's path.
TEST_F(CodelistFileDialogs, AnImportRefusalNamesTheSourceUnderItsDrive) {
  std::ifstream sample(std::string(KDR_TESTDATA_DIR) + "/sample-codelist.ivr", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  // The first source is cut to its first 40 bytes, so the converter cannot read it. The second has
  // whole contents, but its file name holds a backslash, which in the displayed path looks just
  // like a folder separator: S:\a\b.ivr.
  const struct {
    std::string file;
    std::string bytes;
    std::string shown;
  } cases[] = {{"坏/cut.ivr", whole.substr(0, 40), "S:\\坏\\cut.ivr"}, {"a\\b.ivr", whole, "S:\\a\\b.ivr"}};
  // Gives the temporary folder the drive letter S for the rest of the test, so that sources inside
  // it have a path to show under a drive.
  platform::fs::ScopedDrive drive('S', folder_.path());
  for (const auto& c : cases) {
    const std::string source = folder_.path() + "/" + c.file;
    fs::create_directories(fs::path(source).parent_path());
    std::ofstream(source, std::ios::binary) << c.bytes;
    prompt_.clear();
    CDlgImportCodelist dialog(0, std::string(), nullptr);
    QTimer::singleShot(0, [&] {
      dialog.selectFile(QString::fromStdString(source));
      dialog.accept();
    });
    // Choosing the file succeeds even for these sources; the refusal comes only from the import
    // that follows.
    ASSERT_EQ(dialog.DoModal(), platform::ui::IDOK) << c.file;
    dialog.ImportSelectedFile();
    const auto shown = prompt_.shown();
    ASSERT_EQ(shown.size(), 1u) << c.file;
    EXPECT_NE(shown[0].text.find(c.shown), std::string::npos) << shown[0].text;
    // The real folder must not appear anywhere in the message, not even next to the drive's path.
    EXPECT_EQ(shown[0].text.find(folder_.path()), std::string::npos) << shown[0].text;
  }
}

// What the profile remembers picks the starting choice, and OK writes the full choice back. A
// class without types leaves nothing to choose, so OK stays off.
TEST_F(CodelistFileDialogs, CodelistTypeRemembersItsChoiceAndKeepsOkOffWithoutTypes) {
  auto m = newManager();
  platform::registry::writeProfileString("KDRDlgCodelistType", "TemplateClass", "OstraD");
  // Only the beginning of the listed type "标准", to show that a partial match is enough to select
  // it.
  platform::registry::writeProfileString("KDRDlgCodelistType", "TemplateTypes", "标");
  {
    CDlgCodelistType dialog(&m->GetDefVals(), nullptr);
    ASSERT_EQ(runModal(dialog, [&] {
                // A remembered beginning selects the listed type; the result uses the remembered text.
                EXPECT_EQ(utf8(dialog.GetSelectedTemplate()), "OstraD_标");
                auto* types = dialog.findChild<QListWidget*>();
                ASSERT_NE(types, nullptr);
                ASSERT_EQ(types->selectedItems().size(), 1);
                EXPECT_EQ(types->selectedItems().front()->text().toStdString(), "标准");
                dialog.OkButton()->click();
              }),
              platform::ui::IDOK);
    // After OK the result holds the full listed type, no longer the shorter remembered text.
    EXPECT_EQ(utf8(dialog.GetSelectedTemplate()), "OstraD_标准");
  }
  EXPECT_EQ(platform::registry::getProfileString("KDRDlgCodelistType", "TemplateTypes"), "标准");
  CDlgCodelistType dialog(&m->GetDefVals(), nullptr);
  runModal(dialog, [&] {
    auto* classes = dialog.findChild<QComboBox*>();
    classes->addItem(QStringLiteral("NoSuchClass"));
    // Selects the entry just added, which has no types, so the type list empties and the selected
    // template becomes an empty text.
    classes->setCurrentIndex(classes->count() - 1);
    EXPECT_EQ(dialog.findChild<QListWidget*>()->count(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.GetSelectedTemplate(), "");
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
  // The second dialog was cancelled, so the choice written by the first must still be there.
  EXPECT_EQ(platform::registry::getProfileString("KDRDlgCodelistType", "TemplateTypes"), "标准");
}

}  // namespace
}  // namespace kdrtest
