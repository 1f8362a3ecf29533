// The list view's styles on the screen (offscreen): the icon, small-icon and list styles on
// the icon view over the report's model (next row by direction on the real rectangles,
// clicks and keys through the list control's own logic, the band over real geometry), the
// scroll bars' actions reported to the view, the "always" / "never" scroll bars, the header's
// list-box messages, a changed column repainting list and header at once, and the pointer
// leaving the list.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewTracker.h"
#include "Nvx/Dll/views/tests/ListViewTestSupport.h"
#include "platform/process/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A recording view counts scroll notifications and logs the pointer and header list-box hooks. The
// tests drive it with style changes, synthetic mouse, key and wheel events, and sent messages.
// fill() creates, shows and fills the view and then runs pending events, so it comes before
// anything that reads rectangles or scroll ranges. Clicks and neighbour checks rely on the row
// rectangles of the style on show, which lets them follow the real layout. The list control
// switches between a report view and an icon view that share one model.
constexpr UINT kNone = static_cast<UINT>(-1);

// The overrides record the call and do not pass it on to the base class. Pointer and list-box
// events share one log, so a test can compare their order as well as their arguments.
class StyleView : public CNvxListView {
 public:
  int scrolledHorz = 0;
  int scrolledVert = 0;
  std::vector<std::string> log;
  // How many strings the initialize hook adds to the list box; at 0 the box stays empty.
  int entries = 0;
  void OnScrolledHorz() override { ++scrolledHorz; }
  void OnScrolledVert() override { ++scrolledVert; }
  void OnListCtrlMouseEnter(UINT, CPoint) override { log.push_back("enter"); }
  void OnListCtrlMouseLeave(CPoint) override { log.push_back("leave"); }

 protected:
  void OnHdrListBoxInitialize(CNvxHeaderCtrl::CNvxHeaderCtrlListBox* box, UINT value) override {
    // A null box is logged as "none", so a message that lost its pointer shows in the log instead
    // of ending the test run.
    if (box)
      for (int n = 0; n < entries; ++n) box->AddString(n, "Wert " + std::to_string(n));
    log.push_back(std::string("initialize ") + (box ? "box " : "none ") + std::to_string(value));
  }
  void OnHdrListBoxCanceled(CNvxHeaderCtrl::CNvxHeaderCtrlListBox* box, UINT value) override {
    log.push_back(std::string("canceled ") + (box ? "box " : "none ") + std::to_string(value));
  }
  void OnHdrListBoxItemSelected(CNvxHeaderCtrl::CNvxHeaderCtrlListBox* box, UINT column, UINT value) override {
    // The cast makes an unsigned column of all ones print as -1, the value for no open column.
    log.push_back(std::string("selected ") + (box ? "box " : "none ") + std::to_string(static_cast<int>(column)) + " " +
                  std::to_string(value));
  }
};

class ListViewStylesTest : public ::testing::Test {
 protected:
  // Key state is global and could come from an earlier test, so it is released here and again in
  // TearDown.
  void fill(UINT rows, int width = 300, int height = 220) {
    platform::ui::releaseAllKeys();
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 1));
    view.resize(width, height);
    view.show();
    list().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list().InsertColumn(1, "Code", LVCFMT_LEFT, 80);
    for (UINT row = 0; row < rows; ++row) view.InsertItem(row, "P" + std::to_string(row), 0, kNone);
    view.ScrollWithoutSelchange(FALSE);
    // Showing and layout are finished by events; until these have run, rectangles and scroll
    // ranges may be out of date.
    QApplication::processEvents();
  }
  void TearDown() override { platform::ui::releaseAllKeys(); }
  CNvxListViewListCtrl& list() { return view.GetListCtrl(); }
  RECT bounds(int row) {
    // Zeroed first, so a failed call gives an empty rectangle and not leftover memory.
    RECT r{};
    EXPECT_TRUE(list().GetSubItemRect(row, 0, LVIR_BOUNDS, r)) << row;
    return r;
  }
  QPoint middle(int row) {
    const RECT r = bounds(row);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The rows whose bounds, less 2 pixels on every side, meet the band.
  std::set<UINT> meeting(const RECT& band) {
    std::set<UINT> rows;
    for (UINT row = 0; row < view.GetItemCount(); ++row) {
      RECT r = bounds(static_cast<int>(row));
      // The comparison is strict, so edges that merely touch do not meet. A row from 10 to 50
      // shrinks to 12 to 48: a band ending at 12 misses it, and one ending at 13 takes it.
      r.left += 2, r.top += 2, r.right -= 2, r.bottom -= 2;
      if (r.left < band.right && band.left < r.right && r.top < band.bottom && band.top < r.bottom) rows.insert(row);
    }
    return rows;
  }

  // scoped refers to clock, so clock must be declared before it. The view comes last and is
  // destroyed while the manual clock is still in place.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  StyleView view;
};

TEST_F(ListViewStylesTest, EachStyleShowsItsOwnViewOverTheOneModel) {
  fill(8);
  QTreeView* report = list().treeView();
  QListView* icons = list().IconView();
  ASSERT_NE(nullptr, icons);
  // With one model for both views, a change of style moves no rows.
  EXPECT_EQ(report->model(), icons->model());
  const struct {
    DWORD style;
    bool iconsShown;
    QListView::ViewMode mode;
    QListView::Flow flow;
  } cases[] = {
      {LVS_ICON, true, QListView::IconMode, QListView::LeftToRight},
      {LVS_SMALLICON, true, QListView::ListMode, QListView::LeftToRight},
      {LVS_LIST, true, QListView::ListMode, QListView::TopToBottom},
      {LVS_REPORT, false, QListView::ListMode, QListView::TopToBottom},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(view.SetViewType(c.style)) << c.style;
    EXPECT_EQ(c.style, view.GetViewType());
    EXPECT_EQ(c.iconsShown, icons->isVisible()) << c.style;
    EXPECT_EQ(!c.iconsShown, report->header()->isVisible()) << c.style;
    EXPECT_EQ(c.iconsShown ? static_cast<QAbstractItemView*>(icons) : report, list().ShownView()) << c.style;
    if (!c.iconsShown) continue;
    EXPECT_EQ(c.mode, icons->viewMode()) << c.style;
    EXPECT_EQ(c.flow, icons->flow()) << c.style;
    // The icon view covers the report's item area: both share the control's client points.
    EXPECT_EQ(report->viewport()->mapToGlobal(QPoint(0, 0)), icons->viewport()->mapToGlobal(QPoint(0, 0))) << c.style;
  }
  // The four styles have the values 0 to 3. 4 is refused, and the style set last stays in force.
  EXPECT_FALSE(view.SetViewType(4));
  EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), view.GetViewType());
}

TEST_F(ListViewStylesTest, NextRowByDirectionFollowsTheIconGrid) {
  fill(8);
  ASSERT_TRUE(view.SetViewType(LVS_ICON));
  // Three icons a line: 0 1 2 / 3 4 5 / 6 7.
  ASSERT_EQ(bounds(0).top, bounds(2).top);
  // Together with the checks around it, this pins the grid of three a line that the table relies
  // on. Another view width or icon size would fail here first and not in the table.
  ASSERT_LT(bounds(2).top, bounds(3).top);
  ASSERT_EQ(bounds(0).left, bounds(3).left);
  // -1 means no neighbour in that direction. The search does not wrap: right of 2 is nothing, not
  // 3. It does not slide sideways either: below 5 is nothing, because the last line ends with 7
  // under 4.
  const struct {
    int row;
    UINT direction;
    int next;
  } cases[] = {
      {0, LVNI_TORIGHT, 1}, {1, LVNI_TORIGHT, 2}, {2, LVNI_TORIGHT, -1}, {4, LVNI_TOLEFT, 3}, {3, LVNI_TOLEFT, -1},
      {1, LVNI_BELOW, 4},   {4, LVNI_BELOW, 7},   {5, LVNI_BELOW, -1},   {7, LVNI_ABOVE, 4}, {2, LVNI_ABOVE, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.next, list().GetNextItem(c.row, c.direction)) << c.row << " " << c.direction;
  // The report: one column of rows.
  ASSERT_TRUE(view.SetViewType(LVS_REPORT));
  EXPECT_EQ(1, list().GetNextItem(0, LVNI_BELOW));
  EXPECT_EQ(-1, list().GetNextItem(0, LVNI_TORIGHT));
  EXPECT_EQ(3, list().GetNextItem(4, LVNI_ABOVE));
}

TEST_F(ListViewStylesTest, TheListStyleRunsInColumnsAndTheArrowKeysCrossThem) {
  fill(40);
  ASSERT_TRUE(view.SetViewType(LVS_LIST));
  // The number of rows in a column depends on font and view height, so it is counted: rows belong
  // to the first column as long as they share row 0's left edge.
  int perColumn = 0;
  while (perColumn < 40 && bounds(perColumn).left == bounds(0).left) ++perColumn;
  ASSERT_GT(perColumn, 1);
  // Fewer than 40 means there is a second column, which the steps to the right need.
  ASSERT_LT(perColumn, 40);
  EXPECT_EQ(1, list().GetNextItem(0, LVNI_BELOW));
  // The last row of a column has nothing below it, although the next index continues at the top of
  // the next column.
  EXPECT_EQ(-1, list().GetNextItem(perColumn - 1, LVNI_BELOW));
  EXPECT_EQ(perColumn, list().GetNextItem(0, LVNI_TORIGHT));
  EXPECT_EQ(1, list().GetNextItem(perColumn + 1, LVNI_TOLEFT));
  // Keys go to the report's view, which keeps the focus; the walk uses the shown rows.
  view.FocusItem(1, TRUE);
  QTest::keyClick(list().treeView(), Qt::Key_Right);
  // A step to the right adds one column's worth of rows: with 9 in a column, focus goes from 1 to
  // 10. The selection moves with the focus.
  EXPECT_EQ(static_cast<UINT>(perColumn + 1), view.GetFocusedItem());
  EXPECT_EQ((std::set<UINT>{static_cast<UINT>(perColumn + 1)}), SelectedRows(view));
  QTest::keyClick(list().treeView(), Qt::Key_Left);
  EXPECT_EQ(1u, view.GetFocusedItem());
  // Page Down stays in the column: it stops on the column's last row.
  QTest::keyClick(list().treeView(), Qt::Key_PageDown);
  EXPECT_EQ(static_cast<UINT>(perColumn - 1), view.GetFocusedItem());
}

TEST_F(ListViewStylesTest, AnEmptyListAnswersNoRowInEveryStyle) {
  fill(0);
  const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  for (DWORD style : styles) {
    ASSERT_TRUE(view.SetViewType(style));
    EXPECT_EQ(-1, list().GetNextItem(0, LVNI_BELOW)) << style;
    // A start row of -1 must be taken as well as row 0, which does not exist here either; both
    // answer -1.
    EXPECT_EQ(-1, list().GetNextItem(-1, LVNI_TORIGHT)) << style;
    EXPECT_EQ(-1, list().FindNearestItem(-1, POINT{0, 0}, VK_NEXT)) << style;
    RECT r{};
    EXPECT_FALSE(list().GetSubItemRect(0, 0, LVIR_BOUNDS, r)) << style;
    EXPECT_EQ(0, list().GetCountPerPage()) << style;
    QTest::keyClick(list().treeView(), Qt::Key_Down);
    QTest::keyClick(list().treeView(), Qt::Key_PageDown);
    EXPECT_EQ(kNone, view.GetFocusedItem()) << style;
    // A whole band selection is run over no rows. Its end point lies outside the 300 by 220 view,
    // so the scroll check also has to cope with an empty list.
    CNvxListViewTracker tracker;
    tracker.Initialize(&view, FALSE, FALSE);
    tracker.Begin(POINT{10, 10});
    tracker.Track(POINT{400, 400});
    tracker.CheckScrolling();
    tracker.Finish();
    EXPECT_TRUE(SelectedRows(view).empty()) << style;
  }
}

TEST_F(ListViewStylesTest, ClicksOnIconsGoThroughTheListControl) {
  fill(8);
  ASSERT_TRUE(view.SetViewType(LVS_ICON));
  QWidget* icons = list().IconView()->viewport();
  LVHITTESTINFO hit;
  hit.pt = POINT{middle(4).x(), middle(4).y()};
  // The hit test shows that the point lies on icon 4, so a failure further down cannot come from a
  // click that missed.
  ASSERT_EQ(4, list().SubItemHitTest(&hit));
  QTest::mouseClick(icons, Qt::LeftButton, {}, middle(4));
  EXPECT_EQ((std::set<UINT>{4}), SelectedRows(view));
  EXPECT_EQ(4u, view.GetFocusedItem());
  QTest::mouseClick(icons, Qt::LeftButton, Qt::ControlModifier, middle(1));
  EXPECT_EQ((std::set<UINT>{1, 4}), SelectedRows(view));
  view.SetItemDisabled(6, TRUE);
  // Row 6 is disabled, so even a Ctrl-click leaves the selection at 1 and 4.
  QTest::mouseClick(icons, Qt::LeftButton, Qt::ControlModifier, middle(6));
  EXPECT_EQ((std::set<UINT>{1, 4}), SelectedRows(view));
  // Qt's own selection never takes part.
  EXPECT_TRUE(list().IconView()->selectionModel()->selectedIndexes().isEmpty());
  // The pointer over the icons enters and leaves the list.
  QEvent reset(QEvent::Leave);
  // The clicks above may have counted as entering the list. A Leave ends that state and the log is
  // cleared, so the next move is a fresh entry.
  QApplication::sendEvent(icons, &reset);
  view.log.clear();
  QTest::mouseMove(icons, middle(2));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(icons, &leave);
  EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), view.log);
}

TEST_F(ListViewStylesTest, TheBandWalksTheRealRectanglesOfEveryStyle) {
  fill(12);
  const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST};
  for (DWORD style : styles) {
    ASSERT_TRUE(view.SetViewType(style));
    // Rows taken by the band in the style before would otherwise still be selected.
    view.SelectAllItems(FALSE, FALSE, TRUE);
    CNvxListViewTracker tracker;
    tracker.Initialize(&view, FALSE, FALSE);
    // Moving both corners 4 pixels outwards from the middles keeps the band from having no width
    // or height when rows 1 and 5 line up.
    const QPoint from = middle(1) - QPoint(4, 4), to = middle(5) + QPoint(4, 4);
    tracker.Begin(POINT{from.x(), from.y()});
    tracker.Track(POINT{to.x(), to.y()});
    // In some layouts row 5 may lie to the left of row 1 or above it, and meeting() needs left
    // below right and top below bottom.
    const RECT band{std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()),
                    std::max(from.y(), to.y())};
    const std::set<UINT> expected = meeting(band);
    // Both end rows must be in the expected set; without this, two empty sets would compare as
    // equal.
    EXPECT_TRUE(expected.count(1) && expected.count(5)) << style;
    EXPECT_EQ(expected, SelectedRows(view)) << style;
    tracker.Finish();
  }
  // In the icon grid (0 1 2 / 3 4 5 / ...) the band from icon 0 to icon 4 takes 0, 1, 3, 4.
  ASSERT_TRUE(view.SetViewType(LVS_ICON));
  view.SelectAllItems(FALSE, FALSE, TRUE);
  CNvxListViewTracker tracker;
  tracker.Initialize(&view, FALSE, FALSE);
  tracker.Begin(POINT{middle(0).x(), middle(0).y()});
  tracker.Track(POINT{middle(4).x(), middle(4).y()});
  EXPECT_EQ((std::set<UINT>{0, 1, 3, 4}), SelectedRows(view));
  tracker.Finish();
}

TEST_F(ListViewStylesTest, ScrollBarActionsReachTheViewOnceTheyMoved) {
  fill(40);
  view.SetSuppressScrollNotifications(FALSE);
  QScrollBar* vert = list().treeView()->verticalScrollBar();
  ASSERT_GT(vert->maximum(), 0);
  vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(1, view.scrolledVert);
  // The argument picks the bar: 1 is the vertical one and 0 the horizontal one, as with SB_VERT
  // and SB_HORZ.
  EXPECT_GT(list().GetScrollPos(1), 0);
  // A move by program is not a scroll-bar action.
  vert->setValue(vert->value() + 5);
  EXPECT_EQ(1, view.scrolledVert);
  // Dragging the thumb reports every move.
  vert->setSliderDown(true);
  vert->setSliderPosition(vert->value() + 20);
  vert->setSliderPosition(vert->value() + 20);
  vert->setSliderDown(false);
  // One report from the arrow and one for each of the two moves with the slider held down make 3;
  // letting go adds none.
  EXPECT_EQ(3, view.scrolledVert);
  // At the end an arrow moves nothing and reports nothing.
  vert->setValue(vert->maximum());
  vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(3, view.scrolledVert);
  EXPECT_EQ(0, view.scrolledHorz);
  // A sent WM_VSCROLL scrolls by a row and reports it.
  vert->setValue(0);
  list().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  // The position is in pixels, so one line down from 0 equals one row height.
  EXPECT_EQ(list().GetRowHeight(), list().GetScrollPos(1));
  EXPECT_EQ(4, view.scrolledVert);
  // The horizontal bar makes the view's horizontal position stale.
  list().SetColumnWidth(0, 900);
  QApplication::processEvents();
  QScrollBar* horz = list().treeView()->horizontalScrollBar();
  ASSERT_GT(horz->maximum(), 0);
  // The cached position is made valid first, so that its being stale further down can be put down
  // to the scroll.
  view.UpdateListCtrlScrollPosHorz();
  ASSERT_TRUE(view.HorzScrollPosValid());
  horz->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(1, view.scrolledHorz);
  EXPECT_FALSE(view.HorzScrollPosValid());
  // The wheel over the rows scrolls through the bar and reports it.
  vert->setValue(0);
  const int wheelBefore = view.scrolledVert;
  QWidget* rows = list().treeView()->viewport();
  // An angle of -120 is one notch towards the user and scrolls down. It makes one report, however
  // many rows it passes.
  QWheelEvent wheel(QPointF(40, 40), rows->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(rows, &wheel);
  EXPECT_GT(list().GetScrollPos(1), 0);
  EXPECT_EQ(wheelBefore + 1, view.scrolledVert);
  // Suppressed notifications stay silent.
  view.SetSuppressScrollNotifications(TRUE);
  vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(wheelBefore + 1, view.scrolledVert);
}

TEST_F(ListViewStylesTest, TheListStyleScrollsSidewaysOnItsOwnBar) {
  fill(200);
  view.SetSuppressScrollNotifications(FALSE);
  ASSERT_TRUE(view.SetViewType(LVS_LIST));
  // The list style fills columns from top to bottom and grows to the right, so its bar belongs to
  // the icon view and not to the report.
  QScrollBar* horz = list().IconView()->horizontalScrollBar();
  ASSERT_GT(horz->maximum(), 0);
  const int before = bounds(0).left;
  horz->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(1, view.scrolledHorz);
  // The bar moves right, so the content moves left and row 0 gets a smaller left edge.
  EXPECT_LT(bounds(0).left, before);
  EXPECT_EQ(horz->value(), list().GetScrollPos(0));
}

TEST_F(ListViewStylesTest, NeverWinsOverAlwaysAndNeitherShowsBarsAsNeeded) {
  const struct {
    UINT rows;
    BOOL never;
    BOOL always;
    bool shown;
  } cases[] = {
      {0, FALSE, FALSE, false}, {0, FALSE, TRUE, true}, {0, TRUE, TRUE, false},
      {40, FALSE, FALSE, true}, {40, TRUE, FALSE, false}, {40, TRUE, TRUE, false},
  };
  for (const auto& c : cases) {
    // A new view for each case keeps scroll-bar settings from carrying over.
    StyleView fresh;
    ASSERT_TRUE(fresh.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 1));
    fresh.resize(300, 200);
    fresh.show();
    fresh.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    for (UINT row = 0; row < c.rows; ++row) fresh.InsertItem(row, "P" + std::to_string(row), 0, kNone);
    // The second argument is the one for the vertical bar, which is the bar checked below.
    fresh.ShowScrollbarNever(FALSE, c.never);
    fresh.ShowScrollbarAlways(FALSE, c.always);
    fresh.UpdateListCtrlScrollbars();
    QApplication::processEvents();
    EXPECT_EQ(c.shown, fresh.GetListCtrl().treeView()->verticalScrollBar()->isVisible())
        << c.rows << " never " << c.never << " always " << c.always;
    // The icon styles' bars follow the same policy.
    ASSERT_TRUE(fresh.SetViewType(LVS_SMALLICON));
    fresh.ShowScrollbarNever(c.never, c.never);
    fresh.ShowScrollbarAlways(c.always, c.always);
    fresh.UpdateListCtrlScrollbars();
    QApplication::processEvents();
    const QListView* icons = fresh.GetListCtrl().IconView();
    EXPECT_EQ(c.never ? Qt::ScrollBarAlwaysOff : c.always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded,
              icons->verticalScrollBarPolicy());
    // Visibility is checked just for the two forced policies. With bars as needed, it depends on
    // whether the small icons fit the view.
    if (c.never) EXPECT_FALSE(icons->verticalScrollBar()->isVisible());
    if (c.always && !c.never) EXPECT_TRUE(icons->verticalScrollBar()->isVisible());
  }
}

TEST_F(ListViewStylesTest, TheHeadersListBoxMessagesReachTheHooks) {
  fill(3);
  const HWND self = platform::ui::windowHandle(&view);
  EXPECT_EQ(self, view.GetHeaderCtrl().GetListBoxNotify());
  // The box is made here and the messages are sent by hand, so the hooks are tested without
  // opening a drop-down. entries is 0, so the initialize hook adds nothing to it.
  CNvxHeaderCtrl::CNvxHeaderCtrlListBox box(&view.GetHeaderCtrl(), &list(), self);
  // The box travels as a pointer inside the message. SendMessage returns after the handler is
  // done, so a box on the stack lives long enough.
  const WPARAM boxParam = reinterpret_cast<WPARAM>(&box);
  EXPECT_EQ(0, platform::ui::SendMessage(self, WM_NVX_HDR_LISTBOX_INITIALIZE, boxParam, 1));
  EXPECT_EQ(0, platform::ui::SendMessage(self, WM_NVX_HDR_LISTBOX_CANCELED, boxParam, 1));
  // No column list is open: the open column is -1.
  EXPECT_EQ(0, platform::ui::SendMessage(self, WM_NVX_HDR_LISTBOX_ITEM_SELECTED, boxParam, 2));
  EXPECT_EQ((std::vector<std::string>{"initialize box 1", "canceled box 1", "selected box -1 2"}), view.log);
}

TEST_F(ListViewStylesTest, TheHeadersColumnListBoxTalksToTheView) {
  fill(3);
  view.OnInitialUpdate();  // the header takes over the list's own header
  CNvxHeaderCtrlSort& header = view.GetHeaderCtrl();
  ASSERT_NE(nullptr, header.GetSafeHwnd());
  header.ListBoxEnabled(TRUE);
  CNvxHeaderCtrl::CNvxHeaderCtrlListBox* box = header.GetListBox();
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(box->CreateDropDown(list().widget()));
  // Must be set before the list opens, because the initialize hook fills the box at that moment.
  view.entries = 3;
  // The draw message for column 1 opens its list. The view's hook is called with the box and adds
  // three strings, which gives the count checked below.
  platform::ui::SendMessage(header.GetSafeHwnd(), WM_NVX_HDR_LISTBOX_DRAW, 1, 0);
  EXPECT_EQ(1u, header.GetOpenListBoxCol());
  EXPECT_EQ(3, box->GetCount());
  box->SetCurSel(2);
  // Return reports the current entry together with the open column, hence "selected box 1 2". The
  // list is then opened for column 0, where Escape gives a cancel and no selection.
  box->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  platform::ui::SendMessage(header.GetSafeHwnd(), WM_NVX_HDR_LISTBOX_DRAW, 0, 0);
  box->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ((std::vector<std::string>{"initialize box 1", "selected box 1 2", "initialize box 0", "canceled box 0"}),
            view.log);
}

TEST_F(ListViewStylesTest, AResizedColumnRepaintsListAndHeaderAtOnce) {
  fill(5);
  auto* report = static_cast<platform::ui::ControlTreeView*>(list().treeView());
  auto* header = static_cast<platform::ui::ControlHeaderView*>(report->header());
  const int listPaints = report->itemPaints();
  const int headerPaints = header->itemPaints();
  // No events are run between this call and the checks, so both repaints must happen inside
  // SetColumnWidth and not later from the event queue.
  ASSERT_TRUE(list().SetColumnWidth(1, 140));
  EXPECT_GT(report->itemPaints(), listPaints);
  EXPECT_GT(header->itemPaints(), headerPaints);
  // An unchanged width changes nothing.
  const int after = report->itemPaints();
  // Setting the same width still succeeds, but must not cost a repaint.
  ASSERT_TRUE(list().SetColumnWidth(1, 140));
  EXPECT_EQ(after, report->itemPaints());
}

// A Leave is reported only if a move inside has been reported as an entry before. The first one
// here has no entry, and the last one follows a Leave that already ended it, so one pair is
// logged.
TEST_F(ListViewStylesTest, ALeaveWithoutAMoveInsideIsNotReported) {
  fill(5);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list().treeView()->viewport(), &leave);
  EXPECT_TRUE(view.log.empty());
  QTest::mouseMove(list().treeView()->viewport(), middle(1));
  QApplication::sendEvent(list().treeView()->viewport(), &leave);
  QApplication::sendEvent(list().treeView()->viewport(), &leave);
  EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), view.log);
}

}  // namespace
