/*
 * Runs in-place editing of report view cells, from the gesture that starts an edit to storing the
 * value and moving on to the next cell. A slow double click or the Modify command looks up the
 * cell's edit type and calls EditRealItem, which creates the editor in a popup container and
 * records the edited cell. The editor later reports back through a save or cancel message that
 * WindowProc routes to its handler. The recorded cell is the shared state: a value of kNone means
 * no edit is running, and the handlers then store nothing. A cleanup flag set by CleanupRealItems
 * blocks them too until the next edit starts.
 */
#include "Nvx/Dll/views/NvxReportViewEdit.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListViewEditPropCtrl.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxReportViewEdit, CNvxReportView)

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr UINT kModifyText = 26040;

// Menu command ids are 16 bits wide, so just the low word of the message number is used.
// Registering the command and inserting the menu entry both go through here and therefore agree on
// the id.
int commandId(UINT message) { return static_cast<int>(message & 0xFFFF); }

// Returns the number of entries added, so that callers can add it straight to their insert
// position.
UINT insertSeparator(CMenu* menu, UINT position) { return menu->InsertMenu(position, MF_BYPOSITION | MF_SEPARATOR) ? 1 : 0; }
}  // namespace

// The view's hook is asked first, with the recorded cell, and its refusal ends the validation.
// Otherwise, or for another control id, the base class decides.
int CNvxReportViewEdit::CControlContainer::OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId,
                                                             CString* message) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner &&
      !m_pOwner->OnValidateDlgItem(m_pOwner->m_nEditRealItem, m_pOwner->m_nEditRealCol, mode, m_pOwner->m_pCurrentEditor,
                                   message))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateDlgItem(mode, window, id, errorId, message);
}

int CNvxReportViewEdit::CControlContainer::OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner &&
      !m_pOwner->OnValidateEmptyDlgItem(m_pOwner->m_nEditRealItem, m_pOwner->m_nEditRealCol, m_pOwner->m_pCurrentEditor))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateEmptyDlgItem(window, id, errorId);
}

CNvxReportViewEdit::CNvxReportViewEdit()
    : CNvxReportViewEdit(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)) {}

// The property control class is set here so that the property form gets a control that can edit;
// GetReportViewEditPropCtrl depends on that type for its cast.
CNvxReportViewEdit::CNvxReportViewEdit(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass)
    : CNvxReportView(pListCtrlClass, pHeaderCtrlClass), m_Container(this) {
  m_wndOwner.m_hWnd = platform::ui::windowHandle(this);
  m_lItemMenu |= kItemMenuModify;
  m_pPropCtrlClass = RUNTIME_CLASS(CNvxReportViewEditPropCtrl);
  OnCommand(commandId(WM_NVX_REPORTVIEW_MODIFY), [this] { OnCmdModify(); });
  OnUpdateCommand(commandId(WM_NVX_REPORTVIEW_MODIFY), [this](CCmdUI& ui) { OnUpdateCmdModify(ui); });
}

CNvxReportViewEdit::~CNvxReportViewEdit() {
  m_pCurrentEditor = nullptr;
  m_pCurrentObject = nullptr;
  m_wndOwner.m_hWnd = nullptr;  // the view's window is only borrowed
}

// Null when there is no property control or it is of another class, so callers have to check.
CNvxReportViewEditPropCtrl* CNvxReportViewEdit::GetReportViewEditPropCtrl() const {
  return dynamic_cast<CNvxReportViewEditPropCtrl*>(GetReportViewPropCtrl());
}

// Looks up with find, not operator[], so that asking about an unregistered column adds no entry to
// the map.
CNvxReportViewEdit::eEditType CNvxReportViewEdit::GetRealColEditType(UINT nRealCol) const {
  const auto at = m_mapRealColEditType.find(nRealCol);
  return at == m_mapRealColEditType.end() ? eEditTypeNone : at->second;
}

// By default the item plays no part and the column's type applies; an override can decide per real
// item.
CNvxReportViewEdit::eEditType CNvxReportViewEdit::OnGetRealItemEditType(UINT, UINT nRealCol) {
  return GetRealColEditType(nRealCol);
}

// The type is passed by reference: an override may change it, and EditRealItem goes on with the
// changed value.
CNvxInputControl* CNvxReportViewEdit::OnGetControl(eEditType& type, UINT, UINT, CObject*& pObject, DWORD& dwStyle) {
  return m_Editors.ControlOf(type, pObject, dwStyle);
}

// The editor starts with the text the item gives for the cell, or empty when the item gives none.
void CNvxReportViewEdit::OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nRealItem, UINT nRealCol) {
  CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!pEdit || !item) return;
  CString text;
  if (!item->OnGetItemText(nRealItem, nRealCol, text)) text.clear();
  static_cast<CNvxInputControl*>(*pEdit)->SetString(text);
}

void CNvxReportViewEdit::SetInlineEditDialogBoxPending(BOOL pending) {
  m_Container.SetDialogBoxPending(pending);
  if (!pending) m_pListCtrl->CancelTracker();
}

// Takes the label's rectangle, moves its left edge and converts the result to global coordinates
// for the popup. With an icon from 20 to 36 and a label from 36 to 120, a shown image gives a left
// edge of 36 and a width of 84; without an image the editor also covers the icon's place, from 20
// with a width of 100.
void CNvxReportViewEdit::CalcPreferredRect(UINT nItem, UINT nSubItem, CRect& rect) {
  RECT icon{}, label{};
  m_pListCtrl->GetSubItemRect(static_cast<int>(nItem), static_cast<int>(nSubItem), LVIR_ICON, icon);
  m_pListCtrl->GetSubItemRect(static_cast<int>(nItem), static_cast<int>(nSubItem), LVIR_LABEL, label);
  rect = CRect(label);
  rect.left = GetItemImages() && ShowRealItemImage(ScreenColToReal(nSubItem)) ? icon.right : icon.left;
  QAbstractItemView* items = m_pListCtrl->itemView();
  if (!items) return;
  const QPoint corner = items->viewport()->mapToGlobal(QPoint(rect.left, rect.top));
  rect = CRect(corner.x(), corner.y(), corner.x() + rect.Width(), corner.y() + rect.Height());
}

// Checks the cell, brings it into view, creates and fills the editor, then places it. The order
// matters, as each step uses the result of the one before. In the property form the screen
// coordinates are not used, because the property list finds its own row.
BOOL CNvxReportViewEdit::EditRealItem(eEditType type, UINT nRealItem, UINT nItem, UINT nRealCol, UINT nSubItem,
                                      BOOL bHandleTab) {
  // A flag left from an earlier cleanup would make the handlers ignore this edit's save and cancel
  // messages.
  m_bCleanupPending = FALSE;
  const CNvxReportViewItem* real = GetRealItem(nRealItem);
  if (type == eEditTypeNone || !real || !real->IsVisible() || real->IsDisabled() || !GetRealCol(nRealCol)) return FALSE;
  if (m_eDisplayStyle == eDisplayItemProperties) {
    const CNvxReportViewPropCtrl* shown = GetReportViewPropCtrl();
    // The property list has to show this real item before one of its values can be edited.
    if (!shown || shown->GetRealItem() != nRealItem) DisplayRealItemProperties(nRealItem, nullptr);
    CNvxReportViewEditPropCtrl* props = GetReportViewEditPropCtrl();
    return props ? props->EditRealItem(type, nRealItem, nRealCol, bHandleTab) : FALSE;
  }
  // Both pairs of coordinates must name the same cell. A kNone from a failed conversion is the
  // largest UINT, so it fails the range checks before it is converted back.
  if (nItem >= GetScreenItemCount() || nSubItem >= GetColumns() || ScreenItemToReal(nItem) != nRealItem ||
      ScreenColToReal(nSubItem) != nRealCol)
    return FALSE;
  // Scrolling comes before CalcPreferredRect, which reads where the cell is on screen at that
  // moment.
  EnsureItemVisible(nItem, nSubItem);
  FocusItem(nItem, TRUE);
  if (!m_Container.InitializeContainer(&m_wndOwner, bHandleTab)) return FALSE;
  m_Editors.ResetAll();
  // Cleared so that an OnGetControl that leaves the object unset is caught by the null check
  // below, not given the previous edit's object.
  m_pCurrentObject = nullptr;
  DWORD style = 0;
  m_pCurrentEditor = OnGetControl(type, nRealItem, nRealCol, m_pCurrentObject, style);
  if (!m_pCurrentEditor || !m_pCurrentObject || type == eEditTypeNoControl) return FALSE;
  HFONT font = m_Editors.FontOf(m_pListCtrl->itemView());
  // The rectangle is empty for now; InitializeControl receives the real one once the editor has
  // its contents.
  if (!m_pCurrentEditor->CreateInline(style, CRect(), m_Container.PopupWnd(), 0, font)) return FALSE;
  // Each hook gets the object cast to its control class, or null if OnGetControl supplied an
  // object of another class, so overrides should check the pointer.
  switch (type) {
    case eEditTypeComboBox: OnInitializeComboBox(dynamic_cast<CNvxComboBox*>(m_pCurrentObject), nRealItem, nRealCol); break;
    case eEditTypeListBox: OnInitializeListBox(dynamic_cast<CNvxListBox*>(m_pCurrentObject), nRealItem, nRealCol); break;
    case eEditTypeEdit: OnInitializeEdit(dynamic_cast<CNvxEditSwitched*>(m_pCurrentObject), nRealItem, nRealCol); break;
    case eEditTypeDateTime: OnInitializeDateTime(dynamic_cast<CNvxDateTimeCtrl*>(m_pCurrentObject), nRealItem, nRealCol); break;
    default: OnInitializeTimeSpan(dynamic_cast<CNvxTimeSpanCtrl*>(m_pCurrentObject), nRealItem, nRealCol); break;
  }
  CRect rect;
  CalcPreferredRect(nItem, nSubItem, rect);
  const unsigned long alignment = NvxInlineAlignment(m_pListCtrl->GetColumnFormat(static_cast<int>(nSubItem)));
  if (!m_Container.InitializeControl(rect, m_pCurrentEditor, font, type == eEditTypeListBox, alignment)) {
    m_Editors.ResetAll();
    return FALSE;
  }
  // The cell is recorded once the editor is in place. A failure further up leaves the old values,
  // which is why the save handler forgets the cell itself when the next edit does not start.
  m_nEditItem = nItem;
  m_nEditSubItem = nSubItem;
  m_nEditRealItem = nRealItem;
  m_nEditRealCol = nRealCol;
  if (CWnd* editor = m_pCurrentEditor->GetWnd(); editor && editor->widget()) editor->widget()->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

// Starts from the given cell and overwrites it with the one found. The test passed to
// NvxNextEditCell also writes type as a side effect, which is how the caller learns the new cell's
// edit type.
BOOL CNvxReportViewEdit::GetNextEdit(UINT& nItem, UINT& nSubItem, eEditType& type, BOOL bForward) {
  std::vector<COL_ORDER> order;
  GetColumns(order);
  std::vector<UINT> columns;
  for (const COL_ORDER& c : order) columns.push_back(c.column);
  CNvxListViewListCtrl& list = *m_pListCtrl;
  type = eEditTypeNone;
  return NvxNextEditCell(
      columns, GetScreenItemCount(), [&list](int row) { return list.GetNextItem(row, LVNI_ABOVE); },
      [&list](int row) { return list.GetNextItem(row, LVNI_BELOW); },
      [&](UINT row, UINT column) {
        // Columns the user has practically closed are passed over: a width of 5 pixels is skipped,
        // 6 is accepted.
        if (list.GetColumnWidth(static_cast<int>(column)) <= 5) return FALSE;
        const UINT realItem = ScreenItemToReal(row);
        const CNvxReportViewItem* item = GetRealItem(realItem);
        if (!item || item->IsDisabled()) return FALSE;
        type = OnGetRealItemEditType(realItem, ScreenColToReal(column));
        return type != eEditTypeNone ? TRUE : FALSE;
      },
      nItem, nSubItem, bForward);
}

void CNvxReportViewEdit::ForgetEditedCell() {
  m_nEditItem = kNone;
  m_nEditSubItem = kNone;
  m_nEditRealItem = kNone;
  m_nEditRealCol = kNone;
}

BOOL CNvxReportViewEdit::EditedRealItemAlive() const {
  const CNvxReportViewItem* item = GetRealItem(m_nEditRealItem);
  return item && item->IsVisible() && GetRealCol(m_nEditRealCol) != nullptr;
}

// The flag is set and the cell forgotten before the base class removes the items, so a message
// arriving during or after the removal finds no cell to store into. The flag stays set until an
// edit starts or ClearCleanupPending is called.
void CNvxReportViewEdit::CleanupRealItems(BOOL bNotify) {
  m_bCleanupPending = TRUE;
  ForgetEditedCell();
  CNvxReportView::CleanupRealItems(bNotify);
}

LRESULT CNvxReportViewEdit::OnDblClickSlow(WPARAM, LPARAM lParam) {
  if (!m_bEditAllowed) return 0;
  LVHITTESTINFO hit;
  // The coordinates are signed 16-bit values: a low word of 0xFFF6 means -10, not 65526.
  hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  m_pListCtrl->SubItemHitTest(&hit);
  if (hit.iItem < 0 || hit.iSubItem < 0) return 0;
  const UINT realItem = ScreenItemToReal(static_cast<UINT>(hit.iItem));
  const UINT realCol = ScreenColToReal(static_cast<UINT>(hit.iSubItem));
  const CNvxReportViewItem* item = GetRealItem(realItem);
  if (!item || item->IsDisabled()) return 0;
  const eEditType type = OnGetRealItemEditType(realItem, realCol);
  if (type != eEditTypeNone)
    EditRealItem(type, realItem, static_cast<UINT>(hit.iItem), realCol, static_cast<UINT>(hit.iSubItem), m_bHandleTab);
  return 0;
}

// A nonzero wParam asks for the next cell after saving, a nonzero lParam alone for the previous
// one, and two zeros for a plain save. The cell is checked before and after OnControlSaveValue,
// since application code may remove items in it.
LRESULT CNvxReportViewEdit::OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam) {
  if (m_bCleanupPending || m_nEditRealItem == kNone) {
    // A late save: a popup that Tab left open waits in vain for the next editor.
    if ((wParam != 0 || lParam != 0) && m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  if (!EditedRealItemAlive()) {
    ForgetEditedCell();
    if (m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // Copied because the hook below may clean up the items, which resets the member.
  const UINT realItem = m_nEditRealItem;
  OnControlSaveValue(realItem, m_nEditRealCol, m_pCurrentEditor, m_pCurrentObject);
  if (m_bCleanupPending || !EditedRealItemAlive()) {  // the hook removed the real items
    ForgetEditedCell();
    if (m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  RefreshRealItem(realItem, TRUE);
  // The screen place of the cell now (storing may have moved it).
  UINT item = RealItemToScreen(realItem);
  UINT subItem = RealColToScreen(m_nEditRealCol, FALSE);
  eEditType type = eEditTypeNone;
  // If storing took the row off the screen there is no place to search from; a requested move then
  // counts as not found and the popup is closed.
  const BOOL searched = (wParam != 0 || lParam != 0) && item != kNone;
  // GetNextEdit overwrites item and subItem, so the starting cell is kept to recognise a search
  // that comes back to it.
  const UINT fromItem = item, fromSubItem = subItem;
  const BOOL found = searched ? GetNextEdit(item, subItem, type, wParam != 0) : FALSE;
  if ((wParam != 0 || lParam != 0) && !found) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // No further editor is opened here. Forgetting the cell makes a second save message for the same
  // edit harmless.
  if (!searched || (item == fromItem && subItem == fromSubItem)) {
    SetDblClickSlowPending(FALSE);
    ForgetEditedCell();
    return 0;
  }
  // Tab handling is passed as TRUE whatever m_bHandleTab says, so a chain of moves can continue
  // from the new editor.
  if (!EditRealItem(type, ScreenItemToReal(item), item, ScreenColToReal(subItem), subItem, TRUE)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
  }
  return 0;
}

LRESULT CNvxReportViewEdit::OnMsgInputControlCancelInline(WPARAM, LPARAM) {
  if (m_bCleanupPending || m_nEditRealItem == kNone) return 0;
  // The hook is told the cell before it is forgotten; after that the numbers would be kNone.
  OnCancelInline(m_nEditRealItem, m_nEditRealCol);
  ForgetEditedCell();
  return 0;
}

void CNvxReportViewEdit::OnCmdModify() {
  const UINT realItem = m_nContextRealItem;
  const UINT realCol = m_nContextRealCol;
  const CNvxReportViewItem* item = GetRealItem(realItem);
  if (!item || item->IsDisabled()) return;
  const eEditType type = OnGetRealItemEditType(realItem, realCol);
  if (type == eEditTypeNone) return;
  // The context menu keeps real coordinates, so the screen ones are worked out here. EditRealItem
  // refuses a cell that has no place on the screen in the list form.
  EditRealItem(type, realItem, RealItemToScreen(realItem), realCol, RealColToScreen(realCol, FALSE), TRUE);
}

// Editing applies to one cell, so a multiple selection disables the command even if the clicked
// cell is editable.
void CNvxReportViewEdit::OnUpdateCmdModify(CCmdUI& ui) {
  const CNvxReportViewItem* item = GetRealItem(m_nContextRealItem);
  const BOOL enable = m_bEditAllowed && item && !item->IsDisabled() &&
                      OnGetRealItemEditType(m_nContextRealItem, m_nContextRealCol) != eEditTypeNone &&
                      !GetMultipleItemsSelected();
  ui.Enable(enable != FALSE);
}

UINT CNvxReportViewEdit::InsertMenuModify(CMenu* menu, int nPos) {
  CString label;
  NvxLoadString(NvxGetNvxResourceHandle(), kModifyText, label);
  return menu->InsertMenu(static_cast<UINT>(nPos), MF_BYPOSITION | MF_STRING, static_cast<UINT>(commandId(WM_NVX_REPORTVIEW_MODIFY)),
                          label.c_str())
             ? 1
             : 0;
}

// Each insert call returns how many entries it added, and the position advances by that. If Modify
// and Delete add one each from position 0, they take 0 and 1, the separator takes 2 and the next
// entry 3. Holding Shift adds the flags of m_lItemMenuShift to the usual ones.
void CNvxReportViewEdit::InsertGlobalItemMenu(CMenu* menu, UINT position, BOOL shift, UINT, UINT, UINT, UINT) {
  if (m_vecScreenItems.empty()) return;
  const LONG flags = shift ? (m_lItemMenu | m_lItemMenuShift) : m_lItemMenu;
  UINT before = 0;
  if ((flags & kItemMenuModify) && m_bEditAllowed) before += InsertMenuModify(menu, static_cast<int>(position + before));
  if ((flags & 0x4) && GetDeleteAllowed()) before += InsertMenuDelete(menu, position + before);
  position += before;
  // The separator is added only if something stands above it, so the menu does not open with a
  // line.
  if (before) position += insertSeparator(menu, position);
  if (flags & 0x1) position += InsertMenuSaveAs(menu, position);
  if (flags & 0x2) position += InsertMenuPrint(menu, position);
  // The entries below act on the rows of the list, which the property form does not show.
  if (m_eDisplayStyle == eDisplayItemProperties) return;
  if (flags & 0x10) position += insertSeparator(menu, position);
  if (flags & 0x8) position += InsertMenuFind(menu, position);
  if (flags & 0x10) position += InsertMenuFindNP(menu, position);
  if (flags & 0x20) {
    position += insertSeparator(menu, position);
    position += InsertMenuSelect(menu, position);
  }
  if ((flags & 0x40) && m_bShowCheckboxes) {
    position += insertSeparator(menu, position);
    InsertMenuCheck(menu, position);
  }
}

// The three editing messages are handled here and go no further; the rest is left to the base
// class.
LRESULT CNvxReportViewEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_DBLCLK_SLOW) return OnDblClickSlow(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE) return OnMsgInputControlSaveValueInline(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_CANCEL_INLINE) return OnMsgInputControlCancelInline(wParam, lParam);
  return CNvxReportView::WindowProc(message, wParam, lParam);
}
