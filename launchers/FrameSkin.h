#pragma once
// The painted window frame of the launchers: a caption bar of three pieces with the
// minimise, maximise and close boxes, the title in its own font, and border pieces down
// the sides and along the bottom. The window itself has no system frame; these metrics
// stand for the system frame and caption the skin was laid out on.

#include "launchers/LauncherBuild.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

namespace launchers {

struct CaptionBoxes {
  QRect minimise;
  QRect maximise;
  QRect close;
};

class FrameSkin {
 public:
  static constexpr int kFrameWidth = 3;     // the modal frame, each side
  static constexpr int kFrameHeight = 3;
  static constexpr int kCaptionHeight = 19;

  explicit FrameSkin(const LauncherBuild& build);

  // Where the client area starts in the window, and the window that holds a client area.
  static QPoint clientOrigin();
  static QSize windowSizeFor(QSize client);
  // The three caption boxes of a window that wide, in window coordinates.
  static CaptionBoxes captionBoxes(int windowWidth);

  // Paints the frame over whatever the window shows.
  void paint(QPainter& painter, QSize window, QSize client, const QString& title) const;

 private:
  QImage captionLeft_, captionFill_, captionRight_, boxes_;
  QImage leftBorder_, rightBorder_, bottomBorder_;
  QFont titleFont_;
};

}  // namespace launchers
