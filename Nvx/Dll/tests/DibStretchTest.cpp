/*
 * Checks the turned and scaled copy between dibs, with its transparent and alpha variants, on
 * images small enough to work out by hand. One overload maps a chosen target point onto a chosen
 * source point; the other can also size the target to hold the turned source. Results are read
 * straight from the pixel buffer and compared by value.
 */
#include "Nvx/Dll/NvxDib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

DWORD At(const CNvxDib& dib, int x, int y) { return dib.GetCrBits()[y * dib.GetWidth() + x]; }

// The 1 in the top byte keeps even pixel 0 apart from a cleared one: index 0 holds 0x01000000.
CNvxDib Numbered(int w, int h) {
  CNvxDib dib;
  dib.Create(w, h);
  for (int i = 0; i < w * h; ++i) dib.GetCrBits()[i] = 0x01000000u + static_cast<DWORD>(i);
  return dib;
}

TEST(NvxDibStretch, TheIdentityCopiesEveryPixelRowAndColumnZeroIncluded) {
  CNvxDib source = Numbered(5, 4);
  CNvxDib target;
  target.Create(5, 4);
  // Angle 0, scale 1 and equal centres put the source position at (x, y) itself, so row and column
  // 0 land exactly on the edge, which must count as inside.
  ASSERT_TRUE(target.CopyFromDibStretch(&source, 0.0f, 1.0f, 2.5f, 2.0f, 2.5f, 2.0f, TRUE, RGB(9, 9, 9)));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(source, x, y), At(target, x, y)) << x << "," << y;
}

TEST(NvxDibStretch, PositionsOutsideTheSourceTakeTheBackgroundOnlyWhenFilling) {
  CNvxDib source = Numbered(2, 2);
  CNvxDib target;
  target.Create(4, 1);
  // (cx, cy) = (1, 0) in the target corresponds to (0, 0) in the source.
  ASSERT_TRUE(target.CopyFromDibStretch(&source, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, TRUE, RGB(1, 2, 3)));
  // Source x is target x - 1: target 0 gives -1 and target 3 gives 2, one past the last column.
  EXPECT_EQ(CNvxDib::ToPixel(RGB(1, 2, 3)), At(target, 0, 0));
  EXPECT_EQ(At(source, 0, 0), At(target, 1, 0));
  EXPECT_EQ(At(source, 1, 0), At(target, 2, 0));
  EXPECT_EQ(CNvxDib::ToPixel(RGB(1, 2, 3)), At(target, 3, 0));
  // A third colour tells an untouched pixel from one painted with the background.
  target.Fill(RGB(7, 7, 7));
  ASSERT_TRUE(target.CopyFromDibStretch(&source, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, FALSE, RGB(1, 2, 3)));
  EXPECT_EQ(CNvxDib::ToPixel(RGB(7, 7, 7)), At(target, 0, 0));
}

TEST(NvxDibStretch, AQuarterTurnMovesTheCornersRound) {
  CNvxDib source = Numbered(3, 3);
  CNvxDib target;
  target.Create(3, 3);
  ASSERT_TRUE(target.CopyFromDibStretch(&source, static_cast<float>(M_PI / 2), 1.0f, 1.0f, 1.0f, 1.5f, 1.5f, TRUE, 0));
  // With S = sin(-pi/2) = -1: sx = 2.5 - y and sy = 0.5 + x, pixel centres of the source.
  EXPECT_EQ(At(source, 2, 0), At(target, 0, 0));
  EXPECT_EQ(At(source, 0, 0), At(target, 0, 2));
  EXPECT_EQ(At(source, 2, 2), At(target, 2, 0));
  EXPECT_EQ(At(source, 1, 1), At(target, 1, 1));
}

TEST(NvxDibStretch, TransparentAndAlphaFormsDifferOnlyInThePixelStep) {
  CNvxDib source;
  source.Create(2, 1);
  source.GetCrBits()[0] = CNvxDib::ToPixel(RGB(255, 0, 255));
  source.GetCrBits()[1] = 0xFF0000FF;
  CNvxDib target;
  target.Create(2, 1);
  target.Fill(RGB(0, 0, 0));
  ASSERT_TRUE(target.CopyFromDibStretchTransparent(&source, 0, 1, 0, 0, 0, 0, RGB(255, 0, 255), FALSE, 0));
  EXPECT_EQ(0u, At(target, 0, 0));
  EXPECT_EQ(0xFF0000FFu, At(target, 1, 0));
  target.Fill(RGB(0, 0, 0));
  ASSERT_TRUE(target.CopyFromDibStretchAlpha(&source, 0, 1, 0, 0, 0, 0, FALSE, 0));
  EXPECT_EQ(0u, At(target, 0, 0));            // source alpha 0
  // 255 * 255 / 256 rounds down to 254 (0xFE), so full alpha still ends one short of the source.
  EXPECT_EQ(0x000000FEu, At(target, 1, 0));   // 0 toward 255 at 255
}

TEST(NvxDibStretch, AdjustSizeTurnsTheTargetAroundTheSource) {
  CNvxDib source = Numbered(100, 50);
  CNvxDib target;
  CNvxPoint<double> corners[4];
  ASSERT_TRUE(target.CopyFromDibStretch(&source, static_cast<float>(M_PI / 2), 1.0f, TRUE, TRUE, 0, corners));
  EXPECT_EQ(50, target.GetWidth());
  EXPECT_EQ(100, target.GetHeight());
  for (const auto& corner : corners) {
    EXPECT_GE(corner.x, 0.0);
    EXPECT_LE(corner.x, 50.0);
    EXPECT_GE(corner.y, 0.0);
    EXPECT_LE(corner.y, 100.0);
  }
  // (-hw, -hh) maps to (C u + S v, -S u + C v) = (50 - 25, ...) with C = 0, S = -1.
  EXPECT_NEAR(50.0, corners[0].x, 1e-3);
  // With u = -50 and S = -1 the turned y is -50; the target's half height of 50 brings it to 0.
  EXPECT_NEAR(0.0, corners[0].y, 1e-3);
  CNvxDib same;
  same.Create(50, 100);
  same.Fill(RGB(1, 1, 1));
  // The target already has the turned size, so the call must keep its buffer.
  const DWORD* before = same.GetCrBits();
  ASSERT_TRUE(same.CopyFromDibStretch(&source, static_cast<float>(M_PI / 2), 1.0f, TRUE, FALSE, 0, nullptr));
  EXPECT_EQ(before, same.GetCrBits());
}

TEST(NvxDibStretch, HopelessArgumentsFailWithoutTouchingTheTarget) {
  CNvxDib source = Numbered(4, 4);
  CNvxDib target;
  EXPECT_FALSE(target.CopyFromDibStretch(&source, 0, 1, 0, 0, 0, 0, TRUE, 0));  // empty target
  EXPECT_FALSE(target.CopyFromDibStretch(nullptr, 0, 1, TRUE, TRUE, 0, nullptr));
  EXPECT_FALSE(target.CopyFromDibStretch(&source, 0, 0.0f, TRUE, TRUE, 0, nullptr));
  EXPECT_FALSE(target.CopyFromDibStretch(&source, 0, 1e30f, TRUE, TRUE, 0, nullptr));
  // NaN fails ordered comparisons, so a check for scale <= 0 alone would let it through.
  EXPECT_FALSE(target.CopyFromDibStretch(&source, 0, NAN, TRUE, TRUE, 0, nullptr));
  EXPECT_EQ(0, target.GetWidth());
}

}  // namespace
