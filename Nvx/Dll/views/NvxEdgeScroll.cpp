/*
 * Turns the hovering of a dragged item near a view's edge into timed single steps of its scroll
 * bars.
 */
#include "Nvx/Dll/views/NvxEdgeScroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

constexpr int kEdge = 10;
constexpr std::uint64_t kStepMs = 300;
constexpr std::uint64_t kStaleMs = 5000;

}  // namespace

void NvxScrollAtDragEdge(QAbstractScrollArea& view, const QPoint& point, std::uint64_t now,
                         std::uint64_t& lastScroll) {
  const QRect client = view.viewport()->rect();
  if (!client.contains(point)) {
    lastScroll = now;
    return;
  }
  const bool left = point.x() <= kEdge;
  const bool right = point.x() >= client.width() - kEdge;
  const bool up = point.y() <= kEdge;
  const bool down = point.y() >= client.height() - kEdge;
  // Away from the edges lastScroll stays as it is, so time spent there counts as waiting: 400 ms
  // inside and then a move to the edge scrolls at once.
  if (!left && !right && !up && !down) return;
  std::uint64_t waited = now - lastScroll;
  // A lastScroll of 0 on a clock past 5000 lands here and starts the wait.
  if (waited > kStaleMs) {
    waited = 0;
    lastScroll = now;
  }
  if (waited <= kStepMs) return;
  lastScroll = now;
  if (left) view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (right) view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  if (up) view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (down) view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}
