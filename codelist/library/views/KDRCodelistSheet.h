#pragma once
// The code-list view's grid: icon, name, author and date of change in columns 1 to 4.

#include "codelist/library/views/KDRSpreadSheet.h"

#include <vector>

class CKDRCodelistSheet : public CKDRSpreadSheet {
  Q_OBJECT

 public:
  using CKDRSpreadSheet::CKDRSpreadSheet;
  void AddRow() override;
  void RemoveLastRow() override;
  long FindCodelistRow(const std::string& name) { return FindRow(name, 2); }
  // Name, author, date: fewer than three entries change nothing.
  void SetCodelistRow(long row, const std::vector<std::string>& entries);
  void SetCodelistIcon(long row) { SetPictureCell(1, row, platform::grid::TypePicture, true, false, false, 168); }
  std::string GetCodelistName(long row) { return GetCellText(2, row); }
  std::string GetAuthorText(long row) { return GetCellText(3, row); }
  std::string GetDateText(long row) { return GetCellText(4, row); }
  void SetCodelistName(long row, const std::string& text) { SetCellText(2, row, text); }
  void SetAuthorText(long row, const std::string& text) { SetCellText(3, row, text); }
  void SetDateText(long row, const std::string& text) { SetCellText(4, row, text); }
  void GotoCodelistRow(long row) { GotoCell(2, row); }
};
