/*
 * Keeps the value of a combo box (the datum of the chosen entry) and its text in m_lValue and
 * m_strText, so that the getters need not ask the window. Both are refreshed in message handlers:
 * CB_SETCURSEL for selections made by code, reflected CBN_SELCHANGE and CBN_EDITCHANGE for those
 * of the user. SetLong therefore only moves the selection and leaves the storing to
 * OnMsgSetCurSel. Creation and subclassing both end in InitializeComboBox, which needs an existing
 * window. For in-place editing, SetupInlineRect works out the rectangles and CreateInline makes
 * the window with its flat frame.
 */
#include "Nvx/Dll/NvxComboBox.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxComboBox, CComboBox)

namespace {

constexpr DWORD kWsDisabled = 0x08000000;
constexpr DWORD kWsVScroll = 0x00200000;
constexpr DWORD kWsHScroll = 0x00100000;
const char* const kInlineSample = "AaBbCc_GgJjXZQ";

long ScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

// A cell (0, 0, 60, 20) with controlHeight 24, lineHeight 16, moveUp 2, entryWidth 100, scroll bar
// 17 and 3 entries becomes (0, -2, 127, 25), and drop reaches down to 25 + 4 * 16 = 89.
void NvxComboInlineRects(CRect& cell, CRect& drop, long controlHeight, long lineHeight, long moveUp, long entryWidth,
                         long scrollBarWidth, int count) {
  long width = cell.Width();
  if (entryWidth > 0) width = std::max(width, entryWidth + scrollBarWidth + 10);
  cell.top -= static_cast<int>(moveUp);
  cell.right = cell.left + static_cast<int>(width);
  // The bottom is counted from the top already moved up, so the move shifts the control without
  // making it taller.
  cell.bottom = cell.top + static_cast<int>(controlHeight);
  if (width < 5 * lineHeight) cell.right = cell.left + static_cast<int>(5 * lineHeight);
  cell.bottom += 3;
  drop = cell;
  drop.bottom += static_cast<int>((std::min(count, 10) + 1) * lineHeight);
}

LRESULT CNvxComboBox::CNvxSubclassEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered here without asking the hooked edit field, so the dialog manager leaves Tab and the
  // arrow keys to it instead of moving the focus.
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
  return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
}

CNvxComboBox::CNvxComboBox() = default;
CNvxComboBox::~CNvxComboBox() = default;

void CNvxComboBox::InitializeComboBox() {
  m_lValue = -1;
  m_strText.clear();
  HookControl();
  // A control created or subclassed in the disabled state starts out read-only, in line with what
  // OnEnable does for later changes.
  if (GetStyle() & kWsDisabled) SetReadOnlyMode(TRUE);
}

BOOL CNvxComboBox::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CComboBox::SubclassDlgItem(id, parent)) return FALSE;
  InitializeComboBox();
  return TRUE;
}

BOOL CNvxComboBox::SubclassWindow(HWND hwnd) {
  if (!CComboBox::SubclassWindow(hwnd)) return FALSE;
  InitializeComboBox();
  return TRUE;
}

// A linear search in list order: when several entries carry the same datum, the one with the
// lowest index is found.
int CNvxComboBox::IndexOfValue(long value) const {
  const int count = GetCount();
  for (int index = 0; index < count; ++index)
    if (GetItemData(index) == value) return index;
  return CB_ERR;
}

void CNvxComboBox::ResetContent() {
  // The notify object lives to the end of the method, so it spans both the emptying of the list
  // and the reset of the stored value.
  CNvxNotifyEmptyChanged notify(this);
  CComboBox::ResetContent();
  m_lValue = -1;
  m_strText.clear();
}

int CNvxComboBox::AddString(long value, const CString& text) {
  if (IsReserved(value)) return CB_ERR;
  const int index = CComboBox::AddString(text);
  if (index < 0) return CB_ERR;
  // The datum goes to the index that the base class reports, because a sorted list may place the
  // entry anywhere.
  SetItemData(index, value);
  return index;
}

int CNvxComboBox::InsertString(long value, int index, const CString& text) {
  if (IsReserved(value)) return CB_ERR;
  const int at = CComboBox::InsertString(index, text);
  if (at < 0) return CB_ERR;
  SetItemData(at, value);
  return at;
}

int CNvxComboBox::AddString(long value, HINSTANCE module, UINT stringId) {
  if (module == nullptr || stringId == 0) return CB_ERR;
  CString text;
  NvxLoadString(module, stringId, text);
  return AddString(value, text);
}

int CNvxComboBox::InsertString(long value, int index, HINSTANCE module, UINT stringId) {
  if (module == nullptr || stringId == 0) return CB_ERR;
  CString text;
  NvxLoadString(module, stringId, text);
  return InsertString(value, index, text);
}

BOOL CNvxComboBox::DeleteStringAt(long value) {
  if (IsReserved(value)) return FALSE;
  const int index = IndexOfValue(value);
  return index >= 0 && DeleteString(index) != CB_ERR;
}

BOOL CNvxComboBox::GetStringAt(long value, CString& text) const {
  if (IsReserved(value)) return FALSE;
  const int index = IndexOfValue(value);
  return index >= 0 && GetLBText(index, text) != CB_ERR;
}

// Replaces an entry by deleting it and inserting it again at the same index with the same datum.
BOOL CNvxComboBox::SetStringAt(long value, const CString& text) {
  if (IsReserved(value)) return FALSE;
  const int index = IndexOfValue(value);
  if (index < 0) return FALSE;
  // Read before anything changes, because setting the window text loses the selection. A control
  // that answers CB_ERR, having no edit field, is refused while its entry is still intact.
  const LRESULT selection = SendMessage(CB_GETEDITSEL);
  if (selection == CB_ERR) return FALSE;
  if (DeleteString(index) == CB_ERR) return FALSE;
  if (InsertString(value, index, text) != index) return FALSE;
  SetWindowText(text);
  // The selection arrives packed, start in the low word and end in the high word: 0x00050002
  // restores characters 2 to 5.
  return SetEditSel(LOWORD(static_cast<std::uintptr_t>(selection)), HIWORD(static_cast<std::uintptr_t>(selection)));
}

int CNvxComboBox::FindStringCaseSensitive(int start, const CString& text) const {
  const int first = FindStringExact(start, text);
  for (int hit = first; hit != CB_ERR;) {
    CString entry;
    GetLBText(hit, entry);
    if (entry == text) return hit;
    // The search goes on behind the last hit and wraps at the end. With "ab", "AB", "Ab" and start
    // -1, "Ab" is found at 2 after the hits 0 and 1, while "aB" comes round to 0 and gives CB_ERR.
    hit = FindStringExact(hit, text);
    if (hit == first) return CB_ERR;
  }
  return CB_ERR;
}

int CNvxComboBox::SelectStringExact(int start, const CString& text) {
  const int hit = FindStringExact(start, text);
  // A miss leaves the present selection alone, unlike SetLong, which clears it.
  if (hit != CB_ERR) SetCurSel(hit);
  return hit;
}

int CNvxComboBox::SelectStringCaseSensitive(int start, const CString& text) {
  const int hit = FindStringCaseSensitive(start, text);
  if (hit != CB_ERR) SetCurSel(hit);
  return hit;
}

int CNvxComboBox::SetLong(long value) {
  if (IsReserved(value)) return FALSE;
  CNvxNotifyEmptyChanged notify(this);
  const int index = IndexOfValue(value);
  // An unknown value passes CB_ERR on, which clears the selection. With data 10 and 20,
  // SetLong(20) selects index 1, whereas SetLong(30) leaves nothing selected and returns FALSE.
  SetCurSel(index);
  return index >= 0;
}

int CNvxComboBox::IsEmpty() {
  if (m_lValue != -1) return FALSE;
  const DWORD kind = GetStyle() & 0x3;
  // Typed text has the value -1, so for the drop-down styles the text decides. For other styles
  // the value alone counts.
  if (kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST) return m_strText.empty();
  return TRUE;
}

// The message is only cleared, never filled; the returned state carries the whole result.
CNvxInputControl::eState CNvxComboBox::OnValidate(CString* message) {
  if (message) message->clear();
  return IsEmpty() && !GetEmptyAllowed() ? eStateEmpty : eStateValid;
}

int CNvxComboBox::SetReadOnlyMode(int readOnly) {
  CNvxInputControl::SetReadOnlyMode(readOnly);
  // The widget is touched only when its enabled state contradicts the mode. The mode is stored
  // first, so an OnEnable that follows finds the two in agreement and does nothing.
  if (QWidget* w = widget(); w && w->isEnabled() == (readOnly != 0)) w->setEnabled(readOnly == 0);
  return TRUE;
}

void CNvxComboBox::OnEnable(BOOL enable) {
  // Enabled and read-only are opposites, so equal flags mean disagreement: enable 1 with mode 1
  // sets the mode to 0. The base method is called because the widget has already changed.
  if (GetReadOnlyMode() == (enable ? 1 : 0)) CNvxInputControl::SetReadOnlyMode(enable ? 0 : 1);
}

int CNvxComboBox::ResetAttributes() {
  // Attributes can be reset only while there is no window.
  if (m_hWnd) return FALSE;
  CNvxInputControl::ResetAttributes();
  m_lValue = -1;
  m_strText.clear();
  return TRUE;
}

int CNvxComboBox::SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long) {
  long height = 0;
  long width = 0;
  long lineHeight = 0;
  GetInlineDimensions(height, width, lineHeight, font, kInlineSample);
  const long moveUp = GetInlineMoveUp(cell.Height(), height);
  const QFontMetrics metrics(font ? font->font : QFont());
  long widest = 0;
  // The widest entry is measured in the font of the editor, after conversion from GBK. An empty
  // list passes 0, which leaves the width to the cell and the minimum.
  for (int index = 0, count = GetCount(); index < count; ++index) {
    CString text;
    GetLBText(index, text);
    widest = std::max<long>(widest, metrics.horizontalAdvance(platform::text::fromGbk(text)));
  }
  NvxComboInlineRects(cell, drop, height, lineHeight, moveUp, GetCount() > 0 ? widest : 0, ScrollBarWidth(),
                      GetCount());
  return TRUE;
}

int CNvxComboBox::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) {
  if (m_hWnd) DestroyWindow();
  if (!Create(style | WS_CHILD | WS_VISIBLE | kWsVScroll | kWsHScroll | WS_TABSTOP | CBS_AUTOHSCROLL, rect, parent,
              id))
    return FALSE;
  if (auto* combo = qobject_cast<QComboBox*>(widget())) {
    // Only an editable combo has a line edit; a drop-down list gets no hook.
    if (QLineEdit* edit = combo->lineEdit()) m_SubclassEdit.HookWindow(platform::ui::windowHandle(edit));
    if (font) combo->setFont(font->font);
  }
  // Set only after Create has succeeded. From here on WM_PAINT draws the flat frame and
  // WM_GETDLGCODE asks for Tab.
  IsInline(TRUE);
  return TRUE;
}

LRESULT CNvxComboBox::OnMsgSetCurSel(WPARAM index) {
  CNvxNotifyEmptyChanged notify(this);
  // The control handles the message first, so that GetCurSel below reads the new selection.
  // OnSelChanged is not called for a selection made by code.
  const LRESULT result = Default();
  const int selected = GetCurSel();
  const long value = selected < 0 ? -1 : static_cast<long>(GetItemData(selected));
  if (value != m_lValue) {
    m_lValue = value;
    m_strText = GetWindowText();
  }
  (void)index;
  return result;
}

void CNvxComboBox::OnMsgSelChange() {
  const int selected = GetCurSel();
  const long value = selected < 0 ? -1 : static_cast<long>(GetItemData(selected));
  if (value == m_lValue) return;
  CNvxNotifyEmptyChanged notify(this);
  m_lValue = value;
  m_strText.clear();
  // Read from the list, since the edit field still shows the old text when CBN_SELCHANGE arrives.
  if (selected >= 0) GetLBText(selected, m_strText);
  OnSelChanged(static_cast<UINT>(GetDlgCtrlID()));
}

void CNvxComboBox::OnMsgEditChange() {
  CNvxNotifyEmptyChanged notify(this);
  // Typing drops the value even if the text equals an entry: typing the name of the entry with
  // datum 5 gives -1, not 5.
  m_lValue = -1;
  m_strText = GetWindowText();
  OnEditChanged(static_cast<UINT>(GetDlgCtrlID()));
}

// Hooks for derived classes, called with the control id once m_lValue and m_strText hold the new
// state.
void CNvxComboBox::OnSelChanged(UINT) {}
void CNvxComboBox::OnEditChanged(UINT) {}

void CNvxComboBox::PaintInlineFrame() {
  QWidget* w = widget();
  if (!w) return;
  QPainter painter(w);
  const QRect area(0, 0, w->width(), w->height() - ((GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? 3 : 0));
  const auto colour = [](int index) {
    const COLORREF c = platform::ui::GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
  };
  painter.setPen(colour(COLOR_WINDOW));
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.setPen(colour(COLOR_WINDOWFRAME));
  // drawRect covers one pixel more than the width. For a width of 100 the first outline spans 0 to
  // 99 and this one 1 to 99, so the window colour stays visible at the left and top only.
  painter.drawRect(area.adjusted(1, 1, -1, -1));
  const int buttonWidth = static_cast<int>(ScrollBarWidth()) + 2;
  // QRect::right() is the last pixel inside, hence the + 1: with width 100 and a scroll bar of 17
  // the button covers 81 to 99.
  const QRect button(area.right() - buttonWidth + 1, area.top(), buttonWidth, area.height());
  painter.fillRect(button.adjusted(1, 1, -1, -1), colour(COLOR_BTNFACE));
  QStyleOption option;
  option.initFrom(w);
  option.rect = button.adjusted(3, 3, -3, -3);
  w->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, w);
  painter.setPen(colour(COLOR_WINDOWFRAME));
  painter.drawRect(button.adjusted(0, 0, -1, -1));
}

LRESULT CNvxComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
      InitializeComboBox();
      return result;
    }
    case WM_GETDLGCODE: {
      LRESULT code = CComboBox::WindowProc(message, wParam, lParam);
      return IsInline() ? code | DLGC_WANTTAB : code;
    }
    case WM_PAINT: {
      const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
      // The frame is painted over what the control has just drawn, so the base class must come
      // first.
      if (IsInline()) PaintInlineFrame();
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
      OnEnable(static_cast<BOOL>(wParam));
      return result;
    }
    case WM_SHOWWINDOW: {
      CNvxNotifyEmptyChanged notify(this);
      return CComboBox::WindowProc(message, wParam, lParam);
    }
    case CB_SETCURSEL: return OnMsgSetCurSel(wParam);
    case OCM_COMMAND:
      if (HIWORD(wParam) == CBN_SELCHANGE) OnMsgSelChange();
      else if (HIWORD(wParam) == CBN_EDITCHANGE) OnMsgEditChange();
      // Every reflected command ends here with 0, including the codes that are not handled.
      return FALSE;
    default: return CComboBox::WindowProc(message, wParam, lParam);
  }
}
