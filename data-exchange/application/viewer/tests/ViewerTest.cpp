/*
 * Tests the page arithmetic on its own, then the window on real files, and last the printing. Each
 * test that opens a viewer maps drive C to a temporary directory, so paths such as "C:\job.tesk"
 * lead to what the test put there. The page contents of a print are checked by running pdftotext
 * on the PDF, so that program must be installed. The closing parameterised test goes through
 * OnPrint, dialog included, once for each kind of output target.
 */
#include "data-exchange/application/viewer/Viewer.h"
#include "data-exchange/application/viewer/ViewerPages.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <filesystem>

namespace {

// The number in front tells which line was printed, and each filler digit is its column modulo 10:
// column 6 holds '6' and column 83, the last one kept, holds '3'. There are no spaces, so the
// trimming in pdfPages loses nothing.
std::string numberedLine(int n) {
  char head[16];
  std::snprintf(head, sizeof head, "L%04d-", n);
  std::string line = head;
  while (line.size() < 100) line += static_cast<char>('0' + line.size() % 10);
  return line;
}

// The pages pdftotext finds in the file, each as its non-empty lines with the margin cut.
std::vector<QStringList> pdfPages(const std::string& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  // A program that cannot be started, or runs longer than 30 seconds, is reported here and not
  // just as a wrong page count later.
  EXPECT_TRUE(process.waitForFinished(30000));
  std::vector<QStringList> pages;
  for (const QString& page : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'))) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.trimmed();
    // pdftotext ends a page with a form feed, so the split leaves an empty last piece, which is
    // dropped here. A blank page would be dropped as well.
    if (!lines.isEmpty()) pages.push_back(lines);
  }
  return pages;
}

}  // namespace

TEST(ViewerPages, LinesAreCutAndPagesFilled) {
  // (1232 - 732) / 50 = 10.
  EXPECT_EQ(viewer::linesPerPage(1232, 50), 10);
  // 700 - 732 is negative and the division gives 0, which is raised to 1.
  EXPECT_EQ(viewer::linesPerPage(700, 50), 1) << "at least one line, also on a page smaller than the margins";
  // A line height of 0 must return before the division.
  EXPECT_EQ(viewer::linesPerPage(1000, 0), 1);
  EXPECT_TRUE(viewer::paginate({}, 10).empty());
  const std::vector<std::string> ten(10, "x");
  EXPECT_EQ(viewer::paginate(ten, 10).size(), 1u) << "exactly one page's worth starts no further page";
  EXPECT_EQ(viewer::paginate(ten, 9).size(), 2u);
  // 83 letters and two Chinese characters are 85 characters, so one has to go. The 84 that stay
  // take 86 bytes; a cut by bytes would split 测.
  const std::string chinese = std::string(83, 'a') + "测量";
  EXPECT_EQ(viewer::paginate({chinese}, 5)[0][0], std::string(83, 'a') + "测");
  EXPECT_EQ(viewer::paginate({numberedLine(1)}, 5)[0][0].size(), 84u);
}

TEST(Viewer, ShowsAFileReadOnlyAndRefusesWhatItCannotRead) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c('C', dir.path());
  dir.write("job.tesk", "110001+0000000000000001 \r\nsecond line\r\n");
  // Made with new because closing deletes it; the QPointer turns null at that moment.
  QPointer<CViewer> shown = new CViewer;
  ASSERT_TRUE(shown->ShowFile("C:\\job.tesk"));
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(shown->TextView()->isReadOnly());
  EXPECT_TRUE(shown->TextView()->toPlainText().contains(QStringLiteral("second line")));
  EXPECT_EQ(shown->windowTitle(), QStringLiteral("C:\\job.tesk"));
  EXPECT_GE(shown->width(), 640) << "the viewer opens at a usable size";
  EXPECT_GE(shown->height(), 480);
  shown->close();
  // Closing only posts the deletion, and no event loop runs here to carry it out, so the test
  // delivers it itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull()) << "the viewer deletes itself when closed";

  // Opening a FIFO for reading normally blocks until a writer comes, so a viewer that opened it
  // like a plain file would hang the test.
  testsupport::makeFifo(dir.file("pipe"));
  for (const char* path : {"C:\\missing.txt", "C:\\pipe"}) {
    CViewer refused;
    EXPECT_FALSE(refused.ShowFile(path)) << path;
    EXPECT_FALSE(refused.isVisible());
  }
}

// The caption names the file as the drive tree does: a folder 测量 in GBK bytes beside its
// UTF-8 twin is marked "(GBK)", the twin is not.
TEST(Viewer, TheCaptionMarksAFolderInGbkBytesBesideItsTwin) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c('C', dir.path());
  const std::string gbk = "\xB2\xE2\xC1\xBF", utf8 = "\xE6\xB5\x8B\xE9\x87\x8F";  // 测量
  dir.write(gbk + "/job.tesk", "gbk\r\n");
  dir.write(utf8 + "/job.tesk", "utf8\r\n");
  // Both folders read 测量 once decoded, so the mark is all that tells them apart. The path goes in
  // with the folder's raw bytes, while the caption comes out as UTF-8 in both rows.
  const struct {
    std::string folder;
    std::string caption;
  } rows[] = {{gbk, "C:\\" + utf8 + " (GBK)\\job.tesk"}, {utf8, "C:\\" + utf8 + "\\job.tesk"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    CViewer viewer;
    ASSERT_TRUE(viewer.ShowFile("C:\\" + row.folder + "\\job.tesk"));
    EXPECT_EQ(viewer.windowTitle().toStdString(), row.caption);
  }
}

TEST(Viewer, PrintsLinesCutAt84CharactersOnFullPages) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c('C', dir.path());
  const std::string pdf = dir.file("out.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  // Asked of the printer instead of fixed, so the test holds for whatever fixed font and paper
  // size the machine has.
  const int perPage = CViewer::LinesPerPage(printer);
  ASSERT_GT(perPage, 5);
  std::string text;
  // Two full pages and three lines more: with 60 lines to a page, 123 lines give pages of 60, 60
  // and 3.
  const int total = 2 * perPage + 3;
  for (int n = 1; n <= total; ++n) text += numberedLine(n) + "\r\n";
  dir.write("long.txt", text);
  CViewer view;
  ASSERT_TRUE(view.ShowFile("C:\\long.txt"));
  EXPECT_TRUE(view.TextView()->toPlainText().contains(QString::fromStdString(numberedLine(1))))
      << "shown whole on screen";
  EXPECT_EQ(view.PrintTo(printer), 3);
  const std::vector<QStringList> pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), perPage);
  EXPECT_EQ(pages[1].size(), perPage);
  EXPECT_EQ(pages[2].size(), 3);
  EXPECT_EQ(pages[0].front().toStdString(), numberedLine(1).substr(0, 84));
  // Page two starting at line perPage + 1 shows that no line is lost or repeated at the page
  // break.
  EXPECT_EQ(pages[1].front().toStdString(), numberedLine(perPage + 1).substr(0, 84));
  EXPECT_EQ(pages[2].back().toStdString(), numberedLine(total).substr(0, 84));
}

TEST(Viewer, PrintingAFileThatWentAwaySaysSoAndPrintsNothing) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c('C', dir.path());
  platform::prompt::ScriptedPrompt prompt;
  dir.write("gone.txt", "line\r\n");
  CViewer view;
  ASSERT_TRUE(view.ShowFile("C:\\gone.txt"));
  // Removed after it was shown: the text is still in the widget, so the print fails only if
  // PrintTo really reads the file again.
  std::remove(dir.file("gone.txt").c_str());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.file("none.pdf")));
  EXPECT_EQ(view.PrintTo(printer), -1);
  EXPECT_EQ(prompt.shown().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.pdf"))) << "no PDF is made of a file that is gone";
  // The source file is deleted too, so whatever is left in the directory would come from the
  // print.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nor a partial one beside it";
}

// Print into a file through the print dialog, onto every kind of target a user meets (PrintTarget.h).
class PrintToFileTarget : public ::testing::TestWithParam<testsupport::PrintTargetCase> {};

// Source and target names hold Chinese characters, and the target a space too, so each case also
// tests how names are passed on.
TEST_P(PrintToFileTarget, TheViewedFileIsPrintedOnlyIntoAFileItMayReplace) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c('C', dir.path());
  platform::prompt::ScriptedPrompt prompt;
  dir.write("点.txt", "P1,100.000,200.000\r\n");
  CViewer view;
  ASSERT_TRUE(view.ShowFile("C:\\点.txt"));
  testsupport::PrintTargetRun print(GetParam(), dir.file("查看 打印.pdf"));
  print.run(prompt, [&] { view.OnPrint(); });
  print.expectOutcome(prompt);
}

// Makes one test of each entry in kPrintTargetCases; a case added there runs here without a
// change.
INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);
