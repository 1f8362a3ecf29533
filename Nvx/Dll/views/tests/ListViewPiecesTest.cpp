/*
 * Exercises the list view's column, sorting and row-selection helpers on plain numbers and
 * vectors, with no window created. Most tests walk a table of cases and print the case name or
 * input when one fails. Table acts as the cell comparison that the key comparison and the row sort
 * call back into, and GridGeometry plays the list that the band walks question about row positions
 * and neighbours. Some helpers rewrite the vectors they are given, so those loops copy each case
 * first.
 */
#include "Nvx/Dll/views/NvxListViewColumns.h"
#include "Nvx/Dll/views/NvxListViewRows.h"
#include "Nvx/Dll/views/NvxListViewSort.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ItemControls.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(NvxListViewColumnsTest, ColumnsFollowTheirDisplayPosition) {
  // Each pair is a column and its display position: column 1 sits at position 0, column 3 at 1,
  // column 0 at 2 and column 2 at 3.
  std::vector<NvxColumnOrder> columns{{0, 2}, {1, 0}, {2, 3}, {3, 1}};
  NvxSortColumnsByOrder(columns);
  std::vector<UINT> shown;
  for (const NvxColumnOrder& c : columns) shown.push_back(c.column);
  EXPECT_EQ((std::vector<UINT>{1, 3, 0, 2}), shown);
}

// The expected widths are written as sums so that each allowance stays visible. The widest text
// counts, not the last: 30, 50, 10 gives 50, plus 2, plus two blanks of 4, which is 60 in column 0
// and 65 elsewhere. An icon width of -1 means no icon. Without text the margins and blanks drop
// out, so an empty column can come to 0.
TEST(NvxListViewColumnsTest, MaxWidthAddsMarginsIconsAndCheckBoxes) {
  const struct Case {
    const char* name;
    UINT column;
    NvxColumnContent content;
    UINT width;
  } cases[] = {
      {"column 0: text + 2 + two blanks", 0, {{30, 50, 10}, 4, -1, FALSE}, 50 + 2 + 8},
      {"other column: one more and a blank", 1, {{30, 50}, 4, -1, FALSE}, 50 + 2 + 8 + 1 + 4},
      {"no text", 2, {{}, 4, -1, FALSE}, 0},
      {"no text, icon", 2, {{}, 4, 16, FALSE}, 18},
      {"column 0 icon without the 2", 0, {{10}, 3, 16, FALSE}, 10 + 2 + 6 + 16},
      {"check boxes on column 0", 0, {{10}, 3, -1, TRUE}, 10 + 2 + 6 + 16},
      {"check boxes only on column 0", 1, {{10}, 3, -1, TRUE}, 10 + 2 + 6 + 1 + 3},
      {"empty column 0 with check boxes", 0, {{}, 3, -1, TRUE}, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(c.width, NvxColMaxWidth(c.column, c.content)) << c.name;
}

// The first column starts at the -20 passed in and ignores the 999, ending at -20 + 70 = 50. When
// it is not first, it starts where the previous column ends, at 130, and the -20 plays no part.
TEST(NvxListViewColumnsTest, ColumnZeroSpanFollowsThePreviousColumn) {
  int left = 0, right = 0;
  NvxColumnZeroSpan(TRUE, -20, 999, 70, left, right);
  EXPECT_EQ(-20, left);
  EXPECT_EQ(50, right);
  NvxColumnZeroSpan(FALSE, -20, 130, 70, left, right);
  EXPECT_EQ(130, left);
  EXPECT_EQ(200, right);
}

TEST(NvxListViewColumnsTest, ScrollDistanceByAlignment) {
  // Client area 0 .. 100.
  const struct Case {
    const char* name;
    int left, right, alignment;
    BOOL scroll;
    int dx;
  } cases[] = {
      {"visible: nothing", 10, 90, 0, FALSE, 0},
      {"visible to the edge", 0, 100, 2, FALSE, 0},
      {"left, beyond the right edge: right end in", 50, 140, 0, TRUE, 40},
      {"left, further right than its own left: left end in", 120, 260, 0, TRUE, 120},
      {"left, cut on the left", -30, 40, 0, TRUE, -30},
      {"right, cut on the left: left end in", -30, 40, 1, TRUE, -30},
      {"right, beyond the right edge", 50, 140, 1, TRUE, 40},
      {"right, wider than the client", -30, 90, 1, TRUE, -10},
      {"centre, wider than the client: centred", -50, 150, 2, TRUE, -50 + (200 - 100) / 2},
      {"centre, cut on the left", -30, 40, 2, TRUE, -30},
      {"centre, beyond the right edge", 50, 140, 2, TRUE, 40},
      {"unreadable alignment counts as centred", -50, 150, -1, TRUE, 0},
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a helper that left dx unwritten for a visible column would
    // fail the check for 0.
    int dx = 1234;
    EXPECT_EQ(c.scroll, NvxColumnScrollDistance(c.left, c.right, 100, c.alignment, dx)) << c.name;
    EXPECT_EQ(c.dx, dx) << c.name;
  }
}

TEST(NvxListViewSortTest, HeaderClickFlipsOnlyASingleKeyOfItsColumn) {
  using Keys = std::vector<NvxSortKey>;
  const struct Case {
    const char* name;
    Keys before;
    UINT column;
    NvxSortKey after;
  } cases[] = {
      {"no keys", {}, 2, {2, TRUE}},
      {"same column ascending flips", {{2, TRUE}}, 2, {2, FALSE}},
      {"same column descending flips", {{2, FALSE}}, 2, {2, TRUE}},
      {"other column starts afresh", {{1, FALSE}}, 2, {2, TRUE}},
      {"two keys start afresh", {{2, FALSE}, {1, TRUE}}, 2, {2, TRUE}},
      {"three keys start afresh", {{2, TRUE}, {1, TRUE}, {0, TRUE}}, 2, {2, TRUE}},
  };
  for (const Case& c : cases) {
    const Keys after = NvxSortKeysAfterHeaderClick(c.before, c.column);
    // ASSERT rather than EXPECT, because after[0] below must not be read from an empty vector.
    ASSERT_EQ(1u, after.size()) << c.name;
    EXPECT_EQ(c.after.column, after[0].column) << c.name;
    EXPECT_EQ(c.after.ascending, after[0].ascending) << c.name;
  }
}

// Rows of (text, number) cells compared as texts in column 0, numbers in column 1.
struct Table {
  std::vector<std::string> texts;
  std::vector<int> numbers;
  // Answers like strcmp: negative, zero or positive. The subtraction cannot overflow with the
  // small numbers used here.
  int operator()(UINT a, UINT b, UINT column) const {
    if (column == 0) return NvxCompareCellTexts(texts[a].c_str(), texts[b].c_str());
    return numbers[a] - numbers[b];
  }
};

TEST(NvxListViewSortTest, KeysCompareInTurnAndAMinusOneColumnEnds) {
  const Table table{{"b", "a", "a", "b"}, {1, 2, 1, 1}};
  const UINT end = static_cast<UINT>(-1);
  const struct Case {
    const char* name;
    std::vector<NvxSortKey> keys;
    UINT row1, row2;
    int sign;
  } cases[] = {
      {"no keys", {}, 0, 1, 0},
      {"first key decides", {{0, TRUE}, {1, TRUE}}, 0, 1, 1},
      {"descending negates", {{0, FALSE}}, 0, 1, -1},
      {"second key on a tie", {{0, TRUE}, {1, TRUE}}, 1, 2, 1},
      {"second key descending", {{0, TRUE}, {1, FALSE}}, 1, 2, -1},
      {"-1 ends before the second key", {{0, TRUE}, {end, TRUE}, {1, TRUE}}, 1, 2, 0},
      {"-1 first: equal", {{end, TRUE}, {0, TRUE}}, 0, 1, 0},
      {"all equal", {{0, TRUE}, {1, TRUE}}, 0, 3, 0},
  };
  for (const Case& c : cases) {
    const int answer = NvxCompareRowsByKeys(c.keys, c.row1, c.row2, table);
    // Reduces the answer to -1, 0 or 1, since only its sign matters and its size depends on the
    // cell comparison.
    EXPECT_EQ(c.sign, (answer > 0) - (answer < 0)) << c.name;
  }
}

TEST(NvxListViewSortTest, TextsSortByGbkBytesCaseSensitive) {
  const std::string an = platform::text::toGbk(QString::fromUtf8("安"));
  const std::string zhong = platform::text::toGbk(QString::fromUtf8("中"));
  const Table table{{zhong, "b", an, "B", "a"}, {0, 0, 0, 0, 0}};
  const std::vector<UINT> order = NvxSortedRowOrder(5, {{0, TRUE}}, table);
  // The result lists row indexes, so 3 first means that "B" in row 3 leads. GBK lead bytes lie
  // above the ASCII range, so the Chinese texts come after the letters only if bytes compare as
  // unsigned.
  EXPECT_EQ((std::vector<UINT>{3, 4, 1, 2, 0}), order);  // "B" < "a" < "b" < 安 < 中
  const std::vector<UINT> down = NvxSortedRowOrder(5, {{0, FALSE}}, table);
  EXPECT_EQ((std::vector<UINT>{0, 2, 1, 4, 3}), down);
}

TEST(NvxListViewSortTest, EqualRowsKeepTheirOrderAndNoKeysKeepEverything) {
  // Rows alike in every key (as rows with equal item data would be) stay in place.
  const Table table{{"x", "a", "x", "a"}, {5, 5, 5, 5}};
  EXPECT_EQ((std::vector<UINT>{1, 3, 0, 2}), NvxSortedRowOrder(4, {{0, TRUE}}, table));
  EXPECT_EQ((std::vector<UINT>{0, 1, 2, 3}), NvxSortedRowOrder(4, {}, table));
  // Descending order must not reverse ties: all numbers are 5, so the rows stay 0 to 3. Sorting
  // ascending and then reversing the result would fail here.
  EXPECT_EQ((std::vector<UINT>{0, 1, 2, 3}), NvxSortedRowOrder(4, {{1, FALSE}}, table));
}

// Going from the highest row down keeps the remaining indexes valid, because deleting a row shifts
// only those after it. A repeated index would delete a second, unrelated row.
TEST(NvxListViewRowsTest, DeletionOrderIsDescendingWithoutRepeats) {
  const struct Case {
    std::vector<UINT> rows, order;
  } cases[] = {
      {{2, 7, 5}, {7, 5, 2}}, {{5, 5}, {5}}, {{}, {}}, {{0, 3, 0, 3, 1}, {3, 1, 0}},
  };
  for (Case c : cases) {
    NvxDeletionOrder(c.rows);
    EXPECT_EQ(c.order, c.rows);
  }
}

// With rows of 18 and a view of 200, a page moves 200 - 2 * 18 = 164, so two rows of the old page
// stay in view. Home and End ask for the extreme int values, and other keys give 0.
TEST(NvxListViewRowsTest, ScrollKeysMoveByRowsAndPages) {
  const struct Case {
    UINT key;
    int dy;
  } cases[] = {
      {VK_UP, -18}, {VK_DOWN, 18}, {VK_PRIOR, 36 - 200}, {VK_NEXT, 200 - 36}, {VK_HOME, INT_MIN}, {VK_END, INT_MAX}, {VK_SPACE, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.dy, NvxScrollKeyDistance(c.key, 18, 200)) << c.key;
}

// Rows laid out in columns of `perColumn` rows, each 50 x 20 (bounds already shrunk).
class GridGeometry : public INvxListBandGeometry {
 public:
  GridGeometry(int count, int perColumn) : count_(count), perColumn_(perColumn) {}
  int RowCount() const override { return count_; }
  BOOL RowBounds(int row, RECT& bounds) const override {
    if (row < 0 || row >= count_) return FALSE;
    // Rows fill a column downwards before the next one starts: with four per column, row 5 is at x
    // 50, y 20, and its bounds run from 52, 22 to 98, 38.
    const int x = (row / perColumn_) * 50, y = (row % perColumn_) * 20;
    bounds = RECT{x + 2, y + 2, x + 48, y + 18};
    return TRUE;
  }
  // Works on whole 50 x 20 cells, so a point in the gap between two shrunken bounds still hits a
  // row.
  int RowAt(POINT p) const override {
    if (p.x < 0 || p.y < 0 || p.y >= perColumn_ * 20) return -1;
    const int row = (p.x / 50) * perColumn_ + p.y / 20;
    return row < count_ ? row : -1;
  }
  int NextRow(int row, UINT flags) const override {
    int next = -1;
    if (flags == LVNI_BELOW) next = (row % perColumn_ == perColumn_ - 1) ? -1 : row + 1;
    if (flags == LVNI_TORIGHT) next = row + perColumn_;
    if (flags == LVNI_ALL) next = row + 1;
    return next < count_ ? next : -1;
  }
  int NearestRow(int start, POINT, UINT direction) const override {
    // A search that always answers the same rows: walks that trust it never end.
    if (direction == VK_NEXT) return 0;
    if (direction == VK_RIGHT) return start == 0 ? 1 : 0;
    return start;  // VK_DOWN finds the row it started from
  }

 private:
  int count_, perColumn_;
};

TEST(NvxListViewRowsTest, BandWalksEndAndTakeEachRowOnce) {
  const GridGeometry list(8, 4);
  // Band over rows 1, 2 and 5, 6 (second and third row of both columns).
  const RECT band{60, 25, 10, 55};
  EXPECT_EQ((std::vector<UINT>{1, 2}), NvxRowsUnderBandReport(list, RECT{10, 25, 40, 58}));
  // Row 2 ends at y = 58, so a band ending at 57 misses it, while row 1 counts although the band
  // starts at 25, below its top of 22.
  EXPECT_EQ((std::vector<UINT>{1}), NvxRowsUnderBandReport(list, RECT{10, 25, 40, 57}));
  // x = 49 lies in row 1's cell but past its bounds, which end at 48, so the walk finds nothing
  // there.
  EXPECT_TRUE(NvxRowsUnderBandReport(list, RECT{49, 25, 80, 55}).empty());
  const std::vector<UINT> listed = NvxRowsUnderBandList(list, band);
  // The band's left is greater than its right, as when dragging leftwards. Rows are expected in
  // the order the walk meets them, not sorted.
  EXPECT_EQ((std::vector<UINT>{1, 5, 6, 2}), listed);
  const std::vector<UINT> icons = NvxRowsUnderBandIcon(list, RECT{0, 0, 200, 200});
  // The band covers all eight rows, but NearestRow leads only between 0 and 1, so the walk must
  // notice rows it has already taken and stop.
  EXPECT_EQ((std::vector<UINT>{0, 1}), icons);
}

// One call updates both vectors: it returns the rows to deselect, last first, cuts the second
// argument down to the newly covered rows and leaves the first as the new selection. For a move
// from {1, 2} to {2, 3}, row 1 leaves, row 3 is selected and row 2 is untouched.
TEST(NvxListViewRowsTest, BandStepDeselectsWhatItLeftAndSelectsWhatIsNew) {
  const struct Case {
    const char* name;
    std::vector<UINT> selected, under, leaving, toSelect, selectedAfter;
  } cases[] = {
      {"first step", {}, {1, 2}, {}, {1, 2}, {1, 2}},
      {"band grows", {1, 2}, {1, 2, 3}, {}, {3}, {1, 2, 3}},
      {"band shrinks, last first", {1, 2, 3}, {1}, {3, 2}, {}, {1}},
      {"band moves", {1, 2}, {2, 3}, {1}, {3}, {2, 3}},
  };
  for (Case c : cases) {
    const std::vector<UINT> leaving = NvxBandSelectionStep(c.selected, c.under);
    EXPECT_EQ(c.leaving, leaving) << c.name;
    EXPECT_EQ(c.toSelect, c.under) << c.name;
    EXPECT_EQ(c.selectedAfter, c.selected) << c.name;
  }
}

}  // namespace
