#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"

#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxCustomFileProxy.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/registry/Registry.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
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

// Qt's file dialog names its parts; these are the ones the dialog reaches.
const char kNameEditName[] = "fileNameEdit";
const char kFileTypeComboName[] = "fileTypeCombo";
const char kListViewName[] = "listView";
const char kTreeViewName[] = "treeView";

// "Texts|*.txt;*.log|" pairs as Qt's name filters: "Texts (*.txt *.log)".
QStringList nameFiltersOf(const CString& filter) {
  QStringList filters;
  for (const auto& [description, pattern] : NvxCustomFileFilterEntries(filter)) {
    QString patterns = text::fromGbk(pattern);
    patterns.replace(';', ' ');
    filters << text::fromGbk(description) + " (" + patterns + ")";
  }
  return filters;
}

CString quotedNames(const QStringList& names) {
  if (names.size() == 1) return text::toGbk(names.first());
  CString joined;
  for (const QString& name : names) {
    if (!joined.empty()) joined += ' ';
    joined += '"' + text::toGbk(name) + '"';
  }
  return joined;
}

}  // namespace

// Qt's dialog with its OK passing through the library dialog first and its end reported.
class CNvxDialogCustomFile::EmbeddedFileDialog : public QFileDialog {
 public:
  EmbeddedFileDialog(CNvxDialogCustomFile& owner, QWidget* parent) : QFileDialog(parent), m_owner(owner) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowFlags(Qt::Widget);
  }

  void accept() override {
    m_owner.OnOkClicked();
    if (!m_owner.CanAcceptOk()) return;
    QFileDialog::accept();
  }

  void done(int result) override {
    QFileDialog::done(result);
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

CString CNvxDialogCustomFile::DrivePathOf(const QString& nativePath) {
  const std::string drive = platform::fs::nativeToDrive(QDir::cleanPath(nativePath).toStdString());
  return drive.empty() ? CString() : text::toGbk(QString::fromStdString(drive));
}

QString CNvxDialogCustomFile::NativePathOf(const CString& drivePath) {
  return platform::text::fromFileName(platform::fs::nativeFromAnsi(drivePath));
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

void CNvxDialogCustomFile::UseAutomaticViewStyleSwitch(BOOL on) {
  m_bAutomaticViewSwitch = on;
  if (on) m_bDetailsAsDefault = FALSE;
}

void CNvxDialogCustomFile::DetailViewAsDefault(BOOL on) {
  m_bDetailsAsDefault = on;
  if (on) m_bAutomaticViewSwitch = FALSE;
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
  if (QPushButton* ok = FileDialogOkButton(); ok && !m_strOkText.empty()) ok->setText(text::fromGbk(m_strOkText));
  if (QPushButton* cancel = FileDialogCancelButton(); cancel && !m_strCancelText.empty())
    cancel->setText(text::fromGbk(m_strCancelText));
}

QLineEdit* CNvxDialogCustomFile::FileNameEdit() const {
  return m_pFileDialog ? m_pFileDialog->findChild<QLineEdit*>(kNameEditName) : nullptr;
}

QPushButton* CNvxDialogCustomFile::FileDialogOkButton() const {
  if (!m_pFileDialog) return nullptr;
  auto* box = m_pFileDialog->findChild<QDialogButtonBox*>();
  if (!box) return nullptr;
  for (QAbstractButton* button : box->buttons())
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(button);
  return nullptr;
}

QPushButton* CNvxDialogCustomFile::FileDialogCancelButton() const {
  auto* box = m_pFileDialog ? m_pFileDialog->findChild<QDialogButtonBox*>() : nullptr;
  return box ? box->button(QDialogButtonBox::Cancel) : nullptr;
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
  return NvxCustomFileNextPath(m_state.drive, m_state.folder, m_state.specification, position);
}

void CNvxDialogCustomFile::ForceOK() {
  m_bForcedOk = TRUE;
  if (m_pFileDialog) m_pFileDialog->reject();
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
  // Qt's dialog enables OK by its own rules; a refusal of ours wins, and a name the dialog
  // derived (an alias, a hidden extension) counts although the field shows another text.
  const bool wanted = m_bOkVerdict && (m_bQtWantsOk || DerivedNameShown());
  if (ok->isEnabled() == wanted) return;
  m_bSettingOk = TRUE;
  ok->setEnabled(wanted);
  m_bSettingOk = FALSE;
}

void CNvxDialogCustomFile::WatchOkButton() {
  if (QPushButton* ok = FileDialogOkButton()) {
    ok->installEventFilter(this);
    m_bQtWantsOk = ok->isEnabled();
  }
}

bool CNvxDialogCustomFile::DerivedNameShown() const {
  const CString& spec = m_state.specification;
  return !spec.empty() && spec == m_state.lastDerived && spec != FieldText();
}

void CNvxDialogCustomFile::EnableCancelBtnWindow(BOOL enable) {
  if (QPushButton* cancel = FileDialogCancelButton()) cancel->setEnabled(enable);
}

int CNvxDialogCustomFile::DoModal() {
  m_strSection = GetRuntimeClass()->m_lpszClassName;
  LoadPreviousPath();
  LoadCustomProperties(m_strSection);
  m_bForcedOk = FALSE;
  int result = CDialog::DoModal();
  if (result != IDOK && !m_bForcedOk) return IDCANCEL;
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
    start = DrivePathOf(QDir::currentPath());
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
    path = DrivePathOf(QDir::currentPath());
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
  auto* fileDialog = new EmbeddedFileDialog(*this, area);
  m_pFileDialog = fileDialog;
  // Qt's delete and rename remove and rename files for good: off.
  fileDialog->setOption(QFileDialog::ReadOnly, true);
  fileDialog->setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (m_bOpen) fileDialog->setFileMode(m_nMaxFiles > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  else fileDialog->setFileMode(QFileDialog::AnyFile);
  m_pProxy = new CNvxCustomFileProxy(*this);
  m_pProxy->setParent(fileDialog);
  m_pProxy->SetHideExtensions(m_bShellSettingsKnown && m_bHideExtensions);
  fileDialog->setProxyModel(m_pProxy);
  const QStringList filters = nameFiltersOf(m_strFilter);
  if (!filters.isEmpty()) {
    fileDialog->setNameFilters(filters);
    if (m_nFilterIndex >= 1 && m_nFilterIndex <= filters.size()) fileDialog->selectNameFilter(filters[m_nFilterIndex - 1]);
  }
  const QString folder = NativePathOf(m_state.drive + m_state.folder);
  if (!folder.isEmpty()) fileDialog->setDirectory(folder);
  if (!m_strOkText.empty()) fileDialog->setLabelText(QFileDialog::Accept, text::fromGbk(m_strOkText));
  if (!m_strCancelText.empty()) fileDialog->setLabelText(QFileDialog::Reject, text::fromGbk(m_strCancelText));
  layout->addWidget(fileDialog, 1);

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
  if (QPushButton* ok = FileDialogOkButton()) {
    SetControl(IDOK, ok);
    m_pOkButtonObject = ok;
    m_bQtWantsOk = ok->isEnabled();
    ok->installEventFilter(this);
  }
  if (QPushButton* cancel = FileDialogCancelButton()) SetControl(IDCANCEL, cancel);

  QObject::connect(fileDialog, &QFileDialog::directoryEntered, this, [this](const QString& path) { OnFolderChanged(path); });
  QObject::connect(fileDialog, &QFileDialog::filterSelected, this, [this, fileDialog](const QString& filter) {
    OnTypeChanged(static_cast<int>(fileDialog->nameFilters().indexOf(filter)) + 1);
  });
  if (QLineEdit* edit = FileNameEdit())
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& typed) { OnFieldChanged(typed); });
  if (auto* list = fileDialog->findChild<QListView*>(kListViewName); list && list->selectionModel())
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { OnSelectionChanged(); });
  if (auto* model = qobject_cast<QFileSystemModel*>(m_pProxy->sourceModel())) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
      if (m_bPostProcessingPending && QDir::cleanPath(path) == QDir::cleanPath(m_pFileDialog->directory().absolutePath()))
        OnPostTypeChange();
    });
  }
  for (const char* name : {kListViewName, kTreeViewName})
    if (auto* view = fileDialog->findChild<QAbstractItemView*>(name)) view->installEventFilter(this);
  // The folder's own changes (the file model watches it) call for a new look at the list.
  QObject::connect(m_pProxy, &QAbstractItemModel::rowsInserted, this, [this] { m_bPostProcessingPending = m_bOpen; });
  QObject::connect(m_pProxy, &QAbstractItemModel::rowsRemoved, this, [this] { m_bPostProcessingPending = m_bOpen; });
  // Qt's dialog starts in the view it was last left in.
  m_nViewStyle = fileDialog->viewMode() == QFileDialog::Detail ? eDetails : eList;
  OnFolderChanged(fileDialog->directory().absolutePath());
}

bool CNvxDialogCustomFile::OnInitDialog() {
  CDialog::OnInitDialog();
  return OnInitDialogCustomFile();
}

void CNvxDialogCustomFile::OnDestroy() {
  for (UINT i = 0; i < GetChildDialogCount(); ++i) {
    if (CDialog* child = ChildDialog(i, FALSE)) {
      child->hide();
      child->setParent(nullptr);
    }
  }
  CDialog::OnDestroy();
}

BOOL CNvxDialogCustomFile::OnInitDialogCustomFile() {
  if (auto* types = m_pFileDialog ? m_pFileDialog->findChild<QComboBox*>(kFileTypeComboName) : nullptr)
    if (types->count() < 2) types->setEnabled(false);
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
  QMetaObject::invokeMethod(
      this, [this] { OnPostInitDialog(); }, Qt::QueuedConnection);
  return TRUE;
}

bool CNvxDialogCustomFile::eventFilter(QObject* watched, QEvent* event) {
  // Qt's dialog enables OK by its own rules; the library's verdict keeps it off.
  if (event->type() == QEvent::EnabledChange && IsFileDialogOkButton(watched) && !m_bSettingOk) {
    auto* ok = static_cast<QPushButton*>(watched);
    m_bQtWantsOk = ok->isEnabled();
    ApplyOkState();
    if (!m_strOkText.empty() && ok->text() != text::fromGbk(m_strOkText)) ok->setText(text::fromGbk(m_strOkText));
  }
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && m_pFileDialog &&
      (watched == m_pFileDialog->findChild<QAbstractItemView*>(kListViewName) ||
       watched == m_pFileDialog->findChild<QAbstractItemView*>(kTreeViewName))) {
    // Qt's own delete (a shortcut of the dialog) would remove the file for good: the key
    // stays a key press of the list, which asks and trashes.
    event->accept();
    if (event->type() == QEvent::KeyPress) DeleteSelectedFiles();
    return true;
  }
  return CDialog::eventFilter(watched, event);
}

void CNvxDialogCustomFile::DeleteSelectedFiles() {
  auto* list = m_pFileDialog ? m_pFileDialog->findChild<QListView*>(kListViewName) : nullptr;
  if (!list || !list->selectionModel() || m_aliases.InUse()) return;
  std::vector<std::string> paths;
  for (const QModelIndex& row : list->selectionModel()->selectedRows()) {
    // The name space's path of the listed file is built from its own bytes: its GBK text
    // would name a twin spelt in GBK bytes.
    const QString path = m_pProxy->FilePathOf(row);
    const std::string shellPath =
        path.isEmpty() ? std::string() : platform::fs::nativeToDrive(text::toFileName(QDir::cleanPath(path)));
    if (!shellPath.empty()) paths.push_back(shellPath);
  }
  NvxShellDeleteItems(paths, TRUE, this);
}

void CNvxDialogCustomFile::OnFolderChanged(const QString& nativeFolder) {
  CString folder = DrivePathOf(nativeFolder);
  NvxEnsureTrailingBackslash(folder);
  CString title, extension;
  NvxSplitPath(folder, m_state.drive, m_state.folder, title, extension);
  if (!m_bOpen || !m_pProxy) return;
  m_pProxy->SetFolder(nativeFolder);
  if (m_bDetailsAsDefault || m_nViewStyle == eDetails) {
    m_bDetailsAsDefault = FALSE;
    ApplyViewStyle(eDetails);
  }
  m_bPostProcessingPending = TRUE;
}

void CNvxDialogCustomFile::OnTypeChanged(int filterIndex) {
  m_nFilterIndex = filterIndex;
  if (m_bOpen) m_bPostProcessingPending = TRUE;
}

void CNvxDialogCustomFile::OnSelectionChanged() {
  if (m_bPostProcessingPending) OnPostTypeChange();
  auto* list = m_pFileDialog ? m_pFileDialog->findChild<QListView*>(kListViewName) : nullptr;
  if (!list || !list->selectionModel()) return;
  QStringList names;
  QString first;
  for (const QModelIndex& row : list->selectionModel()->selectedRows()) {
    const QString path = m_pProxy->FilePathOf(row);
    if (path.isEmpty()) continue;
    if (first.isEmpty()) first = path;
    names << QFileInfo(path).fileName();
  }
  if (names.isEmpty()) return;
  CString folder = DrivePathOf(QFileInfo(first).absolutePath());
  NvxEnsureTrailingBackslash(folder);
  CString title, extension;
  NvxSplitPath(folder, m_state.drive, m_state.folder, title, extension);
  m_state.specification = quotedNames(names);
  m_state.lastDerived = m_state.specification;
  if (names.size() == 1) m_state.rememberedExtension = NvxCustomFileExtension(m_state.specification);
  m_strLastFieldText = FieldText();
  // The shell setting, still undetermined, shows in what the field made of the name.
  if (!m_bShellSettingsKnown && !m_state.rememberedExtension.empty() && names.size() == 1) {
    m_bShellSettingsKnown = TRUE;
    const CString& spec = m_state.specification;
    m_bHideExtensions = spec.rfind(m_strLastFieldText, 0) == 0 &&
                        spec.size() == m_strLastFieldText.size() + 1 + m_state.rememberedExtension.size();
  }
  m_bAliasResolved = m_aliases.InUse() && m_aliases.IsAlias(m_strLastFieldText);
  EnableOkButton();
}

void CNvxDialogCustomFile::OnFieldChanged(const QString& typed) {
  if (m_bSettingField) return;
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
  NvxCustomFileTakeTypedName(m_state, fieldText);
  const bool completes = !m_bShellSettingsKnown || (m_bHideExtensions && !m_state.specification.empty());
  if (completes && m_bOpen && !NvxFileFind(GetPathName()))
    NvxCustomFileCompleteHiddenExtension(m_state, m_vecFilterExtensions);
}

void CNvxDialogCustomFile::OnOkClicked() {
  const CString field = FieldText();
  const CString& spec = m_state.specification;
  // A name the dialog derived (an alias read back, a completed or hidden extension) goes
  // into the field, so the file dialog takes the actual file.
  if (!spec.empty() && spec != field && spec == m_state.lastDerived) SetFieldText(spec);
  if (m_bOpen) return;
  if (const std::optional<CString> completed = NvxCustomFileSaveName(m_state, m_vecFilterExtensions, m_nFilterIndex)) {
    m_state.specification = *completed;
    m_state.lastDerived = *completed;
    SetFieldText(*completed);
  }
}

void CNvxDialogCustomFile::OnFileDialogFinished(bool accepted) {
  if (m_pFileDialog && !m_pFileDialog->nameFilters().isEmpty())
    m_nFilterIndex = static_cast<int>(m_pFileDialog->nameFilters().indexOf(m_pFileDialog->selectedNameFilter())) + 1;
  if (accepted && m_pFileDialog) {
    const QStringList files = m_pFileDialog->selectedFiles();
    if (!files.isEmpty()) {
      CString folder = DrivePathOf(QFileInfo(files.first()).absolutePath());
      NvxEnsureTrailingBackslash(folder);
      CString title, extension;
      NvxSplitPath(folder, m_state.drive, m_state.folder, title, extension);
      QStringList names;
      for (const QString& file : files) names << QFileInfo(file).fileName();
      m_state.specification = quotedNames(names);
    }
  }
  EndDialog(accepted ? IDOK : IDCANCEL);
}

void CNvxDialogCustomFile::OnAliasesChanged() {
  if (!m_pFileDialog) return;
  const bool aliases = m_aliases.InUse();
  for (const char* name : {kListViewName, kTreeViewName}) {
    if (auto* view = m_pFileDialog->findChild<QAbstractItemView*>(name)) {
      view->setContextMenuPolicy(aliases ? Qt::NoContextMenu : Qt::CustomContextMenu);
      view->setAcceptDrops(false);
    }
  }
}

void CNvxDialogCustomFile::ApplyViewStyle(int style) {
  if (!m_pFileDialog) return;
  m_pFileDialog->setViewMode(style == eDetails ? QFileDialog::Detail : QFileDialog::List);
  m_nViewStyle = style;
  if (style == eDetails)
    if (auto* tree = m_pFileDialog->findChild<QTreeView*>(kTreeViewName)) tree->resizeColumnToContents(0);
}

void CNvxDialogCustomFile::OnPostTypeChange() {
  m_bPostProcessingPending = FALSE;
  if (!m_pFileDialog || !m_pProxy || !m_bAutomaticViewSwitch) return;
  auto* list = m_pFileDialog->findChild<QListView*>(kListViewName);
  if (!list) return;
  const QModelIndex root = list->rootIndex();
  const int rows = m_pProxy->rowCount(root);
  if (rows == 0) return;
  bool folders = false;
  for (int row = 0; row < rows && !folders; ++row) folders = m_pProxy->IsFolder(m_pProxy->index(row, 0, root));
  const int wanted = folders ? eList : eDetails;
  if (wanted != m_nViewStyle) ApplyViewStyle(wanted);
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
