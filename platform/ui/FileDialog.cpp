#include "platform/ui/FileDialog.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/Wildcard.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FileDialogListing.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/Window.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace platform::ui {

namespace {

// How often the window's thread looks whether the worker's listing has arrived.
constexpr int kPollMs = 10;

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string bytesOf(const QListWidgetItem* item) { return item->data(kNameRole).toByteArray().toStdString(); }

bool readableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

bool isFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool existsAt(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The patterns "*.a *.b" or "*.a;*.b" as names.
std::vector<std::string> splitPatterns(const QString& list) {
  std::vector<std::string> patterns;
  for (const QString& pattern : list.split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts))
    patterns.push_back(text::toFileName(pattern));
  return patterns;
}

// The patterns of a filter "Name (*.a *.b)" or "Name (*.a;*.b)"; none: every name.
std::vector<std::string> patternsOf(const QString& filter) {
  const int open = filter.lastIndexOf(QLatin1Char('('));
  const int close = filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return {};
  return splitPatterns(filter.mid(open + 1, close - open - 1));
}

// The patterns of the type box's entry: those it was given apart from its text, else those in
// its text.
std::vector<std::string> patternsOfEntry(const QComboBox& types, int index) {
  const QVariant given = types.itemData(index);
  return given.isValid() ? splitPatterns(given.toString()) : patternsOf(types.itemText(index));
}

bool matchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  if (patterns.empty()) return true;
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return pattern == "*" || fs::matchWildcard(pattern, name);
  });
}

// The quoted names of a text ("a.frt" "b.frt"), or the text as one name.
QStringList namesOf(const QString& typed) {
  if (!typed.startsWith(QLatin1Char('"'))) return {typed};
  QStringList names;
  for (const QString& part : typed.split(QLatin1Char('"'), Qt::SkipEmptyParts))
    if (!part.trimmed().isEmpty()) names << part;
  return names;
}

// The extension of a filter of one pattern "*.ext" (no wildcard in ext).
std::optional<std::string> suffixOfFilter(const std::vector<std::string>& patterns) {
  if (patterns.size() != 1 || patterns.front().rfind("*.", 0) != 0) return std::nullopt;
  const std::string suffix = patterns.front().substr(2);
  if (suffix.empty() || fs::hasWildcard(suffix)) return std::nullopt;
  return suffix;
}

// Puts entries in the order the list shows them (folders first, then by the names shown,
// letters of either case together) and their shown names, in the same order, in shown: a GBK
// name beside its UTF-8 twin told apart. Runs on the worker, once for each listing.
void shownInOrder(std::vector<fs::FolderEntry>& entries, std::vector<QString>& shown) {
  std::unordered_set<std::string> names;
  names.reserve(entries.size());
  for (const fs::FolderEntry& entry : entries) names.insert(entry.name);
  const auto spelt = [&names](const std::string& name) { return names.count(name) != 0; };
  std::vector<std::pair<QString, fs::FolderEntry>> rows;
  rows.reserve(entries.size());
  for (fs::FolderEntry& entry : entries)
    rows.emplace_back(text::shownFileNameBeside(entry.name, spelt), std::move(entry));
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return listedBefore(a.second.folder, a.first, b.second.folder, b.first); });
  entries.clear();
  shown.clear();
  shown.reserve(rows.size());
  for (auto& [name, entry] : rows) {
    shown.push_back(std::move(name));
    entries.push_back(std::move(entry));
  }
}

// The text a row's name is edited from: a name the list shows as the dialog listed it, as
// its characters (without the "(GBK)" beside a twin); a row the program retitled (an
// extension hidden), as it reads.
QString editedText(const QListWidgetItem* item) {
  const std::string bytes = bytesOf(item);
  const bool listedAsItReads = item->text() == text::shownFileName(bytes) ||
                               item->text() == text::shownFileNameBeside(bytes, [](const std::string&) { return true; });
  return listedAsItReads ? text::editedFileName(bytes) : item->text();
}

bool hasExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

}  // namespace

std::string extensionOfFilter(const QString& filter) { return suffixOfFilter(patternsOf(filter)).value_or(""); }

std::string FileDialog::typeExtension(int index) const {
  return suffixOfFilter(patternsOfEntry(*type_, index)).value_or("");
}

FileDialog::FileDialog(QWidget* parent, Mode mode, const QString& caption) : QDialog(parent), mode_(mode) {
  setWindowTitle(!caption.isEmpty()                ? caption
                 : mode == Mode::Save              ? texts::saveAsCaption()
                 : mode == Mode::Folder            ? texts::chooseFolderCaption()
                                                   : texts::openCaption());
  auto* grid = new QGridLayout(this);
  auto* lookInLabel = new QLabel(texts::lookIn(), this);
  lookIn_ = new QComboBox(this);
  lookIn_->setObjectName(QStringLiteral("lookInCombo"));
  lookInLabel->setBuddy(lookIn_);
  auto* up = new QToolButton(this);
  up->setObjectName(QStringLiteral("toParentButton"));
  up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up->setToolTip(texts::upOneLevel());
  grid->addWidget(lookInLabel, 0, 0);
  grid->addWidget(lookIn_, 0, 1);
  grid->addWidget(up, 0, 2);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("listView"));
  keepRowKeysFirst(list_);
  grid->addWidget(list_, 1, 0, 1, 3);
  makeDetails();
  grid->addWidget(details_, 1, 0, 1, 3);

  auto* nameLabel = new QLabel(this);
  nameLabel_ = nameLabel;
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("fileNameEdit"));
  nameLabel->setBuddy(name_);
  accept_ = new QPushButton(this);
  accept_->setDefault(true);
  grid->addWidget(nameLabel, 2, 0);
  grid->addWidget(name_, 2, 1);
  grid->addWidget(accept_, 2, 2);

  auto* typeLabel = new QLabel(texts::fileTypeLabel(), this);
  typeLabel_ = typeLabel;
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("fileTypeCombo"));
  typeLabel->setBuddy(type_);
  cancel_ = new QPushButton(qs(texts::cancel()), this);
  cancel_->setAutoDefault(false);
  grid->addWidget(typeLabel, 3, 0);
  grid->addWidget(type_, 3, 1);
  grid->addWidget(cancel_, 3, 2);
  setMode(mode);

  custom_ = new QWidget(this);
  grid->addWidget(custom_, 4, 0, 1, 3);

  poll_ = new QTimer(this);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, [this] { pollListing(); });
  fill_ = new QTimer(this);
  fill_->setInterval(0);
  connect(fill_, &QTimer::timeout, this, [this] { addNextRows(); });
  connect(accept_, &QPushButton::clicked, this, &FileDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &FileDialog::reject);
  connect(up, &QToolButton::clicked, this, [this] {
    if (folder_.has_relative_path()) setFolder(folder_.parent_path());
  });
  connect(lookIn_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    setFolder(lookIn_->itemData(index).toByteArray().toStdString());
  });
  connect(type_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    patterns_ = patternsOfEntry(*type_, index);
    typedPattern_.clear();
    fillList();
    nameFollowsType();
    emit filterChosen(index);
  });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { activate(item); });
  // An edit in place (F2, the dialog's own key) ends once the editor closes, its text
  // committed (Enter, a click in the list) or not (Escape, Alt, the focus gone elsewhere).
  labels_ = new LabelEditor(list_, {.f2 = false, .clickOnCurrent = false});
  connect(list_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { finishRename(); });
  resize(640, 420);
  setFilters({});
  setFolder(startFolder({}));
  name_->setFocus();
}

FileDialog::~FileDialog() = default;

std::string FileDialog::itemBytes(const QListWidgetItem* item) { return bytesOf(item); }

bool FileDialog::itemIsFolder(const QListWidgetItem* item) { return item->data(kFolderRole).toBool(); }

std::optional<fs::FileIdentity> FileDialog::itemIdentity(const QListWidgetItem* item) {
  const auto inode = item->data(kInodeRole).toULongLong();
  if (inode == 0) return std::nullopt;
  return fs::FileIdentity{item->data(kDeviceRole).toULongLong(), inode};
}

fs::DiskFile FileDialog::itemFile(const QListWidgetItem* item) const {
  return fs::DiskFile(folder_ / bytesOf(item), itemIdentity(item));
}

namespace {

std::atomic<std::size_t> listedTextReadCount{0};

}  // namespace

QString FileDialog::itemListedText(const QListWidgetItem* item) {
  ++listedTextReadCount;
  return item->data(kListedTextRole).toString();
}

std::size_t FileDialog::listedTextReads() { return listedTextReadCount; }

void FileDialog::setMode(Mode mode) {
  mode_ = mode;
  const QAbstractItemView::SelectionMode rows =
      mode == Mode::OpenMany ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  list_->setSelectionMode(rows);
  details_->setSelectionMode(rows);
  nameLabel_->setText(mode == Mode::Folder ? texts::folderNameLabel() : texts::fileNameLabel());
  accept_->setText(mode == Mode::Save     ? texts::saveButton()
                   : mode == Mode::Folder ? texts::chooseFolderButton()
                                          : texts::openButton());
  typeLabel_->setVisible(mode != Mode::Folder);
  type_->setVisible(mode != Mode::Folder);
}

std::filesystem::path startFolder(const std::filesystem::path& preferred) {
  if (readableFolder(preferred)) return preferred;
  const std::filesystem::path documents =
      text::toFileName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  if (readableFolder(documents)) return documents;
  const char* home = std::getenv("HOME");
  return home != nullptr && readableFolder(home) ? std::filesystem::path(home) : std::filesystem::path("/");
}

void FileDialog::setFolder(const std::filesystem::path& folder) {
  folder_ = startFolder(folder.lexically_normal());
  if (folder_.has_relative_path() && !folder_.has_filename()) folder_ = folder_.parent_path();
  fillLookIn();
  leaveRows();
  emit folderEntered();
  readFolder();
}

void FileDialog::setFileName(const std::filesystem::path& name) {
  if (name.has_parent_path()) setFolder(name.parent_path());
  const std::string bytes = name.filename().string();
  const QString shown = text::shownFileName(bytes);
  name_->setText(shown);
  offered_ = {{shown, bytes}};
  offeredIdentities_ = {std::nullopt};
  if (fs::hasWildcard(bytes) && !existsAt(folder_ / bytes)) {
    typedPattern_ = bytes;
    fillList();
    return;
  }
  saveName_ = offered_.front();
  saveIdentity_.reset();
  nameFollowsType();
}

void FileDialog::setFilters(const QStringList& filters, int selected) {
  filters_ = filters;
  type_->clear();
  type_->addItems(filters.isEmpty() ? QStringList{texts::allFiles()} : filters);
  type_->setCurrentIndex(std::clamp(selected, 0, std::max(0, static_cast<int>(filters.size()) - 1)));
  patterns_ = patternsOfEntry(*type_, type_->currentIndex());
  fillList();
}

void FileDialog::setDescribedFilters(const std::vector<std::pair<QString, QString>>& filters, int selected) {
  if (filters.empty()) return setFilters({}, selected);
  filters_.clear();
  type_->clear();
  for (const auto& [description, patterns] : filters) {
    filters_ << description;
    type_->addItem(description, patterns);
  }
  type_->setCurrentIndex(std::clamp(selected, 0, static_cast<int>(filters.size()) - 1));
  patterns_ = patternsOfEntry(*type_, type_->currentIndex());
  fillList();
  nameFollowsType();
}

int FileDialog::filterIndex() const { return type_->currentIndex(); }

void FileDialog::setAcceptText(const QString& text) { accept_->setText(text); }

void FileDialog::setCancelText(const QString& text) { cancel_->setText(text); }

void FileDialog::leaveRows() {
  fill_->stop();
  rowsToAdd_.clear();
  list_->clear();
}

namespace {

FileDialog::WorkerStart& workerStart() {
  static FileDialog::WorkerStart start;
  return start;
}

void startWorker(std::function<void()> work) {
  if (workerStart()) return workerStart()(std::move(work));
  std::thread(std::move(work)).detach();
}

}  // namespace

void FileDialog::setWorkerStart(WorkerStart start) { workerStart() = std::move(start); }

void FileDialog::listAgain() {
  // Changes that come while the folder is read, or its rows are put into the list, are read
  // by one more listing after it.
  if (!listed()) {
    listAgainAfter_ = true;
    return;
  }
  readFolder();
}

void FileDialog::readFolder() {
  listAgainAfter_ = false;
  namesAgainAfter_.clear();
  auto listing = std::make_shared<Listing>();
  listing->folder = folder_;
  pending_ = listing;
  startWorker([listing] {
    std::optional<std::vector<fs::FolderEntry>> entries = fs::listFolder(listing->folder, fs::Links::Followed);
    std::vector<QString> shown;
    std::unordered_map<std::string, EntryFacts> facts;
    if (entries) {
      shownInOrder(*entries, shown);
      for (const fs::FolderEntry& entry : *entries) facts.emplace(entry.name, factsOf(listing->folder / entry.name));
    }
    const std::lock_guard<std::mutex> lock(listing->mutex);
    listing->entries = std::move(entries);
    listing->shown = std::move(shown);
    listing->facts = std::move(facts);
    listing->finished = true;
  });
  poll_->start();
}

void FileDialog::listNamesAgain(std::vector<std::string> names) {
  const bool allAscii = std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
  if (!allAscii || renaming_ != nullptr) return listAgain();
  // Names that change while the folder or other names are read, or the rows are put in, are
  // read once that ends.
  if (!listed()) {
    namesAgainAfter_.insert(namesAgainAfter_.end(), names.begin(), names.end());
    return;
  }
  if (!shown_ || !shown_->entries || shown_->folder != folder_) return listAgain();
  readNames(std::move(names));
}

void FileDialog::readWhatChangedMeanwhile() {
  if (listAgainAfter_) return listAgain();
  if (!namesAgainAfter_.empty()) listNamesAgain(std::exchange(namesAgainAfter_, {}));
}

void FileDialog::readNames(std::vector<std::string> names) {
  auto listing = std::make_shared<Listing>();
  listing->folder = folder_;
  listing->names = std::move(names);
  pending_ = listing;
  startWorker([listing] {
    std::vector<std::optional<fs::FolderEntry>> named;
    std::unordered_map<std::string, EntryFacts> facts;
    for (const std::string& name : listing->names) {
      named.push_back(fs::folderEntryOf(listing->folder, name, fs::Links::Followed));
      if (named.back()) facts.emplace(name, factsOf(listing->folder / name));
    }
    const std::lock_guard<std::mutex> lock(listing->mutex);
    listing->named = std::move(named);
    listing->facts = std::move(facts);
    listing->finished = true;
  });
  poll_->start();
}

void FileDialog::pollListing() {
  if (!pending_) return poll_->stop();
  {
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    if (!pending_->finished) return;
  }
  std::shared_ptr<Listing> arrived = std::move(pending_);
  pending_.reset();
  poll_->stop();
  if (!arrived->names.empty()) {
    // A name changed while it was read, or the folder left meanwhile: read the whole folder.
    if (renaming_ != nullptr || !shown_ || arrived->folder != shown_->folder) return listAgain();
    mergeNames(*arrived);
    return readWhatChangedMeanwhile();
  }
  shown_ = std::move(arrived);
  // A folder removed while it was listed: the nearest folder above it that can be read is
  // shown instead, not an empty list of a folder that is gone.
  std::filesystem::path above = shown_->folder;
  while (above.has_relative_path() && !readableFolder(above)) above = above.parent_path();
  if (above != shown_->folder) return setFolder(above);
  listingArriving_ = true;
  fillList();
}

void FileDialog::fillList() {
  // A fill under way is begun again with the rows chosen now.
  if (!rowsToAdd_.empty()) {
    fill_->stop();
    rowsToAdd_.clear();
    list_->clear();
  }
  if (!shown_ || !shown_->entries) {
    list_->clear();
    return rowsComplete();
  }
  std::vector<std::size_t> rows = rowsToShow();
  fileIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
  folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
  if (list_->count() != 0) {
    refreshRows(rows);
    return rowsComplete();
  }
  addRows(std::move(rows));
}

void FileDialog::rowsComplete() {
  refreshDetails();
  emit rowsFilled();
  if (std::exchange(listingArriving_, false)) {
    emit listingShown();
    chooseRenamedRow();
  }
  readWhatChangedMeanwhile();
}

bool FileDialog::showsEntry(const fs::FolderEntry& entry, const std::vector<std::string>& patterns) const {
  if (entry.hidden) return false;
  return entry.folder || (mode_ != Mode::Folder && matchesAny(patterns, entry.name));
}

std::vector<std::string> FileDialog::rowPatterns() const {
  return typedPattern_.empty() ? patterns_ : std::vector{typedPattern_};
}

std::vector<std::size_t> FileDialog::rowsToShow() const {
  const std::vector<fs::FolderEntry>& entries = *shown_->entries;
  const std::vector<std::string> patterns = rowPatterns();
  std::vector<std::size_t> rows;
  for (std::size_t index = 0; index < entries.size(); ++index)
    if (showsEntry(entries[index], patterns)) rows.push_back(index);
  return rows;
}

void FileDialog::fillLookIn() {
  lookIn_->clear();
  for (std::filesystem::path at = folder_;; at = at.parent_path()) {
    // A folder in GBK bytes beside its UTF-8 twin reads with the twin's mark.
    lookIn_->addItem(style()->standardIcon(QStyle::SP_DirIcon), QString::fromStdString(fs::shownPathMarked(at)),
                     QByteArray::fromStdString(at.string()));
    if (!at.has_relative_path()) break;
  }
  lookIn_->setCurrentIndex(0);
}

void FileDialog::onSelectionChanged() {
  // One pass over the rows chosen; the program reads them from chosenRows().
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  std::vector<std::pair<QString, std::string>> chosen;
  std::vector<std::optional<fs::FileIdentity>> identities;
  chosen.reserve(static_cast<std::size_t>(selected.size()));
  identities.reserve(static_cast<std::size_t>(selected.size()));
  for (QListWidgetItem* item : selected)
    if (item->data(kFolderRole).toBool() == (mode_ == Mode::Folder)) {
      chosen.emplace_back(item->text(), bytesOf(item));
      identities.push_back(itemIdentity(item));
    }
  choiceTookRows_ = !chosen.empty();
  if (chosen.empty()) return;
  QString text = chosen.front().first;
  if (chosen.size() > 1) {
    // The field holds so many characters only: the names past them are not written out.
    text.clear();
    for (const auto& [shown, bytes] : chosen) {
      if (text.size() > name_->maxLength()) break;
      text += QLatin1Char('"') + shown + QStringLiteral("\" ");
    }
  }
  // The rows chosen are carried by themselves while the field reads as they set it (so from
  // its first change on).
  offered_ = std::move(chosen);
  offeredIdentities_ = std::move(identities);
  offeredText_ = text.trimmed().left(name_->maxLength());
  name_->setText(offeredText_);
  if (offered_.size() == 1) {
    saveName_ = offered_.front();
    saveIdentity_ = offeredIdentities_.front();
  }
}

void FileDialog::activate(QListWidgetItem* item) {
  if (item == nullptr) return;
  if (!item->data(kFolderRole).toBool()) return accept();
  setFolder(folder_ / bytesOf(item));
  if (mode_ != Mode::Save) return name_->clear();
  // The name to save stays in its field, which takes the keys again: Enter saves it here.
  name_->setFocus();
}

void FileDialog::deleteChosenRows() {
  if (!deleteRows_) return;
  // The program asks before anything else: a check of every row here would hold the window
  // before the question, however many rows were chosen.
  // The rows are taken by the ranges chosen: no list of every row chosen is made first.
  const QItemSelection chosen = list_->selectionModel()->selection();
  std::size_t count = 0;
  for (const QItemSelectionRange& range : chosen) count += static_cast<std::size_t>(range.height());
  ListedRows rows(folder_);
  rows.reserve(count);
  for (const QItemSelectionRange& range : chosen)
    for (int row = range.top(); row <= range.bottom(); ++row) {
      const QListWidgetItem* item = list_->item(row);
      rows.add(item->data(kNameRole).toByteArray(), itemIdentity(item));
    }
  if (!rows.empty() && deleteRows_(rows)) listAgain();
}

bool FileDialog::stillListed(const std::vector<fs::DiskFile>& rows) {
  for (const fs::DiskFile& row : rows) {
    if (const fs::Result changed = row.stillListed(); !changed) {
      prompt::show(shownReason(changed.error), windowTitle().toStdString(), prompt::Icon::Warning);
      // Told, the user chooses again from the folder as it is now: the name offered stands for
      // the file listed there next.
      if (row.path().parent_path() == folder_)
        for (std::size_t at = 0; at < offered_.size(); ++at)
          if (offered_[at].second == row.path().filename().string()) offeredIdentities_[at].reset();
      listAgain();
      return false;
    }
  }
  return true;
}

void FileDialog::startRename() {
  QListWidgetItem* item = list_->currentItem();
  if (item == nullptr || !renameRow_) return;
  renaming_ = item;
  renamingText_ = item->text();
  {
    const QSignalBlocker quiet(list_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setText(editedText(item));
  }
  if (!labels_->edit(list_->indexFromItem(item))) finishRename();
}

void FileDialog::finishRename() {
  QListWidgetItem* item = renaming_;
  if (item == nullptr) return;
  renaming_ = nullptr;
  const QSignalBlocker quiet(list_);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  const QString typed = item->text().trimmed();
  item->setText(renamingText_);
  if (typed.isEmpty() || typed == editedText(item)) return;
  const fs::DiskFile row = itemFile(item);
  // The name Windows stores for the typed one, as a name typed to save is taken; a name of
  // dots and blanks alone ("..") stores as nothing and goes on as typed, for the rename to
  // refuse with its reason.
  std::string renamedTo = text::fileNameAsStored(text::toFileName(typed));
  if (renamedTo.empty()) renamedTo = text::toFileName(typed);
  if (!stillListed({row}) || !renameRow_(row.path(), renamedTo)) return;
  renamedTo_ = renamedTo;
  listAgain();
}

void FileDialog::chooseRenamedRow() {
  // The row renamed is chosen under its new name, so the name field reads it as the user
  // just typed it.
  const std::string renamed = std::exchange(renamedTo_, std::string());
  if (renamed.empty()) return;
  for (int row = 0; row < list_->count(); ++row)
    if (bytesOf(list_->item(row)) == renamed) {
      list_->setCurrentItem(list_->item(row), QItemSelectionModel::ClearAndSelect);
      return;
    }
}

void FileDialog::keepRowKeysFirst(QWidget* rows) {
  // A program may hook the rows' window (a validating dialog hooks every control): a hooked
  // window's events go through its procedure into the widget's own handling and never reach
  // a filter installed before the window layer's. Installed after it, the dialog's keys come
  // first.
  platform::ui::windowHandle(rows);
  rows->installEventFilter(this);
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == list_ || watched == details_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Keys the name's editor leaves over end the edit and do nothing else.
    if (renaming_ != nullptr) {
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
      return QDialog::eventFilter(watched, event);
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter acts on the current row; in a list without one it is the dialog's own button's.
      if (QListWidgetItem* current = list_->currentItem())
        activate(current);
      else
        accept();
      return true;
    }
    if (key == Qt::Key_Delete) {
      deleteChosenRows();
      return true;
    }
    if (key == Qt::Key_F2 && watched == list_) {
      startRename();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

fs::DiskFile FileDialog::fileOfOffered(std::size_t at) const {
  // A name offered stands for its bytes in the folder shown (a caller may set the folder
  // after the name); a row chosen in the list with the identity it was listed with.
  const std::string& bytes = offered_[at].second;
  if (at < offeredIdentities_.size() && offeredIdentities_[at] && shown_ && shown_->folder == folder_)
    return fs::DiskFile(folder_ / bytes, offeredIdentities_[at]);
  return fs::DiskFile(folder_ / bytes);
}

std::optional<fs::DiskFile> FileDialog::fileOfTyped(const QString& typed) const {
  for (std::size_t at = 0; at < offered_.size(); ++at)
    if (offered_[at].first == typed) return fileOfOffered(at);
  // A path as typed or pasted, matched against the folders as they are now; a last part that
  // names nothing is a new name (a save, or an open the checks below refuse).
  const fs::FileFromText found = fs::fileFromText(text::toFileName(typed), folder_, fs::LastPart::MayBeNew);
  if (found) return found.file;
  prompt::show(shownReason(found.refusal), windowTitle().toStdString(), prompt::Icon::Warning);
  return std::nullopt;
}

bool FileDialog::namesAPattern(const QString& typed) const {
  if (fieldShowsChosenRows(typed) || (mode_ == Mode::OpenMany && typed.startsWith(QLatin1Char('"')))) return false;
  // A row chosen or a name offered reads as its own bytes (a GBK name, a twin's mark).
  std::string bytes = text::toFileName(typed);
  for (const auto& [shown, offeredBytes] : offered_)
    if (shown == typed) bytes = offeredBytes;
  return fs::hasWildcard(bytes) && text::findNameSeparator(bytes) == std::string::npos && !existsAt(folder_ / bytes);
}

void FileDialog::accept() {
  const QString typed = name_->text().trimmed();
  if (mode_ == Mode::Folder) {
    if (!acceptFolder(typed)) backToName();
    return;
  }
  if (typed.isEmpty()) return;
  if (namesAPattern(typed)) {
    typedPattern_ = text::toFileName(typed);
    fillList();
    return;
  }
  if (!acceptTyped(typed)) backToName();
}

void FileDialog::backToName() {
  // After a refusal (or a folder entered) the user types the name again: the field has the
  // focus and its name is selected, as whatever button was pressed had taken the focus.
  name_->setFocus(Qt::OtherFocusReason);
  name_->selectAll();
}

bool FileDialog::acceptFolder(const QString& typed) {
  if (typed.isEmpty()) {
    finish({fs::DiskFile(folder_)});
    return true;
  }
  const std::optional<fs::DiskFile> chosen = fileOfTyped(typed);
  if (!chosen) return false;
  if (!isFolder(chosen->path())) {
    prompt::show(texts::folderNotFound(chosen->path().string()), windowTitle().toStdString(), prompt::Icon::Warning);
    return false;
  }
  if (!stillListed({*chosen})) return false;
  finish({*chosen});
  return true;
}

bool FileDialog::fieldShowsChosenRows(const QString& typed) const {
  return mode_ == Mode::OpenMany && offered_.size() > 1 && typed == offeredText_.trimmed();
}

bool FileDialog::nameBoxShowsChosenRows() const { return fieldShowsChosenRows(name_->text().trimmed()); }

std::size_t FileDialog::namesInField() const {
  const QString typed = name_->text().trimmed();
  if (typed.isEmpty()) return 0;
  if (fieldShowsChosenRows(typed)) return offered_.size();
  return mode_ == Mode::OpenMany ? static_cast<std::size_t>(namesOf(typed).size()) : 1;
}

std::optional<std::vector<fs::DiskFile>> FileDialog::namedByField(const QString& typed) {
  // Rows chosen in the list are taken by their bytes, however many the field could show.
  const bool chosenRows = fieldShowsChosenRows(typed);
  const QStringList names = chosenRows ? QStringList() : mode_ == Mode::OpenMany ? namesOf(typed) : QStringList{typed};
  const std::size_t count = chosenRows ? offered_.size() : static_cast<std::size_t>(names.size());
  if (maxFiles_ > 0 && count > maxFiles_) {
    prompt::show(texts::tooManyFiles(count, maxFiles_), windowTitle().toStdString(), prompt::Icon::Warning);
    return std::nullopt;
  }
  std::vector<fs::DiskFile> named;
  for (std::size_t at = 0; at < count; ++at) {
    std::optional<fs::DiskFile> target =
        chosenRows ? fileOfOffered(at) : fileOfTyped(names[static_cast<qsizetype>(at)]);
    if (!target) return std::nullopt;
    if (count == 1 && isFolder(target->path())) {
      setFolder(target->path());
      offerSaveNameAgain();
      return std::nullopt;
    }
    if (!nameMeant(*target)) return std::nullopt;
    named.push_back(std::move(*target));
  }
  return named;
}

bool FileDialog::acceptTyped(const QString& typed) {
  std::optional<std::vector<fs::DiskFile>> chosen = namedByField(typed);
  if (!chosen) return false;
  for (fs::DiskFile& file : *chosen)
    if (!mayTake(file)) return false;
  finish(*chosen);
  return true;
}

std::optional<std::vector<fs::DiskFile>> FileDialog::forcedChoice() {
  const QString typed = name_->text().trimmed();
  if (mode_ == Mode::Folder || typed.isEmpty()) return std::vector<fs::DiskFile>();
  if (namesAPattern(typed)) return std::vector<fs::DiskFile>();
  std::optional<std::vector<fs::DiskFile>> chosen = namedByField(typed);
  if (!chosen) return std::nullopt;
  for (const fs::DiskFile& file : *chosen)
    if (fileCheck_ && !fileCheck_(file.path())) return std::nullopt;
  return chosen;
}

bool FileDialog::mayOpen(const fs::DiskFile& file) {
  const std::string caption = windowTitle().toStdString();
  const std::filesystem::path& target = file.path();
  if (isFolder(target)) {
    prompt::show(texts::isAFolder(target.string()), caption, prompt::Icon::Warning);
    return false;
  }
  struct stat own {};
  if (::lstat(target.c_str(), &own) != 0) {
    if (!fileMustExist_) return !fileCheck_ || fileCheck_(target);
    prompt::show(texts::fileNotFound(target.string()), caption, prompt::Icon::Warning);
    return false;
  }
  // What is opened is a regular file, also behind a link: a FIFO would never answer, a link
  // to nothing opens nothing.
  struct stat followed {};
  std::string refusal;
  if (::stat(target.c_str(), &followed) != 0)
    refusal = file.shown() + ": " + fs::describeBrokenLink(target.native());
  else if (!S_ISREG(followed.st_mode))
    refusal = file.shown() + " is " + fs::describeFileType(followed.st_mode) + ", not a regular file";
  if (!refusal.empty()) {
    prompt::show(shownReason(refusal), caption, prompt::Icon::Warning);
    return false;
  }
  if (!stillListed({file})) return false;
  return !fileCheck_ || fileCheck_(target);
}

bool FileDialog::nameMeant(fs::DiskFile& file) {
  const std::string caption = windowTitle().toStdString();
  const std::filesystem::path folder = file.path().parent_path();
  if (!isFolder(folder)) {
    prompt::show(texts::folderNotFound(folder.string()), caption, prompt::Icon::Warning);
    return false;
  }
  std::string name = file.path().filename().string();
  // A name without an extension gets the default one, as the chosen filter writes it where
  // it names one kind ("*.tesk"); a new name ending in a dot asks for none, and its trailing
  // dots and blanks go as Windows drops them ("tdot." names "tdot", a name of dots alone none);
  // an entry the folder holds by these very bytes ("pick.") is that entry; an open file named
  // as typed stays.
  if (!name.empty() && name.back() == '.') {
    if (!existsAt(file.path())) {
      name = text::fileNameAsStored(name);
      if (name.empty()) {
        prompt::show(texts::notAName(fs::shownPath(file.path())), caption, prompt::Icon::Warning);
        return false;
      }
    }
  } else if ((mode_ == Mode::Save || !existsAt(file.path())) && !defaultSuffix_.empty() && !hasExtension(name)) {
    name += "." + suffixOfFilter(patterns_).value_or(defaultSuffix_);
  }
  // An existing file whose name differs only in the case of ASCII letters, in the same
  // encoding, is the one meant, as the folder holds it now (one made since it was listed too);
  // two such are refused. A GBK twin of the name is another file, never the one meant.
  if (!existsAt(folder / name)) {
    std::vector<std::string> folded;
    if (const std::optional<std::vector<fs::FolderEntry>> entries = fs::listFolder(folder, fs::Links::Followed))
      for (const fs::FolderEntry& entry : *entries)
        if (!entry.folder && text::fileNameSpellingsEqualNoCase(entry.name, name)) folded.push_back(entry.name);
    if (folded.size() > 1) {
      prompt::show(shownReason(fs::shownPath(folder / name) +
                               ": it could name either of two files (a name holding a backslash, or names "
                               "differing only in case)"),
                   caption, prompt::Icon::Warning);
      return false;
    }
    if (folded.size() == 1) name = folded.front();
  }
  if (name != file.path().filename().string()) file = fs::DiskFile(folder / name);
  return true;
}

bool FileDialog::mayTake(const fs::DiskFile& file) {
  const std::string caption = windowTitle().toStdString();
  const std::filesystem::path& target = file.path();
  if (mode_ != Mode::Save) return mayOpen(file);
  if (!stillListed({file})) return false;
  if (!(isOwnFile_ && isOwnFile_(target))) {
    // The same check the save makes before it writes; nothing is opened here either.
    if (const fs::Result refusal = fs::checkReplacement(target.string(), fs::userDocument(fs::readsNothing())); !refusal) {
      prompt::show(shownReason(refusal.error), caption, prompt::Icon::Warning);
      list_->clearSelection();
      return false;
    }
  }
  if (fileCheck_ && !fileCheck_(target)) return false;
  if (!confirmReplace_ || !existsAt(target)) return true;
  return askToReplace(target);
}

void FileDialog::finish(const std::vector<fs::DiskFile>& chosen) {
  chosenFiles_ = chosen;
  chosen_.clear();
  for (const fs::DiskFile& file : chosen) chosen_.push_back(file.path());
  rememberChosenFolder();
  QDialog::accept();
}

}  // namespace platform::ui
