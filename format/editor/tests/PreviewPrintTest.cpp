// The export preview printed to PDF: pages of 50 rows, the header and the page number;
// the live sample pane printed as its text control lays it out.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>

#include "format/editor/DraloViewFormatPreview.h"
#include "format/editor/DraloViewPre.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/TestSupport.h"

namespace {

// Prints the two views to PDF and reads the result back as text, so the checks cover what reaches
// the page as well as the page count reported. Each test sets a view's text, prints it to an
// artifact file, and asserts success before looking at any page. PdfText then extracts a single
// page with the pdftotext program, which has to be installed: if it cannot start, the text is
// empty and the checks for expected records fail.
QString PdfText(const std::string& pdf, int page) {
  QProcess process;
  // The same number as first and last page limits the output to that page, and the final "-" sends
  // it to standard output, where it is read below.
  process.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                              QString::fromStdString(pdf), "-"});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The number is padded to three digits so that a search cannot match a longer one: "RECORD 1"
// would also be found in "RECORD 10".
QString Lines(int first, int last) {
  QString text;
  for (int i = first; i <= last; ++i) text += QStringLiteral("RECORD %1\n").arg(i, 3, 10, QLatin1Char('0'));
  return text;
}

TEST(PreviewPrintTest, FiftyOneLinesPrintOnTwoPagesWithHeaderAndFooter) {
  CDraloViewFormatPreview view;
  view.SetWindowText(Lines(1, 51));
  const std::string pdf = testsupport::artifactPath("dralo-export-preview.pdf");
  const platform::ui::PrintResult result = platform::ui::printViewToPdf(view, pdf);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.pages, 2);

  const QString first = PdfText(pdf, 1);
  const QString second = PdfText(pdf, 2);
  EXPECT_TRUE(first.contains("Dralo ---- Data export sample --- Generated:")) << first.toStdString();
  EXPECT_TRUE(first.contains("RECORD 001"));
  EXPECT_TRUE(first.contains("RECORD 050"));
  EXPECT_FALSE(first.contains("RECORD 051"));
  EXPECT_TRUE(first.contains("Page : 1"));
  EXPECT_TRUE(second.contains("RECORD 051"));
  EXPECT_TRUE(second.contains("Page : 2"));
  EXPECT_TRUE(second.contains("Dralo ---- Data export sample"));
}

// An empty text has to succeed with 0 pages, not fail. The last case turns each of 30 line feeds
// into a line of 150 characters: at two rows each that makes 60 rows and a second page, whereas
// unwrapped the 30 rows would fit on one.
TEST(PreviewPrintTest, PageCountFollowsWrappedRows) {
  const struct {
    const char* name;
    QString text;
    int pages;
  } cases[] = {
      {"empty text prints nothing", QString(), 0},
      {"50 lines", Lines(1, 50), 1},
      {"51 lines", Lines(1, 51), 2},
      {"30 lines of two rows each", QString(30, QLatin1Char('\n')).replace("\n", QString(150, 'w') + "\n"), 2},
  };
  for (const auto& c : cases) {
    CDraloViewFormatPreview view;
    view.SetWindowText(c.text);
    const std::string pdf = testsupport::artifactPath("dralo-preview-pages.pdf");
    const platform::ui::PrintResult result = platform::ui::printViewToPdf(view, pdf);
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_EQ(result.pages, c.pages) << c.name;
  }
}

TEST(PreviewPrintTest, APageRangeFromPageTwoPrintsPageTwosRows) {
  CDraloViewFormatPreview view;
  view.SetWindowText(Lines(1, 120));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = testsupport::artifactPath("dralo-preview-range.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 2);
  const platform::ui::PrintResult result = platform::ui::printView(view, printer);
  ASSERT_TRUE(result.ok) << result.error;
  // The count is of pages printed, not of the 3 pages that 120 lines fill. The view's page 2 is
  // therefore page 1 of the PDF, with rows 51 to 100, and its footer still says 2.
  ASSERT_EQ(result.pages, 1);
  const QString text = PdfText(pdf, 1);
  EXPECT_TRUE(text.contains("RECORD 051"));
  EXPECT_TRUE(text.contains("RECORD 100"));
  EXPECT_FALSE(text.contains("RECORD 001"));
  EXPECT_TRUE(text.contains("Page : 2"));
}

// The pane breaks pages by its own text layout instead of 50 fixed rows, so the long case accepts
// a range of page counts.
TEST(SamplePanePrintTest, PrintsItsTextOnAsManyPagesAsItNeeds) {
  const struct {
    const char* name;
    QString text;
    int fewestPages;
    int mostPages;
  } cases[] = {
      {"empty pane prints nothing", QString(), 0, 0},
      {"one sample line", QStringLiteral("PT 123.456 A1001"), 1, 1},
      {"more lines than a page holds", Lines(1, 300).trimmed(), 2, 20},
  };
  for (const auto& c : cases) {
    CDraloViewPre pane;
    ASSERT_TRUE(pane.HasHandler(platform::ui::ID_FILE_PRINT)) << c.name;
    pane.SetText(c.text);
    const std::string pdf = testsupport::artifactPath("dralo-sample-pane.pdf");
    const platform::ui::PrintResult result = platform::ui::printViewToPdf(pane, pdf);
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_GE(result.pages, c.fewestPages) << c.name;
    EXPECT_LE(result.pages, c.mostPages) << c.name;
    // An empty pane prints no page, so there is nothing to extract.
    if (c.text.isEmpty()) continue;
    // Nothing lost between the pages: the first line on the first, the last on the last.
    const QString first = PdfText(pdf, 1);
    EXPECT_TRUE(first.contains(c.text.section('\n', 0, 0))) << c.name << ": " << first.toStdString();
    const QString last = PdfText(pdf, result.pages);
    EXPECT_TRUE(last.contains(c.text.section('\n', -1))) << c.name << ": " << last.toStdString();
  }
}

}  // namespace
