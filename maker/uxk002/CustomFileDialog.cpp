#include "maker/uxk002/CustomFileDialog.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLayout>

CCustomFileDialog::CCustomFileDialog(unsigned templateId, bool openFileDialog, const void* instance,
                                     const QString& defaultExt, const QString& fileName, unsigned flags,
                                     const QString& filter, QWidget* parent)
    : QFileDialog(parent), templateId_(templateId), openFileDialog_(openFileDialog) {
  // The program's own controls need Qt's dialog, not the desktop's.
  setOption(QFileDialog::DontUseNativeDialog, true);
  m_ofn.hInstance = instance;
  m_ofn.lpstrFilter = filter;
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = defaultExt;
  applyOpenFileName();
  if (!fileName.isEmpty()) selectFile(fileName);
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) { onFilterSelected(chosen); });
}

void CCustomFileDialog::applyOpenFileName() {
  setAcceptMode(openFileDialog_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (openFileDialog_)
    setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                     : ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                          : QFileDialog::AnyFile));
  setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
  const QString& ext = m_ofn.lpstrDefExt;
  setDefaultSuffix(ext.startsWith('.') ? ext.mid(1) : ext);
  if (!m_ofn.lpstrTitle.isEmpty()) setWindowTitle(m_ofn.lpstrTitle);
  if (!m_ofn.lpstrInitialDir.isEmpty()) setDirectory(m_ofn.lpstrInitialDir);
  const QStringList filters = FiltersOf(m_ofn.lpstrFilter);
  if (!filters.isEmpty()) {
    setNameFilters(filters);
    const int index = static_cast<int>(m_ofn.nFilterIndex);
    m_ofn.nFilterIndex = index >= 1 && index <= filters.size() ? index : 1;
    selectNameFilter(filters[static_cast<int>(m_ofn.nFilterIndex) - 1]);
  }
}

void CCustomFileDialog::onFilterSelected(const QString& filter) {
  const int index = nameFilters().indexOf(filter);
  if (index >= 0) m_ofn.nFilterIndex = static_cast<unsigned>(index + 1);
  OnTypeChange();
}

QStringList CCustomFileDialog::FiltersOf(const QString& frameworkFilter) {
  QString text = frameworkFilter;
  text.replace(QChar(0), QLatin1Char('|'));
  QStringList parts = text.split('|');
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
  applyOpenFileName();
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

void CCustomFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  pathName_ = chosen.isEmpty() ? QString() : chosen.front();
  if (!pathMeetsFlags()) return;
  if (OnFileNameOK() != 0) return;
  QFileDialog::accept();
}

bool CCustomFileDialog::pathMeetsFlags() const {
  if (pathName_.isEmpty()) return true;
  const QFileInfo file(pathName_);
  QString problem;
  if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !file.absoluteDir().exists())
    problem = QStringLiteral("%1\nThe folder does not exist.\nCheck the path and try again.")
                  .arg(QDir::toNativeSeparators(file.absolutePath()));
  else if (openFileDialog_ && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !file.exists())
    problem = QStringLiteral("%1\nFile not found.\nCheck the file name and try again.")
                  .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
  if (problem.isEmpty()) return true;
  platform::prompt::show(problem.toStdString(), windowTitle().toStdString(), platform::prompt::Buttons::Ok,
                         platform::prompt::Icon::Warning);
  return false;
}
