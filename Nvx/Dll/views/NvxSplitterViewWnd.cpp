/*
 * Lays out a fixed grid of child panes with draggable bars between them and passes focus, drawing
 * and mouse input on to an owning view. Initial sizes are stored first, CreateStatic then fixes
 * the grid, and CreateView fills its cells. Panes are kept in no list: a pane is found through the
 * child window id computed from its row and column. Drags and initial sizes change only the ideal
 * sizes of rows and columns; RecalcLayout then rebuilds the bars and places the panes from the
 * current sizes. Mouse handlers offer the event to the owner first and work on the bars only if it
 * declines.
 */
#include "Nvx/Dll/views/NvxSplitterViewWnd.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxHtmlView.h"
#include "Nvx/Dll/views/NvxPaneWindow.h"
#include "Nvx/Dll/views/NvxScrollView.h"
#include "Nvx/Dll/views/NvxSplitterView.h"
#include "Nvx/Dll/views/NvxSwitchedView.h"
#include "Nvx/Dll/views/NvxTabbedView.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNCREATE(CNvxSplitterViewWnd, CObject)

CNvxSplitterViewWnd::CNvxSplitterViewWnd(CNvxSplitterView* pOwner) : m_pOwner(pOwner) {
  // Without tracking, Qt sends move events only while a button is down, and neither the split
  // cursor nor the owner's hover handling would work.
  setMouseTracking(true);
}

CNvxSplitterViewWnd::~CNvxSplitterViewWnd() = default;

// Succeeds once per object. An empty grid, or one above NVX_SPLITTER_MAX_CELLS in either
// direction, is refused before anything is changed.
BOOL CNvxSplitterViewWnd::CreateStatic(QWidget* pParent, UINT nRows, UINT nCols, DWORD dwStyle, UINT nID) {
  if (m_bCreated || nRows == 0 || nCols == 0 || nRows > NVX_SPLITTER_MAX_CELLS || nCols > NVX_SPLITTER_MAX_CELLS)
    return FALSE;
  m_rows.assign(nRows, {});
  m_cols.assign(nCols, {});
  setParent(pParent);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(this), static_cast<int>(nID));
  platform::ui::setMessageHandler(platform::ui::windowHandle(this), WM_NVX_POST_ACTIVATECHILDVIEW,
                                  [this](WPARAM w, LPARAM l) { return OnMsgPostActivateChildView(w, l); });
  // The result starts at 0 because OnNotify leaves it untouched when there is no parent frame.
  platform::ui::setMessageHandler(platform::ui::windowHandle(this), kNotifyMessage, [this](WPARAM w, LPARAM l) {
    LRESULT result = 0;
    OnNotify(w, l, &result);
    return result;
  });
  // From here on CreateView is allowed and the initial size setters refuse.
  m_bCreated = TRUE;
  if (pParent) setGeometry(0, 0, pParent->width(), pParent->height());
  // setParent hides a widget, so visibility has to be set again after it.
  setVisible((dwStyle & WS_VISIBLE) != 0);
  return TRUE;
}

// Creates the pane's object from its runtime class and gives its window the id of the cell, which
// is how GetPane and IsChildPane recognise it later. On failure pCreated is null.
BOOL CNvxSplitterViewWnd::CreateView(UINT row, UINT col, const CRuntimeClass* pClass, QWidget*& pCreated) {
  pCreated = nullptr;
  if (!m_pOwner || !m_bCreated || row >= GetRowCount() || col >= GetColumnCount() || !NvxIsWindowClass(pClass))
    return FALSE;
  // A new pane makes the initial sizes due again. If the splitter still has no area, the flag
  // stays FALSE and resizeEvent applies them at the first real size.
  m_bInitialSizesApplied = FALSE;
  CObject* object = pClass->CreateObject();
  QWidget* window =
      object ? NvxCreatePaneWindow(object, WS_CHILD | WS_VISIBLE, CRect(), this, IdFromRowCol(row, col)) : nullptr;
  if (!window) {
    // Reached both when no object and when no window was made; deleting null does nothing.
    delete object;
    return FALSE;
  }
  pCreated = window;
  if (width() > 0 && height() > 0) m_bInitialSizesApplied = SetInitialSize(width(), height());
  RecalcLayout();
  return TRUE;
}

// Looks the pane up by its id. The parent check accepts direct children only, and an empty cell or
// a negative index gives null.
QWidget* CNvxSplitterViewWnd::GetPane(int row, int col) const {
  if (row < 0 || col < 0) return nullptr;
  HWND pane = platform::ui::GetDlgItem(platform::ui::windowHandle(const_cast<CNvxSplitterViewWnd*>(this)),
                                       static_cast<int>(IdFromRowCol(row, col)));
  QWidget* widget = platform::ui::widgetFromHandle(pane);
  return widget && widget->parentWidget() == this ? widget : nullptr;
}

// The reverse of GetPane: derives row and column from the window's id. A window that is not a
// direct child gives -1 for both; either output pointer may be null.
BOOL CNvxSplitterViewWnd::IsChildPane(const QWidget* pWnd, int* pRow, int* pCol) const {
  int row = -1;
  int col = -1;
  BOOL pane = FALSE;
  if (pWnd && pWnd->parentWidget() == this) {
    const int id = platform::ui::GetDlgCtrlID(platform::ui::windowHandle(const_cast<QWidget*>(pWnd)));
    pane = id >= 0 && NvxSplitterRowColFromId(static_cast<UINT>(id), row, col);
  }
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return pane;
}

// Here the -1 of a window that is no child becomes 0xFFFFFFFF, the same value the owner's focus
// row and column start with.
BOOL CNvxSplitterViewWnd::IsChildPane(const QWidget* pWnd, UINT* pRow, UINT* pCol) const {
  int row = -1;
  int col = -1;
  const BOOL pane = IsChildPane(pWnd, &row, &col);
  if (pRow) *pRow = static_cast<UINT>(row);
  if (pCol) *pCol = static_cast<UINT>(col);
  return pane;
}

// Accepted only before CreateStatic, since the stored values are meant for the first sizing.
BOOL CNvxSplitterViewWnd::SetInitialRowHeight(UINT row, int value) {
  if (m_bCreated) return FALSE;
  NvxSplitterStoreSize(m_initialRows, row, value);
  return TRUE;
}

BOOL CNvxSplitterViewWnd::SetInitialColWidth(UINT col, int value) {
  if (m_bCreated) return FALSE;
  NvxSplitterStoreSize(m_initialCols, col, value);
  return TRUE;
}

// Turns the stored initial sizes into ideal sizes for the given area. It returns FALSE before
// CreateStatic, when there are no rows, so that callers keep the initial sizes marked as due. The
// current sizes do not change until RecalcLayout.
BOOL CNvxSplitterViewWnd::SetInitialSize(int cx, int cy) {
  if (m_rows.empty()) return FALSE;
  std::vector<int> ideals;
  for (const auto& row : m_rows) ideals.push_back(row.ideal);
  ideals = NvxSplitterInitialRowHeights(m_initialRows, ideals, cy, kGap, kBorder);
  for (std::size_t i = 0; i < m_rows.size(); ++i) m_rows[i].ideal = ideals[i];
  // The vector is reused, so the row heights must go before the column widths are collected.
  ideals.clear();
  for (const auto& col : m_cols) ideals.push_back(col.ideal);
  ideals = NvxSplitterInitialColWidths(m_initialCols, ideals, cx, kGap);
  for (std::size_t i = 0; i < m_cols.size(); ++i) m_cols[i].ideal = ideals[i];
  return TRUE;
}

// Reports the current size, while SetRowInfo writes the ideal one, so a value just set is not read
// back before a layout. An index outside the grid throws from at(); the column versions behave
// alike.
void CNvxSplitterViewWnd::GetRowInfo(int row, int& cur, int& min) const {
  cur = m_rows.at(row).current;
  min = m_rows.at(row).minimum;
}

void CNvxSplitterViewWnd::SetRowInfo(int row, int ideal, int min) {
  m_rows.at(row).ideal = ideal;
  m_rows.at(row).minimum = min;
}

void CNvxSplitterViewWnd::GetColumnInfo(int col, int& cur, int& min) const {
  cur = m_cols.at(col).current;
  min = m_cols.at(col).minimum;
}

void CNvxSplitterViewWnd::SetColumnInfo(int col, int ideal, int min) {
  m_cols.at(col).ideal = ideal;
  m_cols.at(col).minimum = min;
}

// Adds up the current sizes and gaps before the cell: with columns of 100 and 50, column 1 spans
// 100 + kGap to 150 + kGap. The indices are not checked and must lie within the grid.
CRect CNvxSplitterViewWnd::CellRect(UINT row, UINT col) const {
  int x = 0;
  for (UINT c = 0; c < col; ++c) x += m_cols[c].current + kGap;
  int y = 0;
  for (UINT r = 0; r < row; ++r) y += m_rows[r].current + kGap;
  return {x, y, x + m_cols[col].current, y + m_rows[row].current};
}

// Must run after a change of ideal sizes or of the window size. The owner is called before
// anything is computed and again once bars and panes are in place.
void CNvxSplitterViewWnd::RecalcLayout() {
  if (m_pOwner) m_pOwner->PreRecalcLayout();
  NvxSplitterLayoutAxis(m_cols, width(), kGap);
  NvxSplitterLayoutAxis(m_rows, height(), kGap);
  m_colBars.clear();
  m_rowBars.clear();
  int x = 0;
  // There is one bar fewer than columns. Writing the test as c + 1 avoids the unsigned wrap of
  // size() - 1 when there are no columns yet.
  for (std::size_t c = 0; c + 1 < m_cols.size(); ++c) {
    x += m_cols[c].current;
    // Bars starting beyond the edge are left out, so they are neither painted nor hit. Stopping
    // here, not skipping, keeps bar i next to column i, which the drag code relies on.
    if (x >= width()) break;
    m_colBars.emplace_back(x, 0, x + kGap, height());
    x += kGap;
  }
  int y = 0;
  for (std::size_t r = 0; r + 1 < m_rows.size(); ++r) {
    y += m_rows[r].current;
    if (y >= height()) break;
    m_rowBars.emplace_back(0, y, width(), y + kGap);
    y += kGap;
  }
  PlacePanes();
  if (m_pOwner) m_pOwner->PostRecalcLayout();
  update();
}

void CNvxSplitterViewWnd::PlacePanes() {
  for (UINT row = 0; row < GetRowCount(); ++row) {
    for (UINT col = 0; col < GetColumnCount(); ++col) {
      QWidget* pane = GetPane(static_cast<int>(row), static_cast<int>(col));
      if (!pane) continue;
      CRect cell = CellRect(row, col);
      // Nested containers are enlarged by kContainerBorder on each side, so their outer edge lies
      // outside the cell; other panes fill the cell exactly.
      if (dynamic_cast<CNvxNestedView*>(pane) || dynamic_cast<CNvxSplitterViewWnd*>(pane)) {
        cell = {cell.left - kContainerBorder, cell.top - kContainerBorder, cell.right + kContainerBorder,
                cell.bottom + kContainerBorder};
      }
      pane->setGeometry(cell.left, cell.top, cell.Width(), cell.Height());
    }
  }
}

// The parent is the view that holds the splitter, so the dialog is looked for one level higher.
BOOL CNvxSplitterViewWnd::PartOfDialog() const {
  const QWidget* parent = parentWidget();
  const QWidget* grandparent = parent ? parent->parentWidget() : nullptr;
  return grandparent && NvxIsDialogWindow(grandparent);
}

BOOL CNvxSplitterViewWnd::PaneIsAlsoNestableView(UINT row, UINT col) const {
  return dynamic_cast<CNvxNestedView*>(GetPane(static_cast<int>(row), static_cast<int>(col))) != nullptr;
}

// Searches depth first and returns the first HTML view found. A switched view is searched only in
// its selected window, a tabbed view in all its tabs, a nested splitter in all its cells.
CNvxHtmlView* CNvxSplitterViewWnd::WindowContainsHtmlView(QWidget* pWnd) {
  if (!pWnd) return nullptr;
  if (auto* html = dynamic_cast<CNvxHtmlView*>(pWnd)) return html;
  if (!dynamic_cast<CNvxNestedView*>(pWnd)) return nullptr;
  if (auto* splitter = dynamic_cast<CNvxSplitterView*>(pWnd)) {
    for (UINT row = 0; row < splitter->GetRows(); ++row)
      for (UINT col = 0; col < splitter->GetCols(); ++col)
        if (CNvxHtmlView* html = WindowContainsHtmlView(splitter->GetPane(row, col))) return html;
    return nullptr;
  }
  if (auto* switched = dynamic_cast<CNvxSwitchedView*>(pWnd)) return WindowContainsHtmlView(switched->GetSelectedWnd());
  if (auto* tabbed = dynamic_cast<CNvxTabbedView*>(pWnd)) {
    CNvxTabCtrl* tabs = tabbed->GetTabControl();
    for (UINT tab = 0; tabs && tab < tabs->GetTabCount(); ++tab)
      if (CNvxHtmlView* html = WindowContainsHtmlView(tabbed->GetTabWnd(tab))) return html;
  }
  return nullptr;
}

QWidget* CNvxSplitterViewWnd::GetActivePane(UINT* pRow, UINT* pCol) {
  if (m_bTrackingStart || !m_pOwner) return nullptr;
  return m_pOwner->GetActivePane(pRow, pCol);
}

void CNvxSplitterViewWnd::SetActivePane(UINT row, UINT col, QWidget* pWnd) {
  if (m_pOwner) m_pOwner->SetActivePane(row, col, pWnd);
}

// The default bar or border is painted first so that the owner can draw over it. The owner is
// called even if there is no painter.
void CNvxSplitterViewWnd::OnDrawSplitter(CDC* pDC, long type, const CRect& rect) {
  if (pDC && pDC->painter()) {
    QPainter& painter = *pDC->painter();
    if (type == splitBar) {
      painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                       platform::ui::colorOf(platform::ui::GetSysColor(COLOR_3DFACE)));
    } else if (type == splitBorder) {
      painter.setPen(platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNSHADOW)));
      painter.setBrush(Qt::NoBrush);
      // drawRect with a one pixel pen covers one pixel more than the given size, hence the - 1: a
      // rectangle 10 wide is passed as 9.
      painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    }
  }
  if (m_pOwner) m_pOwner->OnDrawSplitter(pDC, type, rect);
}

// The new height is the distance from the row's top to y. Below the minimum the row closes to 0
// instead of stopping there: for row 0 with a minimum of 20, y = 150 gives 150 and y = 15 gives 0.
// Only the ideal size changes, so the caller has to run RecalcLayout.
void CNvxSplitterViewWnd::TrackRowSize(int y, int row) {
  int top = 0;
  for (int r = 0; r < row; ++r) top += m_rows[r].current + kGap;
  int size = y - top;
  if (size < m_rows[row].minimum) size = 0;
  m_rows[row].ideal = std::max(size, 0);
}

void CNvxSplitterViewWnd::TrackColumnSize(int x, int col) {
  int left = 0;
  for (int c = 0; c < col; ++c) left += m_cols[c].current + kGap;
  int size = x - left;
  if (size < m_cols[col].minimum) size = 0;
  m_cols[col].ideal = std::max(size, 0);
}

namespace {

bool hasVerticalRange(const CNvxScrollView* view) { return view->GetTotalSize().cy > view->height(); }
bool hasHorizontalRange(const CNvxScrollView* view) { return view->GetTotalSize().cx > view->width(); }

}  // namespace

// Scrolls the source pane on both axes, then the panes in its row vertically and those in its
// column horizontally, so that neighbours stay aligned. Peers follow only on an axis where the
// source's content exceeds its window. Returns FALSE if the view is not a scroll view or not a
// direct pane.
BOOL CNvxSplitterViewWnd::ScrollWithPeers(QWidget* pView, const std::function<bool(CNvxScrollView*, ScrollPart)>& scroll) {
  int row = -1;
  int col = -1;
  auto* source = dynamic_cast<CNvxScrollView*>(pView);
  if (!source || !IsChildPane(pView, &row, &col)) return FALSE;
  // Both ranges are read before the source scrolls, so the choice of peers cannot depend on the
  // effect of that scroll.
  const bool vertical = hasVerticalRange(source);
  const bool horizontal = hasHorizontalRange(source);
  bool scrolled = scroll(source, ScrollPart::both);
  if (vertical) {
    for (int c = 0; c < static_cast<int>(GetColumnCount()); ++c)
      if (auto* pane = dynamic_cast<CNvxScrollView*>(GetPane(row, c)); pane && c != col)
        scrolled |= scroll(pane, ScrollPart::vertical);
  }
  if (horizontal) {
    for (int r = 0; r < static_cast<int>(GetRowCount()); ++r)
      if (auto* pane = dynamic_cast<CNvxScrollView*>(GetPane(r, col)); pane && r != row)
        scrolled |= scroll(pane, ScrollPart::horizontal);
  }
  return scrolled;
}

BOOL CNvxSplitterViewWnd::DoScrollBy(QWidget* pView, CSize sizeScroll, BOOL bDoScroll) {
  return ScrollWithPeers(pView, [&](CNvxScrollView* pane, ScrollPart part) {
    // Drops the axis a peer does not share: for a scroll of (30, 50), panes in the same row get
    // (0, 50) and panes in the same column (30, 0).
    const CSize size(part == ScrollPart::vertical ? 0 : sizeScroll.cx, part == ScrollPart::horizontal ? 0 : sizeScroll.cy);
    return pane->OnScrollBy(size, bDoScroll) != FALSE;
  });
}

BOOL CNvxSplitterViewWnd::DoScroll(QWidget* pView, UINT nScrollCode, BOOL bDoScroll, UINT nPos) {
  using S = CNvxScrollView;
  return ScrollWithPeers(pView, [&](CNvxScrollView* pane, ScrollPart part) {
    // The low byte of the code is the horizontal action and the next byte the vertical one: 0x0102
    // means 2 horizontally and 1 vertically. A peer gets sbNone for the axis it does not share.
    const UINT horizontal = part == ScrollPart::vertical ? S::sbNone : (nScrollCode & 0xFF);
    const UINT vertical = part == ScrollPart::horizontal ? S::sbNone : ((nScrollCode >> 8) & 0xFF);
    return pane->OnScroll(S::ScrollCode(horizontal, vertical), nPos, bDoScroll) != FALSE;
  });
}

// Passes the notification to the parent frame and hands back its answer. Without a frame it
// returns FALSE and leaves pResult alone.
BOOL CNvxSplitterViewWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  QWidget* frame = NvxGetParentFrame(this);
  if (!frame) return FALSE;
  const LRESULT answer = platform::ui::SendMessage(platform::ui::windowHandle(frame), kNotifyMessage, wParam, lParam);
  if (pResult) *pResult = answer;
  return TRUE;
}

// Scrolls the scroll panes of the whole grid, wherever the pointer is. A pane moves vertically if
// it can, and horizontally only when it has no vertical range.
BOOL CNvxSplitterViewWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  bool scrolled = false;
  // Turning the wheel up gives a positive delta but must lower the scroll position, hence the
  // sign.
  const int notches = -zDelta / 120;
  for (int row = 0; row < static_cast<int>(GetRowCount()); ++row) {
    for (int col = 0; col < static_cast<int>(GetColumnCount()); ++col) {
      auto* pane = dynamic_cast<CNvxScrollView*>(GetPane(row, col));
      if (!pane) continue;
      // One notch is three steps of a tenth of the pane: at a height of 400, a delta of 120
      // scrolls by -120. The lower bound of 1 keeps panes under 10 pixels moving.
      if (hasVerticalRange(pane)) scrolled |= pane->OnScrollBy(CSize(0, notches * 3 * std::max(1, pane->height() / 10)), TRUE) != FALSE;
      else if (hasHorizontalRange(pane))
        scrolled |= pane->OnScrollBy(CSize(notches * 3 * std::max(1, pane->width() / 10), 0), TRUE) != FALSE;
    }
  }
  return scrolled;
}

void CNvxSplitterViewWnd::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  // Clamping keeps a large delta from changing sign in the cast to short.
  const short delta = static_cast<short>(std::clamp(event->angleDelta().y(), -32768, 32767));
  if (OnMouseWheel(0, delta, CPoint(at.x(), at.y()))) event->accept();
  else event->ignore();
}

LRESULT CNvxSplitterViewWnd::OnMsgPostActivateChildView(WPARAM wParam, LPARAM lParam) {
  if (wParam && m_pOwner) {
    // lParam is the activated view (a CView pointer).
    QWidget* window = reinterpret_cast<CView*>(lParam);
    UINT row = 0;
    UINT col = 0;
    // For a view that is not a direct pane, row and column become 0xFFFFFFFF and are passed on
    // like that.
    IsChildPane(window, &row, &col);
    m_pOwner->SetFocusWnd(row, col, window);
  }
  // Sent on for deactivation too, and after the focus is recorded, so the owner handles the
  // message with its focus pane up to date.
  if (m_pOwner) platform::ui::SendMessage(platform::ui::windowHandle(m_pOwner), WM_NVX_POST_ACTIVATECHILDVIEW, wParam, lParam);
  return 0;
}

void CNvxSplitterViewWnd::resizeEvent(QResizeEvent* event) {
  // Initial sizes are applied once, at the first size with an area. Later resizes skip this and so
  // keep the sizes the user dragged.
  if (!m_bInitialSizesApplied && width() > 0 && height() > 0) m_bInitialSizesApplied = SetInitialSize(width(), height());
  QWidget::resizeEvent(event);
  RecalcLayout();
}

void CNvxSplitterViewWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CDC dc(&painter);
  for (const CRect& bar : m_colBars) OnDrawSplitter(&dc, splitBar, bar);
  for (const CRect& bar : m_rowBars) OnDrawSplitter(&dc, splitBar, bar);
  for (UINT row = 0; row < GetRowCount(); ++row) {
    for (UINT col = 0; col < GetColumnCount(); ++col) {
      QWidget* pane = GetPane(static_cast<int>(row), static_cast<int>(col));
      // Nested containers get no border of their own unless an HTML view is found inside them.
      if (!pane || (dynamic_cast<CNvxNestedView*>(pane) && !WindowContainsHtmlView(pane))) continue;
      const CRect cell = CellRect(row, col);
      // The frame is drawn kBorder outside the cell, because the pane itself covers the cell's
      // area.
      OnDrawSplitter(&dc, splitBorder, {cell.left - kBorder, cell.top - kBorder, cell.right + kBorder, cell.bottom + kBorder});
    }
  }
}

// Right and bottom edges are exclusive. Column bars are tested first, so they win where a row bar
// crosses. The index is also that of the column left of the bar or the row above it; on a miss
// both outputs keep their values.
bool CNvxSplitterViewWnd::BarAt(const CPoint& point, bool& column, int& index) const {
  auto inside = [&point](const CRect& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  for (std::size_t i = 0; i < m_colBars.size(); ++i) {
    if (inside(m_colBars[i])) {
      column = true;
      index = static_cast<int>(i);
      return true;
    }
  }
  for (std::size_t i = 0; i < m_rowBars.size(); ++i) {
    if (inside(m_rowBars[i])) {
      column = false;
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

namespace {

CPoint pointOf(const QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  return {at.x(), at.y()};
}

UINT flagsOf(const QMouseEvent* event) {
  UINT flags = 0;
  // Qt reports the buttons still down after the event, so MK_LBUTTON is missing when the left
  // button is released.
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  return flags;
}

}  // namespace

void CNvxSplitterViewWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const CPoint point = pointOf(event);
  // The owner comes first so that a press it handles, such as on its arrow button, does not start
  // a bar drag.
  if (m_pOwner && m_pOwner->OnLButtonDown(flagsOf(event), point)) return;
  bool column = false;
  int index = -1;
  if (!BarAt(point, column, index)) return;
  m_bTrackingStart = TRUE;
  m_bDragColumn = column;
  // Only the bar is remembered here; the sizes change once, on release.
  m_nDragBar = index;
  m_bTrackingStart = FALSE;
}

void CNvxSplitterViewWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const CPoint point = pointOf(event);
  const int bar = m_nDragBar;
  // Cleared before the owner is asked, so the drag ends even when the owner takes the release.
  m_nDragBar = -1;
  if (m_pOwner && m_pOwner->OnLButtonUp(flagsOf(event), point)) return;
  if (bar < 0) return;
  if (m_bDragColumn) TrackColumnSize(point.x, bar);
  else TrackRowSize(point.y, bar);
  RecalcLayout();
}

void CNvxSplitterViewWnd::mouseMoveEvent(QMouseEvent* event) {
  const CPoint point = pointOf(event);
  if (m_pOwner && m_pOwner->OnMouseEnter(flagsOf(event), point)) {
    setCursor(Qt::ArrowCursor);
    return;
  }
  bool column = false;
  int index = -1;
  // During a drag the pointer may leave the bar, so the remembered direction decides the cursor
  // instead of a hit test.
  if (m_nDragBar >= 0) column = m_bDragColumn;
  else if (!BarAt(point, column, index)) {
    unsetCursor();
    return;
  }
  setCursor(column ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void CNvxSplitterViewWnd::leaveEvent(QEvent* event) {
  if (m_pOwner) m_pOwner->OnMouseLeave();
  QWidget::leaveEvent(event);
}
