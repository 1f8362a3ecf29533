// CNvxListView: the property display, one row shown as a list of its columns.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"

#include <QAbstractItemView>

// The control is made on first need and then kept. m_pPropCtrl is set only after Create has
// succeeded, so a failure leaves it null and the next call tries again.
BOOL CNvxListView::CreatePropCtrl() {
  if (m_pPropCtrl) return TRUE;
  const CRuntimeClass* kind = m_pPropCtrlClass ? m_pPropCtrlClass : RUNTIME_CLASS(CNvxListViewPropCtrl);
  CObject* made = kind->CreateObject();
  // A runtime class not derived from CNvxListViewPropCtrl gives null here, and the object is then
  // deleted through made.
  auto* control = dynamic_cast<CNvxListViewPropCtrl*>(made);
  if (!control) {
    delete made;
    return FALSE;
  }
  control->SetQuickDraw(m_bQuickDraw);
  // The property control holds its texts itself (never owner data).
  if (!control->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, width(), height()}, this, CNvxListViewPropCtrl::kCtrlId)) {
    delete control;
    return FALSE;
  }
  m_pPropCtrl = control;
  return TRUE;
}

void CNvxListView::DisplayItemProperties(UINT row) {
  if (!m_pListCtrl->m_hWnd || !CreatePropCtrl()) return;
  // The row is handed over before the style test, so a call while properties are already shown
  // changes the row without a new layout.
  m_pPropCtrl->ShowProperties(this, row);
  if (m_eDisplayStyle == eDisplayItemProperties) return;
  m_eDisplayStyle = eDisplayItemProperties;
  CRect client(0, 0, width(), height());
  OnArrangeControls(client);
}

void CNvxListView::DisplayNormal() {
  if (!m_pListCtrl->m_hWnd || m_eDisplayStyle != eDisplayItemProperties) return;
  if (m_pPropCtrl) m_pPropCtrl->HideProperties();
  // Set before the layout because ArrangePropCtrl chooses the control's size by this style.
  m_eDisplayStyle = eDisplayNormal;
  CRect client(0, 0, width(), height());
  OnArrangeControls(client);
}

void CNvxListView::ArrangePropCtrl(const CRect& rect) {
  QAbstractItemView* props = m_pPropCtrl ? m_pPropCtrl->treeView() : nullptr;
  if (!props) return;
  if (m_eDisplayStyle == eDisplayItemProperties)
    props->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  else
    props->setGeometry(rect.left, rect.top, 0, 0);
}

long CNvxListView::PropertyControlRow() const {
  // The explicit -1 matters where long is wider than UINT: the cast alone would give 4294967295.
  if (!m_pPropCtrl || m_pPropCtrl->GetItem() == static_cast<UINT>(-1)) return -1;
  return static_cast<long>(m_pPropCtrl->GetItem());
}

void CNvxListView::ShowPropertyRow(UINT row) {
  if (m_pPropCtrl) m_pPropCtrl->ShowProperties(this, row);
}
