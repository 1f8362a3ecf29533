/*
 * Passes a tree control's messages through m_Switch, which may answer them itself while updates
 * are stopped. The switch is installed once a window is attached, either at WM_CREATE or after a
 * successful subclassing.
 */
#include "Nvx/Dll/NvxTreeCtrlQuickDraw.h"

IMPLEMENT_DYNCREATE(CNvxTreeCtrlQuickDraw, CTreeCtrl)

CNvxTreeCtrlQuickDraw::CNvxTreeCtrlQuickDraw(BOOL quickDraw) : m_Switch(quickDraw) {}

void CNvxTreeCtrlQuickDraw::SetQuickDraw(int quickDraw) { m_Switch.SetQuickDraw(*this, quickDraw); }
BOOL CNvxTreeCtrlQuickDraw::GetQuickDraw() const { return m_Switch.GetQuickDraw(); }

BOOL CNvxTreeCtrlQuickDraw::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CTreeCtrl::SubclassDlgItem(id, parent)) return FALSE;
  m_Switch.InstallSized(*this);
  return TRUE;
}

BOOL CNvxTreeCtrlQuickDraw::SubclassWindow(HWND hwnd) {
  if (!CTreeCtrl::SubclassWindow(hwnd)) return FALSE;
  m_Switch.InstallSized(*this);
  return TRUE;
}

BOOL CNvxTreeCtrlQuickDraw::StopWindowUpdate() { return m_Switch.Stop(*this); }
void CNvxTreeCtrlQuickDraw::ContinueWindowUpdate(int redraw) { m_Switch.Continue(*this, redraw); }

LRESULT CNvxTreeCtrlQuickDraw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  // The switch is asked first, so a message it answers never reaches the tree control.
  if (m_Switch.AnswerWhileStopped(message, &answer)) return answer;
  if (message == WM_CREATE) {
    answer = CTreeCtrl::WindowProc(message, wParam, lParam);
    // A nonzero answer to WM_CREATE means the window is not being created, so there is nothing to
    // install on.
    if (answer == 0) m_Switch.Install(*this);
    return answer;
  }
  // The paint counts as handled whatever the base class answers.
  if (message == WM_PAINT) {
    CTreeCtrl::WindowProc(message, wParam, lParam);
    return 0;
  }
  return CTreeCtrl::WindowProc(message, wParam, lParam);
}
