#pragma once
// The print view's grid: picture cells of the library's bitmaps and a print layout without
// borders, headings or grid lines.

#include "codelist/library/views/KDRSpreadSheet.h"

class CKDRPrintSheet : public CKDRSpreadSheet {
  Q_OBJECT

 public:
  using CKDRSpreadSheet::CKDRSpreadSheet;
  // A new row starts as text cells: the pictures of the row above are not carried on.
  void AddRow() override;
  void SetCodelistPicture(long col, long row);
  void SetLayerPicture(long col, long row) { picture(col, row, 137); }
  void SetCodePicture(long col, long row) { picture(col, row, 139); }
  void SetAttributePicture(long col, long row) { picture(col, row, 141); }
  void SetValuePicture(long col, long row) { picture(col, row, 195); }
  // 1 point, 2 line, 3 polygon; any other type: no picture.
  void SetObjectTypePicture(long col, long row, int objectType);

 protected:
  void SetPrintSwitches() override;

 private:
  void picture(long col, long row, unsigned id) {
    SetPictureCell(col, row, platform::grid::TypePicture, true, false, false, id);
  }
};
