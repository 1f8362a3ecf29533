#include "software-upload/application/sheets/TransferFileDialog.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/StoredPath.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/Window.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/application/windows/FileSearchWnd.h"
#include "software-upload/application/windows/HelpTopic.h"
#include "software-upload/engine/SerialInstrumentCheck.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace fenlo {

namespace {

constexpr unsigned kCaption = 61364;
constexpr unsigned kFolderHoldsMark = 61402;
// A folder whose drive form would name another one, with the reason.
constexpr unsigned kFolderRefused = 61412;
// A file of a package whose name could name two files, with the reason.
constexpr unsigned kPackageFileRefused = 61413;
// A folder list entry's name as the disk holds it, a package line's own bytes (QByteArray).
constexpr int kNameRole = Qt::UserRole;

// The folder's subfolders by their bytes, sorted as they read without regard to case.
std::vector<std::string> subfolders(const std::filesystem::path& folder, std::unordered_set<std::string>& spellings) {
  std::vector<std::pair<QString, std::string>> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!it->is_directory(kind)) continue;
    const std::string name = it->path().filename().native();
    spellings.insert(name);
    names.emplace_back(platform::text::shownFileName(name), name);
  }
  // Sorted as they read; of two that read alike the UTF-8 name comes before its GBK twin.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    if (const int order = a.first.compare(b.first, Qt::CaseInsensitive); order != 0) return order < 0;
    const bool aUtf8 = a.first.toStdString() == a.second, bUtf8 = b.first.toStdString() == b.second;
    return aUtf8 != bUtf8 ? aUtf8 : a.second < b.second;
  });
  std::vector<std::string> sorted;
  for (auto& [shown, name] : names) sorted.push_back(std::move(name));
  return sorted;
}

// A folder list entry: the name as it reads (a name in GBK bytes beside its UTF-8 twin marked
// "(GBK)"), its bytes beside it.
void addFolderEntry(QListWidget& list, const std::string& name, const std::unordered_set<std::string>& spellings = {}) {
  auto* item = new QListWidgetItem(
      platform::text::shownFileNameBeside(name, [&spellings](const std::string& n) { return spellings.count(n) != 0; }),
      &list);
  item->setData(kNameRole, QByteArray::fromStdString(name));
}

}  // namespace

CTransferFileDialog::CTransferFileDialog(CFenloCurrentFolder& folder, std::string profileFile, InstrumentLink link,
                                         QWidget* parent)
    : CDialogEx(kTemplate, parent), folder_(folder), profileFile_(std::move(profileFile)), link_(link) {
  initialising_ = true;
  const std::string last =
      platform::profile::getString(profileFile_, kLastDirectorySection, kLastDirectoryKey, "None").substr(0, 254);
  if (last != "None") {
    // Kept through the one codec of stored paths: the folder comes back as the disk holds it
    // (a folder named in GBK bytes beside its UTF-8 twin included); one that is gone is ignored.
    if (const std::optional<std::filesystem::path> folder = platform::fs::pathFromStoredText(last)) folder_.Change(*folder);
  }
}

CTransferFileDialog::~CTransferFileDialog() = default;

void CTransferFileDialog::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  grid->addWidget(new QLabel(QStringLiteral("目录："), TemplateArea()), 0, 0);
  folderText_ = new QLabel(TemplateArea());
  grid->addWidget(folderText_, 0, 1);
  folderList_ = new QListWidget(TemplateArea());
  grid->addWidget(folderList_, 1, 0, 1, 2);
  auto* driveLabel = new QLabel(QStringLiteral("盘："), TemplateArea());
  grid->addWidget(driveLabel, 2, 0, 1, 2);
  driveList_ = new QComboBox(TemplateArea());
  grid->addWidget(driveList_, 3, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("上传组件"), TemplateArea()), 4, 0, 1, 2);
  packageList_ = new QListWidget(TemplateArea());
  packageList_->setSortingEnabled(true);
  packageList_->setSelectionMode(QAbstractItemView::MultiSelection);
  grid->addWidget(packageList_, 5, 0, 1, 2);
  uploadLabel_ = new QLabel(QStringLiteral("上载文件："), TemplateArea());
  grid->addWidget(uploadLabel_, 4, 2);
  uploadListBox_ = new QListWidget(TemplateArea());
  grid->addWidget(uploadListBox_, 5, 2);
  fileList_ = new QListWidget(TemplateArea());
  fileList_->setSortingEnabled(true);
  fileList_->hide();
  fileList_->setEnabled(false);
  grid->addWidget(fileList_, 1, 2);
  SetControl(kFolderText, folderText_);
  SetControl(kFolderList, folderList_);
  SetControl(kDriveLabel, driveLabel);
  SetControl(kDriveList, driveList_);
  SetControl(kPackageList, packageList_);
  SetControl(kUploadLabel, uploadLabel_);
  SetControl(kUploadList, uploadListBox_);
  SetControl(kFileList, fileList_);
  OkButton()->setText(QStringLiteral("传输"));
  CancelButton()->setText(QStringLiteral("取消"));
  OkButton()->setDefault(true);

  connect(packageList_, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangePackages(); });
  connect(packageList_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(folderList_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenFolderEntry(item->data(kNameRole).toByteArray().toStdString()); });
  connect(driveList_, &QComboBox::activated, this, [this](int index) { ChooseDrive(driveList_->itemText(index)); });
}

int CTransferFileDialog::DoModal() {
  closedWithTransfer_ = false;
  initialising_ = true;
  currentFolder_ = folder_.DisplayText();
  // A refused check, a failed connection or one the user cancelled ends the command before
  // the dialog's window shows: nothing scanned, nothing saved, nothing more said.
  if (!ConnectToInstrument()) {
    selection_ = currentFolder_;
    return platform::ui::IDCANCEL;
  }
  const int result = CDialogEx::DoModal();
  if (result == platform::ui::IDOK && closedWithTransfer_ && startUpload_) {
    QTimer::singleShot(0, QCoreApplication::instance(), startUpload_);
  }
  return result;
}

// The serial check wakes the instrument and an instrument that does not answer keeps the
// connection waiting for the library's time-out: the wait box shows at once, for both, and its
// Cancel and Escape end the wait. A refused check or the user's Cancel ends the command; a
// connection that failed (the engine said why) does not: the connection is only opened and
// closed again here, whatever it gave.
bool CTransferFileDialog::ConnectToInstrument() {
  upload::CUploadEngine engine(link_.family, false);
  engine.SetUploadParameters(link_.port, link_.baudRate, link_.family, std::string());
  bool checkRefused = false;
  connectBehindWaitBox(
      *this, engine,
      [&engine] {
        engine.Disconnect();
        return 0;
      },
      [&checkRefused] {
        checkRefused = upload::CheckSerialInstrument() == 0;
        return !checkRefused;
      });
  return !checkRefused && engine.IsRunning();
}

bool CTransferFileDialog::OnInitDialog() {
  CDialogEx::OnInitDialog();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // F1: the dialog's own help topic.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [] { showHelpTopic(kTemplate); });
  closedWithTransfer_ = false;
  currentFolder_ = folder_.DisplayText();
  FillFolderAndDriveLists();
  ScanFolder();
  FillPackageList();
  uploadListBox_->hide();
  uploadListBox_->setEnabled(false);
  uploadLabel_->hide();
  uploadLabel_->setEnabled(false);
  EnableTransfer(false);
  initialising_ = false;
  setWindowTitle(QString::fromStdString(upload::textUtf8(kCaption)));
  return true;
}

void CTransferFileDialog::FillFolderAndDriveLists() {
  const auto folder = folder_.Get();
  // The folder as the user reads it: a part in GBK bytes beside its UTF-8 twin marked "(GBK)",
  // a drive root as its letter and colon.
  std::string shown = folder ? platform::fs::shownPathMarked(*folder) : std::string();
  if (shown.size() == 3 && shown.compare(1, 2, ":\\") == 0) shown.pop_back();
  folderText_->setText(shown.empty() ? platform::text::shownFileName(currentFolder_) : QString::fromStdString(shown));
  folderList_->clear();
  driveList_->clear();
  if (folder) {
    if (folder->has_parent_path() && folder->parent_path() != *folder) addFolderEntry(*folderList_, "..");
    std::unordered_set<std::string> spellings;
    for (const std::string& name : subfolders(*folder, spellings)) addFolderEntry(*folderList_, name, spellings);
  }
  int current = -1;
  for (const platform::fs::Drive& drive : platform::fs::drives()) {
    const QString name = QString(QChar(drive.letter)) + QLatin1Char(':');
    if (currentFolder_.size() >= 2 && currentFolder_[0] == drive.letter && currentFolder_[1] == ':')
      current = driveList_->count();
    driveList_->addItem(name);
  }
  if (current >= 0) driveList_->setCurrentIndex(current);
}

void CTransferFileDialog::ScanFolder() {
  upload::WaitCursor wait;
  // While the dialog initialises the search window belongs to the main window.
  CFileSearchWnd search;
  search.Create(initialising_ ? nullptr : platform::ui::windowHandle(this));
  fileList_->clear();
  const auto folder = folder_.Get();
  std::vector<std::string> names;
  if (folder) {
    names = upload::SortedFileNames(*folder);
    for (const std::string& name : names) fileList_->addItem(platform::text::shownFileName(name));
  }
  if (QProgressBar* bar = search.SearchBar()) bar->setRange(0, static_cast<int>(names.size()));
  const auto onFile = [&search](const std::string& name) {
    search.SetDlgItemText(CFileSearchWnd::IDC_FILE_NAME, platform::text::shownFileName(name));
    if (QProgressBar* bar = search.SearchBar()) bar->setValue(bar->value() + 1);
  };
  packages_ = folder ? upload::ScanSensorPackages(*folder, names, onFile) : upload::SensorPackages();
  havePackages_ = true;
  search.hide();
}

void CTransferFileDialog::FillPackageList() {
  packageList_->blockSignals(true);
  packageList_->clear();
  toldPackages_.clear();  // a package of the new list is chosen anew
  for (const auto& package : packages_) {
    const std::string line = upload::PackageLine(*package);
    auto* item = new QListWidgetItem(QString::fromStdString(upload::ShownHeaderText(line)), packageList_);
    item->setData(kNameRole, QByteArray::fromStdString(line));
    package->displayLine = line;
  }
  packageList_->blockSignals(false);
  EnableTransfer(false);
}

const upload::CUploadComponent* CTransferFileDialog::FindPackageByLine(const std::string& line) const {
  for (const auto& package : packages_)
    if (package->displayLine == line) return package.get();
  return nullptr;
}

std::vector<std::string> CTransferFileDialog::AddPackageFiles(const upload::CUploadComponent& package) {
  const std::optional<std::filesystem::path> folder = folder_.Get();
  if (!folder) return {};
  return upload::AddPackageFiles(package, *folder, uploadList_);
}

void CTransferFileDialog::OnSelChangePackages() {
  uploadList_.clear();
  uploadListBox_->clear();
  std::vector<int> rows;
  for (const QListWidgetItem* item : packageList_->selectedItems()) rows.push_back(packageList_->row(item));
  if (rows.empty()) {
    toldPackages_.clear();
    EnableTransfer(false);
    return;
  }
  std::sort(rows.begin(), rows.end());
  std::string refused;
  std::set<std::string> told;
  for (int row : rows) {
    const std::string line = packageList_->item(row)->data(kNameRole).toByteArray().toStdString();
    const auto* package = FindPackageByLine(line);
    if (!package) continue;
    const std::vector<std::string> reasons = AddPackageFiles(*package);
    if (reasons.empty()) continue;
    told.insert(line);
    if (toldPackages_.count(line) != 0) continue;
    for (const std::string& reason : reasons) refused += platform::ui::shownReason(reason) + "\n";
  }
  toldPackages_ = std::move(told);
  for (const std::string& name : uploadList_) uploadListBox_->addItem(platform::text::shownFileName(name));
  // A file a package names by a text that could mean two files is not sent: the user hears why.
  if (!refused.empty())
    upload::ask(upload::formatUtf8(kPackageFileRefused, refused), platform::prompt::Icon::Warning, kPackageFileRefused);
  // Transfer sends the upload list: with nothing in it there is nothing to send.
  EnableTransfer(!uploadList_.empty());
}

void CTransferFileDialog::OpenFolderEntry(const std::string& name) {
  const auto folder = folder_.Get();
  if (!folder) return;
  const std::filesystem::path target = name == ".." ? folder->parent_path() : *folder / name;
  if (folder_.Change(target)) OnFolderChanged();
}

void CTransferFileDialog::ChooseDrive(const QString& drive) {
  const std::optional<platform::fs::Drive> mapped =
      drive.isEmpty() ? std::nullopt : platform::fs::drive(static_cast<char>(drive.front().toLatin1()));
  if (mapped && folder_.Change(mapped->folder)) OnFolderChanged();
}

void CTransferFileDialog::OnFolderChanged() {
  if (initialising_) return;
  const std::string text = folder_.DisplayText();
  if (text.empty()) return;
  currentFolder_ = text;
  DeletePackages();
  ScanFolder();
  uploadList_.clear();
  uploadListBox_->clear();
  FillPackageList();
  FillFolderAndDriveLists();
}

bool CTransferFileDialog::FocusOnDriveList() const { return driveList_ != nullptr && driveList_->hasFocus(); }

void CTransferFileDialog::OnOK() {
  if (FocusOnDriveList()) {
    focusNextChild();
    return;
  }
  if (!OkButton()->isEnabled()) return;
  // The selection cannot hold a folder whose name has the separator of its names.
  if (currentFolder_.find('>') != std::string::npos) {
    upload::ask(upload::formatUtf8(kFolderHoldsMark, currentFolder_), platform::prompt::Icon::Warning, kFolderHoldsMark);
    return;
  }
  // The selection names the folder by its drive form, which the upload finds again: a folder
  // that form would not lead back to (x\y beside x/y) is refused with why.
  const std::optional<std::filesystem::path> folder = folder_.Get();
  std::string refusal;
  const std::string found = upload::NativeUploadPath(currentFolder_, &refusal);
  if (!folder || found != folder->string()) {
    if (!found.empty() || refusal.empty())
      refusal = platform::fs::shownPath(folder.value_or(std::filesystem::path(currentFolder_))) +
                ": it could name either of two files (a name holding a backslash, or names differing only in case)";
    upload::ask(upload::formatUtf8(kFolderRefused, platform::ui::shownReason(refusal)), platform::prompt::Icon::Warning, kFolderRefused);
    return;
  }
  SaveLastFolder();
  closedWithTransfer_ = true;
  DeletePackages();
  EndDialog(platform::ui::IDOK);
}

void CTransferFileDialog::OnCancel() {
  if (FocusOnDriveList()) {
    focusPreviousChild();
    return;
  }
  SaveLastFolder();
  EndDialog(platform::ui::IDCANCEL);
  closedWithTransfer_ = false;
  DeletePackages();
}

void CTransferFileDialog::OnDestroy() {
  selection_ = upload::SelectionString(currentFolder_, uploadList_);
  const std::optional<std::filesystem::path> folder = folder_.Get();
  selectionDiskPaths_ = folder ? upload::SelectionDiskPaths(currentFolder_, *folder, uploadList_) : upload::UploadDiskPaths();
  CDialogEx::OnDestroy();
}

void CTransferFileDialog::DeletePackages() {
  packages_.clear();
  havePackages_ = false;
}

void CTransferFileDialog::SaveLastFolder() {
  const std::optional<std::filesystem::path> folder = folder_.Get();
  if (!folder) return;
  // Through the one codec of stored paths, so it reads back as exactly this folder.
  platform::profile::writeString(profileFile_, kLastDirectorySection, kLastDirectoryKey,
                                 platform::fs::storedDrivePathText(*folder));
}

bool CTransferFileDialog::TransferEnabled() const { return OkButton()->isEnabled(); }

void CTransferFileDialog::EnableTransfer(bool enabled) { OkButton()->setEnabled(enabled); }

}  // namespace fenlo
