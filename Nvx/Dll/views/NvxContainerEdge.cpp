/*
 * Draws two-pixel frames as two nested one-pixel rings in system colours. Both public functions go
 * through the same helper and differ in the colours they pass.
 */
#include "Nvx/Dll/views/NvxContainerEdge.h"

#include "platform/ui/Gdi.h"

#include <QPainter>

namespace {

// One 1-pixel ring inset into rect.
void ring(QPainter& painter, const CRect& rect, int inset, int topLeftColor, int bottomRightColor) {
  const int left = rect.left + inset;
  const int top = rect.top + inset;
  // Right and bottom lie one past the last pixel: for 0 to 10 and inset 1 the lines run from 1 to
  // 8.
  const int right = rect.right - 1 - inset;
  const int bottom = rect.bottom - 1 - inset;
  painter.setPen(platform::ui::colorOf(platform::ui::GetSysColor(topLeftColor)));
  painter.drawLine(left, top, right, top);
  painter.drawLine(left, top, left, bottom);
  // Drawn second, this colour takes the shared corner pixels at the top right and bottom left.
  painter.setPen(platform::ui::colorOf(platform::ui::GetSysColor(bottomRightColor)));
  painter.drawLine(left, bottom, right, bottom);
  painter.drawLine(right, top, right, bottom);
}

}  // namespace

void NvxDrawSunkenEdge(QPainter& painter, const CRect& rect) {
  ring(painter, rect, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  ring(painter, rect, 1, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void NvxDrawDialogBkEdge(QPainter& painter, const CRect& rect) {
  ring(painter, rect, 0, COLOR_3DFACE, COLOR_3DFACE);
  ring(painter, rect, 1, COLOR_3DFACE, COLOR_3DFACE);
}
