// Printing the point list into PDF files, read back with pdfinfo and pdftotext.
#include "MirelFixture.h"

#include "platform/fs/DriveMap.h"
#include "platform/ui/Printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>

#include <regex>

namespace {

// Prints point lists into PDF files and reads them back with command-line tools, so the page count
// that printView returns is compared with one it had no part in. makeView has to come first,
// because print takes whatever view the fixture then holds. runTool hands back the tool's standard
// output, or an empty string if the tool does not finish within 30 seconds; pdfPages turns output
// without a page count into -1, which no real count equals.
std::string runTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000)) return {};
  return process.readAllStandardOutput().toStdString();
}

int pdfPages(const std::string& pdf) {
  const std::string info = runTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  const std::size_t at = info.find("Pages:");
  // The search text is 6 characters long, and std::stoi skips the blanks between it and the
  // number.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class MirelPrintTest : public MirelTest {
 protected:
  platform::ui::PrintResult print(const std::string& pdf, const QPageSize& size = QPageSize(QPageSize::A4)) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return platform::ui::printView(*view_, printer);
  }
  std::vector<mirel::PointRecord> points(int count) {
    std::vector<mirel::PointRecord> list;
    for (int i = 1; i <= count; ++i)
      list.push_back(point("P" + std::to_string(i), 1000.5 + i, 2000.25, 12.345, mirel::kStatePositionHeight, "TREE"));
    return list;
  }
};

TEST_F(MirelPrintTest, PointsFillingWholePagesLeaveNoEmptyLastPage) {
  makeView(points(1));
  ASSERT_TRUE(print(testsupport::artifactPath("mirel-probe.pdf")));
  // 2 * lines - 1 points and the empty row fill two pages exactly: with 40 lines a page, 79 + 1 =
  // 80 rows. A page begun after the last row would be the third.
  const int lines = view_->LinesPerPage();
  ASSERT_GT(lines, 5);
  // The grid's empty last row is a point of the list too.
  makeView(points(2 * lines - 1));
  const std::string pdf = testsupport::artifactPath("mirel-two-pages.pdf");
  const platform::ui::PrintResult result = print(pdf);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.pages, 2);
  EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(MirelPrintTest, ThePageShowsFileDateTitlesAndRightAlignedPoints) {
  makeView(points(10));
  testsupport::TempDir home;
  // With C: mapped to the temporary folder, the header has to give the file in the drive's
  // spelling, not by its path on this machine.
  const platform::fs::ScopedDrive c('C', home.path());
  document_->PointFile().m_szFileName = home.file("测量/job.tesk");
  const std::string pdf = testsupport::artifactPath("mirel-list.pdf");
  ASSERT_TRUE(print(pdf));
  const std::string text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf),
                                                                 QStringLiteral("-")});
  EXPECT_TRUE(std::regex_search(text, std::regex("File: +C:\\\\测量\\\\job\\.tesk"))) << text;
  EXPECT_EQ(text.find(home.path()), std::string::npos) << "a machine path: " << text;
  EXPECT_NE(text.find("Date:"), std::string::npos);
  EXPECT_NE(text.find("Point Number"), std::string::npos);
  EXPECT_NE(text.find("----------------"), std::string::npos);
  // The list prints Y before X, the reverse of the grid: P1 has Y 1000.5 + 1 = 1001.500 and X
  // 2000.250.
  EXPECT_TRUE(std::regex_search(text, std::regex("P1 +1001\\.500 +2000\\.250 +12\\.345 +TREE"))) << text;
  EXPECT_NE(text.find("- 1 -"), std::string::npos);
  // Right-aligned: "P9" and "P10" end in the same column, and so do their Y values.
  auto endColumn = [&](const std::string& word) -> long {
    const std::size_t at = text.find(word);
    if (at == std::string::npos) return -1;
    const std::size_t lineStart = text.rfind('\n', at);
    // The column just past the word, counted from the start of its own line.
    return static_cast<long>(at + word.size() - (lineStart == std::string::npos ? 0 : lineStart + 1));
  };
  // " P9 " is one character shorter than " P10 ", so it ends level only if it starts one column
  // further right.
  EXPECT_EQ(endColumn(" P9 "), endColumn(" P10 "));
  EXPECT_EQ(endColumn("1009.500"), endColumn("1010.500"));
}

TEST_F(MirelPrintTest, APageTooSmallForTheHeaderPrintsOnePointPerPage) {
  makeView(points(2));
  const std::string pdf = testsupport::artifactPath("mirel-tiny-pages.pdf");
  const platform::ui::PrintResult result = print(pdf, QPageSize(QSizeF(60, 20), QPageSize::Millimeter));
  ASSERT_TRUE(result) << result.error;
  // LinesPerPage stays at 1 even here, so each page still takes a row and the print comes to an
  // end.
  EXPECT_EQ(view_->LinesPerPage(), 1);
  EXPECT_EQ(result.pages, 3) << "two points and the empty row";
  EXPECT_EQ(pdfPages(pdf), 3);
}

}  // namespace
