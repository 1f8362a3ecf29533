#include "platform/process/Launch.h"
#include "platform/ui/Printing.h"
#include "platform/ui/View.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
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

}  // namespace
