#pragma once
// The attribute view's grid: name, attribute type, value type, value region, values and
// default value in columns 2 to 7. The value type decides which regions the region combo
// offers, the region decides the default cell's kind and lock.

#include "codelist/library/views/KDRSpreadSheet.h"

#include <vector>

class CKDRAttributeSheet : public CKDRSpreadSheet {
  Q_OBJECT

 public:
  using CKDRSpreadSheet::CKDRSpreadSheet;
  void AddRow() override;
  void RemoveLastRow() override;
  virtual void SetAttributeTypeCombo(long row, const std::string& list) { SetComboCell(3, row, false, list); }
  virtual void FillAttributeTypeCombo(long row);

  void SetDefaultHeadings();
  long FindAttributeRow(const std::string& name) { return FindRow(name, 2); }
  // Name, attribute type, value type, value region, values, default: fewer than six entries
  // change nothing.
  void SetAttributeRow(long row, const std::vector<std::string>& entries);
  std::string GetAttributeName(long row) { return GetCellText(2, row); }
  std::string GetAttributeTypeText(long row) { return GetCellText(3, row); }
  std::string GetValueTypeText(long row) { return GetCellText(4, row); }
  std::string GetValueRegionText(long row) { return GetCellText(5, row); }
  std::string GetDefaultValueText(long row) { return GetCellText(7, row); }
  void SetAttributeName(long row, const std::string& text) { SetCellText(2, row, text); }
  void SetAttributeTypeText(long row, const std::string& text) { SetCellText(3, row, text); }
  void SetValueTypeText(long row, const std::string& text) { SetCellText(4, row, text); }
  void SetValueRegionText(long row, const std::string& text) { SetCellText(5, row, text); }
  void SetDefaultValueText(long row, const std::string& text);
  void LockValueTypeCell(long row) { SetCellLocked(4, row, true); }
  void UnlockValueTypeCell(long row) { SetCellLocked(4, row, false); }
  void LockRegionCell(long row) { SetCellLocked(5, row, true); }
  void UnlockRegionCell(long row) { SetCellLocked(5, row, false); }
  void LockValuesCell(long row) { SetCellLocked(6, row, true); }
  void UnlockValuesCell(long row) { SetCellLocked(6, row, false); }
  void LockDefaultCell(long row) { SetCellLocked(7, row, true); }
  void UnlockDefaultCell(long row) { SetCellLocked(7, row, false); }
  bool IsValueTypeLocked(long row) { return IsCellLocked(4, row); }
  void GotoAttributeRow(long row) { GotoCell(2, row); }
  void SetValueTypeCombo(long row, const std::string& list) { SetComboCell(4, row, false, list); }
  void SetValueRegionCombo(long row, const std::string& list) { SetComboCell(5, row, false, list); }
  void SetDefaultTextCell(long row) { SetEditCell(7, row, 0, 0, 20); }
  void SetChoiceListDefaultCell(long row, const std::string& values);
  void SetRealDefaultCell(long row, const std::string& range);
  void SetIntegerDefaultCell(long row, const std::string& range);
  void SetAttributeType(long row, const std::string& text);
  void SetValueType(long row, const std::string& valueType);
  void SetValueRegion(long row, const std::string& region, const std::string& valueType);
  void SetValues(long row, const std::string& values, const std::string& defaultValue);

 private:
  // The no-value text, a text without separator or with nothing after it (limits called
  // with nulls first), then the two bounds.
  template <typename SetLimits>
  void SetRangeDefaultCell(long row, const std::string& range, SetLimits setLimits);
  std::string valueTypeText(int type) const;
  std::string regionText(int region) const;
  std::string noneText() const;
};
