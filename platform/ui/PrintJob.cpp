/*
 * Carries one print job from the painter's start to its end and gathers the outcome in result_.
 * The calls go begin, then goOn and startPage before each page, then finish. A user's Cancel sets
 * only aborted, while a refused page also clears ok and leaves an error.
 */
#include "platform/ui/PrintJob.h"

#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PrintStatusDialog.h"

#include <QPainter>
#include <QPrinter>

namespace platform::ui {

// Checked before anything opens the file: a FIFO would hold the window's thread.
PrintJob::PrintJob(QPrinter& printer, PrintStatusDialog* status, Kind kind) : printer_(printer), status_(status) {
  if (kind == Kind::Print) file_.emplace(printer);
}

bool PrintJob::begin(QPainter& painter) {
  if (file_ && !file_->refusal().empty()) {
    result_.ok = false;
    result_.error = file_->refusal();
    return false;
  }
  if (!painter.begin(&printer_)) {
    result_.ok = false;
    const QString target = !file_ || file_->fileName().isEmpty() ? printer_.printerName() : file_->fileName();
    result_.error = texts::cannotStartPrinting(target.toStdString());
    return false;
  }
  return true;
}

bool PrintJob::goOn(int page) {
  if (!status_) return true;
  if (!status_->servedAndGoingOn()) {
    result_.aborted = true;
    return false;
  }
  status_->setPage(page);
  return true;
}

bool PrintJob::startPage(int page) {
  // Starting the painter has already opened the first sheet, so newPage is asked for only from the
  // second page on: three pages make two calls.
  if (result_.pages > 0 && !printer_.newPage()) {
    result_.ok = false;
    result_.aborted = true;
    result_.error = texts::printerRefusedPage(page);
    return false;
  }
  ++result_.pages;
  return true;
}

PrintResult PrintJob::finish(QPainter& painter) {
  // Cancel pressed while the last page printed still aborts the job.
  if (status_ && !result_.aborted) result_.aborted = !status_->servedAndGoingOn();
  if (result_.aborted) {
    // abort comes before end, so that ending the painter does not complete the job. A page refused
    // in startPage takes this path too, its error kept.
    printer_.abort();
    painter.end();
    if (file_) file_->discard();
  } else if (!file_) {
    painter.end();
  } else if (const fs::Result finished = file_->finish(painter); !finished) {
    result_.ok = false;
    result_.error = finished.error;
  }
  return result_;
}

}  // namespace platform::ui
