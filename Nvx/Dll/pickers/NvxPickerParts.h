#pragma once
// What the date/time and the time-span control share: the window's enabled state following
// read-only mode and back, the in-place rectangle over a cell, the child windows over the
// picker's own buttons and the flat look an in-place picker draws over them.

#include "Nvx/Dll/NvxInputControl.h"

class QWidget;

// The mix-in's read-only switch, then the window disabled for read-only, enabled otherwise.
void NvxPickerSetReadOnly(CWnd& window, CNvxInputControl& control, int readOnly);
// After WM_ENABLE: read-only mode follows the window's new state.
void NvxPickerFollowEnable(CNvxInputControl& control, WPARAM enabled);
// The cell moved up by the mix-in's move-up for a control textHeight + 4 high, textHeight + 6
// high, at least width wide; result is the same rectangle.
void NvxPickerInlineRect(CNvxInputControl& control, CRect& rect, CRect& result, long width, long textHeight);
// The width of a vertical scroll bar, as the pickers measure their buttons.
long NvxPickerScrollBarWidth();

// A child window of an in-place picker over one of its own buttons (the spin buttons or the
// drop-down arrow): it paints nothing, since the picker draws the flat look over it, and
// passes the left mouse button on to the picker's button below it (the upper half of a spin
// window to the up button, the lower half to the down button).
class NVX_API CNvxPickerButtonWnd : public CWnd {
 public:
  enum eKind { eSpin, eDropDown };
  explicit CNvxPickerButtonWnd(eKind kind) : m_eKind(kind) {}
  BOOL Create(const RECT& rect, CWnd* picker, UINT id);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  eKind m_eKind;
};

// The flat look of an in-place picker on the picker's widget (during its WM_PAINT), over R =
// (0, 0, width, height): a window-frame frame with a window-colour frame inside it; then
// either the drop-down button (spinWidth 0: a flat down arrow from R.right - (scroll bar + 2))
// or the spin buttons (spinWidth the spin window's width: a flat up arrow over the upper half,
// rounded up, and a flat down arrow from one pixel above its bottom), each framed.
NVX_API void NvxPaintPickerFlatLook(QWidget* picker, int width, int height, int spinWidth);
