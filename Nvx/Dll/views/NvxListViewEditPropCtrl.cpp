/*
 * Edits the values of one list or report item in a property list, where each row stands for one
 * column of the view. Both classes take the edit type, the editor, its initial content, its
 * validation and the storing of the value from the view, so an override there works in both
 * places. A double click leads to EditItem or EditRealItem, which choose the editor, let
 * placeEditor put it over the value cell and record the edit. The save handler stores through the
 * view, updates the row's text and, on Tab, opens the editor of another row.
 */
#include "Nvx/Dll/views/NvxListViewEditPropCtrl.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "Nvx/Dll/views/NvxReportViewEdit.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/Window.h"

#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxListViewEditPropCtrl, CNvxListViewPropCtrl)
IMPLEMENT_DYNCREATE(CNvxReportViewEditPropCtrl, CNvxReportViewPropCtrl)

namespace {
// Marks that no row, column or item is meant; the save and cancel handlers take an m_nEditRow of
// this value as no open edit.
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr UINT kValueColumn = 1;

// Places the view's chosen editor over a value cell of ctrl (the steps both twins share
// once the editor is chosen): created in the popup with the control's font, initialised,
// placed left-aligned. FALSE when any step fails (the editor's window is taken away).
template <class View, class Init>
BOOL placeEditor(CNvxListViewPropCtrl& ctrl, CNvxInlineControlContainer& popup, View& view, CNvxInputControl* editor,
                 DWORD style, UINT row, UINT col, const Init& initialise) {
  CNvxInlineEditors& editors = view.Editors();
  HFONT font = editors.FontOf(ctrl.treeView());
  if (!editor->CreateInline(style, CRect(), popup.PopupWnd(), 0, font)) return FALSE;
  // The control must exist before it can be filled, and it is filled before it is measured into
  // the popup.
  initialise();
  CRect rect;
  NvxPropCtrlCellRect(ctrl, row, col, rect);
  if (!popup.InitializeControl(rect, editor, font, FALSE, 0)) {
    // The control was already created at this point, so the view's editors are reset to leave none
    // behind without a place.
    editors.ResetAll();
    return FALSE;
  }
  if (CWnd* window = editor->GetWnd(); window && window->widget()) window->widget()->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

// Calls the view's hook for the type with the view's item and column, not the row of the property
// list. The cast gives the hook null when the object is of another class.
template <class View>
void initialiseEditor(View& view, NvxInlineEditTypes::eEditType type, CObject* object, UINT item, UINT col) {
  switch (type) {
    case NvxInlineEditTypes::eEditTypeComboBox: view.OnInitializeComboBox(dynamic_cast<CNvxComboBox*>(object), item, col); break;
    case NvxInlineEditTypes::eEditTypeListBox: view.OnInitializeListBox(dynamic_cast<CNvxListBox*>(object), item, col); break;
    case NvxInlineEditTypes::eEditTypeEdit: view.OnInitializeEdit(dynamic_cast<CNvxEditSwitched*>(object), item, col); break;
    case NvxInlineEditTypes::eEditTypeDateTime: view.OnInitializeDateTime(dynamic_cast<CNvxDateTimeCtrl*>(object), item, col); break;
    default: view.OnInitializeTimeSpan(dynamic_cast<CNvxTimeSpanCtrl*>(object), item, col); break;
  }
}
}  // namespace

// Gives a cell's rectangle in screen coordinates, or an empty one when the control has no tree
// view.
void NvxPropCtrlCellRect(const CNvxListViewPropCtrl& ctrl, UINT nRow, UINT nCol, CRect& rect) {
  platform::ui::ControlTreeView* view = ctrl.treeView();
  rect = CRect();
  if (!view) return;
  // Brings the layout up to date first; after a scroll or new rows, visualRect could otherwise
  // answer from an outdated one.
  view->doItemsLayout();
  const QRect cell = view->visualRect(view->model()->index(static_cast<int>(nRow), static_cast<int>(nCol)));
  rect = CRect(cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height());
  if (nCol == 0) rect.right = rect.left + ctrl.GetColumnWidth(0);
  const QPoint corner = view->viewport()->mapToGlobal(QPoint(rect.left, rect.top));
  rect = CRect(corner.x(), corner.y(), corner.x() + rect.Width(), corner.y() + rect.Height());
}

// The list view's property list.

int CNvxListViewEditPropCtrl::CControlContainer::OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId,
                                                                   CString* message) {
  // The view's check comes first, by way of the owner, and a refusal ends the validation; the base
  // class sees only values the view accepted.
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner && !m_pOwner->OnValidateDlgItem(mode, m_pOwner->m_pCurrentEditor, message))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateDlgItem(mode, window, id, errorId, message);
}

int CNvxListViewEditPropCtrl::CControlContainer::OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner && !m_pOwner->OnValidateEmptyDlgItem(m_pOwner->m_pCurrentEditor)) return FALSE;
  return CNvxInlineControlContainer::OnValidateEmptyDlgItem(window, id, errorId);
}

CNvxListViewEditPropCtrl::CNvxListViewEditPropCtrl() : m_Container(this) {}
CNvxListViewEditPropCtrl::~CNvxListViewEditPropCtrl() = default;

// The popup is a member of this object, while Qt deletes the children of a widget along with it.
// Taking it out of its parent before the window goes keeps Qt from deleting a member.
BOOL CNvxListViewEditPropCtrl::DestroyWindow() {
  m_Container.hide();
  m_Container.setParent(nullptr);
  return CNvxListViewPropCtrl::DestroyWindow();
}

// Null when no view is set or the view cannot edit; callers test for it before each use.
CNvxListViewEdit* CNvxListViewEditPropCtrl::NvxListViewEdit() const { return dynamic_cast<CNvxListViewEdit*>(m_pListView); }

// The permission is read once per item shown, so a later SetEditAllowed on the view takes effect
// here at the next ShowProperties. A view that cannot edit turns editing off.
void CNvxListViewEditPropCtrl::ShowProperties(CNvxListView* pView, UINT nItem) {
  auto* edit = dynamic_cast<CNvxListViewEdit*>(pView);
  m_bEditAllowed = edit ? edit->GetEditAllowed() : FALSE;
  CNvxListViewPropCtrl::ShowProperties(pView, nItem);
}

// The row number serves as the view's column number: with item 7 shown, a double click on the
// value in row 3 edits the view's cell in item 7, column 3.
void CNvxListViewEditPropCtrl::OnDblClick(UINT nRow, UINT nCol) {
  CNvxListViewEdit* view = NvxListViewEdit();
  if (!view || nRow >= static_cast<UINT>(GetItemCount()) || nCol != kValueColumn || !m_bEditAllowed || m_bItemDisabled)
    return;
  const eEditType type = view->OnGetItemEditType(m_nItem, nRow);
  if (type != eEditTypeNone) EditItem(type, nRow, kValueColumn, m_nItem, nRow, TRUE);
}

// nRow and nCol say where the editor appears in this list, nViewItem and nViewCol which cell of
// the view it edits. The edit permission is not tested here but in OnDblClick, so a direct call
// has to respect it itself.
BOOL CNvxListViewEditPropCtrl::EditItem(eEditType type, UINT nRow, UINT nCol, UINT nViewItem, UINT nViewCol, BOOL bHandleTab) {
  CNvxListViewEdit* view = NvxListViewEdit();
  if (!view || m_bItemDisabled || type == eEditTypeNone || nRow >= static_cast<UINT>(GetItemCount())) return FALSE;
  EnsureItemVisible(nRow, nCol);
  if (!m_Container.InitializeContainer(this, bHandleTab)) return FALSE;
  // The editors belong to the view and are shared with its own in-place edits, so the reset
  // concerns an editor in use there as well.
  view->Editors().ResetAll();
  m_pCurrentObject = nullptr;
  DWORD style = 0;
  m_pCurrentEditor = view->OnGetControl(type, nViewItem, nViewCol, m_pCurrentObject, style);
  if (!m_pCurrentEditor || !m_pCurrentObject || type == eEditTypeNoControl) return FALSE;
  if (!placeEditor(*this, m_Container, *view, m_pCurrentEditor, style, nRow, nCol,
                   [&] { initialiseEditor(*view, type, m_pCurrentObject, nViewItem, nViewCol); }))
    return FALSE;
  // The four values are set only after the editor is in place; validation, save and cancel all
  // take their cell from them.
  m_nEditRow = nRow;
  m_nEditCol = nCol;
  m_nEditViewItem = nViewItem;
  m_nEditViewCol = nViewCol;
  return TRUE;
}

BOOL CNvxListViewEditPropCtrl::OnValidateDlgItem(int nMode, CNvxInputControl* pControl, CString* pText) {
  CNvxListViewEdit* view = NvxListViewEdit();
  return view ? view->OnValidateDlgItem(m_nEditViewItem, m_nEditViewCol, nMode, pControl, pText) : TRUE;
}

BOOL CNvxListViewEditPropCtrl::OnValidateEmptyDlgItem(CNvxInputControl* pControl) {
  CNvxListViewEdit* view = NvxListViewEdit();
  return view ? view->OnValidateEmptyDlgItem(m_nEditViewItem, m_nEditViewCol, pControl) : TRUE;
}

// Moves to the next or previous row whose view column can be edited. The value column and the item
// stay the same, and a value column of 5 pixels or less ends the search at once. On failure all
// four positions become kNone, so callers pass copies when they still need the old ones.
BOOL CNvxListViewEditPropCtrl::GetNextEdit(UINT& nRow, UINT& nCol, UINT& nViewItem, UINT& nViewCol, eEditType& type,
                                           BOOL bForward) {
  CNvxListViewEdit* view = NvxListViewEdit();
  type = eEditTypeNone;
  const UINT item = nViewItem;
  const BOOL found = view && GetColumnWidth(static_cast<int>(nCol)) > 5 &&
                     NvxNextEditRow(static_cast<UINT>(GetItemCount()),
                                    [&](UINT row) {
                                      type = view->OnGetItemEditType(item, row);
                                      return type != eEditTypeNone ? TRUE : FALSE;
                                    },
                                    nRow, bForward);
  if (!found) {
    nRow = nCol = nViewItem = nViewCol = kNone;
    return FALSE;
  }
  // Row and view column are the same number in this list, so the new row also names the cell to
  // edit.
  nViewCol = nRow;
  return TRUE;
}

void CNvxListViewEditPropCtrl::ForgetEditedCell() { m_nEditRow = m_nEditCol = m_nEditViewItem = m_nEditViewCol = kNone; }

// Writes the value into the view, then into this list. A nonzero wParam moves on to the next row,
// a nonzero lParam alone to the previous one, and with both zero the edit is over.
LRESULT CNvxListViewEditPropCtrl::OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam) {
  CNvxListViewEdit* view = NvxListViewEdit();
  if (!view || m_nEditRow == kNone) return 0;
  if (m_nEditViewItem != m_nItem || m_nEditViewItem >= view->GetItemCount()) {  // another item is shown now
    ForgetEditedCell();
    if ((wParam != 0 || lParam != 0) && m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  view->OnControlSaveValue(m_nEditViewItem, m_nEditViewCol, m_pCurrentEditor, m_pCurrentObject);
  // The text is read back from the view instead of taken from the editor, because an override of
  // OnControlSaveValue may store it in another form or not at all.
  SetItemText(static_cast<int>(m_nEditRow), kValueColumn,
              view->GetListCtrl().GetItemText(static_cast<int>(m_nEditViewItem), static_cast<int>(m_nEditViewCol)));
  if (wParam == 0 && lParam == 0) {
    ForgetEditedCell();
    return 0;
  }
  // Copies, because GetNextEdit overwrites its arguments and the old row is still needed for the
  // comparison below.
  UINT row = m_nEditRow, col = m_nEditCol, item = m_nEditViewItem, viewCol = m_nEditViewCol;
  eEditType type = eEditTypeNone;
  if (!GetNextEdit(row, col, item, viewCol, type, wParam != 0)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  // The search came back to the row just stored, so no other row can be edited and the edit ends
  // as after a plain save.
  if (row == m_nEditRow) {
    ForgetEditedCell();
    return 0;
  }
  if (!EditItem(type, row, col, item, viewCol, TRUE)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
  }
  return 0;
}

// The hook is called while the edited cell is still known; forgetting it afterwards makes a second
// cancel message do nothing.
LRESULT CNvxListViewEditPropCtrl::OnMsgInputControlCancelInline(WPARAM, LPARAM) {
  CNvxListViewEdit* view = NvxListViewEdit();
  if (!view || m_nEditRow == kNone) return 0;
  view->OnCancelInline(m_nEditViewItem, m_nEditViewCol);
  ForgetEditedCell();
  return 0;
}

LRESULT CNvxListViewEditPropCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE) return OnMsgInputControlSaveValueInline(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_CANCEL_INLINE) return OnMsgInputControlCancelInline(wParam, lParam);
  return CNvxListViewPropCtrl::WindowProc(message, wParam, lParam);
}

// The report view's property list.

int CNvxReportViewEditPropCtrl::CControlContainer::OnValidateDlgItem(int mode, HWND window, UINT id,
                                                                     unsigned long& errorId, CString* message) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner && !m_pOwner->OnValidateDlgItem(mode, m_pOwner->m_pCurrentEditor, message))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateDlgItem(mode, window, id, errorId, message);
}

int CNvxReportViewEditPropCtrl::CControlContainer::OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) {
  if (id == NVX_INLINE_CONTROL_ID && m_pOwner && !m_pOwner->OnValidateEmptyDlgItem(m_pOwner->m_pCurrentEditor)) return FALSE;
  return CNvxInlineControlContainer::OnValidateEmptyDlgItem(window, id, errorId);
}

CNvxReportViewEditPropCtrl::CNvxReportViewEditPropCtrl() : m_Container(this) {}
CNvxReportViewEditPropCtrl::~CNvxReportViewEditPropCtrl() = default;

// As in the list view's twin, the member popup must leave its Qt parent before the window is
// destroyed.
BOOL CNvxReportViewEditPropCtrl::DestroyWindow() {
  m_Container.hide();
  m_Container.setParent(nullptr);
  return CNvxReportViewPropCtrl::DestroyWindow();
}

CNvxReportViewEdit* CNvxReportViewEditPropCtrl::NvxReportViewEdit() const {
  return dynamic_cast<CNvxReportViewEdit*>(m_pListView);
}

void CNvxReportViewEditPropCtrl::ShowRealItemProperties(CNvxReportView* pView, UINT nRealItem,
                                                        const std::vector<UINT>* pRealCols) {
  auto* edit = dynamic_cast<CNvxReportViewEdit*>(pView);
  m_bEditAllowed = edit ? edit->GetEditAllowed() : FALSE;
  CNvxReportViewPropCtrl::ShowRealItemProperties(pView, nRealItem, pRealCols);
}

// Rows need not match data source columns here: if row 2 shows column 5, a double click on row 2
// asks for the edit type of column 5 and edits that.
void CNvxReportViewEditPropCtrl::OnDblClick(UINT nRow, UINT nCol) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  if (!view || nRow >= static_cast<UINT>(GetItemCount()) || nCol != kValueColumn || !m_bEditAllowed || m_bRealItemDisabled)
    return;
  const UINT realCol = ScreenItemToRealDataSourceCol(nRow);
  const eEditType type = view->OnGetRealItemEditType(m_nRealItem, realCol);
  if (type != eEditTypeNone) EditRealItem(type, nRow, kValueColumn, m_nRealItem, realCol, TRUE);
}

// Finds the row by its data source column. FALSE when another item is shown or the column has no
// row in this list.
BOOL CNvxReportViewEditPropCtrl::EditRealItem(eEditType type, UINT nRealItem, UINT nRealCol, BOOL bHandleTab) {
  if (nRealItem != m_nRealItem) return FALSE;
  const UINT row = RealDataSourceColToScreenItem(nRealCol);
  if (row == kNone) return FALSE;
  return EditRealItem(type, row, kValueColumn, nRealItem, nRealCol, bHandleTab);
}

BOOL CNvxReportViewEditPropCtrl::EditRealItem(eEditType type, UINT nRow, UINT nCol, UINT nRealItem, UINT nRealCol,
                                              BOOL bHandleTab) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  if (!view) return FALSE;
  // A pending cleanup would make the save handler drop the value, so it is cleared before the edit
  // starts. This happens ahead of the tests below, so even an edit they refuse clears it.
  view->ClearCleanupPending();
  if (m_bRealItemDisabled || type == eEditTypeNone || nRow >= static_cast<UINT>(GetItemCount())) return FALSE;
  EnsureItemVisible(nRow, nCol);
  if (!m_Container.InitializeContainer(this, bHandleTab)) return FALSE;
  view->Editors().ResetAll();
  m_pCurrentObject = nullptr;
  DWORD style = 0;
  m_pCurrentEditor = view->OnGetControl(type, nRealItem, nRealCol, m_pCurrentObject, style);
  if (!m_pCurrentEditor || !m_pCurrentObject || type == eEditTypeNoControl) return FALSE;
  if (!placeEditor(*this, m_Container, *view, m_pCurrentEditor, style, nRow, nCol,
                   [&] { initialiseEditor(*view, type, m_pCurrentObject, nRealItem, nRealCol); }))
    return FALSE;
  m_nEditRow = nRow;
  m_nEditCol = nCol;
  m_nEditRealItem = nRealItem;
  m_nEditRealCol = nRealCol;
  return TRUE;
}

BOOL CNvxReportViewEditPropCtrl::OnValidateDlgItem(int nMode, CNvxInputControl* pControl, CString* pText) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  return view ? view->OnValidateDlgItem(m_nEditRealItem, m_nEditRealCol, nMode, pControl, pText) : TRUE;
}

BOOL CNvxReportViewEditPropCtrl::OnValidateEmptyDlgItem(CNvxInputControl* pControl) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  return view ? view->OnValidateEmptyDlgItem(m_nEditRealItem, m_nEditRealCol, pControl) : TRUE;
}

// Like the list view's search, but each row is translated to its data source column and the width
// of the value column does not count.
BOOL CNvxReportViewEditPropCtrl::GetNextEdit(UINT& nRow, UINT& nCol, UINT& nRealItem, UINT& nRealCol, eEditType& type,
                                             BOOL bForward) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  type = eEditTypeNone;
  const UINT item = nRealItem;
  const BOOL found = view && NvxNextEditRow(static_cast<UINT>(GetItemCount()),
                                            [&](UINT row) {
                                              const UINT realCol = ScreenItemToRealDataSourceCol(row);
                                              // A row without a data source column has nothing to
                                              // edit and is passed over.
                                              if (realCol == kNone) return FALSE;
                                              type = view->OnGetRealItemEditType(item, realCol);
                                              return type != eEditTypeNone ? TRUE : FALSE;
                                            },
                                            nRow, bForward);
  if (!found) {
    nRow = nCol = nRealItem = nRealCol = kNone;
    return FALSE;
  }
  nRealCol = ScreenItemToRealDataSourceCol(nRow);
  return TRUE;
}

void CNvxReportViewEditPropCtrl::ForgetEditedCell() { m_nEditRow = m_nEditCol = m_nEditRealItem = m_nEditRealCol = kNone; }

// Stores the value as the list view's twin does, but checks the item both before and after the
// store, since real items can be removed, hidden or marked for cleanup in between.
LRESULT CNvxReportViewEditPropCtrl::OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  const CNvxReportViewItem* edited = view ? view->GetRealItem(m_nEditRealItem) : nullptr;
  // The value is dropped when no edit is open, a cleanup is pending, another item is shown, or the
  // edited item is gone or not visible. Only a save that wanted to move on ends the popup here.
  if (!view || m_nEditRow == kNone || view->IsCleanupPending() || m_nEditRealItem != m_nRealItem || !edited ||
      !edited->IsVisible()) {
    ForgetEditedCell();
    if ((wParam != 0 || lParam != 0) && m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  const UINT realItem = m_nEditRealItem, row = m_nEditRow;
  view->OnControlSaveValue(realItem, m_nEditRealCol, m_pCurrentEditor, m_pCurrentObject);
  // OnControlSaveValue can be overridden, and its code may remove or hide the item. The item is
  // therefore fetched again by its number, and the earlier pointer is not used after the store.
  // When it is gone the popup is ended even for a plain save.
  if (view->IsCleanupPending() || !view->GetRealItem(realItem) || !view->GetRealItem(realItem)->IsVisible()) {
    ForgetEditedCell();
    if (m_Container.isVisible()) m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  view->RefreshRealItem(realItem, TRUE);
  CString text;
  // Fetched once more after the refresh; an item that is missing or gives no text for the column
  // shows a dash.
  if (CNvxReportViewItem* item = view->GetRealItem(realItem); !item || !item->OnGetItemText(realItem, m_nEditRealCol, text))
    text = "-";
  SetItemText(static_cast<int>(row), kValueColumn, text);
  if (wParam == 0 && lParam == 0) {
    ForgetEditedCell();
    return 0;
  }
  UINT nextRow = row, col = m_nEditCol, item = realItem, realCol = m_nEditRealCol;
  eEditType type = eEditTypeNone;
  if (!GetNextEdit(nextRow, col, item, realCol, type, wParam != 0)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
    return 0;
  }
  if (nextRow == row) {
    ForgetEditedCell();
    return 0;
  }
  // A next editor that fails to open must not leave the popup waiting, so the edit is forgotten
  // and the popup ended; the value already stored stays.
  if (!EditRealItem(type, nextRow, col, item, realCol, TRUE)) {
    ForgetEditedCell();
    m_Container.EndDialog(IDCANCEL);
  }
  return 0;
}

LRESULT CNvxReportViewEditPropCtrl::OnMsgInputControlCancelInline(WPARAM, LPARAM) {
  CNvxReportViewEdit* view = NvxReportViewEdit();
  // While a cleanup is pending the view is not told of the cancel, and the recorded cell stays as
  // it is.
  if (!view || m_nEditRow == kNone || view->IsCleanupPending()) return 0;
  view->OnCancelInline(m_nEditRealItem, m_nEditRealCol);
  ForgetEditedCell();
  return 0;
}

LRESULT CNvxReportViewEditPropCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE) return OnMsgInputControlSaveValueInline(wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_CANCEL_INLINE) return OnMsgInputControlCancelInline(wParam, lParam);
  return CNvxReportViewPropCtrl::WindowProc(message, wParam, lParam);
}
