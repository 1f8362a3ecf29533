#include "platform/process/Launch.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/View.h"
#include "platform/ui/winapi/CurrentMessage.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QTimer>
#include <QPrinter>
#include <gmock/gmock.h>

namespace {

using platform::ui::PrintInfo;

// Pages "Page 1" ... with the page count it is given (0: it sets none).
class PagedView : public platform::ui::View {
 public:
  explicit PagedView(int pages) : pages_(pages) {}
  bool OnPreparePrinting(PrintInfo& info) override {
    if (pages_ > 0) info.SetMaxPage(pages_);
    return true;
  }
  void OnBeginPrinting(QPainter&, PrintInfo& info) override { events += info.m_bPreview ? "preview;" : "begin;"; }
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    painter.drawText(info.m_rectDraw, Qt::AlignCenter, QStringLiteral("Page %1").arg(info.m_nCurPage));
    events += "page" + std::to_string(info.m_nCurPage) + ";";
  }
  void OnEndPrinting(QPainter&, PrintInfo&) override { events += "end;"; }
  std::string events;

 private:
  int pages_;
};

std::string runTool(const std::string& tool, const std::vector<std::string>& args) {
  auto result = platform::process::run(tool, args, true);
  EXPECT_TRUE(result.ok) << result.error;
  return result.output;
}

struct PrintCase {
  const char* name;
  int pagesSet;
  int pagesPrinted;
  std::string events;
};

void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

class PrintToPdf : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintToPdf, PrintsThePagesTheViewAsksFor) {
  const PrintCase& c = GetParam();
  PagedView view(c.pagesSet);
  const std::string pdf = testsupport::artifactPath(std::string("print-") + c.name + ".pdf");
  auto result = platform::ui::printViewToPdf(view, pdf);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.pages, c.pagesPrinted);
  EXPECT_EQ(view.events, c.events);
  EXPECT_THAT(runTool("/usr/bin/pdfinfo", {pdf}),
              ::testing::ContainsRegex("Pages: +" + std::to_string(c.pagesPrinted) + "\n"));
  const std::string text = runTool("/usr/bin/pdftotext", {pdf, "-"});
  for (int page = 1; page <= c.pagesPrinted; ++page)
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintToPdf,
    ::testing::Values(PrintCase{"three", 3, 3, "begin;page1;page2;page3;end;"},
                      // Without a page count the framework prints the first page only.
                      PrintCase{"unknown", 0, 1, "begin;page1;end;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintToPdfFailure, NamesTheFileItCouldNotWrite) {
  PagedView view(1);
  auto result = platform::ui::printViewToPdf(view, "/nonexistent-folder/out.pdf");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("/nonexistent-folder/out.pdf"), std::string::npos);
  EXPECT_EQ(view.events, "");
}

TEST(PrintPreview, DrawsThePagesThroughTheSameRun) {
  PagedView view(2);
  QTimer::singleShot(0, [] {
    if (QWidget* preview = QApplication::activeModalWidget()) preview->close();
  });
  platform::ui::previewView(view, nullptr);
  EXPECT_NE(view.events.find("preview;page1;page2;end;"), std::string::npos) << view.events;
}

struct OrderCase {
  const char* name;
  int pagesSet;  // 0: none
  int from, to;  // 0, 0: all
  bool lastFirst;
  std::string events;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class PrintPageOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrintPageOrder, PagesRunFromTheFirstToTheLastAskedFor) {
  const OrderCase& c = GetParam();
  PagedView view(c.pagesSet);
  testsupport::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.path() + "/order.pdf"));
  if (c.from > 0) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(c.from, c.to);
  }
  if (c.lastFirst) printer.setPageOrder(QPrinter::LastPageFirst);
  auto result = platform::ui::printView(view, printer);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(c.events, view.events);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PrintPageOrder,
    ::testing::Values(OrderCase{"All", 3, 0, 0, false, "begin;page1;page2;page3;end;"},
                      OrderCase{"Range", 4, 2, 3, false, "begin;page2;page3;end;"},
                      OrderCase{"RangeClampedToTheMaximum", 3, 2, 9, false, "begin;page2;page3;end;"},
                      OrderCase{"LastFirst", 3, 0, 0, true, "begin;page3;page2;page1;end;"},
                      OrderCase{"RangeLastFirst", 5, 2, 4, true, "begin;page4;page3;page2;end;"},
                      // With no known last page the run cannot start from it.
                      OrderCase{"LastFirstUnknownEnd", 0, 0, 0, true, "begin;page1;end;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Presses Cancel of the status dialog while page cancelAt prints.
class CancellingView : public PagedView {
 public:
  CancellingView(int pages, int cancelAt) : PagedView(pages), cancelAt_(cancelAt) {}
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    PagedView::OnPrint(painter, info);
    if (status) shown.push_back(status->pageText().toStdString());
    if (status && info.m_nCurPage == cancelAt_) status->cancelButton()->click();
  }
  platform::ui::PrintStatusDialog* status = nullptr;
  std::vector<std::string> shown;

 private:
  int cancelAt_;
};

struct CancelCase {
  const char* name;
  int cancelAt;  // 0: never
  std::string events;
  std::vector<std::string> shown;
  bool aborted;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class PrintStatusCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(PrintStatusCancel, CancelAbortsTheJobAndLeavesNoFile) {
  const CancelCase& c = GetParam();
  CancellingView view(3, c.cancelAt);
  testsupport::TempDir dir;
  const QString pdf = QString::fromStdString(dir.path() + "/status.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  platform::ui::PrintStatusDialog status(QStringLiteral("Rilievo"), QStringLiteral("PDF"), pdf);
  status.show();
  view.status = &status;
  auto result = platform::ui::printView(view, printer, false, &status);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(c.aborted, result.aborted);
  EXPECT_EQ(c.events, view.events);
  EXPECT_EQ(c.shown, view.shown);
  EXPECT_EQ(!c.aborted, QFile::exists(pdf));
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, PrintStatusCancel,
    ::testing::Values(CancelCase{"Never", 0, "begin;page1;page2;page3;end;", {"Page 1", "Page 2", "Page 3"}, false},
                      CancelCase{"OnTheFirstPage", 1, "begin;page1;end;", {"Page 1"}, true},
                      // Cancel while the last page prints still aborts the job.
                      CancelCase{"OnTheLastPage", 3, "begin;page1;page2;page3;end;", {"Page 1", "Page 2", "Page 3"},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A print to an existing file replaces it only when whole: cancelled, the old file stays.
TEST(PrintStatusCancel, ACancelledPrintKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string old = dir.write("测量.pdf", "the old report");
  for (int cancelAt : {1, 0}) {
    CancellingView view(3, cancelAt);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(old));
    platform::ui::PrintStatusDialog status(QStringLiteral("Rilievo"), QStringLiteral("PDF"), QString::fromStdString(old));
    status.show();
    view.status = &status;
    const auto result = platform::ui::printView(view, printer, false, &status);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(printer.outputFileName(), QString::fromStdString(old));
    if (cancelAt != 0) {
      EXPECT_EQ(dir.read("测量.pdf"), "the old report");
    } else {
      EXPECT_EQ(dir.read("测量.pdf").rfind("%PDF", 0), 0u);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  }
}

TEST(PrintStatus, ShowsTheDocumentAndThePrinterAsPlainText) {
  platform::ui::PrintStatusDialog status(QStringLiteral("<b>Rilievo</b>"), QStringLiteral("PDF"),
                                         QStringLiteral("/tmp/a.pdf"));
  QStringList texts;
  for (QLabel* label : status.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Printing <b>Rilievo</b>"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("on PDF on /tmp/a.pdf"))) << texts.join('|').toStdString();
  EXPECT_EQ("Printing", status.windowTitle().toStdString());
  status.reject();
  EXPECT_TRUE(status.cancelled());
  EXPECT_FALSE(status.cancelButton()->isEnabled());
}

// Answers the next print-to-file prompt with a name, or cancels it (empty name).
void answerFilePrompt(const QString& name, bool* asked) {
  QTimer::singleShot(0, [name, asked] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    *asked = true;
    if (name.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(name);
      static_cast<QDialog*>(dialog)->accept();  // public in QDialog
    }
  });
}

TEST(PrintToFile, APdfPrinterWithoutANameAsksForTheFile) {
  testsupport::TempDir dir;
  const QString pdf = QString::fromStdString(dir.path() + "/rilievo.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_EQ(QPrinter::PdfFormat, printer.outputFormat());
  bool asked = false;
  answerFilePrompt(pdf, &asked);
  EXPECT_TRUE(platform::ui::choosePrintFile(printer, nullptr));
  EXPECT_TRUE(asked);
  EXPECT_EQ(pdf, printer.outputFileName());
}

TEST(PrintToFile, CancellingThePromptCancelsThePrint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_EQ(QPrinter::PdfFormat, printer.outputFormat());
  bool asked = false;
  answerFilePrompt(QString(), &asked);
  EXPECT_FALSE(platform::ui::choosePrintFile(printer, nullptr));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(printer.outputFileName().isEmpty());
}

TEST(PrintToFile, ANamedFileIsNotAskedFor) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("/tmp/named.pdf"));
  bool asked = false;
  answerFilePrompt(QStringLiteral("/tmp/other.pdf"), &asked);
  EXPECT_TRUE(platform::ui::choosePrintFile(printer, nullptr));
  QApplication::processEvents();
  EXPECT_FALSE(asked);
  EXPECT_EQ("/tmp/named.pdf", printer.outputFileName().toStdString());
}

TEST(CommandCurrentMessage, AHandlerSeesItsCommandAsTheCurrentMessage) {
  platform::ui::CommandTarget target;
  std::vector<std::pair<UINT, WPARAM>> seen;
  const auto note = [&seen] {
    seen.emplace_back(platform::ui::currentMessage().message, platform::ui::currentMessage().wParam);
  };
  target.OnCommand(platform::ui::ID_FILE_PRINT_DIRECT, note);
  target.OnCommand(platform::ui::ID_FILE_PRINT, note);
  {
    platform::ui::CurrentMessageScope keyDown(nullptr, WM_KEYDOWN, 'P', 0);
    ASSERT_TRUE(target.RunCommand(platform::ui::ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), platform::ui::currentMessage().message);
  }
  {
    // A WM_COMMAND being dispatched stays as it is, its notification code too.
    platform::ui::CurrentMessageScope command(nullptr, WM_COMMAND, MAKEWPARAM(platform::ui::ID_FILE_PRINT, 1), 0);
    ASSERT_TRUE(target.RunCommand(platform::ui::ID_FILE_PRINT));
  }
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, platform::ui::ID_FILE_PRINT_DIRECT},
                                                   {WM_COMMAND, MAKEWPARAM(platform::ui::ID_FILE_PRINT, 1)}}),
            seen);
}

}  // namespace
