// The export preview printed to a file as the user does it: File Print, the print dialog's
// "print to file" printer, the file named in the program's own PDF dialog. A FIFO or folder
// is never written (refused in the dialog, or by the print when it appeared after the
// choice) and never holds the window; an existing file keeps its bytes until the new PDF is
// whole. The close question, in Chinese as the rest of the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/MainFrame.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"

namespace dralo::test {
namespace {

QString PdfText(const std::string& pdf) {
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

void ClickCancel(QWidget& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  buttons->button(QDialogButtonBox::Cancel)->click();
}

struct TargetCase {
  const char* name;
  enum class Stands { Nothing, Fifo, Folder, File } before;  // when the name is typed
  enum class Appears { Nothing, Fifo, Folder } after;        // once the dialog took the name
  bool printed;
  const char* reason;  // the Chinese reason the user reads; "" none
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class PrintToFileTarget : public DraloAppTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PrintToFileTarget, TheExportPreviewPrintsOnlyIntoAFileItMayReplace) {
  using Stands = TargetCase::Stands;
  using Appears = TargetCase::Appears;
  const TargetCase& c = GetParam();
  const std::string target = suite_.file("导出 预览.pdf");
  std::optional<testsupport::FifoRescue> rescue;
  if (c.before == Stands::Fifo) rescue.emplace(testsupport::makeFifo(target), std::chrono::seconds(10));
  if (c.before == Stands::Folder) std::filesystem::create_directory(target);
  if (c.before == Stands::File) suite_.write("导出 预览.pdf", "the old preview");

  ASSERT_TRUE(Start());
  ASSERT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
  Frame().show();
  QApplication::processEvents();
  ASSERT_TRUE(Frame().ExecuteCommand(ID_FORMAT_EXPORT_PREVIEW));
  QApplication::processEvents();
  prompt_.clear();

  testsupport::ModalScripts scripts;
  scripts.add(testsupport::printToAFile);
  scripts.add([&](QWidget& dialog) {
    ASSERT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr) << dialog.metaObject()->className();
    testsupport::typeFileName(dialog, QString::fromStdString(target), c.before == Stands::File);
    if (c.before == Stands::Fifo || c.before == Stands::Folder) {
      EXPECT_TRUE(dialog.isVisible()) << "the dialog keeps the user";
      ClickCancel(dialog);
      return;
    }
    if (c.before == Stands::File) return;
    EXPECT_FALSE(dialog.isVisible());
    if (c.after == Appears::Fifo) rescue.emplace(testsupport::makeFifo(target), std::chrono::seconds(10));
    if (c.after == Appears::Folder) std::filesystem::create_directory(target);
  });
  if (c.before == Stands::File) {
    scripts.add(testsupport::replaceTheFile);
  }
  // What the file holds while the pages are printed; a FIFO is never read here.
  std::vector<std::string> whilePrinting;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!c.printed) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<platform::ui::PrintStatusDialog*>(window) && window->isVisible())
        whilePrinting.push_back(ReadBytes(target));
  });
  watch.start(0);
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_PRINT));
  watch.stop();

  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(scripts.unexpected(), 0);
  EXPECT_FALSE(rescue && rescue->rescued()) << "the window waited on the FIFO";
  std::string shown;
  for (const auto& message : prompt_.shown()) shown += message.text + "\n";
  if (*c.reason) {
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
  } else {
    EXPECT_TRUE(prompt_.shown().empty()) << shown;
  }
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  if (c.before == Stands::Fifo || c.after == Appears::Fifo) EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (c.before == Stands::Folder || c.after == Appears::Folder) {
    ASSERT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_empty(target));
  }
  const QStringList beside = QDir(QString::fromStdString(suite_.file(""))).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : beside) EXPECT_FALSE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
  if (!c.printed) return;
  ASSERT_TRUE(S_ISREG(st.st_mode));
  EXPECT_TRUE(PdfText(target).contains(QStringLiteral("FILE HEADER")));
  ASSERT_FALSE(whilePrinting.empty()) << "the print shows its status while it runs";
  for (const std::string& seen : whilePrinting)
    EXPECT_EQ(seen, c.before == Stands::File ? "the old preview" : "") << "the file is replaced only when whole";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PrintToFileTarget,
    ::testing::Values(
        TargetCase{"ANewFile", TargetCase::Stands::Nothing, TargetCase::Appears::Nothing, true, ""},
        TargetCase{"AnExistingFile", TargetCase::Stands::File, TargetCase::Appears::Nothing, true, ""},
        TargetCase{"AFifo", TargetCase::Stands::Fifo, TargetCase::Appears::Nothing, false, "它是FIFO（命名管道），不是普通文件"},
        TargetCase{"AFolder", TargetCase::Stands::Folder, TargetCase::Appears::Nothing, false, ""},
        TargetCase{"AFifoAfterTheChoice", TargetCase::Stands::Nothing, TargetCase::Appears::Fifo, false,
                   "它是FIFO（命名管道），不是普通文件"},
        TargetCase{"AFolderAfterTheChoice", TargetCase::Stands::Nothing, TargetCase::Appears::Folder, false,
                   "它是文件夹，不是普通文件"}),
    [](const auto& info) { return std::string(info.param.name); });

class ChineseFrameworkTexts : public DraloAppTest {};

// The framework's own question on closing a changed format's window reads in Chinese, as
// Dralo does.
TEST_F(ChineseFrameworkTexts, TheCloseQuestionReadsInChinese) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  ASSERT_EQ(EditDocuments().size(), 1u);
  QMdiSubWindow* window = Frame().MdiArea()->subWindowList().value(0);
  ASSERT_NE(window, nullptr);
  prompt_.queue(platform::prompt::Answer::No);
  window->close();
  QApplication::processEvents();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown().front().text, "是否保存对 Noname1 的更改？");
  EXPECT_TRUE(EditDocuments().empty());
}

}  // namespace
}  // namespace dralo::test
