#include "Nvx/Dll/views/NvxScrollView.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxScrollView, CNvxView)

CNvxScrollView::CNvxScrollView(QWidget* parent) : CNvxView(parent) {}

void CNvxScrollView::SetScrollSizes(CSize sizeTotal) {
  m_sizeTotal = CSize(std::max(0, sizeTotal.cx), std::max(0, sizeTotal.cy));
  ScrollToPosition(m_ptScroll);
}

void CNvxScrollView::ScrollToPosition(CPoint pt) {
  const int x = std::clamp(pt.x, 0, std::max(0, m_sizeTotal.cx - width()));
  const int y = std::clamp(pt.y, 0, std::max(0, m_sizeTotal.cy - height()));
  const int dx = m_ptScroll.x - x;
  const int dy = m_ptScroll.y - y;
  if (!dx && !dy) return;
  m_ptScroll = CPoint(x, y);
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) widget->move(widget->pos() + QPoint(dx, dy));
  update();
}

LRESULT CNvxScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
  // A larger client area may leave the position past the end.
  if (message == WM_SIZE) ScrollToPosition(m_ptScroll);
  return result;
}
