// The export preview printed to a file as the user does it: File Print, the print dialog's
// "print to file" printer, the file named in the program's own PDF dialog. A FIFO or folder
// is never written (refused in the dialog, or by the print when it appeared after the
// choice) and never holds the window; an existing file keeps its bytes until the new PDF is
// whole. The close question, in Chinese as the rest of the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/MainFrame.h"
#include "tools/testsupport/PrintTarget.h"

namespace dralo::test {
namespace {

QString PdfText(const std::string& pdf) {
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class PrintToFileTarget : public DraloAppTest, public ::testing::WithParamInterface<testsupport::PrintTargetCase> {};

TEST_P(PrintToFileTarget, TheExportPreviewPrintsOnlyIntoAFileItMayReplace) {
  testsupport::PrintTargetRun print(GetParam(), suite_.file("导出 预览.pdf"));
  ASSERT_TRUE(Start());
  ASSERT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
  Frame().show();
  QApplication::processEvents();
  ASSERT_TRUE(Frame().ExecuteCommand(ID_FORMAT_EXPORT_PREVIEW));
  QApplication::processEvents();
  prompt_.clear();
  print.run(prompt_, [&] { EXPECT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_PRINT)); });
  print.expectOutcome(prompt_);
  if (GetParam().printed) EXPECT_TRUE(PdfText(print.target()).contains(QStringLiteral("FILE HEADER")));
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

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
