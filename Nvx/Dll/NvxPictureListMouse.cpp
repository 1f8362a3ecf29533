// CNvxPictureListCtrl: hover, press and release, the scroll-repeat timer, item commands
// and the context menus.
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMenuUpdate.h"
#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "platform/ui/Menu.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include <memory>

// The first move after a leave counts as entering. OnLButtonUp and OnRButtonUp also clear the flag
// after a click, so the next move is then an entry again.
void CNvxPictureListCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bMouseTracked) {
    m_bMouseTracked = TRUE;
    OnPictureListMouseEnter(flags, point);
  } else {
    OnPictureListMouseMove(flags, point);
  }
}

void CNvxPictureListCtrl::OnMouseLeave() {
  m_bMouseTracked = FALSE;
  OnPictureListMouseLeave();
}

// Ends any press and stops the scroll timer with it, so no repeat outlives the press it belongs
// to.
void CNvxPictureListCtrl::ClearPress() {
  m_nPressed = kNoHit;
  m_PressPoint = CPoint(0, 0);
  m_bLeftDown = FALSE;
  m_bRightDown = FALSE;
  if (m_hWnd) NvxKillClockTimer(m_hWnd, kScrollTimer);
}

void CNvxPictureListCtrl::OnPictureListMouseEnter(UINT, CPoint point) {
  // A press left over from before the pointer came in is dropped, so its release can't count as a
  // click.
  ClearPress();
  HitTest(point, &m_nHover);
  UpdateHighlightState(TRUE);
}

void CNvxPictureListCtrl::OnPictureListMouseMove(UINT, CPoint point) {
  HitTest(point, &m_nHover);
  UpdateHighlightState(TRUE);
}

void CNvxPictureListCtrl::OnPictureListMouseLeave() {
  m_nHover = kNoHit;
  UpdateHighlightState(TRUE);
}

// While a button is down the highlight stays on the pressed item, wherever the pointer goes. Both
// the old and the new place are invalidated, as the frame leaves one and appears on the other.
void CNvxPictureListCtrl::UpdateHighlightState(BOOL repaint) {
  const UINT highlight = (m_bLeftDown || m_bRightDown) ? m_nPressed : m_nHover;
  InvalidateHighlightButton(m_nHighlight);
  InvalidateHighlightButton(highlight);
  m_nHighlight = highlight;
  if (repaint) UpdateWindowNow();
}

namespace {

void takeFocus(QWidget* widget) {
  if (widget && QApplication::focusWidget() != widget) widget->setFocus(Qt::MouseFocusReason);
}

}  // namespace

// Records the press for the release to compare with. Both flags are written, so one button's press
// replaces the other's. Focus is taken here, and OnTimer needs it to keep scrolling.
UINT CNvxPictureListCtrl::BeginPress(CPoint point, BOOL left) {
  takeFocus(widget());
  UINT hit = kNoHit;
  HitTest(point, &hit);
  m_bLeftDown = left;
  m_bRightDown = !left;
  m_PressPoint = point;
  m_nPressed = hit;
  return hit;
}

void CNvxPictureListCtrl::OnLButtonDown(CPoint point) {
  const UINT hit = BeginPress(point, TRUE);
  // The press itself doesn't scroll; the steps come from the timer while held and from the
  // release.
  if (hit == kHitScrollUp || hit == kHitScrollDown) NvxSetClockTimer(m_hWnd, kScrollTimer, m_dwScrollTimerMs);
  if (hit != kNoHit) {
    InvalidateHighlightButton(hit);
    UpdateWindowNow();
  }
}

void CNvxPictureListCtrl::OnRButtonDown(CPoint point) {
  BeginPress(point, FALSE);
  NvxKillClockTimer(m_hWnd, kScrollTimer);
}

void CNvxPictureListCtrl::OnLButtonUp(CPoint point) {
  // Read before ClearPress, which resets them both.
  const BOOL wasDown = m_bLeftDown;
  const UINT pressed = m_nPressed;
  ClearPress();
  UINT hit = kNoHit;
  HitTest(point, &hit);
  m_nHighlight = hit;
  InvalidateHighlightButton(pressed);
  UpdateWindowNow();
  // It is a click only if the release hits the same index as the press; sliding off before letting
  // go cancels it.
  if (!wasDown || hit != pressed) return;
  // Hover and tracking are reset before the command runs, so the row loses its frame until the
  // next move.
  m_bMouseTracked = FALSE;
  m_nHover = kNoHit;
  UpdateHighlightState(TRUE);
  if (pressed == kHitScrollUp) OnScrollUpClicked();
  else if (pressed == kHitScrollDown) OnScrollDownClicked();
  else if (pressed != kNoHit && pressed < GetRealItemCount()) OnItemLClicked(pressed, m_RealList[pressed]);
}

void CNvxPictureListCtrl::OnRButtonUp(CPoint point) {
  const BOOL wasDown = m_bRightDown;
  const UINT pressed = m_nPressed;
  ClearPress();
  UINT hit = kNoHit;
  const eHitTest where = HitTest(point, &hit);
  m_nHighlight = hit;
  InvalidateHighlightButton(pressed);
  UpdateWindowNow();
  if (!wasDown || hit != pressed) return;
  // Press and release both gave kNoHit here, so the click was on the empty background.
  if (where == HitNowhere) {
    OnBkContextMenu(point);
    return;
  }
  if (pressed >= GetRealItemCount()) return;
  m_nHover = kNoHit;
  m_bMouseTracked = FALSE;
  UpdateHighlightState(TRUE);
  m_nLastContextMenuItem = pressed;
  OnItemContextMenu(pressed, m_RealList[pressed], point, where);
}

// Repeats the step while the control has focus, the button is held and the strip still shows. The
// strip becomes empty at the end of the content, and the next tick then stops the timer. Moving
// off the strip does not stop it, as only the pressed index is tested.
void CNvxPictureListCtrl::OnTimer(WPARAM) {
  const bool focused = widget() && QApplication::focusWidget() == widget();
  if (focused && m_bLeftDown && m_nPressed == kHitScrollUp && !m_rcScrollUp.IsRectEmpty()) {
    OnScrollUpClicked();
    return;
  }
  if (focused && m_bLeftDown && m_nPressed == kHitScrollDown && !m_rcScrollDown.IsRectEmpty()) {
    OnScrollDownClicked();
    return;
  }
  NvxKillClockTimer(m_hWnd, kScrollTimer);
}

CWnd* CNvxPictureListCtrl::WindowForCommands() {
  // Looked up on first need and kept; a null result is looked up again next time.
  if (!m_pWndForCommands) m_pWndForCommands = CWnd::FromHandlePermanent(GetParentHwnd());
  return m_pWndForCommands;
}

void CNvxPictureListCtrl::OnItemLClicked(UINT, CNvxPictureListCtrlItem* item) {
  // Message 0 means the item has no command.
  if (!item || item->GetMessageA() == 0) return;
  CWnd* target = WindowForCommands();
  HWND targetHandle = target ? target->GetSafeHwnd() : GetParentHwnd();
  // Posted, not sent, so the receiver runs after the click has been handled. It gets this control
  // in wParam and the item's user data in lParam.
  platform::ui::PostMessage(targetHandle, item->GetMessageA(), reinterpret_cast<WPARAM>(this),
                            reinterpret_cast<LPARAM>(item->GetUserData()));
}

void CNvxPictureListCtrl::OnBkContextMenu(CPoint point) {
  ShowMenu(m_hMenuBkModule, m_nMenuBkId, m_nMenuBkSubmenu, point);
}

void CNvxPictureListCtrl::OnItemContextMenu(UINT, CNvxPictureListCtrlItem* item, CPoint point, eHitTest) {
  if (!item) return;
  HINSTANCE module = nullptr;
  UINT id = 0;
  int submenu = 0;
  item->GetMenu(module, id, submenu);
  ShowMenu(module, id, submenu, point);
}

void CNvxPictureListCtrl::ShowMenu(HINSTANCE module, UINT menuId, int submenu, CPoint clientPoint) {
  // An id of -1 stands for no menu.
  if (menuId == static_cast<UINT>(-1)) return;
  CMenu loaded;
  NvxSetResourceHandle(module);
  const BOOL found = loaded.LoadMenu(menuId);
  // Restored before the result is tested, so that a failed load doesn't leave the other module
  // set.
  NvxRestoreResourceHandle();
  if (!found || loaded.GetMenuItemCount() <= 0) return;
  CMenu* popup = loaded.GetSubMenu(submenu);
  if (!popup || popup->GetMenuItemCount() <= 0) return;
  CWnd* owner = WindowForCommands();
  const HWND ownerHandle = owner ? owner->GetSafeHwnd() : GetParentHwnd();
  // The owner brings the commands' states up to date, as before any menu shows.
  platform::ui::SendMessage(ownerHandle, kInitMenuPopup, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()),
                            static_cast<LPARAM>(submenu & 0xFFFF));
  // An earlier menu still open is deleted first, so at most one exists.
  if (m_OpenMenu) delete m_OpenMenu.data();
  std::unique_ptr<QMenu> shown = platform::ui::renderMenu(popup->GetSafeHmenu());
  for (QAction* action : shown->findChildren<QAction*>()) {
    // Actions without data carry no command id and stay unconnected.
    if (!action->data().isValid()) continue;
    const WPARAM id = action->data().toUInt();
    // The handle and id are captured by value, so the slot depends on neither this object nor the
    // loaded menu.
    QObject::connect(action, &QAction::triggered,
                     [ownerHandle, id] { platform::ui::PostMessage(ownerHandle, WM_COMMAND, id, 0); });
  }
  m_OpenMenu = shown.release();
  // The window flags are passed on because setParent would otherwise reset them and the menu would
  // no longer be a popup window.
  m_OpenMenu->setParent(widget(), m_OpenMenu->windowFlags());
  m_OpenMenu->setAttribute(Qt::WA_DeleteOnClose);
  // popup returns at once, so the menu has to outlive this call; it deletes itself on closing.
  m_OpenMenu->popup(widget()->mapToGlobal(QPoint(clientPoint.x, clientPoint.y)));
}

void CNvxPictureListCtrl::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu) {
  if (systemMenu || !popup) return;
  NvxUpdateMenuCommands(*popup, *this);
}

// An index outside the real list, as for a hit on nothing, gives 0.
DWORD CNvxPictureListCtrl::OnGetHelpID(UINT hitIndex) {
  if (hitIndex >= GetRealItemCount()) return 0;
  return m_RealList[hitIndex]->OnGetHelpID();
}
