// The file dialog's details look: a row for each of the list's rows, with its size and the
// time of its last change. The list stays the one the dialog acts on; choosing rows here
// chooses the same rows there.
#include "platform/ui/FileDialog.h"

#include "platform/ui/FileDialogListing.h"
#include "platform/ui/FileDialogTexts.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QLocale>
#include <QTreeWidget>

#include <sys/stat.h>

namespace platform::ui {

EntryFacts factsOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true, static_cast<std::uintmax_t>(status.st_size), static_cast<std::int64_t>(status.st_mtime)};
}

void FileDialog::makeDetails() {
  details_ = new QTreeWidget(this);
  details_->setObjectName(QStringLiteral("treeView"));
  details_->setRootIsDecorated(false);
  details_->setAllColumnsShowFocus(true);
  keepRowKeysFirst(details_);
  details_->hide();
  connect(details_, &QTreeWidget::itemSelectionChanged, this, [this] { takeDetailsSelection(); });
  connect(details_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { activate(list_->item(details_->indexOfTopLevelItem(row))); });
}

void FileDialog::setView(View view) {
  const bool hadFocus = list_->hasFocus() || details_->hasFocus();
  view_ = view;
  list_->setVisible(view == View::List);
  details_->setVisible(view == View::Details);
  refreshDetails();
  if (hadFocus) (view == View::Details ? static_cast<QWidget*>(details_) : list_)->setFocus();
}

void FileDialog::refreshDetails() {
  if (view_ != View::Details) return;
  const QSignalBlocker quiet(details_);
  // The rows are made again; the row at the top and the current row stay where they were.
  const QTreeWidgetItem* topRow = details_->itemAt(1, 1);
  const QByteArray top = topRow != nullptr ? topRow->data(0, kNameRole).toByteArray() : QByteArray();
  details_->clear();
  details_->setColumnCount(3);
  details_->setHeaderLabels({texts::nameColumn(), texts::sizeColumn(), texts::modifiedColumn()});
  for (int index = 0; index < list_->count(); ++index) {
    QTreeWidgetItem* row = makeDetailRow(list_->item(index));
    details_->addTopLevelItem(row);
    row->setSelected(list_->item(index)->isSelected());
  }
  if (const QListWidgetItem* current = list_->currentItem())
    details_->setCurrentItem(details_->topLevelItem(list_->row(current)), 0, QItemSelectionModel::NoUpdate);
  if (!top.isEmpty())
    for (int index = 0; index < details_->topLevelItemCount(); ++index)
      if (details_->topLevelItem(index)->data(0, kNameRole).toByteArray() == top) {
        details_->scrollToItem(details_->topLevelItem(index), QAbstractItemView::PositionAtTop);
        break;
      }
  emit detailsFilled();
}

std::string FileDialog::detailRowBytes(const QTreeWidgetItem* row) {
  return row->data(0, kNameRole).toByteArray().toStdString();
}

QTreeWidgetItem* FileDialog::makeDetailRow(const QListWidgetItem* item) const {
  auto* row = new QTreeWidgetItem;
  row->setIcon(0, item->icon());
  row->setText(0, item->text());
  row->setData(0, kNameRole, item->data(kNameRole));
  row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  if (!shown_) return row;
  const auto found = shown_->facts.find(itemBytes(item));
  if (found == shown_->facts.end() || !found->second.known) return row;
  const QLocale locale;
  if (!itemIsFolder(item)) row->setText(1, locale.formattedDataSize(static_cast<qint64>(found->second.size)));
  row->setText(2, locale.toString(QDateTime::fromSecsSinceEpoch(found->second.modifiedSeconds), QLocale::ShortFormat));
  return row;
}

QTreeWidgetItem* FileDialog::remakeDetailRow(int index) {
  if (view_ != View::Details) return nullptr;
  const QSignalBlocker quiet(details_);
  dropDetailRow(index);
  QTreeWidgetItem* row = makeDetailRow(list_->item(index));
  details_->insertTopLevelItem(index, row);
  row->setSelected(list_->item(index)->isSelected());
  return row;
}

void FileDialog::retitleDetailRows(const QList<QListWidgetItem*>& rows) {
  if (view_ != View::Details) return;
  for (const QListWidgetItem* item : rows)
    if (QTreeWidgetItem* detailRow = details_->topLevelItem(list_->row(item))) detailRow->setText(0, item->text());
}

void FileDialog::removeRows(const QList<QListWidgetItem*>& items) {
  if (items.isEmpty()) return;
  // One layout for them all, however many go.
  list_->setUpdatesEnabled(false);
  for (QListWidgetItem* item : items) {
    const int index = list_->row(item);
    dropDetailRow(index);
    delete list_->takeItem(index);
  }
  list_->setUpdatesEnabled(true);
}

void FileDialog::dropDetailRow(int index) {
  if (view_ != View::Details) return;
  const QSignalBlocker quiet(details_);
  if (QTreeWidgetItem* row = details_->topLevelItem(index); row != nullptr &&
      row->data(0, kNameRole) == list_->item(index)->data(kNameRole))
    delete details_->takeTopLevelItem(index);
}

void FileDialog::takeDetailsSelection() {
  // The rows chosen there are the same rows here, taken as ranges at once: row by row, each
  // would look up its place and change the list's selection alone, a wait that grows with the
  // square of the rows.
  QItemSelection chosen;
  for (const QItemSelectionRange& range : details_->selectionModel()->selection())
    chosen.select(list_->model()->index(range.top(), 0), list_->model()->index(range.bottom(), 0));
  {
    const QSignalBlocker quiet(list_);
    list_->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (const QModelIndex current = details_->currentIndex(); current.isValid())
      list_->setCurrentRow(current.row(), QItemSelectionModel::NoUpdate);
  }
  emit list_->itemSelectionChanged();
}

}  // namespace platform::ui
