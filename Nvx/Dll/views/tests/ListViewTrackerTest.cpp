// The list view's rubber band: through the list control's mouse (Ctrl keeps the old
// selection, disabled rows stay off, a press without a band clears), the walks of every view
// style, and scrolling on manual ticks with the start corner on its row.

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/tests/ListViewTestSupport.h"
#include "Nvx/Dll/views/NvxListViewTracker.h"
#include "platform/process/Clock.h"
#include "platform/ui/winapi/InputState.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

class TrackerFixture : public ::testing::Test {
 protected:
  void fill(UINT rows) {
    platform::ui::releaseAllKeys();
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 220}, nullptr, 1));
    view.resize(300, 220);
    view.show();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    for (UINT row = 0; row < rows; ++row) view.InsertItem(row, "P" + std::to_string(row), 0, kNone);
    QApplication::processEvents();
  }
  QPoint middle(int row) {
    RECT bounds{};
    EXPECT_TRUE(view.GetListCtrl().GetSubItemRect(row, 0, LVIR_BOUNDS, bounds));
    return QPoint(40, (bounds.top + bounds.bottom) / 2);
  }
  // The middle of a row's bounds in the style shown.
  QPoint centre(int row) {
    RECT bounds{};
    EXPECT_TRUE(view.GetListCtrl().GetSubItemRect(row, 0, LVIR_BOUNDS, bounds));
    return QPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  }
  QWidget* viewport() { return view.GetListCtrl().treeView()->viewport(); }
  std::set<UINT> selected() const { return SelectedRows(view); }

  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  CNvxListView view;
};

TEST_F(TrackerFixture, TheBandSelectsThroughTheViewWithItsKeys) {
  fill(5);
  const QPoint background(40, middle(4).y() + 40);
  LVHITTESTINFO hit;
  hit.pt = POINT{background.x(), background.y()};
  ASSERT_EQ(-1, view.GetListCtrl().SubItemHitTest(&hit));
  const struct {
    const char* name;
    Qt::KeyboardModifiers keys;
    std::set<UINT> disabled;
    std::set<UINT> after;
  } cases[] = {
      {"plain: the old selection goes", {}, {}, {2, 3, 4}},
      {"Ctrl: the old selection stays", Qt::ControlModifier, {}, {0, 2, 3, 4}},
      {"Shift: the old selection stays", Qt::ShiftModifier, {}, {0, 2, 3, 4}},
      {"disabled rows stay off", {}, {3}, {2, 4}},
  };
  for (const auto& c : cases) {
    view.SelectAllItems(FALSE, FALSE, TRUE);
    for (UINT row = 0; row < 5; ++row) view.SetItemDisabled(row, c.disabled.count(row) ? TRUE : FALSE);
    view.SelectItem(0, TRUE, FALSE, FALSE);
    QTest::mousePress(viewport(), Qt::LeftButton, c.keys, background);
    EXPECT_TRUE(NvxHasClockTimer(view.GetListCtrl().m_hWnd, CNvxListViewListCtrl::kTrackerTimer)) << c.name;
    const QPoint corner = middle(2) + QPoint(30, 0);
    QTest::mouseMove(viewport(), corner);
    QTest::mouseRelease(viewport(), Qt::LeftButton, c.keys, corner);
    EXPECT_EQ(c.after, selected()) << c.name;
    EXPECT_FALSE(NvxHasClockTimer(view.GetListCtrl().m_hWnd, CNvxListViewListCtrl::kTrackerTimer)) << c.name;
  }
  // A press on the background without a band clears the selection.
  view.SelectItem(1, TRUE, FALSE, FALSE);
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, background);
  EXPECT_TRUE(selected().empty());
}

TEST_F(TrackerFixture, EveryStyleWalkEnds) {
  fill(8);
  // The report takes the row the band's lower edge cuts only near its bottom; the other
  // styles take every row whose bounds (less 2 pixels a side) meet the band.
  const struct {
    DWORD style;
    bool meeting;
    std::set<UINT> under;
  } cases[] = {{LVS_REPORT, false, {2, 3}}, {LVS_LIST, true, {}}, {LVS_ICON, true, {}}, {LVS_SMALLICON, true, {}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(view.SetViewType(c.style));
    view.SelectAllItems(FALSE, FALSE, TRUE);
    CNvxListViewTracker tracker;
    tracker.Initialize(&view, FALSE, FALSE);
    const QPoint from = centre(2) - QPoint(3, 3), to = centre(4) + QPoint(3, 3);
    tracker.Begin(POINT{from.x(), from.y()});
    tracker.Track(POINT{to.x(), to.y()});
    std::set<UINT> expected = c.under;
    if (c.meeting) {
      const RECT band{std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()),
                      std::max(from.y(), to.y())};
      for (UINT row = 0; row < 8; ++row) {
        RECT b{};
        ASSERT_TRUE(view.GetListCtrl().GetSubItemRect(static_cast<int>(row), 0, LVIR_BOUNDS, b));
        if (std::max(b.left + 2, band.left) < std::min(b.right - 2, band.right) &&
            std::max(b.top + 2, band.top) < std::min(b.bottom - 2, band.bottom))
          expected.insert(row);
      }
      EXPECT_TRUE(expected.count(2) && expected.count(4)) << c.style;
    }
    EXPECT_EQ(expected, selected()) << c.style;
    tracker.Finish();
    EXPECT_EQ(expected, selected()) << c.style;
  }
}

TEST_F(TrackerFixture, ABandAboveTheTopScrollsToTheFirstRowOnTicks) {
  fill(40);
  CNvxListViewListCtrl& list = view.GetListCtrl();
  const int height = list.GetRowHeight();
  ASSERT_GT(height, 0);
  list.Scroll(0, 5 * height);
  ASSERT_EQ(5 * height, list.GetScrollPos(1));
  CNvxListViewTracker tracker;
  tracker.Initialize(&view, FALSE, FALSE);
  tracker.Begin(POINT{middle(8).x(), middle(8).y()});
  tracker.Track(POINT{60, -30});
  EXPECT_EQ(0, tracker.Band().bottom);  // held at the top of the item area
  for (int tick = 1; tick <= 8; ++tick) {
    tracker.CheckScrolling();
    EXPECT_EQ(std::max(5 - tick, 0) * height, list.GetScrollPos(1)) << tick;
    LVHITTESTINFO hit;
    hit.pt = POINT{tracker.Band().left, tracker.Band().top};
    EXPECT_EQ(8, list.SubItemHitTest(&hit)) << tick;
  }
  std::set<UINT> rows;
  for (UINT row = 0; row < 8; ++row) rows.insert(row);  // row 8 is cut by the band's lower edge
  EXPECT_EQ(rows, selected());
  tracker.Finish();
}

}  // namespace
