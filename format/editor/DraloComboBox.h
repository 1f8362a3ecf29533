#pragma once
// A combo box of a page as the engine's combo-box port: items are engine texts (GBK),
// each with a number as its item data.

#include <QComboBox>
#include <string>

#include "format/engine/Utility.h"

class CDraloComboBox : public CUtility::ComboBox {
 public:
  explicit CDraloComboBox(QComboBox& combo) : m_combo(combo) {}

  int AddString(const std::string& text) override;
  int GetCurSel() const override { return m_combo.currentIndex(); }
  int SetCurSel(int index) override;
  int GetCount() const override { return m_combo.count(); }
  std::intptr_t GetItemData(int index) const override;
  void SetItemData(int index, std::intptr_t data);

 private:
  QComboBox& m_combo;
};
