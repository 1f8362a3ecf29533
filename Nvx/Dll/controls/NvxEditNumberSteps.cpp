// The steps the number edits (floating-point and integer) share: showing, following and
// emptying the raw string, a value set by the program, caret positions and the text checked.
#include "Nvx/Dll/controls/NvxEdit.h"

#include <algorithm>

void CNvxEdit::ShowNumberText(BOOL refresh, const CString& valueText) {
  CNvxNotifyEmptyChanged notify(this);
  // An empty edit, or a call without refresh, keeps the raw string and only shows it again.
  if (!m_bEmpty && refresh) m_strRawString = valueText;
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(m_strRawString);
}

void CNvxEdit::FollowNumberText(const CString& shown) {
  // Unchanged text leaves the window and the undo item untouched.
  if (shown == m_strRawString) return;
  CNvxNotifyEmptyChanged notify(this);
  m_strRawString = shown;
  if (HasWindow()) {
    ShowValue();
    FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
  }
}

void CNvxEdit::ShowProgramNumber() {
  // Cleared before ShowValue, because ShowNumberText takes a new value text only when the edit is
  // not empty.
  m_bEmpty = FALSE;
  SetChangedByUser(FALSE);
  ShowValue();
  FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
  m_undoRedo.Empty();
}

void CNvxEdit::EmptyNumberText() {
  SetChangedByUser(FALSE);
  m_bEmpty = TRUE;
  m_strRawString.clear();
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(CString());
}

BOOL CNvxEdit::NumberDisplayToInputPos(const CString& shown, int& pos) const {
  if (m_strRawString.empty()) return FALSE;
  const std::size_t at = shown.find(m_strRawString[0]);
  if (at == CString::npos) return FALSE;
  // With "Nr. 15" shown for the raw string "15", the number starts at 4: position 5 becomes 1, and
  // position 2 stops at 0.
  pos = std::max(0, pos - static_cast<int>(at));
  return TRUE;
}

CString CNvxEdit::NumberTextToValidate(BOOL focused, BOOL valueFit, const CString& inputText) const {
  // Without focus the visible text is checked; with focus, the value's input text, or the typed
  // text if it did not fit.
  if (!focused) return WindowText();
  if (m_bEmpty) return CString();
  return valueFit ? inputText : WindowText();
}
