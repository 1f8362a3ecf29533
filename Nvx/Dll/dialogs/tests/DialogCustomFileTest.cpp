// CNvxDialogCustomFile on fixture folders, typed at and answered by keys where focus is:
// names typed without their hidden extension, the save dialog's default extension, folder
// parts of typed names, aliases in the list and the field, a name in GBK bytes inside a
// folder in GBK bytes handed back by its bytes, and the remembered folder and type.
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFileCV.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/tests/DialogHostFixture.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/text/ShownName.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <atomic>
#include <chrono>

namespace {

namespace reg = platform::registry;

// Lets the file dialog's reader thread fill the list: events until ready() holds (a bound on
// the rounds, not a measure of speed).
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

// The user's keys go where focus is: the name field, cleared and typed into.
void type(CNvxDialogCustomFile& dialog, const char* text) {
  QLineEdit* edit = dialog.FileNameEdit();
  ASSERT_NE(edit, nullptr);
  QApplication::setActiveWindow(&dialog);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  // Characters beyond ASCII come as an input method gives them: key events with their text.
  // A character beyond the BMP (📍) comes whole, as its two UTF-16 halves.
  const QString typed = QString::fromUtf8(text);
  for (qsizetype at = 0; at < typed.size();) {
    const qsizetype length = typed[at].isHighSurrogate() && at + 1 < typed.size() ? 2 : 1;
    const QString character = typed.mid(at, length);
    at += length;
    if (character[0].unicode() < 0x80) QTest::keyClick(QApplication::focusWidget(), character[0].toLatin1());
    else QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, character, Qt::NoModifier);
  }
}

void press(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key);
}

void clickOk(CNvxDialogCustomFile& dialog) {
  QPushButton* ok = dialog.FileDialogOkButton();
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(ok->isEnabled());
  press(Qt::Key_Return);
}

QListWidgetItem* rowShowing(CNvxDialogCustomFile& dialog, const QString& text) {
  const QList<QListWidgetItem*> found = dialog.FileDialog()->list()->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

// The row of the file named bytes once the folder is listed; nullptr when it never is.
QListWidgetItem* listedRow(CNvxDialogCustomFile& dialog, const std::string& bytes) {
  QListWidgetItem* row = nullptr;
  waitUntil([&] {
    QListWidget* list = dialog.FileDialog()->list();
    for (int at = 0; dialog.FileDialog()->listed() && at < list->count(); ++at)
      if (platform::ui::FileDialog::itemBytes(list->item(at)) == bytes) row = list->item(at);
    return row != nullptr;
  });
  return row;
}

// The user chooses the row in the list, which has the keyboard.
void chooseRow(CNvxDialogCustomFile& dialog, QListWidgetItem* row) {
  QListWidget* list = dialog.FileDialog()->list();
  QApplication::setActiveWindow(&dialog);
  list->setFocus();
  list->setCurrentItem(row);
}

std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An open dialog on tesk files, or its validating variant.
std::unique_ptr<CNvxDialogCustomFile> makeDialog(bool validating) {
  if (validating) return std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Tesk|*.tesk||");
  return std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Tesk|*.tesk||");
}

// Every file below a folder with its bytes (links are no files: one may lead round to itself).
std::map<std::string, std::string> filesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_symlink() && entry.is_regular_file()) files[entry.path().string()] = fileBytes(entry.path().string()).value_or("");
  return files;
}

// Drive C: on a fixture folder, a registry and the library INI of the test's own.
class DialogCustomFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  std::filesystem::create_directories(root.path() + "/other");
  struct Case {
    const char* typed;
    const char* field;
    const char* path;  // the drive path chosen
  };
  // A folder typed with the name stays with it: the file is saved there, not in the folder
  // shown.
  for (const Case& c : {Case{"report", "report.txt", "C:\\data\\report.txt"},
                        Case{"report.dat", "report.dat", "C:\\data\\report.dat"},
                        Case{"C:\\other\\report", "C:\\other\\report.txt", "C:\\other\\report.txt"}}) {
    CNvxDialogCustomFile dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|All files|*.*||");
    dialog.SetInitialFolder("C:\\data\\");
    QString fieldAtOk;
    const int result = runWith(dialog, [&] {
      type(dialog, c.typed);
      QObject::connect(dialog.FileDialog(), &QDialog::accepted, [&] { fieldAtOk = dialog.FileNameEdit()->text(); });
      clickOk(dialog);
    });
    EXPECT_EQ(result, 1) << c.typed;
    EXPECT_EQ(fieldAtOk.toStdString(), c.field);
    EXPECT_EQ(dialog.GetPathName(), c.path);
    EXPECT_EQ(dialog.SelectedPaths(), std::vector{CNvxDialogCustomFile::NativePathOf(c.path)}) << c.typed;
  }
  EXPECT_FALSE(std::filesystem::exists(root.path() + "/data/report.txt.txt"));
}

TEST_F(DialogCustomFileTest, TypedFolderPartsMoveTheFolder) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||");
  dialog.SetInitialFolder("C:\\data\\sub\\");
  const int result = runWith(dialog, [&] {
    type(dialog, "..\\other\\a.txt");
    EXPECT_EQ(dialog.State().drive, "C:");
    EXPECT_EQ(dialog.State().folder, "\\data\\other\\");
    EXPECT_EQ(dialog.State().specification, "a.txt");
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(dialog.SelectedPaths().empty());
}

// A name typed with a folder part ("..\other\a", "C:\data\other\a") names the file in that
// folder, on open and save, with the extension the list hides completed or not, in the plain
// and the validating dialog: the same-named file of the folder shown is neither opened nor
// replaced, a row chosen before the name was typed does not stand for it, and a path that
// could name two files (a name holding a backslash beside a folder) is refused naming it.
TEST_F(DialogCustomFileTest, ANameTypedWithAFolderPartIsTheFileOfThatFolder) {
  namespace prompt = platform::prompt;
  enum class Shell { Unknown, Hides, Shows };
  struct Case {
    bool validating;
    BOOL open;
    Shell shell;
    const char* filter;
    const char* chosenRow;  // a row of the folder shown chosen before the name is typed
    const char* typed;
    const char* file;       // the file taken, under the drive's folder; nullptr: refused
    const char* shown;      // what a message shown says
  };
  const char* texts = "Texts|*.txt||";
  const char* all = "All|*.*||";
  const Case cases[] = {
      {false, TRUE, Shell::Unknown, texts, nullptr, "..\\other\\a", "data/other/a.txt", nullptr},
      {false, TRUE, Shell::Hides, texts, nullptr, "C:\\data\\other\\a", "data/other/a.txt", nullptr},
      {false, TRUE, Shell::Shows, texts, nullptr, "..\\other\\a.txt", "data/other/a.txt", nullptr},
      {false, TRUE, Shell::Unknown, all, nullptr, "..\\other\\a", "data/other/a.txt", nullptr},
      {false, TRUE, Shell::Shows, texts, "a.txt", "..\\other\\a.txt", "data/other/a.txt", nullptr},
      {true, TRUE, Shell::Hides, texts, nullptr, "..\\other\\a", "data/other/a.txt", nullptr},
      {false, TRUE, Shell::Unknown, all, nullptr, "C:\\two\\a\\b.txt", nullptr, "could name either of two files"},
      {false, TRUE, Shell::Unknown, texts, nullptr, "C:\\two\\a\\b", nullptr, "could name either of two files"},
      {false, FALSE, Shell::Unknown, texts, nullptr, "C:\\other\\report", "other/report.txt", nullptr},
      {false, FALSE, Shell::Hides, texts, nullptr, "..\\other\\a", "data/other/a.txt",
       "C:\\data\\other\\a.txt already exists"},
      {true, FALSE, Shell::Shows, texts, nullptr, "..\\other\\b", "data/other/b.txt", nullptr},
      {false, FALSE, Shell::Unknown, texts, nullptr, "C:\\two\\a\\b", nullptr, "could name either of two files"},
  };
  const std::string advanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
  for (const Case& c : cases) {
    const std::string row = std::string(c.open ? "open " : "save ") + c.typed;
    std::filesystem::create_directories(root.path() + "/other");
    std::filesystem::remove(root.path() + "/other/report.txt");
    std::filesystem::remove(root.path() + "/data/other/b.txt");
    root.write("data/sub/a.txt", "decoy a");
    root.write("data/sub/b.txt", "decoy b");
    root.write("data/other/a.txt", "other a");
    root.write("two/a\\b.txt", "backslash");
    root.write("two/a/b.txt", "slash");
    if (c.shell == Shell::Unknown) reg::deleteValue(reg::Hive::CurrentUser, advanced, "HideFileExt");
    else hideExtensions(c.shell == Shell::Hides);
    prompt::ScriptedPrompt answers;
    if (c.file && c.shown) answers.queue(prompt::Answer::Yes);
    const DWORD flags = OFN_HIDEREADONLY | (c.open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    std::unique_ptr<CNvxDialogCustomFile> dialog;
    if (c.validating) dialog = std::make_unique<CNvxDialogCustomFileCV>(c.open, nullptr, nullptr, flags, c.filter);
    else dialog = std::make_unique<CNvxDialogCustomFile>(c.open, nullptr, nullptr, flags, c.filter);
    dialog->SetInitialFolder("C:\\data\\sub\\");
    const int result = runWith(*dialog, [&] {
      if (c.chosenRow) {
        ASSERT_TRUE(waitUntil([&] { return rowShowing(*dialog, c.chosenRow) != nullptr; })) << row;
        QListWidget* list = dialog->FileDialog()->list();
        QApplication::setActiveWindow(dialog.get());
        list->setFocus();
        list->setCurrentItem(rowShowing(*dialog, c.chosenRow));
        ASSERT_EQ(dialog->FileNameEdit()->text().toStdString(), c.chosenRow) << row;
      }
      type(*dialog, c.typed);
      clickOk(*dialog);
      // A refusal leaves the dialog open; the user gives up.
      if (dialog->isVisible()) press(Qt::Key_Escape);
    });
    std::vector<std::string> messages;
    for (const prompt::Message& message : answers.shown()) messages.push_back(message.text);
    if (c.shown) {
      EXPECT_EQ(messages.size(), 1u) << row;
      const std::string said = messages.empty() ? std::string() : messages.front();
      EXPECT_NE(said.find(c.shown), std::string::npos) << row << ": " << said;
      if (!c.file) EXPECT_NE(said.find("C:\\two\\a\\b.txt"), std::string::npos) << row << ": " << said;
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{}) << row;
    }
    if (c.file) {
      const std::filesystem::path expected = std::filesystem::path(root.path()) / c.file;
      EXPECT_EQ(result, 1) << row;
      EXPECT_EQ(dialog->SelectedPaths(), std::vector{expected}) << row;
      EXPECT_EQ(dialog->GetPathName(), CNvxDialogCustomFile::DrivePathOf(expected)) << row;
      // What the program then does with the file: it opens it, or writes it.
      for (const std::filesystem::path& chosen : dialog->SelectedPaths()) {
        if (c.open) EXPECT_EQ(fileBytes(chosen.string()), "other a") << row;
        else std::ofstream(chosen, std::ios::binary | std::ios::trunc) << "saved";
      }
      if (!c.open) EXPECT_EQ(fileBytes(expected.string()), "saved") << row;
    } else {
      EXPECT_EQ(result, 2) << row;
      EXPECT_TRUE(dialog->SelectedPaths().empty()) << row;
    }
    EXPECT_EQ(fileBytes(root.path() + "/data/sub/a.txt"), "decoy a") << row << ": the folder shown keeps its files";
    EXPECT_EQ(fileBytes(root.path() + "/data/sub/b.txt"), "decoy b") << row;
    EXPECT_EQ(fileBytes(root.path() + "/two/a\\b.txt"), "backslash") << row;
    EXPECT_EQ(fileBytes(root.path() + "/two/a/b.txt"), "slash") << row;
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/data/sub/report.txt")) << row;
  }
}

// GetPathName and its siblings are GBK text, on which a host opens or saves: a file that text
// cannot name (a name or a folder GBK cannot hold, whose '?' form names another file beside it)
// is refused with its reason, in both modes, and nothing is read or made.
TEST_F(DialogCustomFileTest, AFileItsGbkTextCannotNameIsRefusedWithItsReason) {
  namespace prompt = platform::prompt;
  const std::string pin = "a\xF0\x9F\x93\x8D.tesk";
  const std::string noText = "\xFF\x80.tesk";
  const std::string pinFolder = "pinfold\xF0\x9F\x93\x8D";
  struct Case {
    BOOL open;
    std::string folder;  // below the drive's folder
    std::string row;     // the row chosen and taken with Return; empty: typed is
    std::string typed;
    std::string named;   // what the refusal names, as it reads
  };
  const Case cases[] = {
      {TRUE, "emoji", pin, "", pin},
      {FALSE, "emoji", pin, "", pin},
      {TRUE, "emoji", noText, "", platform::text::shownName(noText)},
      {FALSE, "emoji", "", "b\xF0\x9F\x94\xA5.tesk", "b\xF0\x9F\x94\xA5.tesk"},
      {TRUE, pinFolder, "f.tesk", "", pinFolder},
      {FALSE, pinFolder, "", "new.tesk", pinFolder},
  };
  for (const Case& c : cases) {
    const std::string trace = std::string(c.open ? "open " : "save ") + c.folder + "/" + c.row + c.typed;
    for (const auto& [name, bytes] : std::map<std::string, std::string>{{"emoji/" + pin, "picked"},
                                                                        {"emoji/a?.tesk", "decoy"},
                                                                        {"emoji/" + noText, "no text"},
                                                                        {"emoji/??.tesk", "decoy"},
                                                                        {pinFolder + "/f.tesk", "in pin folder"}}) {
      std::filesystem::create_directories(std::filesystem::path(root.path() + "/" + name).parent_path());
      root.write(name, bytes);
    }
    const auto before = filesBelow(root.path());
    prompt::ScriptedPrompt answers;
    answers.queue(prompt::Answer::Yes);
    CNvxDialogCustomFile dialog(c.open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Tesk|*.tesk||");
    dialog.SetInitialFolder("C:\\");
    const int result = runWith(dialog, [&] {
      const std::filesystem::path folder = std::filesystem::path(root.path()) / c.folder;
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed(); }));
      dialog.FileDialog()->setFolder(folder);
      if (!c.row.empty()) {
        QListWidgetItem* row = listedRow(dialog, c.row);
        ASSERT_NE(row, nullptr) << trace;
        chooseRow(dialog, row);
        press(Qt::Key_Return);
      } else {
        ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed(); }));
        type(dialog, c.typed.c_str());
        clickOk(dialog);
      }
      // The refusal leaves the dialog open; the user gives up.
      if (dialog.isVisible()) press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2) << trace << ": " << dialog.GetPathName();
    EXPECT_TRUE(dialog.SelectedPaths().empty()) << trace;
    ASSERT_EQ(answers.shown().size(), 1u) << trace;
    EXPECT_NE(answers.shown().front().text.find(c.named), std::string::npos) << trace << ": " << answers.shown().front().text;
    EXPECT_EQ(filesBelow(root.path()), before) << trace << ": no file read over or made";
  }
}

// A selection of more names than the name field holds is carried by its rows: every file
// chosen comes back whole, or the choice is refused saying so where it exceeds the maximum.
TEST_F(DialogCustomFileTest, ASelectionLongerThanTheNameFieldComesBackWholeOrIsRefused) {
  namespace prompt = platform::prompt;
  const int count = 3000;
  std::vector<std::filesystem::path> files;
  std::filesystem::create_directories(root.path() + "/many");
  for (int at = 0; at < count; ++at) {
    char name[64];
    std::snprintf(name, sizeof name, "levelling-line-record-%04d.dat", at);
    root.write(std::string("many/") + name, name);
    files.push_back(std::filesystem::path(root.path()) / "many" / name);
  }
  struct Case {
    bool validating;
    int maximum;
    bool taken;
  };
  for (const Case& c : {Case{false, -1, true}, Case{true, -1, true}, Case{false, 2000, false}}) {
    const std::string trace = std::string(c.validating ? "validating, " : "") + "at most " + std::to_string(c.maximum);
    prompt::ScriptedPrompt answers;
    std::unique_ptr<CNvxDialogCustomFile> dialog;
    if (c.validating) dialog = std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    else dialog = std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    dialog->AllowMultiSelect(c.maximum);
    dialog->SetInitialFolder("C:\\many\\");
    const int result = runWith(*dialog, [&] {
      QListWidget* list = dialog->FileDialog()->list();
      ASSERT_TRUE(waitUntil([&] { return dialog->FileDialog()->listed() && list->count() == count; })) << trace;
      QApplication::setActiveWindow(dialog.get());
      list->setFocus();
      QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
      QTest::mouseClick(dialog->FileDialogOkButton(), Qt::LeftButton);
      if (dialog->isVisible()) {
        dialog->FileNameEdit()->setFocus();
        press(Qt::Key_Escape);
      }
    });
    if (c.taken) {
      EXPECT_EQ(result, 1) << trace;
      std::vector<std::filesystem::path> chosen = dialog->SelectedPaths();
      std::sort(chosen.begin(), chosen.end());
      EXPECT_EQ(chosen, files) << trace;
      std::vector<std::filesystem::path> named;
      for (int position = dialog->GetStartPosition(); position != 0;)
        named.push_back(CNvxDialogCustomFile::NativePathOf(dialog->GetNextPathName(position)));
      std::sort(named.begin(), named.end());
      EXPECT_EQ(named, files) << trace;
      EXPECT_TRUE(answers.shown().empty()) << trace;
    } else {
      EXPECT_EQ(result, 2) << trace;
      EXPECT_TRUE(dialog->SelectedPaths().empty()) << trace;
      ASSERT_EQ(answers.shown().size(), 1u) << trace;
      EXPECT_NE(answers.shown().front().text.find("2000"), std::string::npos) << answers.shown().front().text;
    }
  }
}

// A name the dialog completes (a hidden extension, the save filter's extension) keeps the
// folder parts typed before it: the file is the one where they lead, not one in the folder shown.
TEST_F(DialogCustomFileTest, ANameCompletedAfterTypedFolderPartsStaysInTheirFolder) {
  hideExtensions(true);
  struct Case {
    BOOL open;
    const char* typed;
    const char* name;
  };
  for (const Case c : {Case{TRUE, "..\\other\\a", "a.txt"}, Case{TRUE, "C:\\data\\other\\a", "a.txt"},
                       Case{FALSE, "..\\other\\new", "new.txt"}}) {
    SCOPED_TRACE(std::string(c.open ? "open: " : "save: ") + c.typed);
    CNvxDialogCustomFile dialog(c.open, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|All files|*.*||");
    dialog.SetInitialFolder("C:\\data\\sub\\");
    const int result = runWith(dialog, [&] {
      type(dialog, c.typed);
      press(Qt::Key_Return);
      if (dialog.isVisible()) dialog.FileDialog()->reject();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.GetPathName(), std::string("C:\\data\\other\\") + c.name);
    EXPECT_EQ(dialog.SelectedPaths(), std::vector{std::filesystem::path(root.path()) / "data" / "other" / c.name});
  }
}

// Shows "Station n" for the point files n; a test may drop the details' columns or retitle
// the last one and fill it with each station's file.
class StationDialog : public CNvxDialogCustomFile {
 public:
  StationDialog() : CNvxDialogCustomFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||") {}
  bool dropAllColumns = false;
  bool fileColumn = false;

 protected:
  BOOL BuildAliasFilename(const CString&, const CString& name, CString& alias, int&) override {
    if (name.size() == 8 && name.substr(4) == ".dat") alias = "Station " + std::to_string(std::stoi(name.substr(0, 4)));
    return TRUE;
  }
  BOOL OnModifyColumnHeader(int column, CString& text, int& remove) override {
    remove = dropAllColumns || (fileColumn && column == 1);
    if (fileColumn && column == 2) text = "File";
    return fileColumn;
  }
  BOOL OnModifySubItemText(const CString& path, const CString& name, const CString&, int column, const CString&,
                           CString& newText) override {
    if (!fileColumn || column != 1) return FALSE;
    newText = name + " in " + path.substr(0, path.rfind('\\') + 1);
    return TRUE;
  }
};

TEST_F(DialogCustomFileTest, AliasesShowInListAndFieldWhileThePathNamesTheFile) {
  StationDialog dialog;
  dialog.SetInitialFolder("C:\\points\\");
  const int result = runWith(dialog, [&] {
    ASSERT_TRUE(waitUntil([&] { return rowShowing(dialog, "Station 1") != nullptr; }));
    EXPECT_EQ(rowShowing(dialog, "0001.dat"), nullptr);
    EXPECT_TRUE(dialog.Aliases().InUse());
    QListWidget* list = dialog.FileDialog()->list();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    list->setCurrentItem(rowShowing(dialog, "Station 2"));
    press(Qt::Key_Up);
    EXPECT_EQ(dialog.FileNameEdit()->text(), "Station 1");
    EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0001.dat");
    press(Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0001.dat");
  EXPECT_EQ(dialog.SelectedPaths(), std::vector{std::filesystem::path(root.path()) / "points" / "0001.dat"});
}

TEST_F(DialogCustomFileTest, TypingAnAliasOrItsFileGivesTheFile) {
  struct Case {
    const char* typed;
    const char* field;
    const char* file;
  };
  // The file's name without the extension the list hides shows its alias at once, so the
  // whole name typed key by key goes on from the alias: the name taken is the alias's.
  for (const Case& c : {Case{"Station 2", "Station 2", "0002.dat"}, Case{"0002", "Station 2", "0002.dat"},
                        Case{"0002.dat", "Station 2.dat", "Station 2.dat"}}) {
    StationDialog dialog;
    dialog.SetInitialFolder("C:\\points\\");
    const int result = runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return rowShowing(dialog, "Station 2") != nullptr; }));
      type(dialog, c.typed);
      EXPECT_EQ(dialog.FileNameEdit()->text().toStdString(), c.field) << c.typed;
      EXPECT_EQ(dialog.GetPathName(), std::string("C:\\points\\") + c.file) << c.typed;
      clickOk(dialog);
    });
    EXPECT_EQ(result, 1) << c.typed;
    EXPECT_EQ(dialog.SelectedPaths(), std::vector{std::filesystem::path(root.path()) / "points" / c.file}) << c.typed;
  }
}

// The dialog reads as the system's file dialog: its caption Open or Save As, each filter as
// its description alone, and the type box, not Look in, greyed where there is one type only.
TEST_F(DialogCustomFileTest, ReadsAsOpenOrSaveAsWithItsFiltersAndGreysTheTypeBoxOfOneType) {
  struct Case {
    BOOL open;
    const char* filter;
    const char* caption;
    QStringList types;
    bool typesEnabled;
  };
  for (const Case& c : {Case{TRUE, "Tesk files (*.tesk)|*.tesk||", "Open", {"Tesk files (*.tesk)"}, false},
                        Case{FALSE, "Texts|*.txt;*.log|All files (*.*)|*.*||", "Save As",
                             {"Texts", "All files (*.*)"}, true}}) {
    CNvxDialogCustomFile dialog(c.open, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
    dialog.SetInitialFolder("C:\\texts\\");
    runWith(dialog, [&] {
      EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption) << c.filter;
      QComboBox* types = dialog.FileDialog()->typeBox();
      QStringList shown;
      for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
      EXPECT_EQ(shown, c.types) << c.filter;
      EXPECT_EQ(types->isEnabled(), c.typesEnabled) << c.filter;
      auto* lookIn = dialog.FileDialog()->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
      ASSERT_NE(lookIn, nullptr);
      EXPECT_TRUE(lookIn->isEnabled()) << c.filter;
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed(); }));
      EXPECT_EQ(dialog.FileDialog()->list()->count(), c.open ? 0 : 2) << "the patterns of the type chosen list";
      dialog.FileDialog()->reject();
    });
  }
}

// Where the shell hides extensions the rows read without them, except where two rows would
// then read alike (report.txt and report.log): those keep theirs. A row opens its own file.
TEST_F(DialogCustomFileTest, HiddenExtensionsLeaveTheListWhileTheRowOpensItsFile) {
  struct Case {
    bool hide;
    const char* folder;
    const char* filter;
    QStringList rows;
    const char* chosen;
    const char* path;
  };
  for (const Case& c : {Case{true, "data\\other", "Texts|*.txt||", {"a"}, "a", "a.txt"},
                        Case{false, "data\\other", "Texts|*.txt||", {"a.txt"}, "a.txt", "a.txt"},
                        Case{true, "texts", "Texts|*.txt;*.log||", {"report.log", "report.txt"}, "report.txt",
                             "report.txt"}}) {
    hideExtensions(c.hide);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
    dialog.SetInitialFolder(std::string("C:\\") + c.folder + "\\");
    const int result = runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return rowShowing(dialog, c.chosen) != nullptr; })) << c.chosen;
      QListWidget* list = dialog.FileDialog()->list();
      QStringList rows;
      for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
      EXPECT_EQ(rows, c.rows) << c.chosen;
      QApplication::setActiveWindow(&dialog);
      list->setFocus();
      list->setCurrentItem(rowShowing(dialog, c.chosen));
      EXPECT_EQ(dialog.FileNameEdit()->text().toStdString(), c.chosen);
      press(Qt::Key_Return);
    });
    const std::string expected = std::string("C:\\") + c.folder + "\\" + c.path;
    EXPECT_EQ(result, 1) << c.chosen;
    EXPECT_EQ(dialog.GetPathName(), expected) << c.chosen;
    EXPECT_EQ(dialog.SelectedPaths(), std::vector{CNvxDialogCustomFile::NativePathOf(expected)}) << c.chosen;
  }
}

// The Delete key on a chosen row: the shell's delete asks, and Yes sends the file to the
// trash; where aliases show, nothing is asked and nothing goes.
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
      ASSERT_TRUE(waitUntil([&] { return dialog->FileDialog()->listed() && rowShowing(*dialog, shown) != nullptr; }));
      QListWidget* list = dialog->FileDialog()->list();
      QApplication::setActiveWindow(dialog.get());
      list->setFocus();
      list->setCurrentItem(rowShowing(*dialog, shown));
      press(Qt::Key_Delete);
      ASSERT_TRUE(waitUntil([&] { return dialog->FileDialog()->listed(); }));
      EXPECT_EQ(rowShowing(*dialog, shown) == nullptr, c.gone) << "the list shows what the folder holds";
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(answers.shown().size(), c.asked) << c.aliases;
    EXPECT_EQ(!std::filesystem::exists(root.path() + "/points/0001.dat"), c.gone) << c.aliases;
    EXPECT_EQ(fileBytes(dataHome.path() + "/Trash/files/0001.dat").has_value(), c.gone) << c.aliases;
    std::filesystem::remove_all(dataHome.path() + "/Trash");
  }
}

// The opening on a folder of files, extensions hidden as the shell hides them: the dialog
// reads each row's text once to weigh it against the others, so the opening reads each row's
// text once more than with extensions shown (where the list measures the shorter title), and
// the rows read without their extensions.
TEST_F(DialogCustomFileTest, HiddenExtensionsReadEachRowsTextOnce) {
  constexpr int kFiles = 300;
  for (int n = 0; n < kFiles; ++n) root.write("opened/p" + std::to_string(n) + ".tesk", "x");
  std::map<bool, std::size_t> reads;
  for (const bool hide : {false, true}) {
    hideExtensions(hide);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Tesk|*.tesk||");
    dialog.SetInitialFolder("C:\\opened\\");
    const std::size_t before = platform::ui::FileDialog::listedTextReads();
    runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && dialog.FileDialog()->list()->count() == kFiles; }));
      reads[hide] = platform::ui::FileDialog::listedTextReads() - before;
      EXPECT_NE(rowShowing(dialog, hide ? "p7" : "p7.tesk"), nullptr) << hide;
      press(Qt::Key_Escape);
    });
  }
  EXPECT_LE(reads[true], reads[false] + kFiles) << "extensions hidden " << reads[true] << ", shown " << reads[false];
}

// A prompt that answers from its queue and counts, up to each question, the entries looked
// at on the disk, the files named by a path and the rows' texts read.
class CountingPrompt : public platform::prompt::ScriptedPrompt {
 public:
  platform::prompt::Reply ask(const platform::prompt::Message& message) override {
    looksAtQuestions.push_back(platform::fs::identityLooks());
    filesNamedAtQuestions.push_back(platform::fs::filesNamed());
    textsReadAtQuestions.push_back(platform::ui::FileDialog::listedTextReads());
    return ScriptedPrompt::ask(message);
  }
  std::vector<std::size_t> looksAtQuestions;
  std::vector<std::size_t> filesNamedAtQuestions;
  std::vector<std::size_t> textsReadAtQuestions;
};

// Delete on every row of a folder: the question comes first, counting the rows, with no row
// looked at on the disk, no row's path made and no row's text read before it (the rows go
// to the delete as they are listed); Yes looks at each row once, on the delete's worker, and
// sends exactly the entries listed to the trash: a file replaced under a row's name since the
// folder was listed is kept and named with why. No keeps every file, and nothing is looked at.
TEST_F(DialogCustomFileTest, DeleteOnManyRowsAsksFirstThenChecksEachRowOnceOffTheWindow) {
  namespace prompt = platform::prompt;
  struct Case {
    const char* name;
    int files;
    prompt::Answer answer;
    bool replaceOne;  // p3.tesk replaced by another file once the folder is listed
  };
  for (const Case& c : {Case{"20 files", 20, prompt::Answer::Yes, false}, Case{"400 files", 400, prompt::Answer::Yes, false},
                        Case{"one replaced", 20, prompt::Answer::Yes, true},
                        Case{"No", 400, prompt::Answer::No, false}}) {
    testsupport::TempDir dataHome;
    testsupport::ScopedEnv trashHome("XDG_DATA_HOME", dataHome.path());
    const std::string folder = std::string("many") + std::to_string(c.files) + (c.replaceOne ? "r" : "");
    for (int n = 0; n < c.files; ++n) root.write(folder + "/p" + std::to_string(n) + ".tesk", "listed");
    CountingPrompt answers;
    answers.queue(c.answer);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "Tesk|*.tesk||");
    dialog.AllowMultiSelect(-1);
    dialog.SetInitialFolder(("C:\\" + folder + "\\").c_str());
    std::size_t looksBefore = 0;
    std::size_t namedBefore = 0;
    std::size_t readBefore = 0;
    runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && dialog.FileDialog()->list()->count() == c.files; }));
      if (c.replaceOne) {
        root.write(folder + "/other.tmp", "replacement");
        std::filesystem::rename(root.path() + "/" + folder + "/other.tmp", root.path() + "/" + folder + "/p3.tesk");
      }
      QListWidget* list = dialog.FileDialog()->list();
      QApplication::setActiveWindow(&dialog);
      list->setFocus();
      list->selectAll();
      looksBefore = platform::fs::identityLooks();
      namedBefore = platform::fs::filesNamed();
      readBefore = platform::ui::FileDialog::listedTextReads();
      press(Qt::Key_Delete);
      dialog.FileDialog()->reject();
    });
    const std::size_t looks = platform::fs::identityLooks() - looksBefore;
    const std::vector<prompt::Message> shown = answers.shown();
    ASSERT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(shown.front().stringId, IDS_NVX_SHELL_TRASH_MANY_QUESTION) << c.name << ": " << shown.front().text;
    EXPECT_NE(shown.front().text.find(NvxShellGroupedCount(static_cast<std::size_t>(c.files))), std::string::npos)
        << c.name << ": " << shown.front().text;
    ASSERT_FALSE(answers.looksAtQuestions.empty());
    EXPECT_EQ(answers.looksAtQuestions.front() - looksBefore, 0u) << c.name << ": rows looked at before the question";
    EXPECT_LE(answers.filesNamedAtQuestions.front() - namedBefore, 1u) << c.name << ": rows' paths made before the question";
    EXPECT_EQ(answers.textsReadAtQuestions.front() - readBefore, 0u) << c.name << ": rows' texts read before the question";
    const bool yes = c.answer == prompt::Answer::Yes;
    EXPECT_EQ(looks, yes ? static_cast<std::size_t>(c.files) : 0u) << c.name << ": each row looked at once";
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.path() + "/" + folder)) {
      ++kept;
      if (c.replaceOne && yes) EXPECT_EQ(entry.path().filename(), "p3.tesk") << c.name;
    }
    EXPECT_EQ(kept, !yes ? c.files : c.replaceOne ? 1 : 0) << c.name;
    if (c.replaceOne) {
      EXPECT_EQ(fileBytes(root.path() + "/" + folder + "/p3.tesk"), "replacement") << "the file replacing a row is kept";
      ASSERT_EQ(shown.size(), 2u) << "the file kept is named";
      EXPECT_NE(shown.back().text.find("C:\\" + folder + "\\p3.tesk"), std::string::npos) << shown.back().text;
      EXPECT_NE(shown.back().text.find("replaced"), std::string::npos) << shown.back().text;
      // The failure is the dialog's own, as its refusals are.
      EXPECT_EQ(shown.back().caption, dialog.windowTitle().toStdString());
      EXPECT_EQ(shown.back().icon, prompt::Icon::Warning);
    } else {
      EXPECT_EQ(shown.size(), 1u) << c.name;
    }
  }
}

// Delete on the one row chosen, whose file another was put in place of since it was listed:
// nothing is asked, the file in its place is kept, and the box says why.
TEST_F(DialogCustomFileTest, DeleteOnOneRowReplacedSinceListedSaysWhyAndKeepsTheFile) {
  testsupport::TempDir dataHome;
  testsupport::ScopedEnv trashHome("XDG_DATA_HOME", dataHome.path());
  root.write("one/p0.tesk", "listed");
  CountingPrompt answers;
  answers.queue(platform::prompt::Answer::Yes);
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "Tesk|*.tesk||");
  dialog.AllowMultiSelect(-1);
  dialog.SetInitialFolder("C:\\one\\");
  runWith(dialog, [&] {
    ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && dialog.FileDialog()->list()->count() == 1; }));
    root.write("one/other.tmp", "replacement");
    std::filesystem::rename(root.path() + "/one/other.tmp", root.path() + "/one/p0.tesk");
    QListWidget* list = dialog.FileDialog()->list();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    list->selectAll();
    press(Qt::Key_Delete);
    dialog.FileDialog()->reject();
  });
  EXPECT_EQ(fileBytes(root.path() + "/one/p0.tesk"), "replacement");
  const std::vector<platform::prompt::Message> shown = answers.shown();
  ASSERT_EQ(shown.size(), 1u) << "the refusal is said, and nothing asked";
  EXPECT_NE(shown.front().text.find("C:\\one\\p0.tesk"), std::string::npos) << shown.front().text;
  EXPECT_NE(shown.front().text.find("replaced"), std::string::npos) << shown.front().text;
  EXPECT_EQ(shown.front().caption, dialog.windowTitle().toStdString()) << "the dialog's own refusal";
  EXPECT_EQ(shown.front().icon, platform::prompt::Icon::Warning);
}

// F2 on a row edits its name where it stands; Enter gives the file that name, keeping an
// extension the list hides. Where aliases show, F2 edits nothing.
TEST_F(DialogCustomFileTest, F2RenamesTheRowsFileExceptWhereAliasesShow) {
  struct Case {
    bool aliases;
    bool hide;
    const char* shown;
    const char* typed;
    const char* after;
    const char* field;  // the name field once the rename is done
  };
  for (const Case& c : {Case{false, false, "0001.dat", "first.dat", "first.dat", "first.dat"},
                        Case{false, true, "0001", "first", "first.dat", "first"},
                        Case{false, true, "0001", "first.v2", "first.v2.dat", "first.v2"},
                        Case{true, false, "Station 1", "first.dat", "0001.dat", "Station 1"}}) {
    root.write("points/0001.dat", "one");
    hideExtensions(c.hide);
    std::unique_ptr<CNvxDialogCustomFile> dialog;
    if (c.aliases) dialog = std::make_unique<StationDialog>();
    else dialog = std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    dialog->SetInitialFolder("C:\\points\\");
    runWith(*dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return dialog->FileDialog()->listed() && rowShowing(*dialog, c.shown) != nullptr; }));
      QListWidget* list = dialog->FileDialog()->list();
      QApplication::setActiveWindow(dialog.get());
      list->setFocus();
      list->setCurrentItem(rowShowing(*dialog, c.shown));
      press(Qt::Key_F2);
      QWidget* editor = QApplication::focusWidget();
      if (editor != list) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
      }
      EXPECT_TRUE(waitUntil([&] { return dialog->FileDialog()->listed() && rowShowing(*dialog, c.field) != nullptr; }));
      EXPECT_EQ(dialog->FileNameEdit()->text().toStdString(), c.field) << "the name field after the rename";
      EXPECT_EQ(editor == list, c.aliases) << c.shown;
      QApplication::setActiveWindow(dialog.get());
      list->setFocus();
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(fileBytes(root.path() + "/points/" + c.after), "one") << c.shown;
    std::filesystem::remove(root.path() + "/points/" + c.after);
  }
}

// A name that would move the file out of its folder ("a/b", "..") is refused with the beep the
// other lists give, the file keeping its name.
TEST_F(DialogCustomFileTest, F2RefusesANameThatLeavesTheFolderWithABeepAndItsReason) {
  for (const char* typed : {"a/b", "..", "x\\y.txt"}) {
    root.write("points/0001.dat", "one");
    hideExtensions(false);
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    dialog.SetInitialFolder("C:\\points\\");
    CNvxBeepRecorder beeps;
    platform::prompt::ScriptedPrompt answers;
    runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && rowShowing(dialog, "0001.dat") != nullptr; }));
      QListWidget* list = dialog.FileDialog()->list();
      QApplication::setActiveWindow(&dialog);
      list->setFocus();
      list->setCurrentItem(rowShowing(dialog, "0001.dat"));
      press(Qt::Key_F2);
      QWidget* editor = QApplication::focusWidget();
      ASSERT_NE(editor, list);
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, typed);
      QTest::keyClick(editor, Qt::Key_Return);
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed(); }));
      EXPECT_NE(rowShowing(dialog, "0001.dat"), nullptr) << typed;
      QApplication::setActiveWindow(&dialog);
      list->setFocus();
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(beeps.Count(), 1) << typed;
    EXPECT_EQ(answers.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED}) << typed;
    for (const platform::prompt::Message& message : answers.shown())
      EXPECT_EQ(message.text, NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED, {"C:\\points\\0001.dat",
                                                                            NvxShellText(IDS_NVX_SHELL_NOT_A_PLAIN_NAME)}))
          << typed;
    EXPECT_EQ(fileBytes(root.path() + "/points/0001.dat"), "one") << typed;
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/points/a")) << typed;
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/points/x\\y.txt")) << typed;
  }
}

// The dialog's refusals read in the program's language, the message around the reason too:
// a name GBK cannot hold, a name beside its twin in GBK bytes, a link that leads round to
// itself, and F2 to a name holding a backslash; each made by use, in an English and in a
// Chinese program.
TEST_F(DialogCustomFileTest, RefusalsReadInTheProgramsLanguage) {
  namespace ui = platform::ui;
  enum class Act { Return, F2 };
  struct Case {
    ui::ResourceLanguage language;
    std::string row;  // the row chosen, by its bytes
    Act act;
    std::vector<std::string> read;  // what the message reads
    std::string typed = "x\\y.txt";  // the new name F2 is given
  };
  const std::string pin = "a\xF0\x9F\x93\x8D.tesk";
  const std::string utf8Twin = "\xE6\xB5\x8B\xE9\x87\x8F.tesk";
  const std::string gbkTwin = "\xB2\xE2\xC1\xBF.tesk";
  const std::string loop = "loop.tesk";
  const auto english = ui::ResourceLanguage::English;
  const auto chinese = ui::ResourceLanguage::Chinese;
  const Case cases[] = {
      {english, pin, Act::Return,
       {"C:\\refusals\\" + pin + " cannot be used: its name holds characters the GBK character set cannot write"}},
      {english, utf8Twin, Act::Return,
       {"C:\\refusals\\" + utf8Twin + " cannot be used: its name, written in GBK, would name another file, C:\\refusals\\" +
        utf8Twin + " (GBK)"}},
      {english, loop, Act::Return, {"it is a link that leads round to itself"}},
      {english, "f.tesk", Act::F2, {"was not renamed", "a name cannot be empty, hold \\ or /"}},
      {english, "f.tesk", Act::F2, {"f.tesk\" was not renamed: File exists"}, "a?.tesk"},
      {chinese, pin, Act::Return, {"无法使用", "中文编码（GBK）写不出的字符"}},
      {chinese, utf8Twin, Act::Return, {"无法使用", "会指向另一个文件"}},
      {chinese, loop, Act::Return, {"它是绕回自身的链接"}},
      {chinese, "f.tesk", Act::F2, {"没有重命名", "名称不能为空"}},
  };
  // Words of an English message, which a Chinese program's never holds.
  const char* const englishWords[] = {"cannot", "not ", "it is", "name ", "link"};
  std::filesystem::create_directories(root.path() + "/refusals");
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {pin, "picked"}, {"a?.tesk", "decoy"}, {utf8Twin, "utf-8"}, {gbkTwin, "gbk"}, {"f.tesk", "f"}})
    root.write("refusals/" + name, bytes);
  std::filesystem::create_symlink(loop, root.path() + "/refusals/" + loop);
  hideExtensions(false);
  for (const bool validating : {false, true})
  for (const Case& c : cases) {
    const std::string trace =
        std::string(validating ? "CV " : "") + (c.language == chinese ? "chinese " : "english ") + c.row;
    const auto before = filesBelow(root.path());
    ui::SetProgramLanguage(c.language);
    platform::prompt::ScriptedPrompt answers;
    const std::unique_ptr<CNvxDialogCustomFile> shown = makeDialog(validating);
    CNvxDialogCustomFile& dialog = *shown;
    dialog.SetInitialFolder("C:\\refusals\\");
    std::string caption;
    runWith(dialog, [&] {
      caption = dialog.windowTitle().toStdString();
      QListWidgetItem* row = listedRow(dialog, c.row);
      ASSERT_NE(row, nullptr) << trace;
      chooseRow(dialog, row);
      QListWidget* list = dialog.FileDialog()->list();
      if (c.act == Act::Return) {
        press(Qt::Key_Return);
      } else {
        press(Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, list) << trace;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromStdString(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed(); })) << trace;
        QApplication::setActiveWindow(&dialog);
        list->setFocus();
      }
      // The refusal leaves the dialog open; the user gives up.
      if (dialog.isVisible()) press(Qt::Key_Escape);
    });
    ui::SetProgramLanguage(english);
    ASSERT_EQ(answers.shown().size(), 1u) << trace;
    const std::string text = answers.shown().front().text;
    for (const std::string& words : c.read) EXPECT_NE(text.find(words), std::string::npos) << trace << ": " << text;
    // Every refusal is the dialog's own: titled with its caption, with its warning icon.
    ASSERT_FALSE(caption.empty()) << trace;
    EXPECT_EQ(answers.shown().front().caption, caption) << trace;
    EXPECT_EQ(answers.shown().front().icon, platform::prompt::Icon::Warning) << trace;
    if (c.language == chinese)
      for (const char* words : englishWords) EXPECT_EQ(text.find(words), std::string::npos) << trace << ": " << text;
    EXPECT_EQ(filesBelow(root.path()), before) << trace << ": no file renamed";
  }
}

// ForceOK ends the dialog with the name chosen as OK would: a choice the results' text cannot
// name (a row or a typed name GBK cannot hold, whose '?' form names a decoy beside it; a row
// beside its twin in GBK bytes) is refused with its reason, the dialog staying open, and no
// result names the decoy or the twin.
TEST_F(DialogCustomFileTest, ForceOKRefusesAChoiceItsTextCannotName) {
  namespace prompt = platform::prompt;
  const std::string pin = "a\xF0\x9F\x93\x8D.tesk";
  const std::string utf8Twin = "\xE6\xB5\x8B\xE9\x87\x8F.tesk";
  struct Case {
    std::string row;    // the row chosen, by its bytes; empty: typed is
    std::string typed;
    std::string named;  // what the refusal names, as it reads
  };
  const Case cases[] = {
      {pin, "", pin},
      {utf8Twin, "", utf8Twin},
      {"", pin, pin},
  };
  std::filesystem::create_directories(root.path() + "/forced");
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {pin, "picked"}, {"a?.tesk", "decoy"}, {utf8Twin, "utf-8"}, {"\xB2\xE2\xC1\xBF.tesk", "gbk"}})
    root.write("forced/" + name, bytes);
  hideExtensions(false);
  for (const bool validating : {false, true})
  for (const Case& c : cases) {
    // The validating dialog's field takes no character GBK cannot hold: nothing is typed there
    // that its text could not name.
    if (validating && !c.typed.empty()) continue;
    const std::string trace = std::string(validating ? "CV " : "") + c.row + c.typed;
    prompt::ScriptedPrompt answers;
    const std::unique_ptr<CNvxDialogCustomFile> shown = makeDialog(validating);
    CNvxDialogCustomFile& dialog = *shown;
    dialog.SetInitialFolder("C:\\forced\\");
    const int result = runWith(dialog, [&] {
      QListWidgetItem* row = listedRow(dialog, c.row.empty() ? pin : c.row);
      ASSERT_NE(row, nullptr) << trace;
      if (c.row.empty()) type(dialog, c.typed.c_str());
      else chooseRow(dialog, row);
      dialog.ForceOK();
      // The refusal leaves the dialog open; the user gives up.
      if (dialog.isVisible()) press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2) << trace << ": " << dialog.GetPathName();
    EXPECT_TRUE(dialog.SelectedPaths().empty()) << trace << ": " << dialog.SelectedPaths().front();
    EXPECT_EQ(answers.shown().size(), 1u) << trace;
    if (answers.shown().empty()) continue;
    const std::string text = answers.shown().front().text;
    EXPECT_NE(text.find(c.named), std::string::npos) << trace << ": " << text;
  }
}

// ForceOK ends the dialog with the files OK would end it with, found the same way: several
// names typed, a name typed without its extension, a name typed in another case than the
// file's.
TEST_F(DialogCustomFileTest, ForceOKCarriesWhatOKWould) {
  struct Case {
    const char* what;
    BOOL open;
    const char* defaultExtension;
    DWORD flags;
    const char* filter;
    bool hidden;
    const char* typed;
    std::vector<std::string> carried;  // the results, by GetNextPathName
  };
  const Case cases[] = {
      {"several", TRUE, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "Texts|*.txt;*.log||", false,
       "\"report.txt\" \"REPORT.LOG\"", {"C:\\texts\\report.txt", "C:\\texts\\report.log"}},
      {"hidden extension", TRUE, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||", true, "report",
       {"C:\\texts\\report.txt"}},
      {"save without extension", FALSE, "txt", OFN_HIDEREADONLY, "Texts|*.txt||", false, "notes",
       {"C:\\texts\\notes.txt"}},
      {"case", TRUE, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||", false, "REPORT.TXT", {"C:\\texts\\report.txt"}},
  };
  for (const Case& c : cases) {
    hideExtensions(c.hidden);
    for (const bool forced : {false, true}) {
      const std::string trace = std::string(c.what) + (forced ? " ForceOK" : " OK");
      CNvxDialogCustomFile dialog(c.open, c.defaultExtension, nullptr, c.flags, c.filter);
      dialog.SetInitialFolder("C:\\texts\\");
      const int result = runWith(dialog, [&] {
        ASSERT_NE(listedRow(dialog, "report.txt"), nullptr) << trace;
        type(dialog, c.typed);
        if (forced) dialog.ForceOK();
        else clickOk(dialog);
        if (dialog.isVisible()) press(Qt::Key_Escape);
      });
      EXPECT_EQ(result, 1) << trace;
      std::vector<std::string> carried;
      for (int position = dialog.GetStartPosition(); position != 0;) carried.push_back(dialog.GetNextPathName(position));
      EXPECT_EQ(carried, c.carried) << trace;
      std::vector<std::string> selected;
      for (const std::filesystem::path& path : dialog.SelectedPaths()) selected.push_back(path.string());
      std::vector<std::string> expected;
      for (const std::string& path : c.carried) expected.push_back(root.path() + "/texts/" + path.substr(9));
      EXPECT_EQ(selected, expected) << trace;
    }
  }
}

// Files made, renamed or removed in the folder shown, by another program, show in the list.
TEST_F(DialogCustomFileTest, TheListFollowsFilesChangedInItsFolder) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  runWith(dialog, [&] {
    ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && rowShowing(dialog, "0001.dat") != nullptr; }));
    root.write("points/0003.dat", "three");
    std::filesystem::rename(root.path() + "/points/0001.dat", root.path() + "/points/first.dat");
    EXPECT_TRUE(waitUntil([&] {
      return dialog.FileDialog()->listed() && rowShowing(dialog, "0003.dat") != nullptr &&
             rowShowing(dialog, "first.dat") != nullptr && rowShowing(dialog, "0001.dat") == nullptr;
    }));
    QApplication::setActiveWindow(&dialog);
    dialog.FileNameEdit()->setFocus();
    press(Qt::Key_Escape);
  });
}

// A file another program makes just after the folder was read, before the dialog is ready,
// is listed: the folder's watch was already on. The reading runs at once on the window's
// thread here, so the file comes at that very point.
TEST_F(DialogCustomFileTest, AFileMadeJustAfterTheFolderIsReadIsListed) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  bool made = false;
  platform::ui::FileDialog::setWorkerStart([&](std::function<void()> work) {
    work();
    if (made || dialog.FileDialog() == nullptr || dialog.FileDialog()->folder().filename() != "points") return;
    root.write("points/late.dat", "late");
    made = true;
  });
  const std::shared_ptr<void> threadsAgain(nullptr, [](void*) { platform::ui::FileDialog::setWorkerStart({}); });
  runWith(dialog, [&] {
    EXPECT_TRUE(made);
    EXPECT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && rowShowing(dialog, "late.dat") != nullptr; }));
    dialog.FileDialog()->reject();
  });
}

// Another program rewrites a file of the folder every 50 ms: the list is brought up to date
// in place, so the row clicked stays chosen and current, the name field keeps it, and the
// next click and Return take the row clicked.
TEST_F(DialogCustomFileTest, ABusyFolderKeepsTheRowClickedAndTakesTheNextClick) {
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int round = 0; writing; ++round) {
      root.write("points/busy.tmp", std::to_string(round));
      std::filesystem::rename(root.path() + "/points/busy.tmp", root.path() + "/points/busy.dat");
      if (round % 2 == 1) std::filesystem::remove(root.path() + "/points/busy.dat");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  int readings = 0;
  const int result = runWith(dialog, [&] {
    // Each reading, of the folder or of the names that changed.
    QObject::connect(dialog.FileDialog(), &platform::ui::FileDialog::listingShown, [&] { ++readings; });
    QObject::connect(dialog.FileDialog(), &platform::ui::FileDialog::rowsCame, [&] { ++readings; });
    ASSERT_TRUE(waitUntil([&] { return rowShowing(dialog, "0002.dat") != nullptr; }));
    QListWidget* list = dialog.FileDialog()->list();
    QApplication::setActiveWindow(&dialog);
    const auto click = [&](const char* row) {
      QListWidgetItem* item = rowShowing(dialog, row);
      ASSERT_NE(item, nullptr) << row;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    };
    click("0002.dat");
    QListWidgetItem* chosen = rowShowing(dialog, "0002.dat");
    const int before = readings;
    EXPECT_TRUE(waitUntil([&] { return readings >= before + 5; })) << "the writer's changes were not read";
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{chosen});
    EXPECT_EQ(list->currentItem(), chosen);
    EXPECT_EQ(dialog.FileNameEdit()->text(), QStringLiteral("0002.dat"));
    click("0001.dat");
    EXPECT_TRUE(waitUntil([&] { return readings >= before + 8; }));
    EXPECT_EQ(dialog.FileNameEdit()->text(), QStringLiteral("0001.dat"));
    ASSERT_EQ(QApplication::focusWidget(), list);
    press(Qt::Key_Return);
  });
  writing = false;
  writer.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\0001.dat");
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
  std::filesystem::path rowPath;
  std::optional<std::string> rowBytes;
  runWith(dialog, [&] {
    const QString shown = QString::fromUtf8("\xe7\x82\xb9.dat");
    ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && rowShowing(dialog, shown) != nullptr; }));
    QListWidgetItem* row = rowShowing(dialog, shown);
    rowPath = dialog.FileDialog()->folder() / platform::ui::FileDialog::itemBytes(row);
    rowBytes = fileBytes(rowPath.string());
    QListWidget* list = dialog.FileDialog()->list();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    list->setCurrentItem(row);
    press(Qt::Key_Delete);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(answers.shown().size(), 1u);
  ASSERT_TRUE(rowBytes.has_value());
  EXPECT_FALSE(std::filesystem::exists(rowPath)) << "the listed file went";
  EXPECT_EQ(fileBytes(dataHome.path() + "/Trash/files/" + rowPath.filename().string()), rowBytes);
  const std::string other = *rowBytes == "listed" ? twin : listed;
  EXPECT_EQ(fileBytes(root.path() + "/" + other), *rowBytes == "listed" ? "twin" : "listed") << "its twin stays";
}

// A folder and a file named in GBK bytes, as a code-page-936 program leaves them: the user
// enters the folder and takes the file by typing their names as they read, and the dialog
// hands back the file's own bytes (its twin in UTF-8 is another file).
TEST_F(DialogCustomFileTest, ANameInGbkBytesInAGbkFolderComesBackByItsBytes) {
  const std::string gbkFolder = "\xCA\xFD\xBE\xDD";      // 数据
  const std::string gbkName = "\xB2\xE2.tesk";             // 测.tesk
  root.write(gbkFolder + "/" + gbkName, "gbk");
  root.write("\xe6\x95\xb0\xe6\x8d\xae/\xe6\xb5\x8b.tesk", "utf-8 twin");
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Tesk files|*.tesk||");
  dialog.SetInitialFolder("C:\\");
  const int result = runWith(dialog, [&] {
    const QString folderShown = QString::fromUtf8("\xe6\x95\xb0\xe6\x8d\xae");
    ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && rowShowing(dialog, folderShown); }));
    QListWidget* list = dialog.FileDialog()->list();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    // Beside its UTF-8 twin the GBK folder's row reads "数据 (GBK)".
    for (QListWidgetItem* row : list->findItems(folderShown, Qt::MatchStartsWith))
      if (platform::ui::FileDialog::itemBytes(row) == gbkFolder) list->setCurrentItem(row);
    ASSERT_EQ(platform::ui::FileDialog::itemBytes(list->currentItem()), gbkFolder);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() > 0; }));
    EXPECT_EQ(dialog.FileDialog()->folder(), std::filesystem::path(root.path()) / gbkFolder);
    ASSERT_NE(rowShowing(dialog, QString::fromUtf8("\xe6\xb5\x8b.tesk")), nullptr);
    type(dialog, "\xe6\xb5\x8b.tesk");
    clickOk(dialog);
  });
  ASSERT_EQ(result, 1);
  ASSERT_EQ(dialog.SelectedPaths().size(), 1u);
  EXPECT_EQ(dialog.SelectedPaths().front(), std::filesystem::path(root.path()) / gbkFolder / gbkName);
  EXPECT_EQ(fileBytes(dialog.SelectedPaths().front().string()), "gbk");
  EXPECT_EQ(dialog.GetPathName(), "C:\\" + gbkFolder + "\\" + gbkName) << "as GBK text it reads 数据\\测.tesk";
}

TEST_F(DialogCustomFileTest, DetailsKeepColumnZeroAndTakeTheDerivedHeadersAndTexts) {
  struct Case {
    bool dropAll;
    QStringList headers;
    QString station1;
  };
  for (const Case& c : {Case{true, {"Name"}, "Station 1"},
                        Case{false, {"Name", "File"}, "Station 1|0001.dat in C:\\points\\"}}) {
    StationDialog dialog;
    dialog.dropAllColumns = c.dropAll;
    dialog.fileColumn = !c.dropAll;
    dialog.DetailViewAsDefault(TRUE);
    dialog.SetInitialFolder("C:\\points\\");
    const int result = runWith(dialog, [&] {
      QTreeWidget* details = dialog.FileDialog()->details();
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && details->topLevelItemCount() == 2; }));
      EXPECT_EQ(dialog.ViewStyle(), CNvxDialogCustomFile::eDetails);
      EXPECT_TRUE(details->isVisible());
      EXPECT_FALSE(dialog.FileDialog()->list()->isVisible());
      QStringList headers, station1;
      for (int column = 0; column < details->columnCount(); ++column) {
        headers << details->headerItem()->text(column);
        station1 << details->topLevelItem(0)->text(column);
      }
      EXPECT_EQ(headers, c.headers);
      EXPECT_EQ(station1.join('|'), c.station1);
      // The rows are chosen by keys in the details too.
      QApplication::setActiveWindow(&dialog);
      details->setFocus();
      details->setCurrentItem(details->topLevelItem(0));
      press(Qt::Key_Down);
      EXPECT_EQ(dialog.FileNameEdit()->text(), "Station 2");
      press(Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.SelectedPaths(), std::vector{std::filesystem::path(root.path()) / "points" / "0002.dat"});
  }
}

TEST_F(DialogCustomFileTest, AutomaticSwitchShowsDetailsForFilesOnly) {
  struct Case {
    const char* folder;
    int style;
  };
  for (const Case& c : {Case{"C:\\points\\", CNvxDialogCustomFile::eDetails},
                        Case{"C:\\mixed\\", CNvxDialogCustomFile::eList}}) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||");
    dialog.UseAutomaticViewStyleSwitch(TRUE);
    dialog.SetInitialFolder(c.folder);
    runWith(dialog, [&] {
      ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && dialog.FileDialog()->list()->count() > 0; }));
      EXPECT_EQ(dialog.ViewStyle(), c.style) << c.folder;
      EXPECT_EQ(dialog.FileDialog()->view(), c.style == CNvxDialogCustomFile::eDetails
                                                 ? platform::ui::FileDialog::View::Details
                                                 : platform::ui::FileDialog::View::List)
          << c.folder;
      EXPECT_EQ(dialog.FileDialog()->details()->isVisible(), c.style == CNvxDialogCustomFile::eDetails) << c.folder;
      QApplication::setActiveWindow(&dialog);
      dialog.FileNameEdit()->setFocus();
      press(Qt::Key_Escape);
    });
  }
}

TEST_F(DialogCustomFileTest, CancelStoresNothingForceOkStoresLikeOk) {
  CNvxProfileEntries::WriteNvxProfileString("Other", "Kept", "1");
  // Cancel chose nothing: the results read as before the dialog opened, neither a name typed
  // nor the folder it opened in; after a file chosen, that file.
  // The CV variant's name field keeps the names typed in it, Cancel or not: its own entries.
  const struct {
    const char* what;
    std::function<std::unique_ptr<CNvxDialogCustomFile>()> make;
    bool fieldKeepsNames;
  } rows[] = {
      {"plain", [] { return std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|Logs|*.log||"); }, false},
      {"CV", [] { return std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|Logs|*.log||"); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<CNvxDialogCustomFile> dialog = row.make();
    dialog->SetInitialFolder("C:\\texts\\");
    const std::string section = dialog->GetRuntimeClass()->m_lpszClassName;
    auto stored = [&] {
      return CNvxProfileEntries::ReadNvxProfileString(section, "InitialPath", "") + "|" +
             std::to_string(CNvxProfileEntries::ReadNvxProfileInt(section, "FileType", -1));
    };
    auto cancelTyping = [&](const char* name) {
      const std::optional<std::string> before = fileBytes(iniPath());
      const std::string storedBefore = stored();
      const int result = runWith(*dialog, [&] {
        type(*dialog, name);
        press(Qt::Key_Escape);
      });
      EXPECT_EQ(stored(), storedBefore) << "Cancel stores no folder nor type";
      if (!row.fieldKeepsNames) EXPECT_EQ(fileBytes(iniPath()), before) << "Cancel leaves the INI as it was";
      return result;
    };
    EXPECT_EQ(cancelTyping("report.txt"), 2);
    EXPECT_EQ(dialog->GetFileName(), "");
    EXPECT_EQ(dialog->GetPathName(), "");
    EXPECT_EQ(dialog->GetStartPosition(), 0);

    EXPECT_EQ(runWith(*dialog, [&] {
                type(*dialog, "first.txt");
                dialog->ForceOK();
              }),
              1);
    EXPECT_EQ(cancelTyping("second.txt"), 2);
    EXPECT_EQ(dialog->GetPathName(), "C:\\texts\\first.txt");
    EXPECT_EQ(dialog->GetFileName(), "first.txt");
  }
  {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt|Logs|*.log||");
    dialog.SetInitialFolder("C:\\texts\\");
    EXPECT_EQ(runWith(dialog, [&] {
                dialog.FileDialog()->setFilters(dialog.FileDialog()->filters(), 1);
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
      EXPECT_EQ(dialog.FileDialog()->folder(), std::filesystem::path(root.path() + "/a"));
      EXPECT_EQ(dialog.FilterIndex(), c.expectedIndex) << c.storedType;
      EXPECT_EQ(dialog.FileDialog()->filterIndex(), c.expectedIndex - 1);
      QApplication::setActiveWindow(&dialog);
      dialog.FileNameEdit()->setFocus();
      press(Qt::Key_Escape);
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
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(c.expected, help.requests) << c.name;
  }
}

}  // namespace

// A folder another program adds to is listed again; the rows already there keep their texts
// untouched, so what the list is told (each notice a repaint or a layout) is as much for
// 1,000 files as for 10,000, extensions hidden and shown.
TEST_F(DialogCustomFileTest, ListingABigFolderAgainTellsTheListOnlyOfTheNewRow) {
  for (const bool hide : {true, false}) {
    hideExtensions(hide);
    std::vector<int> notices;
    for (const int count : {1000, 10000}) {
      const std::string folder = "big" + std::to_string(count) + (hide ? "h" : "s");
      std::filesystem::create_directories(root.path() + "/" + folder);
      for (int n = 0; n < count; ++n) std::ofstream(root.path() + "/" + folder + "/p" + std::to_string(n) + ".dat");
      CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
      dialog.SetInitialFolder(("C:\\" + folder + "\\").c_str());
      int told = 0;
      runWith(dialog, [&] {
        QListWidget* list = dialog.FileDialog()->list();
        ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() == count; }));
        QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list, [&] { ++told; });
        QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, list, [&] { ++told; });
        std::ofstream(root.path() + "/" + folder + "/new.dat");
        EXPECT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() == count + 1; }));
        EXPECT_EQ(rowShowing(dialog, hide ? "new" : "new.dat") != nullptr, true) << hide;
        dialog.FileDialog()->reject();
      });
      notices.push_back(told);
    }
    EXPECT_EQ(notices[0], notices[1]) << "hidden " << hide;
  }
}

namespace {

// What another program does to a big folder while the dialog shows it: the file it makes or
// removes, and the rows the list has then beside the rows before.
struct FolderChange {
  const char* change;
  std::function<void(const std::string&)> make;
  int rowsAfter;
};
const FolderChange kFolderChanges[] = {
    {"added", [](const std::string& folder) { std::ofstream(folder + "/new.dat"); }, 1},
    {"removed", [](const std::string& folder) { std::filesystem::remove(folder + "/p7.dat"); }, -1},
};

// A folder of count empty point files p0.dat, p1.dat, ...; gives its path.
std::string manyPointFiles(const std::string& path, int count) {
  std::filesystem::create_directories(path);
  for (int n = 0; n < count; ++n) std::ofstream(path + "/p" + std::to_string(n) + ".dat");
  return path;
}

// Counts the rows the derived class is asked to title.
class TitleCountingDialog : public CNvxDialogCustomFile {
 public:
  TitleCountingDialog() : CNvxDialogCustomFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||") {}
  int asked = 0;

 protected:
  BOOL BuildAliasFilename(const CString&, const CString&, CString&, int&) override {
    ++asked;
    return TRUE;
  }
};

}  // namespace

// A file another program adds to or removes from a big folder: only its name is read again
// and only its row is titled, for 1,000 files as for 4,000, extensions hidden and shown; the
// folder is not listed whole.
TEST_F(DialogCustomFileTest, AFileAddedOrRemovedByAnotherProgramTitlesItsRowAlone) {
  for (const FolderChange& c : kFolderChanges)
    for (const bool hide : {true, false}) {
      hideExtensions(hide);
      std::vector<int> titled;
      for (const int count : {1000, 4000}) {
        const std::string folder = std::string("many") + c.change + std::to_string(count) + (hide ? "h" : "s");
        const std::string path = manyPointFiles(root.path() + "/" + folder, count);
        TitleCountingDialog dialog;
        dialog.SetInitialFolder(("C:\\" + folder + "\\").c_str());
        runWith(dialog, [&] {
          QListWidget* list = dialog.FileDialog()->list();
          ASSERT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() == count; }));
          int listings = 0;
          QObject::connect(dialog.FileDialog(), &platform::ui::FileDialog::listingShown, [&] { ++listings; });
          dialog.asked = 0;
          c.make(path);
          EXPECT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() == count + c.rowsAfter; }))
              << c.change;
          EXPECT_EQ(listings, 0) << c.change << " hidden " << hide;
          if (c.rowsAfter > 0) EXPECT_NE(rowShowing(dialog, hide ? "new" : "new.dat"), nullptr) << hide;
          else EXPECT_EQ(rowShowing(dialog, hide ? "p7" : "p7.dat"), nullptr) << hide;
          dialog.FileDialog()->reject();
        });
        titled.push_back(dialog.asked);
      }
      EXPECT_EQ(titled[0], titled[1]) << c.change << " hidden " << hide;
    }
}

// In the details look, a file another program adds to or removes from a big folder makes
// only its own details row, for 1,000 files as for 4,000, extensions hidden and shown; the
// details still show the list's rows, the new one by the text its list row reads.
TEST_F(DialogCustomFileTest, AFileAddedOrRemovedInTheDetailsMakesItsDetailsRowAlone) {
  for (const FolderChange& c : kFolderChanges)
    for (const bool hide : {true, false}) {
      hideExtensions(hide);
      std::vector<int> made;
      for (const int count : {1000, 4000}) {
        const std::string folder = std::string("details") + c.change + std::to_string(count) + (hide ? "h" : "s");
        const std::string path = manyPointFiles(root.path() + "/" + folder, count);
        CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
        dialog.DetailViewAsDefault(TRUE);
        dialog.SetInitialFolder(("C:\\" + folder + "\\").c_str());
        int rows = 0;
        runWith(dialog, [&] {
          QListWidget* list = dialog.FileDialog()->list();
          QTreeWidget* details = dialog.FileDialog()->details();
          ASSERT_TRUE(waitUntil([&] {
            return dialog.FileDialog()->listed() && list->count() == count && details->topLevelItemCount() == count;
          }));
          QObject::connect(details->model(), &QAbstractItemModel::rowsInserted,
                           [&](const QModelIndex&, int first, int last) { rows += last - first + 1; });
          c.make(path);
          EXPECT_TRUE(waitUntil([&] { return dialog.FileDialog()->listed() && list->count() == count + c.rowsAfter; }))
              << c.change;
          ASSERT_EQ(details->topLevelItemCount(), list->count()) << c.change << " hidden " << hide;
          for (int row = 0; row < list->count(); ++row)
            ASSERT_EQ(details->topLevelItem(row)->text(0), list->item(row)->text()) << row << c.change << hide;
          dialog.FileDialog()->reject();
        });
        made.push_back(rows);
      }
      EXPECT_EQ(made[0], made[1]) << c.change << " hidden " << hide;
      EXPECT_LE(made[0], 1) << c.change << " hidden " << hide;
    }
}

// Extensions hidden, a file that comes beside one reading as it would (report.txt shown as
// "report", then report.log) makes both read with their extensions; once it goes again, the
// first reads without its extension again; a folder named as a file reads without it keeps
// the file's extension too.
TEST_F(DialogCustomFileTest, RowsThatComeOrGoLeaveNoTwoRowsReadingAlike) {
  hideExtensions(true);
  std::filesystem::create_directories(root.path() + "/notes");
  root.write("notes/report.txt", "x");
  root.write("notes/plan.txt", "x");
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||");
  dialog.SetInitialFolder("C:\\notes\\");
  runWith(dialog, [&] {
    QListWidget* list = dialog.FileDialog()->list();
    const auto reads = [&](std::vector<const char*> texts) {
      return waitUntil([&] {
        if (!dialog.FileDialog()->listed() || list->count() != static_cast<int>(texts.size())) return false;
        return std::all_of(texts.begin(), texts.end(), [&](const char* text) { return rowShowing(dialog, text) != nullptr; });
      });
    };
    EXPECT_TRUE(reads({"report", "plan"}));
    root.write("notes/report.log", "x");
    EXPECT_TRUE(reads({"report.txt", "report.log", "plan"}));
    std::filesystem::remove(root.path() + "/notes/report.log");
    EXPECT_TRUE(reads({"report", "plan"}));
    std::filesystem::create_directories(root.path() + "/notes/plan");
    EXPECT_TRUE(reads({"plan", "report", "plan.txt"}));
    dialog.FileDialog()->reject();
  });
}
