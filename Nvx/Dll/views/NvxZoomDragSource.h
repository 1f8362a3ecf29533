#pragma once
// The zoom view's drag source (CNvxZoomView::COleDropSourceEx): a drag that waits until the
// pointer leaves a small start rectangle. While it waits it is fed every mouse and key
// input of the view: a left or right button going down or up, or Escape, ends the wait
// without a drag; any other input starts the drag once its screen point lies outside the
// start rectangle (CRect::PtInRect: right and bottom edges are outside). There is no
// time-out.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

class NVX_API CNvxZoomDragSource {
 public:
  enum eInput { InputMove, InputLeftOrRightButton, InputOtherButton, InputEscape, InputOtherKey };
  enum eStep { StepWait, StepStart, StepCancel };

  // The start rectangle (screen coordinates) around a point: (x - 3, y - 3, x + 3, y + 3).
  static CRect StartRectAround(CPoint screenPoint);

  explicit CNvxZoomDragSource(const CRect& startRect) : m_startRect(startRect) {}
  const CRect& GetStartRect() const { return m_startRect; }
  // The step an input leads to; once the wait has ended every further input answers the
  // step it ended with.
  eStep Feed(eInput input, CPoint screenPoint);
  BOOL DragStarted() const { return m_step == StepStart; }

 private:
  CRect m_startRect;
  eStep m_step = StepWait;
};
