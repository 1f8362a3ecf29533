#pragma once
// CReportView: a list in report mode whose rows are items that give their text per column,
// optionally with a check box per row. Derived views are told of every change of a row's
// check state.

#include "maker/uxk002/ListViewEx.h"

#include <QString>
#include <vector>

class QTreeWidgetItem;

class CReportViewItem {
 public:
  virtual ~CReportViewItem() = default;
  virtual QString GetText(int column) const = 0;
};

class CReportView : public CListViewEx {
  Q_OBJECT

 public:
  explicit CReportView(QWidget* parent = nullptr);

  void StateIconsAvailable(bool available) { stateIcons_ = available; }
  // One column per entry of the menu resource, with the given widths (pixels; missing
  // widths share what is left).
  bool ColumnLabels(unsigned menuId, const std::vector<int>& widths);
  // One row per item, in order; the items are not owned.
  void InsertItems(const std::vector<CReportViewItem*>& items);
  void SelectStateIcon(int row, bool checked = true);
  CReportViewItem* ReportViewItem(int row) const;
  int IsChecked(int row) const;
  int GetCount() const { return static_cast<int>(items_.size()); }

 protected:
  virtual void OnCheckChanged(int row, bool checked) {}

 private:
  bool stateIcons_ = false;
  bool filling_ = false;
  std::vector<CReportViewItem*> items_;
};
