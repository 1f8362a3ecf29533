// The file dialog's rows: filled for a folder entered (a big one a batch each turn of the
// events), brought up to date in place when the folder or some of its names are read again,
// so that a folder another program keeps changing neither loses the user's choice nor moves
// under the mouse.
#include "platform/ui/FileDialog.h"

#include "platform/ui/FileDialogListing.h"
#include "platform/text/qt/QtText.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace platform::ui {

namespace {

// The rows put into the list in one turn of the events.
constexpr std::size_t kRowsPerBatch = 2000;

std::string bytesOfRow(const QListWidgetItem* item) { return item->data(kNameRole).toByteArray().toStdString(); }

std::atomic<std::size_t> mergedEntryLookCount{0};

}  // namespace

bool listedBefore(bool folder, const QString& shown, bool otherFolder, const QString& otherShown) {
  if (folder != otherFolder) return folder;
  return shown.compare(otherShown, Qt::CaseInsensitive) < 0;
}

QListWidgetItem* FileDialog::makeRow(std::size_t index) const {
  const fs::FolderEntry& entry = (*shown_->entries)[index];
  const QString& shown = shown_->shown[index];
  auto* item = new QListWidgetItem(entry.folder ? folderIcon_ : fileIcon_, shown);
  item->setData(kNameRole, QByteArray::fromStdString(entry.name));
  item->setData(kFolderRole, entry.folder);
  item->setData(kListedTextRole, shown);
  item->setData(kDeviceRole, QVariant::fromValue<qulonglong>(entry.device));
  item->setData(kInodeRole, QVariant::fromValue<qulonglong>(entry.inode));
  return item;
}

void FileDialog::addRows(std::vector<std::size_t> rows) {
  rowsToAdd_ = std::move(rows);
  rowsAdded_ = 0;
  addNextRows();
}

void FileDialog::addNextRows() {
  // A big folder's rows come a batch each turn of the events, so the window answers while
  // they are put in; each row is whole before the list takes it (data set on a listed row
  // makes the list lay out every row again, once per row).
  const std::size_t end = std::min(rowsToAdd_.size(), rowsAdded_ + kRowsPerBatch);
  for (; rowsAdded_ < end; ++rowsAdded_) {
    QListWidgetItem* item = makeRow(rowsToAdd_[rowsAdded_]);
    sizeRow(*item);
    list_->addItem(item);
  }
  if (rowsAdded_ < rowsToAdd_.size()) return fill_->start();
  fill_->stop();
  rowsToAdd_.clear();
  rowsComplete();
}

void FileDialog::sizeRow(QListWidgetItem& item) {
  // The list lays out every row again once a batch came: a row's size measured by its
  // delegate lays its text out each time, some microseconds a row. Rows differ by their
  // text's width alone, so each carries its size, measured once: the first row listed gives
  // the height and what the icon and margins add to the text.
  if (rowHeight_ == 0) {
    if (list_->count() == 0) return;
    const QListWidgetItem* first = list_->item(0);
    const QSize measured = list_->sizeHintForIndex(list_->indexFromItem(first));
    rowHeight_ = measured.height();
    rowBesideText_ = measured.width() - list_->fontMetrics().horizontalAdvance(first->text());
  }
  item.setSizeHint(rowSize(item.text()));
}

QSize FileDialog::rowSize(const QString& text) const {
  return {list_->fontMetrics().horizontalAdvance(text) + rowBesideText_, rowHeight_};
}

void FileDialog::retitleRows(const std::vector<std::pair<QListWidgetItem*, QString>>& titles) {
  bool retitled = false;
  {
    // Told row by row, the list would look at each row's place on its own.
    const QSignalBlocker quiet(list_->model());
    for (const auto& [item, text] : titles) {
      if (item->text() == text) continue;
      // A name without its extension fits the size measured for the whole name.
      if (item->data(Qt::SizeHintRole).isValid() && !itemListedText(item).startsWith(text))
        item->setSizeHint(rowSize(text));
      item->setText(text);
      retitled = true;
    }
  }
  if (!retitled) return;
  list_->doItemsLayout();
  list_->viewport()->update();
}

namespace {

// Rows taken out or moved one at a time each change the choice and the current row, and each
// report of a change walks every row chosen (the dialog's and the program's): the list's
// reports are held while its rows change, and each kind that changed is made once at the end:
// the choice, the current row (by the name it stands for: a row taken out and put back in is
// the same row), the rows whose data changed. The model's own reports of rows that go are not
// held.
class ListReportedOnce {
 public:
  explicit ListReportedOnce(QListWidget& list)
      : list_(list), currentRow_(list.currentRow()), held_(&list) {
    if (const QListWidgetItem* current = list.currentItem()) current_ = bytesOfRow(current);
    watches_[0] = QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged,
                                   [this] { choiceChanged_ = true; });
    watches_[1] = QObject::connect(list.model(), &QAbstractItemModel::dataChanged,
                                   [this](const QModelIndex& from, const QModelIndex& to) {
                                     for (int row = from.row(); row <= to.row(); ++row)
                                       if (QListWidgetItem* item = list_.item(row)) changedRows_.insert(bytesOfRow(item));
                                   });
  }
  ~ListReportedOnce() {
    for (const QMetaObject::Connection& watch : watches_) QObject::disconnect(watch);
    held_.unblock();
    if (choiceChanged_) emit list_.itemSelectionChanged();
    QListWidgetItem* now = list_.currentItem();
    const std::optional<std::string> nowName = now ? std::optional(bytesOfRow(now)) : std::nullopt;
    QListWidgetItem* before = nullptr;
    const bool lookForRows = current_ || !changedRows_.empty();
    for (int row = 0; lookForRows && row < list_.count(); ++row) {
      QListWidgetItem* item = list_.item(row);
      const std::string name = bytesOfRow(item);
      if (current_ && name == *current_) before = item;
      if (changedRows_.count(name) != 0) emit list_.itemChanged(item);
    }
    if (nowName != current_) {
      emit list_.currentItemChanged(now, before);
      emit list_.currentTextChanged(now ? now->text() : QString());
    }
    if (list_.currentRow() != currentRow_) emit list_.currentRowChanged(list_.currentRow());
  }
  ListReportedOnce(const ListReportedOnce&) = delete;
  ListReportedOnce& operator=(const ListReportedOnce&) = delete;

 private:
  QListWidget& list_;
  std::optional<std::string> current_;
  int currentRow_;
  QSignalBlocker held_;
  std::array<QMetaObject::Connection, 2> watches_;
  bool choiceChanged_ = false;
  std::unordered_set<std::string> changedRows_;
};

}  // namespace

void FileDialog::refreshRows(const std::vector<std::size_t>& rows) {
  const ListReportedOnce once(*list_);
  const std::vector<fs::FolderEntry>& entries = *shown_->entries;
  // Each name listed, and whether it is a folder now.
  std::unordered_map<std::string, bool> wanted;
  wanted.reserve(rows.size());
  for (const std::size_t index : rows) wanted.emplace(entries[index].name, entries[index].folder);
  QListWidgetItem* top = list_->itemAt(1, 1);
  // Rows whose files went go, and so do rows whose name now stands for a folder where it was a
  // file or the other way round (a new row takes its place); the row being renamed stays until
  // its edit ends. A current row that goes takes the choice along: no neighbour is chosen in
  // its place (the list would choose one, and the name field would name a file the user never
  // chose).
  for (int row = list_->count() - 1; row >= 0; --row) {
    QListWidgetItem* item = list_->item(row);
    const auto listed = wanted.find(bytesOfRow(item));
    if (item == renaming_ || (listed != wanted.end() && listed->second == itemIsFolder(item))) continue;
    if (item == top) top = nullptr;
    if (item == list_->currentItem()) list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    delete list_->takeItem(row);
  }
  std::unordered_map<std::string, QListWidgetItem*> kept;
  kept.reserve(static_cast<std::size_t>(list_->count()));
  for (int row = 0; row < list_->count(); ++row) kept.emplace(bytesOfRow(list_->item(row)), list_->item(row));
  // The rows in the listing's order: kept rows where they are, new ones put in between.
  int at = 0;
  for (const std::size_t index : rows) {
    if (QListWidgetItem* there = list_->item(at); there == renaming_ && there != nullptr &&
                                                    wanted.count(bytesOfRow(there)) == 0)
      ++at;
    const auto found = kept.find(entries[index].name);
    if (found == kept.end()) {
      list_->insertItem(at++, makeRow(index));
      continue;
    }
    QListWidgetItem* item = found->second;
    if (list_->item(at) != item) {
      const bool chosen = item->isSelected();
      const bool current = list_->currentItem() == item;
      list_->insertItem(at, list_->takeItem(list_->row(item)));
      item->setSelected(chosen);
      if (current) list_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    // A name listed again as another file (replaced under the same name) is that file now.
    if (item->data(kInodeRole).toULongLong() != entries[index].inode ||
        item->data(kDeviceRole).toULongLong() != entries[index].device) {
      item->setData(kDeviceRole, QVariant::fromValue<qulonglong>(entries[index].device));
      item->setData(kInodeRole, QVariant::fromValue<qulonglong>(entries[index].inode));
    }
    // A name reads otherwise once a twin came or went ("(GBK)"): the row follows.
    if (item->data(kListedTextRole).toString() != shown_->shown[index]) {
      item->setData(kListedTextRole, shown_->shown[index]);
      item->setText(shown_->shown[index]);
    }
    ++at;
  }
  if (top != nullptr) list_->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

}  // namespace platform::ui

namespace platform::ui {

std::size_t FileDialog::mergedEntryLooks() { return mergedEntryLookCount; }

int FileDialog::rowPlace(bool folder, const QString& shown) const {
  int low = 0;
  int high = list_->count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const QListWidgetItem* item = list_->item(middle);
    if (listedBefore(itemIsFolder(item), itemListedText(item), folder, shown)) low = middle + 1;
    else high = middle;
  }
  return low;
}

int FileDialog::rowOfEntry(const fs::FolderEntry& entry, const QString& shown) const {
  int row = rowPlace(entry.folder, shown);
  // Rows whose names read alike but for case stand together: the entry's is among them.
  for (; row < list_->count(); ++row) {
    const QListWidgetItem* item = list_->item(row);
    if (bytesOfRow(item) == entry.name) return row;
    if (listedBefore(entry.folder, shown, itemIsFolder(item), itemListedText(item))) break;
  }
  return -1;
}

void FileDialog::mergeNames(const Listing& changes) {
  const ListReportedOnce once(*list_);
  // A batch of names costs a few passes over the listing, whatever its size: one finds the
  // entries named and brings those that stay up to date in place, one drops those that went,
  // one merges those that came in by the listing's order. Each row is found by halving, and
  // only the rows of the names are touched.
  std::vector<fs::FolderEntry>& entries = *shown_->entries;
  std::vector<QString>& shownNames = shown_->shown;
  const std::vector<std::string> patterns = rowPatterns();
  // The last reading of each name is what the folder holds now.
  std::unordered_map<std::string, std::size_t> readingOf;
  for (std::size_t at = 0; at < changes.names.size(); ++at) readingOf[changes.names[at]] = at;
  QList<QListWidgetItem*> came;
  QList<QTreeWidgetItem*> madeDetails;
  std::unordered_set<std::string> settled;  // names whose entry stays, brought up to date
  std::vector<bool> going(entries.size(), false);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    ++mergedEntryLookCount;
    const auto reading = readingOf.find(entries[index].name);
    if (reading == readingOf.end()) continue;
    fs::FolderEntry& before = entries[index];
    const std::optional<fs::FolderEntry>& now = changes.named[reading->second];
    const int row = rowOfEntry(before, shownNames[index]);
    QListWidgetItem* item = row >= 0 ? list_->item(row) : nullptr;
    if (now && now->folder == before.folder) {
      settled.insert(before.name);
      // A file as it was listed (a watcher tells of its making and its closing apart) keeps
      // its row as it is.
      EntryFacts& facts = shown_->facts[before.name];
      const EntryFacts& nowFacts = changes.facts.at(before.name);
      if (now->device == before.device && now->inode == before.inode && facts.known == nowFacts.known &&
          facts.size == nowFacts.size && facts.modifiedSeconds == nowFacts.modifiedSeconds)
        continue;
      // The same name, perhaps another file now (replaced under it): the row is that file.
      before = *now;
      facts = nowFacts;
      if (item != nullptr) {
        item->setData(kDeviceRole, QVariant::fromValue<qulonglong>(now->device));
        item->setData(kInodeRole, QVariant::fromValue<qulonglong>(now->inode));
        if (QTreeWidgetItem* detailRow = remakeDetailRow(row)) madeDetails << detailRow;
      }
      continue;
    }
    if (item != nullptr) {
      emit rowsGoing({item});
      // A current row that goes takes the choice along (refreshRows says why).
      if (item == list_->currentItem())
        list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      dropDetailRow(row);
      delete list_->takeItem(row);
    }
    shown_->facts.erase(before.name);
    going[index] = true;
  }
  std::size_t kept = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (going[index]) continue;
    if (kept != index) {
      entries[kept] = std::move(entries[index]);
      shownNames[kept] = std::move(shownNames[index]);
    }
    ++kept;
  }
  entries.resize(kept);
  shownNames.resize(kept);
  // The entries that came, in the listing's order, each before those it does not come after.
  std::vector<std::pair<fs::FolderEntry, QString>> arriving;
  for (const auto& [name, at] : readingOf)
    if (const std::optional<fs::FolderEntry>& now = changes.named[at]; now && settled.count(name) == 0)
      arriving.emplace_back(*now, text::shownFileName(name));
  if (!arriving.empty()) {
    std::sort(arriving.begin(), arriving.end(), [](const auto& a, const auto& b) {
      return listedBefore(a.first.folder, a.second, b.first.folder, b.second);
    });
    std::vector<fs::FolderEntry> mergedEntries;
    std::vector<QString> mergedShown;
    std::vector<std::size_t> placesOfArrived;
    mergedEntries.reserve(entries.size() + arriving.size());
    mergedShown.reserve(entries.size() + arriving.size());
    std::size_t old = 0;
    for (auto& [entry, shown] : arriving) {
      for (; old < entries.size() && listedBefore(entries[old].folder, shownNames[old], entry.folder, shown); ++old) {
        ++mergedEntryLookCount;
        mergedEntries.push_back(std::move(entries[old]));
        mergedShown.push_back(std::move(shownNames[old]));
      }
      shown_->facts[entry.name] = changes.facts.at(entry.name);
      placesOfArrived.push_back(mergedEntries.size());
      mergedEntries.push_back(std::move(entry));
      mergedShown.push_back(std::move(shown));
    }
    std::move(entries.begin() + static_cast<std::ptrdiff_t>(old), entries.end(), std::back_inserter(mergedEntries));
    std::move(shownNames.begin() + static_cast<std::ptrdiff_t>(old), shownNames.end(), std::back_inserter(mergedShown));
    entries = std::move(mergedEntries);
    shownNames = std::move(mergedShown);
    for (const std::size_t index : placesOfArrived) {
      if (!showsEntry(entries[index], patterns)) continue;
      QListWidgetItem* item = makeRow(index);
      const int place = rowPlace(entries[index].folder, shownNames[index]);
      list_->insertItem(place, item);
      if (QTreeWidgetItem* detailRow = remakeDetailRow(place)) madeDetails << detailRow;
      came << item;
    }
  }
  // The details rows follow the list's changed rows alone: a change costs the same in a
  // folder of any size.
  if (!madeDetails.isEmpty()) emit detailRowsMade(madeDetails);
  emit rowsCame(came);
}

}  // namespace platform::ui
