// The suite's file dialog, used as a user uses it: keys typed where the focus is under the
// dialog's own modal loop. A folder named in GBK bytes (数据 = CA FD BE DD) holds a file
// whose name ends in 乗 (0x81 0x5C, whose second byte is a backslash's).

#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "platform/text/qt/QtText.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace {

using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::ui::FileDialog;

const std::string kGbkFolder = "\xCA\xFD\xBE\xDD";  // 数据
const std::string kGbkName = "\x81\x5C.frt";         // 乗.frt

struct GbkFolder {
  testsupport::TempDir dir;
  std::filesystem::path folder = std::filesystem::path(dir.path()) / kGbkFolder;
  GbkFolder() {
    dir.write(kGbkFolder + "/" + kGbkName, "gbk");
    dir.write(kGbkFolder + "/two.frt", "two");
    dir.write(kGbkFolder + "/a.txt", "text");
  }
};

QStringList rowsOf(const FileDialog& dialog) {
  QStringList rows;
  for (int row = 0; row < dialog.list()->count(); ++row) rows << dialog.list()->item(row)->text();
  return rows;
}

TEST(FileDialog, ListsAGbkFolderByItsBytesAndHandsBackTheBytesOfTheFileChosenInTheList) {
  GbkFolder disk;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.dir.path());
  dialog.setFilters({QStringLiteral("Format files (*.frt)")});
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        EXPECT_EQ(rowsOf(shown), QStringList{QStringLiteral("数据")});
        shown.list()->setFocus();
        QTest::keyClick(shown.list(), Qt::Key_Home);
        QTest::keyClick(shown.list(), Qt::Key_Return);
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        EXPECT_EQ(shown.folder(), disk.folder);
        EXPECT_EQ(rowsOf(shown), (QStringList{QStringLiteral("two.frt"), QStringLiteral("乗.frt")}));
        QTest::keyClick(shown.list(), Qt::Key_Home);
        QTest::keyClick(shown.list(), Qt::Key_Down);
        EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("乗.frt"));
        QTest::keyClick(shown.list(), Qt::Key_Return);
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedPath(), disk.folder / kGbkName);
}

// A Save As of a format (*.frt, its extension added) in folder.
void saveAFormatIn(FileDialog& dialog, const std::filesystem::path& folder) {
  dialog.setFolder(folder);
  dialog.setFilters({QStringLiteral("Format files (*.frt)")});
  dialog.setDefaultSuffix("frt");
}

struct SaveCase {
  const char* name;
  const char* typed;     // nullptr: the name offered is kept
  const char* chosen;    // the name handed back (bytes); nullptr: the dialog stays open
  bool asks;             // the question whether to replace comes (and is answered Yes)
  const char* message;   // in the question or the refusal the user is shown; "" nothing
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class FileDialogSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(FileDialogSave, RefusesWhatTheSuiteRefusesBeforeAskingToReplace) {
  const SaveCase& c = GetParam();
  GbkFolder disk;
  testsupport::makeFifo((disk.folder / "pipe.frt").string());
  disk.dir.write(kGbkFolder + "/held.frt", "held");
  disk.dir.write(kGbkFolder + "/pick.", "named with a dot");
  const platform::fs::OpenFile held((disk.folder / "held.frt").string());
  platform::prompt::ScriptedPrompt prompt;
  if (c.asks) prompt.queue(Answer::Yes);
  FileDialog dialog(nullptr, FileDialog::Mode::Save);
  saveAFormatIn(dialog, disk.folder);
  dialog.setFileName(kGbkName);
  bool stayed = false;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        if (c.typed == nullptr)
          testsupport::acceptOfferedName()(shown);
        else
          testsupport::fileDialogStep(QString::fromUtf8(c.typed))(shown);
        stayed = shown.isVisible();
        if (!stayed) return;
        // The name is typed again where it was: in the field, selected.
        EXPECT_EQ(QApplication::focusWidget(), shown.nameEdit());
        EXPECT_FALSE(shown.nameEdit()->text().isEmpty());
        EXPECT_EQ(shown.nameEdit()->selectedText(), shown.nameEdit()->text());
        QTest::keyClick(shown.nameEdit(), Qt::Key_Escape);
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(stayed, c.chosen == nullptr);
  if (c.chosen != nullptr) EXPECT_EQ(dialog.selectedPath(), disk.folder / c.chosen);
  std::string shown;
  int questions = 0;
  for (const auto& message : prompt.shown()) {
    shown += message.text;
    questions += message.buttons() == Buttons::YesNo;
  }
  EXPECT_EQ(questions, c.asks ? 1 : 0) << shown;
  if (*c.message == '\0')
    EXPECT_EQ(shown, "");
  else
    EXPECT_THAT(shown, ::testing::HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogSave,
    ::testing::Values(SaveCase{"TheOfferedNameKept", nullptr, "\x81\x5C.frt", true, "乗.frt already exists"},
                      SaveCase{"TheShownNameTyped", "乗.frt", "\x81\x5C.frt", true, "乗.frt already exists"},
                      SaveCase{"ANewNameGetsTheExtension", "three", "three.frt", false, ""},
                      // A trailing dot asks for no extension, and goes, as Windows drops it.
                      SaveCase{"ANameEndingInADotGetsNone", "tdot.", "tdot", false, ""},
                      SaveCase{"ANameEndingInDotsLosesThemAll", "tdot..", "tdot", false, ""},
                      SaveCase{"BlanksBeforeTheDotGoToo", "tsp .", "tsp", false, ""},
                      // An entry the folder holds by these very bytes is that entry.
                      SaveCase{"AnEntryNamedWithADotIsThatEntry", "pick.", "pick.", true, "pick. already exists"},
                      SaveCase{"DotsAloneAreNoName", "...", nullptr, false, "The file name is not valid"},
                      SaveCase{"AnExistingNameEndingInADotIsTheFile", "two.frt.", "two.frt", true,
                               "two.frt already exists"},
                      SaveCase{"ANameDifferingInCaseIsTheExistingFile", "TWO", "two.frt", true, "two.frt already exists"},
                      // A '\' separates, as in the drive paths the dialog shows: no folder a.
                      SaveCase{"ABackslashInTheName", "a\\b", nullptr, false, "\\数据\\a\nThe folder does not exist"},
                      SaveCase{"AFifo", "pipe.frt", nullptr, false, "FIFO"},
                      SaveCase{"AFileOpenInThisProgram", "held.frt", nullptr, false, "open in this program"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(FileDialog, APatternTypedFiltersTheListAndAFolderIsChosenByItsBytes) {
  GbkFolder disk;
  FileDialog open(nullptr, FileDialog::Mode::Open);
  open.setFolder(disk.folder);
  open.setFileName("*.txt");
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        EXPECT_EQ(rowsOf(shown), QStringList{QStringLiteral("a.txt")});
        testsupport::fileDialogStep(QStringLiteral("*.frt"))(shown);
        EXPECT_EQ(rowsOf(shown), (QStringList{QStringLiteral("two.frt"), QStringLiteral("乗.frt")}));
        shown.reject();
      },
      [&] { open.exec(); });

  FileDialog folder(nullptr, FileDialog::Mode::Folder);
  folder.setFolder(disk.dir.path());
  testsupport::whileModal<FileDialog>(testsupport::fileDialogStep(QStringLiteral("数据")), [&] { folder.exec(); });
  EXPECT_EQ(folder.selectedPath(), disk.folder);
}

// A name in GBK bytes beside its UTF-8 twin (the same characters) is told apart in the list,
// and each row, chosen there or typed as it is shown, hands back its own bytes.
TEST(FileDialog, TellsAGbkNameFromItsUtf8TwinAndHandsBackEachOnesBytes) {
  GbkFolder disk;
  disk.dir.write(kGbkFolder + "/乗.frt", "utf-8");
  for (const auto& [name, bytes] : {std::pair{QStringLiteral("乗.frt (GBK)"), kGbkName},
                                    std::pair{QStringLiteral("乗.frt"), std::string("乗.frt")}}) {
    const QString typed = name;
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(disk.folder);
    dialog.setFilters({QStringLiteral("Format files (*.frt)")});
    QStringList rows;
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          rows = rowsOf(shown);
          testsupport::fileDialogStep(typed)(shown);
        },
        [&] { dialog.exec(); });
    EXPECT_EQ(rows, (QStringList{QStringLiteral("two.frt"), QStringLiteral("乗.frt"), QStringLiteral("乗.frt (GBK)")}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
    EXPECT_EQ(dialog.selectedPath(), disk.folder / bytes) << typed.toStdString();
  }
}

// A folder in GBK bytes beside its UTF-8 twin: Look in and the replace question name it by its
// drive path with the twin's mark, so the user reads which of the two the dialog shows.
TEST(FileDialog, LookInAndTheReplaceQuestionMarkAGbkFolderBesideItsUtf8Twin) {
  GbkFolder disk;
  disk.dir.write("数据/two.frt", "the UTF-8 twin's");
  platform::fs::ScopedDrive drive('T', disk.dir.path());
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(Answer::No);
  FileDialog dialog(nullptr, FileDialog::Mode::Save);
  saveAFormatIn(dialog, disk.folder);
  QString lookIn;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        lookIn = shown.findChild<QComboBox*>(QStringLiteral("lookInCombo"))->currentText();
        testsupport::fileDialogStep(QStringLiteral("two"))(shown);
        if (shown.isVisible()) QTest::keyClick(shown.nameEdit(), Qt::Key_Escape);
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(lookIn, QStringLiteral("T:\\数据 (GBK)"));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_NE(prompt.shown().front().text.find("T:\\数据 (GBK)\\two.frt"), std::string::npos) << prompt.shown().front().text;
}

// A save takes the file whose bytes its name holds: a name in GBK bytes (高程 is B8 DF B3 CC)
// and its UTF-8 twin read the same and are two files, so a name offered or typed in one
// encoding is never the other one's file, whichever of them is there; an existing file whose
// name differs only in the case of ASCII letters, in the same encoding, still is the one
// meant. Rows for each way a program's Save As names its file: the document's name offered
// (the framework's Save As, the code-list and point-list dialogs), a name typed, a PDF's name
// offered (reports, printing to a file).
struct TwinSaveCase {
  const char* name;
  std::vector<std::string> onDisk;  // the folder's files, as the disk holds them
  enum class Way { Offered, Typed, Pdf } way;
  std::string given;  // the name offered (bytes) or typed (UTF-8)
  QStringList types;
  std::string chosen;  // the name handed back, as bytes
  bool asks;           // the question whether to replace it comes (answered Yes)
};

void PrintTo(const TwinSaveCase& c, std::ostream* out) { *out << c.name; }

class FileDialogTwinSave : public ::testing::TestWithParam<TwinSaveCase> {};

const std::string kGbkHeights = "\xB8\xDF\xB3\xCC";  // 高程
const QStringList kAsciiType = {QStringLiteral("ASCII Files (*.txt)")};

TEST_P(FileDialogTwinSave, TakesTheFileItsNameSpellsNeverItsTwin) {
  const TwinSaveCase& c = GetParam();
  testsupport::TempDir dir;
  const std::filesystem::path folder = std::filesystem::path(dir.path()) / "工程";
  for (const std::string& name : c.onDisk) dir.write("工程/" + name, name);
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(Answer::Yes);
  std::filesystem::path chosen;
  testsupport::ModalScripts scripts;
  if (c.way == TwinSaveCase::Way::Typed)
    scripts.add(testsupport::fileDialogStep(QString::fromStdString(c.given)));
  else
    scripts.add(testsupport::acceptOfferedName());
  if (c.way == TwinSaveCase::Way::Pdf) {
    chosen = platform::text::toFileName(platform::ui::choosePdfFile(
        nullptr, QStringLiteral("PDF"), c.types.join(QStringLiteral(";;")), platform::text::fromFileName(c.given), folder));
  } else {
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    dialog.setFolder(folder);
    dialog.setFilters(c.types);
    dialog.setDefaultSuffix("txt");
    if (c.way == TwinSaveCase::Way::Offered) dialog.setFileName(c.given);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedPath();
  }
  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(chosen, folder / c.chosen);
  EXPECT_EQ(prompt.shown().size(), c.asks ? 1u : 0u);
  for (const std::string& name : c.onDisk) EXPECT_EQ(dir.read("工程/" + name), name) << "every file as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FileDialogTwinSave,
    ::testing::Values(
        TwinSaveCase{"OfferedInGbkBesideTheUtf8TwinOfItsNewName", {"高程.txt"}, TwinSaveCase::Way::Offered,
                     kGbkHeights + ".ivr", kAsciiType, kGbkHeights + ".txt", false},
        TwinSaveCase{"OfferedInUtf8BesideTheGbkTwinOfItsNewName", {kGbkHeights + ".txt"}, TwinSaveCase::Way::Offered,
                     "高程.ivr", kAsciiType, "高程.txt", false},
        TwinSaveCase{"OfferedInGbkThatIsThereBesideItsTwin", {kGbkHeights + ".txt", "高程.txt"},
                     TwinSaveCase::Way::Offered, kGbkHeights + ".ivr", kAsciiType, kGbkHeights + ".txt", true},
        TwinSaveCase{"OfferedInGbkWithAnotherCaseThere", {kGbkHeights + ".TXT"}, TwinSaveCase::Way::Offered,
                     kGbkHeights + ".ivr", kAsciiType, kGbkHeights + ".TXT", true},
        TwinSaveCase{"OfferedInAsciiWithAnotherCaseThere", {"report.TXT"}, TwinSaveCase::Way::Offered, "report.ivr",
                     kAsciiType, "report.TXT", true},
        TwinSaveCase{"TypedWithoutExtensionBesideTheGbkTwinOfTheWholeName", {kGbkHeights + ".txt"},
                     TwinSaveCase::Way::Typed, "高程", kAsciiType, "高程.txt", false},
        TwinSaveCase{"PdfOfferedInUtf8BesideItsGbkTwin", {"\xB1\xA8\xB1\xED.pdf"}, TwinSaveCase::Way::Pdf, "报表.pdf",
                     {QStringLiteral("PDF (*.pdf)")}, "报表.pdf", false},
        TwinSaveCase{"PdfOfferedInGbkBesideItsUtf8Twin", {"报表.pdf"}, TwinSaveCase::Way::Pdf, "\xB1\xA8\xB1\xED.pdf",
                     {QStringLiteral("PDF (*.pdf)")}, "\xB1\xA8\xB1\xED.pdf", false}),
    [](const ::testing::TestParamInfo<TwinSaveCase>& info) { return std::string(info.param.name); });

// A save whose user walks into a folder by a double-click on its row and then presses Enter
// saves there under the name in the field, whatever the folder holds (nothing, files, or
// folders whose first row could take the key).
TEST(FileDialog, AfterADoubleClickIntoAFolderEnterSavesWithTheNameInTheField) {
  const struct {
    const char* what;
    std::vector<std::string> inside;  // files ("a.pdf") and folders ("子/") of 报表
  } cases[] = {{"an empty folder", {}}, {"a folder holding files", {"a.pdf", "b.pdf"}}, {"a folder holding a folder", {"子/"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("报表"));
    for (const std::string& name : c.inside) {
      if (name.back() == '/')
        std::filesystem::create_directories(dir.file("报表/" + name));
      else
        dir.write("报表/" + name, "pdf");
    }
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    dialog.setFolder(dir.path());
    dialog.setFilters({QStringLiteral("PDF (*.pdf)")});
    dialog.setFileName("报表.pdf");
    bool entered = false;
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          const QList<QListWidgetItem*> rows = shown.list()->findItems(QStringLiteral("报表"), Qt::MatchExactly);
          ASSERT_EQ(rows.size(), 1);
          shown.list()->setFocus();
          const QPoint at = shown.list()->visualItemRect(rows.front()).center();
          QTest::mouseClick(shown.list()->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, at);
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          entered = shown.folder() == std::filesystem::path(dir.file("报表"));
          EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("报表.pdf"));
          QWidget* focus = QApplication::focusWidget();
          ASSERT_NE(focus, nullptr);
          QTest::keyClick(focus, Qt::Key_Return);
          if (shown.isVisible()) QTest::keyClick(&shown, Qt::Key_Escape);
        },
        [&] { dialog.exec(); });
    EXPECT_TRUE(entered);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(dir.file("报表/报表.pdf")));
  }
}

// Enter on a list without a current row (its folder empty, or a click beside the rows) is
// the dialog's own button's: a save saves the name in its field.
TEST(FileDialog, EnterOnAListWithoutACurrentRowSavesTheNameInTheField) {
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "an empty folder" : "a folder of files, none current");
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("报表"));
    if (!empty) dir.write("报表/a.pdf", "pdf");
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    dialog.setFolder(dir.file("报表"));
    dialog.setFilters({QStringLiteral("PDF (*.pdf)")});
    dialog.setFileName("新.pdf");
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          ASSERT_EQ(shown.list()->count(), empty ? 0 : 1);
          shown.list()->setFocus(Qt::MouseFocusReason);
          shown.list()->setCurrentItem(nullptr);
          ASSERT_EQ(shown.list()->currentItem(), nullptr);
          QTest::keyClick(shown.list(), Qt::Key_Return);
          if (shown.isVisible()) QTest::keyClick(&shown, Qt::Key_Escape);
        },
        [&] { dialog.exec(); });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(dir.file("报表/新.pdf")));
  }
}

// Who answers the question whether to replace an existing file, and how.
struct ReplaceCase {
  const char* name;
  bool scripted;                  // false: nobody to ask
  std::optional<Answer> answer;   // the scripted user's; none: the script is empty (Enter)
  bool replaces;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class FileDialogReplace : public ::testing::TestWithParam<ReplaceCase> {};

// Only Yes takes the existing file; No, Enter and nobody to ask keep it and the user in the
// dialog.
TEST_P(FileDialogReplace, OnlyYesTakesTheExistingFile) {
  const ReplaceCase& c = GetParam();
  GbkFolder disk;
  std::optional<platform::prompt::ScriptedPrompt> prompt;
  std::optional<platform::prompt::ScopedPort> nobody;
  if (c.scripted) {
    prompt.emplace();
    if (c.answer) prompt->queue(*c.answer);
  } else {
    nobody.emplace(nullptr);
  }
  FileDialog dialog(nullptr, FileDialog::Mode::Save);
  saveAFormatIn(dialog, disk.folder);
  bool stayed = false;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        testsupport::fileDialogStep(QStringLiteral("two"))(shown);
        stayed = shown.isVisible();
        if (stayed) QTest::keyClick(shown.nameEdit(), Qt::Key_Escape);
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(stayed, !c.replaces);
  EXPECT_EQ(dialog.result(), c.replaces ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_EQ(dialog.selectedPaths(), c.replaces ? std::vector{disk.folder / "two.frt"} : std::vector<std::filesystem::path>{});
  EXPECT_EQ(disk.dir.read(kGbkFolder + "/two.frt"), "two");
  if (!prompt) return;
  const std::vector<platform::prompt::Message> shown = prompt->shown();
  ASSERT_EQ(shown.size(), 1u);
  const platform::prompt::Message& question = shown.front();
  EXPECT_EQ(question.text, platform::ui::texts::replaceExisting((disk.folder / "two.frt").string()));
  EXPECT_EQ(question.caption, dialog.windowTitle().toStdString());
  EXPECT_EQ(question.icon, platform::prompt::Icon::Warning);
  EXPECT_EQ(question.buttons(), Buttons::YesNo);
  EXPECT_EQ(defaultAnswer(question), Answer::No);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDialogReplace,
                         ::testing::Values(ReplaceCase{"ScriptedYes", true, Answer::Yes, true},
                                           ReplaceCase{"ScriptedNo", true, Answer::No, false},
                                           ReplaceCase{"EmptyScriptPressesEnter", true, std::nullopt, false},
                                           ReplaceCase{"NobodyToAsk", false, std::nullopt, false}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// The question as the program's message box shows it, over the dialog: Enter where the focus
// is, or the box closed without an answer, keeps the file and the user in the dialog.
// A refusal after the Save button was clicked: the focus is back in the name field, the name
// selected, so that the next keys type a new one.
TEST(FileDialog, AfterARefusalTheNameIsSelectedInItsField) {
  GbkFolder disk;
  testsupport::makeFifo((disk.folder / "pipe.frt").string());
  platform::prompt::ScriptedPrompt prompt;
  FileDialog dialog(nullptr, FileDialog::Mode::Save);
  saveAFormatIn(dialog, disk.folder);
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        shown.nameEdit()->setText(QStringLiteral("pipe.frt"));
        QTest::mouseClick(shown.acceptButton(), Qt::LeftButton);
        ASSERT_TRUE(shown.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), shown.nameEdit());
        EXPECT_EQ(shown.nameEdit()->selectedText(), QStringLiteral("pipe.frt"));
        testsupport::typeKeys(QApplication::focusWidget(), QStringLiteral("three"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      },
      [&] { dialog.exec(); });
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr("FIFO"));
  EXPECT_EQ(dialog.selectedPath(), disk.folder / "three.frt");
}

TEST(FileDialog, TheReplaceBoxKeepsTheFileOnEnterOrClosedUnanswered) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "closed");
    GbkFolder disk;
    const platform::ui::QtPromptPort boxes;
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    saveAFormatIn(dialog, disk.folder);
    bool stayed = false;
    QString asked;
    QString caption;
    testsupport::ModalScripts scripts;
    scripts.add([&](QWidget& window) { testsupport::fileDialogStep(QStringLiteral("two"), nullptr, true)(window); });
    scripts.add([&](QWidget& box) {
      auto* question = qobject_cast<QMessageBox*>(&box);
      ASSERT_NE(question, nullptr) << box.metaObject()->className();
      asked = question->text();
      caption = question->windowTitle();
      EXPECT_EQ(question->icon(), QMessageBox::Warning);
      if (enter)
        testsupport::pressEnterWhereTheFocusIs(box);
      else
        box.close();
      QTimer::singleShot(0, &dialog, [&] {
        stayed = dialog.isVisible();
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Escape);
      });
    });
    dialog.exec();
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(scripts.unexpected(), 0);
    EXPECT_EQ(asked.toStdString(), platform::ui::texts::replaceExisting((disk.folder / "two.frt").string()));
    EXPECT_EQ(caption, dialog.windowTitle());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.selectedPaths().empty());
    EXPECT_EQ(disk.dir.read(kGbkFolder + "/two.frt"), "two");
  }
}

// The folder shown removed while it is listed: the dialog shows the folder above it.
TEST(FileDialog, AFolderRemovedWhileListedGivesWayToTheFolderAboveIt) {
  GbkFolder disk;
  const std::filesystem::path gone = disk.folder / "gone";
  std::filesystem::create_directory(gone);
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(gone);
  std::filesystem::remove(gone);
  for (int turn = 0; turn < 500 && !(dialog.listed() && dialog.folder() == disk.folder); ++turn)
    QTest::qWait(10);
  EXPECT_TRUE(dialog.listed());
  EXPECT_EQ(dialog.folder(), disk.folder);
  EXPECT_EQ(rowsOf(dialog), (QStringList{QStringLiteral("a.txt"), QStringLiteral("two.frt"), QStringLiteral("乗.frt")}));
}

// Several names typed in an open dialog for many files: a folder among them is no file to open;
// the dialog says so and keeps the user.
TEST(FileDialog, AFolderAmongSeveralNamesTypedIsNoFileToOpen) {
  GbkFolder disk;
  std::filesystem::create_directory(disk.folder / "sub");
  platform::prompt::ScriptedPrompt prompt;
  FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
  dialog.setFolder(disk.folder);
  bool stayed = false;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        testsupport::fileDialogStep(QStringLiteral("\"two.frt\" \"sub\""))(shown);
        stayed = shown.isVisible();
        shown.reject();
      },
      [&] { dialog.exec(); });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.selectedPaths().empty());
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr("sub"));
  EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr("is a folder"));
}

// The details look lists the same rows with their sizes, and keys there act on those rows:
// Delete hands the program the chosen file by its bytes, and the list shows what is left.
TEST(FileDialog, DetailsAndTheDeleteKeyActOnTheListedRowsByTheirBytes) {
  GbkFolder disk;
  std::vector<std::filesystem::path> handed;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.folder);
  dialog.setFilters({QStringLiteral("Format files (*.frt)")});
  dialog.setView(FileDialog::View::Details);
  dialog.setDeleteRows([&](const platform::ui::ListedRows& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      handed.push_back(rows.file(row).path());
      std::filesystem::remove(rows.file(row).path());
    }
    return true;
  });
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        QTreeWidget* details = shown.details();
        ASSERT_TRUE(details->isVisible());
        EXPECT_FALSE(shown.list()->isVisible());
        ASSERT_EQ(details->columnCount(), 3);
        EXPECT_EQ(details->headerItem()->text(1), QStringLiteral("Size"));
        ASSERT_EQ(details->topLevelItemCount(), 2);
        EXPECT_EQ(details->topLevelItem(1)->text(0), QStringLiteral("乗.frt"));
        EXPECT_FALSE(details->topLevelItem(1)->text(1).isEmpty());
        details->setFocus();
        QTest::keyClick(details, Qt::Key_Home);
        QTest::keyClick(details, Qt::Key_Down);
        EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("乗.frt"));
        QTest::keyClick(details, Qt::Key_Delete);
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        EXPECT_EQ(rowsOf(shown), QStringList{QStringLiteral("two.frt")});
        ASSERT_EQ(details->topLevelItemCount(), 1);
        EXPECT_EQ(details->topLevelItem(0)->text(0), QStringLiteral("two.frt"));
        shown.reject();
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(handed, std::vector{disk.folder / kGbkName});
  EXPECT_FALSE(std::filesystem::exists(disk.folder / kGbkName));
}

// F2 edits a row's name as its characters: a GBK name listed beside its UTF-8 twin is edited
// without the "(GBK)" that tells the two apart, which is no part of either name; left as it
// was, nothing is renamed and the row reads as before; Enter ends the edit and no more.
TEST(FileDialog, F2EditsTheNameNotTheMarkThatTellsAGbkTwinApart) {
  testsupport::TempDir dir;
  const std::string gbkTwin = "\xB1\xA8\xB1\xED.frt";  // 报表.frt in GBK
  dir.write(gbkTwin, "gbk");
  dir.write("报表.frt", "utf-8");
  std::vector<std::pair<std::filesystem::path, std::string>> renamed;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(dir.path());
  dialog.setRenameRow([&](const std::filesystem::path& row, const std::string& newName) {
    renamed.emplace_back(row, newName);
    return false;
  });
  QStringList edited;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        ASSERT_EQ(rowsOf(shown), (QStringList{QStringLiteral("报表.frt"), QStringLiteral("报表.frt (GBK)")}));
        QListWidget* list = shown.list();
        for (const bool change : {false, true}) {
          list->setFocus();
          QTest::keyClick(list, Qt::Key_End);
          QTest::keyClick(list, Qt::Key_F2);
          auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          ASSERT_NE(editor, nullptr);
          ASSERT_EQ(editor->parentWidget(), list->viewport());
          edited << editor->text();
          if (change) {
            QTest::keyClick(editor, Qt::Key_Home);
            for (int i = 0; i < 2; ++i) QTest::keyClick(editor, Qt::Key_Right);
            QTest::keyClick(editor, Qt::Key_2);
          }
          QTest::keyClick(editor, Qt::Key_Return);
          QApplication::processEvents();
          ASSERT_TRUE(shown.isVisible()) << "Enter ends the edit, it opens no file";
          EXPECT_EQ(rowsOf(shown), (QStringList{QStringLiteral("报表.frt"), QStringLiteral("报表.frt (GBK)")}));
        }
        shown.reject();
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.selectedPaths().empty());
  EXPECT_EQ(edited, (QStringList{QStringLiteral("报表.frt"), QStringLiteral("报表.frt")}));
  ASSERT_EQ(renamed.size(), 1u) << "the name left as it was renames nothing";
  EXPECT_EQ(renamed.front().first, std::filesystem::path(dir.path()) / gbkTwin);
  EXPECT_EQ(renamed.front().second, "报表2.frt");
}

// A row renamed with trailing dots or blanks is renamed to the name Windows stores for it,
// as a name typed to save is; a name of dots and blanks alone is handed on as typed, for the
// rename to refuse with its reason.
TEST(FileDialog, ARenameTakesTheNameWithoutItsTrailingDotsAndBlanks) {
  const struct {
    const char* typed;
    std::vector<std::string> handed;
  } rows[] = {{"e.frt. ", {"e.frt"}}, {"tdot.", {"tdot"}}, {"a b.frt", {"a b.frt"}}, {". .", {". ."}}, {"..", {".."}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    testsupport::TempDir dir;
    dir.write("old.frt", "data");
    std::vector<std::string> handed;
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(dir.path());
    dialog.setRenameRow([&](const std::filesystem::path&, const std::string& newName) {
      handed.push_back(newName);
      return false;
    });
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          QListWidget* list = shown.list();
          list->setFocus();
          QTest::keyClick(list, Qt::Key_Home);
          QTest::keyClick(list, Qt::Key_F2);
          auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          ASSERT_NE(editor, nullptr);
          editor->selectAll();
          QTest::keyClicks(editor, QString::fromUtf8(row.typed));
          QTest::keyClick(editor, Qt::Key_Return);
          QApplication::processEvents();
          shown.reject();
        },
        [&] { dialog.exec(); });
    EXPECT_EQ(handed, row.handed);
  }
}

// Several files to open are chosen in the details look as in the list: Shift with the
// arrows takes the rows between, and Enter opens them all.
TEST(FileDialog, SeveralFilesAreChosenInTheDetailsLookToo) {
  GbkFolder disk;
  FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
  dialog.setFolder(disk.folder);
  dialog.setFilters({QStringLiteral("Format files (*.frt)")});
  dialog.setView(FileDialog::View::Details);
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        QTreeWidget* details = shown.details();
        details->setFocus();
        QTest::keyClick(details, Qt::Key_Home);
        QTest::keyClick(details, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(details->selectedItems().size(), 2);
        EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("\"two.frt\" \"乗.frt\""));
        QTest::keyClick(details, Qt::Key_Return);
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedPaths(), (std::vector{disk.folder / "two.frt", disk.folder / kGbkName}));
}

// A program that hooks the dialog's windows (a validating dialog hooks every control, the
// rows' scroll area and viewport among them) leaves the list as the user knows it: its rows
// drawn, a click choosing one, Return opening it.
std::map<HWND, WNDPROC> g_hooked;

LRESULT passOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return platform::ui::CallWindowProc(g_hooked.at(hwnd), hwnd, message, wParam, lParam);
}

void hook(QWidget* widget) {
  const HWND hwnd = platform::ui::windowHandle(widget);
  g_hooked[hwnd] = platform::ui::SetWindowProc(hwnd, &passOn);
}

QImage rowsPicture(FileDialog& shown) { return shown.list()->viewport()->grab().toImage(); }

QListWidgetItem* clickRow(FileDialog& shown, const QString& text) {
  QListWidget* list = shown.list();
  QListWidgetItem* row = list->findItems(text, Qt::MatchExactly).value(0);
  if (row == nullptr) return nullptr;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  return row;
}

TEST(FileDialog, AHookedListDrawsItsRowsTakesClicksAndReturn) {
  testsupport::TempDir disk;
  disk.write("sub/in.frt", "in");
  disk.write("two.frt", "two");
  QImage unhooked;
  {
    FileDialog plain(nullptr, FileDialog::Mode::Open);
    plain.setFolder(disk.path());
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          unhooked = rowsPicture(shown);
          shown.reject();
        },
        [&] { plain.exec(); });
  }
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.path());
  for (QWidget* widget : {static_cast<QWidget*>(dialog.list()), dialog.list()->viewport(),
                          static_cast<QWidget*>(dialog.details()), dialog.details()->viewport()})
    hook(widget);
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        ASSERT_EQ(rowsOf(shown), (QStringList{QStringLiteral("sub"), QStringLiteral("two.frt")}));
        EXPECT_EQ(rowsPicture(shown), unhooked) << "the hooked list draws other rows than the plain one";
        QListWidgetItem* folder = clickRow(shown, QStringLiteral("sub"));
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(folder->isSelected());
        QTest::keyClick(shown.list(), Qt::Key_Return);
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        EXPECT_EQ(shown.folder(), std::filesystem::path(disk.path()) / "sub") << "Return on a folder enters it";
        ASSERT_NE(clickRow(shown, QStringLiteral("in.frt")), nullptr);
        EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("in.frt"));
        QTest::keyClick(shown.list(), Qt::Key_Return);
      },
      [&] { dialog.exec(); });
  for (const auto& [hwnd, procedure] : g_hooked) platform::ui::SetWindowProc(hwnd, procedure);
  g_hooked.clear();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedPaths(), std::vector{std::filesystem::path(disk.path()) / "sub" / "in.frt"});
}

namespace {

// Another program removes p100.frt to p149.frt from folder; the dialog hears of the names
// alone, or reads the folder again whole.
void removeFiftyFiles(FileDialog& shown, const std::string& folder, bool namesAlone) {
  std::vector<std::string> gone;
  for (int i = 100; i < 150; ++i) {
    gone.push_back("p" + std::to_string(i) + ".frt");
    std::filesystem::remove(std::filesystem::path(folder) / gone.back());
  }
  if (namesAlone) shown.listNamesAgain(gone);
  else shown.listAgain();
}

}  // namespace

// Files another program removes from among the rows chosen go from the list together, and
// the choice is reported once (each report walks every row chosen), whether the folder is
// read again whole or the names alone; the name field names the rows still chosen.
TEST(FileDialog, ChosenRowsGoneTogetherReportTheChoiceOnce) {
  for (const bool namesAlone : {false, true}) {
    testsupport::TempDir disk;
    for (int i = 100; i < 500; ++i) disk.write("p" + std::to_string(i) + ".frt", "x");
    FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
    dialog.setFolder(disk.path());
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          QListWidget* list = shown.list();
          list->selectAll();
          int reports = 0;
          QObject::connect(list, &QListWidget::itemSelectionChanged, [&] { ++reports; });
          removeFiftyFiles(shown, disk.path(), namesAlone);
          ASSERT_TRUE(QTest::qWaitFor([&] { return shown.listed() && list->count() == 350; }, 10000)) << namesAlone;
          QApplication::processEvents();
          EXPECT_EQ(reports, 1) << (namesAlone ? "names alone" : "read whole");
          EXPECT_EQ(list->selectedItems().size(), 350) << namesAlone;
          EXPECT_TRUE(shown.nameEdit()->text().startsWith(QStringLiteral("\"p150.frt\""))) << shown.nameEdit()->text().toStdString();
          shown.reject();
        },
        [&] { dialog.exec(); });
  }
}

// Rows that go together change the current row as a listener of it hears: once, the row it
// is now (none where the current row went, the same row at its new place where rows above it
// went), whether the folder is read again whole or the names alone.
TEST(FileDialog, RowsGoneTogetherReportTheCurrentRowOnce) {
  struct Case {
    const char* what;
    int current;                 // the current row's file, p<current>.frt
    std::optional<int> currentAfter;  // its file's number after, none where it went
  };
  const Case cases[] = {{"the current row goes", 120, std::nullopt}, {"rows above it go", 300, 300}};
  for (const Case& c : cases)
  for (const bool namesAlone : {false, true}) {
    const std::string trace = std::string(c.what) + (namesAlone ? ", names alone" : ", read whole");
    testsupport::TempDir disk;
    for (int i = 100; i < 400; ++i) disk.write("p" + std::to_string(i) + ".frt", "x");
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(disk.path());
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr) << trace;
          QListWidget* list = shown.list();
          list->setCurrentRow(c.current - 100);
          int itemReports = 0;
          int rowReports = 0;
          std::optional<QListWidgetItem*> heardItem;
          std::optional<int> heardRow;
          QObject::connect(list, &QListWidget::currentItemChanged, [&](QListWidgetItem* now, QListWidgetItem*) {
            ++itemReports;
            heardItem = now;
          });
          QObject::connect(list, &QListWidget::currentRowChanged, [&](int row) {
            ++rowReports;
            heardRow = row;
          });
          removeFiftyFiles(shown, disk.path(), namesAlone);
          ASSERT_TRUE(QTest::qWaitFor([&] { return shown.listed() && list->count() == 250; }, 10000)) << trace;
          QApplication::processEvents();
          EXPECT_EQ(rowReports, 1) << trace;
          ASSERT_TRUE(heardRow.has_value()) << trace;
          EXPECT_EQ(*heardRow, list->currentRow()) << trace;
          if (c.currentAfter) {
            EXPECT_EQ(itemReports, 0) << trace << ": the current item is the same";
            ASSERT_NE(list->currentItem(), nullptr) << trace;
            EXPECT_EQ(FileDialog::itemBytes(list->currentItem()), "p" + std::to_string(*c.currentAfter) + ".frt") << trace;
          } else {
            EXPECT_EQ(itemReports, 1) << trace;
            ASSERT_TRUE(heardItem.has_value()) << trace;
            EXPECT_EQ(*heardItem, nullptr) << trace;
            EXPECT_EQ(list->currentItem(), nullptr) << trace;
          }
          shown.reject();
        },
        [&] { dialog.exec(); });
  }
}

// A folder read again (its files changed) brings the rows up to date in place: the rows
// chosen, the current row and the row at the top stay; calls that come while it is read
// make one more reading, not one each.
TEST(FileDialog, ReadAgainTheRowsChangeInPlaceKeepingTheChoiceTheCurrentRowAndTheTop) {
  for (const FileDialog::View view : {FileDialog::View::List, FileDialog::View::Details}) {
    testsupport::TempDir disk;
    for (int i = 10; i < 70; ++i) disk.write("p" + std::to_string(i) + ".frt", "x");
    FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
    dialog.setFolder(disk.path());
    dialog.setView(view);
    int shownListings = 0;
    QObject::connect(&dialog, &FileDialog::listingShown, [&] { ++shownListings; });
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          QListWidget* list = shown.list();
          QListWidgetItem* chosen = list->findItems(QStringLiteral("p40.frt"), Qt::MatchExactly).value(0);
          ASSERT_NE(chosen, nullptr);
          list->setCurrentItem(chosen);
          list->item(41 - 10)->setSelected(true);
          list->scrollToItem(list->item(30 - 10), QAbstractItemView::PositionAtTop);
          shown.details()->scrollToItem(shown.details()->topLevelItem(30 - 10), QAbstractItemView::PositionAtTop);
          disk.write("a0.frt", "new above");
          std::filesystem::remove(std::filesystem::path(disk.path()) / "p11.frt");
          std::filesystem::remove(std::filesystem::path(disk.path()) / "p41.frt");
          shownListings = 0;
          for (int i = 0; i < 10; ++i) shown.listAgain();
          ASSERT_TRUE(QTest::qWaitFor([&] { return shown.listed() && shownListings == 2; }, 5000));
          QApplication::processEvents();
          EXPECT_EQ(shownListings, 2) << "ten calls while one reading runs: one more reading";
          EXPECT_EQ(list->count(), 59);
          EXPECT_EQ(list->item(0)->text(), QStringLiteral("a0.frt"));
          EXPECT_EQ(list->findItems(QStringLiteral("p11.frt"), Qt::MatchExactly).size(), 0);
          EXPECT_EQ(list->currentItem(), chosen) << "the current row";
          QStringList selected;
          for (const QListWidgetItem* item : list->selectedItems()) selected << item->text();
          EXPECT_EQ(selected, QStringList{QStringLiteral("p40.frt")}) << "the rows chosen, less the one gone";
          EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("p40.frt"));
          if (view == FileDialog::View::List) {
            EXPECT_EQ(list->itemAt(1, 1)->text(), QStringLiteral("p30.frt")) << "the row at the top";
          } else {
            QTreeWidget* details = shown.details();
            EXPECT_EQ(details->itemAt(1, 1)->text(0), QStringLiteral("p30.frt")) << "the row at the top";
            ASSERT_NE(details->currentItem(), nullptr);
            EXPECT_EQ(details->currentItem()->text(0), QStringLiteral("p40.frt"));
            EXPECT_TRUE(details->currentItem()->isSelected());
          }
          shown.reject();
        },
        [&] { dialog.exec(); });
  }
}

// The file chosen is removed by another program: no neighbour is chosen in its place, and the
// name field still names the file the user chose.
TEST(FileDialog, AChosenFileRemovedMeanwhileLeavesNoOtherChosen) {
  testsupport::TempDir disk;
  for (const char* name : {"a.frt", "b.frt", "c.frt"}) disk.write(name, "x");
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.path());
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        ASSERT_NE(clickRow(shown, QStringLiteral("b.frt")), nullptr);
        ASSERT_EQ(shown.nameEdit()->text(), QStringLiteral("b.frt"));
        std::filesystem::remove(std::filesystem::path(disk.path()) / "b.frt");
        int readings = 0;
        QObject::connect(&shown, &FileDialog::listingShown, [&] { ++readings; });
        shown.listAgain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readings == 1; }, 5000));
        EXPECT_EQ(rowsOf(shown), (QStringList{QStringLiteral("a.frt"), QStringLiteral("c.frt")}));
        EXPECT_TRUE(shown.list()->selectedItems().isEmpty());
        EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("b.frt"));
        shown.reject();
      },
      [&] { dialog.exec(); });
}

// A name that changed kind between two readings (a folder removed and a file made under its
// name, a file removed and a folder made) is listed as what it is now: among the folders or
// the files, and Return on the file's row opens the file instead of entering it as a folder.
TEST(FileDialog, ReadAgainANameThatChangedKindIsListedAsWhatItIsNow) {
  testsupport::TempDir disk;
  std::filesystem::create_directories(disk.file("dir/b.frt"));
  disk.write("dir/a.frt", "x");
  disk.write("dir/c", "x");
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.file("dir"));
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        ASSERT_EQ(rowsOf(shown), (QStringList{QStringLiteral("b.frt"), QStringLiteral("a.frt"), QStringLiteral("c")}));
        std::filesystem::remove(disk.file("dir/b.frt"));
        disk.write("dir/b.frt", "now a file");
        std::filesystem::remove(disk.file("dir/c"));
        std::filesystem::create_directories(disk.file("dir/c"));
        int readings = 0;
        QObject::connect(&shown, &FileDialog::listingShown, [&] { ++readings; });
        shown.listAgain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readings == 1; }, 5000));
        EXPECT_EQ(rowsOf(shown), (QStringList{QStringLiteral("c"), QStringLiteral("a.frt"), QStringLiteral("b.frt")}));
        for (int row = 0; row < shown.list()->count(); ++row) {
          const QListWidgetItem* item = shown.list()->item(row);
          EXPECT_EQ(FileDialog::itemIsFolder(item), item->text() == QStringLiteral("c")) << item->text().toStdString();
        }
        QListWidgetItem* file = shown.list()->findItems(QStringLiteral("b.frt"), Qt::MatchExactly).value(0);
        ASSERT_NE(file, nullptr);
        shown.list()->setFocus();
        shown.list()->setCurrentItem(file);
        QTest::keyClick(shown.list(), Qt::Key_Return);
        if (shown.isVisible()) shown.reject();
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(disk.file("dir/b.frt")));
}

TEST(FileDialog, SpeaksTheProgramsLanguage) {
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  FileDialog save(nullptr, FileDialog::Mode::Save);
  FileDialog folder(nullptr, FileDialog::Mode::Folder);
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  EXPECT_EQ(save.windowTitle(), QStringLiteral("另存为"));
  EXPECT_EQ(folder.windowTitle(), QStringLiteral("选择文件夹"));
  QStringList buttons;
  for (const QPushButton* button : save.findChildren<QPushButton*>()) buttons << button->text();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消")}));
}

}  // namespace

// What an open takes and refuses, once the listing is in the list: a file made since (in
// another case of its name) is taken as the folder holds it now; a FIFO, a link to nothing and
// a row replaced by another file since it was listed are refused naming the file by its drive
// path, and the dialog keeps the user.
struct OpenCase {
  const char* name;
  const char* typed;     // nullptr: the row named chosen is the pick (pickedRow)
  const char* pickedRow;
  const char* chosen;    // the name handed back; nullptr: refused
  const char* message;   // a piece of the refusal
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class FileDialogOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(FileDialogOpen, TakesWhatTheFolderHoldsWhenTheNameIsTakenAndNothingElse) {
  const OpenCase& c = GetParam();
  GbkFolder disk;
  testsupport::makeFifo((disk.folder / "pipe.frt").string());
  std::filesystem::create_symlink(disk.folder / "gone.frt", disk.folder / "dangling.frt");
  std::filesystem::create_symlink(disk.folder / "loop.frt", disk.folder / "loop.frt");
  platform::fs::ScopedDrive drive('T', disk.dir.path());
  platform::prompt::ScriptedPrompt prompt;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.folder);
  QString lookIn;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        lookIn = shown.findChild<QComboBox*>(QStringLiteral("lookInCombo"))->currentText();
        // Made, or replaced, once the listing is shown.
        disk.dir.write(kGbkFolder + "/LATE.FRT", "late");
        disk.dir.write(kGbkFolder + "/other.frt", "other");
        std::filesystem::rename(disk.folder / "other.frt", disk.folder / "two.frt");
        if (c.typed != nullptr) {
          testsupport::fileDialogStep(QString::fromUtf8(c.typed))(shown);
        } else {
          QListWidget* list = shown.list();
          for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QString::fromUtf8(c.pickedRow)) list->setCurrentRow(row);
          list->setFocus();
          QTest::keyClick(list, Qt::Key_Return);
        }
        if (shown.isVisible()) shown.reject();
      },
      [&] { dialog.exec(); });
  EXPECT_EQ(lookIn, QStringLiteral("T:\\数据"));
  std::string shown;
  for (const auto& message : prompt.shown()) shown += message.text;
  if (c.chosen == nullptr) {
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_THAT(shown, ::testing::HasSubstr(c.message));
    EXPECT_THAT(shown, ::testing::Not(::testing::HasSubstr(disk.dir.path())));
  } else {
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << shown;
    EXPECT_EQ(dialog.selectedPath(), disk.folder / c.chosen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogOpen,
    ::testing::Values(OpenCase{"ACaseTwinMadeSinceTheListing", "late.frt", nullptr, "LATE.FRT", nullptr},
                      OpenCase{"AFifo", "pipe.frt", nullptr, nullptr, "T:\\数据\\pipe.frt is a FIFO, not a regular file"},
                      OpenCase{"ALinkToNothing", "dangling.frt", nullptr, nullptr,
                               "T:\\数据\\dangling.frt: it is a link to a file that does not exist"},
                      OpenCase{"ALinkToItself", "loop.frt", nullptr, nullptr,
                               "T:\\数据\\loop.frt: it is a link that leads round to itself"},
                      OpenCase{"ARowReplacedSinceItWasListed", nullptr, "two.frt", nullptr,
                               "T:\\数据\\two.frt: it was replaced by another file since it was listed"},
                      OpenCase{"ADrivePathPastedAsTheDialogShowsIt", "T:\\数据\\乗.frt", nullptr, "\x81\x5C.frt",
                               nullptr}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

namespace {

// A path typed as the user writes it, on drive T: in T:\data\sub: its folder parts are read
// against the folders as they are (".." the folder above, "T:\" the drive's own folder, "\" and
// "/" both separators), a file is taken, a folder is walked into and the dialog stays.
struct TypedPathCase {
  const char* name;
  const char* typed;
  const char* chosen;   // the file handed back, below the drive's folder; nullptr: the dialog stays
  const char* folder;   // where the dialog then shows, below the drive's folder
  const char* message;  // a piece of the refusal shown; nullptr: none
};

void PrintTo(const TypedPathCase& c, std::ostream* out) { *out << c.name; }

class FileDialogTypedPath : public ::testing::TestWithParam<TypedPathCase> {};

TEST_P(FileDialogTypedPath, ReadsTheFolderPartsAsTheUserMeansThem) {
  const TypedPathCase& c = GetParam();
  testsupport::TempDir disk;
  std::filesystem::create_directories(disk.file("data/sub"));
  disk.write("data/other/a.txt", "other");
  disk.write("huge2/h.txt", "huge");
  disk.write("a/b.x", "in a");
  disk.write("a\\b.x", "backslash");
  platform::fs::ScopedDrive drive('T', disk.path());
  platform::prompt::ScriptedPrompt prompt;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(disk.file("data/sub"));
  std::filesystem::path stayedIn;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        testsupport::fileDialogStep(QString::fromUtf8(c.typed))(shown);
        if (!shown.isVisible()) return;
        stayedIn = shown.folder();
        shown.reject();
      },
      [&] { dialog.exec(); });
  std::string shown;
  for (const auto& message : prompt.shown()) shown += message.text;
  if (c.chosen != nullptr) {
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << shown;
    EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(disk.file(c.chosen)));
  } else {
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stayedIn, std::filesystem::path(disk.file(c.folder)));
  }
  if (c.message != nullptr)
    EXPECT_THAT(shown, ::testing::HasSubstr(c.message));
  else
    EXPECT_EQ(shown, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogTypedPath,
    ::testing::Values(
        TypedPathCase{"UpAndIntoAnotherFolder", "..\\other\\a.txt", "data/other/a.txt", nullptr, nullptr},
        TypedPathCase{"UpAndIntoAnotherFolderWithSlashes", "../other/a.txt", "data/other/a.txt", nullptr, nullptr},
        TypedPathCase{"ADriveFolderIsWalkedInto", "T:\\huge2\\", nullptr, "huge2", nullptr},
        TypedPathCase{"ARelativeFolderIsWalkedInto", "..\\..\\huge2", nullptr, "huge2", nullptr},
        TypedPathCase{"ADriveFile", "T:\\data\\other\\a.txt", "data/other/a.txt", nullptr, nullptr},
        TypedPathCase{"ANameHoldingABackslashBesideTheFolderIsNamedByNeither", "T:\\a\\b.x", nullptr, "data/sub",
                      "could name either of two files"},
        TypedPathCase{"NothingThere", "..\\other\\none.txt", nullptr, "data/sub", "T:\\data\\other\\none.txt"}),
    [](const ::testing::TestParamInfo<TypedPathCase>& info) { return std::string(info.param.name); });

// A name holding "?" or "*" that the folder holds as it reads is that file, whether typed,
// clicked in the list or offered by the program; only a name that names nothing filters the
// list as a pattern.
struct WildcardNameCase {
  const char* name;
  const char* offered;  // set by the program before the dialog shows; nullptr: none
  const char* typed;    // nullptr: the row named picked is chosen with Return
  const char* pickedRow;
  const char* chosen;   // the file handed back; nullptr: the dialog stays, listing rows
  QStringList rows;     // the rows listed then
};

void PrintTo(const WildcardNameCase& c, std::ostream* out) { *out << c.name; }

class FileDialogWildcardName : public ::testing::TestWithParam<WildcardNameCase> {};

TEST_P(FileDialogWildcardName, ANameTheFolderHoldsIsTheFileNotAPattern) {
  const WildcardNameCase& c = GetParam();
  testsupport::TempDir dir;
  for (const char* name : {"a?.frt", "ab.frt", "b*.frt", "bc.frt", "c.txt"}) dir.write(name, name);
  platform::prompt::ScriptedPrompt prompt;
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(dir.path());
  if (c.offered != nullptr) dialog.setFileName(c.offered);
  QStringList rows;
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
        if (c.typed != nullptr) {
          testsupport::fileDialogStep(QString::fromUtf8(c.typed))(shown);
        } else if (c.pickedRow != nullptr) {
          QListWidget* list = shown.list();
          for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QString::fromUtf8(c.pickedRow)) list->setCurrentRow(row);
          list->setFocus();
          QTest::keyClick(list, Qt::Key_Return);
        } else {
          testsupport::pressReturn(shown, false);
        }
        if (shown.isVisible()) {
          rows = rowsOf(shown);
          shown.reject();
        }
      },
      [&] { dialog.exec(); });
  EXPECT_TRUE(prompt.shown().empty());
  if (c.chosen == nullptr) {
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rows, c.rows);
  } else {
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(dir.path()) / c.chosen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogWildcardName,
    ::testing::Values(
        WildcardNameCase{"TypedAsTheFolderHoldsIt", nullptr, "a?.frt", nullptr, "a?.frt", {}},
        WildcardNameCase{"TypedWithAStar", nullptr, "b*.frt", nullptr, "b*.frt", {}},
        WildcardNameCase{"PickedInTheList", nullptr, nullptr, "a?.frt", "a?.frt", {}},
        WildcardNameCase{"OfferedByTheProgram", "b*.frt", nullptr, nullptr, "b*.frt", {}},
        WildcardNameCase{"APatternNamingNoFileFiltersTheList", nullptr, "?.txt", nullptr, nullptr,
                         {QStringLiteral("c.txt")}}),
    [](const ::testing::TestParamInfo<WildcardNameCase>& info) { return std::string(info.param.name); });

}  // namespace

// Another program changes the folder after a row was clicked: its file made anew (a new file
// under the same name) or removed. Return in the list then either opens the file of that name
// as the folder holds it now or names what is wrong in a box; it is never silent.
TEST(FileDialog, ReturnInTheListAfterTheClickedRowsFileChangedOpensItOrSaysWhy) {
  enum class Change { MadeAnew, Removed };
  for (const Change change : {Change::MadeAnew, Change::Removed}) {
    SCOPED_TRACE(change == Change::MadeAnew ? "made anew" : "removed");
    testsupport::TempDir disk;
    for (const char* name : {"a.frt", "b.frt", "c.frt"}) disk.write(name, "x");
    platform::prompt::ScriptedPrompt prompt;
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(disk.path());
    bool stayedSilent = false;
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          ASSERT_NE(testsupport::listedFileDialog(shown), nullptr);
          ASSERT_NE(clickRow(shown, QStringLiteral("b.frt")), nullptr);
          ASSERT_EQ(shown.nameEdit()->text(), QStringLiteral("b.frt"));
          // Written beside it first and renamed onto it, as a writer replaces a file: the
          // name is another file now.
          if (change == Change::MadeAnew) disk.write("b.tmp", "new");
          if (change == Change::MadeAnew)
            std::filesystem::rename(disk.file("b.tmp"), disk.file("b.frt"));
          else
            std::filesystem::remove(disk.file("b.frt"));
          int readings = 0;
          QObject::connect(&shown, &FileDialog::listingShown, [&] { ++readings; });
          shown.listAgain();
          ASSERT_TRUE(QTest::qWaitFor([&] { return readings == 1; }, 5000));
          shown.list()->setFocus();
          QTest::keyClick(shown.list(), Qt::Key_Return);
          stayedSilent = shown.isVisible() && prompt.shown().empty();
          if (shown.isVisible()) shown.reject();
        },
        [&] { dialog.exec(); });
    EXPECT_FALSE(stayedSilent) << "Return did nothing and said nothing";
    if (dialog.result() == QDialog::Accepted) {
      EXPECT_EQ(change, Change::MadeAnew);
      EXPECT_EQ(dialog.selectedPath(), std::filesystem::path(disk.file("b.frt")));
    }
  }
}

namespace {

// The pictures a widget asks its style for.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
    ++asked;
    return QProxyStyle::standardIcon(picture, option, widget);
  }
  mutable int asked = 0;
};

}  // namespace

// The rows of a big folder share their pictures: a listing and a listing again ask the style
// as often for 1,000 files as for 10,000 (the style reads and decodes a picture's files for
// each one asked, which froze the window for minutes on 100,000 files).
TEST(FileDialog, ListingABigFolderAsksTheStyleForItsPicturesAsOftenAsListingASmallOne) {
  std::vector<int> asked;
  for (const int count : {1000, 10000}) {
    testsupport::TempDir dir;
    for (int n = 0; n < count; ++n) dir.write("big/p" + std::to_string(n) + ".frt", "");
    dir.write("big/sub/a.frt", "");
    CountingStyle style;
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setStyle(&style);
    const auto listed = [&] {
      for (int round = 0; round < 4000 && !dialog.listed(); ++round) {
        QApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);
      }
      return dialog.listed();
    };
    ASSERT_TRUE(listed());
    style.asked = 0;
    dialog.setFolder(dir.file("big"));
    ASSERT_TRUE(listed());
    ASSERT_EQ(dialog.list()->count(), count + 1);
    dir.write("big/p-new.frt", "");
    dialog.listAgain();
    ASSERT_TRUE(listed());
    ASSERT_EQ(dialog.list()->count(), count + 2);
    asked.push_back(style.asked);
  }
  EXPECT_EQ(asked[0], asked[1]);
}

namespace {

// Lets the dialog's worker and batches run until ready holds (a bound on the rounds, not a
// measure of speed).
bool serveUntil(const std::function<bool()>& ready) {
  for (int round = 0; round < 4000 && !ready(); ++round) {
    QApplication::processEvents(QEventLoop::AllEvents);
    if (!ready()) QThread::msleep(2);
  }
  return ready();
}

}  // namespace

// A big folder's rows come into the list a batch each turn of the events, so the window
// answers while they come: the rows put in one turn are as many for 2,500 files as for
// 6,000, the dialog reads as listed only once every row is in, and the program hears of the
// listing once.
TEST(FileDialog, ABigFolderComesIntoTheListABoundedBatchATurn) {
  std::vector<int> mostInOneTurn;
  for (const int count : {2500, 6000}) {
    testsupport::TempDir dir;
    for (int n = 0; n < count; ++n) dir.write("big/p" + std::to_string(n) + ".frt", "");
    FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
    ASSERT_TRUE(serveUntil([&] { return dialog.listed(); }));
    int inThisTurn = 0;
    int most = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] { inThisTurn = 0; });
    QObject::connect(dialog.list()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { most = std::max(most, inThisTurn += last - first + 1); });
    int filled = 0;
    int listings = 0;
    QObject::connect(&dialog, &FileDialog::rowsFilled, [&] { ++filled; });
    QObject::connect(&dialog, &FileDialog::listingShown, [&] {
      ++listings;
      EXPECT_EQ(dialog.list()->count(), count) << "the listing is shown once its rows are in";
    });
    turn.start();
    dialog.setFolder(dir.file("big"));
    filled = 0;
    ASSERT_TRUE(serveUntil([&] { return dialog.list()->count() > 0; }));
    EXPECT_FALSE(dialog.listed()) << count;
    ASSERT_TRUE(serveUntil([&] { return dialog.listed(); }));
    EXPECT_EQ(dialog.list()->count(), count);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(listings, 1);
    mostInOneTurn.push_back(most);
  }
  EXPECT_EQ(mostInOneTurn[0], mostInOneTurn[1]);
}

// Many names read again at once (a delete of many files heard by the watcher) are merged by
// a few passes over the listing, not one a name: the entries looked at stay within a small
// multiple of the folder's, and the rows follow.
TEST(FileDialog, ManyNamesReadAgainCostAFewPassesOverTheListing) {
  constexpr int kCount = 20000;
  testsupport::TempDir dir;
  for (int n = 0; n < kCount; ++n) dir.write("big/p" + std::to_string(n) + ".frt", "");
  FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
  dialog.setFolder(dir.file("big"));
  ASSERT_TRUE(serveUntil([&] { return dialog.listed() && dialog.list()->count() == kCount; }));
  // Every 50th file goes, every 100th comes back as a folder, and new files come beside them.
  std::vector<std::string> names;
  for (int n = 0; n < kCount; n += 50) {
    const std::string name = "p" + std::to_string(n) + ".frt";
    std::filesystem::remove(dir.file("big/" + name));
    if (n % 100 == 0) std::filesystem::create_directory(dir.file("big/" + name));
    dir.write("big/q" + std::to_string(n) + ".frt", "");
    names.push_back(name);
    names.push_back("q" + std::to_string(n) + ".frt");
  }
  const std::size_t before = FileDialog::mergedEntryLooks();
  dialog.listNamesAgain(names);
  ASSERT_TRUE(serveUntil([&] { return dialog.listed() && dialog.list()->count() == kCount - kCount / 100 + kCount / 50; }));
  EXPECT_LE(FileDialog::mergedEntryLooks() - before, 3u * kCount);
  QListWidget* list = dialog.list();
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("p0.frt")) << "folders first";
  EXPECT_EQ(list->item(kCount / 100 - 1)->text(), QStringLiteral("p9900.frt"));
  EXPECT_TRUE(list->findItems(QStringLiteral("p50.frt"), Qt::MatchExactly).isEmpty());
  EXPECT_EQ(list->findItems(QStringLiteral("q50.frt"), Qt::MatchExactly).size(), 1);
  for (int row = kCount / 100 + 1; row < list->count(); ++row)
    ASSERT_LT(list->item(row - 1)->text().compare(list->item(row)->text(), Qt::CaseInsensitive), 0) << row;
}

// A name read again whose file is as it was listed (a watcher tells of a file's making and of
// its closing apart) leaves its details row alone; a file that changed has its row made anew.
TEST(FileDialog, ANameReadAgainUnchangedKeepsItsDetailsRow) {
  struct Case {
    const char* what;
    bool rewritten;
    int rowsMade;
  };
  for (const Case& c : {Case{"unchanged", false, 0}, Case{"rewritten", true, 1}}) {
    testsupport::TempDir dir;
    for (int n = 0; n < 10; ++n) dir.write("d/p" + std::to_string(n) + ".frt", "");
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setView(FileDialog::View::Details);
    dialog.setFolder(dir.file("d"));
    ASSERT_TRUE(serveUntil([&] { return dialog.listed() && dialog.details()->topLevelItemCount() == 10; })) << c.what;
    int made = 0;
    QObject::connect(dialog.details()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { made += last - first + 1; });
    if (c.rewritten) dir.write("d/p3.frt", "a longer file");
    dialog.listNamesAgain({"p3.frt"});
    ASSERT_TRUE(serveUntil([&] { return dialog.listed(); })) << c.what;
    EXPECT_EQ(made, c.rowsMade) << c.what;
    EXPECT_EQ(dialog.details()->topLevelItemCount(), 10) << c.what;
  }
}

// Names another program made, removed or replaced are read again alone: their rows come, go
// or take the new file in their places, the other rows untouched (the choice, the current
// row), and the list is told of these rows only, for 1,000 files as for 4,000. A name that
// is no ASCII (a GBK twin may then read otherwise) lists the folder again.
TEST(FileDialog, NamesReadAgainTouchTheirRowsAlone) {
  std::vector<int> notices;
  for (const int count : {1000, 4000}) {
    testsupport::TempDir dir;
    for (int n = 0; n < count; ++n) dir.write("big/p" + std::to_string(n) + ".frt", "");
    dir.write("big/sub/a.frt", "");
    FileDialog dialog(nullptr, FileDialog::Mode::OpenMany);
    dialog.setFilters({QStringLiteral("Format files (*.frt)")});
    dialog.setFolder(dir.file("big"));
    ASSERT_TRUE(serveUntil([&] { return dialog.listed() && dialog.list()->count() == count + 1; }));
    QListWidget* list = dialog.list();
    QListWidgetItem* chosen = list->findItems(QStringLiteral("p20.frt"), Qt::MatchExactly).value(0);
    ASSERT_NE(chosen, nullptr);
    list->setCurrentItem(chosen);
    int told = 0;
    int listings = 0;
    QStringList went, came;
    QObject::connect(&dialog, &FileDialog::listingShown, [&] { ++listings; });
    QObject::connect(&dialog, &FileDialog::rowsGoing, [&](const QList<QListWidgetItem*>& rows) {
      for (const QListWidgetItem* row : rows) went << row->text();
    });
    QObject::connect(&dialog, &FileDialog::rowsCame, [&](const QList<QListWidgetItem*>& rows) {
      for (const QListWidgetItem* row : rows) came << row->text();
    });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      QObject::connect(list->model(), signal, [&] { ++told; });
    QObject::connect(list->model(), &QAbstractItemModel::dataChanged, [&] { ++told; });
    QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, [&] { ++told; });
    dir.write("big/p10a.frt", "");
    dir.write("big/new.txt", "");
    std::filesystem::remove(dir.file("big/p5.frt"));
    // Another file renamed over p7.frt: made while p7.frt is there, it has an inode of its own.
    dir.write("big/p7.tmp", "another file");
    std::filesystem::rename(dir.file("big/p7.tmp"), dir.file("big/p7.frt"));
    dialog.listNamesAgain({"p10a.frt", "new.txt", "p5.frt", "p7.frt"});
    ASSERT_TRUE(serveUntil([&] { return dialog.listed() && list->count() == count + 1; }));
    EXPECT_EQ(listings, 0) << "no listing of the whole folder";
    EXPECT_EQ(went, QStringList{QStringLiteral("p5.frt")});
    EXPECT_EQ(came, QStringList{QStringLiteral("p10a.frt")}) << "new.txt is no format file";
    const int at = list->row(list->findItems(QStringLiteral("p10a.frt"), Qt::MatchExactly).value(0));
    EXPECT_LT(list->item(at - 1)->text().compare(QStringLiteral("p10a.frt"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(list->item(at + 1)->text(), QStringLiteral("p11.frt"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("sub")) << "folders first";
    QListWidgetItem* replaced = list->findItems(QStringLiteral("p7.frt"), Qt::MatchExactly).value(0);
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(dialog.itemFile(replaced).stillListed()) << "the row is the file that is there now";
    EXPECT_EQ(list->currentItem(), chosen);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{chosen});
    notices.push_back(told);
    // A name in GBK bytes beside its UTF-8 twin: the folder is read whole, the twin marked.
    dir.write("big/" + platform::text::toFileName(QStringLiteral("数据.frt")), "");
    dir.write("big/\xCA\xFD\xBE\xDD.frt", "");
    dialog.listNamesAgain({"\xCA\xFD\xBE\xDD.frt"});
    ASSERT_TRUE(serveUntil([&] { return dialog.listed() && listings == 1; }));
    EXPECT_EQ(list->findItems(QStringLiteral("数据.frt (GBK)"), Qt::MatchExactly).size(), 1);
    EXPECT_EQ(list->findItems(QStringLiteral("数据.frt"), Qt::MatchExactly).size(), 1);
  }
  EXPECT_EQ(notices[0], notices[1]);
}
