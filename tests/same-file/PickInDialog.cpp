/*
 * Defers the pick to a callback that drives the open dialog by key presses, as a user would.
 */
#include "tests/same-file/PickInDialog.h"

#include "platform/ui/FileDialog.h"
#include "tools/testsupport/FileDialogSteps.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace samefile {

std::function<void(QWidget&)> pickRow(const std::filesystem::path& file) {
  // Captures the path by value: the step runs after pickRow() has returned.
  return [file](QWidget& window) {
    auto* dialog = qobject_cast<platform::ui::FileDialog*>(&window);
    if (dialog == nullptr) dialog = window.findChild<platform::ui::FileDialog*>();
    if (dialog == nullptr) return;
    dialog->setFolder(file.parent_path());
    platform::ui::FileDialog* listed = testsupport::listedFileDialog(*dialog);
    if (listed == nullptr) return;
    QListWidget* list = listed->list();
    // Compares bytes, so 测量 in UTF-8 does not match its GBK twin B2 E2 C1 BF.
    for (int row = 0; row < list->count(); ++row)
      if (platform::ui::FileDialog::itemBytes(list->item(row)) == file.filename().string()) {
        list->setFocus();
        list->setCurrentItem(list->item(row));
        QTest::keyClick(list, Qt::Key_Return);
        break;
      }
    QApplication::processEvents();
    // Still visible once events are processed: no row matched, or Return did not close it.
    if (window.isVisible()) QTest::keyClick(&window, Qt::Key_Escape);
  };
}

}  // namespace samefile
