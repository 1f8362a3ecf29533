#include "data-exchange/application/dialogs/ProgressIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kFrames = 16;

int frameOf(int id) {
  if (id >= 155 && id <= 169) return id - 155;
  if (id == 179) return kFrames - 1;
  return -1;
}

}  // namespace

QIcon LoadProgressIcon(int id) {
  const int frame = frameOf(id);
  if (frame < 0) return QIcon();
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 90, 160), 4));
  // A quarter arc that moves on by one sixteenth of a turn per frame (angles in 1/16 degree).
  painter.drawArc(QRect(4, 4, 24, 24), -frame * (360 / kFrames) * 16, 90 * 16);
  return QIcon(pixmap);
}
