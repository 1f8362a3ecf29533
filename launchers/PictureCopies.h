#pragma once
// Pixel rules of the image buttons' pictures: the grey and darker second pictures, the
// shifted state colours, and the monochrome mask through which a bitmap with a
// transparent colour is drawn (AND with the mask, then OR with the bitmap), so that its
// transparent pixels leave whatever lies below visible.

#include <QImage>
#include <QPoint>
#include <QRgb>

class QPainter;

namespace launchers {

// The shade may not leave -255..255.
inline constexpr int kMaxShade = 255;

// Adds shade to all three channels by one common amount, cut so that no channel leaves
// 0..255: (200, 240, 250) + 30 gives (205, 245, 255).
QRgb shiftColor(QRgb colour, int shade);

// 0.299 R + 0.587 G + 0.114 B, truncated, in all three channels.
QRgb greyOf(QRgb colour);
// Each channel c becomes c - factor * c, truncated; factors outside (0, 1] change nothing.
QRgb darkerOf(QRgb colour, double factor);
inline constexpr double kDarkerFactor = 0.25;

// Copies picture with every pixel turned grey (or darker), except the pixels of the colour
// keep (a bitmap's transparent colour, an icon's black), which stay as they are. The alpha
// channel is kept.
QImage greyCopy(const QImage& picture, QRgb keep);
QImage darkerCopy(const QImage& picture, QRgb keep);

// A bitmap ready to be drawn over a background: colour has the transparent pixels made
// black, mask (one bit per pixel) is 1 where the bitmap was transparent.
struct MaskedBitmap {
  QImage colour;
  QImage mask;
  bool isNull() const { return colour.isNull(); }
};
MaskedBitmap makeMaskedBitmap(const QImage& bitmap, QRgb transparent);

// Draws bitmap at topLeft: the destination is ANDed with the mask and ORed with the colour
// bitmap. The painter's device must be a raster one (an image or a widget's backing store).
void drawMasked(QPainter& painter, QPoint topLeft, const MaskedBitmap& bitmap);

// The system's disabled look of a picture already drawn on white: every pixel that is not
// white is drawn once one pixel down and right in highlight, then in place in shadow.
QImage disabledLook(const QImage& onWhite, QRgb highlight, QRgb shadow);

}  // namespace launchers
