// The list view's own list control under real Qt events (offscreen): clicks, Shift and Ctrl,
// drags, check boxes, slow double clicks, navigation keys; the key state the library's
// base library answers; a column brought into view by its alignment.

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/tests/ListViewTestSupport.h"
#include "maker/qv32220/Qv32220.h"
#include "maker/qv32220/Qv32Windows.h"
#include "maker/qv32220/VersionInfo.h"
#include "platform/process/Clock.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the list control as a user would: the fixture fills a 40-row list, each test sends Qt
// mouse and key events to the tree view inside the control, and the result is read back through
// the view. What the control reports to its view lands in two string vectors, whose order the
// tests compare. Time comes from a manual clock, so a timer needs the clock advanced and the due
// timers delivered. A second fixture with wider columns checks horizontal scrolling from known
// start positions.
constexpr UINT kNone = static_cast<UINT>(-1);

// Stands in for an application's view and writes down what the control calls on it. The hook and
// the window message share one log, so a test can tell which of them came first.
class ClickView : public CNvxListView {
 public:
  std::vector<std::string> log;
  // Takes the selection at the moment of the call and touches no clipboard. A drag of rows 2 to 4
  // without cutting gives "drag 2 3 4"; a call with drag FALSE adds " copy" before the rows.
  BOOL DoCutCopy(BOOL cut, BOOL drag) override {
    std::vector<UINT> rows;
    GetSelectedItems(rows);
    std::string line = std::string("drag") + (cut ? " cut" : "") + (drag ? "" : " copy");
    for (UINT row : rows) line += " " + std::to_string(row);
    log.push_back(line);
    return TRUE;
  }
  std::vector<std::string> pointer;
  void OnListCtrlMouseEnter(UINT, CPoint) override { pointer.push_back("enter"); }
  void OnListCtrlMouseMove(UINT, CPoint) override { pointer.push_back("move"); }
  void OnListCtrlMouseLeave(CPoint) override { pointer.push_back("leave"); }
  // Returns FALSE, and the slow double click test expects WM_NVX_DBLCLK_SLOW in WindowProc after
  // this entry.
  BOOL OnItemLButtonDblClkSlow(UINT, CPoint, const LVHITTESTINFO& hit) override {
    log.push_back("slow hook " + std::to_string(hit.iItem));
    return FALSE;
  }

 protected:
  // Logs the message first and still hands it to the base class, so the view's own handling goes
  // on as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NVX_DBLCLK_SLOW) log.push_back("slow view");
    return CNvxListView::WindowProc(message, wParam, lParam);
  }
};

class ListCtrlTest : public ::testing::Test {
 protected:
  // The key state and the double click interval outlive a test, so both are put into a known state
  // here and again in TearDown; a key left down would turn the next plain click into a Shift or
  // Ctrl click.
  void SetUp() override {
    platform::ui::releaseAllKeys();
    interval_ = QApplication::doubleClickInterval();
    // 100 ms keeps the waits short: clicks 500 ms apart on the manual clock are well outside this
    // interval.
    QApplication::setDoubleClickInterval(100);
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 1));
    view.resize(300, 200);
    view.show();
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Code", LVCFMT_LEFT, 80);
    for (UINT row = 0; row < 40; ++row) {
      view.InsertItem(row, "P" + std::to_string(row), 0, kNone);
      view.SetItem(row, 1, row % 2 ? "MAST" : "BAUM", 0);
    }
    // With this mode off the navigation keys move focus and selection, as the Page Down test
    // needs; the scrolling test switches it on for itself.
    view.ScrollWithoutSelchange(FALSE);
    // Lets pending show and layout events run before a test asks for cell rectangles.
    QApplication::processEvents();
  }
  void TearDown() override {
    QApplication::setDoubleClickInterval(interval_);
    platform::ui::releaseAllKeys();
  }
  QWidget* viewport() { return view.GetListCtrl().treeView()->viewport(); }
  // A viewport point dx pixels right of the label's left edge, at half the row's height: a cell
  // from y 20 to 40 gives y 30. The default 40 falls on the label; the check box tests pass 6 to
  // hit the box.
  QPoint at(int row, int column = 0, int dx = 40) {
    RECT cell{};
    EXPECT_TRUE(view.GetListCtrl().GetSubItemRect(row, column, LVIR_LABEL, cell));
    return QPoint(cell.left + dx, (cell.top + cell.bottom) / 2);
  }
  void click(int row, Qt::KeyboardModifiers modifiers = {}, int dx = 40) {
    QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, at(row, 0, dx));
  }
  std::set<UINT> selected() const { return SelectedRows(view); }

  // Members are destroyed in reverse order, so the view goes first, while the manual clock is
  // still installed, and the clock goes last. Declaring the view above them would let it outlive
  // the clock it was made under.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  ClickView view;

 private:
  int interval_ = 0;
};

// Each click builds on the one before: row 2 is the anchor, Shift on 5 fills 2 to 5, Ctrl on 3
// takes that row out, and Ctrl on 8 adds a row and moves the focus without dropping the rest.
TEST_F(ListCtrlTest, ShiftClickSelectsTheRangeAndCtrlToggles) {
  click(2);
  EXPECT_EQ((std::set<UINT>{2}), selected());
  EXPECT_EQ(2u, view.GetFocusedItem());
  click(5, Qt::ShiftModifier);
  EXPECT_EQ((std::set<UINT>{2, 3, 4, 5}), selected());
  EXPECT_EQ(5u, view.GetFocusedItem());
  click(3, Qt::ControlModifier);
  EXPECT_EQ((std::set<UINT>{2, 4, 5}), selected());
  click(8, Qt::ControlModifier);
  EXPECT_EQ((std::set<UINT>{2, 4, 5, 8}), selected());
  EXPECT_EQ(8u, view.GetFocusedItem());
  // A disabled row is never selected by a click.
  view.SetItemDisabled(10, TRUE);
  click(10, Qt::ControlModifier);
  EXPECT_FALSE(view.GetItemSelected(10));
}

TEST_F(ListCtrlTest, ADragCarriesTheSelectionAndAnUnmovedReleaseSelectsOne) {
  // The test clicks again on rows already selected; with slow double clicks off, the log can hold
  // nothing but the drag.
  view.DblClickSlowAllowed(FALSE);
  click(2);
  click(4, Qt::ShiftModifier);
  ASSERT_EQ((std::set<UINT>{2, 3, 4}), selected());
  // Pressing on row 3 must leave the three selected rows alone, since they are what the drag
  // carries. Moving from 40 to 55 pixels stays within the row and is enough to start it.
  QTest::mousePress(viewport(), Qt::LeftButton, {}, at(3));
  QTest::mouseMove(viewport(), at(3, 0, 55));
  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(3, 0, 55));
  EXPECT_EQ((std::vector<std::string>{"drag 2 3 4"}), view.log);
  EXPECT_EQ((std::set<UINT>{2, 3, 4}), selected());
  // Press and release at one point start no drag, so the log stays at one entry and the selection
  // shrinks to the clicked row.
  click(3);
  EXPECT_EQ((std::set<UINT>{3}), selected());
  EXPECT_EQ(1u, view.log.size());
}

// Going from row 1 to row 2 counts as a move, not as a new entry. The leave event is sent by hand,
// and the next mouse move then has to be reported as entering again.
TEST_F(ListCtrlTest, ThePointerEntersMovesAndLeaves) {
  QTest::mouseMove(viewport(), at(1));
  QTest::mouseMove(viewport(), at(2));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport(), &leave);
  QTest::mouseMove(viewport(), at(3));
  EXPECT_EQ((std::vector<std::string>{"enter", "move", "leave", "enter"}), view.pointer);
}

// The steps run in order on one list and their check marks add up. Rows 2 to 4 are selected, so a
// box among them switches the three together; row 9 lies outside and switches alone. The last
// click finds row 2 checked and clears 2 to 4, which leaves 9. The selection must stay the same
// throughout, because a click at 6 pixels hits the box and not the label.
TEST_F(ListCtrlTest, CheckBoxClicksFollowTheSelectionAndSkipDisabledRows) {
  view.ShowCheckboxes(TRUE);
  click(2);
  click(4, Qt::ShiftModifier);
  view.SetItemDisabled(7, TRUE);
  const struct {
    const char* name;
    int row;
    std::set<UINT> checked;
  } steps[] = {
      {"selected row: every selected row", 3, {2, 3, 4}},
      {"disabled unselected row: nothing", 7, {2, 3, 4}},
      {"enabled unselected row: itself", 9, {2, 3, 4, 9}},
      {"selected row again: all off", 2, {9}},
  };
  for (const auto& step : steps) {
    click(step.row, {}, 6);
    std::vector<UINT> rows;
    view.GetCheckedItems(rows);
    EXPECT_EQ(step.checked, std::set<UINT>(rows.begin(), rows.end())) << step.name;
    EXPECT_EQ((std::set<UINT>{2, 3, 4}), selected()) << step.name;
  }
}

TEST_F(ListCtrlTest, ARightDoubleClickOnACheckBoxTogglesNothing) {
  view.ShowCheckboxes(TRUE);
  QTest::mouseDClick(viewport(), Qt::RightButton, {}, at(5, 0, 6));
  EXPECT_FALSE(view.GetItemChecked(5));
  EXPECT_FALSE(view.GetItemsChecked());
}

// The second click on row 6 comes 500 ms after the first and just starts a timer, so the log is
// still empty. After another 150 ms the timer is due; delivering it calls the hook, then the view,
// and removes the timer so that it does not fire again.
TEST_F(ListCtrlTest, ASlowDoubleClickReachesTheHookThenTheView) {
  click(6);
  clock.advanceMs(500);
  click(6);
  EXPECT_TRUE(view.log.empty());
  EXPECT_TRUE(NvxHasClockTimer(view.GetListCtrl().m_hWnd, CNvxListViewListCtrl::kSlowDblClkTimer));
  clock.advanceMs(150);
  NvxDeliverDueTimers();
  EXPECT_EQ((std::vector<std::string>{"slow hook 6", "slow view"}), view.log);
  EXPECT_FALSE(NvxHasClockTimer(view.GetListCtrl().m_hWnd, CNvxListViewListCtrl::kSlowDblClkTimer));
  EXPECT_EQ((std::set<UINT>{6}), selected());
}

// From row 0, with 10 rows to a page, Page Down lands on row 9, the last row of the first page,
// and selects it alone. Shift+Down then extends the selection to rows 9 and 10.
TEST_F(ListCtrlTest, PageDownMovesByAPageLessOneRow) {
  click(0);
  const int perPage = view.GetListCtrl().GetCountPerPage();
  ASSERT_GT(perPage, 2);
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_PageDown);
  EXPECT_EQ(static_cast<UINT>(perPage - 1), view.GetFocusedItem());
  EXPECT_EQ((std::set<UINT>{static_cast<UINT>(perPage - 1)}), selected());
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(static_cast<UINT>(perPage), view.GetFocusedItem());
  EXPECT_EQ((std::set<UINT>{static_cast<UINT>(perPage - 1), static_cast<UINT>(perPage)}), selected());
}

// Scroll bar 1 is the vertical one, and its position is in pixels: two Down keys give twice the
// row height. Focus and selection stay on row 1 while the content moves beneath them.
TEST_F(ListCtrlTest, ScrollingWithoutSelectionChangeMovesOneRow) {
  view.ScrollWithoutSelchange(TRUE);
  click(1);
  CNvxListViewListCtrl& list = view.GetListCtrl();
  const int height = list.GetRowHeight();
  ASSERT_GT(height, 0);
  QTest::keyClick(list.treeView(), Qt::Key_Down);
  EXPECT_EQ(height, list.GetScrollPos(1));
  QTest::keyClick(list.treeView(), Qt::Key_Down);
  EXPECT_EQ(2 * height, list.GetScrollPos(1));
  EXPECT_EQ(1u, view.GetFocusedItem());
  EXPECT_EQ((std::set<UINT>{1}), selected());
  QTest::keyClick(list.treeView(), Qt::Key_Home);
  EXPECT_EQ(0, list.GetScrollPos(1));
}

// Ctrl+A selects nothing while single selection is set. Afterwards it takes 39 of the 40 rows,
// because the disabled row 0 is passed over.
TEST_F(ListCtrlTest, CtrlAWaitsForMultipleSelection) {
  view.SetItemDisabled(0, TRUE);
  view.MultilineSelection(FALSE);
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(selected().empty());
  view.MultilineSelection(TRUE);
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(39u, selected().size());
  EXPECT_FALSE(view.GetItemSelected(0));
}

// Asking before each press shows that the case before it left nothing down; asking after the
// release shows that the state does not stick.
TEST(Qv32ForViewsTest, KeysAndButtonsAreDownWhilePressed) {
  platform::ui::releaseAllKeys();
  QWidget target;
  target.resize(50, 50);
  target.show();
  platform::ui::windowHandle(&target);  // the window layer watches the input from here on
  const struct {
    const char* name;
    int vk;
    std::function<void()> press, release;
  } cases[] = {
      {"Ctrl", VK_CONTROL, [&] { QTest::keyPress(&target, Qt::Key_Control); }, [&] { QTest::keyRelease(&target, Qt::Key_Control); }},
      {"Shift", VK_SHIFT, [&] { QTest::keyPress(&target, Qt::Key_Shift); }, [&] { QTest::keyRelease(&target, Qt::Key_Shift); }},
      {"left button", VK_LBUTTON, [&] { QTest::mousePress(&target, Qt::LeftButton); },
       [&] { QTest::mouseRelease(&target, Qt::LeftButton); }},
      {"right button", VK_RBUTTON, [&] { QTest::mousePress(&target, Qt::RightButton); },
       [&] { QTest::mouseRelease(&target, Qt::RightButton); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(0, Qv32IsKeyDown(c.vk)) << c.name;
    c.press();
    EXPECT_NE(0, Qv32IsKeyDown(c.vk)) << c.name;
    c.release();
    EXPECT_EQ(0, Qv32IsKeyDown(c.vk)) << c.name;
  }
}

// The running program's own path is a file sure to exist, so the find succeeds with both outputs
// null. The buffers start as "x" so that an empty string proves the getters wrote to them even
// though Open failed.
TEST(Qv32ForViewsTest, FileFindWithoutOutputsAndAMissingModuleGivesNoVersion) {
  EXPECT_NE(0, Qv32FileFind(QApplication::applicationFilePath().toUtf8().constData(), nullptr, nullptr, 0));
  EXPECT_EQ(0, Qv32FileFind("/nonexistent-terrak/module.so", nullptr, nullptr, 0));
  CQv32FileVersionInfo info;
  EXPECT_EQ(0, info.Open("/nonexistent-terrak/module.so"));
  char version[64] = "x", internal[64] = "x", product[64] = "x";
  info.GetFileVersion(version, sizeof version);
  info.GetInternalName(internal, sizeof internal);
  info.GetProductVersion(product, sizeof product);
  EXPECT_STREQ("", version);
  EXPECT_STREQ("", internal);
  EXPECT_STREQ("", product);
}

// Five columns (left 120, right 80, centre 400, left 100, right 100) in a 300 pixel view.
class ColumnVisibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 1));
    view.resize(300, 200);
    view.show();
    // Placed end to end the columns start at 0, 120, 200, 600 and 700 and end at 800. Unscrolled,
    // columns 3 and 4 therefore lie beyond a 300 pixel view, and column 2 is wider than the view
    // itself.
    const int formats[] = {0, 1, 2, 0, 1}, widths[] = {120, 80, 400, 100, 100};
    for (int c = 0; c < 5; ++c) view.GetListCtrl().InsertColumn(c, "C" + std::to_string(c), formats[c], widths[c]);
    for (UINT row = 0; row < 3; ++row) view.InsertItem(row, "R" + std::to_string(row), 0, kNone);
    QApplication::processEvents();
  }
  // Viewport coordinates of the column's cell in row 0, taken after scrolling: a column left of
  // the view has a negative left.
  QRect span(int column) {
    QTreeView* items = view.GetListCtrl().treeView();
    return items->visualRect(items->model()->index(0, column));
  }
  int client() { return view.GetListCtrl().treeView()->viewport()->width(); }
  // The distance is far beyond the 800 pixels of columns, so home and far reach their end from any
  // position.
  void home() { view.GetListCtrl().Scroll(-100000, 0); }
  void far() { view.GetListCtrl().Scroll(100000, 0); }

  CNvxListView view;
};

// With a client width of 300, column 3 ends at 700 and needs scroll position 400. Column 1,
// reached from the far right, needs 120. Column 2 is 100 pixels too wide and loses 50 on each
// side, so its left is -50. The checks add left and width because QRect::right() is one pixel less
// than that sum.
TEST_F(ColumnVisibleTest, ScrollsByAlignment) {
  ASSERT_GT(client(), 150);
  const struct {
    const char* name;
    int column;
    bool fromFarRight;
    std::function<void(const QRect&, int)> check;
  } cases[] = {
      {"left aligned beyond the right edge: right end at the edge", 3, false,
       [](const QRect& r, int c) { EXPECT_EQ(c, r.left() + r.width()); }},
      {"right aligned beyond the right edge: right end at the edge", 4, false,
       [](const QRect& r, int c) { EXPECT_EQ(c, r.left() + r.width()); }},
      {"right aligned left of the view: left end at 0", 1, true, [](const QRect& r, int) { EXPECT_EQ(0, r.left()); }},
      {"wider than the view: centred", 2, false,
       [](const QRect& r, int c) { EXPECT_EQ(-(r.width() - c) / 2, r.left()); }},
      {"column 0 left of the view: left end at 0", 0, true, [](const QRect& r, int) { EXPECT_EQ(0, r.left()); }},
  };
  for (const auto& c : cases) {
    // Sets the start position anew, as the case before has moved the view.
    c.fromFarRight ? far() : home();
    EXPECT_TRUE(view.EnsureColVisible(static_cast<UINT>(c.column))) << c.name;
    c.check(span(c.column), client());
  }
  // Column 1 is already in full view from the home position, so the call succeeds without
  // scrolling.
  home();
  const int before = view.GetListCtrl().GetScrollPos(0);
  EXPECT_TRUE(view.EnsureColVisible(1));
  EXPECT_EQ(before, view.GetListCtrl().GetScrollPos(0));
}

TEST_F(ColumnVisibleTest, ColumnZeroShownThirdFollowsTheSecondShownColumn) {
  QTreeView* items = view.GetListCtrl().treeView();
  // The shown order becomes 1, 2, 0, 3, 4, which puts column 0 at 480 to 600. Scrolled to the far
  // right of a 300 pixel client it starts at -20, so it is partly hidden and has to be brought
  // back.
  items->header()->moveSection(0, 2);
  QApplication::processEvents();
  std::vector<CNvxListView::COL_ORDER> order;
  EXPECT_EQ(5u, view.GetColumns(order));
  ASSERT_EQ(0u, order[2].column);
  far();
  EXPECT_TRUE(view.EnsureColVisible(0));
  const QRect zero = span(0);
  // Column 0 must begin where the second shown column ends, which ties its rectangle to its place
  // on screen and not to its index.
  EXPECT_EQ(span(order[1].column).left() + span(order[1].column).width(), zero.left());
  EXPECT_GE(zero.left(), 0);
  EXPECT_LE(zero.left() + zero.width(), client());
}

}  // namespace
