/*
 * Makes recoloured copies of pictures and draws bitmaps that have one transparent colour. The
 * copies go through mapPixels, which applies a colour function to each pixel except those in the
 * colour to keep. makeMaskedBitmap and drawMasked belong together: the first prepares the colour
 * and mask pair that the second combines with the background.
 */
#include "launchers/PictureCopies.h"

#include <QPainter>
#include <algorithm>
#include <functional>

namespace launchers {

namespace {

QImage mapPixels(const QImage& picture, QRgb keep, const std::function<QRgb(QRgb)>& change) {
  QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < copy.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) {
      // Alpha is left out of the comparison, and the line below keeps the pixel's own alpha
      // whatever change returns.
      if ((line[x] & RGB_MASK) == (keep & RGB_MASK)) continue;
      line[x] = (change(line[x]) & RGB_MASK) | (line[x] & ~RGB_MASK);
    }
  }
  return copy;
}

int darkerChannel(int channel, double factor) {
  return static_cast<int>(channel - factor * channel);
}

}  // namespace

// The amount is cut to what the tightest channel allows, so all three move equally and none leaves
// 0 to 255. Shade 30 on (200, 240, 100) is cut to 15 and gives (215, 255, 115).
QRgb shiftColor(QRgb colour, int shade) {
  const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
  int amount = shade;
  if (shade > 0)
    amount = std::min({shade, 255 - r, 255 - g, 255 - b});
  else if (shade < 0)
    amount = std::max({shade, -r, -g, -b});
  return qRgba(r + amount, g + amount, b + amount, qAlpha(colour));
}

QRgb greyOf(QRgb colour) {
  const int grey = static_cast<int>(0.299 * qRed(colour) + 0.587 * qGreen(colour) + 0.114 * qBlue(colour));
  return qRgba(grey, grey, grey, qAlpha(colour));
}

QRgb darkerOf(QRgb colour, double factor) {
  // A factor outside this range leaves the colour as it is; 1.0 gives black.
  if (factor <= 0.0 || factor > 1.0) return colour;
  return qRgba(darkerChannel(qRed(colour), factor), darkerChannel(qGreen(colour), factor),
               darkerChannel(qBlue(colour), factor), qAlpha(colour));
}

QImage greyCopy(const QImage& picture, QRgb keep) { return mapPixels(picture, keep, greyOf); }

QImage darkerCopy(const QImage& picture, QRgb keep) {
  return mapPixels(picture, keep, [](QRgb colour) { return darkerOf(colour, kDarkerFactor); });
}

MaskedBitmap makeMaskedBitmap(const QImage& bitmap, QRgb transparent) {
  MaskedBitmap result;
  if (bitmap.isNull()) return result;
  QImage colour = bitmap.convertToFormat(QImage::Format_RGB32);
  QImage mask(colour.size(), QImage::Format_MonoLSB);
  if (colour.isNull() || mask.isNull()) return result;
  mask.setColor(0, qRgb(0, 0, 0));
  mask.setColor(1, qRgb(255, 255, 255));
  mask.fill(0);
  for (int y = 0; y < colour.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < colour.width(); ++x) {
      if ((line[x] & RGB_MASK) != (transparent & RGB_MASK)) continue;
      mask.setPixel(x, y, 1);
      // Transparent pixels must be black here, because drawMasked ORs the colour onto the
      // background.
      line[x] = qRgb(0, 0, 0);
    }
  }
  result.colour = colour;
  result.mask = mask;
  return result;
}

void drawMasked(QPainter& painter, QPoint topLeft, const MaskedBitmap& bitmap) {
  if (bitmap.isNull()) return;
  const QPainter::CompositionMode mode = painter.compositionMode();
  // AND with the mask keeps the background where the mask is white and blackens it elsewhere; OR
  // then adds the picture. The order matters, since the OR needs black under the opaque pixels.
  painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  painter.drawImage(topLeft, bitmap.mask.convertToFormat(QImage::Format_RGB32));
  painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  painter.drawImage(topLeft, bitmap.colour);
  painter.setCompositionMode(mode);
}

QImage disabledLook(const QImage& onWhite, QRgb highlight, QRgb shadow) {
  const QImage source = onWhite.convertToFormat(QImage::Format_RGB32);
  // One pixel larger each way, to hold the highlight's offset.
  QImage look(source.width() + 1, source.height() + 1, QImage::Format_ARGB32);
  look.fill(Qt::transparent);
  // The highlight goes first, so the shadow wins where they overlap. Every pixel that is not pure
  // white counts as part of the shape: one at (3, 3) puts highlight at (4, 4) and shadow at (3,
  // 3).
  for (const auto& [offset, colour] : {std::pair{1, highlight}, std::pair{0, shadow}}) {
    for (int y = 0; y < source.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      for (int x = 0; x < source.width(); ++x)
        if ((line[x] & RGB_MASK) != (qRgb(255, 255, 255) & RGB_MASK))
          look.setPixel(x + offset, y + offset, colour | ~RGB_MASK);
    }
  }
  return look;
}

}  // namespace launchers
