#include "platform/ui/PdfFileDialog.h"

#include "platform/ui/CheckedSaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::ui {

namespace {

// The folder of the last PDF file chosen in this process.
QString& lastFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString pdfStartFolder() {
  if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName) {
  CheckedSaveDialog dialog(parent, caption, pdfStartFolder(), filter);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(suggestedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().front();
  lastFolder() = QFileInfo(chosen).absolutePath();
  return chosen;
}

}  // namespace platform::ui
