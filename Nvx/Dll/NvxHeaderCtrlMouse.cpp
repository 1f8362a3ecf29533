// The owner-drawn header's mouse side: drop-down button hit test, mouse tracking and hover,
// column tooltips, clicks, the cursor and the message routing.
#include "Nvx/Dll/NvxHeaderCtrl.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/winapi/InputState.h"

#include <QCursor>
#include <QWidget>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

// The 16-bit halves are sign-extended, so a point left of or above the header stays negative:
// 0xFFFF becomes -1, not 65535.
CPoint pointOf(LPARAM lParam) {
  return {static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
          static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// Right and bottom edges are outside: with left 10 and right 20, x = 19 hits and x = 20 does not.
// An all-zero rectangle, as for a column without a button, contains no point.
bool inRect(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// Answers the column whose drop-down button lies under the point, otherwise kNone. A disabled
// button counts as a hit too, so a caller that wants to open the list has to check for that state
// itself.
UINT CNvxHeaderCtrl::PtInListBoxIcon(CPoint point) {
  if (!m_bListBoxEnabled) return kNone;
  HD_HITTESTINFO info;
  const int item = HitTest(point, info);
  if (item < 0 || ListBoxStatus(static_cast<UINT>(item)) == eListBoxIconNone) return kNone;
  const auto column = static_cast<UINT>(item);
  return column < m_Columns.size() && inRect(m_Columns[column].button, point) ? column : kNone;
}

bool CNvxHeaderCtrl::OnDivider(CPoint point) const {
  HD_HITTESTINFO info;
  HitTest(point, info);
  return (info.flags & HHT_ONDIVIDER) != 0;
}

bool CNvxHeaderCtrl::PrimaryButtonDown() const { return platform::ui::isKeyDown(VK_LBUTTON); }

// Does nothing while a list is open. A visible tooltip wins over the button highlight, so the two
// are not shown together.
void CNvxHeaderCtrl::OnHeaderMouseEnter(UINT, CPoint point) {
  if (m_nOpenListBoxCol != kNone) return;
  if (m_bColumnTooltips) {
    OnShowColumnToolTip(point);
    if (m_ToolTip.GetSafeHwnd() && m_ToolTip.IsTooltipVisible()) {
      SetHotIconColumn(kNone);
      return;
    }
  }
  if (m_bListBoxEnabled) SetHotIconColumn(PtInListBoxIcon(point));
}

// The qualified name runs this class's version even where a derived class overrides
// OnHeaderMouseEnter.
void CNvxHeaderCtrl::OnHeaderMouseMove(UINT flags, CPoint point) { CNvxHeaderCtrl::OnHeaderMouseEnter(flags, point); }

// The tooltip is not hidden here. The timer looks 100 ms later at where the cursor is by then, and
// OnTimer decides whether the tooltip stays.
void CNvxHeaderCtrl::OnHeaderMouseLeave() {
  if (m_nOpenListBoxCol == kNone && m_bColumnTooltips) platform::ui::SetTimer(GetSafeHwnd(), kTooltipTimer, 100);
  SetHotIconColumn(kNone);
}

// Stopping the timer first makes it fire once per leave. WM_TIMER carries no mouse position, so
// the cursor is asked for it.
void CNvxHeaderCtrl::OnTimer(WPARAM id) {
  platform::ui::KillTimer(GetSafeHwnd(), id);
  if (m_nOpenListBoxCol != kNone || !m_bColumnTooltips || !widget()) return;
  const QPoint at = widget()->mapFromGlobal(QCursor::pos());
  OnShowColumnToolTip(CPoint(at.x(), at.y()));
  if (m_ToolTip.GetSafeHwnd() && m_ToolTip.IsTooltipVisible()) SetHotIconColumn(kNone);
}

// Shows the tooltip of the column under the point and hides it over a divider, over a drop-down
// button and outside the items. Coordinates of 0 or less count as outside.
void CNvxHeaderCtrl::OnShowColumnToolTip(CPoint point) {
  if (point.x > 0 && point.y > 0) {
    HD_HITTESTINFO info;
    const int item = HitTest(point, info);
    if (item >= 0 && !(info.flags & HHT_ONDIVIDER)) {
      const auto column = static_cast<UINT>(item);
      if (m_bListBoxEnabled && column < m_Columns.size() && inRect(m_Columns[column].button, point)) {
        if (m_ToolTip.GetSafeHwnd()) m_ToolTip.Hide();
      } else {
        OnShowColumnToolTip(column);
      }
      return;
    }
  }
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.Hide();
}

// Places the tooltip over the title according to the column's alignment. Without a text it hides
// the tooltip; for a column of no width it leaves things as they are. The tooltip window is
// created when first needed.
void CNvxHeaderCtrl::OnShowColumnToolTip(UINT column) {
  CString text;
  if (!OnGetColumnToolTip(column, text) || text.empty()) {
    if (m_ToolTip.GetSafeHwnd()) m_ToolTip.Hide();
    return;
  }
  CRect r;
  GetItemRect(static_cast<int>(column), &r);
  if (r.Width() <= 0 || !widget()) return;
  if (!m_ToolTip.GetSafeHwnd()) {
    m_ToolTip.CreatePopUpNA(this);
    m_ToolTip.HideOnLeave(TRUE);
  }
  m_ToolTip.HideOnClick(TRUE, m_bTooltipForwardClicks);
  HDITEM item;
  item.mask = HDI_FORMAT;
  GetItem(static_cast<int>(column), &item);
  const int middle = r.top + r.Height() / 2;
  // HDF_LEFT is 0 and has no bit to test, so left alignment is the final else. For a centred
  // column from 100 to 203, the right edge moves to 200 and the tooltip is centred on x = 150.
  if (item.fmt & HDF_CENTER) {
    r.right -= 3;
    const QPoint at = widget()->mapToGlobal(QPoint(r.left + r.Width() / 2, middle));
    m_ToolTip.ShowCenteredCentered(text, at.x(), at.y());
  } else if (item.fmt & HDF_RIGHT) {
    r.right -= 2;
    const QPoint at = widget()->mapToGlobal(QPoint(r.right, middle));
    m_ToolTip.ShowRightCentered(text, at.x(), at.y());
  } else {
    const QPoint at = widget()->mapToGlobal(QPoint(r.left, middle));
    m_ToolTip.ShowLeftCentered(text, at.x(), at.y());
  }
}

// Only a title displayed differently from its full text, such as a shortened one, gets a tooltip;
// otherwise it would repeat what the header already shows.
BOOL CNvxHeaderCtrl::OnGetColumnToolTip(UINT column, CString& text) const {
  if (column >= m_Columns.size() || m_Columns[column].displayTitle == m_Columns[column].title) return FALSE;
  text = m_Columns[column].title;
  return TRUE;
}

// First closes an open list, then either passes the press to the control or opens the list of the
// button that was hit.
void CNvxHeaderCtrl::OnLButtonDown(UINT, CPoint point) {
  UINT column = PtInListBoxIcon(point);
  if (m_nOpenListBoxCol != kNone) {
    // Keeps m_nOpenListBoxCol alive through CloseListBox, both for the cancel notification sent on
    // focus loss and for the comparison below.
    m_bClosingByClick = TRUE;
    CloseListBox();
    InvalidateHeader();
    // With the list of column 2 open, a press on button 2 or beside the buttons only closes it,
    // while a press on button 4 closes it and goes on to open column 4.
    const bool toggled = column == kNone || column == m_nOpenListBoxCol;
    m_nOpenListBoxCol = kNone;
    m_bClosingByClick = FALSE;
    if (toggled) return;
  }
  if (column == kNone) {
    // Dividers obey the sizing switch and the rest of the header the click switch. Without
    // Default() the control does not see the press at all.
    const bool allowed = OnDivider(point) ? m_bColSizingAllowed != FALSE : m_bIgnoreLButtonClick == FALSE;
    if (allowed) Default();
    return;
  }
  if (ListBoxStatus(column) == eListBoxIconDisabled) return;
  if (!m_pListBox) m_pListBox = std::make_unique<CNvxHeaderCtrlListBox>(this, m_pListBoxOwner, m_hListBoxNotify);
  if (!m_pListBox->GetSafeHwnd()) {
    CWnd* owner = m_pListBox->GetOwner();
    QWidget* parent = owner ? owner->widget() : nullptr;
    if (!parent && widget()) parent = widget()->parentWidget();
    // The header's window is its view's viewport: the list box goes beside the view.
    if (parent && parent->parentWidget() && headerView() && parent == headerView()) parent = parent->parentWidget();
    m_pListBox->CreateDropDown(parent);
  }
  // Posted, not sent, so the list opens and takes the focus after this button message has been
  // dealt with. If no window could be created, OnDrawListBox finds none and returns.
  platform::ui::PostMessage(GetSafeHwnd(), WM_NVX_HDR_LISTBOX_DRAW, column, 0);
}

// m_bTracking means the pointer is inside; m_bButtonDown means it came in with the left button
// held. In that case hovering starts only with the first move after the release, which then counts
// as the entry.
LRESULT CNvxHeaderCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default();
  const CPoint point = pointOf(lParam);
  const auto flags = static_cast<UINT>(wParam);
  if (!m_bTracking) {
    m_bButtonDown = FALSE;
    m_bTracking = TRUE;
    m_bButtonDown = PrimaryButtonDown();
    if (!m_bButtonDown) OnHeaderMouseEnter(flags, point);
  } else if (m_bButtonDown) {
    m_bButtonDown = PrimaryButtonDown();
    if (!m_bButtonDown) OnHeaderMouseEnter(flags, point);
  } else {
    OnHeaderMouseMove(flags, point);
  }
  return result;
}

LRESULT CNvxHeaderCtrl::OnMouseLeave() {
  if (m_bTracking) {
    // With the button held since entry no hover was started, so there is none to end.
    if (!m_bButtonDown) OnHeaderMouseLeave();
    m_bTracking = FALSE;
    m_bButtonDown = FALSE;
  }
  return Default();
}

LRESULT CNvxHeaderCtrl::OnSetCursor() {
  // TRUE ends the handling here, so the control gets no chance to show its sizing cursor over a
  // divider.
  if (!m_bColSizingAllowed) return TRUE;
  if (m_bListBoxEnabled && widget()) {
    const QPoint at = widget()->mapFromGlobal(QCursor::pos());
    if (PtInListBoxIcon(CPoint(at.x(), at.y())) != kNone) {
      platform::ui::SetCursor(m_hArrowCursor);
      return TRUE;
    }
  }
  return Default();
}

LRESULT CNvxHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message number of 0 would equal WM_NULL, so the first test keeps WM_NULL from opening a
  // list.
  if (WM_NVX_HDR_LISTBOX_DRAW != 0 && message == WM_NVX_HDR_LISTBOX_DRAW) return OnDrawListBox(wParam, lParam);
  switch (message) {
    case WM_SETCURSOR: return OnSetCursor();
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), pointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: {
      // Double clicks follow the same two switches as single presses, so a divider cannot be
      // double-clicked while sizing is off.
      const bool allowed = OnDivider(pointOf(lParam)) ? m_bColSizingAllowed != FALSE : m_bIgnoreLButtonClick == FALSE;
      return allowed ? Default() : 0;
    }
    case WM_RBUTTONDOWN:
      if (m_bIgnoreRButtonClick) return 0;
      // While a list is open, a right click only closes it and does not reach the control.
      if (m_nOpenListBoxCol != kNone) {
        CloseListBox();
        m_nOpenListBoxCol = kNone;
        return 0;
      }
      return Default();
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave();
    case WM_TIMER:
      // Other timers on this window belong to the base class or the control and must reach them.
      if (wParam != kTooltipTimer) return CNvxHeaderCtrlQuickDraw::WindowProc(message, wParam, lParam);
      OnTimer(wParam);
      return 0;
    case HDM_INSERTITEMA:
    case HDM_INSERTITEMW: return OnInsertItem(wParam, lParam);
    case HDM_DELETEITEM: return OnDeleteItem(wParam);
    default: return CNvxHeaderCtrlQuickDraw::WindowProc(message, wParam, lParam);
  }
}
