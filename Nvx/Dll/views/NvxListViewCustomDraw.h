#pragma once
// The list views' custom drawing in the list control's own terms: the draw stages a paint
// runs through (the whole paint, a row, a cell of a row), the answers that ask for the
// next stage or say a hook drew the cell itself, and the record a stage hands to the
// view's hooks (the cell, its rectangle and painter, its text and background colours).

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"
#include "platform/ui/winapi/WinTypes.h"

class CNvxListView;
class QPainter;

enum : DWORD {
  CDDS_PREPAINT = 0x00000001,
  CDDS_POSTPAINT = 0x00000002,
  CDDS_ITEM = 0x00010000,
  CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
  CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT,
  CDDS_SUBITEM = 0x00020000,
};

enum : LRESULT {
  CDRF_DODEFAULT = 0x00,
  CDRF_NEWFONT = 0x02,
  CDRF_SKIPDEFAULT = 0x04,
  CDRF_NOTIFYPOSTPAINT = 0x10,
  CDRF_NOTIFYITEMDRAW = 0x20,
  CDRF_NOTIFYSUBITEMDRAW = 0x20,
};

// One stage of a paint (NM_CUSTOMDRAW of a list): row and column of the cell (column 0 up
// to the cell stage), its rectangle in the list's client coordinates, the painter drawing
// it (null outside a paint) and the colours the hooks may change.
struct NvxListCustomDraw {
  DWORD dwDrawStage = 0;
  UINT item = 0;
  int subItem = 0;
  UINT itemState = 0;
  RECT rc{};
  QPainter* painter = nullptr;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
};

// Runs one cell of a paint through the view's stages as the list control does: the paint
// (CDDS_PREPAINT), then the row when the paint asked for rows, then the cell when the row
// asked for cells; draw is left with the colours the hooks chose. The answer of the last
// stage run: CDRF_SKIPDEFAULT says a hook drew the cell itself.
NVX_API LRESULT NvxListCustomDrawCell(CNvxListView& view, NvxListCustomDraw& draw);
