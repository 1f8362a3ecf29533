/*
 * Fixes column 2 as the home of the layer name, so callers pass only a row or a name and the base
 * grid's general cell calls do the work.
 */
#pragma once
// The layer view's grid: column 2 holds the layer names.

#include "codelist/library/views/KDRSpreadSheet.h"

class CKDRLayerSheet : public CKDRSpreadSheet {
  Q_OBJECT

 public:
  using CKDRSpreadSheet::CKDRSpreadSheet;
  void AddRow() override;
  long FindLayerRow(const std::string& name) { return FindRow(name, 2); }
  std::string GetLayerName(long row) { return GetCellText(2, row); }
  void SetLayerName(long row, const std::string& text) { SetCellText(2, row, text); }
  void GotoLayerRow(long row) { GotoCell(2, row); }
};
