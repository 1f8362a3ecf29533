/*
 * Gives each row of a list box a numeric key, kept as the row's item data, and makes the selected
 * key and its text the value of an input control. That value is a copy in m_lValue and m_strValue,
 * with -1 for none. Selecting by message and by the user both end in TakeValueOf, which renews the
 * copy; methods that alter rows renew or clear it themselves. The same code serves the plain and
 * the check list box.
 */
#include "Nvx/Dll/controls/NvxKeyedListBox.h"

#include "Nvx/Dll/controls/NvxListGeometry.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gdi.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {
const char kInlineSample[] = "AaBbCc_GgJjXZQ";
// WM_GETDLGCODE and its answer asking for Tab.
constexpr UINT kGetDlgCode = 0x0087;
constexpr LRESULT kWantTab = 0x0002;
}  // namespace

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!TListBox::Create(style, rect, parent, id)) return FALSE;
  // Runs after the window exists, because it hooks the control and reads its style.
  // SubclassDlgItem and SubclassWindow do the same for a list box that is already there.
  InitializeListBox();
  return TRUE;
}

template <class TListBox>
void CNvxKeyedListBox<TListBox>::ResetContent() {
  CNvxNotifyEmptyChanged notify(this);
  TListBox::ResetContent();
  m_lValue = -1;
  m_strValue.clear();
}

// Index -1 appends through AddString, which in a sorted list chooses the place itself, so callers
// must use the returned index. If the key cannot be stored, the new row is removed again, so no
// row stays behind without its key.
template <class TListBox>
int CNvxKeyedListBox<TListBox>::insertKeyed(long key, int index, const CString& text) {
  if (!IsValidKey(key)) return -1;
  const int at = index == -1 ? TListBox::AddString(text) : TListBox::InsertString(index, text);
  if (at == LB_ERR || at == LB_ERRSPACE) return -1;
  if (TListBox::SetItemData(at, key) == LB_ERR) {
    TListBox::DeleteString(static_cast<UINT>(at));
    return -1;
  }
  return at;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::AddString(long key, const CString& text) {
  return insertKeyed(key, -1, text);
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::AddString(long key, HINSTANCE module, UINT textId) {
  if (!module || textId == 0) return -1;
  CString text;
  NvxLoadString(module, textId, text);
  return AddString(key, text);
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::InsertString(long key, int index, const CString& text) {
  // Refused here because insertKeyed would take -1 as a request to append.
  if (index < 0) return -1;
  return insertKeyed(key, index, text);
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::InsertString(long key, int index, HINSTANCE module, UINT textId) {
  if (!module || textId == 0) return -1;
  CString text;
  NvxLoadString(module, textId, text);
  return InsertString(key, index, text);
}

// Searches from the top, so the first row wins if a key occurs twice; inserting does not check for
// duplicates.
template <class TListBox>
int CNvxKeyedListBox<TListBox>::IndexOfKey(long key) const {
  if (!IsValidKey(key)) return -1;
  const int count = TListBox::GetCount();
  for (int index = 0; index < count; ++index)
    if (TListBox::GetItemData(index) == key) return index;
  return -1;
}

// A list box reports no selection as LB_ERR, which is -1, so the result of GetCurSel can be passed
// in directly and comes out as key -1.
template <class TListBox>
long CNvxKeyedListBox<TListBox>::KeyOfIndex(int index) const {
  return index < 0 ? -1 : static_cast<long>(TListBox::GetItemData(index));
}

template <class TListBox>
void CNvxKeyedListBox<TListBox>::TakeValueOf(int index) {
  m_lValue = KeyOfIndex(index);
  m_strValue.clear();
  if (m_lValue != -1) TListBox::GetText(index, m_strValue);
}

template <class TListBox>
void CNvxKeyedListBox<TListBox>::TakeValueOfSelection() {
  CNvxNotifyEmptyChanged notify(this);
  TakeValueOf(TListBox::GetCurSel());
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::DeleteStringAt(long key) {
  const int index = IndexOfKey(key);
  if (index < 0 || TListBox::DeleteString(static_cast<UINT>(index)) == LB_ERR) return FALSE;
  // Deleting the selected row leaves no selection, so the copied value has to be read again.
  TakeValueOfSelection();
  return TRUE;
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::GetStringAt(long key, CString& text) const {
  const int index = IndexOfKey(key);
  return index >= 0 && TListBox::GetText(index, text) != LB_ERR;
}

// A list box cannot change a row's text in place, so the row is deleted and inserted again at the
// same index, then given its key. InsertString does not sort, so the place is kept. The row count
// ends as it was, which makes the remembered selection index valid again.
template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::SetStringAt(long key, const CString& text) {
  const int index = IndexOfKey(key);
  if (index < 0) return FALSE;
  const int selected = TListBox::GetCurSel();
  BOOL done = TListBox::DeleteString(static_cast<UINT>(index)) != LB_ERR &&
              TListBox::InsertString(index, text) == index && TListBox::SetItemData(index, key) != LB_ERR;
  if (done && selected != LB_ERR) done = TListBox::SetCurSel(selected) != LB_ERR;
  TakeValueOfSelection();
  return done;
}

// FindStringExact ignores case and wraps round at the end, so each hit is compared exactly and the
// loop stops on returning to the first. With rows "ab" and "AB", searching "AB" from -1 hits row
// 0, rejects it and returns 1; "Ab" goes through 0 and 1, comes back to 0 and gives -1.
template <class TListBox>
int CNvxKeyedListBox<TListBox>::FindStringCaseSensitive(int startAfter, const CString& text) const {
  const int first = TListBox::FindStringExact(startAfter, text);
  int hit = first;
  while (hit != LB_ERR) {
    CString found;
    TListBox::GetText(hit, found);
    if (found == text) return hit;
    hit = TListBox::FindStringExact(hit, text);
    if (hit == first) break;
  }
  return -1;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::SelectStringExact(int startAfter, const CString& text) {
  const int hit = TListBox::FindStringExact(startAfter, text);
  if (hit == LB_ERR) return -1;
  return TListBox::SetCurSel(hit) == LB_ERR ? -1 : hit;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::SelectStringCaseSensitive(int startAfter, const CString& text) {
  const int hit = FindStringCaseSensitive(startAfter, text);
  if (hit < 0) return -1;
  return TListBox::SetCurSel(hit) == LB_ERR ? -1 : hit;
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!TListBox::SubclassDlgItem(id, parent)) return FALSE;
  InitializeListBox();
  return TRUE;
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::SubclassWindow(HWND hwnd) {
  if (!TListBox::SubclassWindow(hwnd)) return FALSE;
  InitializeListBox();
  return TRUE;
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::OnRightButtonDown(UINT, CPoint) {
  return FALSE;
}

template <class TListBox>
void CNvxKeyedListBox<TListBox>::InitializeListBox() {
  HookControl();
  // A control that starts disabled counts as read-only from the beginning, in line with
  // SetReadOnlyMode.
  if (TListBox::GetStyle() & WS_DISABLED) SetReadOnlyMode(TRUE);
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::ResetAttributes() {
  // Attributes can be reset just while there is no window; otherwise the base class is not even
  // asked.
  if (TListBox::GetSafeHwnd() || !CNvxInputControl::ResetAttributes()) return FALSE;
  m_lValue = -1;
  m_strValue.clear();
  return TRUE;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long) {
  long height = 0, width = 0, lineHeight = 0;
  GetInlineDimensions(height, width, lineHeight, font, kInlineSample);
  const long up = GetInlineMoveUp(cell.Height(), height);
  const QFontMetrics metrics(font ? font->font : QFont());
  long widest = 0;
  const int count = TListBox::GetCount();
  for (int index = 0; index < count; ++index) {
    CString text;
    TListBox::GetText(index, text);
    // The widest row plus 8 pixels sets the width asked for: a text of 92 pixels asks for 100. An
    // empty list asks for 0.
    widest = std::max<long>(widest, metrics.horizontalAdvance(platform::text::fromGbk(text)) + 8);
  }
  result = NvxInlineListBoxRect(cell, lineHeight, up, widest, count,
                                platform::ui::GetSystemMetrics(SM_CYFULLSCREEN));
  return TRUE;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id,
                                             HFONT font) {
  // An inline list is made anew each time, so a window left from the last use goes first. The
  // inline mark is set after Create has succeeded, so a failure does not set it.
  if (TListBox::GetSafeHwnd()) TListBox::DestroyWindow();
  const DWORD all = static_cast<DWORD>(style) | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
  if (!Create(all, rect, parent, id)) return FALSE;
  if (font) {
    TListBox::widget()->setFont(font->font);
    TListBox::widget()->update();
  }
  IsInline(TRUE);
  return TRUE;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::SetLong(long key) {
  CNvxNotifyEmptyChanged notify(this);
  if (!IsValidKey(key)) return FALSE;
  const int count = TListBox::GetCount();
  for (int index = 0; index < count; ++index) {
    const std::intptr_t data = TListBox::GetItemData(index);
    if (data == LB_ERR) return FALSE;
    if (data != key) continue;
    if (TListBox::SetCurSel(index) == LB_ERR) return FALSE;
    if (IsInline()) TListBox::SetTopIndex(index);
    return TRUE;
  }
  // An unknown key clears the selection by message, and OnMsgSetCurSel then clears the copied
  // value as well. An invalid key has returned earlier and leaves the selection alone.
  TListBox::SendMessage(LB_SETCURSEL, static_cast<WPARAM>(-1));
  return FALSE;
}

template <class TListBox>
int CNvxKeyedListBox<TListBox>::SetReadOnlyMode(int readOnly) {
  // The mode is stored before the window is enabled or disabled. When WM_ENABLE then reaches
  // OnEnable, the mode already agrees and nothing more happens; in the other order it would be set
  // twice.
  CNvxInputControl::SetReadOnlyMode(readOnly);
  if (QWidget* window = TListBox::widget(); window && window->isEnabled() == (readOnly != 0))
    window->setEnabled(readOnly == 0);
  return TRUE;
}

template <class TListBox>
CNvxInputControl::eState CNvxKeyedListBox<TListBox>::OnValidate(CString* message) {
  if (message) message->clear();
  return IsEmpty() && !GetEmptyAllowed() ? eStateEmpty : eStateValid;
}

template <class TListBox>
LRESULT CNvxKeyedListBox<TListBox>::OnMsgSetCurSel(WPARAM wParam, LPARAM lParam) {
  CNvxNotifyEmptyChanged notify(this);
  const LRESULT result = TListBox::WindowProc(LB_SETCURSEL, wParam, lParam);
  const int index = static_cast<int>(result);
  // The value is read again just when the key differs. OnSelChanged is not called here; that is
  // left to OnMsgSelChange, so a selection by message does not look like one by the user.
  if (KeyOfIndex(index) != m_lValue) TakeValueOf(index);
  return result;
}

template <class TListBox>
BOOL CNvxKeyedListBox<TListBox>::OnMsgSelChange() {
  CNvxNotifyEmptyChanged notify(this);
  const int index = TListBox::GetCurSel();
  if (KeyOfIndex(index) != m_lValue) {
    TakeValueOf(index);
    OnSelChanged(static_cast<UINT>(TListBox::GetDlgCtrlID()));
  }
  return FALSE;
}

template <class TListBox>
void CNvxKeyedListBox<TListBox>::OnEnable(BOOL enable) {
  const int readOnly = enable ? 0 : 1;
  // Calls the base class and not the method of this class, because the window already has its new
  // state.
  if (GetReadOnlyMode() != readOnly) CNvxInputControl::SetReadOnlyMode(readOnly);
}

template <class TListBox>
LRESULT CNvxKeyedListBox<TListBox>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETCURSEL: return OnMsgSetCurSel(wParam, lParam);
    case kListBoxReflectedCommand:
      if (HIWORD(wParam) == LBN_SELCHANGE) return OnMsgSelChange();
      break;
    case WM_ENABLE: {
      const LRESULT result = TListBox::WindowProc(message, wParam, lParam);
      OnEnable(wParam != 0);
      return result;
    }
    case WM_SHOWWINDOW: {
      CNvxNotifyEmptyChanged notify(this);
      return TListBox::WindowProc(message, wParam, lParam);
    }
    case kGetDlgCode: {
      const LRESULT code = TListBox::WindowProc(message, wParam, lParam);
      // An inline list asks for the Tab key itself instead of leaving it to the dialog.
      return IsInline() ? code | kWantTab : code;
    }
    case WM_RBUTTONDOWN: {
      // The halves are signed 16-bit numbers: 0xFFFB must become -5, not 65531.
      const CPoint point(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                         static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      if (OnRightButtonDown(static_cast<UINT>(wParam), point)) return 0;
      break;
    }
    default: break;
  }
  return TListBox::WindowProc(message, wParam, lParam);
}

// The method bodies are in this source file, so a further list box type needs its own line here to
// link.
template class CNvxKeyedListBox<CListBox>;
template class CNvxKeyedListBox<CCheckListBox>;
