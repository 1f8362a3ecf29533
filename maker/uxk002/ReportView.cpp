/*
 * Fills a list with one top-level row per item and appends the item pointers to items_ in the same
 * order, so a row number serves both. ColumnLabels and StateIconsAvailable belong before
 * InsertItems, which reads the column count and the check box setting as it adds each row.
 */
#include "maker/uxk002/ReportView.h"

#include "platform/ui/MenuResource.h"

#include <QHeaderView>
#include <QTreeWidget>

CReportView::CReportView(QWidget* parent) : CListViewEx(parent) {
  connect(&GetListCtrl(), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // filling_ holds back the signals that InsertItems sets off itself; the check box sits in
    // column 0.
    if (filling_ || column != 0 || !stateIcons_) return;
    int row = GetListCtrl().indexOfTopLevelItem(item);
    OnCheckChanged(row, item->checkState(0) == Qt::Checked);
  });
}

bool CReportView::ColumnLabels(unsigned menuId, const std::vector<int>& widths) {
  const auto* menu = platform::ui::findMenu(menuId);
  if (!menu) return false;
  std::vector<platform::ui::MenuItem> entries = *menu;
  // A menu that is one popup gives its entries instead; they are copied first, as they live inside
  // the vector being assigned.
  if (entries.size() == 1 && !entries.front().subItems.empty()) entries = std::vector(entries.front().subItems);
  QStringList labels;
  for (const auto& entry : entries) labels << QString(entry.text).remove('&');
  GetListCtrl().setHeaderLabels(labels);
  for (int i = 0; i < static_cast<int>(labels.size()) && i < static_cast<int>(widths.size()); ++i)
    GetListCtrl().setColumnWidth(i, widths[i]);
  return true;
}

void CReportView::InsertItems(const std::vector<CReportViewItem*>& items) {
  filling_ = true;
  for (CReportViewItem* item : items) {
    auto* row = new QTreeWidgetItem(&GetListCtrl());
    for (int column = 0; column < GetListCtrl().columnCount(); ++column) row->setText(column, item->GetText(column));
    if (stateIcons_) {
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(0, Qt::Unchecked);
    }
    items_.push_back(item);
  }
  filling_ = false;
}

void CReportView::SelectStateIcon(int row, bool checked) {
  // With check boxes on, a real change made here also reaches OnCheckChanged through itemChanged.
  if (QTreeWidgetItem* item = GetListCtrl().topLevelItem(row)) item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

CReportViewItem* CReportView::ReportViewItem(int row) const {
  return row >= 0 && row < GetCount() ? items_[row] : nullptr;
}

int CReportView::IsChecked(int row) const {
  QTreeWidgetItem* item = GetListCtrl().topLevelItem(row);
  return item && item->checkState(0) == Qt::Checked ? 1 : 0;
}
