/*
 * Keeps a free-text value as a raw string and shows it through an optional display format. Setting
 * a value trims and stores it before the window is refreshed; reading returns a trimmed copy and,
 * when the edit is not in use, brings the window into line with it. Validation takes its text from
 * the window or from the stored value, depending on focus.
 */
#include "Nvx/Dll/controls/NvxEditString.h"

#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "platform/text/qt/QtText.h"

IMPLEMENT_DYNCREATE(CNvxEditString, CNvxEdit)

BOOL CNvxEditString::SetDisplayFormat(const CString& format) {
  if (!format.empty() && !NvxEditFormatAccepts(format, NvxEditFormatKind::Text)) return FALSE;
  return CNvxEdit::SetDisplayFormat(format);
}

CString CNvxEditString::GetString() {
  CString cleaned = m_strRawString;
  if (TrimString(cleaned, TRUE) && HasWindow()) {
    // The text is not redrawn while the user is in the control, so typing is not disturbed.
    if (!ControlOrChildHasFocus()) {
      // What is shown follows the cleaned value; the raw string stays as typed.
      CString keep = m_strRawString;
      // The cleaned text stands in the member only during ShowValue, because the display methods
      // read the member and take no argument.
      m_strRawString = cleaned;
      ShowValue();
      m_strRawString = keep;
    }
    FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
  }
  return cleaned;
}

int CNvxEditString::SetString(const CString& text) {
  CNvxNotifyEmptyChanged notify(this);
  m_bEmpty = text.empty();
  m_strRawString = text;
  TrimString(m_strRawString, TRUE);
  SetChangedByUser(FALSE);
  ShowValue();
  FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
  m_undoRedo.Empty();
  return TRUE;
}

CNvxInputControl::eState CNvxEditString::OnValidate(CString* message) {
  CString text;
  // With the focus here, the text being typed is what gets checked, without the redraw and undo
  // update GetString can cause.
  if (ControlOrChildHasFocus()) {
    text = WindowText();
    TrimString(text, TRUE);
  } else {
    text = GetString();
  }
  return InternalValidate(text, message);
}

CString CNvxEditString::DisplayForm() const {
  // An empty value shows nothing at all rather than the bare text of the format.
  return m_strRawString.empty() ? CString() : NvxEditFormatText(m_strDisplayFormat, m_strRawString);
}

void CNvxEditString::ShowDisplayValue() {
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(m_strDisplayFormat.empty() ? m_strRawString : DisplayForm());
}

// The format's own characters count towards the window's limit, so they are added: "[%s]" with a
// limit of 10 allows 12. The value 0xFFFFFFFF is passed on unchanged, since adding to it would
// wrap to a tiny limit.
void CNvxEditString::LimitTextDisplayValue() {
  if (!m_strDisplayFormat.empty() && m_nMaxChars != 0xFFFFFFFF)
    LimitText(static_cast<UINT>(CharCount(NvxEditFormatText(m_strDisplayFormat, CString()))) + m_nMaxChars);
  else
    LimitText(m_nMaxChars);
}

// Subtracts the length of whatever precedes the raw text. For "[abc]" position 3 becomes 2, and
// position 0 stays 0 instead of turning negative. Both strings are converted to QString first, so
// offsets count its characters and not GBK bytes.
BOOL CNvxEditString::ConvertDisplayToInputPos(int& pos) {
  const QString shown = platform::text::fromGbk(DisplayForm());
  const QString raw = platform::text::fromGbk(m_strRawString);
  const qsizetype at = raw.isEmpty() ? -1 : shown.indexOf(raw);
  if (at < 0) return FALSE;
  pos = std::max(0, pos - static_cast<int>(at));
  return TRUE;
}
