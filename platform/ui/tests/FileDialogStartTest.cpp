// Where the suite's file dialog starts and which name a save offers, used as a user uses it:
// each dialog opened twice with a folder changed between; a point list's name offered under
// each type of a save; a folder walked to by typing its name.

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/PdfFileDialog.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <utility>
#include <vector>

namespace {

using platform::prompt::Answer;
using platform::ui::FileDialog;
namespace fs = std::filesystem;

// The types of a point list's save, as the coordinate editor offers them.
const QStringList kPointTypes = {QStringLiteral("Tesk-8 Files (*.tesk)"), QStringLiteral("Tesk-16 Files (*.tesk)"),
                                 QStringLiteral("ASCII Files (*.txt)")};

// The same types as a program's filter string gives them ("Tesk-8 Files|*.tesk|..."): each
// reads as its name, its patterns apart.
const std::vector<std::pair<QString, QString>> kDescribedPointTypes = {
    {QStringLiteral("Tesk-8 Files"), QStringLiteral("*.tesk")},
    {QStringLiteral("Tesk-16 Files"), QStringLiteral("*.tesk")},
    {QStringLiteral("ASCII Files"), QStringLiteral("*.txt")}};

// The type at index chosen from the dialog's list, as the user picks it.
void chooseType(FileDialog& dialog, int index) {
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  types->setCurrentIndex(index);
  emit types->activated(index);
}

struct Folders {
  testsupport::TempDir dir;
  fs::path document = fs::path(dir.path()) / "工程";
  fs::path other = fs::path(dir.path()) / "其他";
  Folders() {
    fs::create_directories(document);
    fs::create_directories(other);
  }
};

// Runs a dialog of kind: the folder it starts in is returned; the user walks to walkTo by
// typing it (when given) and chooses name there.
fs::path openOnce(const std::string& kind, const fs::path& documentFolder, FileDialog::Mode mode, const fs::path& walkTo,
                  const QString& name) {
  FileDialog dialog(nullptr, mode);
  dialog.setStartFolder(kind, documentFolder);
  fs::path startedIn;
  QStringList walk;
  if (!walkTo.empty()) walk << QString::fromStdString(walkTo.string());
  walk << name;
  testsupport::whileModal<FileDialog>([&](FileDialog& shown) { testsupport::fileDialogWalk(walk, &startedIn)(shown); },
                                      [&] { dialog.exec(); });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  return startedIn;
}

// A dialog with its document's folder starts there each time; one without starts where the
// last dialog of its kind chose a file, and another kind keeps its own.
TEST(FileDialogStart, TheDocumentsFolderElseTheKindsLastFolderElseTheDocuments) {
  testsupport::ScopedHome home;
  fs::create_directories(home.file("Documents"));
  Folders folders;
  folders.dir.write("工程/a.frt", "a");
  folders.dir.write("其他/b.frt", "b");
  struct Case {
    const char* what;
    const char* kind;
    bool withDocument;
    FileDialog::Mode mode;
    QString name;
  } cases[] = {
      {"an open without a document", "Test.Open", false, FileDialog::Mode::Open, QStringLiteral("b.frt")},
      {"a save as of a document", "Test.SaveAs", true, FileDialog::Mode::Save, QStringLiteral("c.frt")},
      {"a save as of a new document", "Test.SaveNew", false, FileDialog::Mode::Save, QStringLiteral("d.frt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path document = c.withDocument ? folders.document : fs::path();
    const fs::path first = c.withDocument ? folders.document : fs::path(home.file("Documents"));
    EXPECT_EQ(openOnce(c.kind, document, c.mode, folders.other, c.name), first);
    const fs::path second = c.withDocument ? folders.document : folders.other;
    EXPECT_EQ(openOnce(c.kind, document, c.mode, {}, c.name), second) << "opened again";
  }
  EXPECT_EQ(platform::ui::startFolderOf("Test.Other"), fs::path(home.file("Documents"))) << "another kind";
  fs::remove_all(folders.other);
  EXPECT_EQ(platform::ui::startFolderOf("Test.Open"), fs::path(home.file("Documents"))) << "its folder gone";
}

// What a dialog of a kind chose is kept in the program's profile for its next run, as
// Windows' dialogs remember: a new run (nothing chosen yet) starts where an earlier one chose,
// a folder since removed gives way to the documents folder, and a folder named in GBK bytes
// (whose profile text would name another folder) is kept for the run alone.
TEST(FileDialogStart, AKindsLastFolderIsKeptInTheProgramsProfileForItsNextRun) {
  testsupport::ScopedHome home;
  testsupport::ScopedRegistry registry;
  fs::create_directories(home.file("Documents"));
  platform::registry::setProfileName("StartProbe");
  Folders folders;
  folders.dir.write("其他/b.frt", "b");
  const fs::path gbk = fs::path(folders.dir.path()) / "\xCA\xFD\xBE\xDD";  // 数据
  folders.dir.write("\xCA\xFD\xBE\xDD/c.frt", "c");

  // An earlier run's choice, in the profile: the first dialog of this run starts there.
  ASSERT_TRUE(platform::registry::writeProfileString("FileDialog", "Test.Earlier", folders.other.string()));
  EXPECT_EQ(platform::ui::startFolderOf("Test.Earlier"), folders.other);
  // This run's choice is kept for the next.
  EXPECT_EQ(openOnce("Test.Kept", {}, FileDialog::Mode::Open, folders.other, QStringLiteral("b.frt")),
            fs::path(home.file("Documents")));
  EXPECT_EQ(platform::registry::getProfileString("FileDialog", "Test.Kept", ""), folders.other.string());
  // A folder named in GBK bytes is this run's only: the profile keeps the last it could.
  {
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setStartFolder("Test.Kept");
    const QStringList walk = {QString::fromStdString(folders.dir.path()), QStringLiteral("数据"), QStringLiteral("c.frt")};
    testsupport::whileModal<FileDialog>(testsupport::fileDialogWalk(walk), [&] { dialog.exec(); });
    ASSERT_EQ(dialog.selectedPath(), gbk / "c.frt");
  }
  EXPECT_EQ(platform::ui::startFolderOf("Test.Kept"), gbk);
  EXPECT_EQ(platform::registry::getProfileString("FileDialog", "Test.Kept", ""), folders.other.string());
  // A kept folder removed since: the documents folder.
  ASSERT_TRUE(platform::registry::writeProfileString("FileDialog", "Test.Gone", folders.dir.file("已删除")));
  EXPECT_EQ(platform::ui::startFolderOf("Test.Gone"), fs::path(home.file("Documents")));
  platform::registry::setProfileName("");
}

// A PDF of a document starts beside the document's file, even after another PDF went
// elsewhere; a PDF of nothing saved starts where the last went; the name offered (报表.pdf)
// stays while the user walks to another folder by typing it.
TEST(FileDialogStart, APdfStartsBesideItsDocumentAndKeepsTheNameOfferedAcrossFolders) {
  testsupport::ScopedHome home;
  Folders folders;
  const QString offeredName = QStringLiteral("报表.pdf");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first" : "second");
    fs::path startedIn;
    QString offeredThere;
    testsupport::ModalScripts scripts;
    scripts.add([&](QWidget& window) {
      platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
      ASSERT_NE(dialog, nullptr);
      startedIn = dialog->folder();
      testsupport::enterName(*dialog, QString::fromStdString(folders.other.string()));
      testsupport::pressReturn(*dialog, false);
      ASSERT_NE(testsupport::listedFileDialog(window), nullptr);
      offeredThere = dialog->nameEdit()->text();
      testsupport::acceptOfferedName()(window);
    });
    const QString chosen = platform::ui::choosePdfFile(nullptr, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"),
                                                       offeredName, folders.document);
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(startedIn, folders.document);
    EXPECT_EQ(offeredThere, offeredName) << "the name offered survives the change of folder";
    EXPECT_EQ(chosen.toStdString(), (folders.other / "报表.pdf").string());
  }
  EXPECT_EQ(platform::ui::pdfStartFolder(), folders.other) << "without a document: the last PDF's folder";
}

// A save of a point list named 高程.ivr (an Ivra file, a type the save does not write) offers
// its name with the extension of each type chosen; a name in GBK bytes keeps its bytes; a name
// the user typed follows the types while its extension is one of theirs, and keeps one of its
// own; a name without an extension stays as it is. So it is whether the types read with their
// patterns or as their names alone.
TEST(FileDialogStart, TheNameOfferedTakesTheExtensionOfTheTypeChosen) {
  struct Case {
    const char* what;
    std::string offered;  // bytes; empty: typed instead
    QString typed;
    std::vector<QString> shownPerType;  // the name box after types 0, 1, 2, then 0 again
    std::string handedBack;             // bytes, after type 0 again
  } cases[] = {
      {"an Ivra document's name", "高程.ivr", {}, {"高程.tesk", "高程.tesk", "高程.txt", "高程.tesk"}, "高程.tesk"},
      {"a name in GBK bytes", "\xB8\xDF\xB3\xCC.ivr", {}, {"高程.tesk", "高程.tesk", "高程.txt", "高程.tesk"},
       "\xB8\xDF\xB3\xCC.tesk"},
      {"a name typed with a type's extension", {}, QStringLiteral("点.txt"), {"点.tesk", "点.tesk", "点.txt", "点.tesk"},
       "点.tesk"},
      {"a name typed with an extension of its own", {}, QStringLiteral("点.dat"),
       {"点.dat", "点.dat", "点.dat", "点.dat"}, "点.dat"},
      {"a name without an extension", "高程", {}, {"高程", "高程", "高程", "高程"}, "高程.tesk"},
  };
  for (const bool described : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (described ? ", types by their names" : ""));
    Folders folders;
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    dialog.setFolder(folders.document);
    if (described)
      dialog.setDescribedFilters(kDescribedPointTypes);
    else
      dialog.setFilters(kPointTypes);
    dialog.setDefaultSuffix("tesk");
    if (!c.offered.empty()) dialog.setFileName(c.offered);
    std::vector<QString> shown;
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& running) {
          ASSERT_NE(testsupport::listedFileDialog(running), nullptr);
          if (!c.typed.isEmpty()) testsupport::enterName(running, c.typed);
          for (const int type : {0, 1, 2, 0}) {
            chooseType(running, type);
            shown.push_back(running.nameEdit()->text());
          }
          testsupport::pressReturn(running, false);
        },
        [&] { dialog.exec(); });
    EXPECT_EQ(shown, c.shownPerType);
    EXPECT_EQ(dialog.selectedPath(), folders.document / c.handedBack);
  }
}

// Where a save offers several types of file, the question before a file is replaced says
// which type will be written; with one type (and "all files") it asks as it always did.
TEST(FileDialogStart, TheReplaceQuestionNamesTheTypeThatWillBeWritten) {
  Folders folders;
  folders.dir.write("工程/高程.ivr", "IVRA");
  folders.dir.write("工程/高程.pdf", "PDF");
  struct Case {
    const char* what;
    QStringList types;
    std::vector<std::pair<QString, QString>> described;  // instead of types, where given
    int chosen;
    QString typed;
    std::string asked;
  } cases[] = {
      {"several types", kPointTypes, {}, 1, QStringLiteral("高程.ivr"),
       platform::ui::texts::replaceExistingWith((folders.document / "高程.ivr").string(), "Tesk-16 Files")},
      {"several types by their names", {}, kDescribedPointTypes, 1, QStringLiteral("高程.ivr"),
       platform::ui::texts::replaceExistingWith((folders.document / "高程.ivr").string(), "Tesk-16 Files")},
      {"one type", {QStringLiteral("PDF (*.pdf)"), QStringLiteral("All Files (*)")}, {}, 0, QStringLiteral("高程.pdf"),
       platform::ui::texts::replaceExisting((folders.document / "高程.pdf").string())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::prompt::ScriptedPrompt prompt;
    prompt.queue(Answer::No);
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    dialog.setFolder(folders.document);
    if (c.described.empty())
      dialog.setFilters(c.types);
    else
      dialog.setDescribedFilters(c.described);
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& running) {
          ASSERT_NE(testsupport::listedFileDialog(running), nullptr);
          chooseType(running, c.chosen);
          testsupport::fileDialogStep(c.typed)(running);
          QTest::keyClick(running.nameEdit(), Qt::Key_Escape);
        },
        [&] { dialog.exec(); });
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown().front().text, c.asked);
    EXPECT_EQ(folders.dir.read("工程/高程.ivr"), "IVRA");
  }
}

}  // namespace
