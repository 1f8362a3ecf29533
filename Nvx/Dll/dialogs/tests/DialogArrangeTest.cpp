// Arranging registered controls as plain functions: anchor flags, the size change with its
// minimum, and the placed rectangle truncated toward zero.
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

#include <gtest/gtest.h>

namespace {

using Ext = CNvxDialogExtensions;

struct FlagCase {
  int flags;
  int moveX, sizeX, moveY, sizeY;
};

class AnchorFlags : public testing::TestWithParam<FlagCase> {};

// The flags are bits: 1 grows and 2 moves horizontally, 4 grows and 8 moves vertically. Flags 3
// set both horizontal bits and give size 100 with move 0, while 10 is 2 + 8 and moves on both
// axes.
TEST_P(AnchorFlags, BecomePercentages) {
  const FlagCase c = GetParam();
  // The id 77 plays no part in the calculation and must come through unchanged.
  const Ext::ARRANGE_ITEM item = Ext::ArrangeItemOfFlags(c.flags, 77);
  EXPECT_EQ(77u, item.nID);
  EXPECT_EQ(c.moveX, item.nMoveX);
  EXPECT_EQ(c.sizeX, item.nSizeX);
  EXPECT_EQ(c.moveY, item.nMoveY);
  EXPECT_EQ(c.sizeY, item.nSizeY);
}

// Growing wins over moving on the same axis.
INSTANTIATE_TEST_SUITE_P(Table, AnchorFlags,
                         testing::Values(FlagCase{0, 0, 0, 0, 0}, FlagCase{1, 0, 100, 0, 0}, FlagCase{2, 100, 0, 0, 0},
                                         FlagCase{3, 0, 100, 0, 0}, FlagCase{4, 0, 0, 0, 100},
                                         FlagCase{8, 0, 0, 100, 0}, FlagCase{12, 0, 0, 0, 100},
                                         FlagCase{15, 0, 100, 0, 100}, FlagCase{10, 100, 0, 100, 0}));

struct SizeCase {
  CSize newSize;
  CSize expectedDelta;
};

class ArrangeDelta : public testing::TestWithParam<SizeCase> {};

// Initial 200 x 100, minimum 150 x 80: below the minimum counts as the minimum.
TEST_P(ArrangeDelta, NeverBelowTheMinimum) {
  const SizeCase c = GetParam();
  // Each axis is raised to its minimum by itself before the initial size is subtracted. For 120 x
  // 300 that gives 150 - 200 = -50 across and 300 - 100 = 200 down.
  EXPECT_EQ(c.expectedDelta, Ext::ArrangeDelta(c.newSize, CSize(200, 100), CSize(150, 80)));
}

INSTANTIATE_TEST_SUITE_P(Table, ArrangeDelta,
                         testing::Values(SizeCase{CSize(100, 50), CSize(-50, -20)},
                                         SizeCase{CSize(150, 80), CSize(-50, -20)},
                                         SizeCase{CSize(200, 100), CSize(0, 0)},
                                         SizeCase{CSize(260, 130), CSize(60, 30)},
                                         SizeCase{CSize(120, 300), CSize(-50, 200)}));

// The first four numbers are percentages of the size change given by dx and dy; the base rectangle
// is the same for every row.
struct RectCase {
  int moveX, sizeX, moveY, sizeY;
  int dx, dy;
  CRect expected;
};

class ArrangedRect : public testing::TestWithParam<RectCase> {};

// Moving shifts both edges of an axis, growing shifts the right or bottom edge alone. With 50 %
// move across, 50 % growth down and a change of 7, left and right go from 10 and 110 to 13 and
// 113, and the bottom goes from 70 to 73.
TEST_P(ArrangedRect, MovesAndGrowsByShares) {
  const RectCase c = GetParam();
  // The stored rectangle is the starting position and the changes are totals measured from it, so
  // a change of 0 gives back exactly 10, 20, 110, 70.
  Ext::ARRANGE_ITEM item{c.moveX, c.sizeX, c.moveY, c.sizeY, 5, CRect(10, 20, 110, 70)};
  const CRect r = Ext::ArrangedRect(item, c.dx, c.dy);
  EXPECT_EQ(c.expected, r) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

// 50 % of 7 is 3 (not 4), of -7 is -3 (not -4): truncated toward zero.
INSTANTIATE_TEST_SUITE_P(Table, ArrangedRect,
                         testing::Values(RectCase{0, 0, 0, 0, 40, 30, CRect(10, 20, 110, 70)},
                                         RectCase{0, 100, 0, 0, 40, 30, CRect(10, 20, 150, 70)},
                                         RectCase{100, 0, 0, 0, 40, 30, CRect(50, 20, 150, 70)},
                                         RectCase{0, 0, 0, 100, 40, 30, CRect(10, 20, 110, 100)},
                                         RectCase{0, 0, 100, 0, 40, 30, CRect(10, 50, 110, 100)},
                                         RectCase{50, 0, 0, 50, 7, 7, CRect(13, 20, 113, 73)},
                                         RectCase{50, 0, 0, 50, -7, -7, CRect(7, 20, 107, 67)},
                                         RectCase{0, 100, 0, 100, 0, 0, CRect(10, 20, 110, 70)}));

}  // namespace
