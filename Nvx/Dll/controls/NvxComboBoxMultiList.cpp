// CNvxComboBoxMulti's drawing of rows and columns, and its drop-down list: set up when
// first coloured, its scroll bars, height and horizontal scrolling.

#include "Nvx/Dll/controls/NvxComboBoxMulti.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxListGeometry.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

namespace ui = platform::ui;

// Gives null for a null handle's widget or one that is not an item view, so each caller tests the
// result before using it.
QAbstractItemView* listView(HWND list) { return qobject_cast<QAbstractItemView*>(ui::widgetFromHandle(list)); }

QColor colourOf(int index) { return ui::colorOf(ui::GetSysColor(index)); }

// Half the horizontal dialog base unit: the text's indent in a column.
int TextIndent() { return QFontMetrics(QApplication::font()).averageCharWidth() / 2; }

// The grid pen: every other pixel, one pixel wide, black.
QPen GridPen() {
  QPen pen(Qt::black, 1, Qt::CustomDashLine);
  pen.setDashPattern({1.0, 1.0});
  // Cosmetic keeps the pen one device pixel wide under any painter scaling, so the dash pattern
  // stays one pixel on, one off.
  pen.setCosmetic(true);
  return pen;
}

}  // namespace

// Draws three cases: an empty combo, the selection field of a combo with an edit box, and a full
// row of columns. The last covers list entries and the field of a CBS_DROPDOWNLIST combo.
void CNvxComboBoxMulti::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  QPainter* painter = ui::painterOfDc(drawItem->hDC);
  if (!painter) return;
  const CRect item(drawItem->rcItem);
  const int itemId = static_cast<int>(drawItem->itemID);
  const int state = static_cast<int>(drawItem->itemState);
  if (itemId == -1 && GetCount() == 0) {
    painter->save();
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    // drawRect puts its right and bottom edges one pixel past the given size, hence the minus one:
    // an item 100 pixels wide is passed as 99 and its outline covers exactly 100.
    painter->drawRect(QRect(item.left, item.top, item.Width() - 1, item.Height() - 1));
    painter->restore();
    return;
  }
  const bool field = (drawItem->itemState & ODS_COMBOBOXEDIT) != 0;
  if (field && (GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
    // This field shows the master column alone, taken from the current selection rather than from
    // itemID, across the whole item rectangle.
    DrawColumnItem(drawItem->hDC, GetCurSel(), m_nMasterColumn, item, state);
    return;
  }
  int left = item.left - (field ? 2 : 0);
  for (UINT column = 0; column < m_nColumns; ++column) {
    const int width = m_vColumnWidths[column];
    CRect cell(left, item.top, left + width, item.bottom);
    // The last column reaches at least the item's right edge, so no strip of the row stays
    // unpainted. With two columns of 60, vertical grid lines and an item from 0 to 200, the cells
    // are 0 to 60 and 61 to 200.
    if (column + 1 == m_nColumns) cell.right = std::max(item.right, left + width - 1);
    DrawColumnItem(drawItem->hDC, itemId, column, cell, state);
    // The extra pixel is where DrawColumnBorder puts the vertical line, at rect.right. Without it
    // the next cell's background would paint over the line.
    left += width + (m_bVertGridlines ? 1 : 0);
  }
}

void CNvxComboBoxMulti::DrawColumnItem(HDC dc, int item, UINT column, const CRect& rect, int state) {
  QPainter* painter = ui::painterOfDc(dc);
  if (!painter) return;
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool enabled = widget() && widget()->isEnabled();
  const QColor text = colourOf(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const QColor back = colourOf(!enabled ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  CString shown;
  // For item -1 the text stays empty, so the cell gets its background and grid lines but no text.
  if (item != -1) GetLBText(item, column, shown);
  painter->save();
  const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
  painter->fillRect(area, back);
  painter->setPen(text);
  // The indent is taken from the left side only. In a column narrower than the indent the width
  // would go negative, so the elision below is given at least 0.
  const QRect textArea = area.adjusted(TextIndent(), 0, 0, 0);
  const QString elided =
      painter->fontMetrics().elidedText(platform::text::fromGbk(shown), Qt::ElideRight, std::max(0, textArea.width()));
  painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
  painter->restore();
  // The border comes after the fill, which would otherwise cover the horizontal line on the cell's
  // last pixel row.
  if (m_bHorzGridlines || m_bVertGridlines) DrawColumnBorder(CDC::FromHandle(dc), rect, state);
}

void CNvxComboBoxMulti::DrawColumnBorder(CDC* dc, const CRect& rect, int state) {
  QPainter* painter = dc ? dc->painter() : nullptr;
  if (!painter) return;
  const bool field = (state & ODS_COMBOBOXEDIT) != 0;
  if (field && (GetStyle() & 0x3) != CBS_DROPDOWNLIST) return;
  painter->save();
  painter->setPen(GridPen());
  // LineTo leaves out the end point.
  if (m_bVertGridlines) painter->drawLine(rect.right, rect.top, rect.right, rect.bottom - 1);
  // The selection field gets no horizontal line; in the list it lies inside the cell, at bottom -
  // 1.
  if (m_bHorzGridlines && !field) painter->drawLine(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
  painter->restore();
}

// Sets the list up while m_bAdjustList is set. The flag is cleared before the work starts, so a
// further colour request during it returns at once.
void CNvxComboBoxMulti::OnListColour(HWND list) {
  QAbstractItemView* view = listView(list);
  if (!m_bAdjustList || !view) return;
  m_bAdjustList = FALSE;
  if (!m_wndList.m_hWnd) {
    if (!m_wndList.SubclassWindow(list)) return;
    m_nListLineStep = view->fontMetrics().averageCharWidth();
  }
  SetHorizontalExtent(static_cast<UINT>(GetTotalWidth()));
  m_wndList.AdjustHScroll();
  if (m_wndList.m_bHScroll) {
    // Read after AdjustHScroll, because a vertical bar shown there takes its width from the
    // viewport. This full width is what OnListHScroll passes on as the page.
    m_nListPage = view->viewport()->width();
    view->horizontalScrollBar()->setValue(0);
    view->viewport()->update();
  }
}

// Turns a WM_HSCROLL request into a new position of the Qt scroll bar. The low word of wParam is
// the scroll code, the high word the thumb position; codes not listed leave the bar where it is.
LRESULT CNvxComboBoxMulti::OnListHScroll(WPARAM wParam) {
  QAbstractItemView* view = listView(m_wndList.m_hWnd);
  if (!view) return 0;
  const int code = LOWORD(static_cast<std::uintptr_t>(wParam));
  const int thumb = HIWORD(static_cast<std::uintptr_t>(wParam));
  QScrollBar* bar = view->horizontalScrollBar();
  switch (code) {
    case SB_LINELEFT:
    case SB_LINERIGHT:
    case SB_PAGELEFT:
    case SB_PAGERIGHT:
    case SB_THUMBTRACK:
      // setSliderPosition clamps to the bar's range, so a step past either end stops at that end.
      bar->setSliderPosition(NvxComboListScrollPos(bar->value(), code, thumb, m_nListLineStep, m_nListPage));
      break;
    default: break;
  }
  return 0;
}

// Weighs the total column width and row height against the inside of the dropped rectangle, which
// is its size less one border on each side: with borders of 1, a 200 by 150 rectangle leaves 198
// by 148.
void CNvxComboBoxMulti::CComboListBox::AdjustHScroll() {
  QAbstractItemView* view = listView(m_hWnd);
  if (!m_pOwnerCombo || !view) return;
  RECT dropped{};
  m_pOwnerCombo->GetDroppedControlRect(&dropped);
  const int height = dropped.bottom - dropped.top - 2 * ui::GetSystemMetrics(SM_CYBORDER);
  const int width = dropped.right - dropped.left - 2 * ui::GetSystemMetrics(SM_CXBORDER);
  const NvxListScrollBars bars =
      NvxComboListScrollBars(m_pOwnerCombo->GetTotalWidth(), m_pOwnerCombo->GetTotalHeight(), width, height,
                             ui::GetSystemMetrics(SM_CYHSCROLL));
  // The policies are forced on or off, not left to Qt's own choice, so that the bars shown agree
  // with the two flags. OnWindowPosChanging later reads m_bHScroll when it works out the height.
  view->setHorizontalScrollBarPolicy(bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  m_bVScroll = bars.vertical ? TRUE : FALSE;
  m_bHScroll = bars.horizontal ? TRUE : FALSE;
}

LRESULT CNvxComboBoxMulti::CComboListBox::OnHScroll(WPARAM wParam, LPARAM lParam) {
  if (!m_pOwnerCombo) return 0;
  // The combo is asked first. A non-zero answer ends the handling; zero lets the list's default
  // processing run as well.
  if (ui::SendMessage(m_pOwnerCombo->m_hWnd, WM_NVX_COMBO_BOX_MULTI_LISTHSCROLL, wParam, lParam) != 0) return 0;
  return Default();
}

LRESULT CNvxComboBoxMulti::CComboListBox::OnWindowPosChanging(WINDOWPOS* pos) {
  if (!m_pOwnerCombo || !pos) return 0;
  // A pure move or z-order change carries SWP_NOSIZE, and its cy means nothing, so the height is
  // left alone.
  if (!(pos->flags & SWP_NOSIZE)) {
    RECT dropped{};
    m_pOwnerCombo->GetDroppedControlRect(&dropped);
    const int count = m_pOwnerCombo->GetCount();
    const bool variable = (m_pOwnerCombo->GetStyle() & CBS_OWNERDRAWVARIABLE) != 0;
    std::vector<int> heights;
    // Without CBS_OWNERDRAWVARIABLE the rows share one height, so entry 0 is asked for every row.
    // An empty combo gives an empty list of heights.
    for (int index = 0; index < count; ++index) heights.push_back(m_pOwnerCombo->GetItemHeight(variable ? index : 0));
    // WM_WINDOWPOSCHANGING comes before the resize, so changing cy in place is enough for the
    // window to take the new height.
    pos->cy = NvxComboListHeight(heights, variable, dropped.bottom - dropped.top, ui::GetSystemMetrics(SM_CYBORDER),
                                 ui::GetSystemMetrics(SM_CYHSCROLL), m_bHScroll != FALSE);
  }
  return Default();
}

LRESULT CNvxComboBoxMulti::CComboListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL) return OnHScroll(wParam, lParam);
  if (message == WM_WINDOWPOSCHANGING) return OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
  return CWnd::WindowProc(message, wParam, lParam);
}
