/*
 * Holds two independent flags, quick draw and stopped updates, and carries each change over to the
 * drawing object and the control's Qt widget. Stop and Continue bracket a bulk change; between
 * them AnswerWhileStopped supplies the replies to erase and paint messages.
 */
#include "Nvx/Dll/NvxQuickDrawSwitch.h"

#include <QWidget>

void CNvxQuickDrawSwitch::SetQuickDraw(CWnd& control, BOOL on) {
  // Both sides are reduced to true or false, so 1 and 2 count as the same state and nothing is
  // installed twice.
  if ((on != FALSE) == (m_bQuickDraw != FALSE)) return;
  m_bQuickDraw = on;
  if (!control.GetSafeHwnd()) return;
  if (on) m_QuickDraw.Install(&control);
  else m_QuickDraw.Uninstall();
}

void CNvxQuickDrawSwitch::InstallSized(CWnd& control) {
  if (!m_bQuickDraw) return;
  m_QuickDraw.Install(&control);
  CRect client;
  control.GetClientRect(&client);
  if (client.Width() > 0 && client.Height() > 0) m_QuickDraw.SetSize(CSize(client.Width(), client.Height()));
}

void CNvxQuickDrawSwitch::Install(CWnd& control) {
  if (m_bQuickDraw) m_QuickDraw.Install(&control);
}

BOOL CNvxQuickDrawSwitch::Stop(CWnd& control) {
  // TRUE tells a nested caller that an outer stop is already in force.
  if (m_bUpdatesStopped) return TRUE;
  m_bUpdatesStopped = TRUE;
  m_QuickDraw.StopWindowUpdate();
  if (QWidget* window = control.widget()) window->setUpdatesEnabled(false);
  return FALSE;
}

void CNvxQuickDrawSwitch::Continue(CWnd& control, BOOL) {
  if (!m_bUpdatesStopped) return;
  m_bUpdatesStopped = FALSE;
  QWidget* window = control.widget();
  // Re-enabling schedules the one repaint of the whole window; further requests join it.
  if (window) window->setUpdatesEnabled(true);
  m_QuickDraw.ContinueWindowUpdate(TRUE);
  if (!m_bQuickDraw && window) window->update();
}

bool CNvxQuickDrawSwitch::AnswerWhileStopped(UINT message, LRESULT* result) const {
  if (!m_bUpdatesStopped) return false;
  if (message == WM_ERASEBKGND) *result = TRUE;
  else if (message == WM_PAINT) *result = 0;
  else return false;
  return true;
}
