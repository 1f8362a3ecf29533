/*
 * Puts key addressing on top of a check list box and draws item texts with tab-separated columns.
 * The public methods that take a key turn it into an index through GetIndexFromItem and then call
 * the CCheckListBox version. Tab stops are picked up from LB_SETTABSTOPS as it passes through
 * WindowProc, kept in m_vecTabStops and used by DrawItem through GetNextTabPos.
 */
#include "Nvx/Dll/controls/NvxCheckListBox.h"

#include "Nvx/Dll/controls/NvxListGeometry.h"
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxCheckListBox, CCheckListBox)

namespace ui = platform::ui;

BOOL CNvxCheckListBox::GetIndexFromItem(UINT key, UINT& index) const {
  index = 0;
  // A negative result means no item has the key. The index stays 0 then, which is also a valid
  // index, so callers must test the return value.
  const int found = IndexOfKey(static_cast<std::int32_t>(key));
  if (found < 0) return FALSE;
  index = static_cast<UINT>(found);
  return TRUE;
}

void CNvxCheckListBox::SetCheck(int key, int check) {
  UINT index = 0;
  // The qualified call matters: a plain SetCheck would take the index for a key and call itself.
  if (GetIndexFromItem(static_cast<UINT>(key), index)) CCheckListBox::SetCheck(static_cast<int>(index), check);
}

int CNvxCheckListBox::GetCheck(int key) const {
  UINT index = 0;
  return GetIndexFromItem(static_cast<UINT>(key), index) ? CCheckListBox::GetCheck(static_cast<int>(index)) : 0;
}

void CNvxCheckListBox::Enable(int key, BOOL enable) {
  UINT index = 0;
  if (GetIndexFromItem(static_cast<UINT>(key), index)) CCheckListBox::Enable(static_cast<int>(index), enable);
}

BOOL CNvxCheckListBox::IsEnabled(int key) const {
  UINT index = 0;
  return GetIndexFromItem(static_cast<UINT>(key), index) ? CCheckListBox::IsEnabled(static_cast<int>(index)) : FALSE;
}

void CNvxCheckListBox::InvalidateCheck(int key) {
  UINT index = 0;
  if (GetIndexFromItem(static_cast<UINT>(key), index)) CCheckListBox::InvalidateCheck(static_cast<int>(index));
}

void CNvxCheckListBox::InvalidateItem(int key) {
  UINT index = 0;
  if (GetIndexFromItem(static_cast<UINT>(key), index)) CCheckListBox::InvalidateItem(static_cast<int>(index));
}

int CNvxCheckListBox::GetNextTabPos(int x) const {
  // The stops are kept as the message delivers them, in dialog units, so the font's base unit
  // width goes along to turn them into pixels.
  return NvxNextTabPos(x, m_vecTabStops, NvxDialogBaseUnits(QApplication::font()).width());
}

void CNvxCheckListBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  const int item = static_cast<int>(drawItem->itemID);
  CString text;
  if (item >= 0) GetText(item, text);
  if (!(GetStyle() & LBS_USETABSTOPS) || text.find('\t') == CString::npos) {
    CCheckListBox::DrawItem(drawItem);
    return;
  }
  if (item < 0 || (drawItem->itemAction != ODA_DRAWENTIRE && drawItem->itemAction != ODA_SELECT)) return;
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  const int itemHeight = drawItem->rcItem.bottom - drawItem->rcItem.top;
  // Here item is an index, so the base IsEnabled is named; this class's own would read it as a
  // key.
  const bool enabled = !(GetStyle() & WS_DISABLED) && CCheckListBox::IsEnabled(item);
  const bool selected = enabled && (drawItem->itemState & ODS_SELECTED);
  const COLORREF oldText = dc->SetTextColor(selected  ? ui::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                            : enabled ? ui::GetSysColor(COLOR_WINDOWTEXT)
                                                      : RGB(128, 128, 128));
  const COLORREF oldBack = dc->SetBkColor(selected ? ui::GetSysColor(COLOR_HIGHLIGHT) : ui::GetSysColor(COLOR_WINDOW));
  if (m_cyText == 0) ComputeTextHeight();
  if (QWidget* list = widget()) dc->SelectFont(list->font());
  CRect rest(drawItem->rcItem);
  size_t start = 0;
  // A start equal to the text size is still valid: a text ending in a tab has an empty last
  // column, and the search from there finds no tab and ends the loop.
  while (start <= text.size() && rest.Width() > 0) {
    const size_t tab = text.find('\t', start);
    const CString segment = text.substr(start, tab == CString::npos ? CString::npos : tab - start);
    // Filling up to the right edge wipes what the previous column's text left beyond its tab stop.
    dc->FillSolidRect(rest, dc->GetBkColor());
    const int y = rest.top + std::max(0, (itemHeight - m_cyText) / 2);
    dc->ExtTextOut(rest.left, y, 0, &rest, segment);
    const int next = GetNextTabPos(rest.left + dc->GetTextExtent(segment).cx + 1);
    // The next column never starts left of this one nor beyond the item. In an item ending at 100,
    // a stop at 120 becomes 100, and the empty rest ends the loop.
    rest.left = std::min<int>(std::max<int>(next, rest.left), rest.right);
    if (tab == CString::npos) break;
    start = tab + 1;
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

LRESULT CNvxCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_SETTABSTOPS) {
    const int* stops = reinterpret_cast<const int*>(lParam);
    // A null array is taken just with a count of 0, which clears the stops; with another count the
    // old stops stay.
    if (stops || wParam == 0) m_vecTabStops.assign(stops, stops + wParam);
  }
  return CNvxKeyedListBox<CCheckListBox>::WindowProc(message, wParam, lParam);
}
