#include "platform/ui/Printing.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/View.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace platform::ui {

PrintResult printView(View& view, QPrinter& printer, bool preview) {
  PrintResult result;
  PrintInfo info;
  info.m_pPrinter = &printer;
  info.m_bPreview = preview;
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
  QPainter painter;
  if (!painter.begin(&printer)) {
    result.ok = false;
    std::string target = printer.outputFileName().isEmpty() ? printer.printerName().toStdString()
                                                            : printer.outputFileName().toStdString();
    result.error = "cannot start printing on " + target;
    return result;
  }
  info.m_rectDraw = printer.pageLayout().paintRectPixels(printer.resolution());
  info.m_rectDraw.moveTo(0, 0);
  view.OnBeginPrinting(painter, info);
  for (int page = first; page <= last; ++page) {
    info.m_nCurPage = page;
    view.OnPrepareDC(painter, &info);
    if (!info.m_bContinuePrinting) break;
    if (result.pages > 0 && !printer.newPage()) {
      result.ok = false;
      result.error = "the printer refused page " + std::to_string(page);
      break;
    }
    painter.save();
    view.OnPrint(painter, info);
    painter.restore();
    ++result.pages;
  }
  view.OnEndPrinting(painter, info);
  painter.end();
  return result;
}

PrintResult printViewToPdf(View& view, const std::string& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdfPath));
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
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) {
    PrintResult cancelled;
    cancelled.cancelled = true;
    return cancelled;
  }
  PrintResult result = printView(view, printer);
  if (!result.ok) prompt::show(texts::printFailed(result.error), "", prompt::Buttons::Ok, prompt::Icon::Error);
  return result;
}

void previewView(View& view, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &view,
                   [&view](QPrinter* target) { printView(view, *target, true); });
  dialog.exec();
}

void addPrintCommands(View& view) {
  view.OnCommand(ID_FILE_PRINT, [&view] { printViewWithDialog(view, view.window()); });
  view.OnCommand(ID_FILE_PRINT_DIRECT, [&view] {
    QPrinter printer(QPrinter::HighResolution);
    PrintResult result = printView(view, printer);
    if (!result.ok) prompt::show(texts::printFailed(result.error), "", prompt::Buttons::Ok, prompt::Icon::Error);
  });
  view.OnCommand(ID_FILE_PRINT_PREVIEW, [&view] { previewView(view, view.window()); });
}

}  // namespace platform::ui
