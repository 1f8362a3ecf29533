#include "format/editor/DraloIcons.h"

#include <QPainter>
#include <QPixmap>

#include "format/editor/DraloCommands.h"

namespace dralo {

namespace {

constexpr int kSize = 16;

QPixmap blank() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPixmap folder() {
  QPixmap pixmap = blank();
  QPainter painter(&pixmap);
  painter.setPen(QColor(128, 96, 0));
  painter.setBrush(QColor(240, 200, 80));
  painter.drawRect(1, 3, 6, 2);
  painter.drawRect(1, 5, 13, 8);
  return pixmap;
}

QPixmap sheet() {
  QPixmap pixmap = blank();
  QPainter painter(&pixmap);
  painter.setPen(QColor(40, 40, 120));
  painter.setBrush(QColor(200, 215, 255));
  painter.drawRect(3, 1, 9, 13);
  for (int y = 4; y <= 10; y += 3) painter.drawLine(5, y, 10, y);
  return pixmap;
}

QPixmap slot(bool text, bool applications) {
  QPixmap pixmap = blank();
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  painter.setBrush(Qt::white);
  painter.drawRect(2, 3, 11, 9);
  if (text) {
    painter.setPen(Qt::black);
    for (int y = 5; y <= 10; y += 2) painter.drawLine(4, y, 11, y);
  }
  if (applications) {
    painter.setPen(QColor(0, 110, 0));
    painter.setBrush(QColor(40, 180, 40));
    painter.drawEllipse(9, 9, 6, 6);
  }
  return pixmap;
}

}  // namespace

QIcon loadIcon(unsigned id) {
  switch (id) {
    case IDI_SECTION:
      return QIcon(folder());
    case IDI_DEFINITION:
      return QIcon(sheet());
    case IDI_SLOT_EMPTY:
      return QIcon(slot(false, false));
    case IDI_SLOT_WITH_TEXT:
      return QIcon(slot(true, false));
    case IDI_SLOT_WITH_APPLICATIONS:
      return QIcon(slot(true, true));
    default:
      return QIcon();
  }
}

}  // namespace dralo
