/*
 * Checks the picture helpers on images of a few pixels built in memory, so each expected colour
 * can be worked out by hand. The colour tables send single colours through a helper and compare
 * the results as decimal text, which makes a failure readable. The wider images show which pixels
 * a copy leaves alone, what a mask records and what reaches a painted target.
 */
#include "launchers/PictureCopies.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace launchers {
namespace {

struct ColourCase {
  QRgb in;
  QRgb expected;
};

// Alpha is left out, so a comparison through this text says nothing about it; tests that care
// about alpha compare the QRgb values themselves.
std::string rgbText(QRgb c) {
  return "(" + std::to_string(qRed(c)) + ", " + std::to_string(qGreen(c)) + ", " + std::to_string(qBlue(c)) + ")";
}

QImage onePixel(QRgb colour) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, colour);
  return image;
}

TEST(PictureCopies, GreyCopyWeighsTheChannelsAndTruncates) {
  // The expected values agree with weights of 0.299, 0.587 and 0.114 for red, green and blue. Pure
  // green shows the truncation: 255 * 0.587 = 149.685 must give 149, not 150.
  const ColourCase cases[] = {
      {qRgb(255, 0, 0), qRgb(76, 76, 76)},     {qRgb(0, 255, 0), qRgb(149, 149, 149)},
      {qRgb(0, 0, 255), qRgb(29, 29, 29)},     {qRgb(255, 255, 255), qRgb(255, 255, 255)},
      {qRgb(200, 100, 40), qRgb(123, 123, 123)}, {qRgb(0, 0, 0), qRgb(0, 0, 0)},
  };
  for (const auto& c : cases) {
    // The kept colour is one that does not occur, so every pixel is changed.
    const QRgb grey = greyCopy(onePixel(c.in), qRgb(1, 2, 3)).pixel(0, 0);
    EXPECT_EQ(rgbText(grey), rgbText(c.expected)) << "grey of " << rgbText(c.in);
  }
}

TEST(PictureCopies, DarkerCopyTakesAQuarterOffEachChannel) {
  // Three quarters of each channel, cut down to a whole number: 255 gives 191.25 and so 191, while
  // 1, 3 and 5 give 0.75, 2.25 and 3.75 and so 0, 2 and 3.
  const ColourCase cases[] = {
      {qRgb(200, 100, 40), qRgb(150, 75, 30)},
      {qRgb(255, 255, 255), qRgb(191, 191, 191)},
      {qRgb(1, 3, 5), qRgb(0, 2, 3)},
  };
  for (const auto& c : cases) {
    const QRgb darker = darkerCopy(onePixel(c.in), qRgb(1, 2, 3)).pixel(0, 0);
    EXPECT_EQ(rgbText(darker), rgbText(c.expected)) << "darker of " << rgbText(c.in);
  }
}

TEST(PictureCopies, DarkeningOutsideTheFactorRangeChangesNothing) {
  const QRgb colour = qRgb(200, 100, 40);
  // Zero lies outside the range and 1.0 inside it: a factor of 1.0 takes everything off and leaves
  // black.
  EXPECT_EQ(darkerOf(colour, 0.0), colour);
  EXPECT_EQ(darkerOf(colour, -0.5), colour);
  EXPECT_EQ(darkerOf(colour, 1.01), colour);
  EXPECT_EQ(rgbText(darkerOf(colour, 1.0)), rgbText(qRgb(0, 0, 0)));
}

TEST(PictureCopies, CopiesKeepTheTransparentOrBlackPixelsAndTheAlpha) {
  QImage bitmap(3, 1, QImage::Format_ARGB32);
  const QRgb transparent = qRgb(191, 191, 191);
  bitmap.setPixel(0, 0, transparent);
  bitmap.setPixel(1, 0, qRgb(255, 0, 0));
  // Half-transparent green: the colour turns to 149 while the alpha of 128 must come through
  // unchanged.
  bitmap.setPixel(2, 0, qRgba(0, 255, 0, 128));
  const QImage grey = greyCopy(bitmap, transparent);
  EXPECT_EQ(grey.pixel(0, 0), transparent);
  EXPECT_EQ(grey.pixel(1, 0), qRgb(76, 76, 76));
  EXPECT_EQ(grey.pixel(2, 0), qRgba(149, 149, 149, 128));

  // Icons keep black: it is what their own mask leaves outside the picture.
  QImage icon(2, 1, QImage::Format_ARGB32);
  icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
  icon.setPixel(1, 0, qRgb(200, 100, 40));
  const QImage darker = darkerCopy(icon, qRgb(0, 0, 0));
  EXPECT_EQ(darker.pixel(0, 0), qRgba(0, 0, 0, 0));
  EXPECT_EQ(darker.pixel(1, 0), qRgb(150, 75, 30));
}

TEST(PictureCopies, ShiftedColourStaysInsideTheChannelRange) {
  // All three channels move by the same amount, limited by the channel nearest its end. For (200,
  // 240, 250) and 30, blue has room for only 5, so the result is (205, 245, 255); a channel
  // already at the end allows no shift at all.
  struct Case {
    QRgb in;
    int shade;
    QRgb expected;
  } const cases[] = {
      {qRgb(200, 240, 250), 30, qRgb(205, 245, 255)},
      {qRgb(20, 100, 100), -30, qRgb(0, 80, 80)},
      {qRgb(100, 100, 100), 30, qRgb(130, 130, 130)},
      {qRgb(100, 100, 100), 0, qRgb(100, 100, 100)},
      {qRgb(255, 0, 0), 10, qRgb(255, 0, 0)},
      {qRgb(0, 255, 255), -10, qRgb(0, 255, 255)},
      {qRgb(0, 0, 0), 255, qRgb(255, 255, 255)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rgbText(shiftColor(c.in, c.shade)), rgbText(c.expected)) << rgbText(c.in) << " shade " << c.shade;
}

TEST(PictureCopies, MaskMarksTheTransparentPixelsAndBlackensThem) {
  // Format_RGB32 reads back with full alpha, which qRgb also sets, so whole QRgb values can be
  // compared.
  QImage bitmap(3, 2, QImage::Format_RGB32);
  const QRgb transparent = qRgb(191, 191, 191);
  const QRgb ink = qRgb(10, 200, 30);
  bitmap.fill(ink);
  bitmap.setPixel(0, 0, transparent);
  bitmap.setPixel(2, 1, transparent);
  bitmap.setPixel(1, 1, qRgb(191, 191, 190));  // close is not the same

  const MaskedBitmap masked = makeMaskedBitmap(bitmap, transparent);
  ASSERT_FALSE(masked.isNull());
  ASSERT_EQ(masked.mask.size(), bitmap.size());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const bool isTransparent = bitmap.pixel(x, y) == transparent;
      EXPECT_EQ(masked.mask.pixelIndex(x, y), isTransparent ? 1 : 0) << x << "," << y;
      EXPECT_EQ(masked.colour.pixel(x, y), isTransparent ? qRgb(0, 0, 0) : bitmap.pixel(x, y)) << x << "," << y;
    }

  // Drawn through the mask, the transparent pixels leave the background as it was.
  const QRgb background = qRgb(90, 60, 220);
  // Larger than the bitmap, which is drawn at (1, 1): bitmap (x, y) lands on (x + 1, y + 1), and
  // the outer pixels must stay untouched.
  QImage target(5, 4, QImage::Format_RGB32);
  target.fill(background);
  {
    // The painter's scope closes before the target is read, so painting has ended by then.
    QPainter painter(&target);
    drawMasked(painter, {1, 1}, masked);
  }
  EXPECT_EQ(target.pixel(0, 0), background);
  EXPECT_EQ(target.pixel(1, 1), background);       // bitmap (0, 0)
  EXPECT_EQ(target.pixel(2, 1), ink);              // bitmap (1, 0)
  // Bitmap (1, 1), one step off in blue, counts as picture and is drawn.
  EXPECT_EQ(target.pixel(2, 2), qRgb(191, 191, 190));
  EXPECT_EQ(target.pixel(3, 2), background);       // bitmap (2, 1)
  EXPECT_EQ(target.pixel(4, 3), background);
}

TEST(PictureCopies, NullBitmapGivesNoMask) { EXPECT_TRUE(makeMaskedBitmap(QImage(), 0).isNull()); }

}  // namespace
}  // namespace launchers
