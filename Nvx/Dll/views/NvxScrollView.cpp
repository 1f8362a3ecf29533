/*
 * Keeps a scroll position and moves the child widgets against it. Scroll codes become a target on
 * each axis, the target becomes a distance, and OnScrollBy clamps the result before
 * ScrollToPosition stores it and shifts the children. A new total size or a WM_SIZE sends the
 * stored position through the same clamp again.
 */
#include "Nvx/Dll/views/NvxScrollView.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxScrollView, CNvxView)

namespace {

// The position on one axis that a scroll-bar code asks for.
int axisTarget(UINT code, int current, int client, int total, UINT pos) {
  // The floor of 1 keeps a line step moving in a client of under 10 pixels, where the division
  // gives 0.
  const int line = std::max(1, client / 10);
  const int page = std::max(1, client);
  switch (code) {
    case CNvxScrollView::sbLineUp: return current - line;
    case CNvxScrollView::sbLineDown: return current + line;
    case CNvxScrollView::sbPageUp: return current - page;
    case CNvxScrollView::sbPageDown: return current + page;
    case CNvxScrollView::sbThumbPosition:
    // Compared unsigned, so a pos above INT_MAX ends at total instead of turning negative.
    case CNvxScrollView::sbThumbTrack: return static_cast<int>(std::min<UINT>(pos, static_cast<UINT>(total)));
    case CNvxScrollView::sbTop: return 0;
    // This lies past the last valid position; the clamp in OnScrollBy cuts it down, so a total of
    // 1000 in a client of 300 stops at 700.
    case CNvxScrollView::sbBottom: return total;
    default: return current;
  }
}

}  // namespace

CNvxScrollView::CNvxScrollView(QWidget* parent) : CNvxView(parent) {}

void CNvxScrollView::SetScrollSizes(CSize sizeTotal) {
  m_sizeTotal = CSize(std::max(0, sizeTotal.cx), std::max(0, sizeTotal.cy));
  ScrollToPosition(m_ptScroll);
}

CPoint CNvxScrollView::ClampedPosition(CPoint pt) const {
  return CPoint(std::clamp(pt.x, 0, std::max(0, m_sizeTotal.cx - width())),
                std::clamp(pt.y, 0, std::max(0, m_sizeTotal.cy - height())));
}

void CNvxScrollView::ScrollToPosition(CPoint pt) {
  const CPoint target = ClampedPosition(pt);
  const int dx = m_ptScroll.x - target.x;
  const int dy = m_ptScroll.y - target.y;
  if (!dx && !dy) return;
  m_ptScroll = target;
  // The children carry the scroll position in their own coordinates: going from 0 to 30 moves a
  // child from y 50 to y 20. Child objects that are windows of their own stay where they are.
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) widget->move(widget->pos() + QPoint(dx, dy));
  update();
}

BOOL CNvxScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  const CPoint target(axisTarget(nScrollCode & 0xFF, m_ptScroll.x, width(), m_sizeTotal.cx, nPos),
                      axisTarget((nScrollCode >> 8) & 0xFF, m_ptScroll.y, height(), m_sizeTotal.cy, nPos));
  return OnScrollBy(CSize(target.x - m_ptScroll.x, target.y - m_ptScroll.y), bDoScroll);
}

BOOL CNvxScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  const CPoint before = m_ptScroll;
  // Summed wide: a huge request must not overflow.
  auto sum = [](int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, 0, 0x7FFFFFFF));
  };
  const CPoint target = ClampedPosition(CPoint(sum(before.x, sizeScroll.cx), sum(before.y, sizeScroll.cy)));
  if (target == before) return FALSE;
  if (bDoScroll) ScrollToPosition(target);
  return TRUE;
}

LRESULT CNvxScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
  // A larger client area may leave the position past the end.
  if (message == WM_SIZE) ScrollToPosition(m_ptScroll);
  return result;
}
