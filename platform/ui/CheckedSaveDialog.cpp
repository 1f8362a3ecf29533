#include "platform/ui/CheckedSaveDialog.h"

#include "platform/fs/AtomicSave.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PlatformReasons.h"

#include <QAbstractItemView>
#include <QFileInfo>

namespace platform::ui {

CheckedSaveDialog::CheckedSaveDialog(QWidget* parent, const QString& caption, const QString& start,
                                     const QString& filter, IsOwnFile isOwnFile)
    : QFileDialog(parent, caption, start, filter), isOwnFile_(std::move(isOwnFile)) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
}

void CheckedSaveDialog::accept() {
  const QStringList files = selectedFiles();
  if (files.isEmpty() || QFileInfo(files.front()).isDir()) {
    QFileDialog::accept();  // an empty name does nothing; a folder is opened
    return;
  }
  const std::string target = text::toFileName(files.front());
  if (!(isOwnFile_ && isOwnFile_(target))) {
    // The same check the save makes before it writes; nothing is opened here either.
    if (const fs::Result refusal = fs::checkReplacement(target, fs::userDocument({})); !refusal) {
      prompt::show(shownReason(refusal.error), "", prompt::Buttons::Ok, prompt::Icon::Warning);
      // The refused file stays in the name field to be corrected, but no longer counts as
      // chosen in the list, where Qt would take it before any name typed next.
      for (QAbstractItemView* list : findChildren<QAbstractItemView*>())
        if (list->selectionModel()) list->selectionModel()->clearSelection();
      return;
    }
  }
  QFileDialog::accept();
}

}  // namespace platform::ui
