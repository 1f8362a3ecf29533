/*
 * Draws a window frame from bitmaps and works out where the client area and caption boxes lie. The
 * constructor loads the images and the title font once, and paint() reuses them, leaving out a
 * piece whose image is null. The static metrics share the same three frame constants, so the sizes
 * a window is given, the boxes it can test and the painted picture agree only while all of them
 * use those constants.
 */
#include "launchers/FrameSkin.h"

#include "launchers/LauncherArt.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace launchers {

namespace {

constexpr QRgb kTitleColour = 0xFF50FF19;  // (80, 255, 25)
constexpr int kTitleHeight = 12;
constexpr int kTitleWidth = 8;
const QPoint kTitlePosition(65, 8);

// The caption font: "隶书" when the system has it, else what fontconfig offers for the
// text, made 12 pixels high and 8 wide on average.
QFont titleFont() {
  QFont font;
  font.setFamilies({QStringLiteral("隶书"), QStringLiteral("LiSu")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kTitleHeight);
  font.setBold(true);
  const int average = QFontMetrics(font).averageCharWidth();
  // Stretch is a percentage: an average width of 12 gives 8 * 100 / 12 = 66. The test keeps a zero
  // average from dividing, and the clamp holds the result in the range QFont accepts.
  if (average > 0) font.setStretch(std::clamp(kTitleWidth * 100 / average, 1, 4000));
  return font;
}

// QRect's two-point constructor includes both corners, hence the minus one: left 10 and right 28
// give 18 columns, 10 to 27.
QRect exclusive(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

}  // namespace

FrameSkin::FrameSkin(const LauncherBuild& build)
    : captionLeft_(launcherBitmap(build, kSkinCaptionLeft)),
      captionFill_(launcherBitmap(build, kSkinCaptionFill)),
      captionRight_(launcherBitmap(build, kSkinCaptionRight)),
      boxes_(launcherBitmap(build, kSkinBoxes)),
      leftBorder_(launcherBitmap(build, kSkinLeftBorder)),
      rightBorder_(launcherBitmap(build, kSkinRightBorder)),
      bottomBorder_(launcherBitmap(build, kSkinBottomBorder)),
      titleFont_(titleFont()) {}

QPoint FrameSkin::clientOrigin() { return {kFrameWidth, kFrameHeight + kCaptionHeight}; }

QSize FrameSkin::windowSizeFor(QSize client) {
  return client + QSize(2 * kFrameWidth, 2 * kFrameHeight + kCaptionHeight);
}

CaptionBoxes FrameSkin::captionBoxes(int windowWidth) {
  // The boxes hang off the right edge. In a window 300 wide, right is 297 and the boxes cover
  // columns 237 to 254, 255 to 270 and 273 to 286.
  const int right = windowWidth - kFrameWidth;
  const int top = kFrameHeight + 2, bottom = kFrameHeight + 20;
  return {exclusive(right - 60, top, right - 42, bottom), exclusive(right - 42, top, right - 26, bottom),
          exclusive(right - 24, top, right - 10, bottom)};
}

void FrameSkin::paint(QPainter& painter, QSize window, QSize client, const QString& title) const {
  const CaptionBoxes boxes = captionBoxes(window.width());
  const int minimiseLeft = boxes.minimise.left();
  const int barTop = kFrameHeight - 4;

  int x = kFrameWidth - 4;
  if (!captionLeft_.isNull()) {
    painter.drawImage(x, barTop, captionLeft_);
    x += captionLeft_.width();
  }
  // The right piece starts where the tiling stops, so its place depends on the fill's width. The
  // null test also prevents an endless loop, as a null image has width 0.
  if (!captionFill_.isNull())
    for (; x <= minimiseLeft - 66; x += captionFill_.width()) painter.drawImage(x, barTop, captionFill_);
  if (!captionRight_.isNull()) painter.drawImage(x, barTop, captionRight_);
  if (!boxes_.isNull()) painter.drawImage(minimiseLeft - 6, kFrameHeight, boxes_);

  // Save and restore keep the title's font and pen from leaking into the caller's painter.
  painter.save();
  painter.setFont(titleFont_);
  painter.setPen(QColor::fromRgb(kTitleColour));
  painter.drawText(QRect(kTitlePosition, QSize(window.width(), kFrameHeight + kCaptionHeight)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
  painter.restore();

  // Border pieces are 4 pixels high and placed 1 pixel apart, so each overlaps the last.
  if (!leftBorder_.isNull())
    for (int y = kFrameHeight + 2 + 20; y < window.height(); ++y) painter.drawImage(0, y, leftBorder_);
  if (!rightBorder_.isNull())
    for (int y = 25; y <= client.height() + 27; ++y) painter.drawImage(client.width(), y, rightBorder_);
  if (!bottomBorder_.isNull())
    for (int k = 9; k <= client.width(); k += 2) painter.drawImage(k, client.height() + 20, bottomBorder_);
}

}  // namespace launchers
