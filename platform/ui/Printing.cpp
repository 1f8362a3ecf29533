#include "platform/ui/Printing.h"

#include "platform/fs/AtomicSave.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <utility>

namespace platform::ui {

PrintResult printView(View& view, QPrinter& printer, bool preview, PrintStatusDialog* status) {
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
  // Last page first only when the last page is known.
  const bool descending = printer.pageOrder() == QPrinter::LastPageFirst && last != PrintInfo::kUnknownMaxPage;
  if (descending) std::swap(first, last);
  const int step = descending ? -1 : 1;
  // A print to a file goes beside it (platform/fs's ReplacementFile) and replaces it only when
  // whole: a cancelled or failed print keeps the old file. The printer keeps the name it had.
  const QString outputFile = printer.outputFileName();
  std::optional<fs::ReplacementFile> replacement;
  if (!outputFile.isEmpty()) {
    replacement.emplace(QFile::encodeName(outputFile).toStdString());
    if (!replacement->refusal().empty()) {
      result.ok = false;
      result.error = replacement->refusal();
      return result;
    }
    printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(replacement->name())));
  }
  const auto restoreName = qScopeGuard([&] { printer.setOutputFileName(outputFile); });
  QPainter painter;
  if (!painter.begin(&printer)) {
    result.ok = false;
    std::string target = outputFile.isEmpty() ? printer.printerName().toStdString() : outputFile.toStdString();
    result.error = "cannot start printing on " + target;
    return result;
  }
  info.m_rectDraw = printer.pageLayout().paintRectPixels(printer.resolution());
  info.m_rectDraw.moveTo(0, 0);
  view.OnBeginPrinting(painter, info);
  for (int page = first; descending ? page >= last : page <= last; page += step) {
    if (status) {
      QCoreApplication::processEvents();
      if (status->cancelled()) {
        result.aborted = true;
        break;
      }
      status->setPage(page);
    }
    info.m_nCurPage = page;
    view.OnPrepareDC(painter, &info);
    if (!info.m_bContinuePrinting) break;
    if (result.pages > 0 && !printer.newPage()) {
      result.ok = false;
      result.aborted = true;
      result.error = "the printer refused page " + std::to_string(page);
      break;
    }
    painter.save();
    view.OnPrint(painter, info);
    painter.restore();
    ++result.pages;
  }
  // Cancel pressed while the last page printed still aborts the job.
  if (status && !result.aborted) {
    QCoreApplication::processEvents();
    result.aborted = status->cancelled();
  }
  // An engine that cannot abort (a PDF file) finishes its file; an aborted job puts none in place.
  if (result.aborted) printer.abort();
  view.OnEndPrinting(painter, info);
  painter.end();
  if (replacement && result.ok && !result.aborted) {
    if (const fs::Result committed = replacement->commit(); !committed) {
      result.ok = false;
      result.error = committed.error;
    }
  }
  return result;
}

bool choosePrintFile(QPrinter& printer, QWidget* parent) {
  if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return true;
  QFileDialog dialog(parent, QString::fromStdString(texts::printToFileCaption()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromStdString(texts::printToFileFilter()));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(QString::fromStdString(texts::printToFileDefault()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  printer.setOutputFileName(dialog.selectedFiles().front());
  return true;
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
