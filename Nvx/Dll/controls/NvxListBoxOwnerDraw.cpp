/*
 * Draws the rows of a list box and, in the string variant, stores their texts. Painting runs from
 * DrawItem, which clears the row and insets it, to the virtual DrawLine; the row height is worked
 * out on first use and then kept in m_nItemHeight. The string class holds its texts in a vector
 * whose positions match the rows of the base list, so an edit changes the base list first and then
 * the vector at the same index. In-place use goes through CreateInline and SetupInlineRect, which
 * sizes the box from the same row height.
 */
#include "Nvx/Dll/controls/NvxListBoxOwnerDraw.h"

#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/controls/NvxListGeometry.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxListBoxOwnerDraw, CNvxListBox)
IMPLEMENT_DYNCREATE(CNvxListBoxOwnerDrawString, CNvxListBoxOwnerDraw)

namespace {

namespace ui = platform::ui;

// Handed to GetInlineDimensions as the text to measure; it mixes capitals with letters that reach
// below the base line.
const char kInlineSample[] = "AaBbCc_GgJjXZQ";

// Text style bits.
constexpr DWORD kCentred = 0x1;
constexpr DWORD kRightAligned = 0x2;

// Null both before the window has a widget and when that widget has no parent; the callers then
// use a default QFont.
QWidget* parentWidgetOf(const CWnd* window) {
  QWidget* own = window->widget();
  return own ? own->parentWidget() : nullptr;
}

}  // namespace

BOOL CNvxListBoxOwnerDraw::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CNvxListBox::Create(style | LBS_OWNERDRAWFIXED, rect, parent, id);
}

long CNvxListBoxOwnerDraw::ParentFontHeight() const {
  QWidget* parent = parentWidgetOf(this);
  return ui::logFontOf(parent ? parent->font() : QFont()).lfHeight;
}

// The result is kept, so a later change of the parent's font has no effect on the rows until this
// is called again.
void CNvxListBoxOwnerDraw::SetupItemHeight() { m_nItemHeight = NvxListBoxItemHeight(ParentFontHeight()); }

void CNvxListBoxOwnerDraw::MeasureItem(MEASUREITEMSTRUCT* measureItem) {
  // 0 means not worked out yet; a computed height is at least 6, so it cannot be mistaken for
  // that. The call is virtual, so the string class measures its own font here.
  if (m_nItemHeight == 0) SetupItemHeight();
  measureItem->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CNvxListBoxOwnerDraw::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  // A change of focus alone draws just the frame and leaves the row's contents as they are.
  if (drawItem->itemAction == ODA_FOCUS) {
    CNvxCDCHelper::DrawFocusFrame(dc, drawItem->rcItem);
    return;
  }
  if (drawItem->itemAction != ODA_DRAWENTIRE && drawItem->itemAction != ODA_SELECT) return;
  // The whole row is cleared, but DrawLine gets it 2 pixels smaller on each side: a row from 0 to
  // 19 is passed on as 2 to 17. The highlight painted there therefore leaves a border in the
  // window colour.
  dc->FillSolidRect(drawItem->rcItem, ui::GetSysColor(COLOR_WINDOW));
  CRect inner(drawItem->rcItem);
  inner = CRect(inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2);
  DrawLine(dc, inner, static_cast<long>(drawItem->itemData), static_cast<long>(drawItem->itemID),
           (drawItem->itemState & ODS_SELECTED) ? TRUE : FALSE, (drawItem->itemState & ODS_FOCUS) ? TRUE : FALSE);
}

// The first item whose data equals key becomes the selection and the value; later duplicates are
// not reached. The notify object lives until the function returns, so it spans both the found and
// the not found outcome.
int CNvxListBoxOwnerDraw::SetLong(long key) {
  CNvxNotifyEmptyChanged notify(this);
  if (key == -1) SendMessage(LB_SETCURSEL, static_cast<WPARAM>(-1));
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    if (GetItemData(index) != key) continue;
    SetCurSel(index);
    m_lValue = key;
    // An in-place box shows ten rows at most, so the chosen item is scrolled to the top to be in
    // view.
    if (IsInline()) SetTopIndex(index);
    return TRUE;
  }
  // With no match the old value does not survive: key, text and selection are all cleared, and the
  // answer is FALSE even when -1 was asked for.
  m_lValue = -1;
  m_strValue.clear();
  SendMessage(LB_SETCURSEL, static_cast<WPARAM>(-1));
  return FALSE;
}

int CNvxListBoxOwnerDraw::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id,
                                       HFONT font) {
  return CNvxListBox::CreateInline(style | LBS_OWNERDRAWFIXED, rect, parent, id, font);
}

// The row height has to be known first because the box height is a multiple of it. cell.Height()
// is read before the geometry call, which changes cell itself; result receives the same rectangle.
int CNvxListBoxOwnerDraw::SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long) {
  if (m_nItemHeight == 0) SetupItemHeight();
  long height = 0, width = 0, lineHeight = 0;
  GetInlineDimensions(height, width, lineHeight, font, kInlineSample);
  const long up = GetInlineMoveUp(cell.Height(), height);
  result = NvxInlineOwnerDrawListBoxRect(cell, lineHeight, up, m_nItemHeight, GetCount(),
                                         ui::GetSystemMetrics(SM_CYFULLSCREEN));
  return TRUE;
}

LRESULT CNvxListBoxOwnerDraw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The plain list box's handler asks OnRightButtonDown once more before the default.
  if (message == WM_RBUTTONDOWN) {
    // The cast to 16 signed bits keeps coordinates left of or above the window negative: 0xFFFE
    // becomes -2, not 65534.
    const CPoint point(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                       static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
    if (OnRightButtonDown(static_cast<UINT>(wParam), point)) return 0;
  }
  return CNvxListBox::WindowProc(message, wParam, lParam);
}

// Without a font set, a copy of the parent's font is made once and remembered in m_hFont. That
// handle belongs to m_fontInherited, and later changes of the parent's font are not followed until
// SetFont(nullptr) clears it.
HFONT CNvxListBoxOwnerDrawString::GetFontHandle() {
  if (m_hFont) return m_hFont;
  QWidget* parent = parentWidgetOf(this);
  const LOGFONT log = ui::logFontOf(parent ? parent->font() : QFont());
  m_fontInherited.DeleteObject();
  m_fontInherited.CreateFontIndirect(&log);
  m_hFont = m_fontInherited.GetSafeHandle();
  return m_hFont;
}

// The text goes in at the index the base reports, not simply at the end, so the vector follows the
// list wherever the row was placed. A negative index means nothing was added, and the vector stays
// untouched.
int CNvxListBoxOwnerDrawString::AddString(long key, const CString& text) {
  const int index = CNvxListBoxOwnerDraw::AddString(key, text);
  if (index >= 0) m_vecStrings.insert(m_vecStrings.begin() + std::min<size_t>(index, m_vecStrings.size()), text);
  return index;
}

// Refuses a null module or text id 0 with -1. The loaded text goes through the overload above,
// which is the one that updates the vector.
int CNvxListBoxOwnerDrawString::AddString(long key, HINSTANCE module, UINT textId) {
  if (!module || textId == 0) return -1;
  CString text;
  NvxLoadString(module, textId, text);
  return AddString(key, text);
}

int CNvxListBoxOwnerDrawString::InsertString(long key, int index, const CString& text) {
  const int at = CNvxListBoxOwnerDraw::InsertString(key, index, text);
  if (at >= 0) m_vecStrings.insert(m_vecStrings.begin() + std::min<size_t>(at, m_vecStrings.size()), text);
  return at;
}

int CNvxListBoxOwnerDrawString::InsertString(long key, int index, HINSTANCE module, UINT textId) {
  if (!module || textId == 0) return -1;
  CString text;
  NvxLoadString(module, textId, text);
  return InsertString(key, index, text);
}

BOOL CNvxListBoxOwnerDrawString::DeleteStringAt(long key) {
  // Looked up before the base deletes the row, since the key can no longer be found afterwards.
  const int index = IndexOfKey(key);
  if (index < 0 || !CNvxListBoxOwnerDraw::DeleteStringAt(key)) return FALSE;
  if (index < static_cast<int>(m_vecStrings.size())) m_vecStrings.erase(m_vecStrings.begin() + index);
  return TRUE;
}

BOOL CNvxListBoxOwnerDrawString::GetStringAt(long key, CString& text) const {
  const int index = IndexOfKey(key);
  if (index < 0 || index >= static_cast<int>(m_vecStrings.size())) return FALSE;
  text = m_vecStrings[index];
  return TRUE;
}

BOOL CNvxListBoxOwnerDrawString::SetStringAt(long key, const CString& text) {
  const int index = IndexOfKey(key);
  if (index < 0) return FALSE;
  CNvxListBoxOwnerDraw::SetStringAt(key, text);
  if (index < static_cast<int>(m_vecStrings.size())) m_vecStrings[index] = text;
  return TRUE;
}

// Empty when the box has no value, and also when the value's key has no stored text.
CString CNvxListBoxOwnerDrawString::GetString() {
  CString text;
  if (!IsEmpty()) GetStringAt(m_lValue, text);
  return text;
}

void CNvxListBoxOwnerDrawString::InitializeListBox() {
  CNvxListBoxOwnerDraw::InitializeListBox();
  m_vecStrings.clear();
}

void CNvxListBoxOwnerDrawString::SetupItemHeight() {
  HFONT font = GetFontHandle();
  m_nItemHeight = NvxListBoxItemHeight(font ? font->log.lfHeight : ParentFontHeight());
}

// Widens the cell to the longest text plus 8 pixels before the base class sets height and
// position: with a widest text of 92, a cell 80 wide becomes 100. The left edge stays. The texts
// are stored as GBK bytes and must be decoded before they are measured.
int CNvxListBoxOwnerDrawString::SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long flags) {
  const QFontMetrics metrics(font ? font->font : QFont());
  int widest = 0;
  for (const CString& text : m_vecStrings)
    widest = std::max(widest, metrics.horizontalAdvance(platform::text::fromGbk(text)) + 8);
  if (cell.Width() < widest) cell.right = cell.left + widest;
  return CNvxListBoxOwnerDraw::SetupInlineRect(cell, result, font, flags);
}

void CNvxListBoxOwnerDrawString::DrawLine(CDC* dc, const CRect& rect, long, long itemId, BOOL selected, BOOL focus) {
  QPainter* painter = dc ? dc->painter() : nullptr;
  if (!painter) return;
  HFONT font = GetFontHandle();
  // Font and pen are changed below; save and restore keep them from carrying over to the next row.
  painter->save();
  if (font) painter->setFont(font->font);
  const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
  // Rows that are not selected take the colours currently set in the device context, not fixed
  // system colours.
  const COLORREF back = selected ? ui::GetSysColor(COLOR_HIGHLIGHT) : dc->GetBkColor();
  const COLORREF text = selected ? ui::GetSysColor(COLOR_HIGHLIGHTTEXT) : dc->GetTextColor();
  painter->fillRect(area, ui::colorOf(back));
  QRect textArea = area;
  int alignment = Qt::AlignVCenter | Qt::AlignLeft;
  // Centring is tested first, so it wins when both style bits are set.
  if (m_dwTextStyle & kCentred) alignment = Qt::AlignVCenter | Qt::AlignHCenter;
  else if (m_dwTextStyle & kRightAligned) alignment = Qt::AlignVCenter | Qt::AlignRight;
  if (m_dwTextStyle & kRightAligned) textArea.setRight(textArea.right() - 2);
  // Windows can ask for the focus of an empty list with item id -1; the range check then leaves
  // background and frame without text.
  if (itemId >= 0 && itemId < static_cast<long>(m_vecStrings.size())) {
    painter->setPen(ui::colorOf(text));
    painter->drawText(textArea, alignment, platform::text::fromGbk(m_vecStrings[static_cast<size_t>(itemId)]));
  }
  if (focus) {
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    // QPainter draws a 1-pixel outline one pixel beyond the rectangle's width and height, so it is
    // shrunk by one to stay inside the row.
    painter->drawRect(area.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}
