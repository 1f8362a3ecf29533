#include "maker/uxk002/CustomFileDialog.h"

#include "platform/ui/MessageBoxType.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLayout>

CCustomFileDialog::CCustomFileDialog(unsigned templateId, bool openFileDialog, const void*, const QString& defaultExt,
                                     const QString& fileName, unsigned flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent), templateId_(templateId), defaultExt_(defaultExt) {
  // The program's own controls need Qt's dialog, not the desktop's.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (openFileDialog)
    setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                               : ((flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile));
  if (!(flags & OFN_OVERWRITEPROMPT)) setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!defaultExt.isEmpty()) setDefaultSuffix(defaultExt.startsWith('.') ? defaultExt.mid(1) : defaultExt);
  const QStringList filters = FiltersOf(filter);
  if (!filters.isEmpty()) setNameFilters(filters);
  if (!fileName.isEmpty()) selectFile(fileName);
  connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChange(); });
}

QStringList CCustomFileDialog::FiltersOf(const QString& frameworkFilter) {
  QStringList parts = frameworkFilter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << (parts[i].contains('(') ? parts[i].section('(', 0, 0).trimmed() : parts[i]) + QStringLiteral(" (") +
                   patterns + QStringLiteral(")");
  }
  return filters;
}

int CCustomFileDialog::DoModal() {
  if (!custom_) {
    custom_ = new QWidget(this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
      grid->addWidget(custom_, grid->rowCount(), 0, 1, grid->columnCount());
    BuildTemplate();
  }
  OnInitDialog();
  OnInitDone();
  return exec() == QDialog::Accepted ? platform::ui::IDOK : platform::ui::IDCANCEL;
}

QString CCustomFileDialog::GetFileName() const { return QFileInfo(pathName_).fileName(); }

QString CCustomFileDialog::GetFileExt() const { return QFileInfo(pathName_).suffix(); }

int CCustomFileDialog::GetFilterIndex() const { return nameFilters().indexOf(selectedNameFilter()) + 1; }

void CCustomFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  pathName_ = chosen.isEmpty() ? QString() : chosen.front();
  if (OnFileNameOK() != 0) return;
  QFileDialog::accept();
}
