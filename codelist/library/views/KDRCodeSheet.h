#pragma once
// The grid of the code view and the all-code view: code, short cut, description, object type
// in columns 2 to 5. The last row takes a new code: only its code column is open.

#include "codelist/library/views/KDRSpreadSheet.h"

class CKDRCodeSheet : public CKDRSpreadSheet {
  Q_OBJECT

 public:
  using CKDRSpreadSheet::CKDRSpreadSheet;
  void AddRow() override;
  void RemoveLastRow() override;
  long FindCodeRow(const std::string& code) { return FindRow(code, 2); }
  std::string GetCodeText(long row) { return GetCellText(2, row); }
  std::string GetShortCutText(long row) { return GetCellText(3, row); }
  std::string GetDescriptionText(long row) { return GetCellText(4, row); }
  std::string GetObjectTypeText(long row) { return GetCellText(5, row); }
  void SetCodeText(long row, const std::string& text) { SetCellText(2, row, text); }
  void SetShortCutText(long row, const std::string& text) { SetCellText(3, row, text); }
  void SetDescriptionText(long row, const std::string& text) { SetCellText(4, row, text); }
  void SetObjectTypeText(long row, const std::string& text) { SetCellText(5, row, text); }
  void GotoCodeRow(long row) { GotoCell(2, row); }
};
