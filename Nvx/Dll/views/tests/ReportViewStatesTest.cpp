// The report view's item states as a recording listener hears them: masks, order, the
// view as wParam, hidden items without state, disabling a selected item, swaps, removal.

#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"

namespace {

// Tests of selecting, checking, hiding, disabling, deleting and swapping items, and of the
// messages these changes send. Five items with keys 10 to 14 stand at real indices 0 to 4, so a
// key tells which record sits where. A listener window registers with a mask and writes down what
// it hears, and the derived view notes its own hooks beside it. States are kept with the real
// item, which is why they outlive hiding and sorting.
class ReportStatesTest : public ReportViewFixture {
 protected:
  void SetUp() override {
    ReportViewFixture::SetUp();
    AddColumns();
    Fill({10, 11, 12, 13, 14});
    view.SetSuppressAllNotifications(FALSE);
  }
};

TEST_F(ReportStatesTest, AListenerHearsOnlyItsKindsInOrderWithTheViewAsWParam) {
  ReportListener listener(view);
  // The select kind covers deselecting as well. Hiding, checking and deleting below happen on
  // purpose without being heard.
  view.AddItemNotification(listener.hwnd, CNvxReportView::NotifyItemSelect | CNvxReportView::NotifyItemSortOrder);
  ASSERT_TRUE(view.SelectRealItem(3, TRUE, TRUE, FALSE));
  ASSERT_TRUE(view.HideRealItem(1, TRUE, TRUE));
  view.ShowCheckboxes(TRUE);
  ASSERT_TRUE(view.CheckRealItem(2, TRUE, TRUE));
  ASSERT_TRUE(view.DeleteRealItem(4, TRUE));
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, FALSE}});
  // Replaces the selection: item 3 is deselected first, then 0 and 2 are selected, and the result
  // counts the two new ones.
  EXPECT_EQ(2u, view.SetRealItemSelection(std::vector<UINT>{0, 2}, TRUE));
  EXPECT_EQ((std::vector<std::string>{"SELECT 3", "SORT_ORDER 0", "DESELECT 3", "SELECT 0", "SELECT 2"}), listener.heard);
}

TEST_F(ReportStatesTest, EveryKindReachesAListenerOfTheWholeMask) {
  ReportListener listener(view);
  view.AddItemNotification(listener.hwnd, CNvxReportView::NotifyItemAll);
  view.ShowCheckboxes(TRUE);
  view.DisableRealItemsEnabled(TRUE);
  view.HideRealItem(1, TRUE, TRUE);
  view.HideRealItem(1, FALSE, TRUE);
  view.CheckRealItem(0, TRUE, TRUE);
  view.DisableRealItem(2, TRUE, TRUE);
  view.DeleteRealItem(3, TRUE);
  view.RefreshRealItem(0, TRUE);
  // The new item gets real index 5 although item 3 was deleted before, because deleted records
  // keep their index.
  view.AppendRealItem(new KeyItem(&view, 20), TRUE);
  view.CleanupRealItems(TRUE);
  EXPECT_EQ((std::vector<std::string>{"HIDE 1", "VIEW 1", "CHECK 0", "DISABLE 2", "DELETE 3", "REFRESH 0", "APPEND 5",
                                      "CLEANUP 0"}),
            listener.heard);
}

// Hiding takes the item out of the selected count and off the screen map, and it cannot be
// selected while hidden. Its selected and checked states are only masked, so showing it again
// restores both without a further call.
TEST_F(ReportStatesTest, HiddenItemsReportNoStateAndShowingBringsItBack) {
  view.ShowCheckboxes(TRUE);
  view.DisableRealItemsEnabled(TRUE);
  ASSERT_TRUE(view.SelectRealItem(1, TRUE, TRUE, FALSE));
  ASSERT_TRUE(view.CheckRealItem(1, TRUE, TRUE));
  ASSERT_TRUE(view.HideRealItem(1, TRUE, TRUE));
  EXPECT_FALSE(view.GetRealItemSelected(1));
  EXPECT_FALSE(view.GetRealItemChecked(1));
  EXPECT_EQ(0u, view.GetSelectedCount());
  EXPECT_EQ(static_cast<UINT>(-1), view.RealItemToScreen(1));
  EXPECT_FALSE(view.SelectRealItem(1, TRUE, TRUE, FALSE));
  ASSERT_TRUE(view.HideRealItem(1, FALSE, TRUE));
  EXPECT_TRUE(view.GetRealItemSelected(1));
  EXPECT_TRUE(view.GetRealItemChecked(1));
  EXPECT_EQ(1u, view.RealItemToScreen(1)) << "shown again at its place in real order";
}

TEST_F(ReportStatesTest, DisablingASelectedItemDeselectsItFirst) {
  // The refusal leaves the item as it was; the same call succeeds once disabling has been enabled.
  EXPECT_FALSE(view.DisableRealItem(2, TRUE, TRUE)) << "off until disabling is enabled";
  view.DisableRealItemsEnabled(TRUE);
  ReportListener listener(view);
  view.AddItemNotification(listener.hwnd, CNvxReportView::NotifyItemSelect | CNvxReportView::NotifyItemDisable);
  ASSERT_TRUE(view.SelectRealItem(2, TRUE, TRUE, FALSE));
  ASSERT_TRUE(view.DisableRealItem(2, TRUE, TRUE));
  EXPECT_FALSE(view.GetRealItemSelected(2));
  EXPECT_TRUE(view.GetRealItemDisabled(2));
  // The deselection that comes with disabling is silent: neither the listener nor the view's hook
  // gets a deselect entry.
  EXPECT_EQ((std::vector<std::string>{"SELECT 2", "DISABLE 2"}), listener.heard);
  EXPECT_EQ((std::vector<std::string>{"select 2", "disable 2"}), view.hooks);
  // Five items less the disabled one give 4.
  EXPECT_EQ(4u, view.SelectAllItems(TRUE, TRUE, FALSE)) << "a disabled item is left out";
  EXPECT_FALSE(view.GetRealItemSelected(2));
}

// Two blocks of count items change places. 0-1 and 2-3 touch and are refused in either order, and
// so is the block 3-4, which ends at the last of five items. Single items 0 and 2 have item 1
// between them and may swap; an item cannot swap with itself.
TEST_F(ReportStatesTest, SwapsRefuseTouchingBlocksAndABlockEndingAtTheLastItem) {
  const struct {
    UINT first1, first2, count;
    BOOL ok;
  } cases[] = {{0, 2, 2, FALSE}, {2, 0, 2, FALSE}, {0, 3, 2, FALSE}, {0, 2, 1, TRUE}, {0, 3, 1, TRUE}, {1, 1, 1, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(c.ok, view.SwapRealItems(c.first1, c.first2, c.count, TRUE)) << c.first1 << "," << c.first2 << "," << c.count;
  // Applied: (0,2,1) then (0,3,1): 10 11 12 13 14 -> 12 11 10 13 14 -> 13 11 10 12 14.
  std::vector<int> real;
  // Read by real index and not by screen row, since a swap moves the records themselves.
  for (UINT r = 0; r < view.GetRealItemCount(); ++r) real.push_back(static_cast<KeyItem*>(view.GetRealItem(r))->key);
  EXPECT_EQ((std::vector<int>{13, 11, 10, 12, 14}), real);
}

TEST_F(ReportStatesTest, TheWholeMaskRemovesAListenerAndPartOfItKeepsIt) {
  ReportListener listener(view);
  view.AddItemNotification(listener.hwnd, CNvxReportView::NotifyItemSelect | CNvxReportView::NotifyItemHide);
  // Takes away one kind and leaves the other, so the selection below is heard and the hiding is
  // not.
  view.RemoveItemNotification(listener.hwnd, CNvxReportView::NotifyItemHide);
  view.SelectRealItem(0, TRUE, TRUE, FALSE);
  view.HideRealItem(4, TRUE, TRUE);
  EXPECT_EQ((std::vector<std::string>{"SELECT 0"}), listener.heard);
  // Registering the same window again adds hiding to its mask; the whole mask then removes the
  // window, and the count stays at 1.
  view.AddItemNotification(listener.hwnd, CNvxReportView::NotifyItemHide);
  view.RemoveItemNotification(listener.hwnd, CNvxReportView::NotifyItemAll);
  view.SelectRealItem(1, TRUE, TRUE, FALSE);
  view.HideRealItem(3, TRUE, TRUE);
  EXPECT_EQ(1u, listener.heard.size());
}

// Real indices 1 and 3 stay occupied by deleted records, so the real count remains 5 while the
// screen shows 3 rows. Item 4 moves up to screen row 2, behind items 0 and 2, and a deleted item
// cannot be shown again.
TEST_F(ReportStatesTest, DeletingKeepsEveryOtherRealIndex) {
  std::vector<UINT> doomed{1, 3};
  EXPECT_EQ(2u, view.DeleteRealItems(doomed, TRUE));
  EXPECT_EQ(5u, view.GetRealItemCount());
  EXPECT_EQ(3u, view.GetScreenItemCount());
  EXPECT_EQ(2u, view.RealItemToScreen(4));
  EXPECT_EQ(static_cast<UINT>(-1), view.RealItemToScreen(3));
  EXPECT_FALSE(view.HideRealItem(3, FALSE, TRUE));
}

TEST_F(ReportStatesTest, HidingAndShowingAllKeepsTheSortedOrder) {
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, FALSE}});
  // Descending by key gives the real indices 4, 3, 2, 1, 0, which differs from real order. A plain
  // refill in real order would therefore be noticed at the end.
  const std::vector<UINT> before = view.ScreenItems();
  EXPECT_EQ(5u, view.HideAllItems(TRUE, TRUE));
  EXPECT_EQ(0u, view.GetScreenItemCount());
  EXPECT_EQ(5u, view.HideAllItems(FALSE, TRUE));
  EXPECT_EQ(before, view.ScreenItems());
}

}  // namespace
