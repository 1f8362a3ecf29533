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
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include "platform/ui/FileDialog.h"
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <gtest/gtest.h>

namespace quenta {
namespace {

QString pdfText(const std::string& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class PrintToFileTarget : public ::testing::TestWithParam<testsupport::PrintTargetCase> {
 protected:
  PrintToFileTarget() : report(layout()) {
    for (int i = 1; i <= 300; ++i) report.addRow({{"sStation", std::to_string(i)}});
    // As Quenta's start makes the program speak.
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
  ASSERT_GE(viewer.PageCount(), 5);
  testsupport::PrintTargetRun print(GetParam(), dir.file("报表 打印.pdf"));
  print.run(prompt, [&] { clickPrint(); });
  print.expectOutcome(prompt);
  if (GetParam().printed) EXPECT_EQ(pdfText(print.target()).count(QLatin1Char('\f')), viewer.PageCount());
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

// Export PDF starts in the user's documents folder (no PDF chosen yet, or its folder gone),
// then where the last PDF went; the tool bar shows pictures.
TEST(ReportViewerLook, ExportStartsInTheDocumentsFolderThenInTheLastFolderAndTheToolBarShowsPictures) {
  testsupport::ScopedHome home;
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
      auto& dialog = dynamic_cast<platform::ui::FileDialog&>(window);
      startFolders.push_back(dialog.folder().string());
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
