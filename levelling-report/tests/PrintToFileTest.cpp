// The report viewer printed to a file as the user does it: the Print button, the print
// dialog's "print to file" printer, the file named in the program's own PDF dialog, which
// starts in the documents folder or the folder last chosen. A FIFO or folder is never
// written and never holds the window; an existing file keeps its bytes until the new PDF is
// whole. Reasons read in Chinese, as Quenta's start makes the program speak.

#include "levelling-report/ReportRenderer.h"
#include "levelling-report/ReportViewer.h"
#include "levelling-report/core/ReportTemplate.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace quenta {
namespace {

std::string readBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QString pdfText(const std::string& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct TargetCase {
  const char* name;
  enum class Stands { Nothing, Fifo, Folder, File } before;  // when the name is typed
  enum class Appears { Nothing, Fifo } after;                // once the dialog took the name
  bool printed;
  const char* reason;  // the Chinese reason the user reads; "" none
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class PrintToFileTarget : public ::testing::TestWithParam<TargetCase> {
 protected:
  PrintToFileTarget() : report(layout()) {
    for (int i = 1; i <= 300; ++i) report.addRow({{"sStation", std::to_string(i)}});
    platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
    viewer.SetReportSource(&report);
    viewer.ViewReport();
    viewer.resize(900, 600);
    viewer.show();
  }
  static ReportTemplate layout() {
    ReportTemplate layout;
    layout.table = "Observation_tbl";
    layout.columns = {{20, "sStation", "测站"}};
    layout.footer = {"完"};
    return layout;
  }
  void clickPrint() {
    QWidget* button = viewer.ToolBar()->widgetForAction(viewer.Action(CReportViewer::kPrint));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  testsupport::ProgramLookScope look;
  testsupport::TempDir dir;
  platform::prompt::ScriptedPrompt prompt;
  Report report;
  CReportViewer viewer;
};

TEST_P(PrintToFileTarget, TheReportPrintsOnlyIntoAFileItMayReplace) {
  using Stands = TargetCase::Stands;
  const TargetCase& c = GetParam();
  ASSERT_GE(viewer.PageCount(), 5);
  const std::string target = dir.file("报表 打印.pdf");
  std::optional<testsupport::FifoRescue> rescue;
  if (c.before == Stands::Fifo) rescue.emplace(testsupport::makeFifo(target), std::chrono::seconds(10));
  if (c.before == Stands::Folder) std::filesystem::create_directory(target);
  if (c.before == Stands::File) dir.write("报表 打印.pdf", "the old report");

  testsupport::ModalScripts scripts;
  scripts.add(testsupport::printToAFile);
  scripts.add([&](QWidget& dialog) {
    ASSERT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr) << dialog.metaObject()->className();
    testsupport::typeFileName(dialog, QString::fromStdString(target), c.before == Stands::File);
    if (c.before == Stands::Fifo || c.before == Stands::Folder) {
      EXPECT_TRUE(dialog.isVisible()) << "the dialog keeps the user";
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
      return;
    }
    if (c.after == TargetCase::Appears::Fifo) rescue.emplace(testsupport::makeFifo(target), std::chrono::seconds(10));
  });
  if (c.before == Stands::File) {
    scripts.add(testsupport::replaceTheFile);
  }
  // What the file holds while the pages are printed (the print serves the window's events);
  // a FIFO is never read here.
  std::vector<std::string> whilePrinting;
  bool printing = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (c.printed && printing && scripts.pending() == 0) whilePrinting.push_back(readBytes(target));
  });
  watch.start(0);
  printing = true;
  clickPrint();
  printing = false;
  watch.stop();

  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(scripts.unexpected(), 0) << scripts.classes().back();
  EXPECT_FALSE(rescue && rescue->rescued()) << "the window waited on the FIFO";
  std::string shown;
  for (const auto& message : prompt.shown()) shown += message.text + "\n";
  if (*c.reason)
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
  else
    EXPECT_TRUE(prompt.shown().empty()) << shown;
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  if (c.before == Stands::Fifo || c.after == TargetCase::Appears::Fifo) EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (c.before == Stands::Folder) EXPECT_TRUE(S_ISDIR(st.st_mode) && std::filesystem::is_empty(target));
  const QStringList beside = QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : beside) EXPECT_FALSE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
  if (!c.printed) return;
  ASSERT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(pdfText(target).count(QLatin1Char('\f')), viewer.PageCount());
  ASSERT_FALSE(whilePrinting.empty()) << "the print serves the window's events while it runs";
  for (const std::string& seen : whilePrinting)
    EXPECT_EQ(seen, c.before == Stands::File ? "the old report" : "") << "the file is replaced only when whole";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PrintToFileTarget,
    ::testing::Values(
        TargetCase{"AnExistingFile", TargetCase::Stands::File, TargetCase::Appears::Nothing, true, ""},
        TargetCase{"AFifo", TargetCase::Stands::Fifo, TargetCase::Appears::Nothing, false, "它是FIFO（命名管道），不是普通文件"},
        TargetCase{"AFolder", TargetCase::Stands::Folder, TargetCase::Appears::Nothing, false, ""},
        TargetCase{"AFifoAfterTheChoice", TargetCase::Stands::Nothing, TargetCase::Appears::Fifo, false,
                   "它是FIFO（命名管道），不是普通文件"}),
    [](const auto& info) { return std::string(info.param.name); });

// Export PDF starts in the user's documents folder (no PDF chosen yet, or its folder gone),
// then where the last PDF went; the tool bar shows pictures.
TEST(ReportViewerLook, ExportStartsInTheDocumentsFolderThenInTheLastFolderAndTheToolBarShowsPictures) {
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv("HOME", home.path());
  testsupport::ScopedEnv configEnv("XDG_CONFIG_HOME", home.file(".config"));
  std::filesystem::create_directories(home.file("Documents"));
  std::filesystem::create_directories(home.file("外业/报表"));
  ReportTemplate layout;
  layout.table = "Observation_tbl";
  layout.columns = {{20, "sStation", "测站"}};
  Report report(layout);
  report.addRow({{"sStation", "1"}});
  CReportViewer viewer;
  viewer.SetReportSource(&report);
  viewer.ViewReport();
  for (QAction* action : viewer.ToolBar()->actions())
    if (!action->isSeparator() && !action->text().isEmpty())
      EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
  std::vector<std::string> startFolders;
  for (const char* folder : {"外业/报表", "外业"}) {
    testsupport::ModalScripts scripts;
    scripts.add([&](QWidget& window) {
      auto& dialog = dynamic_cast<QFileDialog&>(window);
      startFolders.push_back(dialog.directory().absolutePath().toStdString());
      testsupport::typeFileName(window, QString::fromStdString(home.file(std::string(folder) + "/报表.pdf")));
    });
    viewer.OnExportPdf();
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(home.file(std::string(folder) + "/报表.pdf"))) << folder;
  }
  EXPECT_EQ(startFolders, (std::vector<std::string>{home.file("Documents"), home.file("外业/报表")}));
}

}  // namespace
}  // namespace quenta
