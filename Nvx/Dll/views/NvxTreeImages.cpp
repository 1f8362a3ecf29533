/*
 * Draws the default tree pictures with QPainter and stores each one as BMP bytes in the library's
 * resource module. Registration walks two parallel tables, one of ids and one of drawing
 * functions, and turns each picture into a bitmap on a background of the mask colour. Whatever a
 * drawing leaves untouched therefore ends up transparent once an image list masks that colour out.
 */
#include "Nvx/Dll/views/NvxTreeImages.h"

#include "platform/ui/winapi/ResourceModule.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

namespace {

// The position here is the image index and must match the position in kPictures. The ids are not
// in ascending order, so an index cannot be worked out from an id.
constexpr UINT kIds[kNvxTreeDefaultImageCount] = {26217, 26212, 26214, 26218, 26208, 26219, 26215, 26210,
                                                  26231, 26209, 26220, 26211, 26216, 26213, 26221, 26222,
                                                  26223, 26224, 26225, 26226, 26227, 26228};

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 220, 0);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(96, 96, 96);

// Leaves the black pen set, and the minus and plus pictures draw their strokes with it. With a one
// pixel pen the outline covers pixels 2 to 13 of the 16.
void box(QPainter& p) {
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawRect(2, 2, 11, 11);
}

void tick(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(6, 11), QPoint(12, 4)}));
}

void cross(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  p.drawLine(4, 4, 11, 11);
  p.drawLine(11, 4, 4, 11);
}

// Without a fill the inside keeps the mask colour, so only the outline and the exclamation mark
// remain visible.
void triangle(QPainter& p, const QColor* fill) {
  p.setPen(kBlack);
  p.setBrush(fill ? QBrush(*fill) : Qt::NoBrush);
  p.drawPolygon(QPolygon({QPoint(7, 1), QPoint(14, 14), QPoint(1, 14)}));
  p.drawLine(7, 5, 7, 10);
  p.drawPoint(7, 12);
}

void drive(QPainter& p, const QColor& light) {
  p.setPen(kBlack);
  p.setBrush(kGrey);
  p.drawRect(1, 5, 13, 6);
  // This pen is still set on return, so a caller that draws more either sets its own or goes on in
  // the lamp colour.
  p.setPen(light);
  p.drawPoint(11, 8);
  p.drawPoint(12, 8);
}

void folder(QPainter& p, bool open) {
  p.setPen(kBlack);
  p.setBrush(kYellow);
  p.drawRect(1, 4, 13, 9);
  p.drawRect(1, 2, 5, 2);
  if (open) {
    p.setBrush(QColor(255, 240, 160));
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
  }
}

// The pictures in image order.
const std::function<void(QPainter&)> kPictures[kNvxTreeDefaultImageCount] = {
    [](QPainter&) {},
    [](QPainter& p) { triangle(p, nullptr); },
    [](QPainter& p) { triangle(p, &kYellow); },
    [](QPainter& p) { box(p); tick(p, kBlack); },
    [](QPainter& p) { box(p); },
    [](QPainter& p) { box(p); p.drawLine(5, 7, 10, 7); },
    [](QPainter& p) { box(p); p.drawLine(5, 7, 10, 7); p.drawLine(7, 5, 7, 10); },
    [](QPainter& p) { tick(p, kBlack); },
    [](QPainter& p) { tick(p, QColor(128, 128, 0)); },
    [](QPainter& p) { cross(p, kBlack); },
    [](QPainter& p) { cross(p, QColor(128, 0, 0)); },
    [](QPainter& p) {
      p.fillRect(7, 2, 2, 8, kBlack);
      p.fillRect(7, 12, 2, 2, kBlack);
    },
    [](QPainter& p) {
      p.setPen(kBlack);
      p.setBrush(Qt::NoBrush);
      p.drawRect(5, 2, 5, 6);
      p.setBrush(QColor(200, 160, 0));
      p.drawRect(3, 7, 9, 7);
    },
    [](QPainter& p) {
      p.setPen(QColor(128, 0, 0));
      p.setBrush(QColor(220, 0, 0));
      p.drawEllipse(1, 1, 13, 13);
      cross(p, kWhite);
    },
    [](QPainter& p) {
      p.setPen(kBlack);
      p.setBrush(kWhite);
      p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
      p.drawLine(5, 6, 11, 6);
      p.drawLine(5, 9, 11, 9);
    },
    [](QPainter& p) { folder(p, false); },
    [](QPainter& p) { folder(p, true); },
    [](QPainter& p) {
      // Black here hides the lamp and also gives the disc below its outline.
      drive(p, kBlack);
      p.setBrush(QColor(230, 230, 250));
      p.drawEllipse(4, 1, 8, 8);
    },
    [](QPainter& p) { drive(p, QColor(0, 200, 0)); },
    [](QPainter& p) {
      drive(p, QColor(0, 200, 0));
      p.setPen(kBlack);
      p.drawLine(7, 11, 7, 15);
      p.drawLine(2, 15, 13, 15);
    },
    [](QPainter& p) {
      p.setPen(kBlack);
      p.setBrush(QColor(0, 0, 128));
      p.drawRect(2, 2, 11, 11);
      p.fillRect(4, 3, 7, 4, kWhite);
      p.fillRect(5, 9, 5, 4, kDarkGrey);
    },
    [](QPainter& p) {
      drive(p, kBlack);
      p.setPen(kBlack);
      p.drawLine(3, 8, 9, 8);
    },
};

// The painter is used without antialiasing, so edge pixels are not blended with the red background
// and the mask colour can be matched exactly.
std::vector<std::uint8_t> bitmapOf(const std::function<void(QPainter&)>& draw) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));  // the mask colour
  {
    // The inner block ends the painter before the image is saved, so the drawing is complete by
    // then.
    QPainter painter(&image);
    draw(painter);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

const UINT* NvxTreeDefaultImageIds() { return kIds; }

BOOL NvxRegisterTreeDefaultImages() {
  HINSTANCE module = NvxGetNvxResourceHandle();
  if (!module) return FALSE;
  // An id that is already present is left alone, so a repeated call adds nothing and still returns
  // TRUE.
  for (UINT index = 0; index < kNvxTreeDefaultImageCount; ++index)
    if (!module->findResource(platform::ui::ResourceType::Bitmap, kIds[index]))
      module->addResource(platform::ui::ResourceType::Bitmap, kIds[index], bitmapOf(kPictures[index]));
  return TRUE;
}
