// The layer, code, code-list and print grids.

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/views/KDRCodeSheet.h"
#include "codelist/library/views/KDRCodelistSheet.h"
#include "codelist/library/views/KDRLayerSheet.h"
#include "codelist/library/views/KDRPrintSheet.h"

namespace {

// The template limit of key for the previous row and the last row of the control.
void limitColumn(CKDRSpreadSheet& sheet, long col, const CKDRTemplateLimitKey& key) {
  // Runs after the base AddRow has raised the count, so both the row above the new one and the new
  // row get the limit: growing from 3 to 4 rows sets rows 3 and 4.
  const long previous = sheet.GetRowCount() - 1;
  sheet.SetCellMaxLength(col, previous, key.GetValue());
  sheet.SetCellMaxLength(col, sheet.GetMaxRows(), key.GetValue());
}

void lockColumns(CKDRSpreadSheet& sheet, long fromCol, long row, bool locked) {
  for (long c = fromCol; c <= sheet.GetColCount(); ++c) sheet.SetCellLocked(c, row, locked);
}

}  // namespace

void CKDRLayerSheet::AddRow() {
  CKDRSpreadSheet::AddRow();
  if (CCLObjectManager* manager = GetCLObjectManager()) limitColumn(*this, 2, manager->GetDefVals().m_LayerNameLength);
}

void CKDRCodeSheet::AddRow() {
  CKDRSpreadSheet::AddRow();
  if (CCLObjectManager* manager = GetCLObjectManager()) {
    limitColumn(*this, 2, manager->GetDefVals().m_CodeIdLength);
    limitColumn(*this, 4, manager->GetDefVals().m_CodeDescriptionMaxLength);
  }
  // The row that was last until now gets its cells from column 3 on opened.
  lockColumns(*this, 3, GetRowCount() - 1, false);
}

void CKDRCodeSheet::RemoveLastRow() {
  CKDRSpreadSheet::RemoveLastRow();
  // The count is already lowered here, so this locks the row that has just become the last one,
  // undoing what AddRow opened.
  lockColumns(*this, 3, GetRowCount(), true);
}

void CKDRCodelistSheet::AddRow() {
  CKDRSpreadSheet::AddRow();
  CCLObjectManager* manager = GetCLObjectManager();
  if (manager) limitColumn(*this, 2, manager->GetDefVals().m_CodelistNameLength);
  // In the single code list view a row appended after the first is locked, both as a row and in
  // its column 2 cell.
  if (manager && manager->GetInitKDRExplorerView().GetIsSingleCodelistView() && GetRowCount() > 1) {
    SetRowLock(GetRowCount(), true);
    SetCellLocked(2, GetRowCount(), true);
  }
  SetCellLocked(3, GetRowCount() - 1, false);
}

void CKDRCodelistSheet::RemoveLastRow() {
  CKDRSpreadSheet::RemoveLastRow();
  SetCellLocked(3, GetRowCount(), true);
}

void CKDRCodelistSheet::SetCodelistRow(long row, const std::vector<std::string>& entries) {
  // Name, author and date are read by position, so a shorter list leaves the row untouched.
  if (entries.size() < 3) return;
  SetCodelistIcon(row);
  SetCodelistName(row, entries[0]);
  SetAuthorText(row, entries[1]);
  SetDateText(row, entries[2]);
}

void CKDRPrintSheet::AddRow() {
  CKDRSpreadSheet::AddRow();
  const long row = GetRowCount();
  if (GetColCount() < 1) return;
  // Every cell of the new row a text cell, as one block.
  SetBlockMode(true);
  SetCol(1);
  SetCol2(GetColCount());
  SetRow(row);
  SetRow2(row);
  SetCellType(platform::grid::TypeText);
  // Back to single cells, else later writes through Col and Row would still address the block.
  SetBlockMode(false);
}

// Takes the place of the base's switches when SetPrintLayout calls this virtual, so borders,
// headers, shadows and grid lines stay off the paper.
void CKDRPrintSheet::SetPrintSwitches() {
  SetPrintBorder(false);
  SetPrintColHeaders(false);
  SetPrintRowHeaders(false);
  SetPrintShadows(false);
  SetPrintGrid(false);
  SetPrintColor(true);
  SetPrintUseDataMax(true);
}

void CKDRPrintSheet::SetCodelistPicture(long col, long row) {
  if (GetCLObjectManager()) picture(col, row, 168);
}

void CKDRPrintSheet::SetObjectTypePicture(long col, long row, int objectType) {
  // The numbers match the print view's line pictures: 1 the vertical line, 2 a branch, 3 the last
  // branch. Another type leaves the cell as it is.
  switch (objectType) {
    case 1: picture(col, row, 191); break;
    case 2: picture(col, row, 194); break;
    case 3: picture(col, row, 193); break;
    default: break;
  }
}
