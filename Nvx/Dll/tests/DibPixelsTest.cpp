/*
 * Checks the pixel arithmetic of CNvxDib on images small enough to work out by hand. Each test
 * fills an image with known 32-bit words, runs one fill, blend or copy, and reads the words back.
 * A word holds blue in its low byte, then green, red and alpha, whereas a COLORREF holds red in
 * its low byte, so colours change their byte order on the way in. The expected values fix the
 * rounding, the fate of the alpha byte, and the clipping at the edges.
 */
#include "Nvx/Dll/NvxDib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Indexes the words in memory order without a bounds check, so x and y must lie inside the image.
DWORD At(const CNvxDib& dib, int x, int y) { return dib.GetCrBits()[y * dib.GetWidth() + x]; }
BYTE Alpha(const CNvxDib& dib, int x, int y) { return static_cast<BYTE>(At(dib, x, y) >> 24); }

// Writes whole words directly, alpha included, so the starting state does not depend on the fill
// methods under test.
CNvxDib Solid(int w, int h, DWORD word) {
  CNvxDib dib;
  dib.Create(w, h);
  for (int i = 0; i < w * h; ++i) dib.GetCrBits()[i] = word;
  return dib;
}

TEST(NvxDibPixels, FillStoresBlueGreenRedAndTheAlpha) {
  CNvxDib dib = Solid(2, 2, 0xFFFFFFFF);
  dib.Fill(RGB(10, 20, 30));
  const auto* bytes = reinterpret_cast<const BYTE*>(dib.GetCrBits());
  EXPECT_EQ(30, bytes[0]);
  EXPECT_EQ(20, bytes[1]);
  EXPECT_EQ(10, bytes[2]);
  EXPECT_EQ(0, bytes[3]);
  dib.Fill(RGB(10, 20, 30), 128);
  // Byte 15 is the alpha of the fourth and last pixel, which shows that the fill reached the end.
  EXPECT_EQ(128, reinterpret_cast<const BYTE*>(dib.GetCrBits())[15]);
  // The rectangle runs past the 2 by 2 image and is clipped, so only pixel (1, 1) gets alpha 7.
  dib.FillAlphaRect(1, 1, 5, 5, 7);
  EXPECT_EQ(0x071E140Au & 0xFF000000u, At(dib, 1, 1) & 0xFF000000u);
  EXPECT_EQ(128, Alpha(dib, 0, 1));
}

TEST(NvxDibPixels, BlendModesWithAColourFollowTheirFormulas) {
  // Destination and expected words are blue in the low byte; the colour is a COLORREF.
  const struct {
    const char* mode;
    // The pointer type picks the overload that takes a colour; the same names also have one that
    // takes an image.
    BOOL (CNvxDib::*op)(COLORREF);
    DWORD destination;
    COLORREF colour;
    // Screen is 255 - ((255 - d) * (255 - s) >> 8): 0x80 on 0x80 gives 255 - 63 = 0xC0, and 0 on 0
    // gives 1 because 65025 >> 8 is 254. Multiply also shifts by 8, so 200 * 255 becomes 199 and
    // white is not quite neutral. Add stops at 255.
    DWORD expected;
  } cases[] = {
      {"darken", &CNvxDib::Darken, 0x11804020, RGB(0x30, 0x30, 0x30), 0x11303020},
      {"lighten", &CNvxDib::Lighten, 0x11804020, RGB(0x30, 0x30, 0x30), 0x11804030},
      {"screen 255", &CNvxDib::Screen, 0x00FF0010, RGB(0, 0, 255), 0x00FF01FF},
      {"screen", &CNvxDib::Screen, 0x00000080, RGB(0, 0, 0x80), 0x000101C0},
      {"add", &CNvxDib::Add, 0x00F01010, RGB(0x20, 0x20, 0x20), 0x00FF3030},
      {"difference", &CNvxDib::Difference, 0x00102030, RGB(0x30, 0x10, 0x10), 0x00201020},
      {"multiply by 255", &CNvxDib::Multiply, 0x00C8C8C8, RGB(255, 255, 255), 0x00C7C7C7},
  };
  for (const auto& c : cases) {
    CNvxDib dib = Solid(1, 1, c.destination);
    EXPECT_TRUE((dib.*c.op)(c.colour)) << c.mode;
    EXPECT_EQ(c.expected, At(dib, 0, 0)) << c.mode;
  }
  CNvxDib empty;
  EXPECT_FALSE(empty.Multiply(RGB(1, 1, 1)));
  CNvxDib dib = Solid(2, 2, 0);
  // The rectangle lies wholly outside the image, which is reported as FALSE, as is an image
  // without pixels.
  EXPECT_FALSE(dib.MultiplyRect(RGB(1, 1, 1), 5, 5, 1, 1));
  EXPECT_TRUE(dib.AddRect(RGB(1, 1, 1), CRect(1, 1, 2, 2)));
  EXPECT_EQ(0x00010101u, At(dib, 1, 1));
  EXPECT_EQ(0u, At(dib, 0, 0));
}

// Dividing by 256 rather than 255 means that alpha 255 does not quite reach the source: 255 * 255
// / 256 gives 254. For 100 towards 200 at 64 the result is 100 + 100 * 64 / 256 = 125.
TEST(NvxDibPixels, BlendDividesBy256) {
  const struct {
    BYTE destination, source, alpha, expected;
  } cases[] = {{0, 255, 255, 254}, {200, 0, 0, 200}, {0, 255, 128, 127}, {255, 0, 255, 0}, {100, 200, 64, 125}};
  for (const auto& c : cases) {
    CNvxDib dib = Solid(1, 1, 0x7F000000u | c.destination);
    dib.FillBlend(RGB(0, 0, c.source), c.alpha);
    EXPECT_EQ(c.expected, At(dib, 0, 0) & 0xFF) << int(c.destination) << " to " << int(c.source) << " at "
                                                 << int(c.alpha);
    EXPECT_EQ(0x7Fu, At(dib, 0, 0) >> 24);
    // The source's own alpha byte is 0 here, so Blend must take its weight from the argument
    // alone.
    CNvxDib source = Solid(1, 1, c.source);
    CNvxDib target = Solid(1, 1, c.destination);
    ASSERT_TRUE(target.Blend(&source, c.alpha));
    EXPECT_EQ(c.expected, At(target, 0, 0) & 0xFF);
  }
}

TEST(NvxDibPixels, BlendsMatchTheByteFormulaForEveryPairOfBytes) {
  CNvxDib source, target;
  source.Create(256, 256);
  target.Create(256, 256);
  for (DWORD a : {0u, 1u, 127u, 128u, 254u, 255u}) {
    for (DWORD y = 0; y < 256; ++y)
      for (DWORD x = 0; x < 256; ++x) {
        // Column and row serve as the two operands, so one 256 by 256 image covers every pair of
        // bytes. Red has the roles swapped, which would expose channels that are mixed up.
        target.GetCrBits()[y * 256 + x] = 0x5A000000u | x | (x << 8) | (y << 16);
        source.GetCrBits()[y * 256 + x] = (a << 24) | y | (y << 8) | (x << 16);
      }
    // Copied before the blend, so that both methods start from the same destination.
    CNvxDib alpha = target;
    ASSERT_TRUE(target.Blend(&source, static_cast<BYTE>(a)));
    ASSERT_TRUE(alpha.CopyFromDibAlpha(&source));
    // s - d may wrap below zero in unsigned arithmetic, but adding d << 8 brings the sum back into
    // range: d = 200, s = 100, a = 128 gives 38400 >> 8 = 150.
    auto byte = [a](DWORD d, DWORD s) { return ((((s - d) * a) + (d << 8)) >> 8) & 0xFF; };
    for (DWORD y = 0; y < 256; ++y)
      for (DWORD x = 0; x < 256; ++x) {
        const DWORD expected = 0x5A000000u | byte(x, y) | (byte(x, y) << 8) | (byte(y, x) << 16);
        ASSERT_EQ(expected, At(target, x, y)) << "alpha " << a << " at " << x << "," << y;
        ASSERT_EQ(expected, At(alpha, x, y)) << "source alpha " << a << " at " << x << "," << y;
      }
  }
}

TEST(NvxDibPixels, HalfBlendClearsTheAlpha) {
  CNvxDib dib = Solid(1, 1, 0xFF804020);
  dib.FillBlend50(RGB(0x20, 0x40, 0x80));
  // Each channel is the mean of the two, such as (0x80 + 0x20) / 2 = 0x50, and the former alpha
  // 0xFF is lost.
  EXPECT_EQ(0x00504050u, At(dib, 0, 0));
}

TEST(NvxDibPixels, StipplingSetsPixelsWhoseColumnAndRowAddUpOdd) {
  CNvxDib dib = Solid(2, 2, 0);
  dib.FillStippled(RGB(1, 2, 3));
  EXPECT_EQ(0u, At(dib, 0, 0));
  EXPECT_EQ(0x00010203u, At(dib, 1, 0));
  EXPECT_EQ(0x00010203u, At(dib, 0, 1));
  EXPECT_EQ(0u, At(dib, 1, 1));
  // The rectangle form counts from its own corner.
  CNvxDib wide = Solid(3, 1, 0);
  // Column 1 is offset 0 within the rectangle and stays clear; counting from the image's corner
  // would have set it instead of column 2.
  wide.FillStippledRect(1, 0, 2, 1, RGB(0, 0, 9));
  EXPECT_EQ(0u, At(wide, 1, 0));
  EXPECT_EQ(0x00000009u, At(wide, 2, 0));
}

// The step is 255 / 4 = 63.75 and results are truncated, giving 0, 63, 127 and 191, so the end
// value itself is not reached. The vertical form starts at 255 in memory row 0 and falls by the
// same step. The colour bytes stay as they were.
TEST(NvxDibPixels, AlphaGradientsRunInSinglePrecision) {
  CNvxDib dib = Solid(4, 4, 0x00ABCDEF);
  dib.FillAlphaGradient(0, 255, TRUE);
  for (int y = 0; y < 4; ++y) {
    const BYTE row[] = {Alpha(dib, 0, y), Alpha(dib, 1, y), Alpha(dib, 2, y), Alpha(dib, 3, y)};
    EXPECT_EQ(0, row[0]);
    EXPECT_EQ(63, row[1]);
    EXPECT_EQ(127, row[2]);
    EXPECT_EQ(191, row[3]);
  }
  dib.FillAlphaGradient(0, 255, FALSE);
  const BYTE expected[] = {255, 191, 127, 63};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(expected[y], Alpha(dib, x, y)) << x << "," << y;
  EXPECT_EQ(0x00ABCDEFu, At(dib, 2, 2) & 0x00FFFFFFu);
}

TEST(NvxDibPixels, GreyAndColourExchangeCompareTheColourWithItsHighByte) {
  CNvxDib dib = Solid(2, 1, 0x00102030);
  dib.GetCrBits()[1] = 0x00FF0000;  // red
  dib.GreyScaleTransparent(RGB(255, 0, 0));
  EXPECT_EQ(0x00FF0000u, At(dib, 1, 0));
  // The weights are 0.11 for blue, 0.59 for green and 0.3 for red: 5.28 + 18.88 + 4.8 = 28.96,
  // truncated to 28.
  const DWORD g = static_cast<DWORD>(0.11 * 0x30 + 0.59 * 0x20 + 0.3 * 0x10);
  EXPECT_EQ(g | (g << 8) | (g << 16), At(dib, 0, 0));

  CNvxDib swap = Solid(1, 1, 0x44FF0000);
  // A nonzero high byte in the colour sought prevents a match, while the pixel's own alpha 0x44
  // does not, as the next call shows. That alpha is kept unless a third argument replaces it.
  swap.ExchangeColor(RGB(255, 0, 0) | 0x01000000, RGB(0, 255, 0));
  EXPECT_EQ(0x44FF0000u, At(swap, 0, 0));
  swap.ExchangeColor(RGB(255, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(0x4400FF00u, At(swap, 0, 0));
  swap.ExchangeColor(RGB(0, 255, 0), RGB(0, 0, 255), 9);
  EXPECT_EQ(0x090000FFu, At(swap, 0, 0));
}

TEST(NvxDibPixels, RectangleCopiesShiftTheSourceWhereTheDestinationIsClipped) {
  CNvxDib source;
  source.Create(6, 1);
  for (int x = 0; x < 6; ++x) source.GetCrBits()[x] = 100 + x;
  CNvxDib target = Solid(4, 1, 0);
  // Five columns from source column 1 are placed at -3, so three fall off the left edge and only
  // source columns 4 and 5 land, at 0 and 1.
  ASSERT_TRUE(target.CopyFromDibRect(&source, 1, 0, 5, 1, -3, 0));
  EXPECT_EQ(104u, At(target, 0, 0));  // source column 1 + 3
  EXPECT_EQ(105u, At(target, 1, 0));
  EXPECT_EQ(0u, At(target, 2, 0));
  // Two columns placed at -5 end before column 0, so nothing is left to copy.
  EXPECT_FALSE(target.CopyFromDibRect(&source, 0, 0, 2, 1, -5, 0));
  EXPECT_FALSE(target.CopyFromDibRect(nullptr, 0, 0, 2, 1, 0, 0));
}

TEST(NvxDibPixels, PointCopiesAtANegativePositionShiftTheSourceToo) {
  CNvxDib source;
  source.Create(3, 2);
  for (int i = 0; i < 6; ++i) source.GetCrBits()[i] = 10 + i;
  CNvxDib target = Solid(3, 2, 0);
  ASSERT_TRUE(target.CopyFromDib(&source, -1, -1));
  EXPECT_EQ(14u, At(target, 0, 0));  // source (1, 1)
  EXPECT_EQ(15u, At(target, 1, 0));
  EXPECT_EQ(0u, At(target, 0, 1));
  CNvxDib fresh;
  // An empty target is created large enough for the offset plus the source: 2 + 3 wide and 1 + 2
  // high.
  ASSERT_TRUE(fresh.CopyFromDib(&source, CPoint(2, 1)));
  EXPECT_EQ(5, fresh.GetWidth());
  EXPECT_EQ(3, fresh.GetHeight());
  EXPECT_EQ(15u, At(fresh, 4, 2));
}

TEST(NvxDibPixels, TransparentCopiesKeepTheDestinationUnderTheKey) {
  CNvxDib source;
  source.Create(3, 1);
  source.GetCrBits()[0] = CNvxDib::ToPixel(RGB(255, 0, 255));
  source.GetCrBits()[1] = CNvxDib::ToPixel(RGB(1, 2, 3));
  source.GetCrBits()[2] = CNvxDib::ToPixel(RGB(255, 0, 255)) | 0x01000000;  // alpha set: copied
  CNvxDib target = Solid(3, 1, 0x77777777);
  ASSERT_TRUE(target.CopyFromDibTransparent(&source, RGB(255, 0, 255)));
  EXPECT_EQ(0x77777777u, At(target, 0, 0));
  // A copied pixel replaces the whole word, so the destination's alpha 0x77 goes too.
  EXPECT_EQ(0x00010203u, At(target, 1, 0));
  EXPECT_EQ(0x01FF00FFu, At(target, 2, 0));
}

TEST(NvxDibPixels, AlphaCopiesBlendWithTheSourceAlpha) {
  CNvxDib source = Solid(1, 1, 0xFF0000FF);
  CNvxDib target = Solid(1, 1, 0x33000000);
  ASSERT_TRUE(target.CopyFromDibAlpha(&source, 0, 0));
  // The source alpha 0xFF acts as the weight, giving 0xFE, while the target keeps its own alpha
  // 0x33. A source alpha of 0 changes nothing.
  EXPECT_EQ(0x330000FEu, At(target, 0, 0));
  CNvxDib clear = Solid(1, 1, 0x000000FF);
  ASSERT_TRUE(target.CopyFromDibAlpha(&clear));
  EXPECT_EQ(0x330000FEu, At(target, 0, 0));
}

TEST(NvxDibPixels, WholeImageOperationsNeedTheSameSizeOrAnEmptyTarget) {
  CNvxDib source = Solid(2, 2, 0x01020304);
  CNvxDib other = Solid(3, 2, 0);
  EXPECT_FALSE(other.CopyFromDib(&source));
  EXPECT_FALSE(other.Multiply(&source));
  CNvxDib empty;
  ASSERT_TRUE(empty.CopyFromDib(&source));
  EXPECT_EQ(2, empty.GetWidth());
  EXPECT_FALSE(empty.IsTopDown());
  EXPECT_EQ(0x01020304u, At(empty, 1, 1));
  const struct {
    const char* mode;
    BOOL (CNvxDib::*op)(const CNvxDib*);
    // Multiply shifts the product by 8: 0x10 * 0x20 = 0x200 gives 2, and 0x20 * 0x40 = 0x800 gives
    // 8.
    DWORD expected;
  } cases[] = {
      {"darken", &CNvxDib::Darken, 0x00102010},
      {"lighten", &CNvxDib::Lighten, 0x00204020},
      {"add", &CNvxDib::Add, 0x00306030},
      {"difference", &CNvxDib::Difference, 0x00102010},
      {"multiply", &CNvxDib::Multiply, 0x00020802},
      {"half", &CNvxDib::Blend50, 0x00183018},
  };
  for (const auto& c : cases) {
    CNvxDib a = Solid(1, 1, 0x00102010), b = Solid(1, 1, 0x00204020);
    ASSERT_TRUE((a.*c.op)(&b)) << c.mode;
    EXPECT_EQ(c.expected, At(a, 0, 0)) << c.mode;
  }
}

}  // namespace
