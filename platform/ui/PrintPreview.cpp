#include "platform/ui/PrintPreview.h"

#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintStatusDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrinter>
#include <QToolBar>

namespace platform::ui {
namespace {

// Qt's own Print button of its preview window, by the text Qt gives it (in the program's
// language, as Qt's translation names it).
QAction* qtPrintAction(QPrintPreviewDialog& dialog) {
  const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QToolBar* bar : dialog.findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->text() == text) return action;
  return nullptr;
}

PrintResult noPrint() {
  PrintResult none;
  none.cancelled = true;
  return none;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, const QString& document, PrintRun run, QWidget* parent,
                                       std::filesystem::path documentFolder)
    : QPrintPreviewDialog(&printer, parent),
      printer_(printer),
      document_(document),
      documentFolder_(std::move(documentFolder)),
      run_(std::move(run)),
      printed_(noPrint()) {
  // Pages the user stopped or a preparation the user ended leave no preview: a part of the
  // document shown as if it were all of it would mislead the print that follows.
  connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    const PrintResult drawn = run_(*target, true, nullptr);
    if (drawn.cancelled || drawn.aborted) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  });
  print_ = qtPrintAction(*this);
  if (!print_) return;
  print_->setObjectName(QStringLiteral("printAction"));
  // Qt's handler goes: the Print button prints through the suite's run only.
  disconnect(print_, &QAction::triggered, this, nullptr);
  connect(print_, &QAction::triggered, this, [this] { print(); });
}

void PrintPreviewDialog::print() {
  PrintDialog dialog(&printer_, this);
  // The preview's parent is a frame, not the view printed: the document's folder is given.
  if (!documentFolder_.empty()) dialog.setDocumentFolder(documentFolder_);
  if (dialog.exec() != QDialog::Accepted) return;
  {
    ShownPrintStatus status(printer_, document_);
    printed_ = run_(printer_, false, &status.dialog());
  }
  if (!printed_.ok) {
    showPrintFailure(printed_.error);
    return;
  }
  if (!printed_.cancelled && !printed_.aborted) accept();
}

PrintResult previewAndPrint(QPrinter& printer, const QString& document, const PrintRun& run, QWidget* parent,
                            const std::filesystem::path& documentFolder) {
  PrintPreviewDialog dialog(printer, document, run, parent, documentFolder);
  dialog.exec();
  return dialog.printed();
}

}  // namespace platform::ui
