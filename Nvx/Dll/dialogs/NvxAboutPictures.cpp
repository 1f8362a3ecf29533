/*
 * Draws the about box's side picture and animation strip in code and stores them as BMP data in
 * the library module. NvxAboutPictureModule looks up each bitmap first and draws it only if it is
 * missing, so later calls find the stored ones.
 */
#include "Nvx/Dll/dialogs/NvxAboutPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// Encodes the image as a complete BMP file in memory, header included, so that a reader can decode
// it with QImage::fromData.
std::vector<std::uint8_t> bmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return {bytes.begin(), bytes.end()};
}

// A sky fading into the ground with a levelling staff and an instrument on its tripod.
QImage sidePicture() {
  QImage picture(76, 295, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, 295);
  sky.setColorAt(0.0, QColor(40, 70, 140));
  sky.setColorAt(0.6, QColor(150, 190, 230));
  // The two close stops make a sharp horizon at about 0.6 × 295 = 177 pixels from the top.
  sky.setColorAt(0.61, QColor(110, 140, 70));
  sky.setColorAt(1.0, QColor(70, 90, 40));
  painter.fillRect(picture.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int band = 0; band < 12; ++band)
    painter.fillRect(QRect(56, 60 + band * 14, 8, 14), band % 2 ? QColor(230, 230, 230) : QColor(200, 40, 40));
  painter.setPen(QPen(QColor(60, 50, 40), 2));
  painter.drawLine(QPoint(30, 150), QPoint(16, 230));
  painter.drawLine(QPoint(30, 150), QPoint(44, 230));
  painter.drawLine(QPoint(30, 150), QPoint(30, 232));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(230, 200, 40));
  painter.drawRoundedRect(QRect(20, 130, 22, 20), 3, 3);
  painter.setBrush(QColor(30, 30, 30));
  painter.drawEllipse(QRect(26, 136, 9, 9));
  return picture;
}

// A light that sweeps once round: frame f lights the sector at f / 18 of the turn.
QImage animationStrip() {
  const int size = kNvxAboutAnimationFrameSize;
  // 126 × 7 pixels. CNvxAnimateStrip derives its frame count from width / height, so the frames
  // have to stay square and without gaps.
  QImage strip(size * kNvxAboutAnimationFrames, size, QImage::Format_RGB32);
  strip.fill(QColor(230, 200, 40));
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int frame = 0; frame < kNvxAboutAnimationFrames; ++frame) {
    // Frames are 360 / 18 = 20 degrees apart. Frame 0 points right, and since y grows downwards
    // the light turns clockwise.
    const double angle = 2 * M_PI * frame / kNvxAboutAnimationFrames;
    const QPointF centre(frame * size + size / 2.0, size / 2.0);
    painter.setPen(QPen(QColor(200, 30, 30), 1.5));
    painter.drawLine(centre, centre + QPointF(std::cos(angle) * 3, std::sin(angle) * 3));
  }
  return strip;
}

}  // namespace

HINSTANCE NvxAboutPictureModule() {
  HINSTANCE module = NvxGetNvxResourceHandle();
  // Without a library module there is nowhere to keep the bitmaps, so the caller gets null.
  if (!module) return nullptr;
  if (!module->findResource(platform::ui::ResourceType::Bitmap, kNvxAboutPictureId))
    module->addResource(platform::ui::ResourceType::Bitmap, kNvxAboutPictureId, bmpBytes(sidePicture()));
  if (!module->findResource(platform::ui::ResourceType::Bitmap, kNvxAboutAnimationId))
    module->addResource(platform::ui::ResourceType::Bitmap, kNvxAboutAnimationId, bmpBytes(animationStrip()));
  return module;
}
