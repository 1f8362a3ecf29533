// The editable list box's toolbar and its four commands: insert after the selection,
// delete, move up and down (the item-data object moves with its text).
#include "Nvx/Dll/controls/NvxListBox.h"
#include "Nvx/Dll/controls/NvxListBoxEdit.h"
#include "Nvx/Dll/controls/NvxListBoxEditLayout.h"
#include "Nvx/Dll/controls/NvxListBoxEditToolbar.h"
#include "platform/ui/Window.h"

#include <QToolBar>
#include <QWidget>

#include <algorithm>

void CNvxListBoxEdit::InitializeListBox() {
  // Once a toolbar object exists, later calls end here, so the list gives up its top strip just
  // once.
  if (!m_bShowToolbar || m_pToolbar) return;
  QWidget* list = widget();
  QWidget* parent = list ? list->parentWidget() : nullptr;
  m_pToolbar = std::make_unique<CNvxListBoxEditToolbar>(this);
  if (!parent || !m_pToolbar->Create(parent, NvxGetNvxResourceHandle(), kToolbarControlId)) return;
  QToolBar* bar = m_pToolbar->GetToolbarCtrl();
  m_nToolbarHeight = bar->sizeHint().height() + 2;
  const QRect r = list->geometry();
  // The bar takes its height from the list: a list 100 high with a bar 24 high moves down 24 and
  // keeps 76. The max stops a very low list from getting a negative height.
  list->setGeometry(r.left(), r.top() + m_nToolbarHeight, r.width(), std::max(0, r.height() - m_nToolbarHeight));
  PlaceToolbar();
  bar->setVisible(!list->isHidden());
  OnEnableDisableTbButtons();
}

void CNvxListBoxEdit::PlaceToolbar() {
  // One flag shared by all list boxes: a nested call made while a bar is being placed returns at
  // once instead of recursing.
  static bool placing = false;
  if (placing || !m_pToolbar || !m_pToolbar->GetToolbarCtrl()) return;
  placing = true;
  QWidget* list = widget();
  QToolBar* bar = m_pToolbar->GetToolbarCtrl();
  const QRect g = list->geometry();
  const CRect listBox(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  const CRect placed = NvxListBoxEditToolbarRect(listBox, m_nToolbarHeight, bar->sizeHint().width());
  bar->setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
  bar->raise();
  placing = false;
}

void CNvxListBoxEdit::OnEnableDisableTbButtons() {
  if (!m_pToolbar) return;
  QWidget* list = widget();
  const NvxListBoxEditButtons states = NvxListBoxEditButtonStates(list && list->isEnabled(), GetCount(), GetCurSel());
  m_pToolbar->EnableButton(kCmdInsert, states.insert);
  m_pToolbar->EnableButton(kCmdDelete, states.remove);
  m_pToolbar->EnableButton(kCmdMoveUp, states.up);
  m_pToolbar->EnableButton(kCmdMoveDown, states.down);
}

BOOL CNvxListBoxEdit::OnManualInsert(UINT, CString&, CNvxListBoxEditData*) { return TRUE; }

void CNvxListBoxEdit::OnManualInserted(UINT position, const CString&, CNvxListBoxEditData*) {
  if (m_eEditType == eEditNone) return;
  // Set before EditItem, which clears it again on each path where no editor opens; save and cancel
  // read it to know that the item is new.
  m_bInsertedItemPending = TRUE;
  EditItem(m_eEditType, position);
}

BOOL CNvxListBoxEdit::OnManualDelete(UINT, CNvxListBoxEditData*) { return TRUE; }

void CNvxListBoxEdit::OnInsert() {
  // A new insert is refused while the last inserted item is still in its editor.
  if (m_bInsertedItemPending || !GetSafeHwnd()) return;
  const int selection = GetCurSel();
  // With item 2 selected the new one goes to 3; with no selection in a list of 5 it is appended at
  // 5.
  const int position = selection >= 0 ? selection + 1 : GetCount();
  CString text;
  CNvxListBoxEditData* data = NewData();
  if (!OnManualInsert(static_cast<UINT>(position), text, data)) {
    delete data;
    return;
  }
  const LRESULT at = InsertItem(position, text, reinterpret_cast<LPARAM>(data));
  // On failure no item has taken the object, so it is still owned here.
  if (at == LB_ERR || at == LB_ERRSPACE) {
    delete data;
    return;
  }
  SetCurSel(static_cast<int>(at));
  if (m_bShowToolbar && m_pToolbar) OnEnableDisableTbButtons();
  OnManualInserted(static_cast<UINT>(at), text, data);
}

void CNvxListBoxEdit::OnDelete() {
  const int selection = GetSafeHwnd() ? GetCurSel() : -1;
  if (selection < 0) return;
  CNvxListBoxEditData* data = DataAt(selection);
  // The hook can refuse, so it is asked while the item and its object are still whole.
  if (!OnManualDelete(static_cast<UINT>(selection), data)) return;
  delete data;
  DefWindowProc(LB_DELETESTRING, static_cast<WPARAM>(selection), 0);
  const int count = GetCount();
  // The same index stays selected, now the next item; after deleting the last of 5 (index 4) it
  // becomes 3.
  if (count > 0) SetCurSel(std::min(selection, count - 1));
  if (m_bShowToolbar && m_pToolbar) OnEnableDisableTbButtons();
}

// The index to counts after the removal: moving B to 2 in A B C D leaves A C D, then gives A C B
// D.
void CNvxListBoxEdit::MoveSelected(int to) {
  const int from = GetCurSel();
  const LRESULT data = DefWindowProc(LB_GETITEMDATA, static_cast<WPARAM>(from), 0);
  std::string text;
  GetText(from, text);
  if (DefWindowProc(LB_DELETESTRING, static_cast<WPARAM>(from), 0) == LB_ERR) return;
  // The new item takes over the old object's pointer, so the object must outlive the deletion
  // above. LB_ERR is -1 and must not be stored as a pointer, hence the 0.
  const LRESULT at = InsertItem(to, text, data == LB_ERR ? 0 : data);
  if (at == LB_ERR || at == LB_ERRSPACE) return;
  SetCurSel(static_cast<int>(at));
  if (m_bShowToolbar && m_pToolbar) OnEnableDisableTbButtons();
}

void CNvxListBoxEdit::OnMoveUp() {
  const int selection = GetSafeHwnd() ? GetCurSel() : -1;
  if (selection > 0) MoveSelected(selection - 1);
}

void CNvxListBoxEdit::OnMoveDown() {
  const int selection = GetSafeHwnd() ? GetCurSel() : -1;
  if (selection >= 0 && selection < GetCount() - 1) MoveSelected(selection + 1);
}
