#include "platform/ui/PdfFileDialog.h"

#include "platform/fs/AtomicSave.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PlatformReasons.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::ui {

namespace {

// The folder of the last PDF file chosen in this process.
QString& lastFolder() {
  static QString folder;
  return folder;
}

class PdfFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty() || QFileInfo(files.front()).isDir()) {
      QFileDialog::accept();  // an empty name does nothing; a folder is opened
      return;
    }
    // The same check the print makes before it writes, before Qt asks to replace the file: a
    // file open in this program or another is refused too. Nothing is opened here either.
    const fs::Result refusal = fs::checkReplacement(text::toFileName(files.front()), fs::userDocument({}));
    if (!refusal) {
      prompt::show(shownReason(refusal.error), "", prompt::Buttons::Ok, prompt::Icon::Warning);
      // The refused file stays in the name field to be corrected, but no longer counts as
      // chosen in the list, where Qt would take it before any name typed next.
      for (QAbstractItemView* list : findChildren<QAbstractItemView*>())
        if (list->selectionModel()) list->selectionModel()->clearSelection();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QString pdfStartFolder() {
  if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString choosePdfFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName) {
  PdfFileDialog dialog(parent, caption, pdfStartFolder());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(suggestedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().front();
  lastFolder() = QFileInfo(chosen).absolutePath();
  return chosen;
}

}  // namespace platform::ui
