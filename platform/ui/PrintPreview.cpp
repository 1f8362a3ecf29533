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

PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, const QString& document, PrintRun run, QWidget* parent)
    : QPrintPreviewDialog(&printer, parent), printer_(printer), document_(document), run_(std::move(run)),
      printed_(noPrint()) {
  connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { run_(*target, true, nullptr); });
  print_ = qtPrintAction(*this);
  if (!print_) return;
  print_->setObjectName(QStringLiteral("printAction"));
  // Qt's handler goes: the Print button prints through the suite's run only.
  disconnect(print_, &QAction::triggered, this, nullptr);
  connect(print_, &QAction::triggered, this, [this] { print(); });
}

void PrintPreviewDialog::print() {
  PrintDialog dialog(&printer_, this);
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

PrintResult previewAndPrint(QPrinter& printer, const QString& document, const PrintRun& run, QWidget* parent) {
  PrintPreviewDialog dialog(printer, document, run, parent);
  dialog.exec();
  return dialog.printed();
}

}  // namespace platform::ui
