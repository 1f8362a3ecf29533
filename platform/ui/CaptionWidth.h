#pragma once
// The width a window needs for its caption to be read whole in a window manager's title bar:
// the caption in the bar's bold type beside the bar's icon and buttons. Boxes and progress
// windows whose text is short are made at least this wide.

#include <QString>

class QWidget;

namespace platform::ui {

int captionWidth(const QWidget& window, const QString& caption);

}  // namespace platform::ui
