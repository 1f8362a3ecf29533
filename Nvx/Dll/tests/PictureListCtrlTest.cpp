/*
 * Drives a live picture list control with window messages and checks what comes back: screen
 * order, rectangles, scroll offset, posted messages and painted pixels. The control's tests build
 * a fixture; where they need items, they add them first and call DisplayRealItems before looking
 * at the screen list. Real indices name items in the order they were added, screen positions name
 * what is shown, and sorting, hiding and deleting change only the second. Clicks reach the control
 * at once, but its posted messages need processEvents, and timer ticks need the manual clock moved
 * and NvxDeliverDueTimers called.
 */
#include "PictureListFixture.h"

#include "Nvx/Dll/NvxPictureListLayout.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/MfcNames.h"

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Counts its live objects in an int of the test, which shows when an item deletes its data. The
// int must outlive each object, since the destructor writes to it.
class CountedData : public CNvxPictureListCtrlItemUserData {
 public:
  explicit CountedData(int* alive) : alive_(alive) { ++*alive_; }
  ~CountedData() override { --*alive_; }

 private:
  int* alive_;
};

TEST(NvxPictureListItem, ACopyStartsWithoutUserDataAndAssignmentDropsTheTargets) {
  int alive = 0;
  CNvxPictureListCtrlItem first(nullptr, 3, "Jobs", 0x8001, new CountedData(&alive));
  // The copy gets caption, picture and message but no user data, so two items never own, and
  // delete, the same object.
  CNvxPictureListCtrlItem copy(first);
  EXPECT_EQ(nullptr, copy.GetUserData());
  EXPECT_EQ("Jobs", copy.GetCaption());
  EXPECT_EQ(3u, copy.GetImage());
  EXPECT_EQ(0x8001u, copy.GetMessageA());

  CNvxPictureListCtrlItem target(nullptr, 1, "Codes", 0, new CountedData(&alive));
  EXPECT_EQ(2, alive);
  // The target's own data is deleted, which takes the count from 2 to 1, and the data of the
  // source stays with the source.
  target = first;
  EXPECT_EQ(1, alive);
  EXPECT_EQ(nullptr, target.GetUserData());
  // Self-assignment must be told apart, or the item would drop its own data as the target above
  // did.
  first = first;
  EXPECT_NE(nullptr, first.GetUserData());

  CBitmap stranger;
  // The pointer leads to an object of another class. The item refuses it and keeps the data it
  // has, so the count stays 1.
  first.SetUserData(reinterpret_cast<CNvxPictureListCtrlItemUserData*>(&stranger));
  EXPECT_NE(reinterpret_cast<CNvxPictureListCtrlItemUserData*>(&stranger), first.GetUserData());  // ignored
  EXPECT_EQ(1, alive);
}

TEST(NvxPictureListCtrl, ItemsAddedAfterDisplayAreIgnoredAndDisplayRunsOnce) {
  PictureListFixture f;
  f.list.AddRealItem(f.Item("A"));
  f.list.AddRealItem(f.Item("B"));
  f.list.DisplayRealItems();
  EXPECT_EQ(2u, f.list.GetScreenItemCount());
  CNvxPictureListCtrlItem* late = f.Item("C");
  // After display the list neither counts nor takes the item, so ownership stays with the test,
  // which deletes it below.
  f.list.AddRealItem(late);
  EXPECT_EQ(2u, f.list.GetRealItemCount());
  delete late;
  f.list.DisplayRealItems();
  EXPECT_EQ(2u, f.list.GetScreenItemCount());
  // AppendRealItem is the way in after display. D gets real index 2, because the refused C used
  // none.
  f.list.AppendRealItem(f.Item("D"));
  EXPECT_EQ((std::vector<UINT>{0, 1, 2}), f.Screen());
}

TEST(NvxPictureListCtrl, SortTiesKeepRealOrderAscendingAndReverseItDescending) {
  PictureListFixture f;
  for (const char* caption : {"Road", "Level", "Road", "Code"}) f.list.AddRealItem(f.Item(caption));
  f.list.DisplayRealItems();
  f.list.SortList(CNvxPictureListCtrl::SortAscending, 0);
  // Real order is Road 0, Level 1, Road 2, Code 3. By caption that gives Code, Level, then the two
  // Roads by rising index.
  EXPECT_EQ((std::vector<UINT>{3, 1, 0, 2}), f.Screen());
  // The 9 is the caller's sort parameter. This order ignores it, but GetSortState hands it back.
  f.list.SortList(CNvxPictureListCtrl::SortDescending, 9);
  EXPECT_EQ((std::vector<UINT>{2, 0, 1, 3}), f.Screen());
  DWORD param = 0;
  EXPECT_EQ(CNvxPictureListCtrl::SortDescending, f.list.GetSortState(&param));
  EXPECT_EQ(9u, param);
  // A new item goes where the order puts it, a tie after the higher real index.
  f.list.AppendRealItem(f.Item("Road"));
  // The new Road has real index 4 and ties run by falling index here, so it comes before 2 and 0.
  EXPECT_EQ((std::vector<UINT>{4, 2, 0, 1, 3}), f.Screen());
  // Real indices never moved while sorting, so leaving the sorted state brings back the order of
  // adding.
  f.list.SortList(CNvxPictureListCtrl::SortUnsorted, 0);
  EXPECT_EQ((std::vector<UINT>{0, 1, 2, 3, 4}), f.Screen());
}

TEST(NvxPictureListCtrl, BordersBeyondTheirLimitsAreRefused) {
  PictureListFixture f;
  // The limits themselves are still accepted: 50 for the outer border, 20 for the inner one.
  const struct {
    UINT outer, inner;
    BOOL accepted;
  } cases[] = {{51, 2, FALSE}, {4, 21, FALSE}, {50, 20, TRUE}, {0, 0, TRUE}};
  for (const auto& c : cases) {
    // Each case starts from 4 and 2, so a refused call must read back as these and not as values
    // left by the case before.
    f.list.SetBorders(4, 2);
    EXPECT_EQ(c.accepted, f.list.SetBorders(c.outer, c.inner)) << c.outer << " " << c.inner;
    UINT outer = 0, inner = 0;
    f.list.GetBorders(outer, inner);
    EXPECT_EQ(c.accepted ? c.outer : 4u, outer);
    EXPECT_EQ(c.accepted ? c.inner : 2u, inner);
  }
}

TEST(NvxPictureListCtrl, ALongCaptionTakesTwoLinesCentredAndOneBesideThePicture) {
  PictureListFixture f;
  f.list.AddRealItem(f.Item("Instrument settings and data transfer"));
  f.list.DisplayRealItems();
  const CNvxPictureListCtrlItem* item = f.list.GetRealItem(0);
  const int line = f.list.GetLineHeight();
  EXPECT_EQ(2 * line, item->TextRect().Height());
  // The window is 120 wide and the outer border takes 4 on each side, which leaves 112 for the
  // caption.
  EXPECT_EQ(120 - 8, item->TextRect().Width());
  f.Shot();
  EXPECT_TRUE(item->IsCaptionShortened());
  f.list.SetCentered(FALSE, TRUE);
  EXPECT_EQ(line, item->TextRect().Height());
  // Beside the picture the caption also loses the inner border of 2 and the picture's 32: 120 - 8
  // - 2 - 32 = 78.
  EXPECT_EQ(120 - 8 - 2 - 32, item->TextRect().Width());
}

TEST(NvxPictureListCtrl, NoStripsWhenAllFitAndTheOffsetShrinksOnEnlarging) {
  PictureListFixture f(120, 200);
  f.list.AddRealItem(f.Item("A"));
  f.list.DisplayRealItems();
  // One item is lower than the window, so the total height is the window's 200 and there is
  // nothing to scroll.
  EXPECT_EQ(200, f.list.GetTotalHeight());
  EXPECT_TRUE(f.list.GetScrollUpRect().IsRectEmpty());
  EXPECT_TRUE(f.list.GetScrollDownRect().IsRectEmpty());

  for (int i = 0; i < 5; ++i) f.list.AppendRealItem(f.Item("B"));
  const int total = f.list.GetTotalHeight();
  ASSERT_GT(total, 200);
  EXPECT_FALSE(f.list.GetScrollDownRect().IsRectEmpty());
  while (!f.list.GetScrollDownRect().IsRectEmpty()) {
    const int before = f.list.GetScrollOffset();
    const CRect strip = f.list.GetScrollDownRect();
    // Strip rectangles are in list coordinates, which move with scrolling, while the mouse uses
    // window coordinates, so the offset is taken off.
    f.Click(60, strip.top - before + 2);
    // Each click must move the list, or this loop would never end.
    ASSERT_GT(f.list.GetScrollOffset(), before);
  }
  EXPECT_EQ(total - 200, f.list.GetScrollOffset());
  EXPECT_FALSE(f.list.GetScrollUpRect().IsRectEmpty());
  f.list.MoveWindow(10, 10, 120, 250);
  // At the end of the list the offset was total - 200. With 50 more pixels of height it falls to
  // total - 250, so no gap opens below the last item.
  EXPECT_EQ(total - 250, f.list.GetScrollOffset());
}

TEST(NvxPictureListCtrl, HiddenAndDeletedItemsFollowTheirRules) {
  PictureListFixture f;
  for (const char* caption : {"A", "B", "C"}) f.list.AddRealItem(f.Item(caption));
  f.list.DisplayRealItems();
  EXPECT_TRUE(f.list.HideRealItem(1, TRUE));
  // The item is hidden already, so nothing changes and the call says FALSE.
  EXPECT_FALSE(f.list.HideRealItem(1, TRUE));
  EXPECT_EQ((std::vector<UINT>{0, 2}), f.Screen());
  // Deleting a hidden item leaves the screen list as it is; it never shows again.
  EXPECT_TRUE(f.list.DeleteRealItem(1));
  EXPECT_EQ((std::vector<UINT>{0, 2}), f.Screen());
  EXPECT_FALSE(f.list.HideRealItem(1, FALSE));
  EXPECT_EQ((std::vector<UINT>{0, 2}), f.Screen());
  // Deleted items keep their index.
  EXPECT_TRUE(f.list.DeleteRealItem(0));
  EXPECT_EQ(3u, f.list.GetRealItemCount());
  EXPECT_EQ((std::vector<UINT>{2}), f.Screen());
  // Items 0 and 1 are deleted, so real item 2 stands at screen position 0, while a deleted item
  // has no position.
  EXPECT_EQ(0u, f.list.RealItemToScreen(2));
  EXPECT_EQ(CNvxPictureListCtrl::kNoHit, f.list.RealItemToScreen(0));
  EXPECT_FALSE(f.list.DeleteRealItem(7));
  EXPECT_FALSE(f.list.HideRealItem(7, TRUE));
  // Starts with values that are not null, to show that a failed call clears the rectangle.
  CRect rect(1, 1, 2, 2);
  EXPECT_FALSE(f.list.GetRealItemRect(0, rect));
  EXPECT_TRUE(rect.IsRectNull());
  // Unlike deleting, which left the count at 3, this empties the real list itself.
  f.list.CleanupRealItems();
  EXPECT_EQ(0u, f.list.GetRealItemCount());
}

TEST(NvxPictureListCtrl, HitTestNamesPictureCaptionRowAndNothing) {
  PictureListFixture f;
  f.list.AddRealItem(f.Item("A"));
  f.list.DisplayRealItems();
  const CNvxPictureListCtrlItem* item = f.list.GetRealItem(0);
  UINT index = 5;
  EXPECT_EQ(CNvxPictureListCtrl::HitImage, f.list.HitTest(item->ImageRect().TopLeft(), &index));
  EXPECT_EQ(0u, index);
  EXPECT_EQ(CNvxPictureListCtrl::HitCaption, f.list.HitTest(item->TextRect().TopLeft(), &index));
  // The point lies in the item's border, outside both picture and caption, so only the row is hit.
  EXPECT_EQ(CNvxPictureListCtrl::HitItem, f.list.HitTest(CPoint(1, 1), &index));
  EXPECT_EQ(CNvxPictureListCtrl::HitNowhere, f.list.HitTest(CPoint(1, item->ItemRect().bottom + 1), &index));
  // A miss overwrites the index too, so the 0 of the last hit cannot be taken for an item.
  EXPECT_EQ(CNvxPictureListCtrl::kNoHit, index);
}

TEST(NvxPictureListCtrl, AClickPostsTheCommandAndAReleaseOutsideFiresNothing) {
  int alive = 0;  // outlives the list, whose end deletes the item's data
  PictureListFixture f;
  auto* data = new CountedData(&alive);
  f.list.AddRealItem(new CNvxPictureListCtrlItem(&f.list, 0, "A", WM_USER + 5, data));
  f.list.AddRealItem(f.Item("B", 1, 0));
  f.list.DisplayRealItems();
  const CRect first = f.list.GetRealItem(0)->ItemRect();
  const CRect second = f.list.GetRealItem(1)->ItemRect();

  // Pressed on the first item and released on the second: neither command fires, but the highlight
  // follows the mouse to item 1.
  f.Send(WM_LBUTTONDOWN, 5, first.top + 5, MK_LBUTTON);
  f.Send(WM_LBUTTONUP, 5, second.top + 5);
  // Posted messages arrive only when events are processed. Without this call the host's list would
  // be empty whatever the control did.
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.hostWnd.posted.empty());
  EXPECT_EQ(1u, f.list.GetHighlightIndex());

  f.Click(5, second.top + 5);  // message 0: nothing posted
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.hostWnd.posted.empty());

  f.Click(5, first.top + 5);
  QCoreApplication::processEvents();
  ASSERT_EQ(1u, f.hostWnd.posted.size());
  EXPECT_EQ(static_cast<UINT>(WM_USER + 5), f.hostWnd.posted[0].message);
  // The receiver learns which list sent the command from wParam and gets the item's user data in
  // lParam.
  EXPECT_EQ(reinterpret_cast<WPARAM>(&f.list), f.hostWnd.posted[0].wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(data), f.hostWnd.posted[0].lParam);
}

TEST(NvxPictureListCtrl, TheHeldDownStripRepeatsEvery500MsOnTheTestClockWhileFocused) {
  PictureListFixture f(120, 100);
  for (int i = 0; i < 6; ++i) f.list.AddRealItem(f.Item("B"));
  f.list.DisplayRealItems();
  const CRect strip = f.list.GetScrollDownRect();
  ASSERT_FALSE(strip.IsRectEmpty());
  f.Send(WM_LBUTTONDOWN, 60, strip.top + 3, MK_LBUTTON);
  // The repetition runs only while the list has the focus, so the press must have brought it
  // there.
  ASSERT_EQ(f.list.widget(), QApplication::focusWidget());
  f.clock.advanceMs(499);
  // The press alone scrolls nothing; the first step of 32 comes when the full 500 ms have passed.
  EXPECT_EQ(0, NvxDeliverDueTimers());
  EXPECT_EQ(0, f.list.GetScrollOffset());
  f.clock.advanceMs(1);
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_EQ(32, f.list.GetScrollOffset());
  f.clock.advanceMs(500);
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_EQ(64, f.list.GetScrollOffset());
  // The release over the strip scrolls once more and ends the repetition.
  f.Send(WM_LBUTTONUP, 60, f.list.GetScrollDownRect().top - 64 + 3);
  // Two ticks and the release make three steps of 32.
  EXPECT_EQ(96, f.list.GetScrollOffset());
  EXPECT_FALSE(NvxHasClockTimer(f.list.GetSafeHwnd(), CNvxPictureListCtrl::kScrollTimer));

  // Without the focus the first tick ends the timer.
  f.Send(WM_LBUTTONDOWN, 60, f.list.GetScrollUpRect().top - f.list.GetScrollOffset() + 3, MK_LBUTTON);
  f.host.setFocus();
  f.clock.advanceMs(500);
  // The tick is still delivered and counted, but it finds the focus gone, stops the timer and
  // leaves the offset at 96.
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_EQ(96, f.list.GetScrollOffset());
  EXPECT_FALSE(NvxHasClockTimer(f.list.GetSafeHwnd(), CNvxPictureListCtrl::kScrollTimer));
}

TEST(NvxPictureListCtrl, HelpIdsComeFromTheItemUnderThePoint) {
  PictureListFixture f(120, 100);
  for (DWORD help : {501u, 502u, 503u})
    f.list.AddRealItem(new CNvxPictureListCtrlItem(&f.list, 0, "A", 0, nullptr, nullptr, static_cast<UINT>(-1), 0,
                                                   CNvxPictureListCtrlItem::BtnNormal, help));
  f.list.DisplayRealItems();
  EXPECT_EQ(501, f.Send(CNvxPictureListCtrl::kHelpHitTest, 5, 5));
  const CRect second = f.list.GetRealItem(1)->ItemRect();
  EXPECT_EQ(502, f.Send(CNvxPictureListCtrl::kHelpHitTest, 5, second.top + 1));
  const CRect strip = f.list.GetScrollDownRect();
  // A point on the scroll strip belongs to no item, so it has no help id.
  EXPECT_EQ(0, f.Send(CNvxPictureListCtrl::kHelpHitTest, 5, strip.top + 1));
}

TEST(NvxPictureListCtrl, AWindowWithoutSizeLaysOutNothingAndPaintsNothing) {
  PictureListFixture f(120, 100);
  f.list.AddRealItem(f.Item("\xB5\xE3\xBC\xAF"));
  f.list.DisplayRealItems();
  f.list.MoveWindow(10, 10, 0, 0);
  f.list.AppendRealItem(f.Item("Points"));
  EXPECT_EQ(0, f.list.GetScrollOffset());
  UINT index = 0;
  EXPECT_EQ(CNvxPictureListCtrl::HitNowhere, f.list.HitTest(CPoint(500, 500), &index));
  f.list.MoveWindow(10, 10, 3, 300);
  // The two outer borders need 8 pixels and the window has 3, so the width stops at 0 instead of
  // becoming -5.
  EXPECT_EQ(0, f.list.GetRealItem(0)->TextRect().Width());
  // The picture, wider than the window, starts at the outer margin.
  EXPECT_EQ(4, f.list.GetRealItem(0)->ImageRect().left);
  EXPECT_FALSE(f.Shot().isNull());
}

TEST(NvxPictureListCtrl, ARightClickOnEmptySpaceWithoutABackgroundMenuShowsNothing) {
  PictureListFixture f;
  f.list.AddRealItem(f.Item("A"));
  f.list.DisplayRealItems();
  const int below = f.list.GetRealItem(0)->ItemRect().bottom + 5;
  f.Send(WM_RBUTTONDOWN, 5, below, MK_RBUTTON);
  f.Send(WM_RBUTTONUP, 5, below);
  EXPECT_EQ(nullptr, f.list.GetOpenMenu());
  platform::ui::registerMenu(27901, {platform::ui::menuPopup("Background", {platform::ui::menuCommand(33001, "Refresh")})});
  f.list.SetMenuBk(nullptr, 27901, 0);
  f.Send(WM_RBUTTONDOWN, 5, below, MK_RBUTTON);
  f.Send(WM_RBUTTONUP, 5, below);
  ASSERT_NE(nullptr, f.list.GetOpenMenu());
  // The resource wraps its commands in one popup; the menu shown holds the popup's entries, here
  // just Refresh.
  EXPECT_EQ(1, f.list.GetOpenMenu()->actions().size());
  f.list.GetOpenMenu()->actions()[0]->trigger();
  QCoreApplication::processEvents();
  ASSERT_EQ(1u, f.hostWnd.posted.size());
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), f.hostWnd.posted[0].message);
  EXPECT_EQ(33001u, f.hostWnd.posted[0].wParam);
  f.list.GetOpenMenu()->close();
}

TEST(NvxPictureListCtrl, AMenuItOwnsIsUpdatedByItsOwnCommandsBeforeItShows) {
  PictureListFixture f;
  f.list.AddRealItem(f.Item("A"));
  f.list.DisplayRealItems();
  // Sends menu commands to the control itself instead of its host, so the handlers set below are
  // asked and run.
  f.list.SetWndForCommands(&f.list);
  platform::ui::registerMenu(27902, {platform::ui::menuPopup("Background", {platform::ui::menuCommand(33011, "Refresh"),
                                                                             platform::ui::menuCommand(33012, "Sort"),
                                                                             platform::ui::menuCommand(33013, "Unknown")})});
  f.list.SetMenuBk(nullptr, 27902, 0);
  bool canRefresh = false;
  int sorts = 0;
  f.list.OnUpdateCommand(33011, [&canRefresh](CCmdUI& ui) { ui.Enable(canRefresh); });
  f.list.OnCommand(33012, [&sorts] { ++sorts; });
  const int below = f.list.GetRealItem(0)->ItemRect().bottom + 5;
  const auto rightClick = [&] {
    f.Send(WM_RBUTTONDOWN, 5, below, MK_RBUTTON);
    f.Send(WM_RBUTTONUP, 5, below);
  };
  const auto enabled = [&f] {
    std::vector<bool> states;
    for (QAction* action : f.list.GetOpenMenu()->actions()) states.push_back(action->isEnabled());
    return states;
  };
  rightClick();
  ASSERT_NE(nullptr, f.list.GetOpenMenu());
  // Refresh is disabled by its update handler, Sort is enabled because it has a command handler,
  // and Unknown is disabled because it has neither.
  EXPECT_EQ((std::vector<bool>{false, true, false}), enabled());
  canRefresh = true;
  rightClick();
  EXPECT_EQ((std::vector<bool>{true, true, false}), enabled()) << "updated again at every showing";
  f.list.GetOpenMenu()->actions()[1]->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(1, sorts) << "the chosen command runs the control's handler";
  EXPECT_TRUE(f.hostWnd.posted.empty());
  f.list.GetOpenMenu()->close();
}

TEST(NvxPictureListCtrl, PaintsPicturesAndTheRaisedHoverFrame) {
  PictureListFixture f;
  f.list.SetColorBk(RGB(0, 64, 0));
  f.list.AddRealItem(f.Item("A", 0));
  f.list.AddRealItem(f.Item("B", 1));
  f.list.DisplayRealItems();
  const CNvxPictureListCtrlItem* second = f.list.GetRealItem(1);
  QImage shot = f.Shot();
  const CRect image = f.list.GetRealItem(0)->ImageRect();
  EXPECT_EQ(qRgb(255, 0, 0), shot.pixel(image.left + 5, image.top + 5));
  EXPECT_EQ(qRgb(0, 0, 255), shot.pixel(second->ImageRect().left + 5, second->ImageRect().top + 5));
  // The pixel lies in the outer border, where only the background shows.
  EXPECT_EQ(qRgb(0, 64, 0), shot.pixel(1, 1));
  f.list.SetColorBtnUpTopLeft(RGB(255, 255, 0));
  f.Send(WM_MOUSEMOVE, 5, 5);
  shot = f.Shot();
  // With the mouse over the first item, its raised frame runs along the window's left edge in the
  // colour just set.
  EXPECT_EQ(qRgb(255, 255, 0), shot.pixel(0, 5));
}

}  // namespace

namespace {

// A dialog whose template holds two placeholders: 1001 a tab stop, 1002 none.
class PlaceholderDialog : public platform::ui::Dialog {
 public:
  PlaceholderDialog() {
    auto* first = new QWidget(TemplateArea());
    first->setGeometry(5, 6, 100, 150);
    first->setFocusPolicy(Qt::StrongFocus);
    SetControl(1001, first);
    auto* second = new QWidget(TemplateArea());
    second->setGeometry(110, 6, 80, 150);
    second->setFocusPolicy(Qt::NoFocus);
    SetControl(1002, second);
  }
};

TEST(NvxPictureListExchange, APlaceholderGivesWayToTheControlWithItsPlaceAndTabStop) {
  PlaceholderDialog dialog;
  // A QPointer turns null when its widget is deleted, which proves below that the placeholder is
  // gone and not merely hidden.
  QPointer<QWidget> placeholder = dialog.GetDlgItem(1001);
  CNvxPictureListCtrl first;
  ASSERT_TRUE(first.ExchangeDlgItem(&dialog, 1001));
  EXPECT_TRUE(placeholder.isNull());
  EXPECT_EQ(first.widget(), dialog.GetDlgItem(1001));
  EXPECT_EQ(QRect(5, 6, 100, 150), first.widget()->geometry());
  EXPECT_TRUE(first.widget()->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(1001, first.GetDlgCtrlID());
  CNvxPictureListCtrl second;
  ASSERT_TRUE(second.ExchangeDlgItem(&dialog, 1002));
  // The second placeholder was no tab stop, so the control that takes its place must not become
  // one.
  EXPECT_FALSE(second.widget()->focusPolicy() & Qt::TabFocus);
  CNvxPictureListCtrl third;
  // An id without a placeholder and a null dialog are both refused.
  EXPECT_FALSE(third.ExchangeDlgItem(&dialog, 1003));
  EXPECT_FALSE(third.ExchangeDlgItem(nullptr, 1001));
}

}  // namespace
