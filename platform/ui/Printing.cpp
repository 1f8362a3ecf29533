#include "platform/ui/Printing.h"

#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/PumpedProgress.h"
#include "platform/ui/View.h"

#include <QElapsedTimer>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::ui {
namespace {

// Drawing pages for longer than this serves the window's events between them.
constexpr qint64 kPagesServeEventsAfterMs = 100;

}  // namespace

PrintResult printView(View& view, QPrinter& printer, bool preview, PrintStatusDialog* status,
                      PumpedProgress* progress) {
  PrintResult result;
  PrintInfo info;
  info.m_pPrinter = &printer;
  info.m_bPreview = preview;
  // Each ask serves the events: the status window is drawn before the first row is laid out.
  if (progress) {
    info.m_goOnPreparing = [progress] { return progress->step(0, 0); };
  } else if (status) {
    info.m_goOnPreparing = [status] { return status->servedAndGoingOn(); };
  }
  if (!view.OnPreparePrinting(info)) {
    result.cancelled = true;
    return result;
  }
  int first = info.GetMinPage();
  int last = info.GetMaxPage();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage());
  }
  // Last page first only when the last page is known.
  const bool descending = printer.pageOrder() == QPrinter::LastPageFirst && last != PrintInfo::kUnknownMaxPage;
  if (descending) std::swap(first, last);
  const int step = descending ? -1 : 1;
  PrintJob job(printer, status, preview ? PrintJob::Kind::Preview : PrintJob::Kind::Print);
  QPainter painter;
  if (!job.begin(painter)) return job.result();
  info.m_rectDraw = printer.pageLayout().paintRectPixels(printer.resolution());
  info.m_rectDraw.moveTo(0, 0);
  view.OnBeginPrinting(painter, info);
  const bool knownLast = info.GetMaxPage() != PrintInfo::kUnknownMaxPage;
  const auto pages = static_cast<std::size_t>(knownLast ? std::abs(last - first) + 1 : 0);
  // Pages drawn in a moment serve no events: a preview that shows at once keeps the window's
  // events for after it. Longer drawing serves them well before its progress shows, so the
  // window never waits long and the progress, once up, is drawn whole and hears Cancel.
  QElapsedTimer drawing;
  drawing.start();
  bool stopped = false;
  for (int page = first; descending ? page >= last : page <= last; page += step) {
    if (progress) {
      const auto done = static_cast<std::size_t>(std::abs(page - first));
      const bool long_ = drawing.elapsed() >= kPagesServeEventsAfterMs;
      if (!(long_ ? progress->step(done, pages) : progress->update(done, pages))) {
        stopped = true;
        break;
      }
    }
    if (!job.goOn(page)) break;
    info.m_nCurPage = page;
    view.OnPrepareDC(painter, &info);
    if (!info.m_bContinuePrinting || !job.startPage(page)) break;
    painter.save();
    view.OnPrint(painter, info);
    painter.restore();
  }
  view.OnEndPrinting(painter, info);
  PrintResult finished = job.finish(painter);
  if (stopped) finished.aborted = true;
  return finished;
}

QString askPrintFile(QWidget* parent, const QString& proposed, const std::filesystem::path& documentFolder) {
  return choosePdfFile(parent, QString::fromStdString(texts::printToFileCaption()),
                       QString::fromStdString(texts::printToFileFilter()),
                       proposed.isEmpty() ? QString::fromStdString(texts::printToFileDefault()) : proposed,
                       documentFolder);
}

bool choosePrintFile(QPrinter& printer, QWidget* parent) {
  if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return true;
  const QString chosen = askPrintFile(parent, {}, documentFolderOf(parent));
  if (chosen.isEmpty()) return false;
  printer.setOutputFileName(chosen);
  return true;
}

void setPdfFile(QPrinter& printer, const QString& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
}

PrintResult printViewToPdf(View& view, const std::string& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(text::fromFileName(pdfPath));
  return printView(view, printer);
}

QPrinter& applicationPrinter() {
  // Made with the first use, after the application object; it lives as long as the process.
  static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

bool printSetup(QWidget* parent) {
  QPageSetupDialog dialog(&applicationPrinter(), parent);
  return dialog.exec() == QDialog::Accepted;
}

PrintResult printViewWithDialog(View& view, QWidget* parent) {
  QPrinter& printer = applicationPrinter();
  PrintDialog dialog(&printer, parent);
  dialog.setDocumentFolder(documentFolderOf(&view));
  if (dialog.exec() != QDialog::Accepted) {
    PrintResult cancelled;
    cancelled.cancelled = true;
    return cancelled;
  }
  const QString document = view.GetDocument() ? view.GetDocument()->GetTitle() : view.windowTitle();
  PrintResult result;
  {
    ShownPrintStatus status(printer, document);
    result = printView(view, printer, false, &status.dialog());
  }
  if (!result.ok) showPrintFailure(result.error);
  return result;
}

PrintResult previewView(View& view, QWidget* parent) {
  const QString document = view.GetDocument() ? view.GetDocument()->GetTitle() : view.windowTitle();
  return previewAndPrint(applicationPrinter(), document,
                         [&view, &document, parent](QPrinter& printer, bool preview, PrintStatusDialog* status) {
                           if (!preview || status) return printView(view, printer, preview, status);
                           // The preview draws every page before it shows: a long document's
                           // pages are drawn with the window's events served between them, and
                           // once that lasts a progress with Cancel, which stops the pages and
                           // the preview with them. It prints nothing: it names the preview,
                           // over the document's name.
                           PumpedProgress progress(parent, QString::fromStdString(texts::previewCaption()), document,
                                                   QString::fromStdString(texts::cancel()));
                           return printView(view, printer, true, nullptr, &progress);
                         },
                         parent, documentFolderOf(&view));
}

void showPrintFailure(const std::string& error) {
  if (!error.empty()) prompt::show(texts::printFailed(error), "", prompt::Icon::Error);
}

void addPrintCommands(View& view) {
  view.OnCommand(ID_FILE_PRINT, [&view] { printViewWithDialog(view, view.window()); });
  view.OnCommand(ID_FILE_PRINT_DIRECT, [&view] {
    QPrinter printer(QPrinter::HighResolution);
    PrintResult result = printView(view, printer);
    if (!result.ok) showPrintFailure(result.error);
  });
  view.OnCommand(ID_FILE_PRINT_PREVIEW, [&view] { previewView(view, view.window()); });
}

}  // namespace platform::ui
