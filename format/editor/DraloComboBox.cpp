/*
 * Backs the engine's combo-box port with a Qt combo box, turning GBK item texts into Qt strings
 * and keeping item numbers as 64-bit variants.
 */
#include "format/editor/DraloComboBox.h"

#include <QVariant>

#include "platform/text/qt/QtText.h"

int CDraloComboBox::AddString(const std::string& text) {
  m_combo.addItem(platform::text::fromGbk(text));
  return m_combo.count() - 1;
}

int CDraloComboBox::SetCurSel(int index) {
  // An index outside the list clears the selection, and the answer is then -1.
  m_combo.setCurrentIndex(index >= 0 && index < m_combo.count() ? index : -1);
  return m_combo.currentIndex();
}

std::intptr_t CDraloComboBox::GetItemData(int index) const {
  return static_cast<std::intptr_t>(m_combo.itemData(index).toLongLong());
}

void CDraloComboBox::SetItemData(int index, std::intptr_t data) {
  m_combo.setItemData(index, QVariant::fromValue<qlonglong>(data));
}
