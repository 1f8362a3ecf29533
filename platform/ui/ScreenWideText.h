#pragma once
// A line of text in a window whose frame is fixed (a progress or wait window naming a path):
// a line wider than the screen's free area leaves room for the window's margins and frame by
// being shortened in its middle, as Windows shortens paths, so that its start and its end
// (the drive and the file's name) are read and the window, its Cancel with it, fits the screen.

#include <QString>

class QWidget;

namespace platform::ui {

QString fitScreenWidth(const QWidget& window, const QString& line);

}  // namespace platform::ui
