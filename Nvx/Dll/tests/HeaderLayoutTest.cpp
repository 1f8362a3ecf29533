// The owner-drawn header's geometry tables: dimensions, column rectangles, preferred
// widths, sort marks and the drop-down list box's placement.
#include "Nvx/Dll/NvxHeaderCtrlLayout.h"

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual) {
  // RECT brings no comparison of its own here, so the four edges are compared one by one.
  if (expected.left == actual.left && expected.top == actual.top && expected.right == actual.right &&
      expected.bottom == actual.bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.left << ", " << actual.top << ", " << actual.right << ", "
                                       << actual.bottom << ") instead of (" << expected.left << ", " << expected.top
                                       << ", " << expected.right << ", " << expected.bottom << ")";
}

// The margin is the larger of 5 and the first argument, and an icon is two margins wide: 3 gives 5
// and 10, 7 gives 7 and 14. An icon's extent adds one margin to its size, 14 + 7 = 21.
TEST(HeaderLayout, DimensionsComeFromOneSpaceWithAMarginOfAtLeastFive) {
  const NvxHeaderDimensions narrow = NvxHeaderDimensionsOf(3, 16);
  EXPECT_EQ(5, narrow.margin);
  EXPECT_EQ(10, narrow.iconSize);
  EXPECT_EQ(10, narrow.listBoxIconSize);
  const NvxHeaderDimensions wide = NvxHeaderDimensionsOf(7, 20);
  EXPECT_EQ(7, wide.margin);
  EXPECT_EQ(14, wide.iconSize);
  EXPECT_EQ(21, NvxHeaderIconExtent(wide));
  EXPECT_EQ(27, NvxListBoxIconExtent(wide));
}

// One row of the table: the inputs first, then the four expected rectangles. A rectangle left as
// {} is all zero, which is what the layout must return for a part that the column doesn't have.
struct ColumnCase {
  const char* name;
  UINT state;
  bool icon;
  bool button;
  RECT text;
  RECT button_;
  RECT triangle;
  RECT iconRect;
};

// Parts are placed from the right edge inwards with a margin of 5 between them. With both parts,
// the button takes 79 to 95, the icon 64 to 74, and the text ends at 59. Icon and triangle are
// centred vertically: (20 - 10) / 2 = 5. State 1 moves the parts one pixel right and down, but
// 0x11 doesn't.
TEST(HeaderLayout, ColumnRectanglesForEveryMixOfIconAndButton) {
  const NvxHeaderDimensions d = NvxHeaderDimensionsOf(3, 16);  // margin 5, icons 10
  const RECT item{0, 0, 100, 20};
  const ColumnCase cases[] = {
      {"title only", 0, false, false, {5, 0, 95, 20}, {}, {}, {}},
      {"icon", 0, true, false, {5, 0, 80, 20}, {}, {}, {85, 5, 95, 15}},
      {"button", 0, false, true, {5, 0, 74, 20}, {79, 2, 95, 18}, {82, 5, 92, 15}, {}},
      {"icon and button", 0, true, true, {5, 0, 59, 20}, {79, 2, 95, 18}, {82, 5, 92, 15}, {64, 5, 74, 15}},
      {"pressed", 1, true, false, {6, 1, 81, 21}, {}, {}, {86, 6, 96, 16}},
      {"pressed and focused is not pressed", 0x11, false, false, {5, 0, 95, 20}, {}, {}, {}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NvxHeaderColumnRects rects = NvxLayoutHeaderColumn(d, item, c.state, c.icon, c.button);
    // The item rectangle comes back unmoved even in the pressed row, where the parts inside it are
    // shifted.
    EXPECT_TRUE(SameRect(item, rects.item));
    EXPECT_TRUE(SameRect(c.text, rects.text));
    EXPECT_TRUE(SameRect(c.button_, rects.button));
    EXPECT_TRUE(SameRect(c.triangle, rects.triangle));
    EXPECT_TRUE(SameRect(c.iconRect, rects.icon));
  }
}

// The width is the text plus two margins, 50 + 10 = 60. An icon adds 10 + 5 and a button 16 + 5,
// so both give 96. These extras match what the column layout takes away from the text, so a column
// of this width just fits its title.
TEST(HeaderLayout, PreferredWidthAddsMarginsIconAndButton) {
  const NvxHeaderDimensions d = NvxHeaderDimensionsOf(3, 16);
  EXPECT_EQ(60, NvxHeaderPreferredWidth(d, 50, false, false));
  EXPECT_EQ(75, NvxHeaderPreferredWidth(d, 50, true, false));
  EXPECT_EQ(81, NvxHeaderPreferredWidth(d, 50, false, true));
  EXPECT_EQ(96, NvxHeaderPreferredWidth(d, 50, true, true));
}

// One dot stands for each unit up to three; higher numbers such as 7 still give three dots.
TEST(HeaderLayout, DotsAboveTheIcon) {
  EXPECT_EQ("", NvxHeaderIconDots(0));
  EXPECT_EQ(".", NvxHeaderIconDots(1));
  EXPECT_EQ("..", NvxHeaderIconDots(2));
  EXPECT_EQ("...", NvxHeaderIconDots(3));
  EXPECT_EQ("...", NvxHeaderIconDots(7));
}

// TRUE gives icon 2 and FALSE icon 1. A single sort key has modifier 0, as it needs no rank; with
// several keys the modifier is the key's position, counted from 1.
TEST(HeaderLayout, SortMarksGiveDirectionAndRank) {
  const auto one = NvxSortMarks({{4, TRUE}});
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(4u, one[0].column);
  EXPECT_EQ(2, one[0].icon);
  EXPECT_EQ(0, one[0].modifier);

  const auto three = NvxSortMarks({{2, FALSE}, {0, TRUE}, {1, FALSE}});
  ASSERT_EQ(3u, three.size());
  EXPECT_EQ(1, three[0].icon);
  EXPECT_EQ(1, three[0].modifier);
  EXPECT_EQ(2, three[1].icon);
  EXPECT_EQ(2, three[1].modifier);
  EXPECT_EQ(3, three[2].modifier);

  // A key whose column is -1 yields no mark but still uses up its position, so column 3 keeps rank
  // 2 although it is the sole mark returned.
  const auto cleared = NvxSortMarks({{static_cast<UINT>(-1), TRUE}, {3, TRUE}});
  ASSERT_EQ(1u, cleared.size());
  EXPECT_EQ(3u, cleared[0].column);
  EXPECT_EQ(2, cleared[0].modifier);

  // Ranks stop at three: the fourth key still gets its mark, but with modifier 0.
  const auto four = NvxSortMarks({{0, TRUE}, {1, TRUE}, {2, TRUE}, {3, TRUE}});
  ASSERT_EQ(4u, four.size());
  EXPECT_EQ(0, four[3].modifier);
}

struct DropDownCase {
  const char* name;
  NvxDropDownRequest request;
  NvxDropDownPlacement expected;
};

// The width is the largest of five row heights, the text plus 8, and the column's own width. Each
// shown entry takes the row height less 2, so ten rows need 10 * 14 = 140. Scrolling by 30 would
// put the left edge at 10 - 30 = -20; it is cut to 0 and the width shrinks from 80 to 60. When 19
// + 140 passes the limit of 100, the top becomes 100 - 140 = -40, which may be negative.
TEST(HeaderLayout, DropDownPlacement) {
  const RECT item{10, 0, 60, 20};
  const DropDownCase cases[] = {
      {"25 entries show 10 rows, five row heights wide", {item, 16, 25, 30, 1000, 0}, {10, 19, 80, 140}},
      {"a single entry gets one more pixel", {item, 16, 1, 30, 1000, 0}, {10, 19, 80, 15}},
      {"long entries widen it to the text plus 8", {item, 16, 3, 120, 1000, 0}, {10, 19, 128, 42}},
      {"a wide column keeps its width", {RECT{10, 0, 210, 20}, 16, 3, 30, 1000, 0}, {10, 19, 200, 42}},
      {"scrolled: follows the column", {item, 16, 3, 30, 1000, 5}, {5, 19, 80, 42}},
      {"scrolled off to the left: x = 0", {item, 16, 3, 30, 1000, 30}, {0, 19, 60, 42}},
      {"moved up onto the screen", {item, 16, 25, 30, 100, 0}, {10, -40, 80, 140}},
  };
  for (const DropDownCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NvxDropDownPlacement place = NvxPlaceHeaderDropDown(c.request);
    EXPECT_EQ(c.expected.left, place.left);
    EXPECT_EQ(c.expected.top, place.top);
    EXPECT_EQ(c.expected.width, place.width);
    EXPECT_EQ(c.expected.height, place.height);
  }
}

}  // namespace
