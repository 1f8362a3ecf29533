#include "platform/ui/ScreenWideText.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace platform::ui {

namespace {

// Room a window manager's frame takes on either side, beyond the window's own margins.
constexpr int kFrameRoom = 16;

}  // namespace

QString fitScreenWidth(const QWidget& window, const QString& line) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return line;
  const int margins = window.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &window) +
                      window.style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &window);
  const int room = screen->availableGeometry().width() - margins - 2 * kFrameRoom;
  return QFontMetrics(window.font()).elidedText(line, Qt::ElideMiddle, room);
}

}  // namespace platform::ui
