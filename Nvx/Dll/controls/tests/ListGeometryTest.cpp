/*
 * Checks the size and position arithmetic of the inline combo, the inline list boxes and the drop
 * list against numbers worked out by hand. Most tests run a table of cases through the geometry
 * functions, at a limit and just past it, and stream the input into the failure text. The inline
 * combo and list box functions rewrite the cell rectangle passed in, so the loops build a new one
 * for each case.
 */
#include "Nvx/Dll/controls/NvxListGeometry.h"

#include <gtest/gtest.h>

namespace {

struct HeightCase {
  long fontHeight;
  int comboItem;
  int listItem;
};

// The sign of the font height does not matter: -16 and 16 give the same heights. The expected list
// box heights are the magnitude plus 6, so a zero font height still gives 6.
TEST(ListGeometry, ItemHeightsFollowTheFontHeight) {
  const HeightCase cases[] = {
      {-13, 18, 19},  // 13 × 1.35 = 17.55
      {16, 22, 22},   // 21.6
      {-16, 22, 22},
      {10, 14, 16},   // 13.5: halves away from zero
      {0, 0, 6},
  };
  for (const HeightCase& c : cases) {
    EXPECT_EQ(NvxComboItemHeight(c.fontHeight), c.comboItem) << c.fontHeight;
    EXPECT_EQ(NvxListBoxItemHeight(c.fontHeight), c.listItem) << c.fontHeight;
  }
}

struct ComboRectCase {
  int items;
  int listRows;
};

// The rows dropped are the items plus one, capped at 11: 3 items give 4, 10 give 11, 25 still 11,
// and an empty list 1.
TEST(ListGeometry, InlineComboDropsAtMostElevenRows) {
  const long u = 20;
  const ComboRectCase cases[] = {{25, 11}, {3, 4}, {10, 11}, {0, 1}};
  for (const ComboRectCase& c : cases) {
    CRect item(10, 100, 40, 110);
    const CRect combo = NvxInlineComboRect(item, u, 5, 18, c.items);
    // The call widens the cell from 30 to 5 × 20 = 100 pixels and lifts its top by the offset 5.
    EXPECT_EQ(item, CRect(10, 95, 10 + 5 * u, 95 + 18 + 7)) << c.items;  // 20 / 3 = 6.67 → 7
    EXPECT_EQ(combo.Height() - item.Height(), c.listRows * u) << c.items;
    EXPECT_EQ(combo.TopLeft().y, item.top);
  }
}

// The minimum width here is 5 × 20 = 100, so a cell of 300 keeps its own.
TEST(ListGeometry, InlineComboKeepsAWideCell) {
  CRect item(0, 0, 300, 10);
  NvxInlineComboRect(item, 20, 0, 20, 1);
  EXPECT_EQ(item.Width(), 300);
}

struct ListRectCase {
  int items;
  int height;
};

// The offset 4 lifts the top from 200 to 196. A single item takes 17 pixels, not 16.
TEST(ListGeometry, InlineListBoxIsAtMostTenLines) {
  const long lh = 19;  // a line of 16 pixels
  const ListRectCase cases[] = {{25, 160}, {10, 160}, {2, 32}, {1, 17}, {0, 0}};
  for (const ListRectCase& c : cases) {
    CRect cell(50, 200, 60, 210);
    const CRect rc = NvxInlineListBoxRect(cell, lh, 4, 0, c.items, 10000);
    EXPECT_EQ(rc.Height(), c.height) << c.items;
    EXPECT_EQ(rc.top, 196) << c.items;
    EXPECT_EQ(rc.Width(), 5 * lh) << c.items;
    EXPECT_EQ(cell, rc);
  }
}

// Ten lines from 990 would end at 1150, past 1024, so the box moves up to 864 and keeps its
// height. The text width 400 outweighs the minimum of 5 × 19 = 95.
TEST(ListGeometry, InlineListBoxFollowsTheWidestTextAndStaysOnScreen) {
  CRect cell(0, 990, 20, 1000);
  const CRect rc = NvxInlineListBoxRect(cell, 19, 0, 400, 25, 1024);
  EXPECT_EQ(rc.Width(), 400);
  EXPECT_EQ(rc.bottom, 1024);
  EXPECT_EQ(rc.Height(), 160);
}

TEST(ListGeometry, InlineOwnerDrawListBoxCountsItemHeights) {
  const ListRectCase cases[] = {{25, 10 * 22 + 2}, {1, 24}, {0, 2}};
  for (const ListRectCase& c : cases) {
    CRect cell(0, 10, 500, 20);
    const CRect rc = NvxInlineOwnerDrawListBoxRect(cell, 19, 2, 22, c.items, 10000);
    EXPECT_EQ(rc.Height(), c.height) << c.items;
    EXPECT_EQ(rc.Width(), 500) << "the width does not follow the texts";
  }
}

struct ScrollBarCase {
  int totalWidth;
  int totalHeight;
  bool vertical;
  bool horizontal;
};

// At 201 × 90 the horizontal bar leaves 84 of the height, so 90 needs a vertical bar too. At 190 ×
// 101 the vertical bar leaves 184 of the width: 190 exceeds it, 184 just fits.
TEST(ListGeometry, DropListScrollBarsAskForEachOther) {
  // Inside 200 × 100, bars 16 thick.
  const ScrollBarCase cases[] = {
      {200, 100, false, false}, {201, 50, false, true},  {201, 90, true, true},
      {190, 101, true, true},   {180, 101, true, false}, {184, 101, true, false},
  };
  for (const ScrollBarCase& c : cases) {
    const NvxListScrollBars bars = NvxComboListScrollBars(c.totalWidth, c.totalHeight, 200, 100, 16);
    EXPECT_EQ(bars.vertical, c.vertical) << c.totalWidth << " x " << c.totalHeight;
    EXPECT_EQ(bars.horizontal, c.horizontal) << c.totalWidth << " x " << c.totalHeight;
  }
}

struct ListHeightCase {
  std::vector<int> rows;
  bool variable;
  bool hScroll;
  int height;
};

TEST(ListGeometry, DropListIsItsRowsOrWholeRows) {
  const ListHeightCase cases[] = {
      {{18, 18, 18}, false, false, 56},         // all fit: rows + borders
      {{18, 18, 18}, false, true, 72},          // + the horizontal bar
      {std::vector<int>(20, 18), false, false, 92},  // 98 inside: 5 whole rows
      {std::vector<int>(20, 18), false, true, 90},   // 82 inside: 4 whole rows + bar
      {{30, 40, 50}, true, false, 72},          // variable: 30 + 40 fit in 98
  };
  for (const ListHeightCase& c : cases)
    EXPECT_EQ(NvxComboListHeight(c.rows, c.variable, 100, 1, 16, c.hScroll), c.height) << c.rows.size();
}

struct ScrollCase {
  int code;
  int thumb;
  int pos;
};

// A thumb position is read as a signed 16-bit number, so 0xFFFE is -2, and the result is not
// clamped at zero. Code 8 leaves the position alone.
TEST(ListGeometry, DropListScrollsByCharacterAndTwoThirdsPage) {
  const ScrollCase cases[] = {
      {0, 0, 93}, {1, 0, 107}, {2, 0, 34}, {3, 0, 166}, {5, 0xFFFE, -2}, {5, 40, 40}, {8, 0, 100},
  };
  for (const ScrollCase& c : cases) EXPECT_EQ(NvxComboListScrollPos(100, c.code, c.thumb, 7, 100), c.pos) << c.code;
}

struct TabCase {
  std::vector<int> stops;
  int x;
  int next;
};

// An x already on a stop stays there. A single stop repeats, so with 32 pixels 33 goes to 64; past
// the last of several stops, 161 moves only to 162.
TEST(ListGeometry, NextTabPosition) {
  // Base unit 8: 2 pixels a dialog unit.
  const TabCase cases[] = {
      {{}, 0, 0},         {{}, 3, 4},          {{}, 5, 8},          {{16}, 1, 32},
      {{16}, 32, 32},     {{16}, 33, 64},      {{40, 80}, 10, 80},  {{40, 80}, 81, 160},
      {{40, 80}, 161, 162},
  };
  for (const TabCase& c : cases)
    EXPECT_EQ(NvxNextTabPos(c.x, c.stops, 8), c.next) << c.stops.size() << " stops, x " << c.x;
}

}  // namespace
