// The report view's model: real and screen maps, sorting with its tie-break, appending
// into a sorted view, held texts, cells out of sight (and copied), refills at the same scroll position,
// the records' comparisons.

#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <climits>
#include <string>

namespace {

// Tests that drive a report view without a user: columns and KeyItem records go in through the
// fixture, and the results are read back as keys in screen order, as cell texts or as index maps.
// Real indices follow the order of adding and stay fixed, while screen indices change with
// sorting, hiding and deleting. The counter handed to the items shows when the view asks for a
// text and when it answers from what it holds. The last two tests need no view and work on the
// record class alone.
constexpr UINT kNone = static_cast<UINT>(-1);

// With B hidden and D deleted, A, C and E stand at screen columns 0, 1 and 2. With TRUE as second
// argument, a column out of view maps to the place it would take: B gives 1, the place C has now,
// and D gives 2, the place of E. An index past the last column gives kNone either way.
TEST_F(ReportViewFixture, RealColumnsMapToScreenPastHiddenAndDeletedOnes) {
  view.SerializeColWidthAndHidden(FALSE);
  const std::vector<CString> labels{"A", "B", "C", "D", "E"};
  ASSERT_TRUE(view.AddRealCols(labels));
  ASSERT_TRUE(view.HideRealCol(1, TRUE, TRUE));
  ASSERT_TRUE(view.DeleteRealCol(3, TRUE));
  const struct {
    UINT real;
    UINT shown;
    UINT evenIfHidden;
  } cases[] = {{0, 0, 0}, {1, kNone, 1}, {2, 1, 1}, {3, kNone, 2}, {4, 2, 2}, {5, kNone, kNone}, {kNone, kNone, kNone}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.shown, view.RealColToScreen(c.real, FALSE)) << c.real;
    EXPECT_EQ(c.evenIfHidden, view.RealColToScreen(c.real, TRUE)) << c.real;
  }
  EXPECT_EQ((std::vector<UINT>{0, 2, 4}), view.ScreenCols());
  EXPECT_EQ(3, view.GetListCtrl().GetColumnCount());
  EXPECT_EQ(kNone, view.ScreenColToReal(kNone));
  EXPECT_FALSE(view.HideRealCol(0, TRUE, TRUE)) << "screen column 0 stays";
  EXPECT_FALSE(view.HideRealCol(3, FALSE, TRUE)) << "a deleted column never comes back";
}

// The real index breaks ties and follows the sort direction, so the descending order is the exact
// mirror of the ascending one. Keys 9, 3, 6 have real indices 0, 2, 4 and come out as 6, 3, 9 when
// descending.
TEST_F(ReportViewFixture, TiesGoByRealIndexInTheFirstKeysDirection) {
  AddColumns();
  // Column 2 compares key % 3: keys 3, 6, 9 tie, 1, 4, 7 tie.
  Fill({9, 4, 3, 7, 6, 1});
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{2, TRUE}});
  EXPECT_EQ((std::vector<int>{9, 3, 6, 4, 7, 1}), ScreenKeys());
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{2, FALSE}});
  EXPECT_EQ((std::vector<int>{1, 7, 4, 6, 3, 9}), ScreenKeys());
  // Appended items land where a sort would put them, also among equal ones.
  view.AppendRealItem(new KeyItem(&view, 12, nullptr), TRUE);
  // Key 10 gets real index 7 and ties with 4, 7 and 1 (remainder 1). Descending puts the highest
  // real index first, so it lands at the very top, just as 12 landed in front of 6.
  view.AppendRealItem(new KeyItem(&view, 10, nullptr), TRUE);
  EXPECT_EQ((std::vector<int>{10, 1, 7, 4, 12, 6, 3, 9}), ScreenKeys());
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{2, TRUE}});
  EXPECT_EQ((std::vector<int>{9, 3, 6, 12, 4, 7, 1, 10}), ScreenKeys());
  // Key 0 has remainder 0 and real index 8, so ascending it goes behind 12, the last of its group,
  // and not to the end of the list.
  view.AppendRealItem(new KeyItem(&view, 0, nullptr), TRUE);
  EXPECT_EQ((std::vector<int>{9, 3, 6, 12, 0, 4, 7, 1, 10}), ScreenKeys());
}

TEST_F(ReportViewFixture, FourKeysChangeNothingAndUnsortedIsRealOrder) {
  AddColumns();
  Fill({5, 2, 8});
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}});
  ASSERT_EQ((std::vector<int>{2, 5, 8}), ScreenKeys());
  // A list of four keys is refused as a whole: neither the rows nor the state that GetSortState
  // returns move away from the earlier single key.
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, FALSE}, {0, TRUE}, {2, TRUE}, {0, FALSE}});
  EXPECT_EQ((std::vector<int>{2, 5, 8}), ScreenKeys());
  std::vector<CNvxReportView::SORT_STATE_REALCOL> state;
  view.GetSortState(state);
  EXPECT_EQ((std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}}), state);
  // An empty key list is accepted, unlike the four keys, and takes the rows back to the order in
  // which they were added.
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{});
  EXPECT_EQ((std::vector<int>{5, 2, 8}), ScreenKeys());
}

// A second click on the same column flips the direction, and a click on another column starts
// ascending again. KeyItem compares column 0 by the number and not by its "n" text, so both
// columns give the same order here.
TEST_F(ReportViewFixture, AHeaderClickSortsAscendingThenFlips) {
  AddColumns();
  Fill({5, 2, 8});
  view.OnHeaderClick(1u, 1u);
  EXPECT_EQ((std::vector<int>{2, 5, 8}), ScreenKeys());
  view.OnHeaderClick(1u, 1u);
  EXPECT_EQ((std::vector<int>{8, 5, 2}), ScreenKeys());
  view.OnHeaderClick(0u, 0u);
  EXPECT_EQ((std::vector<int>{2, 5, 8}), ScreenKeys());
}

TEST_F(ReportViewFixture, AHeldColumnIsAskedOnceUntilRefreshed) {
  AddColumns();
  // Holding has to be chosen while the view has no items; the same call after Fill is refused
  // below.
  ASSERT_TRUE(view.SetRealColHoldItemText(1, TRUE));
  int asked = 0;
  Fill({4, -1}, &asked);
  EXPECT_FALSE(view.SetRealColHoldItemText(2, TRUE)) << "only before the items";
  EXPECT_EQ(CString("4"), Cell(0, 1));
  EXPECT_EQ(CString("4"), Cell(0, 1));
  EXPECT_EQ(1, asked);
  EXPECT_EQ(CString("-"), Cell(1, 1)) << "a refused text shows as -";
  // The refusal is held like a text: the second read of this cell leaves the count at 2.
  EXPECT_EQ(CString("-"), Cell(1, 1));
  EXPECT_EQ(2, asked);
  // The key changes behind the view's back, so the held "4" stays until RefreshRealItem drops it
  // and the next read asks for the third time. The cast holds because Fill adds KeyItem objects
  // and nothing else.
  static_cast<KeyItem*>(view.GetRealItem(0))->key = 7;
  EXPECT_EQ(CString("4"), Cell(0, 1));
  view.RefreshRealItem(0, TRUE);
  EXPECT_EQ(CString("7"), Cell(0, 1));
  EXPECT_EQ(3, asked);
  Cell(0, 0);
  Cell(0, 0);
  EXPECT_EQ(5, asked) << "a column that holds nothing asks every time";
}

TEST_F(ReportViewFixture, AColumnOutOfSightIsEmptyOnScreenButNotWhileSaving) {
  view.SerializeColWidthAndHidden(FALSE);
  const std::vector<CString> labels{"Name", "Key", "Tag"};
  // In a 400 pixel wide window the first column takes 0 to 300, the second starts at 300 and is
  // partly in sight, and the third starts at 600, out of sight.
  const std::vector<UINT> widths{300, 300, 300};
  ASSERT_TRUE(view.AddRealCols(labels, nullptr, &widths));
  int asked = 0;
  Fill({3}, &asked);
  EXPECT_EQ(CString("n3"), Cell(0, 0));
  EXPECT_EQ(CString(""), Cell(0, 2));
  EXPECT_EQ(1, asked) << "the item is not asked for a column out of sight";
  // While saving, the text has to be complete whatever the scroll position, so the same cell now
  // answers; switching saving off brings the empty answer back.
  view.SetSaving(TRUE);
  EXPECT_EQ(CString("t3"), Cell(0, 2));
  view.SetSaving(FALSE);
  EXPECT_EQ(CString(""), Cell(0, 2));

  // A copy takes every cell of the row, in sight or not.
  ASSERT_TRUE(view.SelectRealItem(0, TRUE, FALSE, FALSE));
  view.OnCmdEditCopy();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  // Position 0 means that the copied text starts with the row's first cell. The next check finds
  // the third cell, out of sight, right before the line end.
  EXPECT_EQ(0u, copied.find("n3\t")) << copied;
  EXPECT_NE(std::string::npos, copied.find("\tt3\r\n")) << copied;
}

TEST_F(ReportViewFixture, ARefillLandsAtTheSameScrollPosition) {
  AddColumns();
  ASSERT_EQ(3, view.AutoRestore());
  // Far more rows than a 300 pixel high window can show, so that there is something to scroll.
  std::vector<int> keys(300);
  for (int i = 0; i < 300; ++i) keys[i] = i;
  Fill(keys);
  view.GetListCtrl().Scroll(0, 1000);
  const int before = view.GetListCtrl().GetScrollPos(1);
  // Without a real offset, the comparison after the refill would set 0 against 0 and prove
  // nothing.
  ASSERT_GT(before, 0);
  view.CleanupRealItems(TRUE);
  EXPECT_EQ(0u, view.GetRealItemCount());
  Fill(keys);
  EXPECT_EQ(before, view.GetListCtrl().GetScrollPos(1));
  view.CleanupRealItems(TRUE);
  // The same cleanup and refill with 0 set beforehand loses the position, which shows that the
  // setting keeps it and not the list control itself.
  view.AutoRestore(0);
  Fill(keys);
  EXPECT_EQ(0, view.GetListCtrl().GetScrollPos(1)) << "without keeping, a refill starts at the top";
}

// A comparison by subtraction would fail at the ends of the range: INT_MIN - 1 wraps to a positive
// number and INT_MAX - INT_MIN to -1. The table keeps its values as long long and casts them for
// the int and the long overload.
TEST(ReportViewCompareTest, IntegersCompareByValueNotByAWrappingDifference) {
  const struct {
    long long a, b;
    int sign;
  } ints[] = {{INT_MIN, 1, -1}, {1, INT_MIN, 1}, {-1, 1, -1}, {INT_MAX, INT_MIN, 1}, {5, 5, 0}, {0, -1, 1}};
  // Reduces a result to -1, 0 or 1, since a comparison promises a sign and no particular size.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : ints) {
    EXPECT_EQ(c.sign, sign(CNvxReportViewItem::Compare(static_cast<int>(c.a), static_cast<int>(c.b)))) << c.a << " " << c.b;
    EXPECT_EQ(c.sign, sign(CNvxReportViewItem::Compare(static_cast<long>(c.a), static_cast<long>(c.b)))) << c.a << " " << c.b;
  }
  // Values with the top bit set must stay large: read as a signed int, 0xFFFFFFFF would be -1 and
  // sort below 0.
  const struct {
    UINT a, b;
    int sign;
  } uints[] = {{0x80000000u, 1u, 1}, {1u, 0x80000000u, -1}, {0xFFFFFFFFu, 0u, 1}, {7u, 7u, 0}};
  for (const auto& c : uints) EXPECT_EQ(c.sign, sign(CNvxReportViewItem::Compare(c.a, c.b))) << c.a << " " << c.b;
  const DWORD big = 0x80000000u, small = 1u;
  EXPECT_GT(CNvxReportViewItem::Compare(big, small), 0);
}

// Hiding masks the checked and selected states without clearing them, so showing the item brings
// them back. Disabling is different: it clears the selection for good. The item works with a null
// view here.
TEST(ReportViewRecordTest, HiddenOrDeletedItemsReportNoStateAndGetItBack) {
  CNvxReportViewItem item(nullptr, FALSE, TRUE, TRUE, FALSE);
  EXPECT_TRUE(item.IsChecked());
  EXPECT_TRUE(item.IsSelected());
  ASSERT_TRUE(item.HideItem(TRUE, TRUE));
  EXPECT_FALSE(item.IsChecked());
  EXPECT_FALSE(item.IsSelected());
  ASSERT_TRUE(item.HideItem(FALSE, TRUE));
  EXPECT_TRUE(item.IsSelected());
  item.DisableItem(TRUE, TRUE);
  EXPECT_FALSE(item.IsSelected()) << "disabling deselects first";
  item.SelectItem(TRUE, TRUE);
  EXPECT_FALSE(item.IsSelected()) << "a disabled item cannot be selected";
  ASSERT_TRUE(item.DeleteItem(TRUE));
  // Deletion is final for the record: it can no longer be hidden, and it stops reporting the
  // disabled state it had a moment ago.
  EXPECT_FALSE(item.HideItem(TRUE, TRUE));
  EXPECT_FALSE(item.IsDisabled());
}

}  // namespace
