/*
 * Opens an editor over a list cell and brings its value back into the list. OnDblClickSlow finds
 * the cell and its edit type; EditItem picks a control through OnGetControl, fills it through an
 * OnInitialize hook and places it in m_Container. WindowProc then routes the save and cancel
 * messages to their handlers, which work on what EditItem recorded: the cell, its item data, the
 * editor and its object. A save has to read the editor before EditItem runs for the next cell,
 * because EditItem resets the editors and replaces both pointers.
 */
#include "Nvx/Dll/views/NvxListViewEdit.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListViewEditPropCtrl.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxListViewEdit, CNvxListView)

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

// The view's hook can refuse the value with FALSE; only when it accepts does the base class
// validate as well. Other control ids go straight to the base class.
int CNvxListViewEdit::CControlContainer::OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId,
                                                           CString* message) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner &&
      !m_pOwner->OnValidateDlgItem(m_pOwner->m_nEditItem, m_pOwner->m_nEditSubItem, mode, m_pOwner->m_pCurrentEditor,
                                   message))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateDlgItem(mode, window, id, errorId, message);
}

int CNvxListViewEdit::CControlContainer::OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner &&
      !m_pOwner->OnValidateEmptyDlgItem(m_pOwner->m_nEditItem, m_pOwner->m_nEditSubItem, m_pOwner->m_pCurrentEditor))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateEmptyDlgItem(window, id, errorId);
}

CNvxListViewEdit::CNvxListViewEdit()
    : CNvxListViewEdit(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)) {}

CNvxListViewEdit::CNvxListViewEdit(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass)
    : CNvxListView(pListCtrlClass, pHeaderCtrlClass), m_Container(this) {
  m_wndOwner.m_hWnd = platform::ui::windowHandle(this);
  m_pPropCtrlClass = RUNTIME_CLASS(CNvxListViewEditPropCtrl);
}

CNvxListViewEdit::~CNvxListViewEdit() {
  m_pCurrentEditor = nullptr;
  m_pCurrentObject = nullptr;
  m_wndOwner.m_hWnd = nullptr;  // the view's window is only borrowed
}

// A column without an entry in the map gives eEditTypeNone, so cells cannot be edited until
// SetColEditType is called or OnGetItemEditType is overridden.
CNvxListViewEdit::eEditType CNvxListViewEdit::GetColEditType(UINT nCol) const {
  const auto at = m_mapColEditType.find(nCol);
  return at == m_mapColEditType.end() ? eEditTypeNone : at->second;
}

// The default ignores the row; an override can decide cell by cell.
CNvxListViewEdit::eEditType CNvxListViewEdit::OnGetItemEditType(UINT, UINT nSubItem) { return GetColEditType(nSubItem); }

CNvxInputControl* CNvxListViewEdit::OnGetControl(eEditType& type, UINT, UINT, CObject*& pObject, DWORD& dwStyle) {
  return m_Editors.ControlOf(type, pObject, dwStyle);
}

void CNvxListViewEdit::OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nItem, UINT nSubItem) {
  if (pEdit) static_cast<CNvxInputControl*>(*pEdit)->SetString(CString(m_pListCtrl->GetItemText(static_cast<int>(nItem), static_cast<int>(nSubItem))));
}

CString CNvxListViewEdit::OnControlGetStringValue(UINT, UINT, CNvxInputControl* pControl, CObject*) {
  return pControl ? pControl->GetString() : CString();
}

void CNvxListViewEdit::OnControlSaveValue(UINT nItem, UINT nSubItem, CNvxInputControl* pControl, CObject* pObject) {
  // The cell keeps its picture.
  SetItem(nItem, nSubItem, OnControlGetStringValue(nItem, nSubItem, pControl, pObject), GetItemImage(nItem, nSubItem));
}

// Gives the cell's rectangle in screen coordinates. Without an item view it stays in the list's
// own coordinates.
void CNvxListViewEdit::CalcPreferredRect(UINT nItem, UINT nSubItem, CRect& rect) {
  RECT icon{}, label{};
  m_pListCtrl->GetSubItemRect(static_cast<int>(nItem), static_cast<int>(nSubItem), LVIR_ICON, icon);
  m_pListCtrl->GetSubItemRect(static_cast<int>(nItem), static_cast<int>(nSubItem), LVIR_LABEL, label);
  rect = CRect(label);
  // With a picture in the cell the editor starts at the picture's right edge and leaves it
  // uncovered; without one it also takes the space before the label.
  rect.left = GetItemImages() && ShowItemImage(nSubItem) ? icon.right : icon.left;
  QAbstractItemView* items = m_pListCtrl->itemView();
  if (!items) return;
  const QPoint corner = items->viewport()->mapToGlobal(QPoint(rect.left, rect.top));
  rect = CRect(corner.x(), corner.y(), corner.x() + rect.Width(), corner.y() + rect.Height());
}

// The cell must already be scrolled into view when CalcPreferredRect measures it, and the control
// must exist and be filled before InitializeControl places it. A FALSE from one of the later steps
// can leave the popup initialised and the pointers changed, so callers that had an edit open must
// end it themselves.
BOOL CNvxListViewEdit::EditItem(eEditType type, UINT nItem, UINT nSubItem, BOOL bHandleTab) {
  if (type == eEditTypeNone || nItem >= GetItemCount() || nSubItem >= GetColumns()) return FALSE;
  if (m_pListCtrl->GetItemState(static_cast<int>(nItem), LVIS_CUT) & LVIS_CUT) return FALSE;
  EnsureItemVisible(nItem, nSubItem);
  FocusItem(nItem, TRUE);
  if (!m_Container.InitializeContainer(OwnerWnd(), bHandleTab)) return FALSE;
  m_Editors.ResetAll();
  m_pCurrentObject = nullptr;
  DWORD style = 0;
  m_pCurrentEditor = OnGetControl(type, nItem, nSubItem, m_pCurrentObject, style);
  // OnGetControl takes type by reference, so an override can still call the edit off here by
  // setting eEditTypeNoControl.
  if (!m_pCurrentEditor || !m_pCurrentObject || type == eEditTypeNoControl) return FALSE;
  HFONT font = m_Editors.FontOf(m_pListCtrl->itemView());
  if (!m_pCurrentEditor->CreateInline(style, CRect(), m_Container.PopupWnd(), 0, font)) return FALSE;
  switch (type) {
    case eEditTypeComboBox: OnInitializeComboBox(dynamic_cast<CNvxComboBox*>(m_pCurrentObject), nItem, nSubItem); break;
    case eEditTypeListBox: OnInitializeListBox(dynamic_cast<CNvxListBox*>(m_pCurrentObject), nItem, nSubItem); break;
    case eEditTypeEdit: OnInitializeEdit(dynamic_cast<CNvxEditSwitched*>(m_pCurrentObject), nItem, nSubItem); break;
    case eEditTypeDateTime: OnInitializeDateTime(dynamic_cast<CNvxDateTimeCtrl*>(m_pCurrentObject), nItem, nSubItem); break;
    // Types not named above are treated as a time span. The cast yields null when the object is of
    // another class, so an override of these hooks has to expect a null pointer.
    default: OnInitializeTimeSpan(dynamic_cast<CNvxTimeSpanCtrl*>(m_pCurrentObject), nItem, nSubItem); break;
  }
  CRect rect;
  CalcPreferredRect(nItem, nSubItem, rect);
  const unsigned long alignment = NvxInlineAlignment(m_pListCtrl->GetColumnFormat(static_cast<int>(nSubItem)));
  if (!m_Container.InitializeControl(rect, m_pCurrentEditor, font, type == eEditTypeListBox, alignment)) {
    m_Editors.ResetAll();
    return FALSE;
  }
  // Recorded only once the editor is in place, so GetEditedItem does not report a cell whose edit
  // failed to start. The item data is kept to find the row again if the list changes meanwhile.
  m_nEditItem = nItem;
  m_nEditSubItem = nSubItem;
  m_nEditItemData = m_pListCtrl->GetItemData(static_cast<int>(nItem));
  if (CWnd* editor = m_pCurrentEditor->GetWnd(); editor && editor->widget()) editor->widget()->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

// Searches the columns in display order, so Tab follows what the user sees even after columns were
// moved. The test for a cell also writes type, which spares the caller a second call of
// OnGetItemEditType.
BOOL CNvxListViewEdit::GetNextEdit(UINT& nItem, UINT& nSubItem, eEditType& type, BOOL bForward) {
  std::vector<COL_ORDER> order;
  GetColumns(order);
  std::vector<UINT> columns;
  for (const COL_ORDER& c : order) columns.push_back(c.column);
  CNvxListViewListCtrl& list = *m_pListCtrl;
  type = eEditTypeNone;
  return NvxNextEditCell(
      columns, GetItemCount(), [&list](int row) { return list.GetNextItem(row, LVNI_ABOVE); },
      [&list](int row) { return list.GetNextItem(row, LVNI_BELOW); },
      [&](UINT row, UINT column) {
        if (list.GetColumnWidth(static_cast<int>(column)) <= 5) return FALSE;
        if (list.GetItemState(static_cast<int>(row), LVIS_CUT) & LVIS_CUT) return FALSE;
        type = OnGetItemEditType(row, column);
        return type != eEditTypeNone ? TRUE : FALSE;
      },
      nItem, nSubItem, bForward);
}

void CNvxListViewEdit::ForgetEditedCell() {
  m_nEditItem = kNone;
  m_nEditSubItem = kNone;
  m_nEditItemData = 0;
}

LRESULT CNvxListViewEdit::OnDblClickSlow(WPARAM, LPARAM lParam) {
  if (!m_bEditAllowed) return 0;
  LVHITTESTINFO hit;
  // The casts to short keep the sign of the coordinates: a word of 0xFFFF becomes -1, not 65535.
  hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  m_pListCtrl->SubItemHitTest(&hit);
  if (hit.iItem < 0 || hit.iSubItem < 0) return 0;
  if (m_pListCtrl->GetItemState(hit.iItem, LVIS_CUT) & LVIS_CUT) return 0;
  const eEditType type = OnGetItemEditType(static_cast<UINT>(hit.iItem), static_cast<UINT>(hit.iSubItem));
  if (type != eEditTypeNone) EditItem(type, static_cast<UINT>(hit.iItem), static_cast<UINT>(hit.iSubItem), m_bHandleTab);
  return 0;
}

// Stores the value, then moves on: a nonzero wParam asks for the next cell, otherwise a nonzero
// lParam for the previous one, and both zero for none.
LRESULT CNvxListViewEdit::OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam) {
  if (m_nEditItem == kNone) {
    // No edit open: a late save. A popup that Tab left open waits in vain for the next editor.
    if ((wParam != 0 || lParam != 0) && m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // The row may have moved or gone since the edit began: store only into the same row.
  int row = static_cast<int>(m_nEditItem);
  // The count is tested first so that a row beyond the end is not asked for its data. If row 5
  // became row 3, the data no longer matches at 5 and the search gives 3. Rows with equal item
  // data cannot be told apart here.
  if (m_nEditItem >= GetItemCount() || m_pListCtrl->GetItemData(row) != m_nEditItemData)
    row = m_pListCtrl->FindItemByData(-1, m_nEditItemData);
  if (row < 0) {
    ForgetEditedCell();
    if (m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // The search for the next cell has to start from where the row is now.
  m_nEditItem = static_cast<UINT>(row);
  OnControlSaveValue(m_nEditItem, m_nEditSubItem, m_pCurrentEditor, m_pCurrentObject);
  UINT item = m_nEditItem;
  UINT subItem = m_nEditSubItem;
  eEditType type = eEditTypeNone;
  BOOL searched = FALSE;
  BOOL found = FALSE;
  if (wParam != 0 || lParam != 0) {
    searched = TRUE;
    found = GetNextEdit(item, subItem, type, wParam != 0);
  }
  if (searched && !found) {
    // The cell is forgotten before the popup is ended, so a cancel message that arrives from then
    // on finds no edit and does not reach OnCancelInline after the value was stored.
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // Coming back to the same cell means there is no other cell to edit, so it ends like a plain
  // save.
  if (!searched || (item == m_nEditItem && subItem == m_nEditSubItem)) {
    SetDblClickSlowPending(FALSE);
    ForgetEditedCell();
    return 0;
  }
  // Tab brought the user here, so the next editor handles Tab too, whatever m_bHandleTab says.
  if (!EditItem(type, item, subItem, TRUE)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
  }
  return 0;
}

// Without an open edit the message is ignored, so OnCancelInline runs at most once for an edit.
LRESULT CNvxListViewEdit::OnMsgInputControlCancelInline(WPARAM, LPARAM) {
  if (m_nEditItem == kNone) return 0;
  OnCancelInline(m_nEditItem, m_nEditSubItem);
  ForgetEditedCell();
  return 0;
}

LRESULT CNvxListViewEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_DBLCLK_SLOW) return OnDblClickSlow(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE) return OnMsgInputControlSaveValueInline(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_CANCEL_INLINE) return OnMsgInputControlCancelInline(wParam, lParam);
  return CNvxListView::WindowProc(message, wParam, lParam);
}
