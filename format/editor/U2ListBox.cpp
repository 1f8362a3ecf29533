#include "format/editor/U2ListBox.h"

#include <QListWidget>

#include "platform/ui/Dialog.h"

CU2ListBox::CU2ListBox(platform::ui::Dialog& dialog, int firstId, int secondId)
    : m_pFirst(qobject_cast<QListWidget*>(dialog.GetDlgItem(firstId))),
      m_pSecond(qobject_cast<QListWidget*>(dialog.GetDlgItem(secondId))) {}

void CU2ListBox::Add(QListWidget* box, std::intptr_t data, const QString& text) {
  if (!box) return;
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  // A sorted box places the entry in order, as the standard add did.
  box->addItem(item);
  if (box->isSortingEnabled()) box->sortItems();
}

void CU2ListBox::Move(QListWidget* from, QListWidget* to, int index, bool selectNext) {
  if (!from || !to) return;
  if (index < 0) {
    // The selected entry, not the current one: the box moves its current row by itself
    // when an entry goes, and that row is not the user's choice.
    const QList<QListWidgetItem*> selected = from->selectedItems();
    if (selected.isEmpty()) return;
    index = from->row(selected.front());
  }
  if (index < 0 || index >= from->count()) return;
  QListWidgetItem* item = from->takeItem(index);
  const std::intptr_t data = static_cast<std::intptr_t>(item->data(Qt::UserRole).toLongLong());
  const QString text = item->text();
  delete item;
  Add(to, data, text);
  if (!selectNext) return;
  if (index < from->count()) {
    from->setCurrentRow(index);
  } else {
    from->clearSelection();
    from->setCurrentItem(nullptr);
  }
}

void CU2ListBox::MoveToSecond() { Move(m_pFirst, m_pSecond, -1, true); }

void CU2ListBox::MoveToFirst(int index) { Move(m_pSecond, m_pFirst, index, true); }

void CU2ListBox::MoveAllToSecond() { MoveAll(m_pFirst, m_pSecond); }

void CU2ListBox::MoveAllToFirst() { MoveAll(m_pSecond, m_pFirst); }

void CU2ListBox::MoveAll(QListWidget* from, QListWidget* to) {
  if (!from || !to || from->count() == 0) return;
  // Every entry goes at the end in from's order and a sorted box is sorted once: the same
  // entries in the same order as adding them one by one, each in order.
  for (int row = 0; row < from->count(); ++row) {
    const QListWidgetItem* item = from->item(row);
    Append(to, static_cast<std::intptr_t>(item->data(Qt::UserRole).toLongLong()), item->text());
  }
  from->clear();
  if (to->isSortingEnabled()) to->sortItems();
}

void CU2ListBox::ResetContent() {
  if (m_pFirst) m_pFirst->clear();
  if (m_pSecond) m_pSecond->clear();
}

void CU2ListBox::AddToFirst(std::intptr_t data, const QString& text) { Append(m_pFirst, data, text); }

void CU2ListBox::AddToSecond(std::intptr_t data, const QString& text) { Append(m_pSecond, data, text); }

void CU2ListBox::Append(QListWidget* box, std::intptr_t data, const QString& text) {
  if (!box) return;
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  // Filling keeps the caller's order even in a sorted box; only moves sort.
  const bool sorted = box->isSortingEnabled();
  box->setSortingEnabled(false);
  box->addItem(item);
  box->setSortingEnabled(sorted);
}
