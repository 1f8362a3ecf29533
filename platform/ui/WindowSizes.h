#pragma once
// The first size of the programs' windows: a main window opens at least 800 x 600 pixels
// where the screen allows, and at least as wide as its tool bars, so that no button hides
// behind the overflow mark; a new document window fills a good part of the frame's
// document area instead of opening as a bare title strip. A dialog stays inside its screen.

#include <QSize>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace platform::ui {

// 800 x 600, or the room of window's screen where that is smaller.
QSize UsableWindowSize(const QWidget* window);

// Widens window (within its screen) to the width its top and bottom tool bars ask for.
void WidenForToolBars(QMainWindow* window);

// Gives a document window that is not maximised three quarters of the document area's room
// (at least 400 x 300 where the area has it) before it is shown the first time.
void SetFirstDocumentSize(QMdiSubWindow* child, const QMdiArea* area);

// Gives a top-level window the outer size (frame included) it had when its placement was
// saved: at once by the frame it has now, and again once the window manager has framed it, so
// that a window closed and started again keeps its size instead of growing by its frame. A
// frame that has not come kOuterSizeFrameWaitMs after the window was first shown is no longer
// waited for.
inline constexpr int kOuterSizeFrameWaitMs = 5000;
void SetOuterSize(QWidget* window, QSize outer);

// Moves a top-level window that is not maximised so that its frame lies inside the room of
// its screen; one wider or taller than the room keeps its left or top edge in it. A window
// Qt still centres at its next showing keeps that.
void KeepInsideScreen(QWidget* window);

}  // namespace platform::ui
