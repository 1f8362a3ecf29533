#include "maker/uxk002/BrowseDialog.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QFileDialog>

CBrowseDialog::CBrowseDialog(const std::string& initialFolder, const char*, unsigned, const QString& title,
                             QWidget* parent)
    : initialFolder_(initialFolder), title_(title), parent_(parent) {}

int CBrowseDialog::DoModal() {
  QString chosen = QFileDialog::getExistingDirectory(parent_, title_, platform::text::fromFileName(initialFolder_));
  if (chosen.isEmpty()) return platform::ui::IDCANCEL;
  path_ = platform::text::toFileName(chosen);
  return platform::ui::IDOK;
}
