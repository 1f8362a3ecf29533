// The file dialog's rows: filled at once for a folder entered, brought up to date in place
// when the folder is read again, so that a folder another program keeps changing neither
// loses the user's choice nor moves under the mouse.
#include "platform/ui/FileDialog.h"

#include "platform/ui/FileDialogListing.h"

#include <QItemSelectionModel>
#include <QListWidget>

#include <unordered_map>

namespace platform::ui {

namespace {

std::string bytesOfRow(const QListWidgetItem* item) { return item->data(kNameRole).toByteArray().toStdString(); }

}  // namespace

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

void FileDialog::addRows(const std::vector<std::size_t>& rows) {
  // Each row is whole before the list takes it: data set on a listed row makes the list lay
  // out every row again, once per row.
  for (const std::size_t index : rows) list_->addItem(makeRow(index));
}

void FileDialog::refreshRows(const std::vector<std::size_t>& rows) {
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
