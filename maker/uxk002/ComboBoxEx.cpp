/*
 * Stores a value with each text. A sorted box inserts behind equal texts, ignoring case: "b" into
 * A, B, C gets index 2.
 */
#include "maker/uxk002/ComboBoxEx.h"

int CComboBoxEx::AddString(long value, const QString& text) {
  int index = count();
  if (sorted_) {
    index = 0;
    while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0) ++index;
  }
  insertItem(index, text, QVariant::fromValue(static_cast<qlonglong>(value)));
  return index;
}

long CComboBoxEx::GetItemData(int index) const {
  if (index < 0 || index >= count()) return -1;
  return static_cast<long>(itemData(index).toLongLong());
}
