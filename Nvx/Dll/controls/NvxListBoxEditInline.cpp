// In-place editing of the editable list box: the editor of the edit type in the popup over
// the item, the value written back as the item's text, save and cancel.
#include "Nvx/Dll/controls/NvxListBoxEdit.h"

#include "Nvx/Dll/controls/NvxEdit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

#include <QListWidget>

namespace ui = platform::ui;

int CNvxListBoxEdit::CControlContainer::OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId,
                                                          CString* message) {
  // The owner is asked first and only about the inline editor's id; its FALSE ends the check
  // before the base class sees the value.
  if (id == NVX_INLINE_CONTROL_ID && m_pListBoxEdit &&
      !m_pListBoxEdit->OnValidateDlgItem(m_pListBoxEdit->m_nEditedItem, mode, m_pListBoxEdit->m_pCurrentControl, message))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateDlgItem(mode, window, id, errorId, message);
}

int CNvxListBoxEdit::CControlContainer::OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) {
  if (id == NVX_INLINE_CONTROL_ID && m_pListBoxEdit &&
      !m_pListBoxEdit->OnValidateEmptyDlgItem(m_pListBoxEdit->m_nEditedItem, m_pListBoxEdit->m_pCurrentControl))
    return FALSE;
  return CNvxInlineControlContainer::OnValidateEmptyDlgItem(window, id, errorId);
}

BOOL CNvxListBoxEdit::OnValidateDlgItem(UINT, int, CNvxInputControl*, CString*) { return TRUE; }
BOOL CNvxListBoxEdit::OnValidateEmptyDlgItem(UINT, CNvxInputControl*) { return TRUE; }

CNvxInputControl* CNvxListBoxEdit::GetEdit(CNvxEditSwitched::eType type, CObject*& object) {
  // One edit object is switched to the wanted kind before its interface is taken; object gets the
  // editor itself, which EditItem casts back to its class.
  m_textEditor.Switch(type);
  object = &m_textEditor;
  return static_cast<CNvxInputControl*>(m_textEditor);
}

// The type is a reference, so an override can change it, and EditItem goes on with the changed
// type. The object handed out must be of the class belonging to that type, as EditItem finds it by
// dynamic_cast, which gives null for another class.
CNvxInputControl* CNvxListBoxEdit::OnGetControl(eEditType& type, UINT, CObject*& object) {
  switch (type) {
    case eEditNoControl: return nullptr;
    case eEditListBox: object = &m_listBoxEditor; return static_cast<CNvxInputControl*>(m_listBoxEditor);
    case eEditString: return GetEdit(CNvxEditSwitched::eSwitchString, object);
    case eEditDateTime: object = &m_dateTimeEditor; return static_cast<CNvxInputControl*>(&m_dateTimeEditor);
    default: object = &m_timeSpanEditor; return static_cast<CNvxInputControl*>(&m_timeSpanEditor);
  }
}

void CNvxListBoxEdit::OnInitializeEdit(CNvxEditSwitched* edit, UINT item) {
  std::string text;
  GetText(static_cast<int>(item), text);
  static_cast<CNvxInputControl*>(*edit)->SetString(CString(text));
}

CString CNvxListBoxEdit::OnControlGetStringValue(UINT, CNvxInputControl* control, CObject*) {
  return control ? control->GetString() : CString();
}

void CNvxListBoxEdit::OnControlSaveValue(UINT item, CNvxInputControl* control, CObject* object) {
  // The value is written back as text, so an override that only needs another format can replace
  // OnControlGetStringValue alone.
  SetText(static_cast<int>(item), OnControlGetStringValue(item, control, object));
}

void CNvxListBoxEdit::CalcPreferredRect(UINT item, CRect& rect) {
  GetItemRect(static_cast<int>(item), &rect);
  // The editor leaves the check box uncovered: with the 11 wide image it starts 13 pixels further
  // right.
  if (m_bShowCheckboxes) rect.left += m_nCheckWidth + 2;
  auto* list = qobject_cast<QListWidget*>(widget());
  if (!list) return;
  // The item rectangle is relative to the viewport while the popup is placed on the screen, so the
  // corner is mapped and the size kept.
  const QPoint corner = list->viewport()->mapToGlobal(QPoint(rect.left, rect.top));
  rect = CRect(corner.x(), corner.y(), corner.x() + rect.Width(), corner.y() + rect.Height());
}

void CNvxListBoxEdit::EditItem(eEditType type, UINT item) {
  if (type == eEditNone || !m_pControlContainer) {
    // Each early exit clears the flag, since OnInsert would otherwise refuse every later insert.
    m_bInsertedItemPending = FALSE;
    return;
  }
  if (!m_pControlContainer->InitializeContainer(this, FALSE)) {
    m_bInsertedItemPending = FALSE;
    return;
  }
  // The editors are members reused for each edit; the reset keeps attributes set for one item from
  // showing up at the next.
  static_cast<CNvxInputControl*>(m_listBoxEditor)->ResetAttributes();
  m_textEditor.ResetAttributes();
  m_dateTimeEditor.ResetAttributes();
  m_timeSpanEditor.ResetAttributes();
  m_pCurrentObject = nullptr;
  m_pCurrentControl = OnGetControl(type, item, m_pCurrentObject);
  if (!m_pCurrentControl || !m_pCurrentObject || type == eEditNoControl) {
    m_bInsertedItemPending = FALSE;
    return;
  }
  QWidget* list = widget();
  // The font is a member because the editor goes on using its handle after this method returns; it
  // is replaced only when the next edit starts.
  m_fontInline.DeleteObject();
  const LOGFONT log = ui::logFontOf(list ? list->font() : QFont());
  m_fontInline.CreateFontIndirect(&log);
  HFONT font = m_fontInline.GetSafeHandle();
  if (!m_pCurrentControl->CreateInline(0, CRect(), m_pControlContainer->PopupWnd(), 0, font)) {
    m_bInsertedItemPending = FALSE;
    return;
  }
  // The starting value is filled in after the control has been created and before the container
  // gets it.
  switch (type) {
    case eEditListBox: OnInitializeListBox(dynamic_cast<CNvxListBox*>(m_pCurrentObject), item); break;
    case eEditString: OnInitializeEdit(dynamic_cast<CNvxEditSwitched*>(m_pCurrentObject), item); break;
    case eEditDateTime: OnInitializeDateTime(dynamic_cast<CNvxDateTimeCtrl*>(m_pCurrentObject), item); break;
    default: OnInitializeTimeSpan(dynamic_cast<CNvxTimeSpanCtrl*>(m_pCurrentObject), item); break;
  }
  CRect rect;
  CalcPreferredRect(item, rect);
  if (!m_pControlContainer->InitializeControl(rect, m_pCurrentControl, font, type == eEditListBox, 0)) {
    m_bInsertedItemPending = FALSE;
    return;
  }
  // Set only when the editor is up; validation, save and cancel take the item from here.
  m_nEditedItem = item;
  if (CWnd* editor = m_pCurrentControl->GetWnd(); editor && editor->widget())
    editor->widget()->setFocus(Qt::OtherFocusReason);
}

LRESULT CNvxListBoxEdit::OnSaveValueInline() {
  // Runs first because it needs the edited item's index, which is reset below.
  OnControlSaveValue(m_nEditedItem, m_pCurrentControl, m_pCurrentObject);
  if (m_bContinuousInsert && m_bInsertedItemPending)
    ui::PostMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kCmdInsert, 1), 0);
  m_bInsertedItemPending = FALSE;
  m_nEditedItem = static_cast<UINT>(-1);
  return 0;
}

LRESULT CNvxListBoxEdit::OnCancelInlineMessage() {
  OnCancelInline(m_nEditedItem);
  // Only continuous insertion takes a cancelled new item out again; otherwise it stays in the list
  // with the text it was inserted with.
  if (m_bContinuousInsert && m_bInsertedItemPending) {
    int item = static_cast<int>(m_nEditedItem);
    // The object is reached through its item, so it goes before the item does.
    delete DataAt(item);
    DefWindowProc(LB_DELETESTRING, static_cast<WPARAM>(item), 0);
    const int count = GetCount();
    // Cancelling item 3 of 4 leaves 3 items and selects 2; an emptied list gives -1 and nothing is
    // selected.
    if (item >= count) item = count - 1;
    if (item >= 0) SetCurSel(item);
    if (m_bShowToolbar && m_pToolbar) OnEnableDisableTbButtons();
  }
  m_bInsertedItemPending = FALSE;
  m_nEditedItem = static_cast<UINT>(-1);
  return 0;
}
