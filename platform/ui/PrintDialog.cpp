#include "platform/ui/PrintDialog.h"

#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/Printing.h"

#include <QComboBox>
#include <QPrinter>

namespace platform::ui {

namespace {

// The output-file row of Qt's print dialog, by the names its form gives the widgets.
constexpr const char* kFileRow[] = {"lOutput", "filename", "fileBrowser"};

}  // namespace

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent), documentFolder_(documentFolderOf(parent)) {
  // Qt enables the file row whenever its file printer is picked; it is hidden again after.
  if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
    connect(printers, &QComboBox::currentIndexChanged, this, [this] { hideFileField(); });
}

void PrintDialog::setVisible(bool visible) {
  QPrintDialog::setVisible(visible);
  if (visible) hideFileField();
}

void PrintDialog::hideFileField() {
  for (const char* name : kFileRow) {
    if (auto* widget = findChild<QWidget*>(QLatin1String(name))) {
      // A disabled field is one the dialog neither reads nor opens when it is accepted.
      widget->setEnabled(false);
      widget->hide();
    }
  }
}

int PrintDialog::exec() {
  QPrinter& target = *printer();
  const QString fileBefore = target.outputFileName();
  const QPrinter::OutputFormat formatBefore = target.outputFormat();
  const int result = QPrintDialog::exec();
  if (result != QDialog::Accepted || target.outputFormat() != QPrinter::PdfFormat) return result;
  // The dialog put its own idea of a file name on the printer; the user names the file now,
  // offered the one the printer had.
  const QString chosen = askPrintFile(parentWidget(), fileBefore, documentFolder_);
  if (chosen.isEmpty()) {
    target.setOutputFileName(fileBefore);
    target.setOutputFormat(formatBefore);
    return QDialog::Rejected;
  }
  target.setOutputFileName(chosen);
  return result;
}

}  // namespace platform::ui
