/*
 * Draws the launchers' pictures with QPainter and hands them out by resource id. The instrument
 * and symbol functions take a box and place their parts mainly as fractions of it, so one drawing
 * serves both a 100-pixel button bitmap and a corner of a 48-pixel icon. launcherBitmap and
 * launcherIcon pick the picture from the id and the build. Pictures are drawn anew on each call;
 * nothing is kept between calls.
 */
#include "launchers/LauncherArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace launchers {

namespace {

constexpr int kIconCanvas = 48;
const QColor kInstrumentYellow(238, 196, 40);
const QColor kInstrumentDark(60, 64, 72);
const QColor kTripod(120, 84, 40);

QImage canvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// ---- instruments and symbols, drawn into a box ----

void drawTripod(QPainter& p, QRectF box) {
  // The pen is a twentieth of the box's width, so the legs thin out with the picture: a box 48
  // wide gives a pen of 2.4. The outer feet stand a tenth of the width in from the corners.
  p.setPen(QPen(kTripod, box.width() / 20.0));
  const QPointF head(box.center().x(), box.top());
  p.drawLine(head, box.bottomLeft() + QPointF(box.width() * 0.1, 0));
  p.drawLine(head, QPointF(box.center().x(), box.bottom()));
  p.drawLine(head, box.bottomRight() - QPointF(box.width() * 0.1, 0));
}

// Later shapes cover earlier ones: the yellow body first, then the dark block over its upper edge,
// then the light blue panel. Drawn last, the body would hide the panel.
void drawTotalStation(QPainter& p, QRectF box) {
  const qreal w = box.width(), h = box.height();
  drawTripod(p, QRectF(box.left() + w * 0.2, box.top() + h * 0.6, w * 0.6, h * 0.4));
  p.setPen(QPen(kInstrumentDark, 1));
  p.setBrush(kInstrumentYellow);
  p.drawRect(QRectF(box.left() + w * 0.3, box.top() + h * 0.15, w * 0.4, h * 0.4));
  p.setBrush(kInstrumentDark);
  p.drawRect(QRectF(box.left() + w * 0.38, box.top() + h * 0.05, w * 0.24, h * 0.25));
  p.setBrush(QColor(150, 200, 240));
  p.drawRect(QRectF(box.left() + w * 0.36, box.top() + h * 0.35, w * 0.28, h * 0.12));
}

void drawLevel(QPainter& p, QRectF box) {
  const qreal w = box.width(), h = box.height();
  drawTripod(p, QRectF(box.left() + w * 0.2, box.top() + h * 0.55, w * 0.6, h * 0.45));
  p.setPen(QPen(kInstrumentDark, 1));
  p.setBrush(kInstrumentYellow);
  p.drawRoundedRect(QRectF(box.left() + w * 0.12, box.top() + h * 0.3, w * 0.76, h * 0.22), 3, 3);
  p.setBrush(kInstrumentDark);
  p.drawEllipse(QRectF(box.left() + w * 0.05, box.top() + h * 0.32, w * 0.14, h * 0.18));
}

void drawReceiver(QPainter& p, QRectF box) {
  const qreal w = box.width(), h = box.height();
  p.setPen(QPen(kInstrumentDark, w / 25.0));
  p.drawLine(QPointF(box.center().x(), box.top() + h * 0.35), QPointF(box.center().x(), box.bottom()));
  p.setBrush(QColor(240, 240, 235));
  p.drawEllipse(QRectF(box.left() + w * 0.2, box.top() + h * 0.12, w * 0.6, h * 0.26));
  p.setBrush(kInstrumentYellow);
  p.drawRect(QRectF(box.left() + w * 0.42, box.top() + h * 0.55, w * 0.16, h * 0.14));
  p.setPen(QPen(QColor(40, 110, 200), w / 40.0));
  p.setBrush(Qt::NoBrush);
  // QPainter counts angles in sixteenths of a degree from three o'clock, so each arc runs from 30
  // to 150 degrees, open below. In a box 80 wide the radii are 6.4, 12.8 and 19.2.
  for (int ring = 1; ring <= 3; ++ring) {
    const qreal r = w * 0.08 * ring;
    p.drawArc(QRectF(box.center().x() - r, box.top() - r * 0.6, 2 * r, 2 * r), 30 * 16, 120 * 16);
  }
}

void drawBrush(QPainter& p, QRectF box) {
  p.setPen(QPen(kTripod, box.width() / 8.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(box.topRight(), box.center());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 40));
  p.drawEllipse(QRectF(box.left(), box.center().y() - box.height() * 0.05, box.width() * 0.55, box.height() * 0.5));
}

void drawDoubleArrow(QPainter& p, QRectF box) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 140, 60));
  // t is half the height and also the length of each head; the shaft is t thick. A box of 40 x 12
  // gives t = 6, two heads 6 long and a shaft 28 long between them. The box must be wider than it
  // is high, or the heads would overlap.
  const qreal y = box.center().y(), l = box.left(), r = box.right(), t = box.height() / 2;
  QPolygonF arrow;
  arrow << QPointF(l, y) << QPointF(l + t, y - t) << QPointF(l + t, y - t / 2) << QPointF(r - t, y - t / 2)
        << QPointF(r - t, y - t) << QPointF(r, y) << QPointF(r - t, y + t) << QPointF(r - t, y + t / 2)
        << QPointF(l + t, y + t / 2) << QPointF(l + t, y + t);
  p.drawPolygon(arrow);
}

void drawDocument(QPainter& p, QRectF box) {
  p.setPen(QPen(kInstrumentDark, 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  // Spacing follows the height, and the last line stays more than 2 above the bottom edge. A box
  // from 6 to 28 gets lines at about 10.4, 14.4, 18.3 and 22.3; the next, at 26.2, is past the
  // limit of 26.
  for (qreal y = box.top() + box.height() * 0.2; y < box.bottom() - 2; y += box.height() * 0.18)
    p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
}

void drawDisk(QPainter& p, QRectF box, QColor colour) {
  p.setPen(QPen(kInstrumentDark, 1));
  p.setBrush(colour);
  p.drawRect(box);
  p.setBrush(QColor(220, 220, 220));
  p.drawRect(QRectF(box.left() + box.width() * 0.25, box.top(), box.width() * 0.5, box.height() * 0.35));
}

void drawWindowFrame(QPainter& p, QRectF box) {
  p.setPen(QPen(kInstrumentDark, 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  p.setBrush(QColor(20, 60, 160));
  p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.2));
}

// ---- button pictures ----

QImage buttonBitmap(void (*draw)(QPainter&, QRectF)) {
  // The ground is the colour the dialog passes as transparent along with the picture. A drawing
  // used here must not paint in (191, 191, 191) itself, or those pixels would count as transparent
  // too.
  QImage image = canvas(100, 100, QColor::fromRgb(kBitmapTransparent));
  QPainter p(&image);
  // Edges stay hard: a smoothed edge would mix in the transparent grey and show as a halo.
  draw(p, QRectF(10, 8, 80, 84));
  return image;
}

// Callers draw in coordinates from 0 to 48 on a transparent ground. Smoothing is fine here, unlike
// in the button bitmaps, because the pixmap has real alpha and no key colour for the edges to mix
// with.
QIcon iconOf(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kIconCanvas, kIconCanvas);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  // Painting must be finished before QIcon takes the pixmap, as a pixmap should not be shared
  // while a painter is active on it.
  p.end();
  return QIcon(pixmap);
}

// The bitmap build gets the total station, Sendal the level and any other build the window frame.
// Capturing build by reference is enough, because iconOf runs the drawing before it returns.
QIcon programIcon(const LauncherBuild& build) {
  return iconOf([&](QPainter& p) {
    QLinearGradient sky(0, 0, 0, kIconCanvas);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, QColor(20, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
    if (build.pictures == PictureKind::Bitmaps)
      drawTotalStation(p, QRectF(8, 6, 32, 38));
    else if (build.name == "Sendal")
      drawLevel(p, QRectF(6, 6, 36, 38));
    else
      drawWindowFrame(p, QRectF(10, 10, 28, 26));
  });
}

// Ids 130 and 131 also exist in pelnoIcon with other pictures, so an id means something only
// together with its build.
QIcon sendalIcon(unsigned id) {
  switch (id) {
    case 130:
      return iconOf([](QPainter& p) {
        drawLevel(p, QRectF(2, 12, 34, 34));
        drawBrush(p, QRectF(28, 2, 18, 18));
      });
    case 131:
      return iconOf([](QPainter& p) {
        drawLevel(p, QRectF(2, 14, 34, 32));
        drawDoubleArrow(p, QRectF(6, 2, 38, 12));
      });
    default: return {};
  }
}

QIcon pelnoIcon(unsigned id) {
  switch (id) {
    case 129:
      return iconOf([](QPainter& p) {
        p.setPen(QPen(QColor(20, 80, 220), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(10, 8, 38, 40);
        p.drawLine(38, 8, 10, 40);
      });
    case 130:
      return iconOf([](QPainter& p) {
        drawDisk(p, QRectF(2, 20, 18, 18), QColor(40, 40, 160));
        drawDisk(p, QRectF(8, 26, 18, 18), QColor(160, 40, 40));
        drawTotalStation(p, QRectF(24, 4, 22, 40));
      });
    case 131:
      return iconOf([](QPainter& p) {
        drawWindowFrame(p, QRectF(2, 4, 26, 20));
        drawWindowFrame(p, QRectF(8, 12, 26, 20));
        drawTotalStation(p, QRectF(26, 8, 20, 38));
      });
    case 132:
      return iconOf([](QPainter& p) {
        drawDocument(p, QRectF(2, 6, 16, 22));
        drawDoubleArrow(p, QRectF(4, 32, 40, 12));
        drawTotalStation(p, QRectF(26, 2, 20, 30));
      });
    case 133:
      return iconOf([](QPainter& p) {
        drawBrush(p, QRectF(2, 4, 20, 20));
        drawBrush(p, QRectF(8, 20, 18, 18));
        drawTotalStation(p, QRectF(24, 4, 22, 40));
      });
    case 134:
      return iconOf([](QPainter& p) {
        p.setPen(QPen(kInstrumentDark, 1));
        p.setBrush(QColor(170, 120, 60));
        p.drawRoundedRect(QRectF(8, 6, 32, 40), 3, 3);
        drawDocument(p, QRectF(12, 12, 24, 30));
        // The dark pen set by drawDocument still applies, so only the brush changes for the grey
        // piece over the top edge.
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(18, 3, 12, 6));
      });
    default: return {};
  }
}

// ---- background and skin ----

QImage cloudTexture() {
  QImage image = canvas(300, 300, QColor(196, 224, 248));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // A fixed pattern of soft white puffs: the same texture on every start.
  for (int i = 0; i < 60; ++i) {
    // The factors scatter the puffs without a random source, and the remainder keeps the centres
    // inside the 300 x 300 picture. For i = 4, x is 388 - 300 = 88, y is 336 - 300 = 36 and r is
    // 18 + 22 = 40. Radii run from 18 to 47; a puff that crosses an edge is cut off, not wrapped
    // round.
    const qreal x = std::fmod(i * 97.0, 300.0);
    const qreal y = std::fmod(i * 53.0 + (i % 7) * 31.0, 300.0);
    const qreal r = 18 + (i * 13) % 30;
    QRadialGradient puff(x, y, r);
    puff.setColorAt(0, QColor(255, 255, 255, 110));
    // Fading to zero alpha at the rim leaves no visible circle edge.
    puff.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(puff);
    p.drawEllipse(QPointF(x, y), r, r);
  }
  return image;
}

QImage captionPiece(int width) {
  // The new image has undefined pixels until the fill covers it completely. The gradient runs only
  // from top to bottom, so pieces of different widths meet without a seam.
  QImage image(width, 28, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient bar(0, 0, 0, 28);
  bar.setColorAt(0, QColor(70, 120, 200));
  bar.setColorAt(0.5, QColor(20, 60, 140));
  bar.setColorAt(1, QColor(10, 30, 90));
  p.fillRect(image.rect(), bar);
  return image;
}

QImage captionLeft() {
  QImage image = captionPiece(55);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(238, 196, 40), 2));
  p.setBrush(QColor(20, 60, 140));
  p.drawEllipse(QRectF(18, 5, 18, 18));
  p.drawLine(QPointF(27, 7), QPointF(27, 21));
  p.drawLine(QPointF(20, 14), QPointF(34, 14));
  return image;
}

QImage captionRight() {
  QImage image = captionPiece(129);
  QPainter p(&image);
  p.setPen(QColor(120, 170, 240));
  p.drawLine(0, 26, 128, 26);
  return image;
}

QImage captionBoxes() {
  QImage image = canvas(60, 21, QColor(20, 60, 140));
  QPainter p(&image);
  // Draws one box and returns the area for its symbol, 4 pixels in on each side, leaving the thick
  // white pen set for it. A one-pixel outline reaches one pixel past the rectangle's width and
  // height, hence the -1: the box at 42 with width 14 ends at pixel 55.
  auto box = [&](QRect r) {
    p.setPen(QColor(200, 220, 255));
    p.setBrush(QColor(40, 90, 180));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::white, 2));
    return r.adjusted(4, 4, -4, -4);
  };
  // In window coordinates the boxes span 6..24, 24..40 and 42..56 of this picture.
  const QRect minimise = box(QRect(6, 2, 18, 18));
  p.drawLine(minimise.bottomLeft(), minimise.bottomRight());
  const QRect maximise = box(QRect(24, 2, 16, 18));
  p.drawRect(maximise);
  const QRect close = box(QRect(42, 2, 14, 18));
  p.drawLine(close.topLeft(), close.bottomRight());
  p.drawLine(close.bottomLeft(), close.topRight());
  return image;
}

// The first colour lands on the left edge whichever border is drawn. The right border therefore
// gets its colours in the opposite order, which keeps the dark side outermost on both.
QImage borderPiece(int width, QColor outer, QColor inner) {
  QImage image(width, 4, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient edge(0, 0, width, 0);
  edge.setColorAt(0, outer);
  edge.setColorAt(1, inner);
  p.fillRect(image.rect(), edge);
  return image;
}

}  // namespace

// Background and skin ids are the same for every build and are answered first. Only ids left over
// reach the button pictures, which just a build with PictureKind::Bitmaps has.
QImage launcherBitmap(const LauncherBuild& build, unsigned id) {
  switch (id) {
    case kBackgroundBitmap: return cloudTexture();
    case kSkinBoxes: return captionBoxes();
    case kSkinCaptionLeft: return captionLeft();
    case kSkinCaptionFill: return captionPiece(2);
    case kSkinCaptionRight: return captionRight();
    case kSkinLeftBorder: return borderPiece(9, QColor(10, 30, 90), QColor(70, 120, 200));
    case kSkinRightBorder: return borderPiece(6, QColor(70, 120, 200), QColor(10, 30, 90));
    case kSkinBottomBorder: {
      QImage image(2, 4, QImage::Format_RGB32);
      QPainter p(&image);
      // This gradient runs downwards, so borderPiece, which shades from left to right, cannot
      // serve here.
      QLinearGradient edge(0, 0, 0, 4);
      edge.setColorAt(0, QColor(70, 120, 200));
      edge.setColorAt(1, QColor(10, 30, 90));
      p.fillRect(image.rect(), edge);
      return image;
    }
    default: break;
  }
  if (build.pictures != PictureKind::Bitmaps) return {};
  switch (id) {
    case 134: return buttonBitmap(drawLevel);
    case 135: return buttonBitmap(drawReceiver);
    case 136: return buttonBitmap(drawTotalStation);
    default: return {};
  }
}

QIcon launcherIcon(const LauncherBuild& build, unsigned id) {
  // Tested before the picture kind, so the build with bitmap buttons still gets a window icon.
  if (id == kProgramIcon) return programIcon(build);
  if (build.pictures != PictureKind::Icons) return {};
  return build.name == "Sendal" ? sendalIcon(id) : pelnoIcon(id);
}

}  // namespace launchers
