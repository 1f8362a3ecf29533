/*
 * Checks the splitter's size arithmetic through free functions on plain values. The table tests
 * print the case name or the input on failure, so one broken rule can be told from its neighbours.
 * Stored pairs of index and size become starting sizes, and a separate step then fits the cells'
 * ideals into the total length of an axis. Expected numbers rest on a gap of 7 between cells and,
 * for rows, a border of 2. The remaining tests cover the size text, pane ids, creation order and
 * the side bar's geometry.
 */
#include "Nvx/Dll/views/NvxSplitterLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pairs = std::vector<NvxSplitterSizePair>;

struct InitialSizeCase {
  const char* name;
  Pairs pairs;
  // The length of this list is the number of rows or columns; its values survive only in cells
  // that have no pair while another cell has one.
  std::vector<int> ideals;
  int available;
  std::vector<int> expected;
};

TEST(NvxSplitterLayoutTest, RowHeightsFollowTheStoredPairs) {
  // Weights divide by their sum plus the gaps: 60 + 30 + 10 + 2 * 7 = 114, and 300 * 60 / 114
  // rounds down to 157. Two positive heights are pixels instead and lose 2 * 2, so 100 gives 96,
  // unless the first exceeds the available height: 400 in 300 becomes 300 * 400 / 507 = 236.
  const InitialSizeCase cases[] = {
      {"three pairs are weights, gaps join the sum", {{0, 60}, {1, 30}, {2, 10}}, {0, 0, 0}, 300, {157, 78, 26}},
      {"two pixel heights lose two borders each", {{0, 100}, {1, 50}}, {0, 0}, 300, {96, 46}},
      {"a first height beyond the client makes weights", {{0, 400}, {1, 100}}, {0, 0}, 300, {236, 59}},
      {"negative values are weights", {{0, -100}, {1, -100}}, {0, 0}, 207, {100, 100}},
      {"the gap weighs against small weights", {{0, -1}, {1, -1}}, {0, 0}, 207, {23, 23}},
      {"no pairs share the height", {}, {5, 5, 5}, 300, {100, 100, 100}},
      {"a row without a pair keeps its ideal", {{0, 50}}, {0, 33}, 300, {46, 33}},
      {"a pair beyond the rows adds nothing", {{5, 50}}, {11, 22}, 300, {150, 150}},
      {"a height under two borders is 0", {{0, 3}}, {0, 0}, 300, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, NvxSplitterInitialRowHeights(c.pairs, c.ideals, c.available, 7, 2)) << c.name;
  }
}

TEST(NvxSplitterLayoutTest, ColumnWidthsFollowTheStoredPairs) {
  // Columns lose no border, and here the gaps come off the room before it is shared: (400 - 7) * 1
  // / 4 = 98. Without pairs the gaps are ignored, so 401 / 2 gives 200. The huge weights add up to
  // 4000000000, beyond a 32-bit int.
  const InitialSizeCase cases[] = {
      {"two pixel widths stay exact", {{0, 200}, {1, 100}}, {0, 0}, 800, {200, 100}},
      {"weights share the room between the gaps", {{0, -1}, {1, -3}}, {0, 0}, 400, {98, 294}},
      {"three pairs are weights without gaps in the sum", {{0, 1}, {1, 1}, {2, 2}}, {0, 0, 0}, 414, {100, 100, 200}},
      {"no pairs share the width", {}, {0, 0}, 401, {200, 200}},
      {"narrower than the gaps leaves nothing", {{0, -1}, {1, -1}, {2, -1}}, {0, 0, 0}, 10, {0, 0, 0}},
      {"huge weights do not overflow", {{0, -2000000000}, {1, -2000000000}}, {0, 0}, 1007, {500, 500}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, NvxSplitterInitialColWidths(c.pairs, c.ideals, c.available, 7)) << c.name;
  }
}

TEST(NvxSplitterLayoutTest, StoringASizeReplacesTheSameIndex) {
  Pairs pairs;
  NvxSplitterStoreSize(pairs, 1, 40);
  NvxSplitterStoreSize(pairs, 0, 10);
  // Index 1 is overwritten where it stands, so the list keeps the order in which indexes were
  // first stored.
  NvxSplitterStoreSize(pairs, 1, -3);
  EXPECT_EQ((Pairs{{1, -3}, {0, 10}}), pairs);
}

struct AxisCase {
  const char* name;
  std::vector<NvxSplitterCell> cells;  // ideal, minimum
  int total;
  std::vector<int> current;
  // Ideals expected after the pass, because the layout may rewrite them.
  std::vector<int> ideals;
};

TEST(NvxSplitterLayoutTest, AnAxisIsLaidOutByThePlatformRules) {
  // The last cell takes what is left: 300 - 100 - 7 = 193. With 296 in front only 4 remain, less
  // than the gap, so the first cell grows to 300 and the last gets 0. Cutting a cell leaves its
  // ideal alone (900 stays 900); only an ideal that is negative or below its minimum is rewritten
  // to 0.
  const AxisCase cases[] = {
      {"ideals fit, the last takes the rest", {{100, 0}, {50, 0}}, 300, {100, 193}, {100, 50}},
      {"an ideal below its minimum becomes 0", {{5, 10}, {50, 0}}, 300, {0, 293}, {0, 50}},
      {"a bar that does not fit goes to the cell before", {{296, 0}, {50, 0}}, 300, {300, 0}, {296, 50}},
      {"a last cell under its minimum gives its room back", {{280, 0}, {0, 30}}, 300, {300, 0}, {280, 0}},
      {"an ideal wider than the axis is cut", {{900, 0}, {10, 0}}, 300, {300, 0}, {900, 10}},
      {"three cells", {{60, 0}, {60, 0}, {0, 0}}, 200, {60, 60, 66}, {60, 60, 0}},
      {"a negative total lays out nothing", {{10, 0}, {10, 0}}, -5, {0, 0}, {10, 10}},
      {"a negative ideal counts as 0", {{-5, 0}, {10, 0}}, 100, {0, 93}, {0, 10}},
  };
  // Copied by value, since the layout writes into the cells and the table is const.
  for (auto c : cases) {
    NvxSplitterLayoutAxis(c.cells, c.total, 7);
    std::vector<int> current;
    std::vector<int> ideals;
    for (const auto& cell : c.cells) {
      current.push_back(cell.current);
      ideals.push_back(cell.ideal);
    }
    EXPECT_EQ(c.current, current) << c.name;
    EXPECT_EQ(c.ideals, ideals) << c.name;
  }
}

TEST(NvxSplitterLayoutTest, SizeListsReadHandEditedItemsAsTheDefault) {
  // The count fixes the length of the result: surplus items are dropped and absent ones read as
  // 100. An item must be a number as a whole, so 12x fails, as do negative and overflowing values,
  // while 0 is kept.
  const struct {
    const char* text;
    UINT count;
    std::vector<int> expected;
  } cases[] = {
      {"200;100;", 2, {200, 100}},
      {"200;100;", 3, {200, 100, 100}},
      {"200;100;50;", 2, {200, 100}},
      {"200;100", 2, {200, 100}},
      {"", 2, {100, 100}},
      {";80;", 2, {100, 80}},
      {"-40;80;", 2, {100, 80}},
      {"abc;12x;", 2, {100, 100}},
      {"99999999999;0;", 2, {100, 0}},
      {" 30 ;", 1, {30}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, NvxSplitterParseSizes(c.text, c.count)) << c.text;
  // Formatting does not filter: -1 is written as it is, although parsing would turn a negative
  // item into 100.
  EXPECT_EQ("200;0;-1;", NvxSplitterFormatSizes({200, 0, -1}));
  EXPECT_EQ((std::vector<int>{300, 7}), NvxSplitterParseSizes(NvxSplitterFormatSizes({300, 7}), 2));
}

TEST(NvxSplitterLayoutTest, PaneIdsAreOneAboveThePlatformNumbering) {
  // Sixteen ids make a row: 0xE911 is 0xE901 + 16, hence row 1, column 0. The last accepted id,
  // 0xE9FF, is 254 above the first, which is row 15, column 14.
  const struct {
    UINT id;
    BOOL pane;
    int row;
    int col;
  } cases[] = {
      {0xE901, TRUE, 0, 0}, {0xE902, TRUE, 0, 1}, {0xE911, TRUE, 1, 0},
      {0xE9FF, TRUE, 15, 14}, {0xE900, FALSE, -1, -1}, {0x1267, FALSE, -1, -1}, {0xEA00, FALSE, -1, -1},
  };
  for (const auto& c : cases) {
    // Starting at 7 shows that a refused id still overwrites both outputs, with -1.
    int row = 7;
    int col = 7;
    EXPECT_EQ(c.pane, NvxSplitterRowColFromId(c.id, row, col)) << c.id;
    EXPECT_EQ(c.row, row) << c.id;
    EXPECT_EQ(c.col, col) << c.id;
    if (c.pane) EXPECT_EQ(c.id, NvxSplitterIdFromRowCol(static_cast<UINT>(c.row), static_cast<UINT>(c.col)));
  }
}

TEST(NvxSplitterLayoutTest, PanesAreCreatedByOrderKeyWithTiesInCallOrder) {
  // The result lists input positions, lowest key first: -5 stands at position 2, so 2 leads and
  // the tied zeros follow as 0, 1.
  EXPECT_EQ((std::vector<std::size_t>{2, 0, 1}), NvxSplitterCreationOrder({0, 0, -5}));
  EXPECT_EQ((std::vector<std::size_t>{1, 3, 0, 2}), NvxSplitterCreationOrder({4, -1, 4, -1}));
  EXPECT_EQ("CNvxExplorerView59648_", NvxSplitterSectionPart("CNvxExplorerView", 59648));
}

TEST(NvxSplitterLayoutTest, TheSideBarReopensWithRoomForTheOtherPane) {
  EXPECT_EQ(120, NvxSidebarReopenSize(400, 120));
  EXPECT_EQ(389, NvxSidebarReopenSize(400, 389));
  // The limit is the total less 10, so 390 is the largest size returned for 400.
  EXPECT_EQ(390, NvxSidebarReopenSize(400, 390));
  EXPECT_EQ(390, NvxSidebarReopenSize(400, 395));
  // Two more pixels come off here: 400 - 120 - 2 = 278. A negative remainder becomes 0.
  EXPECT_EQ(278, NvxSidebarOtherSize(400, 120));
  EXPECT_EQ(0, NvxSidebarOtherSize(100, 120));
}

TEST(NvxSplitterLayoutTest, ArrowsPointToTheOpenSideBarAndAwayWhenCollapsed) {
  const struct {
    BOOL vertical;
    BOOL first;
    BOOL collapsed;
    NvxArrow expected;
  } cases[] = {
      {TRUE, TRUE, FALSE, NvxArrow::Left},   {TRUE, TRUE, TRUE, NvxArrow::Right},
      {TRUE, FALSE, FALSE, NvxArrow::Right}, {TRUE, FALSE, TRUE, NvxArrow::Left},
      {FALSE, TRUE, FALSE, NvxArrow::Up},    {FALSE, TRUE, TRUE, NvxArrow::Down},
      {FALSE, FALSE, FALSE, NvxArrow::Down}, {FALSE, FALSE, TRUE, NvxArrow::Up},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, NvxSidebarArrowDirection(c.vertical, c.first, c.collapsed))
        << c.vertical << c.first << c.collapsed;
  }
}

TEST(NvxSplitterLayoutTest, TheButtonSitsInTheMiddleOfTheBar) {
  BOOL full = FALSE;
  const CRect vertical = NvxSidebarButtonRect({100, 0, 107, 300}, TRUE, 60, full);
  EXPECT_TRUE(full);
  // Centred along the bar: (300 - 60) / 2 = 120. The two arrows lie 6 pixels inside the button's
  // ends, at 126 and 174.
  EXPECT_EQ(CRect(100, 120, 107, 180), vertical);
  EXPECT_EQ((std::vector<CPoint>{{103, 126}, {103, 174}}), NvxSidebarArrowPoints({100, 0, 107, 300}, vertical, TRUE, full));

  const CRect stacked = NvxSidebarButtonRect({0, 50, 201, 57}, FALSE, 61, full);
  EXPECT_TRUE(full);
  EXPECT_EQ(CRect(70, 50, 131, 57), stacked);

  // A bar of 40 cannot hold a button of 60, so the whole bar becomes the button, with one arrow at
  // its middle.
  const CRect shortBar{100, 0, 107, 40};
  EXPECT_EQ(shortBar, NvxSidebarButtonRect(shortBar, TRUE, 60, full));
  EXPECT_FALSE(full);
  EXPECT_EQ((std::vector<CPoint>{{103, 20}}), NvxSidebarArrowPoints(shortBar, shortBar, TRUE, full));
}

TEST(NvxSplitterLayoutTest, AnArrowIsThreeStrokesWithItsBaseBehindTheTip) {
  const struct {
    NvxArrow direction;
    NvxStroke base;
  } cases[] = {
      {NvxArrow::Left, {{11, 18}, {11, 22}}},
      {NvxArrow::Right, {{9, 18}, {9, 22}}},
      {NvxArrow::Up, {{8, 21}, {12, 21}}},
      {NvxArrow::Down, {{8, 19}, {12, 19}}},
  };
  for (const auto& c : cases) {
    const auto strokes = NvxSidebarArrowStrokes(c.direction, {10, 20});
    ASSERT_EQ(3u, strokes.size());
    // The first two strokes cross at the given point and are the same for each direction; only the
    // base moves, to the side away from the tip.
    EXPECT_EQ(CPoint(9, 20), strokes[0].from);
    EXPECT_EQ(CPoint(11, 20), strokes[0].to);
    EXPECT_EQ(CPoint(10, 19), strokes[1].from);
    EXPECT_EQ(CPoint(10, 21), strokes[1].to);
    EXPECT_EQ(c.base.from, strokes[2].from);
    EXPECT_EQ(c.base.to, strokes[2].to);
  }
}

}  // namespace
