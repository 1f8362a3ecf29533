/*
 * Ties a list control to its quick-draw switch, which holds the drawing object and the stopped
 * state. The switch is installed once a window exists, either on WM_CREATE or after subclassing.
 * Every message is offered to the switch first, and the list control sees only those it does not
 * answer. The strip left out at the top is worked out again on creation and on each style change.
 */
#include "Nvx/Dll/NvxListCtrlQuickDraw.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxListCtrlQuickDraw, CListCtrl)

CNvxListCtrlQuickDraw::CNvxListCtrlQuickDraw(BOOL quickDraw) : m_Switch(quickDraw) {}

void CNvxListCtrlQuickDraw::SetQuickDraw(BOOL quickDraw) { m_Switch.SetQuickDraw(*this, quickDraw); }
BOOL CNvxListCtrlQuickDraw::GetQuickDraw() const { return m_Switch.GetQuickDraw(); }

BOOL CNvxListCtrlQuickDraw::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CListCtrl::SubclassDlgItem(id, parent)) return FALSE;
  // A subclassed window already exists and brings no WM_CREATE here, so the switch is installed at
  // this point, and only after the base class has attached the window.
  m_Switch.InstallSized(*this);
  return TRUE;
}

BOOL CNvxListCtrlQuickDraw::SubclassWindow(HWND hwnd) {
  if (!CListCtrl::SubclassWindow(hwnd)) return FALSE;
  m_Switch.InstallSized(*this);
  return TRUE;
}

BOOL CNvxListCtrlQuickDraw::StopWindowUpdate() { return m_Switch.Stop(*this); }
void CNvxListCtrlQuickDraw::ContinueWindowUpdate(BOOL erase) { m_Switch.Continue(*this, erase); }

CString CNvxListCtrlQuickDraw::GetItemText(int item, int subItem) const { return CListCtrl::GetItemText(item, subItem); }

int CNvxListCtrlQuickDraw::GetItemText(int item, int subItem, char* buffer, int length) const {
  return CListCtrl::GetItemText(item, subItem, buffer, length);
}

void CNvxListCtrlQuickDraw::UpdateExludeFromTop() {
  // Icon, small icon and list views keep 0, as only the report view has header rows to leave out.
  UINT rows = 0;
  if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT) {
    // The header's rows are kept out only where the header is a child of the item window
    // and so lies over its top; a header beside the item window covers none of it.
    QWidget* header = platform::ui::widgetFromHandle(GetHeaderWindow());
    QWidget* items = widget();
    if (header && items && items->isAncestorOf(header)) rows = static_cast<UINT>(header->height());
  }
  m_Switch.Drawing().SetExcludeFromTop(rows);
}

LRESULT CNvxListCtrlQuickDraw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  // While updating is stopped the switch may answer a message itself; it must be asked before the
  // base class, or the list would still handle that message.
  if (m_Switch.AnswerWhileStopped(message, &answer)) return answer;
  switch (message) {
    case WM_CREATE:
      answer = CListCtrl::WindowProc(message, wParam, lParam);
      // A WM_CREATE answer other than 0 means the creation failed, so the switch is not installed
      // on that window.
      if (answer == 0) m_Switch.Install(*this);
      UpdateExludeFromTop();
      return answer;
    case WM_STYLECHANGED:
      answer = CListCtrl::WindowProc(message, wParam, lParam);
      // Runs after the base class has handled the change, so the view type and header are read in
      // their new state.
      UpdateExludeFromTop();
      return answer;
    case WM_PAINT:
      CListCtrl::WindowProc(message, wParam, lParam);
      return 0;
    default: return CListCtrl::WindowProc(message, wParam, lParam);
  }
}
