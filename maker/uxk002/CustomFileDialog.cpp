/*
 * Carries the settings of m_ofn over to the suite's file dialog and passes that dialog's events on
 * to the virtual methods. The constructor applies the record once and connects the events; DoModal
 * applies it again, since callers may have changed it, then prepares the controls and runs the
 * dialog.
 */
#include "maker/uxk002/CustomFileDialog.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

CCustomFileDialog::CCustomFileDialog(unsigned templateId, bool openFileDialog, const void* instance,
                                     const QString& defaultExt, const QString& fileName, unsigned flags,
                                     const QString& filter, QWidget* parent)
    : FileDialog(parent, openFileDialog ? Mode::Open : Mode::Save),
      templateId_(templateId),
      openFileDialog_(openFileDialog) {
  m_ofn.hInstance = instance;
  m_ofn.lpstrFilter = filter;
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = defaultExt;
  applyOpenFileName();
  if (!fileName.isEmpty()) selectFile(fileName);
  connect(this, &FileDialog::filterChosen, this, [this](int index) {
    // The signal counts from 0, the record from 1; it is updated first so that OnTypeChange sees
    // the new filter.
    m_ofn.nFilterIndex = static_cast<unsigned>(index + 1);
    OnTypeChange();
  });
  setFileCheck([this](const std::filesystem::path& file) {
    // While OnFileNameOK runs, GetPath and the getters built on it answer with this file; clearing
    // it afterwards returns them to the dialog's selection.
    checked_ = file;
    const bool taken = OnFileNameOK() == 0;
    checked_.clear();
    return taken;
  });
}

void CCustomFileDialog::applyOpenFileName() {
  if (openFileDialog_) {
    setMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? Mode::OpenMany : Mode::Open);
    setFileMustExist((m_ofn.Flags & OFN_FILEMUSTEXIST) != 0);
  }
  setConfirmReplace((m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0);
  // "crf", ".crf" and "*.crf" alike.
  QString ext = m_ofn.lpstrDefExt;
  if (ext.startsWith(QLatin1Char('*'))) ext.remove(0, 1);
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  setDefaultSuffix(platform::text::toFileName(ext));
  if (!m_ofn.lpstrTitle.isEmpty()) setWindowTitle(m_ofn.lpstrTitle);
  if (!m_ofn.lpstrInitialDir.isEmpty()) setFolder(platform::text::toFileName(m_ofn.lpstrInitialDir));
  const auto filters = FiltersOf(m_ofn.lpstrFilter);
  if (!filters.empty()) {
    const int index = static_cast<int>(m_ofn.nFilterIndex);
    // An index outside the list falls back to the first filter: with three filters, 0 or 5 becomes
    // 1, handed on as 0.
    m_ofn.nFilterIndex = index >= 1 && index <= static_cast<int>(filters.size()) ? index : 1;
    setDescribedFilters(filters, static_cast<int>(m_ofn.nFilterIndex) - 1);
  }
}

std::vector<std::pair<QString, QString>> CCustomFileDialog::FiltersOf(const QString& frameworkFilter) {
  QString text = frameworkFilter;
  text.replace(QChar(0), QLatin1Char('|'));
  const QStringList parts = text.split('|');
  std::vector<std::pair<QString, QString>> filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // An empty description ends the list: "A|*.a||" splits into "A", "*.a" and two empty parts,
    // giving one pair.
    if (parts[i].isEmpty()) break;
    filters.emplace_back(parts[i], parts[i + 1]);
  }
  return filters;
}

void CCustomFileDialog::selectFile(const QString& name) { setFileName(platform::text::toFileName(name)); }

int CCustomFileDialog::DoModal() {
  applyOpenFileName();
  // Only on the first run, as a second DoModal would otherwise add the controls again; the
  // constructor could not reach a derived BuildTemplate.
  if (!built_) {
    built_ = true;
    BuildTemplate();
  }
  OnInitDialog();
  OnInitDone();
  return exec() == QDialog::Accepted ? platform::ui::IDOK : platform::ui::IDCANCEL;
}

QString CCustomFileDialog::GetPathName() const { return platform::text::fromFileName(GetPath().string()); }

QString CCustomFileDialog::GetFileName() const { return platform::text::fromFileName(GetPath().filename().string()); }

QString CCustomFileDialog::GetFileExt() const {
  const std::string extension = GetPath().extension().string();
  // The path's extension includes its dot, which is cut off here: "a.crf" gives "crf".
  return platform::text::fromFileName(extension.empty() ? extension : extension.substr(1));
}

QStringList CCustomFileDialog::selectedFiles() const {
  QStringList files;
  for (const std::filesystem::path& path : selectedPaths()) files << platform::text::fromFileName(path.string());
  return files;
}
