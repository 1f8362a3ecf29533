// CNvxReportView: one real item shown in the property control, and deleting from there.

#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/NvxReportView.h"

#include <QAbstractItemView>

#include <numeric>

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

void CNvxReportView::DisplayRealItemProperties(UINT nRealItem, const std::vector<UINT>* pRealCols) {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!m_pListCtrl->m_hWnd || !item || !item->IsVisible()) return;
  if (!m_pPropCtrl) {
    CObject* made = m_pRealPropCtrlClass ? m_pRealPropCtrlClass->CreateObject() : nullptr;
    m_pPropCtrl = made ? dynamic_cast<CNvxReportViewPropCtrl*>(made) : new CNvxReportViewPropCtrl;
    if (made && !m_pPropCtrl) delete made;
    if (!m_pPropCtrl) return;
    if (!m_pPropCtrl->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, width(), height()}, this, CNvxListViewPropCtrl::kCtrlId)) {
      delete m_pPropCtrl;
      m_pPropCtrl = nullptr;
      return;
    }
  }
  std::vector<UINT> all(m_vecRealCols.size());
  std::iota(all.begin(), all.end(), 0u);
  m_pPropCtrl->ShowRealItemProperties(this, nRealItem, pRealCols ? pRealCols : &all);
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

void CNvxReportView::OnArrangeControls(CRect& rect) {
  CNvxListView::OnArrangeControls(rect);
  if (!m_pPropCtrl || !m_pPropCtrl->treeView()) return;
  QAbstractItemView* props = m_pPropCtrl->treeView();
  if (m_eDisplayStyle == eDisplayItemProperties)
    props->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  else
    props->setGeometry(rect.left, rect.top, 0, 0);
}

long CNvxReportView::PropertyControlRow() const {
  if (!m_pPropCtrl || m_pPropCtrl->GetRealItem() == kNone) return -1;
  const UINT screen = RealItemToScreen(m_pPropCtrl->GetRealItem());
  return screen == kNone ? -1 : static_cast<long>(screen);
}

void CNvxReportView::ShowPropertyRow(UINT row) {
  if (m_pPropCtrl) m_pPropCtrl->SwitchRealItem(ScreenItemToReal(row));
}

void CNvxReportView::HandleDelete() {
  if (!m_bDeleteAllowed) return;
  if (m_eDisplayStyle == eDisplayNormal) {
    DeleteSelectedItems(TRUE);
    return;
  }
  if (!m_pPropCtrl) return;
  const UINT real = m_pPropCtrl->GetRealItem();
  const UINT screen = RealItemToScreen(real);
  if (real == kNone || !DeleteRealItem(real, TRUE) || m_eDisplayStyle != eDisplayItemProperties) return;
  // The item now at the deleted one's place, the one before when it was the last, or none.
  const UINT count = GetScreenItemCount();
  if (count == 0 || screen == kNone)
    m_pPropCtrl->SwitchRealItem(count == 0 ? kNone : ScreenItemToReal(0));
  else
    m_pPropCtrl->SwitchRealItem(ScreenItemToReal(screen < count ? screen : count - 1));
}

void CNvxReportView::OnPropCtrlRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nFlags, CPoint point) {
  OnRealItemContextMenu(nRealItem, RealItemToScreen(nRealItem), nRealCol, RealColToScreen(nRealCol, FALSE), nFlags, point);
}

void CNvxReportView::OnPropCtrlItemBkContextMenu(CPoint point) { OnItemBkContextMenu(point); }
