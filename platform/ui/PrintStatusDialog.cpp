/*
 * Shows a running print job and carries the user's Cancel back to it. Printing and dialog share
 * one thread, so a click is heard only when servedAndGoingOn processes events; reject then sets
 * cancelled_, which the same call returns inverted. ShownPrintStatus takes the dialog's texts from
 * the printer and keeps the dialog up for its own lifetime.
 */
#include "platform/ui/PrintStatusDialog.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FixedFrame.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/ScreenWideText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

PrintStatusDialog::PrintStatusDialog(const QString& document, const QString& printer, const QString& port,
                                     QWidget* parent)
    : QDialog(parent), page_(new QLabel(this)), cancel_(new QPushButton(QString::fromStdString(texts::cancel()), this)) {
  setWindowTitle(QString::fromStdString(texts::printingCaption()));
  setModal(false);
  KeepFrameFixed(*this);
  auto* layout = new QVBoxLayout(this);
  auto* documentLine =
      new QLabel(fitScreenWidth(*this, QString::fromStdString(texts::printingDocument(document.toStdString()))), this);
  // Plain text keeps QLabel from reading markup in a name: a document called "<b>x</b>" is shown
  // with its tags.
  documentLine->setTextFormat(Qt::PlainText);
  auto* printerLine = new QLabel(
      fitScreenWidth(*this, QString::fromStdString(texts::printingOn(printer.toStdString(), port.toStdString()))), this);
  printerLine->setTextFormat(Qt::PlainText);
  page_->setTextFormat(Qt::PlainText);
  layout->addWidget(documentLine);
  layout->addWidget(printerLine);
  layout->addWidget(page_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &PrintStatusDialog::reject);
}

void PrintStatusDialog::setPage(int page) { page_->setText(QString::fromStdString(texts::printingPage(page))); }

QString PrintStatusDialog::pageText() const { return page_->text(); }

bool PrintStatusDialog::servedAndGoingOn() {
  // Events come first, so that a Cancel already waiting in the queue counts in this answer and not
  // one page later.
  QCoreApplication::processEvents();
  return !cancelled_;
}

void PrintStatusDialog::reject() {
  // The dialog stays up until the job ends; Cancel only marks the job.
  cancelled_ = true;
  // QDialog's own reject is not called, as it would hide the dialog. Nothing clears cancelled_, so
  // later asks get false as well.
  cancel_->setEnabled(false);
}

namespace {

QString printerShown(const QPrinter& printer) {
  return printer.outputFileName().isEmpty() ? printer.printerName() : QStringLiteral("PDF");
}

// The port of a print to a file is the file as the user reads paths: its drive path, its
// name's GBK bytes decoded.
QString portShown(const QPrinter& printer) {
  const QString file = printer.outputFileName();
  if (file.isEmpty()) return file;
  const std::string native = platform::text::toFileName(file);
  const std::string drive = platform::fs::nativeToDrive(native);
  // A path without a drive form is shown as the native path.
  return QString::fromStdString(platform::text::shownName(drive.empty() ? native : drive));
}

}  // namespace

// Build this before the PrintJob, which points the printer at another output file while it runs;
// the port line is read from the printer here, once. dialog_ is declared before hold_, so it
// exists when the hold takes its address and outlives the hold.
ShownPrintStatus::ShownPrintStatus(QPrinter& printer, const QString& document)
    : dialog_(document, printerShown(printer), portShown(printer)), hold_(&dialog_, UserInputHold::Close::Hold) {
  dialog_.show();
}

}  // namespace platform::ui
