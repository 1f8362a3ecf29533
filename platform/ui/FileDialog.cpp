#include "platform/ui/FileDialog.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FolderListing.h"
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

#include <unistd.h>

#include <algorithm>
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
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a.second.folder != b.second.folder) return a.second.folder;
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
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

QString FileDialog::itemListedText(const QListWidgetItem* item) { return item->data(kListedTextRole).toString(); }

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
  startListing();
  emit folderEntered();
}

void FileDialog::setFileName(const std::filesystem::path& name) {
  if (name.has_parent_path()) setFolder(name.parent_path());
  const std::string bytes = name.filename().string();
  const QString shown = text::shownFileName(bytes);
  name_->setText(shown);
  offered_ = {{shown, bytes}};
  if (fs::hasWildcard(bytes)) {
    typedPattern_ = bytes;
    fillList();
    return;
  }
  saveName_ = offered_.front();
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

void FileDialog::startListing() {
  list_->clear();
  readFolder();
}

void FileDialog::listAgain() {
  // Changes that come while the folder is read are read by one more listing after it.
  if (pending_) {
    listAgainAfter_ = true;
    return;
  }
  readFolder();
}

void FileDialog::readFolder() {
  listAgainAfter_ = false;
  auto listing = std::make_shared<Listing>();
  listing->folder = folder_;
  pending_ = listing;
  std::thread([listing] {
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
  }).detach();
  poll_->start();
}

void FileDialog::pollListing() {
  if (!pending_) return poll_->stop();
  {
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    if (!pending_->finished) return;
  }
  shown_ = std::move(pending_);
  pending_.reset();
  poll_->stop();
  // A folder removed while it was listed: the nearest folder above it that can be read is
  // shown instead, not an empty list of a folder that is gone.
  std::filesystem::path above = shown_->folder;
  while (above.has_relative_path() && !readableFolder(above)) above = above.parent_path();
  if (above != shown_->folder) return setFolder(above);
  fillList();
  emit listingShown();
  chooseRenamedRow();
  if (listAgainAfter_) listAgain();
}

void FileDialog::fillList() {
  if (!shown_ || !shown_->entries) {
    list_->clear();
    return;
  }
  const std::vector<std::size_t> rows = rowsToShow();
  if (list_->count() == 0) addRows(rows);
  else refreshRows(rows);
  refreshDetails();
}

std::vector<std::size_t> FileDialog::rowsToShow() const {
  const std::vector<std::string>& patterns = typedPattern_.empty() ? patterns_ : std::vector{typedPattern_};
  const std::vector<fs::FolderEntry>& entries = *shown_->entries;
  std::vector<std::size_t> rows;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const fs::FolderEntry& entry = entries[index];
    if (entry.hidden) continue;
    if (!entry.folder && (mode_ == Mode::Folder || !matchesAny(patterns, entry.name))) continue;
    rows.push_back(index);
  }
  return rows;
}

void FileDialog::fillLookIn() {
  lookIn_->clear();
  for (std::filesystem::path at = folder_;; at = at.parent_path()) {
    lookIn_->addItem(style()->standardIcon(QStyle::SP_DirIcon), text::shownFileName(at.string()),
                     QByteArray::fromStdString(at.string()));
    if (!at.has_relative_path()) break;
  }
  lookIn_->setCurrentIndex(0);
}

void FileDialog::onSelectionChanged() {
  std::vector<std::pair<QString, std::string>> chosen;
  for (QListWidgetItem* item : list_->selectedItems())
    if (item->data(kFolderRole).toBool() == (mode_ == Mode::Folder)) chosen.emplace_back(item->text(), bytesOf(item));
  if (chosen.empty()) return;
  QString text = chosen.front().first;
  if (chosen.size() > 1) {
    text.clear();
    for (const auto& [shown, bytes] : chosen) text += QLatin1Char('"') + shown + QStringLiteral("\" ");
  }
  name_->setText(text.trimmed());
  offered_ = std::move(chosen);
  if (offered_.size() == 1) saveName_ = offered_.front();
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
  std::vector<std::filesystem::path> rows;
  for (QListWidgetItem* item : list_->selectedItems()) rows.push_back(folder_ / bytesOf(item));
  if (rows.empty() || !deleteRows_) return;
  if (deleteRows_(rows)) listAgain();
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
  std::string renamedTo = text::toFileName(typed);
  if (!renameRow_(folder_ / bytesOf(item), renamedTo)) return;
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

std::filesystem::path FileDialog::pathOfTyped(const QString& typed) const {
  for (const auto& [shown, bytes] : offered_)
    if (shown == typed) return folder_ / bytes;
  const std::string bytes = text::toFileName(typed);
  if (shown_ && shown_->folder == folder_ && shown_->entries) {
    const std::vector<fs::FolderEntry>& entries = *shown_->entries;
    if (std::none_of(entries.begin(), entries.end(), [&](const fs::FolderEntry& e) { return e.name == bytes; }))
      for (std::size_t index = 0; index < entries.size(); ++index)
        if (shown_->shown[index] == typed) return folder_ / entries[index].name;
  }
  if (text::withSlashSeparators(bytes) != bytes) {
    prompt::show(texts::nameHoldsSeparator(bytes), windowTitle().toStdString(), prompt::Buttons::Ok,
                 prompt::Icon::Warning);
    return {};
  }
  if (!bytes.empty() && bytes.front() == '/') return std::filesystem::path(bytes).lexically_normal();
  return (folder_ / bytes).lexically_normal();
}

void FileDialog::accept() {
  const QString typed = name_->text().trimmed();
  if (mode_ == Mode::Folder) {
    if (!acceptFolder(typed)) backToName();
    return;
  }
  if (typed.isEmpty()) return;
  const std::string bytes = text::toFileName(typed);
  if (fs::hasWildcard(bytes) && bytes.find('/') == std::string::npos) {
    typedPattern_ = bytes;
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
    finish({folder_});
    return true;
  }
  const std::filesystem::path chosen = pathOfTyped(typed);
  if (chosen.empty()) return false;
  if (!isFolder(chosen)) {
    prompt::show(texts::folderNotFound(chosen.string()), windowTitle().toStdString(), prompt::Buttons::Ok,
                 prompt::Icon::Warning);
    return false;
  }
  finish({chosen});
  return true;
}

bool FileDialog::acceptTyped(const QString& typed) {
  const QStringList names = mode_ == Mode::OpenMany ? namesOf(typed) : QStringList{typed};
  std::vector<std::filesystem::path> chosen;
  for (const QString& name : names) {
    std::filesystem::path target = pathOfTyped(name);
    if (target.empty()) return false;
    if (names.size() == 1 && isFolder(target)) {
      setFolder(target);
      offerSaveNameAgain();
      return false;
    }
    if (!mayTake(target)) return false;
    chosen.push_back(std::move(target));
  }
  finish(chosen);
  return true;
}

bool FileDialog::mayTake(std::filesystem::path& target) {
  const std::string caption = windowTitle().toStdString();
  if (!isFolder(target.parent_path())) {
    prompt::show(texts::folderNotFound(target.parent_path().string()), caption, prompt::Buttons::Ok,
                 prompt::Icon::Warning);
    return false;
  }
  std::string name = target.filename().string();
  // A name without an extension gets the default one, as the chosen filter writes it where
  // it names one kind ("*.tesk"); an open file named as typed stays.
  if (!defaultSuffix_.empty() && !hasExtension(name) && (mode_ == Mode::Save || !existsAt(target)))
    name += "." + suffixOfFilter(patterns_).value_or(defaultSuffix_);
  // An existing file whose name differs only in the case of ASCII letters is the one meant.
  if (!existsAt(target.parent_path() / name)) {
    const std::optional<std::vector<fs::FolderEntry>> entries =
        shown_ && shown_->folder == target.parent_path() && shown_->entries
            ? shown_->entries
            : fs::listFolder(target.parent_path(), fs::Links::Followed);
    if (entries)
      for (const fs::FolderEntry& entry : *entries)
        if (!entry.folder && text::fileNameSpellingsEqualNoCase(entry.name, name)) {
          name = entry.name;
          break;
        }
  }
  target = target.parent_path() / name;
  if (mode_ != Mode::Save) {
    if (isFolder(target)) {
      prompt::show(texts::isAFolder(target.string()), caption, prompt::Buttons::Ok, prompt::Icon::Warning);
      return false;
    }
    if (fileMustExist_ && !existsAt(target)) {
      prompt::show(texts::fileNotFound(target.string()), caption, prompt::Buttons::Ok, prompt::Icon::Warning);
      return false;
    }
    return !fileCheck_ || fileCheck_(target);
  }
  if (!(isOwnFile_ && isOwnFile_(target))) {
    // The same check the save makes before it writes; nothing is opened here either.
    if (const fs::Result refusal = fs::checkReplacement(target.string(), fs::userDocument(fs::readsNothing())); !refusal) {
      prompt::show(shownReason(refusal.error), caption, prompt::Buttons::Ok, prompt::Icon::Warning);
      list_->clearSelection();
      return false;
    }
  }
  if (fileCheck_ && !fileCheck_(target)) return false;
  if (!confirmReplace_ || !existsAt(target)) return true;
  return askToReplace(target);
}

void FileDialog::finish(const std::vector<std::filesystem::path>& chosen) {
  chosen_ = chosen;
  rememberChosenFolder();
  QDialog::accept();
}

}  // namespace platform::ui
