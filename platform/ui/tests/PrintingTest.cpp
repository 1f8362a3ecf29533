/*
 * Exercises printing end to end: small views are run through the PDF print, the printer print, the
 * preview and the print dialog, and the results, the files on disk and the boxes shown are
 * checked. The views write their callbacks into a string as they are called, so a test compares
 * one string to learn which pages ran and in what order. The calls that open a modal window block
 * until it closes, so a test queues its timers or scripts before making the call. Tests that print
 * through the application's shared printer clear its file name afterwards, because a name left
 * there would carry over into later tests.
 */
#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/process/Launch.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Document.h"
#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/PumpedProgress.h"
#include "platform/ui/View.h"
#include "platform/ui/winapi/CurrentMessage.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QPainter>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <thread>
#include <QPrinter>
#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace {

using platform::ui::PrintInfo;

// Pages "Page 1" ... with the page count it is given (0: it sets none).
class PagedView : public platform::ui::View {
 public:
  explicit PagedView(int pages) : pages_(pages) {}
  // A count of 0 leaves the info's maximum as it was, which is how the tests stand for a view that
  // doesn't know its length. Returning true lets the run go on to OnBeginPrinting.
  bool OnPreparePrinting(PrintInfo& info) override {
    if (pages_ > 0) info.SetMaxPage(pages_);
    return true;
  }
  void OnBeginPrinting(QPainter&, PrintInfo& info) override { events += info.m_bPreview ? "preview;" : "begin;"; }
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    // The PDF tests search the output of pdftotext for this wording, so a change here must be made
    // in their searches too.
    painter.drawText(info.m_rectDraw, Qt::AlignCenter, QStringLiteral("Page %1").arg(info.m_nCurPage));
    events += "page" + std::to_string(info.m_nCurPage) + ";";
  }
  void OnEndPrinting(QPainter&, PrintInfo&) override { events += "end;"; }
  // Log of the callbacks in call order. The semicolon closes each entry, so a search for "page1;"
  // does not match "page10;". A refused print is recognised by this string staying empty.
  std::string events;

 private:
  int pages_;
};

// Runs an external program and hands back what it wrote. A failed start is recorded with EXPECT
// and the output is still returned, since ASSERT cannot be used in a function that returns a
// value; the caller's own check then fails as well.
std::string runTool(const std::string& tool, const std::vector<std::string>& args) {
  auto result = platform::process::run(tool, args, true);
  EXPECT_TRUE(result.ok) << result.error;
  return result.output;
}

struct PrintCase {
  const char* name;
  // Handed to the view as its page count; 0 makes it announce none.
  int pagesSet;
  // Expected count, checked three ways: in the result, in pdfinfo's report and by the text of the
  // pages.
  int pagesPrinted;
  std::string events;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct, so it has to stay in the same namespace as the
// type.
void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

class PrintToPdf : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintToPdf, PrintsThePagesTheViewAsksFor) {
  const PrintCase& c = GetParam();
  PagedView view(c.pagesSet);
  // The case name is part of the file name, so the cases don't overwrite one another's PDF.
  const std::string pdf = testsupport::artifactPath(std::string("print-") + c.name + ".pdf");
  auto result = platform::ui::printViewToPdf(view, pdf);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.pages, c.pagesPrinted);
  EXPECT_EQ(view.events, c.events);
  // pdfinfo pads its columns with spaces, hence the " +". The line end closes the number: for one
  // page the pattern matches "Pages: 1" but not "Pages: 12".
  EXPECT_THAT(runTool("/usr/bin/pdfinfo", {pdf}),
              ::testing::ContainsRegex("Pages: +" + std::to_string(c.pagesPrinted) + "\n"));
  // The "-" makes pdftotext write to standard output, which runTool returns, instead of to a file
  // beside the PDF.
  const std::string text = runTool("/usr/bin/pdftotext", {pdf, "-"});
  for (int page = 1; page <= c.pagesPrinted; ++page)
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
}

// The last argument turns a case's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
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
  // Even OnBeginPrinting is not reached: the target is found unusable before the view is called.
  EXPECT_EQ(view.events, "");
}

TEST(PrintPreview, DrawsThePagesThroughTheSameRun) {
  PagedView view(2);
  // Queued before the preview opens, because previewView returns only after its modal window has
  // closed. The shot fires from the event loop that runs inside that call.
  QTimer::singleShot(0, [] {
    if (QWidget* preview = QApplication::activeModalWidget()) preview->close();
  });
  platform::ui::previewView(view, nullptr);
  // A search and not an equality, since the preview may draw its pages more than once. What
  // matters is one unbroken run in preview mode that goes through both pages to the end.
  EXPECT_NE(view.events.find("preview;page1;page2;end;"), std::string::npos) << view.events;
}

// Pages that take a while each: a long preview.
class SlowPagedView : public PagedView {
 public:
  using PagedView::PagedView;
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    // sleep_for waits at least the time given, so a number of pages drawn is also a lower bound in
    // milliseconds for the time spent.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PagedView::OnPrint(painter, info);
  }
};

// Its progress draws the pages on the screen and prints nothing: it names the preview, over the
// document's name.
TEST(PrintPreview, ALongPreviewServesTheWindowsEventsAndItsCancelEndsThePreview) {
  // At a millisecond or more a page, 5000 pages take at least 5 seconds, long enough for the
  // progress to appear and be cancelled well before the last page.
  SlowPagedView view(5000);
  view.setWindowTitle(QStringLiteral("big.tesk"));
  QString progressCaption, progressLabel;
  int cancels = 0;
  QTimer cancel;
  // A zero interval fires on each pass of the event loop, so the handler runs whenever the drawing
  // lets events through.
  cancel.setInterval(0);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Every drawing of the pages (the preview may draw them again as it shows) is cancelled.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // findChildren looks below a widget and leaves out the widget itself, so a progress that is
      // a top-level window of its own is added by the next line.
      QList<QProgressDialog*> progresses = window->findChildren<QProgressDialog*>();
      if (auto* own = qobject_cast<QProgressDialog*>(window)) progresses << own;
      for (QProgressDialog* progress : progresses)
        if (!progress->wasCanceled()) {
          progressCaption = progress->windowTitle();
          progressLabel = progress->labelText();
          // The texts are copied before this call because the dialog may be gone by the time they
          // are checked. Once cancelled, the dialog reports wasCanceled and is passed over on
          // later ticks, so it isn't counted again.
          progress->cancel();
          ++cancels;
        }
    }
  });
  cancel.start();
  // A preview still open long after its Cancel is closed here, and counts as a fault.
  bool closedByTheTest = false;
  // Keeps the test from hanging: if Cancel does not end the preview, previewView would wait for a
  // user. Closing the window lets the call return, and the flag turns that rescue into a failed
  // expectation.
  QTimer fallback;
  fallback.setSingleShot(true);
  QObject::connect(&fallback, &QTimer::timeout, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      closedByTheTest = true;
      preview->close();
    }
  });
  fallback.start(30000);
  platform::ui::previewView(view, nullptr);
  EXPECT_GT(cancels, 0) << "the pages were drawn with the window's events served";
  // The last page's entry is missing if the run was cut short, while the check for page 1 below
  // makes sure that drawing had begun at all.
  EXPECT_EQ(view.events.find("page5000;"), std::string::npos) << "Cancel stopped the pages";
  EXPECT_NE(view.events.find("page1;"), std::string::npos);
  EXPECT_FALSE(closedByTheTest) << "a preview of the pages drawn before the Cancel stayed open";
  EXPECT_EQ(progressCaption.toStdString(), "Preview");
  EXPECT_EQ(progressLabel.toStdString(), "big.tesk");
}

// Pages that take a while to draw serve the window's events between them well before their
// progress would show: the window never waits as long as that. Each page takes at least a
// millisecond, so the pages drawn before the first event served bound the time it waited,
// however busy the machine.
TEST(PrintPreview, PagesThatTakeAWhileServeTheWindowsEventsBeforeTheirProgressShows) {
  SlowPagedView view(600);
  // Stays empty until a tick arrives in the middle of the drawing, so an unset value at the end
  // means that no event got through.
  std::optional<std::size_t> pagesBeforeFirstTick;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    // Accepts just the first tick that falls after page 1 and before the first "end;". A tick
    // before the drawing or after it says nothing about how long the window waited.
    if (!pagesBeforeFirstTick && view.events.find("page1;") != std::string::npos &&
        view.events.find("end;") == std::string::npos) {
      std::size_t pages = 0;
      // Counts the pages drawn so far by the word "page" in the log; starting again at + 1 steps
      // past the match just found. For "preview;page1;page2;" it gives 2, as "preview" doesn't
      // contain the word.
      for (std::size_t at = view.events.find("page"); at != std::string::npos; at = view.events.find("page", at + 1))
        ++pages;
      pagesBeforeFirstTick = pages;
    }
    // Waits for the preview to be visible before closing it, so that the first drawing is left to
    // finish; the check for page 600 below depends on that.
    if (QWidget* preview = QApplication::activeModalWidget(); preview && preview->isVisible()) preview->close();
  });
  tick.start();
  platform::ui::previewView(view, nullptr);
  ASSERT_TRUE(pagesBeforeFirstTick.has_value()) << "no event was served while the pages were drawn";
  EXPECT_LT(*pagesBeforeFirstTick, static_cast<std::size_t>(platform::ui::PumpedProgress::kShowAfterMs) / 2)
      << "pages drawn before the window's first event";
  EXPECT_NE(view.events.find("page600;end;"), std::string::npos) << view.events;
}

// The preview's overview of all pages, and a zoom in it: the many pages it shows at once are
// drawn a few at a time, the window's events served between them, behind a progress; its
// Cancel goes back to the single page. Every page is shown at the end either way. The
// progress names the preview, not a print.
struct OverviewCase {
  const char* name;
  const char* then;  // Qt's action the user clicks once the overview is drawn (null: none)
  // Whether the tick handler presses Cancel on the progress dialogs it finds.
  bool cancel;
  // The view mode the preview is expected to be left in after the click and a possible Cancel.
  QPrintPreviewWidget::ViewMode left;
};

void PrintTo(const OverviewCase& c, std::ostream* out) { *out << c.name; }

class PreviewOverview : public ::testing::TestWithParam<OverviewCase> {};

TEST_P(PreviewOverview, ManyPagesAreDrawnAFewAtATimeAndCancelGoesBackToOnePage) {
  PagedView view(120);
  view.setWindowTitle(QStringLiteral("big.tesk"));
  QString progressCaption, progressLabel;
  // True only while the counted action is being triggered. It separates the events served inside
  // that action from the ordinary ones before and after it, which would otherwise make the check
  // for served events pass by themselves.
  bool drawing = false;
  int eventsWhileDrawn = 0;
  int cancels = 0;
  // Set by the last step of the script, so an empty value after the preview has closed shows that
  // the script never got that far.
  std::optional<QPrintPreviewWidget::ViewMode> left;
  std::size_t pages = 0, shown = 0;
  // Whether the "Next page" action is enabled at the end; it stays empty if no toolbar has such an
  // action, and the comparison then fails for either expected value.
  std::optional<bool> pageByPage;
  // A timer's own handler is never entered again while it runs: the events served while the
  // pages are drawn are counted by a timer of their own.
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    auto* preview = QApplication::activeModalWidget();
    if (!drawing || preview == nullptr) return;
    ++eventsWhileDrawn;
    if (auto* progress = preview->findChild<QProgressDialog*>()) {
      progressCaption = progress->windowTitle();
      progressLabel = progress->labelText();
    }
    if (GetParam().cancel)
      for (QProgressDialog* progress : preview->findChildren<QProgressDialog*>())
        if (!progress->wasCanceled()) {
          progress->cancel();
          ++cancels;
        }
  });
  tick.start();
  QTimer step;
  step.setInterval(0);
  QObject::connect(&step, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    // The timer keeps firing until the preview is the active modal window and visible. It is then
    // stopped, so the clicks and the closing shot are made once.
    if (preview == nullptr || !preview->isVisible()) return;
    step.stop();
    // Finds a toolbar action by its text. The text is passed through Qt's own translation context
    // first, so the lookup works in whatever language the preview is shown; the English source
    // strings must match those in Qt exactly.
    const auto click = [&](const char* text, bool counted) {
      const QString translated = QCoreApplication::translate("QPrintPreviewDialog", text);
      for (QToolBar* bar : preview->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
          if (action->text() == translated) {
            drawing = counted;
            // trigger() returns after the connected slots have run, so the flag around it spans
            // the whole redraw, including the events served within it.
            action->trigger();
            drawing = false;
          }
    };
    // The overview counts as the measured change only if no second action follows. For "Zoom in"
    // the overview is drawn first without being counted, and the zoom is then the part that is
    // watched.
    click("Show overview of all pages", GetParam().then == nullptr);
    if (GetParam().then) click(GetParam().then, true);
    // What the preview shows once the change has ended and its events are served.
    QTimer::singleShot(0, preview, [&, preview] {
      left = preview->findChild<QPrintPreviewWidget*>()->viewMode();
      // The preview's scene holds one item per page, so the item count should equal the page
      // count, here 120. Visibility is counted separately, since an item can exist while it is
      // hidden.
      const QList<QGraphicsItem*> items = preview->findChild<QGraphicsView*>()->scene()->items();
      pages = static_cast<std::size_t>(items.size());
      shown = static_cast<std::size_t>(
          std::count_if(items.begin(), items.end(), [](QGraphicsItem* item) { return item->isVisible(); }));
      const QString nextPage = QCoreApplication::translate("QPrintPreviewDialog", "Next page");
      for (QToolBar* bar : preview->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
          if (action->text() == nextPage) pageByPage = action->isEnabled();
      preview->close();
    });
  });
  step.start();
  platform::ui::previewView(view, nullptr);
  ASSERT_TRUE(left.has_value()) << "the overview's action was not reached";
  EXPECT_GT(eventsWhileDrawn, 0) << "the window's events were served while the pages were drawn";
  // It draws the pages and prints nothing: named as the preview, over the document's name.
  EXPECT_EQ(progressCaption.toStdString(), "Preview");
  EXPECT_EQ(progressLabel.toStdString(), "big.tesk");
  // Compares both directions: the cancelling case must have found a progress to cancel, and the
  // others must have cancelled none.
  EXPECT_EQ(cancels > 0, GetParam().cancel);
  EXPECT_EQ(*left, GetParam().left);
  EXPECT_EQ(pages, 120u);
  EXPECT_EQ(shown, pages) << "every page is shown";
  // The single page is turned page by page, as after the user's own switch to it.
  EXPECT_EQ(pageByPage, GetParam().left == QPrintPreviewWidget::SinglePageView);
}

// Only the cancelled case ends on a single page; the overview drawn whole and both zooms stay in
// the mode that shows all pages.
INSTANTIATE_TEST_SUITE_P(Ends, PreviewOverview,
                         ::testing::Values(OverviewCase{"DrawnWhole", nullptr, false, QPrintPreviewWidget::AllPagesView},
                                           OverviewCase{"Cancelled", nullptr, true, QPrintPreviewWidget::SinglePageView},
                                           OverviewCase{"ZoomedIn", "Zoom in", false, QPrintPreviewWidget::AllPagesView},
                                           OverviewCase{"ZoomedOut", "Zoom out", false, QPrintPreviewWidget::AllPagesView}),
                         [](const ::testing::TestParamInfo<OverviewCase>& info) { return std::string(info.param.name); });

// The preview's Print button is the suite's print: the print dialog without a file field, the
// program's own PDF dialog and its refusals, the PDF put in place only when whole, a failure
// (a full disk) told in a box; Qt's own print of the preview, which writes the user's file
// straight and drops its failure, is never reached.
class PreviewPrintToFile : public ::testing::TestWithParam<testsupport::PrintTargetCase> {};

TEST_P(PreviewPrintToFile, ThePreviewsPrintIsTheSuitesPrint) {
  testsupport::TempDir dir;
  // The target's name holds Chinese characters and a space, so the path has to come through the
  // dialogs and the PDF writer unchanged.
  testsupport::PrintTargetRun print(GetParam(), dir.file("预览 打印.pdf"));
  platform::prompt::ScriptedPrompt prompt;
  PagedView view(2);
  platform::ui::PrintResult result;
  // The whole preview call is handed over as a function, because the run has to have its answers
  // in place before the blocking call begins.
  print.run(prompt, [&] { result = platform::ui::previewView(view, nullptr); }, true);
  print.expectOutcome(prompt);
  // The result is checked only for the cases that expect a PDF; what the others must leave behind
  // is judged by expectOutcome.
  if (GetParam().printed) {
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.pages, 2);
  }
  // The application's printer outlives this test. With a name still set, a later print could take
  // it as already chosen and not ask for a file.
  platform::ui::applicationPrinter().setOutputFileName(QString());
}

INSTANTIATE_TEST_SUITE_P(Targets, PreviewPrintToFile, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

struct OrderCase {
  const char* name;
  int pagesSet;  // 0: none
  int from, to;  // 0, 0: all
  // Asks the printer for the last page first; the expected events then list the pages in falling
  // order.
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
  // With from at 0 the printer keeps its default range, which is the whole document.
  if (c.from > 0) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(c.from, c.to);
  }
  if (c.lastFirst) printer.setPageOrder(QPrinter::LastPageFirst);
  auto result = platform::ui::printView(view, printer);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(c.events, view.events);
}

// In the clamped case the range 2 to 9 meets a view of 3 pages, so the run ends at 3 and logs
// page2 and page3. In the last case reversed order has no known page to start from, and the run
// falls back to page 1 alone.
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
  // The page is drawn and logged before Cancel is pressed, so the page on which the cancel happens
  // still appears in the events. The dialog's text is read during the page, which shows that the
  // run updates it before calling the view.
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    PagedView::OnPrint(painter, info);
    if (status) shown.push_back(status->pageText().toStdString());
    // click() runs the button's handlers before it returns, so the dialog is already cancelled
    // when the run gets control back after this page.
    if (status && info.m_nCurPage == cancelAt_) status->cancelButton()->click();
  }
  // Not owned; the test sets it once the dialog exists. While it is null the view prints like its
  // base and presses nothing.
  platform::ui::PrintStatusDialog* status = nullptr;
  std::vector<std::string> shown;

 private:
  // Pages are numbered from 1, so 0 matches none and the print runs through.
  int cancelAt_;
};

struct CancelCase {
  const char* name;
  int cancelAt;  // 0: never
  std::string events;
  // The dialog's page texts, one for each page drawn.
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
  // A cancel is not an error: ok stays true and the separate aborted flag tells the two endings
  // apart.
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(c.aborted, result.aborted);
  EXPECT_EQ(c.events, view.events);
  EXPECT_EQ(c.shown, view.shown);
  // The file must exist exactly when the job was not aborted, including the case where all three
  // pages had been drawn before the job was dropped.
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

// The status of a print to a file names the file as every other window does: by its drive
// path, its name's GBK bytes decoded, never by the machine's path.
TEST(PrintStatusPort, APrintToAFileShowsItsDrivePath) {
  testsupport::TempDir dir;
  // Maps drive D to the temporary folder for the length of the test, which gives a file under it a
  // drive path to be shown by.
  const platform::fs::ScopedDrive drive('D', dir.path());
  const struct {
    std::string file;  // under the drive's folder, as the file system names it
    std::string shown;
  } cases[] = {
      {"/测量/报告.pdf", "D:\\测量\\报告.pdf"},
      {"/\xB2\xE2\xC1\xBF.pdf", "D:\\测量.pdf"},
  };
  for (const auto& c : cases) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The second name holds raw GBK bytes, which are not valid UTF-8. QString::fromStdString would
    // replace them and lose the name, so it goes through the file name conversion instead.
    printer.setOutputFileName(platform::text::fromFileName(dir.path() + c.file));
    platform::ui::ShownPrintStatus status(printer, QStringLiteral("Rilievo"));
    QString lines;
    // The texts of all labels are joined, so the check doesn't depend on which label carries the
    // path, and the machine's folder is looked for in each of them.
    for (const QLabel* label : status.dialog().findChildren<QLabel*>())
      lines += label->text() + QLatin1Char('\n');
    EXPECT_TRUE(lines.contains(QString::fromStdString(c.shown))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QString::fromStdString(dir.path()))) << lines.toStdString();
  }
}

// A print to an existing file replaces it only when whole: cancelled, the old file stays.
TEST(PrintStatusCancel, ACancelledPrintKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string old = dir.write("测量.pdf", "the old report");
  // Cancelled first, then printed whole, on the same file: the first pass needs the old content
  // still in place, which the second pass replaces.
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
    // The printer must still carry the name the caller gave it, whatever file the run wrote to in
    // the meantime.
    EXPECT_EQ(printer.outputFileName(), QString::fromStdString(old));
    if (cancelAt != 0) {
      EXPECT_EQ(dir.read("测量.pdf"), "the old report");
    } else {
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the file begins with the PDF signature.
      EXPECT_EQ(dir.read("测量.pdf").rfind("%PDF", 0), 0u);
    }
    // A single directory entry means that neither the cancelled nor the finished run left a
    // temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  }
}

TEST(PrintStatus, ShowsTheDocumentAndThePrinterAsPlainText) {
  // The markup in the name has to reach the label exactly as given, neither stripped nor escaped.
  platform::ui::PrintStatusDialog status(QStringLiteral("<b>Rilievo</b>"), QStringLiteral("PDF"),
                                         QStringLiteral("/tmp/a.pdf"));
  QStringList texts;
  for (QLabel* label : status.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Printing <b>Rilievo</b>"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("on PDF on /tmp/a.pdf"))) << texts.join('|').toStdString();
  EXPECT_EQ("Printing", status.windowTitle().toStdString());
  // Rejecting the dialog, as the Escape key does, must count as a cancel just like the button, and
  // the button is disabled so that it can't be pressed again.
  status.reject();
  EXPECT_TRUE(status.cancelled());
  EXPECT_FALSE(status.cancelButton()->isEnabled());
}

// Answers the next print-to-file prompt with a name, or cancels it (empty name).
void answerFilePrompt(const QString& name, bool* asked) {
  // The shot waits in the event queue until the modal loop of the file dialog runs it, so this
  // must be called before the prompt opens. The flag is written through a pointer and has to
  // outlive the shot.
  QTimer::singleShot(0, [name, asked] {
    // If no modal window is open, or it is of another type, the cast gives null and the flag keeps
    // its value; that is how a test learns that nobody was asked.
    auto* dialog = qobject_cast<platform::ui::FileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    *asked = true;
    if (name.isEmpty()) {
      dialog->reject();
    } else {
      dialog->setFileName(platform::text::toFileName(name));
      dialog->accept();
    }
  });
}

TEST(PrintToFile, APdfPrinterWithoutANameAsksForTheFile) {
  testsupport::TempDir dir;
  const QString pdf = QString::fromStdString(dir.path() + "/rilievo.pdf");
  QPrinter printer(QPrinter::HighResolution);
  // The order matters: emptying the file name can put a QPrinter back to its native format, so the
  // PDF format is set after it. The assertion below confirms the printer is in the state the test
  // is about.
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
  // False tells the caller not to print, and the printer is left without a name, as it was before
  // the question.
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
  // Runs the queued shot now, while its flag still exists; it finds no dialog and does nothing.
  // Left in the queue, it could answer a dialog of a later test and write to a variable that is
  // gone.
  QApplication::processEvents();
  EXPECT_FALSE(asked);
  EXPECT_EQ("/tmp/named.pdf", printer.outputFileName().toStdString());
}

// A print to a file never opens what it may not replace, and replaces a file only with a
// whole PDF.
std::string readBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A file that cannot be opened reads as empty, so comparing with known old content also catches
  // a file that has disappeared.
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

struct TargetCase {
  const char* name;
  enum class Kind { Fifo, Folder, LinkToAFifo } kind;
  const char* reason;  // in the refusal
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class PrintToFileTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PrintToFileTarget, ASpecialFileIsRefusedWithoutBeingOpened) {
  using Kind = TargetCase::Kind;
  const TargetCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string target = dir.file("打印.pdf");
  // Opening a FIFO can block until its other end is opened, which would hang the test. The rescue
  // gets ten seconds and tells through rescued() whether it had to step in. The folder case needs
  // none, so the value stays empty there.
  std::optional<testsupport::FifoRescue> rescue;
  if (c.kind == Kind::Folder) {
    std::filesystem::create_directory(target);
  } else {
    // For the link case the FIFO is made under another name and the target is a symbolic link to
    // it; otherwise the target is the FIFO itself.
    const std::string fifo = testsupport::makeFifo(c.kind == Kind::Fifo ? target : dir.file("pipe"));
    if (c.kind == Kind::LinkToAFifo) std::filesystem::create_symlink(fifo, target);
    rescue.emplace(fifo, std::chrono::seconds(10));
  }
  PagedView view(2);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(target));
  const auto result = platform::ui::printView(view, printer);
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, ::testing::HasSubstr(target));
  // For the link the reason expected is "FIFO" as well: the refusal goes by what the link leads
  // to, not by the link.
  EXPECT_THAT(result.error, ::testing::HasSubstr(c.reason));
  EXPECT_EQ(view.events, "");
  EXPECT_FALSE(rescue && rescue->rescued()) << "the print waited on the FIFO";
  EXPECT_EQ(printer.outputFileName().toStdString(), target) << "the printer keeps the name it was given";
  struct stat st {};
  // lstat looks at the entry itself. With stat the link case would report the FIFO behind it, and
  // a link replaced by something else could go unnoticed.
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  // The mask keeps just the file type bits, leaving out the permissions, which depend on the
  // environment.
  EXPECT_EQ(c.kind == Kind::Folder ? S_IFDIR : c.kind == Kind::Fifo ? S_IFIFO : S_IFLNK, st.st_mode & S_IFMT)
      << "what stood there stays";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintToFileTarget,
                         ::testing::Values(TargetCase{"Fifo", TargetCase::Kind::Fifo, "FIFO"},
                                           TargetCase{"Folder", TargetCase::Kind::Folder, "folder"},
                                           TargetCase{"LinkToAFifo", TargetCase::Kind::LinkToAFifo, "FIFO"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes the target's content at every page of the run.
class TargetWatchingView : public CancellingView {
 public:
  TargetWatchingView(std::string target, int cancelAt) : CancellingView(3, cancelAt), target_(std::move(target)) {}
  void OnPrint(QPainter& painter, PrintInfo& info) override {
    // The target is read before the page is drawn. Cancelled on page 2 this gives two readings,
    // and a full run gives three, all of which must still show the old content.
    seen.push_back(readBytes(target_));
    CancellingView::OnPrint(painter, info);
  }
  std::vector<std::string> seen;

 private:
  std::string target_;
};

TEST(PrintToFileTarget, AnExistingFileIsKeptUntilTheNewPdfIsWhole) {
  for (const int cancelAt : {2, 0}) {
    SCOPED_TRACE(cancelAt);
    // Made anew in each pass, so the second starts from the old report again whatever the first
    // one did.
    testsupport::TempDir dir;
    const std::string target = dir.write("报表.pdf", "the old report");
    TargetWatchingView view(target, cancelAt);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
    platform::ui::PrintStatusDialog status(QStringLiteral("报表"), QStringLiteral("PDF"), printer.outputFileName());
    view.status = &status;
    const auto result = platform::ui::printView(view, printer, false, &status);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.aborted, cancelAt != 0);
    EXPECT_THAT(view.seen, ::testing::Each(std::string("the old report")));
    // Hidden and system entries are counted too, since a temporary file with a leading dot would
    // otherwise be missed.
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1)
        << "no replacement is left beside it";
    if (cancelAt != 0) {
      EXPECT_EQ(dir.read("报表.pdf"), "the old report");
      // A cancelled run has left the old text in place, so there is no PDF to examine below.
      continue;
    }
    EXPECT_EQ(dir.read("报表.pdf").rfind("%PDF", 0), 0u);
    EXPECT_THAT(runTool("/usr/bin/pdfinfo", {target}), ::testing::ContainsRegex("Pages: +3\n"));
  }
}

// A disk too full for the new PDF fails the job with the file and the reason, and the old
// file stays whole, with nothing left beside it.
TEST(PrintToFileTarget, AFullDiskFailsTheJobAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string volume = dir.path() + "/满盘";
  testsupport::SmallTmpfs tmpfs(volume, "size=64k");
  // Mounting a file system may not be permitted where the test runs; the test is then skipped, as
  // a full disk can't be produced in another way here.
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  const std::string target = volume + "/报表.pdf";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file. The old report is therefore on the volume before the rest of it is filled.
  std::ofstream(target, std::ios::binary) << "the old report";
  tmpfs.fill();
  // Taken after the filling, so whatever was used to fill the volume is in the list too. That is
  // why the test compares lists instead of expecting a single file.
  const auto entriesBefore = QDir(QString::fromStdString(volume)).entryList(QDir::Files | QDir::Hidden | QDir::System);
  PagedView view(3);
  const auto result = platform::ui::printViewToPdf(view, target);
  EXPECT_FALSE(result.ok);
  // A full disk is a failure and not a cancel: ok is false and aborted stays false, the opposite
  // of what Cancel gives.
  EXPECT_FALSE(result.aborted);
  EXPECT_NE(result.error.find(target), std::string::npos) << result.error;
  // The message must carry the system's own text for the error, so the reason has to be kept from
  // the failed write up to the result.
  EXPECT_NE(result.error.find(std::strerror(ENOSPC)), std::string::npos) << result.error;
  EXPECT_EQ(dir.read("满盘/报表.pdf"), "the old report");
  EXPECT_EQ(QDir(QString::fromStdString(volume)).entryList(QDir::Files | QDir::Hidden | QDir::System), entriesBefore)
      << "no replacement is left beside it";
}

// A folder that is not there fails the job before a page is drawn, with the file named, and
// makes no folder.
TEST(PrintToFileTarget, AMissingFolderFailsTheJobBeforeAnyPage) {
  testsupport::TempDir dir;
  // Neither the folder nor the file exists; the absent folder is what has to stop the job.
  const std::string target = dir.file("无此文件夹/报表.pdf");
  PagedView view(2);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(target));
  const auto result = platform::ui::printView(view, printer);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.pages, 0);
  EXPECT_NE(result.error.find(target), std::string::npos) << result.error;
  EXPECT_EQ(view.events, "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("无此文件夹")));
  EXPECT_EQ(printer.outputFileName(), QString::fromStdString(target)) << "the printer keeps its file name";
}

TEST(PrintToFileTarget, ThePrintDialogNamesNoFileAndTheProgramsDialogAsksForIt) {
  testsupport::TempDir dir;
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.pdf"));
  testsupport::FifoRescue rescue(fifo, std::chrono::seconds(10));
  const std::string target = dir.write("打印.pdf", "old");
  platform::prompt::ScriptedPrompt prompt;
  PagedView view(2);
  testsupport::ModalScripts scripts;
  // The scripts are taken in the order they are added: this one handles the print dialog, the next
  // one the file dialog that follows it.
  scripts.add([&](QWidget& window) {
    // Even a FIFO in the hidden file field is never opened: the dialog does not read it.
    if (auto* field = window.findChild<QLineEdit*>(QStringLiteral("filename")))
      field->setText(QString::fromStdString(fifo));
    testsupport::printToAFile(window);
  });
  scripts.add([&](QWidget& window) {
    // ASSERT leaves only this lambda, not the test; the checks on the scripts and the result after
    // the print still run.
    ASSERT_NE(qobject_cast<platform::ui::FileDialog*>(&window), nullptr) << window.metaObject()->className();
    testsupport::typeFileName(window, QString::fromStdString(fifo));
    EXPECT_TRUE(window.isVisible()) << "a FIFO is refused and the dialog stays";
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr("FIFO"));
    // Empties the record of boxes, so the next size check counts the replace question alone and
    // not the refusal of the FIFO.
    prompt.clear();
    // The answer has to be queued before the name is typed, because the question is asked and
    // answered while typeFileName is still running.
    prompt.queue(platform::prompt::Answer::Yes);
    testsupport::typeFileName(window, QString::fromStdString(target));
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown().front().text, platform::ui::texts::replaceExisting(target));
  });
  const auto result = platform::ui::printViewWithDialog(view, nullptr);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.pages, 2);
  // None pending means that both dialogs did appear, and none unexpected means that no further
  // modal window opened, such as a second replace question.
  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(scripts.unexpected(), 0);
  EXPECT_FALSE(rescue.rescued()) << "something opened the FIFO";
  EXPECT_THAT(runTool("/usr/bin/pdftotext", {target, "-"}), ::testing::HasSubstr("Page 2"));
  EXPECT_EQ(platform::ui::pdfStartFolder().string(), dir.path()) << "the next PDF starts where this one went";
  platform::ui::applicationPrinter().setOutputFileName(QString());
}

// A file open in this program (a document, a report's data file) or in another program of the
// suite is no print target: the PDF dialog refuses it before Qt asks to replace it, and a
// printer given its name writes nothing.
TEST(PrintToFileTarget, AFileOpenInThisOrAnotherProgramIsRefusedBeforeAnyReplaceQuestion) {
  for (const bool here : {true, false}) {
    SCOPED_TRACE(here ? "open in this program" : "open in another program");
    testsupport::TempDir dir;
    const std::string target = dir.write("水准/r90.mdt", "field data");
    // One of the two holders is filled, depending on the pass. It lives to the end of the loop
    // body, so the file stays open through both the dialog and the direct print.
    std::optional<platform::fs::OpenFile> openHere;
    std::optional<platform::fs::testing::HeldByAnotherProgram> openThere;
    if (here)
      openHere.emplace(target);
    else
      openThere.emplace(target);
    const char* reason = here ? "open in this program" : "open in another program";
    platform::prompt::ScriptedPrompt prompt;
    testsupport::ModalScripts scripts;
    scripts.add([&](QWidget& window) {
      testsupport::typeFileName(window, QString::fromStdString(target));
      EXPECT_TRUE(window.isVisible()) << "the open file is refused and the dialog stays";
      ASSERT_EQ(prompt.shown().size(), 1u);
      EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr("r90.mdt"));
      EXPECT_THAT(prompt.shown().front().text, ::testing::HasSubstr(reason));
      // The second name ends the dialog. Its file does not exist yet, so it is accepted without a
      // question about replacing.
      testsupport::typeFileName(window, QString::fromStdString(dir.file("水准/报表.pdf")));
    });
    EXPECT_EQ(platform::ui::choosePdfFile(nullptr, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"),
                                          QStringLiteral("报表.pdf"))
                  .toStdString(),
              dir.file("水准/报表.pdf"));
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(scripts.unexpected(), 0) << "a question to replace the open file was asked";

    // The second half goes round the dialog: the printer is given the open file's name directly,
    // so the refusal here has to come from the print itself.
    PagedView view(2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
    const auto result = platform::ui::printView(view, printer);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, ::testing::HasSubstr(target));
    EXPECT_THAT(result.error, ::testing::HasSubstr(reason));
    EXPECT_EQ(dir.read("水准/r90.mdt"), "field data");
  }
}

// A print to a file starts its PDF dialog beside the document printed, from File > Print and
// from the Print button of the preview alike, wherever the last PDF went.
TEST(PrintToFile, ThePdfDialogStartsBesideTheDocumentFromPrintAndFromThePreview) {
  for (const bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "the preview's Print" : "File > Print");
    // Each pass gets a home of its own, so the folder remembered from the first pass can't
    // influence the second.
    testsupport::ScopedHome home;
    std::filesystem::create_directories(home.file("pdf"));
    std::filesystem::create_directories(home.file("工程"));
    {
      // First a PDF is chosen in another folder, so that the remembered folder differs from the
      // document's. Without this the dialog could start in the right place by chance. The block
      // ends this script's life before the scripts of the real print are set up.
      testsupport::ModalScripts last;
      last.add([&](QWidget& window) { testsupport::typeFileName(window, QString::fromStdString(home.file("pdf/last.pdf"))); });
      platform::ui::choosePdfFile(nullptr, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("x.pdf"));
      ASSERT_EQ(last.pending(), 0u);
    }
    ASSERT_EQ(platform::ui::pdfStartFolder().string(), home.file("pdf"));
    platform::ui::Document document;
    PagedView view(1);
    // Ties the view to the document, whose path, set on the next line, is what gives the dialog
    // its starting folder.
    document.AddView(&view);
    document.SetPathName(home.file("工程/job.tesk"), false);
    std::string startedIn;
    testsupport::ModalScripts scripts;
    // The preview adds one window in front: its Print button leads to the same print dialog and
    // file dialog, so the two scripts below serve both passes.
    if (fromPreview)
      scripts.add([&scripts](QWidget& preview) {
        scripts.adopt(preview);
        testsupport::PrintTargetRun::printFromThePreview(preview);
      });
    scripts.add(testsupport::printToAFile);
    scripts.add([&](QWidget& window) {
      // The cast to a reference throws if the window is not the program's file dialog. The folder
      // is noted before the name is typed, since that closes the dialog.
      startedIn = dynamic_cast<platform::ui::FileDialog&>(window).folder();
      testsupport::typeFileName(window, QString::fromStdString(home.file("工程/job.pdf")));
    });
    const platform::ui::PrintResult result =
        fromPreview ? platform::ui::previewView(view, nullptr) : platform::ui::printViewWithDialog(view, nullptr);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(startedIn, home.file("工程")) << "the PDF dialog did not start beside the document";
    EXPECT_EQ(testsupport::pdfPages(home.file("工程/job.pdf")), 1);
    platform::ui::applicationPrinter().setOutputFileName(QString());
  }
}

TEST(PdfFileDialog, AFolderTypedOpensItAndALostLastFolderFallsBackToTheDocuments) {
  testsupport::ScopedHome home;
  std::filesystem::create_directories(home.file("工程/报表"));
  testsupport::ModalScripts scripts;
  scripts.add([&](QWidget& window) {
    auto& dialog = dynamic_cast<platform::ui::FileDialog&>(window);
    // A folder's name doesn't end the dialog but moves it there; the plain "a.pdf" typed
    // afterwards is then resolved against that folder, giving a path inside it.
    testsupport::typeFileName(window, QString::fromStdString(home.file("工程")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.folder(), home.file("工程"));
    testsupport::typeFileName(window, QStringLiteral("a.pdf"));
  });
  EXPECT_EQ(platform::ui::choosePdfFile(nullptr, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("x.pdf"))
                .toStdString(),
            home.file("工程/a.pdf"));
  EXPECT_EQ(platform::ui::pdfStartFolder().string(), home.file("工程"));
  // The remembered folder is deleted, so the next call has to notice that it is gone and offer the
  // home's Documents folder.
  std::filesystem::remove_all(home.file("工程"));
  EXPECT_EQ(platform::ui::pdfStartFolder().string(), home.file("Documents"));
}

TEST(CommandCurrentMessage, AHandlerSeesItsCommandAsTheCurrentMessage) {
  platform::ui::CommandTarget target;
  std::vector<std::pair<UINT, WPARAM>> seen;
  // Reads the current message from inside the handler; the values are copied at that moment,
  // because the message is different again once the command has returned.
  const auto note = [&seen] {
    seen.emplace_back(platform::ui::currentMessage().message, platform::ui::currentMessage().wParam);
  };
  target.OnCommand(platform::ui::ID_FILE_PRINT_DIRECT, note);
  target.OnCommand(platform::ui::ID_FILE_PRINT, note);
  {
    // Plays a key press that leads to a command. The handler must see a WM_COMMAND with the
    // command's number, and after RunCommand the key message must be the current one again.
    platform::ui::CurrentMessageScope keyDown(nullptr, WM_KEYDOWN, 'P', 0);
    ASSERT_TRUE(target.RunCommand(platform::ui::ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), platform::ui::currentMessage().message);
  }
  {
    // A WM_COMMAND being dispatched stays as it is, its notification code too.
    platform::ui::CurrentMessageScope command(nullptr, WM_COMMAND, MAKEWPARAM(platform::ui::ID_FILE_PRINT, 1), 0);
    ASSERT_TRUE(target.RunCommand(platform::ui::ID_FILE_PRINT));
  }
  // MAKEWPARAM puts the command in the low word and the notification code in the high word. The
  // first entry is the bare command number, so its code is 0; the second keeps the code 1 of the
  // message already being dispatched.
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, platform::ui::ID_FILE_PRINT_DIRECT},
                                                   {WM_COMMAND, MAKEWPARAM(platform::ui::ID_FILE_PRINT, 1)}}),
            seen);
}

}  // namespace
