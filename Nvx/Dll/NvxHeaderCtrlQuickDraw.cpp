/*
 * Runs a header control's messages past a quick-draw switch, which may answer them itself while
 * updates are stopped; the rest go on to CHeaderCtrl. Initialize installs the drawing object and
 * needs a window, so it is called after WM_CREATE and after either kind of subclassing. The button
 * face colour is set on construction and again when the system colours change.
 */
#include "Nvx/Dll/NvxHeaderCtrlQuickDraw.h"

IMPLEMENT_DYNCREATE(CNvxHeaderCtrlQuickDraw, CHeaderCtrl)

CNvxHeaderCtrlQuickDraw::CNvxHeaderCtrlQuickDraw(BOOL quickDraw) : m_Switch(quickDraw) {
  m_Switch.Drawing().SetCustomBkColor(platform::ui::GetSysColor(COLOR_BTNFACE));
}

void CNvxHeaderCtrlQuickDraw::SetQuickDraw(BOOL quickDraw) { m_Switch.SetQuickDraw(*this, quickDraw); }
BOOL CNvxHeaderCtrlQuickDraw::GetQuickDraw() const { return m_Switch.GetQuickDraw(); }

BOOL CNvxHeaderCtrlQuickDraw::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CHeaderCtrl::SubclassDlgItem(id, parent)) return FALSE;
  Initialize();
  return TRUE;
}

BOOL CNvxHeaderCtrlQuickDraw::SubclassWindow(HWND hwnd) {
  if (!CHeaderCtrl::SubclassWindow(hwnd)) return FALSE;
  Initialize();
  return TRUE;
}

BOOL CNvxHeaderCtrlQuickDraw::StopWindowUpdate() { return m_Switch.Stop(*this); }
void CNvxHeaderCtrlQuickDraw::ContinueWindowUpdate(BOOL erase) { m_Switch.Continue(*this, erase); }

void CNvxHeaderCtrlQuickDraw::Initialize() {
  if (GetSafeHwnd()) m_Switch.InstallSized(*this);
}

int CNvxHeaderCtrlQuickDraw::HitTest(const POINT& point, HD_HITTESTINFO& info) const {
  info = HD_HITTESTINFO{};
  info.pt = point;
  const auto item = static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  // Keeps the structure in step with the result, so callers may test either for a miss.
  if (item == -1) info.iItem = -1;
  return item;
}

LRESULT CNvxHeaderCtrlQuickDraw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  // Has to come first: a message answered here must not reach the control.
  if (m_Switch.AnswerWhileStopped(message, &answer)) return answer;
  switch (message) {
    case WM_CREATE:
      answer = CHeaderCtrl::WindowProc(message, wParam, lParam);
      // Virtual, so a derived header's own setup runs here too, once the control has handled its
      // creation.
      Initialize();
      return answer;
    case WM_SYSCOLORCHANGE:
      m_Switch.Drawing().SetCustomBkColor(platform::ui::GetSysColor(COLOR_BTNFACE));
      return CHeaderCtrl::WindowProc(message, wParam, lParam);
    case WM_PAINT:
      CHeaderCtrl::WindowProc(message, wParam, lParam);
      return 0;
    default: return CHeaderCtrl::WindowProc(message, wParam, lParam);
  }
}
