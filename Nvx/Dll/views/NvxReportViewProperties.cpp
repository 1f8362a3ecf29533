// CNvxReportView: one real item shown in the property control, and deleting from there.

#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/NvxReportView.h"

#include <QAbstractItemView>

#include <numeric>

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

// Shows one item in the property control and switches the layout over. The call has no effect
// without a list window or for an unknown, hidden or deleted item. Without pRealCols the real
// columns from 0 up are passed, hidden and deleted ones included.
void CNvxReportView::DisplayRealItemProperties(UINT nRealItem, const std::vector<UINT>* pRealCols) {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!m_pListCtrl->m_hWnd || !item || !item->IsVisible()) return;
  if (!CreatePropCtrl()) return;
  CNvxReportViewPropCtrl* props = GetReportViewPropCtrl();
  if (!props) return;
  // This list is local, so the pointer handed over is valid only during the call.
  std::vector<UINT> all(m_vecRealCols.size());
  std::iota(all.begin(), all.end(), 0u);
  props->ShowRealItemProperties(this, nRealItem, pRealCols ? pRealCols : &all);
  // The controls are arranged only on entering this style; moving from item to item keeps the
  // layout.
  if (m_eDisplayStyle != eDisplayItemProperties) {
    m_eDisplayStyle = eDisplayItemProperties;
    CRect client(0, 0, width(), height());
    OnArrangeControls(client);
  }
}

void CNvxReportView::DisplayNormal() {
  if (m_eDisplayStyle == eDisplayNormal) return;
  m_eDisplayStyle = eDisplayNormal;
  if (m_pPropCtrl) m_pPropCtrl->HideProperties();
  CRect client(0, 0, width(), height());
  OnArrangeControls(client);
}

CNvxReportViewPropCtrl* CNvxReportView::GetReportViewPropCtrl() const {
  // Null both without a property control and with one of another type.
  return dynamic_cast<CNvxReportViewPropCtrl*>(m_pPropCtrl);
}

// Screen row of the item shown, or -1 when there is none or it has no row.
long CNvxReportView::PropertyControlRow() const {
  const CNvxReportViewPropCtrl* props = GetReportViewPropCtrl();
  if (!props || props->GetRealItem() == kNone) return -1;
  const UINT screen = RealItemToScreen(props->GetRealItem());
  return screen == kNone ? -1 : static_cast<long>(screen);
}

void CNvxReportView::ShowPropertyRow(UINT row) {
  if (CNvxReportViewPropCtrl* props = GetReportViewPropCtrl()) props->SwitchRealItem(ScreenItemToReal(row));
}

void CNvxReportView::HandleDelete() {
  if (!m_bDeleteAllowed) return;
  if (m_eDisplayStyle == eDisplayNormal) {
    DeleteSelectedItems(TRUE);
    return;
  }
  CNvxReportViewPropCtrl* props = GetReportViewPropCtrl();
  if (!props) return;
  // The row is looked up before the deletion, while the item still has one.
  const UINT real = props->GetRealItem();
  const UINT screen = RealItemToScreen(real);
  if (real == kNone || !DeleteRealItem(real, TRUE) || m_eDisplayStyle != eDisplayItemProperties) return;
  // The item now at the deleted one's place, the one before when it was the last, or none.
  const UINT count = GetScreenItemCount();
  // With five rows, deleting row 2 shows the new row 2, and deleting row 4 leaves four rows and
  // shows row 3.
  if (count == 0 || screen == kNone)
    props->SwitchRealItem(count == 0 ? kNone : ScreenItemToReal(0));
  else
    props->SwitchRealItem(ScreenItemToReal(screen < count ? screen : count - 1));
}

void CNvxReportView::OnPropCtrlRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nFlags, CPoint point) {
  OnRealItemContextMenu(nRealItem, RealItemToScreen(nRealItem), nRealCol, RealColToScreen(nRealCol, FALSE), nFlags, point);
}

void CNvxReportView::OnPropCtrlItemBkContextMenu(CPoint point) { OnItemBkContextMenu(point); }
