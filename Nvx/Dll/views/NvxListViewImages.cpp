/*
 * Draws a 16 x 16 picture for each listed bitmap id that the library module lacks and adds it
 * there as BMP bytes, so later calls find the resource and draw nothing.
 */
#include "Nvx/Dll/views/NvxListViewImages.h"

#include "platform/ui/winapi/ResourceModule.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <vector>

namespace {

// A small picture per image: a shape (dot, square, diamond) in one of eight colours on the
// transparent red.
std::vector<std::uint8_t> pictureBytes(int index) {
  static const QColor kColours[] = {QColor(0, 0, 160),   QColor(0, 128, 0),   QColor(192, 128, 0), QColor(96, 96, 96),
                                    QColor(0, 128, 160), QColor(128, 0, 128), QColor(0, 0, 0),     QColor(160, 96, 32)};
  QImage picture(16, 16, QImage::Format_RGB32);
  // The format has no alpha channel, so red marks the background. Antialiasing is left off, which
  // keeps half-red pixels from the shape's edge.
  picture.fill(QColor(255, 0, 0));
  QPainter painter(&picture);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kColours[index % 8]);
  // Index 17, for example, gives 17 / 8 = 2, a diamond, and 17 % 8 = 1, the second colour.
  switch (index / 8) {
    case 0: painter.drawEllipse(3, 3, 10, 10); break;
    case 1: painter.drawRect(3, 3, 10, 10); break;
    default: {
      const QPoint diamond[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
      painter.drawPolygon(diamond, 4);
      break;
    }
  }
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

HINSTANCE NvxListViewDefaultImageModule() {
  HINSTANCE module = NvxGetNvxResourceHandle();
  if (!module) return nullptr;
  int index = 0;
  for (UINT id : kNvxListViewDefaultImages) {
    if (!module->findResource(platform::ui::ResourceType::Bitmap, id))
      module->addResource(platform::ui::ResourceType::Bitmap, id, pictureBytes(index));
    // Counts found bitmaps too, so a picture belongs to its place in the table.
    ++index;
  }
  return module;
}
