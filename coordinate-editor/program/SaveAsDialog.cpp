#include "coordinate-editor/program/SaveAsDialog.h"

#include "coordinate-editor/program/SaveAsTypes.h"

#include <QLineEdit>

namespace {
constexpr int kFieldCharacters = 259;
}

CSaveAsDialog::CSaveAsDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName, unsigned flags,
                             const QString& filter, QWidget* parent, int mode)
    : CCustomFileDialog(0, openFileDialog, nullptr, defaultExt, fileName, flags, filter, parent), m_nMode(mode) {}

QString CSaveAsDialog::FileNameField() const {
  auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  return field ? field->text().left(kFieldCharacters) : QString();
}

void CSaveAsDialog::SetFileNameField(const QString& name) {
  if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->setText(name);
}

void CSaveAsDialog::OnTypeChange() {
  // The extension of the type chosen, as its filter names it: the name and the kind written
  // agree whatever the order of the types; the mode's table only for a filter that names none.
  const int index = GetFilterIndex() - 1;
  std::string extension = index >= 0 && index < filters().size() ? platform::ui::extensionOfFilter(filters()[index]) : "";
  if (extension.empty()) extension = mirel::SaveAsExtension(m_nMode, GetFilterIndex());
  if (extension.empty()) return;
  const QString typed = FileNameField();
  if (!typed.contains('.')) return;
  SetFileNameField(QString::fromStdString(mirel::WithSaveAsExtension(typed.toStdString(), extension)));
}
