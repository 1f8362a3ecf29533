// CNvxDialogCustomFile on fixture folders: names typed without their hidden extension,
// the save dialog's default extension, folder parts of typed names, aliases in the list
// and the field, headers, the automatic view switch and the remembered folder and type.
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/tests/DialogHostFixture.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

namespace reg = platform::registry;

// Qt's file dialog keeps its state in the user's QtProject settings: the tests' dialogs keep
// theirs in a folder of their own, set before the first settings are read.
testsupport::TempDir g_qtSettingsHome;
const bool g_qtSettingsMoved = [] { return ::setenv("XDG_CONFIG_HOME", g_qtSettingsHome.path().c_str(), 1) == 0; }();

// Lets the file model's reader thread fill the list: events until ready() holds (a bound
// on the rounds, not a measure of speed).
bool waitUntil(const std::function<bool()>& ready) {
  for (int round = 0; round < 2000 && !ready(); ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!ready()) QThread::msleep(5);
  }
  return ready();
}

// Runs the dialog with script acting on it once it is open; the script must end it.
int runWith(CNvxDialogCustomFile& dialog, const std::function<void()>& script) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    script();
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      dialog.EndDialog(2);
    }
  });
  const int result = dialog.DoModal();
  EXPECT_TRUE(ran);
  return result;
}

void type(CNvxDialogCustomFile& dialog, const char* text) {
  QLineEdit* edit = dialog.FileNameEdit();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->setText(QString::fromUtf8(text));
}

void clickOk(CNvxDialogCustomFile& dialog) {
  QPushButton* ok = dialog.FileDialogOkButton();
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(ok->isEnabled());
  ok->click();
}

std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Drive C: on a fixture folder, a registry and the library INI of the test's own.
class DialogCustomFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_qtSettingsMoved);
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    for (const char* folder : {"data/sub", "data/other", "texts", "points", "mixed/inner", "a"})
      std::filesystem::create_directories(root.path() + "/" + folder);
    for (const char* file : {"texts/report.txt", "texts/report.log", "data/other/a.txt", "points/0001.dat",
                             "points/0002.dat", "mixed/m.dat"})
      root.write(file, "x");
  }
  void TearDown() override { NvxSetProfilePath(""); }

  void hideExtensions(bool hide) {
    ASSERT_TRUE(reg::writeDword(reg::Hive::CurrentUser,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", "HideFileExt",
                                hide ? 1 : 0));
  }

  std::string iniPath() const { return registry.windowsDir() + "/Nvx220.INI"; }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir root;
  platform::fs::ScopedDrive drive{'C', root.path()};
};

TEST_F(DialogCustomFileTest, HiddenExtensionsAreCompletedInOpenDialogs) {
  hideExtensions(true);
  struct Case {
    const char* filter;
    const char* expected;
  };
  for (const Case& c : {Case{"Texts|*.txt||", "C:\\texts\\report.txt"},
                        Case{"Logs|*.log|Texts|*.txt||", "C:\\texts\\report.log"}}) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
    dialog.SetInitialFolder("C:\\texts\\");
    const int result = runWith(dialog, [&] {
      type(dialog, "report");
      EXPECT_EQ(dialog.State().specification.substr(0, 6), "report");
      clickOk(dialog);
    });
    EXPECT_EQ(result, 1) << c.filter;
    EXPECT_EQ(dialog.GetPathName(), c.expected) << c.filter;
  }
}

TEST_F(DialogCustomFileTest, SaveDialogAddsTheFiltersExtensionBeforeOk) {
  struct Case {
    const char* typed;
    const char* field;
  };
  for (const Case& c : {Case{"report", "report.txt"}, Case{"report.dat", "report.dat"}}) {
    CNvxDialogCustomFile dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|All files|*.*||");
    dialog.SetInitialFolder("C:\\data\\");
    QString fieldAtOk;
    const int result = runWith(dialog, [&] {
      type(dialog, c.typed);
      QObject::connect(dialog.FileDialog(), &QFileDialog::accepted, [&] { fieldAtOk = dialog.FileNameEdit()->text(); });
      clickOk(dialog);
    });
    EXPECT_EQ(result, 1) << c.typed;
    EXPECT_EQ(fieldAtOk.toStdString(), c.field);
    EXPECT_EQ(dialog.GetPathName(), std::string("C:\\data\\") + c.field);
  }
}

TEST_F(DialogCustomFileTest, TypedFolderPartsMoveTheFolder) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||");
  dialog.SetInitialFolder("C:\\data\\sub\\");
  runWith(dialog, [&] {
    type(dialog, "..\\other\\a.txt");
    EXPECT_EQ(dialog.State().drive, "C:");
    EXPECT_EQ(dialog.State().folder, "\\data\\other\\");
    EXPECT_EQ(dialog.State().specification, "a.txt");
    dialog.FileDialog()->reject();
  });
}

// Shows "Station n" for the point files n and lets a test drop columns.
class StationDialog : public CNvxDialogCustomFile {
 public:
  StationDialog() : CNvxDialogCustomFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||") {}
  bool dropAllColumns = false;

 protected:
  BOOL BuildAliasFilename(const CString&, const CString& name, CString& alias, int&) override {
    if (name.size() == 8 && name.substr(4) == ".dat") alias = "Station " + std::to_string(std::stoi(name.substr(0, 4)));
    return TRUE;
  }
  BOOL OnModifyColumnHeader(int, CString&, int& remove) override {
    remove = dropAllColumns;
    return FALSE;
  }
};

QModelIndex rowShowing(QAbstractItemView* view, const QString& text) {
  QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, 0, view->rootIndex());
    if (index.data().toString() == text) return index;
  }
  return {};
}

TEST_F(DialogCustomFileTest, AliasesShowInListAndFieldWhileThePathNamesTheFile) {
  StationDialog dialog;
  dialog.SetInitialFolder("C:\\points\\");
  const int result = runWith(dialog, [&] {
    auto* list = dialog.FileDialog()->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rowShowing(list, "Station 1").isValid(); }));
    EXPECT_FALSE(rowShowing(list, "0001.dat").isValid());
    EXPECT_TRUE(dialog.Aliases().InUse());
    EXPECT_EQ(list->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(dialog.FileDialog()->testOption(QFileDialog::ReadOnly)) << "no rename, no delete";
    dialog.FileNameEdit()->clearFocus();
    list->selectionModel()->select(rowShowing(list, "Station 1"), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "Station 1");
    EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0001.dat");
    clickOk(dialog);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0001.dat");
  EXPECT_TRUE(std::filesystem::exists(root.path() + "/points/0001.dat"));
}

TEST_F(DialogCustomFileTest, TypingAnAliasOrItsFileGivesTheFile) {
  struct Case {
    const char* typed;
    const char* field;
  };
  for (const Case& c : {Case{"Station 2", "Station 2"}, Case{"0002.dat", "Station 2"}}) {
    StationDialog dialog;
    dialog.SetInitialFolder("C:\\points\\");
    runWith(dialog, [&] {
      auto* list = dialog.FileDialog()->findChild<QListView*>("listView");
      ASSERT_TRUE(waitUntil([&] { return rowShowing(list, "Station 2").isValid(); }));
      type(dialog, c.typed);
      EXPECT_EQ(dialog.FileNameEdit()->text().toStdString(), c.field) << c.typed;
      EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0002.dat") << c.typed;
      dialog.FileDialog()->reject();
    });
  }
}

TEST_F(DialogCustomFileTest, DeleteKeyAsksThenTrashesExceptWhereAliasesShow) {
  testsupport::TempDir dataHome;
  testsupport::ScopedEnv trashHome("XDG_DATA_HOME", dataHome.path());
  namespace prompt = platform::prompt;
  struct Case {
    bool aliases;
    prompt::Answer answer;
    std::size_t asked;
    bool gone;
  };
  for (const Case& c : {Case{false, prompt::Answer::Yes, 1, true}, Case{false, prompt::Answer::No, 1, false},
                        Case{true, prompt::Answer::Yes, 0, false}}) {
    root.write("points/0001.dat", "x");
    prompt::ScriptedPrompt answers;
    answers.queue(c.answer);
    std::unique_ptr<CNvxDialogCustomFile> dialog;
    if (c.aliases) dialog = std::make_unique<StationDialog>();
    else dialog = std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    dialog->SetInitialFolder("C:\\points\\");
    const QString shown = c.aliases ? "Station 1" : "0001.dat";
    runWith(*dialog, [&] {
      auto* list = dialog->FileDialog()->findChild<QListView*>("listView");
      ASSERT_TRUE(waitUntil([&] { return rowShowing(list, shown).isValid(); }));
      list->selectionModel()->select(rowShowing(list, shown),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QApplication::setActiveWindow(dialog.get());
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Delete);
      dialog->FileDialog()->reject();
    });
    EXPECT_EQ(answers.shown().size(), c.asked) << c.aliases;
    EXPECT_EQ(!std::filesystem::exists(root.path() + "/points/0001.dat"), c.gone) << c.aliases;
    EXPECT_EQ(std::filesystem::exists(dataHome.path() + "/Trash/files/0001.dat"), c.gone) << c.aliases;
    std::filesystem::remove_all(dataHome.path() + "/Trash");
  }
}

// Delete in a Chinese folder trashes the very file the list shows: its path is the disk's,
// never rebuilt from GBK text, which names the twin folder a code-page-936 program made.
TEST_F(DialogCustomFileTest, DeleteKeyInAChineseFolderTrashesTheListedFileNotItsTwin) {
  testsupport::TempDir dataHome;
  testsupport::ScopedEnv trashHome("XDG_DATA_HOME", dataHome.path());
  const std::string listed = "\xe6\xb5\x8b\xe9\x87\x8f/\xe7\x82\xb9.dat";  // 测量/点.dat
  const std::string twin = "\xb2\xe2\xc1\xbf/\xb5\xe3.dat";                // the same in GBK bytes
  root.write(listed, "listed");
  root.write(twin, "twin");
  platform::prompt::ScriptedPrompt answers;
  answers.queue(platform::prompt::Answer::Yes);
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\\xb2\xe2\xc1\xbf\\");
  runWith(dialog, [&] {
    auto* list = dialog.FileDialog()->findChild<QListView*>("listView");
    const QString shown = QString::fromUtf8("\xe7\x82\xb9.dat");
    ASSERT_TRUE(waitUntil([&] { return rowShowing(list, shown).isValid(); }));
    list->selectionModel()->select(rowShowing(list, shown), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    dialog.FileDialog()->reject();
  });
  EXPECT_EQ(answers.shown().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(root.path() + "/" + listed)) << "the listed file went";
  EXPECT_EQ(fileBytes(dataHome.path() + "/Trash/files/\xe7\x82\xb9.dat"), "listed");
  EXPECT_EQ(fileBytes(root.path() + "/" + twin), "twin") << "its twin stays";
}

TEST_F(DialogCustomFileTest, ColumnZeroStaysWhenAllColumnsAreDropped) {
  StationDialog dialog;
  dialog.dropAllColumns = true;
  dialog.DetailViewAsDefault(TRUE);
  dialog.SetInitialFolder("C:\\points\\");
  runWith(dialog, [&] {
    auto* tree = dialog.FileDialog()->findChild<QAbstractItemView*>("treeView");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(dialog.FileDialog()->viewMode(), QFileDialog::Detail);
    EXPECT_EQ(tree->model()->columnCount(tree->rootIndex()), 1);
    EXPECT_FALSE(tree->model()->headerData(0, Qt::Horizontal).toString().isEmpty());
    dialog.FileDialog()->reject();
  });
}

TEST_F(DialogCustomFileTest, AutomaticSwitchShowsDetailsForFilesOnly) {
  struct Case {
    const char* folder;
    QFileDialog::ViewMode mode;
    int style;
  };
  for (const Case& c : {Case{"C:\\points\\", QFileDialog::Detail, CNvxDialogCustomFile::eDetails},
                        Case{"C:\\mixed\\", QFileDialog::List, CNvxDialogCustomFile::eList}}) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||");
    dialog.UseAutomaticViewStyleSwitch(TRUE);
    dialog.SetInitialFolder(c.folder);
    runWith(dialog, [&] {
      auto* list = dialog.FileDialog()->findChild<QListView*>("listView");
      ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount(list->rootIndex()) >= 1; }));
      list->selectionModel()->select(list->model()->index(0, 0, list->rootIndex()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      EXPECT_EQ(dialog.FileDialog()->viewMode(), c.mode) << c.folder;
      EXPECT_EQ(dialog.ViewStyle(), c.style) << c.folder;
      dialog.FileDialog()->reject();
    });
  }
}

TEST_F(DialogCustomFileTest, CancelStoresNothingForceOkStoresLikeOk) {
  CNvxProfileEntries::WriteNvxProfileString("Other", "Kept", "1");
  const std::optional<std::string> before = fileBytes(iniPath());
  {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|Logs|*.log||");
    dialog.SetInitialFolder("C:\\texts\\");
    EXPECT_EQ(runWith(dialog, [&] { dialog.FileDialog()->reject(); }), 2);
  }
  EXPECT_EQ(fileBytes(iniPath()), before) << "Cancel leaves the INI as it was";
  {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|Logs|*.log||");
    dialog.SetInitialFolder("C:\\texts\\");
    EXPECT_EQ(runWith(dialog, [&] {
                dialog.FileDialog()->selectNameFilter(dialog.FileDialog()->nameFilters().at(1));
                type(dialog, "report.log");
                dialog.ForceOK();
              }),
              1);
    EXPECT_EQ(dialog.GetPathName(), "C:\\texts\\report.log");
  }
  EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileString("CNvxDialogCustomFile", "InitialPath", ""), "C:\\texts\\");
  EXPECT_EQ(static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt("CNvxDialogCustomFile", "FileType", -1)), 1);
}

TEST_F(DialogCustomFileTest, RememberedFolderAndTypeOpenTheDialog) {
  struct Case {
    int storedType;
    int expectedIndex;
  };
  CNvxProfileEntries::WriteNvxProfileString("CNvxDialogCustomFile", "InitialPath", "C:\\a\\b\\c\\");
  for (const Case& c : {Case{0, 2}, Case{2, 3}, Case{3, 2}}) {
    CNvxProfileEntries::WriteNvxProfileInt("CNvxDialogCustomFile", "FileType", c.storedType);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "A|*.a|B|*.b|C|*.c||");
    dialog.SetFilterIndex(2);
    runWith(dialog, [&] {
      EXPECT_EQ(dialog.InitialFolder(), "C:\\a\\");
      EXPECT_EQ(std::filesystem::path(dialog.FileDialog()->directory().absolutePath().toStdString()),
                std::filesystem::path(root.path() + "/a"));
      EXPECT_EQ(dialog.FilterIndex(), c.expectedIndex) << c.storedType;
      EXPECT_EQ(dialog.FileDialog()->selectedNameFilter(), dialog.FileDialog()->nameFilters().at(c.expectedIndex - 1));
      dialog.FileDialog()->reject();
    });
  }
}

TEST_F(DialogCustomFileTest, KeptCaptionsAndMultipleSelection) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.AllowMultiSelect(-1);
  EXPECT_EQ(dialog.MaxFiles(), 4096);
  EXPECT_TRUE(dialog.Flags() & OFN_ALLOWMULTISELECT);
  dialog.SetOkButtonText("Prendi");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = runWith(dialog, [&] {
    EXPECT_EQ(dialog.FileDialogOkButton()->text(), "Prendi");
    type(dialog, "\"0001.dat\" \"0002.dat\"");
    EXPECT_EQ(dialog.FileDialogOkButton()->text(), "Prendi");
    clickOk(dialog);
  });
  EXPECT_EQ(result, 1);
  int position = dialog.GetStartPosition();
  EXPECT_EQ(dialog.GetNextPathName(position), "C:\\points\\0001.dat");
  EXPECT_EQ(dialog.GetNextPathName(position), "C:\\points\\0002.dat");
  EXPECT_EQ(position, 0);
  dialog.AllowMultiSelect(1);
  EXPECT_FALSE(dialog.Flags() & OFN_ALLOWMULTISELECT);
}

TEST_F(DialogCustomFileTest, ContextHelpShowsTheHelpIdOrInHelpModeThePopupUnlessTheFileDialogHelps) {
  namespace ui = platform::ui;
  using Request = std::pair<DWORD, UINT>;
  struct Case {
    const char* name;
    BOOL fileDialogHelp;
    std::vector<Request> expected;
  };
  const Case cases[] = {
      {"the library's help", FALSE,
       {{0x20000 + 77, HELP_CONTEXT}, {4711, HELP_CONTEXTPOPUP}, {0x20000 + 77, HELP_CONTEXT}}},
      {"the file dialog's own help", TRUE, {}},
  };
  for (const Case& c : cases) {
    nvxtest::RecordingHelpPort help;
    CNvxDialogCustomFile::ShowCommDlgContextHelpDefault(c.fileDialogHelp);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    CNvxDialogCustomFile::ShowCommDlgContextHelpDefault(FALSE);
    EXPECT_EQ(c.fileDialogHelp, dialog.ShowCommDlgContextHelp()) << c.name;
    dialog.SetHelpID(77);
    dialog.SetInitialFolder("C:\\points\\");
    runWith(dialog, [&] {
      QLineEdit* name = dialog.FileNameEdit();
      ASSERT_NE(name, nullptr);
      // F1 is the dialog window's key: the name field, which takes the key, keeps it too.
      QApplication::setActiveWindow(&dialog);
      name->setFocus();
      QTest::keyClick(name, Qt::Key_F1);
      // The caption's help button, then a request carrying a control's context id.
      ui::SendMessage(dialog.GetSafeHwnd(), WM_NCLBUTTONDOWN, HTHELP, 0);
      EXPECT_TRUE(dialog.HelpState()) << c.name;
      HELPINFO info;
      info.dwContextId = 4711;
      ui::SendMessage(dialog.GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      EXPECT_FALSE(dialog.HelpState()) << c.name;
      // Out of help mode the context id is no popup.
      ui::SendMessage(dialog.GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      dialog.FileDialog()->reject();
    });
    EXPECT_EQ(c.expected, help.requests) << c.name;
  }
}

}  // namespace
