/*
 * Runs a modal folder chooser that opens at the given folder. The path is stored only for an
 * accepted, non-empty choice, so cancelling a later DoModal leaves the earlier path in place.
 */
#include "maker/uxk002/BrowseDialog.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBoxType.h"

CBrowseDialog::CBrowseDialog(const std::string& initialFolder, const char*, unsigned, const QString& title,
                             QWidget* parent)
    : initialFolder_(initialFolder), title_(title), parent_(parent) {}

int CBrowseDialog::DoModal() {
  platform::ui::FileDialog dialog(parent_, platform::ui::FileDialog::Mode::Folder, title_);
  dialog.setFolder(platform::ui::startFolder(initialFolder_));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return platform::ui::IDCANCEL;
  path_ = dialog.selectedPath().string();
  return platform::ui::IDOK;
}
