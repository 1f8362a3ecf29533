/*
 * Tells a click from a drag: the wait ends as a start or a cancel, and that outcome then sticks.
 */
#include "Nvx/Dll/views/NvxZoomDragSource.h"

#include <algorithm>
#include <climits>

namespace {

// Adds in long long, so INT_MAX + 3 gives INT_MAX and does not overflow.
int offsetClamped(int value, int by) {
  return static_cast<int>(std::clamp(static_cast<long long>(value) + by, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}

// The platform's rule: left and top edges inside, right and bottom outside.
bool pointInRect(const CRect& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

CRect CNvxZoomDragSource::StartRectAround(CPoint p) {
  return CRect(offsetClamped(p.x, -3), offsetClamped(p.y, -3), offsetClamped(p.x, 3), offsetClamped(p.y, 3));
}

CNvxZoomDragSource::eStep CNvxZoomDragSource::Feed(eInput input, CPoint screenPoint) {
  if (m_step != StepWait) return m_step;
  // Tested before the position, so a button released outside the rectangle cancels instead of
  // starting the drag.
  if (input == InputLeftOrRightButton || input == InputEscape) m_step = StepCancel;
  else if (!pointInRect(m_startRect, screenPoint)) m_step = StepStart;
  return m_step;
}
