#pragma once
// CNvxQuickDrawSwitch: what the quick-draw tree, list and header controls share: whether
// the control paints through its embedded CNvxQuickDraw, the drawing object itself, and
// the freeze of the control's painting while a caller fills it. Freezing does not nest:
// one continue thaws any number of stops. While frozen the control's window takes no
// repaints at all, so the screen keeps what it showed.

#include "Nvx/Dll/NvxQuickDraw.h"

class NVX_API CNvxQuickDrawSwitch {
 public:
  explicit CNvxQuickDrawSwitch(BOOL quickDraw) : m_bQuickDraw(quickDraw) {}
  CNvxQuickDrawSwitch(const CNvxQuickDrawSwitch&) = delete;
  CNvxQuickDrawSwitch& operator=(const CNvxQuickDrawSwitch&) = delete;

  CNvxQuickDraw& Drawing() { return m_QuickDraw; }
  const CNvxQuickDraw& Drawing() const { return m_QuickDraw; }
  BOOL GetQuickDraw() const { return m_bQuickDraw; }
  // Stores a changed flag and installs or removes the drawing object when the window exists.
  void SetQuickDraw(CWnd& control, BOOL on);
  // With quick draw on: installs the drawing object and gives it the client size when that
  // has a positive width and height.
  void InstallSized(CWnd& control);
  // With quick draw on: installs the drawing object.
  void Install(CWnd& control);
  // Whether painting was stopped before; stops it.
  BOOL Stop(CWnd& control);
  // Only when stopped: thaws and repaints the whole control.
  void Continue(CWnd& control, BOOL erase);
  BOOL Stopped() const { return m_bUpdatesStopped; }
  // The control's answer to WM_ERASEBKGND (TRUE) and WM_PAINT (0, nothing painted) while
  // stopped; false for any other message or when not stopped.
  bool AnswerWhileStopped(UINT message, LRESULT* result) const;

 private:
  BOOL m_bQuickDraw;
  CNvxQuickDraw m_QuickDraw;
  BOOL m_bUpdatesStopped = FALSE;
};
