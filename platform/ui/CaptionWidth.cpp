#include "platform/ui/CaptionWidth.h"

#include <QFontMetrics>
#include <QWidget>

namespace platform::ui {

namespace {

// Room a window manager's title bar takes beside the caption: the icon and its buttons.
constexpr int kTitleBarExtras = 120;

}  // namespace

int captionWidth(const QWidget& window, const QString& caption) {
  QFont titleFont = window.font();
  titleFont.setBold(true);
  return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtras;
}

}  // namespace platform::ui
