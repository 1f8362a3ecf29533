#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/Registry.h"
#include "platform/text/GbkPath.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"
#include "platform/fs/FileFromText.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxDialogCustomFile, CObject)

namespace text = platform::text;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

CString CNvxDialogCustomFile::s_strInitialDirectory;
int CNvxDialogCustomFile::s_bShowCommDlgContextHelpDefault = 0;

namespace {

const char kExplorerAdvancedKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
const char kEntryPath[] = "InitialPath";
const char kEntryFileType[] = "FileType";

// "Texts|*.txt;*.log|" pairs as the file dialog's filters: each reads as its description, as
// the program wrote it, and lists by its patterns.
std::vector<std::pair<QString, QString>> describedFiltersOf(const CString& filter) {
  std::vector<std::pair<QString, QString>> filters;
  for (const auto& [description, pattern] : NvxCustomFileFilterEntries(filter))
    filters.emplace_back(text::fromGbk(description), text::fromGbk(pattern));
  return filters;
}

// A name or path from the disk as GBK text, by how it reads.
CString gbkOfDiskName(const std::string& name) { return text::gbkFromDiskName(name).value_or(CString()); }

// Whether the GBK drive path of a file chosen leads back to it: GetPathName and its siblings
// give that text, and a host acts on it. A file it cannot name (a name or folder GBK cannot
// hold, whose '?' form may name another file; a name in GBK bytes's UTF-8 twin; a name holding
// a backslash) is refused with its reason, the file dialog staying open.
bool resultsCarry(const std::filesystem::path& file, const QString& caption) {
  const platform::fs::TextOfFile carried = platform::fs::gbkDrivePath(file);
  if (carried) return true;
  platform::prompt::show(platform::ui::shownReason(carried.refusal), caption.toStdString(), platform::prompt::Icon::Warning);
  return false;
}

// What a single name typed into the field holds before the name: its folder parts, with the
// last separator ("..\other\" of "..\other\a"); empty for a bare name and for quoted names.
QString typedLeadOf(const QString& typed) {
  if (typed.startsWith(QLatin1Char('"'))) return {};
  const qsizetype separator = std::max(typed.lastIndexOf(QLatin1Char('\\')), typed.lastIndexOf(QLatin1Char('/')));
  return separator < 0 ? QString() : typed.left(separator + 1);
}

CString quotedNames(const std::vector<CString>& names) {
  if (names.size() == 1) return names.front();
  std::size_t length = 0;
  for (const CString& name : names) length += name.size() + 3;
  CString joined;
  joined.reserve(length);
  for (const CString& name : names) {
    if (!joined.empty()) joined += ' ';
    joined.append(1, '"').append(name).append(1, '"');
  }
  return joined;
}

}  // namespace

// The suite's file dialog with its OK passing through the library dialog first and its end
// reported.
class CNvxDialogCustomFile::EmbeddedFileDialog : public platform::ui::FileDialog {
 public:
  EmbeddedFileDialog(CNvxDialogCustomFile& owner, QWidget* parent, Mode mode)
      : platform::ui::FileDialog(parent, mode), m_owner(owner) {
    setWindowFlags(Qt::Widget);
  }

  void accept() override {
    m_owner.OnOkClicked();
    if (!m_owner.CanAcceptOk()) return;
    platform::ui::FileDialog::accept();
  }

  void done(int result) override {
    platform::ui::FileDialog::done(result);
    m_owner.OnFileDialogFinished(result == QDialog::Accepted);
  }

 private:
  CNvxDialogCustomFile& m_owner;
};

CNvxDialogCustomFile::CNvxDialogCustomFile(BOOL openFileDialog, const char* defaultExtension, const char* fileName,
                                           DWORD flags, const char* filter, QWidget* parent)
    : CDialog(0, parent),
      CNvxDialogExtensions(static_cast<CDialog*>(this)),
      m_bOpen(openFileDialog),
      m_dwFlags(flags),
      m_strDefaultExtension(defaultExtension ? defaultExtension : ""),
      m_strFileName(fileName ? fileName : ""),
      m_strFilter(filter ? filter : ""),
      m_bShowCommDlgContextHelp(s_bShowCommDlgContextHelpDefault) {
  m_nMaxFiles = (flags & OFN_ALLOWMULTISELECT) ? kNvxCustomFileMaxFiles : 1;
  ReadShellSettings();
  m_wndHelp.SubclassWindow(platform::ui::windowHandle(this));
  // F1 anywhere in the dialog asks for help, also where a control takes the key itself.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, this,
                   [this] { platform::ui::SendMessage(GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0); });
}

CNvxDialogCustomFile::~CNvxDialogCustomFile() = default;

void CNvxDialogCustomFile::ReadShellSettings() {
  namespace reg = platform::registry;
  const std::optional<std::uint32_t> hide = reg::readDword(reg::Hive::CurrentUser, kExplorerAdvancedKey, "HideFileExt");
  m_bShellSettingsKnown = hide.has_value();
  m_bHideExtensions = hide ? (*hide != 0) : TRUE;
}

CString CNvxDialogCustomFile::DrivePathOf(const std::filesystem::path& nativePath) {
  const std::string drive = platform::fs::nativeToDrive(nativePath.lexically_normal().string());
  return drive.empty() ? CString() : gbkOfDiskName(drive);
}

std::filesystem::path CNvxDialogCustomFile::NativePathOf(const CString& drivePath) {
  return platform::fs::pathOfGbkText(drivePath).native();
}

void CNvxDialogCustomFile::SetInitialDirectory(const CString& folder) { s_strInitialDirectory = folder; }

void CNvxDialogCustomFile::ExchangeChildDialogId(UINT placeholderId) {
  CNvxDialogExtensions::ExchangeChildDialogId(placeholderId == static_cast<UINT>(-1) ? IDC_CHILD_AREA : placeholderId,
                                              TRUE);
}

void CNvxDialogCustomFile::AllowMultiSelect(int maximum) {
  m_nMaxFiles = NvxCustomFileMaxFiles(maximum);
  if (m_nMaxFiles == 1) m_dwFlags &= ~static_cast<DWORD>(OFN_ALLOWMULTISELECT);
  else m_dwFlags |= OFN_ALLOWMULTISELECT;
}

void CNvxDialogCustomFile::SetOkButtonText(const CString& caption) {
  m_strOkText = caption;
  KeepCaptions();
}

void CNvxDialogCustomFile::SetCancelButtonText(const CString& caption) {
  m_strCancelText = caption;
  KeepCaptions();
}

void CNvxDialogCustomFile::KeepCaptions() {
  if (!m_pFileDialog) return;
  if (!m_strOkText.empty()) m_pFileDialog->setAcceptText(text::fromGbk(m_strOkText));
  if (!m_strCancelText.empty()) m_pFileDialog->setCancelText(text::fromGbk(m_strCancelText));
}

QLineEdit* CNvxDialogCustomFile::FileNameEdit() const { return m_pFileDialog ? m_pFileDialog->nameEdit() : nullptr; }

QPushButton* CNvxDialogCustomFile::FileDialogOkButton() const {
  return m_pFileDialog ? m_pFileDialog->acceptButton() : nullptr;
}

QPushButton* CNvxDialogCustomFile::FileDialogCancelButton() const {
  return m_pFileDialog ? m_pFileDialog->cancelButton() : nullptr;
}

CString CNvxDialogCustomFile::FieldText() const {
  QLineEdit* edit = FileNameEdit();
  return edit ? text::toGbk(edit->text()) : CString();
}

void CNvxDialogCustomFile::SetFieldText(const CString& fieldText) {
  QLineEdit* edit = FileNameEdit();
  if (!edit) return;
  m_strLastFieldText = fieldText;
  m_bSettingField = TRUE;
  edit->setText(text::fromGbk(fieldText));
  m_bSettingField = FALSE;
}

CString CNvxDialogCustomFile::GetPathName() const {
  return NvxMakePath(m_state.drive, m_state.folder, m_state.specification, CString());
}

CString CNvxDialogCustomFile::GetNextPathName(int& position) const {
  // A host walks every name: the specification is split once, not once a name.
  if (m_splitSpecification != m_state.specification || m_specificationNames.empty()) {
    m_splitSpecification = m_state.specification;
    m_specificationNames = NvxCustomFileNames(m_state.specification);
  }
  return NvxCustomFileNextPath(m_state.drive, m_state.folder, m_specificationNames, position);
}

void CNvxDialogCustomFile::ForceOK() {
  // The dialog ends with what OK would carry (the name derived put in the field as OK puts
  // it), or stays open where OK would take no file.
  if (m_pFileDialog) {
    OnOkClicked();
    const std::optional<std::vector<platform::fs::DiskFile>> chosen = m_pFileDialog->forcedChoice();
    if (!chosen) return;
    std::vector<std::filesystem::path> paths;
    for (const platform::fs::DiskFile& file : *chosen) paths.push_back(file.path());
    if (!paths.empty()) TakeChosenPaths(paths);
  }
  m_bForcedOk = TRUE;
  if (m_pFileDialog) m_pFileDialog->reject();
}

void CNvxDialogCustomFile::TakeChosenPaths(const std::vector<std::filesystem::path>& paths) {
  m_vecSelectedPaths = paths;
  CString folder = DrivePathOf(paths.front().parent_path());
  NvxEnsureTrailingBackslash(folder);
  CString title, extension;
  NvxSplitPath(folder, m_state.drive, m_state.folder, title, extension);
  std::vector<CString> names;
  for (const std::filesystem::path& file : paths) names.push_back(gbkOfDiskName(file.filename().string()));
  m_state.specification = quotedNames(names);
}

BOOL CNvxDialogCustomFile::EnableOkButton() {
  m_bOkVerdict = OnEnableOkButton(TRUE);
  EnableOkBtnWindow(m_bOkVerdict);
  return m_bOkVerdict;
}

void CNvxDialogCustomFile::EnableOkBtnWindow(BOOL enable) {
  m_bOkVerdict = enable;
  ApplyOkState();
}

void CNvxDialogCustomFile::ApplyOkState() {
  QPushButton* ok = FileDialogOkButton();
  if (!ok) return;
  ok->setEnabled(m_bOkVerdict);
  // A button that was off is no window's default any more: Enter is the OK's again.
  if (m_bOkVerdict && m_bInitialised) ok->setDefault(true);
}

void CNvxDialogCustomFile::EnableCancelBtnWindow(BOOL enable) {
  if (QPushButton* cancel = FileDialogCancelButton()) cancel->setEnabled(enable);
}

int CNvxDialogCustomFile::DoModal() {
  // Cancel chose nothing: the results read as before the dialog, never as a name typed nor
  // as the folder it opened in.
  const NvxCustomFileState before = m_state;
  const std::vector<std::filesystem::path> selectedBefore = m_vecSelectedPaths;
  m_strSection = GetRuntimeClass()->m_lpszClassName;
  LoadPreviousPath();
  LoadCustomProperties(m_strSection);
  m_bForcedOk = FALSE;
  m_vecSelectedPaths.clear();
  int result = CDialog::DoModal();
  if (result != IDOK && !m_bForcedOk) {
    m_state = before;
    m_vecSelectedPaths = selectedBefore;
    return IDCANCEL;
  }
  result = IDOK;
  StorePreviousPath();
  StoreCustomProperties(m_strSection);
  return result;
}

void CNvxDialogCustomFile::LoadPreviousPath() {
  if (!m_strCallerFolder.empty()) {
    m_strInitialFolder = m_strCallerFolder;
  } else {
    m_strInitialFolder = NvxCustomFileResolveFolder(
        CNvxProfileEntries::ReadNvxProfileString(m_strSection, kEntryPath, s_strInitialDirectory));
  }
  CString start = m_strInitialFolder;
  if (start.empty()) {
    start = DrivePathOf(platform::ui::startFolder({}));
    NvxEnsureTrailingBackslash(start);
  }
  CString title, extension;
  NvxSplitPath(start, m_state.drive, m_state.folder, title, extension);
  m_state.specification = m_strFileName.empty() ? title + extension : m_strFileName;
  NvxCustomFileAllExtensions(m_strFilter, m_vecFilterExtensions);
  const int stored = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(m_strSection, kEntryFileType, -1));
  m_nFilterIndex = NvxCustomFileFilterIndex(stored, static_cast<int>(m_vecFilterExtensions.size()), m_nFilterIndex);
}

BOOL CNvxDialogCustomFile::StorePreviousPath() {
  CString path = m_state.drive + m_state.folder + m_state.specification;
  if (path.empty()) {
    path = DrivePathOf(platform::ui::startFolder({}));
    NvxEnsureTrailingBackslash(path);
  } else {
    const std::optional<CString> folder = NvxCustomFileFolderToStore(path, (m_dwFlags & OFN_ALLOWMULTISELECT) != 0);
    if (!folder) return FALSE;
    path = *folder;
  }
  CNvxProfileEntries::WriteNvxProfileString(m_strSection, kEntryPath, path);
  CNvxProfileEntries::WriteNvxProfileInt(m_strSection, kEntryFileType, m_nFilterIndex - 1);
  return TRUE;
}

void CNvxDialogCustomFile::BuildTemplate() {
  QWidget* area = TemplateArea();
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  using Mode = platform::ui::FileDialog::Mode;
  const Mode mode = !m_bOpen ? Mode::Save : m_nMaxFiles > 1 ? Mode::OpenMany : Mode::Open;
  auto* fileDialog = new EmbeddedFileDialog(*this, area, mode);
  m_pFileDialog = fileDialog;
  // The library's own question and checks come first; the file dialog keeps the suite's.
  fileDialog->setConfirmReplace((m_dwFlags & OFN_OVERWRITEPROMPT) != 0);
  fileDialog->setFileMustExist(m_bOpen && (m_dwFlags & OFN_FILEMUSTEXIST) != 0);
  if (mode == Mode::OpenMany) fileDialog->setMaxFiles(static_cast<std::size_t>(m_nMaxFiles));
  const std::vector<std::pair<QString, QString>> filters = describedFiltersOf(m_strFilter);
  fileDialog->setDescribedFilters(filters,
                                  std::clamp(m_nFilterIndex, 1, std::max(1, static_cast<int>(filters.size()))) - 1);
  KeepCaptions();
  layout->addWidget(fileDialog, 1);
  // The system's file dialog is titled Open or Save As (in the program's language).
  setWindowTitle(fileDialog->windowTitle());

  // The child dialogs sit below the file dialog, in the library dialog's own area, whose
  // window hears their reports.
  m_pChildArea = new QWidget(area);
  m_pChildArea->setFixedHeight(0);
  layout->addWidget(m_pChildArea);
  if (GetChildDialogCount() > 0) {
    if (ExchangeId() == static_cast<UINT>(-1)) ExchangeChildDialogId(IDC_CHILD_AREA);
    SetControl(static_cast<int>(ExchangeId()), m_pChildArea);
  }

  // The library dialog's own buttons give way to those of the file dialog.
  OkButton()->hide();
  CancelButton()->hide();
  QPushButton* ok = FileDialogOkButton();
  SetControl(IDOK, ok);
  SetControl(IDCANCEL, FileDialogCancelButton());

  QObject::connect(fileDialog, &platform::ui::FileDialog::folderEntered, this, [this] { OnFolderChanged(); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::rowsFilled, this, [this] { ApplyAliases(); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::rowsGoing, this,
                   [this](const QList<QListWidgetItem*>& rows) { OnRowsGoing(rows); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::rowsCame, this,
                   [this](const QList<QListWidgetItem*>& rows) { OnRowsCame(rows); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::filterChosen, this,
                   [this](int index) { OnTypeChanged(index + 1); });
  QObject::connect(FileNameEdit(), &QLineEdit::textChanged, this, [this](const QString& typed) { OnFieldChanged(typed); });
  QObject::connect(fileDialog->list(), &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::detailsFilled, this, [this] { ModifyDetails(); });
  QObject::connect(fileDialog, &platform::ui::FileDialog::detailRowsMade, this,
                   [this](const QList<QTreeWidgetItem*>& rows) { ModifyDetailRows(rows); });
  fileDialog->setDeleteRows([this](const platform::ui::ListedRows& rows) { return DeleteRows(rows); });
  // GetPathName and its siblings give GBK text: a file whose text would name another is refused.
  fileDialog->setFileCheck([this](const std::filesystem::path& file) { return resultsCarry(file, windowTitle()); });
  // The folder is entered once the watch can hear of it: the watch starts before the folder
  // is read, so a file made meanwhile is listed.
  const std::filesystem::path folder = NativePathOf(m_state.drive + m_state.folder);
  fileDialog->setFolder(folder.empty() ? fileDialog->folder() : folder);
}

bool CNvxDialogCustomFile::OnInitDialog() {
  CDialog::OnInitDialog();
  return OnInitDialogCustomFile();
}

void CNvxDialogCustomFile::OnDestroy() {
  m_watcher.Stop();
  for (UINT i = 0; i < GetChildDialogCount(); ++i) {
    if (CDialog* child = ChildDialog(i, FALSE)) {
      child->hide();
      child->setParent(nullptr);
    }
  }
  CDialog::OnDestroy();
}

BOOL CNvxDialogCustomFile::OnInitDialogCustomFile() {
  if (m_pFileDialog && m_pFileDialog->filters().size() < 2) m_pFileDialog->typeBox()->setEnabled(false);
  InitChildDialogs(TRUE);
  int tallest = 0;
  for (UINT i = 0; i < GetChildDialogCount(); ++i)
    if (CDialog* child = ChildDialog(i, FALSE)) tallest = std::max(tallest, child->height());
  if (m_pChildArea && tallest > 0) {
    m_pChildArea->setFixedHeight(tallest);
    for (UINT i = 0; i < GetChildDialogCount(); ++i)
      if (CDialog* child = ChildDialog(i, FALSE); child && child->parentWidget() == m_pChildArea->parentWidget())
        child->setParent(m_pChildArea), child->setGeometry(0, 0, m_pChildArea->width(), child->height());
  }
  KeepCaptions();
  // The caption's help button (a change of window flags hides a shown window).
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  if (shown) show();
  m_bInitialised = TRUE;
  // Enter is the file dialog's OK: no other button of the window becomes the default when a
  // window shows or a button takes focus (the window would take it from the file dialog's).
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  if (QPushButton* ok = FileDialogOkButton()) ok->setDefault(true);
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The keyboard starts in the name field, as the platform's own dialog starts: a name
        // typed at once is taken (a post-initialisation may send it to another field).
        if (QLineEdit* name = FileNameEdit()) name->setFocus(Qt::OtherFocusReason);
        OnPostInitDialog();
      },
      Qt::QueuedConnection);
  return TRUE;
}

void CNvxDialogCustomFile::TakeShownFolder() {
  CString folder = DrivePathOf(m_pFileDialog->folder());
  NvxEnsureTrailingBackslash(folder);
  CString title, extension;
  NvxSplitPath(folder, m_state.drive, m_state.folder, title, extension);
}

void CNvxDialogCustomFile::OnFolderChanged() {
  TakeShownFolder();
  if (!m_bOpen) return;
  m_aliases.Clear();
  m_watcher.Stop();
  m_watcher.Start({m_pFileDialog->folder().string()}, GetSafeHwnd(), WM_NVX_DLGCUSTOMFILE_FILENAME_CHANGED, 0);
  if (m_bDetailsAsDefault) {
    m_bDetailsAsDefault = FALSE;
    SetViewStyle(eDetails);
  }
}

void CNvxDialogCustomFile::ApplyAliases() {
  if (!m_bOpen || !m_pFileDialog) return;
  CString folder = m_state.drive + m_state.folder;
  // Each reading of the rows starts the tables afresh: a file gone takes its alias along.
  m_aliases.Clear();
  m_bReadingsStale = FALSE;
  OnStartBuildAliasFilename(folder);
  QListWidget* list = m_pFileDialog->list();
  std::vector<QListWidgetItem*> hiding;
  // Folders and aliases, which read as they are with extensions hidden.
  std::vector<QListWidgetItem*> asTheyRead;
  std::vector<std::pair<QListWidgetItem*, QString>> titles;
  for (int row = list->count() - 1; row >= 0; --row) {
    QListWidgetItem* item = list->item(row);
    if (platform::ui::FileDialog::itemIsFolder(item)) {
      asTheyRead.push_back(item);
      continue;
    }
    QString alias;
    switch (TitleRow(folder, item, alias)) {
      case RowTitle::Removed: delete list->takeItem(row); break;
      case RowTitle::Hiding: hiding.push_back(item); break;
      case RowTitle::Aliased:
        titles.emplace_back(item, alias);
        asTheyRead.push_back(item);
        break;
      case RowTitle::Listed:
        // A row read again keeps no title of an earlier reading.
        titles.emplace_back(item, platform::ui::FileDialog::itemListedText(item));
        break;
    }
  }
  m_pFileDialog->retitleRows(titles);
  HideExtensions(hiding, asTheyRead);
  // Where aliases show, the rows stand for other names and are not renamed.
  if (m_aliases.InUse()) m_pFileDialog->setRenameRow({});
  else
    m_pFileDialog->setRenameRow(
        [this](const std::filesystem::path& row, std::string& newName) { return RenameRow(row, newName); });
  SwitchViewStyle();
  m_pFileDialog->refreshDetails();
}

CNvxDialogCustomFile::RowTitle CNvxDialogCustomFile::TitleRow(const CString& folder, const QListWidgetItem* item,
                                                              QString& aliasText) {
  const CString name = gbkOfDiskName(platform::ui::FileDialog::itemBytes(item));
  const CString drivePath = folder + name;
  CString alias;
  int remove = FALSE;
  const BOOL accepted = BuildAliasFilename(drivePath, name, alias, remove);
  if (remove) return RowTitle::Removed;
  if (accepted && !alias.empty() && alias != name) {
    m_aliases.Add(alias, name, drivePath);
    aliasText = text::fromGbk(alias);
    return RowTitle::Aliased;
  }
  return m_bShellSettingsKnown && m_bHideExtensions ? RowTitle::Hiding : RowTitle::Listed;
}

namespace {

QStringView withoutExtension(QStringView shown) {
  const qsizetype dot = shown.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? shown.left(dot) : shown;
}

}  // namespace

std::size_t CNvxDialogCustomFile::ReadingOf(const QListWidgetItem* item) const {
  // What a row reads as with extensions hidden (a folder or an alias as it reads), by its
  // hash: two rows must not share it. Two readings of one hash keep their extensions, which
  // tells them apart all the same.
  const bool hides = !platform::ui::FileDialog::itemIsFolder(item) &&
                     !(m_aliases.InUse() && m_aliases.IsAlias(text::toGbk(item->text())));
  return hides ? qHash(withoutExtension(platform::ui::FileDialog::itemListedText(item))) : qHash(item->text());
}

void CNvxDialogCustomFile::HideExtensions(const std::vector<QListWidgetItem*>& rows,
                                          const std::vector<QListWidgetItem*>& asTheyRead) {
  // The rows read as the shell shows them; choosing one still takes the file's own bytes. A
  // row that would then read as another one does (report.txt and report.log, a folder
  // report) keeps its extension, so that the two are told apart. The readings are kept, so
  // that a row that comes or goes alone is weighed against them without a pass over the rows.
  // Each row's text is read once.
  m_readings.clear();
  if (!m_bShellSettingsKnown || !m_bHideExtensions) return;
  m_readings.reserve(rows.size() + asTheyRead.size());
  for (const QListWidgetItem* item : asTheyRead) ++m_readings[qHash(item->text())];
  std::vector<std::pair<QListWidgetItem*, QString>> titles;
  titles.reserve(rows.size());
  for (QListWidgetItem* item : rows) {
    titles.emplace_back(item, platform::ui::FileDialog::itemListedText(item));
    ++m_readings[qHash(withoutExtension(titles.back().second))];
  }
  for (auto& [item, title] : titles) {
    const QStringView shown = withoutExtension(title);
    if (m_readings[qHash(shown)] == 1) title = shown.toString();
  }
  m_pFileDialog->retitleRows(titles);
}

void CNvxDialogCustomFile::OnRowsGoing(const QList<QListWidgetItem*>& rows) {
  if (!m_bShellSettingsKnown || !m_bHideExtensions) return;
  // A row that kept its extension beside the one going may now read without it.
  for (const QListWidgetItem* item : rows)
    if (--m_readings[ReadingOf(item)] == 1) m_bReadingsStale = TRUE;
}

void CNvxDialogCustomFile::OnRowsCame(const QList<QListWidgetItem*>& rows) {
  if (!m_bOpen || !m_pFileDialog) return;
  // Aliases stand for names across the rows: they are built again for all.
  if (m_aliases.InUse() || m_bReadingsStale) return ApplyAliases();
  const CString folder = m_state.drive + m_state.folder;
  OnStartBuildAliasFilename(folder);
  QList<QListWidgetItem*> retitled;
  // Rows the program takes out go together, also when the aliases are built again for all.
  QList<QListWidgetItem*> removed;
  bool aliasesAgain = false;
  for (QListWidgetItem* item : rows) {
    const bool folderRow = platform::ui::FileDialog::itemIsFolder(item);
    QString alias;
    const RowTitle title = folderRow ? RowTitle::Listed : TitleRow(folder, item, alias);
    if (title == RowTitle::Removed) {
      removed << item;
      continue;
    }
    if (title == RowTitle::Aliased) {
      aliasesAgain = true;
      break;
    }
    if (!m_bShellSettingsKnown || !m_bHideExtensions) continue;
    // A reading another row has already: both are read again.
    if (++m_readings[ReadingOf(item)] > 1) {
      aliasesAgain = true;
      break;
    }
    if (title == RowTitle::Hiding) {
      m_pFileDialog->retitleRows(
          {{item, withoutExtension(platform::ui::FileDialog::itemListedText(item)).toString()}});
      retitled << item;
    }
  }
  m_pFileDialog->removeRows(removed);
  if (aliasesAgain) return ApplyAliases();
  SwitchViewStyle();
  // The details rows of the rows that came are made already; those retitled take their texts.
  m_pFileDialog->retitleDetailRows(retitled);
}

BOOL CNvxDialogCustomFile::DeleteRows(const platform::ui::ListedRows& rows) {
  // Where aliases show, the list stands for other names: nothing is deleted from it.
  if (!m_bOpen || m_aliases.InUse()) return FALSE;
  // The rows by their bytes: a drive text of a name holding a backslash would name another file.
  return NvxShellDeleteFiles(rows, TRUE, this) > 0;
}

BOOL CNvxDialogCustomFile::RenameRow(const std::filesystem::path& row, std::string& newName) {
  if (!NvxShellHelper::MayRenameTo(platform::fs::nativeToDrive(row.string()), newName, this)) {
    NvxMessageBeep();
    return FALSE;
  }
  std::string target = newName;
  // A row that reads without its hidden extension keeps it, whatever dots the new name holds:
  // the name typed is the part the row shows.
  const std::string extension = row.extension().string();
  if (m_bShellSettingsKnown && m_bHideExtensions && !extension.empty()) target += extension;
  if (!NvxShellHelper::RenameItem(platform::fs::nativeToDrive(row.string()), row.string(),
                                  (row.parent_path() / target).string(), this))
    return FALSE;
  newName = target;
  return TRUE;
}

void CNvxDialogCustomFile::OnTypeChanged(int filterIndex) { m_nFilterIndex = filterIndex; }

void CNvxDialogCustomFile::OnSelectionChanged() {
  if (!m_pFileDialog) return;
  // The rows the file dialog took from this change of choice: the list is not walked twice.
  const std::vector<std::pair<QString, std::string>>& chosen = m_pFileDialog->chosenRows();
  std::vector<CString> names;
  names.reserve(chosen.size());
  for (const auto& [shown, bytes] : chosen) names.push_back(gbkOfDiskName(bytes));
  if (names.empty()) return;
  m_state.specification = quotedNames(names);
  m_state.lastDerived = m_state.specification;
  if (names.size() == 1) m_state.rememberedExtension = NvxCustomFileExtension(m_state.specification);
  m_strLastFieldText = FieldText();
  // The rows chosen stand in the field as the list shows them; the file dialog takes them by
  // their bytes.
  m_strSelectionFieldText = m_strLastFieldText;
  m_bAliasResolved = m_aliases.InUse() && m_aliases.IsAlias(m_strLastFieldText);
  EnableOkButton();
}

void CNvxDialogCustomFile::OnFieldChanged(const QString& typed) {
  // Rows chosen in the list are no text typed: OnSelectionChanged takes them by their bytes
  // (read as typed, the names would each be looked for in the folder, every change again).
  if (m_bSettingField || (m_pFileDialog && m_pFileDialog->nameBoxShowsChosenRows())) return;
  TakeFieldText(typed);
  OnEditChanged();
}

void CNvxDialogCustomFile::TakeFieldText(const QString& typed) {
  // The dialog's own writes never get here (SetFieldText), so every change is taken.
  const CString fieldText = text::toGbk(typed);
  m_strLastFieldText = fieldText;
  if (m_aliases.InUse()) {
    m_bAliasResolved = FALSE;
    if (fieldText.empty()) return;
    // Names of aliased files show as their aliases; the specification keeps the names.
    if (const std::optional<CString> shown = m_aliases.FieldTextFor(fieldText)) {
      m_state.specification = m_aliases.NamesFor(*shown);
      m_state.lastDerived = m_state.specification;
      m_bAliasResolved = TRUE;
      SetFieldText(*shown);
      return;
    }
    if (m_aliases.NamesFor(fieldText) != fieldText) {
      m_state.specification = m_aliases.NamesFor(fieldText);
      m_state.lastDerived = m_state.specification;
      m_bAliasResolved = TRUE;
      return;
    }
  }
  // Folder parts of a name are taken from the folder shown, whatever was typed before.
  if (m_pFileDialog) TakeShownFolder();
  NvxCustomFileTakeTypedName(m_state, fieldText);
  const bool completes = !m_bShellSettingsKnown || (m_bHideExtensions && !m_state.specification.empty());
  if (completes && m_bOpen && !NvxFileFind(GetPathName()))
    NvxCustomFileCompleteHiddenExtension(m_state, m_vecFilterExtensions);
}

void CNvxDialogCustomFile::OnOkClicked() {
  const CString field = FieldText();
  const CString& spec = m_state.specification;
  // A folder typed with the name ("..\other\a", "C:\data\other\a") stays with it, as typed:
  // the file dialog resolves the whole path, so the name is never looked for in the folder
  // shown, and a path that could name two files is refused there.
  // It stays text: only the file dialog's resolver makes a file of it.
  const QString typed = FileNameEdit() ? FileNameEdit()->text() : QString();
  const QString typedLead = typedLeadOf(typed);
  const CString typedName = text::toGbk(typed.mid(typedLead.size()));
  // A name the dialog derived (an alias read back, a completed or hidden extension) goes
  // into the field, so the file dialog takes the actual file; rows chosen in the list stay as
  // they stand there, each taken by its bytes (their GBK text could name a twin).
  const bool chosenRows = !field.empty() && field == m_strSelectionFieldText;
  if (!spec.empty() && spec != typedName && spec == m_state.lastDerived && !chosenRows)
    SetFieldNameBehind(typedLead, spec);
  if (m_bOpen) return;
  if (const std::optional<CString> completed = NvxCustomFileSaveName(m_state, m_vecFilterExtensions, m_nFilterIndex)) {
    m_state.specification = *completed;
    m_state.lastDerived = *completed;
    SetFieldNameBehind(typedLead, *completed);
  }
}

void CNvxDialogCustomFile::SetFieldNameBehind(const QString& typedLead, const CString& name) {
  QLineEdit* edit = FileNameEdit();
  if (!edit) return;
  // The folder parts keep the characters typed (GBK may not hold them all); several quoted
  // names stand in the folder shown.
  const QString lead = name.find('"') == CString::npos ? typedLead : QString();
  const QString fieldText = lead + text::fromGbk(name);
  m_strLastFieldText = text::toGbk(fieldText);
  m_bSettingField = TRUE;
  edit->setText(fieldText);
  m_bSettingField = FALSE;
}

void CNvxDialogCustomFile::OnFileDialogFinished(bool accepted) {
  if (m_pFileDialog) m_nFilterIndex = m_pFileDialog->filterIndex() + 1;
  if (accepted && m_pFileDialog && !m_pFileDialog->selectedPaths().empty()) {
    TakeChosenPaths(m_pFileDialog->selectedPaths());
  } else if (m_bForcedOk && m_vecSelectedPaths.empty()) {
    int position = GetStartPosition();
    while (position != 0) m_vecSelectedPaths.push_back(NativePathOf(GetNextPathName(position)));
  }
  EndDialog(accepted ? IDOK : IDCANCEL);
}

BOOL CNvxDialogCustomFile::OnHelpInfo(const HELPINFO* info) {
  if (platform::ui::isKeyDown(VK_SHIFT)) m_bHelpState = TRUE;
  if (info && info->dwContextId && info->iContextType == HELPINFO_WINDOW && m_bHelpState)
    NvxGetHelpApp().ShowHelp(static_cast<DWORD>(info->dwContextId), HELP_CONTEXTPOPUP);
  else
    NvxGetHelpApp().ShowHelp(m_nIDHelp + HID_BASE_RESOURCE, HELP_CONTEXT);
  m_bHelpState = FALSE;
  return TRUE;
}

LRESULT CNvxDialogCustomFile::CHelpWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_DLGCUSTOMFILE_FILENAME_CHANGED) {
    // The names that changed are read again off the window's thread, and their rows alone
    // follow; the whole folder only where the watcher lost count.
    bool everything = false;
    std::vector<std::string> names = m_owner.m_watcher.TakeChanges(everything);
    if (!m_owner.m_pFileDialog) return 0;
    if (everything || names.empty()) m_owner.m_pFileDialog->listAgain();
    else m_owner.m_pFileDialog->listNamesAgain(std::move(names));
    return 0;
  }
  switch (message) {
    case WM_HELP:
      // The file dialog's own help: the request goes on, out of help mode.
      if (m_owner.m_bShowCommDlgContextHelp) {
        m_owner.m_bHelpState = FALSE;
        break;
      }
      return m_owner.OnHelpInfo(reinterpret_cast<const HELPINFO*>(lParam));
    case WM_NCLBUTTONDOWN: m_owner.m_bHelpState = wParam == static_cast<WPARAM>(HTHELP); break;
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        HELPINFO info;
        QWidget* focus = m_owner.focusWidget();
        info.hItemHandle = focus ? platform::ui::windowHandle(focus) : nullptr;
        info.iCtrlId = info.hItemHandle ? platform::ui::GetDlgCtrlID(info.hItemHandle) : 0;
        return WindowProc(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
