// The report view's answers to the list view's cell hooks (colours, owner drawing, tool
// tips, the property control): screen items and columns mapped to real ones.

#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/NvxReportView.h"

namespace {
// All bits set, the "no such index" value that the screen-to-real mappings below are tested
// against.
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

// An item with no real counterpart returns early and leaves both colours as the caller passed them
// in.
void CNvxReportView::OnGetItemColor(UINT nScreenItem, UINT nScreenCol, COLORREF& text, COLORREF& background) {
  const UINT realItem = ScreenItemToReal(nScreenItem);
  if (realItem == kNone) return;
  // A screen column of kNone is a legal request without a column, so it is passed on as kNone and
  // not looked up.
  const UINT realCol = nScreenCol == kNone ? kNone : ScreenColToReal(nScreenCol);
  OnGetRealItemColor(realItem, nScreenItem, realCol, nScreenCol, text, background);
}

void CNvxReportView::OnGetItemOwnerDraw(UINT nScreenItem, UINT nScreenCol, NvxListCustomDraw* pDraw, LRESULT* pResult) {
  const UINT realItem = ScreenItemToReal(nScreenItem);
  if (realItem == kNone) return;
  OnGetRealItemOwnerDraw(realItem, nScreenItem, ScreenColToReal(nScreenCol), nScreenCol, pDraw, pResult);
}

void CNvxReportView::OnGetRealItemOwnerDraw(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol,
                                            NvxListCustomDraw* pDraw, LRESULT* pResult) {
  // A real index without an item object draws nothing and leaves pResult untouched.
  if (CNvxReportViewItem* item = GetRealItem(nRealItem))
    item->OnGetItemOwnerDraw(nRealItem, nScreenItem, nRealCol, nScreenCol, pDraw, pResult);
}

BOOL CNvxReportView::OnGetItemToolTip(UINT nScreenItem, UINT nScreenCol, CString& text) {
  const UINT realItem = ScreenItemToReal(nScreenItem);
  const UINT realCol = ScreenColToReal(nScreenCol);
  // Both item and column must map; otherwise text stays unchanged and FALSE is returned.
  if (realItem == kNone || realCol == kNone) return FALSE;
  return OnGetRealItemToolTip(realItem, realCol, text);
}

void CNvxReportView::OnPropCtrlRealItemColor(UINT nRealItem, UINT nRealCol, COLORREF& text, COLORREF& background) {
  // Here the real indices are given, so the mapping runs the other way to supply the screen pair
  // OnGetRealItemColor also takes. A kNone column again skips the lookup.
  OnGetRealItemColor(nRealItem, RealItemToScreen(nRealItem), nRealCol, nRealCol == kNone ? kNone : RealColToScreen(nRealCol, FALSE),
                     text, background);
}

BOOL CNvxReportView::OnPropCtrlRealItemToolTip(UINT nRealItem, UINT nRealCol, CString& text) {
  return OnGetRealItemToolTip(nRealItem, nRealCol, text);
}
