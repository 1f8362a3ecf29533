#pragma once
// CComboBoxEx: a combo box whose AddString adds a text with a value kept as the item's
// data, read back with GetItemData of the chosen item. A box with the sort style (as its
// template gave it) keeps its texts in order without regard to case; otherwise AddString
// appends.

#include <QComboBox>

class CComboBoxEx : public QComboBox {
  Q_OBJECT

 public:
  explicit CComboBoxEx(QWidget* parent = nullptr) : QComboBox(parent) {}
  void SetSortStyle(bool sorted) { sorted_ = sorted; }
  // The index of the new item.
  int AddString(long value, const QString& text);
  // The value of item index; CB_ERR (-1) for an index that does not exist.
  long GetItemData(int index) const;
  int GetCurSel() const { return currentIndex(); }

 private:
  bool sorted_ = false;
};
