// The owner-drawn header and the sortable header on a live header window: records that
// follow inserts, drawing, tooltips for shortened titles, sizing and clicks, sort marks.
#include "Nvx/Dll/NvxHeaderCtrlSort.h"
#include "Nvx/Dll/NvxMessages.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/winapi/InputState.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Several rounds, because handling one event can post further ones.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Packs a point as mouse messages carry it, x in the low word and y in the high word.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

// A header that records the drop-down requests it gets.
class RecordingHeader : public CNvxHeaderCtrlSort {
 public:
  std::vector<WPARAM> opened;

 protected:
  // Notes the column and then lets the base class handle the request, so its normal behaviour
  // stays under test.
  LRESULT OnDrawListBox(WPARAM column, LPARAM lParam) override {
    opened.push_back(column);
    return CNvxHeaderCtrlSort::OnDrawListBox(column, lParam);
  }
};

class HeaderCtrl : public ::testing::Test {
 protected:
  // The widths 60, 120 and 100 put the columns at 0 to 60, 60 to 180 and 180 to 280. The fixed
  // mouse positions in the tests depend on these numbers.
  HeaderCtrl() {
    host.resize(400, 40);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    header.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 24}, &hostWnd, 11);
    Add("Punktnummer des Standpunkts", 60, HDF_LEFT);
    Add("Code", 120, HDF_LEFT);
    Add("Hoehe", 100, HDF_RIGHT);
    host.show();
    settle();
  }
  ~HeaderCtrl() override {
    // The key state is set outside the fixture, so a test that stopped halfway could leave the
    // button held down for the next one. The header is then destroyed before its parent is
    // detached.
    platform::ui::setKeyDown(VK_LBUTTON, false);
    header.DestroyWindow();
    hostWnd.UnsubclassWindow();
  }

  // Takes the title by value because pszText needs a writable buffer. A negative index appends.
  // The format passed never includes the owner-draw flag, so where tests find it, the header has
  // set it.
  int Add(std::string title, int width, int format, int index = -1) {
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = title.data();
    item.cxy = width;
    item.fmt = format;
    return header.InsertItem(index < 0 ? header.GetItemCount() : index, &item);
  }

  // Draws every item into a picture, as a paint would; the records are refreshed.
  QImage Draw() {
    QImage picture(400, 24, QImage::Format_RGB32);
    QPainter painter(&picture);
    // Painting fills the shortened titles and the rectangles of the records, so tests draw before
    // they read those.
    header.headerView()->paintItems(painter, QRegion(0, 0, 400, 24));
    return picture;
  }

  // Sends the event straight to the viewport, so it is handled on return. A release reports no
  // button as still held, as Qt does for a real one; passing NoButton with a move makes it a plain
  // hover.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* viewport = header.widget();
    const QPointF point(x, y);
    QMouseEvent event(type, point, viewport->mapToGlobal(point), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }

  QWidget host;
  CWnd hostWnd;
  RecordingHeader header;
};

TEST_F(HeaderCtrl, EveryItemIsOwnerDrawnAndGetsARecord) {
  ASSERT_EQ(3u, header.ColumnRecords().size());
  for (int i = 0; i < 3; ++i) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    ASSERT_TRUE(header.GetItem(i, &item));
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW) << i;
  }
  Draw();
  EXPECT_EQ("Code", header.ColumnRecords()[1].title);
  EXPECT_EQ("Code", header.ColumnRecords()[1].displayTitle);
  // A column of 60 pixels is too narrow for the long title: what is drawn is cut and ends in three
  // dots, while the full title stays in the record.
  const std::string& shortened = header.ColumnRecords()[0].displayTitle;
  EXPECT_LT(shortened.size(), header.ColumnRecords()[0].title.size());
  EXPECT_EQ("...", shortened.substr(shortened.size() - 3));
}

TEST_F(HeaderCtrl, AChineseTitleKeepsItsBytesAndFits) {
  const std::string title = platform::text::toGbk(QString::fromUtf8("测站点号"));
  ASSERT_EQ(3, Add(title, 120, HDF_CENTER));
  char buffer[64];
  HDITEM item;
  item.mask = HDI_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ASSERT_TRUE(header.GetItem(3, &item));
  EXPECT_EQ(title, std::string(buffer));
  Draw();
  EXPECT_EQ(title, header.ColumnRecords()[3].displayTitle);
  // A buffer too small for the title gets its head and a terminating zero.
  item.cchTextMax = 3;
  // Room for three bytes means two bytes of text and the zero, which here is the first GBK
  // character as a whole.
  ASSERT_TRUE(header.GetItem(3, &item));
  EXPECT_EQ(title.substr(0, 2), std::string(buffer));
}

TEST_F(HeaderCtrl, APressedItemDrawsOnePixelDownAndRight) {
  QImage picture(400, 24, QImage::Format_RGB32);
  QPainter painter(&picture);
  // Calls DrawItem by hand with the rectangle of column 1, so the two passes differ in the pressed
  // state and in nothing else.
  DRAWITEMSTRUCT item;
  item.itemID = 1;
  item.hDC = platform::ui::dcOfPainter(&painter);
  item.rcItem = RECT{60, 0, 180, 24};
  header.DrawItem(&item);
  const RECT plain = header.ColumnRecords()[1].text;
  item.itemState = ODS_SELECTED;
  header.DrawItem(&item);
  const RECT pressed = header.ColumnRecords()[1].text;
  EXPECT_EQ(plain.left + 1, pressed.left);
  EXPECT_EQ(plain.top + 1, pressed.top);
  EXPECT_EQ(plain.right + 1, pressed.right);
  EXPECT_EQ(plain.bottom + 1, pressed.bottom);
  // Pressing moves the text; the item's own rectangle keeps its left edge at 60.
  EXPECT_EQ(60, header.ColumnRecords()[1].item.left);
}

// The preferred width is built up in parts: the text, then the sort icon with its margin, then the
// drop-down button. Taking the button off this one column gives back the width without it,
// although buttons stay enabled for the header.
TEST_F(HeaderCtrl, PreferredWidthsAndExtents) {
  const NvxHeaderDimensions& d = header.Dimensions();
  const UINT text = header.GetHeaderTextExtent("Code");
  EXPECT_GE(d.margin, 5);
  EXPECT_EQ(text, header.GetHeaderWidth(1));
  header.SetInbuildIcon(1, CNvxHeaderCtrl::eInbuildIconUp, CNvxHeaderCtrl::eModifierNone);
  EXPECT_EQ(text + header.GetHeaderIconExtent(), header.GetHeaderWidth(1));
  header.ListBoxEnabled(TRUE);
  EXPECT_EQ(text + header.GetHeaderIconExtent() + header.GetListBoxIconExtent(), header.GetHeaderWidth(1));
  header.ListBoxStatus(1, CNvxHeaderCtrl::eListBoxIconNone);
  EXPECT_EQ(text + header.GetHeaderIconExtent(), header.GetHeaderWidth(1));
  EXPECT_EQ(static_cast<UINT>(d.iconSize + d.margin), header.GetHeaderIconExtent());
  // Column 3 equals the count and is out of range. The answer is -1 as an unsigned value, the same
  // as from a header without a window.
  EXPECT_EQ(static_cast<UINT>(-1), header.GetHeaderWidth(3));
  CNvxHeaderCtrl windowless;
  EXPECT_EQ(static_cast<UINT>(-1), windowless.GetHeaderWidth(0));
  EXPECT_EQ(static_cast<UINT>(-1), windowless.GetHeaderIconExtent());
}

TEST_F(HeaderCtrl, ATooltipShowsOnlyAShortenedTitleAlignedAsTheTitle) {
  // The tooltip depends on whether the title was shortened, which is known after drawing.
  Draw();
  header.ColumnTooltips(TRUE, TRUE);
  // x = 20 is in column 0, whose title is cut. The tooltip shows the full title with a space on
  // each side and starts at the column's left edge.
  header.SendMessage(WM_MOUSEMOVE, 0, at(20, 10));
  ASSERT_TRUE(header.ToolTip().GetSafeHwnd());
  EXPECT_TRUE(header.ToolTip().IsTooltipVisible());
  EXPECT_EQ(" Punktnummer des Standpunkts ", header.ToolTip().DisplayText());
  EXPECT_EQ(header.widget()->mapToGlobal(QPoint(0, 0)).x(), header.ToolTip().ShownRect().left);

  // x = 100 is in column 1, where "Code" fits, so moving there hides the tooltip.
  header.SendMessage(WM_MOUSEMOVE, 0, at(100, 10));
  EXPECT_FALSE(header.ToolTip().IsTooltipVisible());

  // A right-aligned title that was shortened shows right-aligned, two pixels in.
  header.SetItem(2, [] {
    static std::string longer = "Hoehe ueber dem Meeresspiegel in Metern";
    static HDITEM item;
    item.mask = HDI_TEXT;
    item.pszText = longer.data();
    return &item;
  }());
  Draw();
  header.SendMessage(WM_MOUSEMOVE, 0, at(200, 10));
  EXPECT_TRUE(header.ToolTip().IsTooltipVisible());
  // Column 2 ends at 180 + 100 = 280, and the text sits two pixels inside that edge.
  EXPECT_EQ(header.widget()->mapToGlobal(QPoint(280 - 2, 0)).x(), header.ToolTip().ShownRect().right);

  // Switching column tooltips off also takes away one that is showing.
  header.ColumnTooltips(FALSE, TRUE);
  EXPECT_FALSE(header.ToolTip().IsTooltipVisible());
}

TEST_F(HeaderCtrl, ForbiddenSizingNeitherDragsNorShowsTheSizingCursor) {
  const int before = header.headerView()->sectionSize(1);
  header.ColSizingAllowed(FALSE);
  // TRUE means the cursor message was handled, which keeps default handling from choosing the
  // sizing cursor.
  EXPECT_EQ(TRUE, header.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(header.GetSafeHwnd()), MAKELPARAM(1, WM_MOUSEMOVE)));
  // Column 1 ends at 180, so 179 lies on the edge where a drag would resize it.
  Mouse(QEvent::MouseMove, 179, 10, Qt::NoButton);
  EXPECT_NE(Qt::SplitHCursor, header.headerView()->cursor().shape());
  Mouse(QEvent::MouseButtonPress, 179, 10);
  Mouse(QEvent::MouseMove, 220, 10);
  Mouse(QEvent::MouseButtonRelease, 220, 10);
  EXPECT_EQ(before, header.headerView()->sectionSize(1));

  // The same drag with sizing allowed has to widen the column; without this check the first half
  // would pass even if the simulated drag had no effect at all.
  header.ColSizingAllowed(TRUE);
  Mouse(QEvent::MouseButtonPress, 179, 10);
  Mouse(QEvent::MouseMove, 220, 10);
  Mouse(QEvent::MouseButtonRelease, 220, 10);
  EXPECT_GT(header.headerView()->sectionSize(1), before);
}

TEST_F(HeaderCtrl, ClicksSortUnlessIgnoredAndAButtonClickAsksForTheDropDown) {
  int clicks = 0;
  // Counts the header view's own click signal, the one that a click on a title gives.
  QObject::connect(header.headerView(), &QHeaderView::sectionClicked, [&clicks](int) { ++clicks; });
  Mouse(QEvent::MouseButtonPress, 100, 10);
  Mouse(QEvent::MouseButtonRelease, 100, 10);
  EXPECT_EQ(1, clicks);
  header.IgnoreLButtonClick(TRUE);
  Mouse(QEvent::MouseButtonPress, 100, 10);
  Mouse(QEvent::MouseButtonRelease, 100, 10);
  EXPECT_EQ(1, clicks);
  header.IgnoreLButtonClick(FALSE);

  header.ListBoxEnabled(TRUE);
  Draw();
  // The button's rectangle comes from the last drawing, so the header is drawn after the buttons
  // are enabled. The check that follows makes sure the rectangle is not empty before its centre is
  // used.
  const RECT button = header.ColumnRecords()[1].button;
  ASSERT_LT(button.left, button.right);
  const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
  Mouse(QEvent::MouseButtonPress, x, y);
  Mouse(QEvent::MouseButtonRelease, x, y);
  // A click on the button is not a click on the title, so the count stays at 1.
  EXPECT_EQ(1, clicks);
  // The request for the drop-down is read after events have been processed, not directly after the
  // release.
  settle();
  EXPECT_EQ(std::vector<WPARAM>{1}, header.opened);

  // A disabled button still swallows the click: neither a title click nor a second request
  // follows.
  header.ListBoxStatus(1, CNvxHeaderCtrl::eListBoxIconDisabled);
  Mouse(QEvent::MouseButtonPress, x, y);
  Mouse(QEvent::MouseButtonRelease, x, y);
  settle();
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(std::vector<WPARAM>{1}, header.opened);
}

TEST_F(HeaderCtrl, NoHoverEffectsWhileTheButtonIsHeld) {
  header.ListBoxEnabled(TRUE);
  Draw();
  const RECT button = header.ColumnRecords()[1].button;
  const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
  // Both sources of the button state are set, the key state and the flag in the message, so they
  // agree as in a real drag.
  platform::ui::setKeyDown(VK_LBUTTON, true);
  header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, y));
  EXPECT_EQ(static_cast<UINT>(-1), header.HotIconColumn());
  // A second move at the same place must not light the button either.
  header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, y));
  EXPECT_EQ(static_cast<UINT>(-1), header.HotIconColumn());
  platform::ui::setKeyDown(VK_LBUTTON, false);
  // The same position with the button up lights the icon of column 1, which shows that the moves
  // above did hit it. -1 stands for no column.
  header.SendMessage(WM_MOUSEMOVE, 0, at(x, y));
  EXPECT_EQ(1u, header.HotIconColumn());
  header.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(static_cast<UINT>(-1), header.HotIconColumn());
}

TEST_F(HeaderCtrl, AnInsertedColumnMovesRecordsAndIcons) {
  // Column 1 gets values that differ from the defaults, so it can be recognised after the columns
  // move.
  header.ListBoxStatus(1, CNvxHeaderCtrl::eListBoxIconHollow);
  header.SetInbuildIcon(1, CNvxHeaderCtrl::eInbuildIconUp, CNvxHeaderCtrl::eModifierTwo);
  ASSERT_EQ(0, Add("Nr", 30, HDF_CENTER, 0));
  ASSERT_EQ(4u, header.ColumnRecords().size());
  // The old column 1 is now column 2 and has kept its settings, while the new column 0 starts with
  // the solid button.
  EXPECT_EQ(CNvxHeaderCtrl::eListBoxIconHollow, header.ListBoxStatus(2));
  EXPECT_EQ(CNvxHeaderCtrl::eListBoxIconSolid, header.ListBoxStatus(0));
  CNvxHeaderCtrl::eInbuildIcon icon;
  CNvxHeaderCtrl::eInbuildIconModifier modifier;
  header.GetInbuildIcon(2, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconUp, icon);
  EXPECT_EQ(CNvxHeaderCtrl::eModifierTwo, modifier);
  // Column 1 is now the former column 0, which never had an icon.
  header.GetInbuildIcon(1, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconNone, icon);
  HDITEM item;
  item.mask = HDI_FORMAT;
  header.GetItem(0, &item);
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);

  // Deleting the new column moves the marked one back to 1. Deleting that one too brings the
  // unmarked last column to 1, so its icon must not be inherited.
  ASSERT_TRUE(header.DeleteItem(0));
  header.GetInbuildIcon(1, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconUp, icon);
  EXPECT_EQ(CNvxHeaderCtrl::eListBoxIconHollow, header.ListBoxStatus(1));
  ASSERT_TRUE(header.DeleteItem(1));
  header.GetInbuildIcon(1, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconNone, icon);
}

TEST_F(HeaderCtrl, ColumnsNotBelowTheCountAreIgnored) {
  // Index 3 is the first one past the three columns, the place where a check that is off by one
  // would let it through.
  header.SetInbuildIcon(3, CNvxHeaderCtrl::eInbuildIconUp, CNvxHeaderCtrl::eModifierOne);
  header.ListBoxStatus(3, CNvxHeaderCtrl::eListBoxIconHollow);
  CNvxHeaderCtrl::eInbuildIcon icon;
  CNvxHeaderCtrl::eInbuildIconModifier modifier;
  header.GetInbuildIcon(3, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconNone, icon);
  EXPECT_EQ(CNvxHeaderCtrl::eListBoxIconNone, header.ListBoxStatus(3));
}

using Sort = CNvxHeaderCtrlSort::SORT_COL;

// Reads icon and modifier of the three columns as plain numbers, so that a whole header can be
// compared at once: icon 0 is none, 1 down and 2 up.
std::vector<std::pair<int, int>> Marks(const CNvxHeaderCtrl& header) {
  std::vector<std::pair<int, int>> marks;
  for (UINT column = 0; column < 3; ++column) {
    CNvxHeaderCtrl::eInbuildIcon icon;
    CNvxHeaderCtrl::eInbuildIconModifier modifier;
    header.GetInbuildIcon(column, icon, modifier);
    marks.emplace_back(icon, modifier);
  }
  return marks;
}

TEST_F(HeaderCtrl, SortMarksFollowTheSortColumns) {
  using M = std::vector<std::pair<int, int>>;
  // TRUE sorts upwards. With a single sort column the modifier stays 0, as there is no rank to
  // show.
  header.SetSortColumn(1, TRUE);
  EXPECT_EQ((M{{0, 0}, {2, 0}, {0, 0}}), Marks(header));
  header.SetSortColumn(1, FALSE);
  EXPECT_EQ((M{{0, 0}, {1, 0}, {0, 0}}), Marks(header));
  // The modifier is the place in the sort order, not the column: column 2 comes first and gets {2,
  // 1}, column 0 second and descending {1, 2}, column 1 third {2, 3}.
  header.SetSortColumns({Sort{2, TRUE}, Sort{0, FALSE}, Sort{1, TRUE}});
  EXPECT_EQ((M{{1, 2}, {2, 3}, {2, 1}}), Marks(header));
  header.SetSortColumns({Sort{2, TRUE}, Sort{0, FALSE}});
  EXPECT_EQ((M{{1, 2}, {0, 0}, {2, 1}}), Marks(header));
  // Four columns, or a column equal to the count: ignored.
  header.SetSortColumns({Sort{0, TRUE}, Sort{1, TRUE}, Sort{2, TRUE}, Sort{0, FALSE}});
  // A list that is refused leaves the earlier marks as they were, not half replaced.
  EXPECT_EQ((M{{1, 2}, {0, 0}, {2, 1}}), Marks(header));
  header.SetSortColumns({Sort{3, TRUE}});
  EXPECT_EQ((M{{1, 2}, {0, 0}, {2, 1}}), Marks(header));
  // Cleared entries no longer match: the same columns again redraw.
  header.NoSort();
  EXPECT_EQ((M{{0, 0}, {0, 0}, {0, 0}}), Marks(header));
  // NoSort keeps the two entries in the list and clears their contents, so the size is still 2
  // while the marks are gone.
  ASSERT_EQ(2u, header.SortColumns().size());
  header.SetSortColumns({Sort{2, TRUE}, Sort{0, FALSE}});
  EXPECT_EQ((M{{1, 2}, {0, 0}, {2, 1}}), Marks(header));
  header.SetSortColumns({});
  EXPECT_EQ((M{{0, 0}, {0, 0}, {0, 0}}), Marks(header));
}

TEST_F(HeaderCtrl, ASortedHeaderIsKeptAsAPicture) {
  header.ListBoxEnabled(TRUE);
  header.ListBoxStatus(2, CNvxHeaderCtrl::eListBoxIconHollow);
  header.SetSortColumns({Sort{1, TRUE}, Sort{2, FALSE}});
  const QImage picture = Draw();
  EXPECT_TRUE(picture.save(QString(TERRAK_ARTIFACT_DIR) + "/nvx-header-sorted.png"));
  // The up triangle of column 1 sits in its icon rectangle in the shadow and highlight colours.
  const RECT icon = header.ColumnRecords()[1].icon;
  bool drawn = false;
  for (int x = icon.left; x <= icon.right && !drawn; ++x)
    for (int y = icon.top; y <= icon.bottom && !drawn; ++y)
      drawn = (picture.pixel(x, y) & 0xFFFFFF) != (platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNFACE)).rgb() & 0xFFFFFF);
  EXPECT_TRUE(drawn);
}

}  // namespace

namespace {

TEST(ListHeader, AListsHeaderTakesTheSortableHeaderAndItsMarks) {
  QWidget host;
  host.resize(300, 200);
  CWnd hostWnd;
  hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &hostWnd, 4));
  list.InsertColumn(0, "Punkt", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Code", LVCFMT_LEFT, 100);
  CNvxHeaderCtrlSort header;
  // The list made this header and filled it before the object was attached, so the records have to
  // be built from columns that already exist, not from inserts.
  ASSERT_TRUE(header.SubclassWindow(list.GetHeaderWindow()));
  EXPECT_EQ(2, header.GetItemCount());
  ASSERT_EQ(2u, header.ColumnRecords().size());
  HDITEM item;
  char title[32];
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = title;
  item.cchTextMax = sizeof title;
  ASSERT_TRUE(header.GetItem(1, &item));
  EXPECT_STREQ("Code", title);
  // Columns inserted before the attachment must be turned into owner-drawn ones too.
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
  header.SetSortColumns({CNvxHeaderCtrlSort::SORT_COL{1, FALSE}});
  CNvxHeaderCtrl::eInbuildIcon icon;
  CNvxHeaderCtrl::eInbuildIconModifier modifier;
  header.GetInbuildIcon(1, icon, modifier);
  EXPECT_EQ(CNvxHeaderCtrl::eInbuildIconDown, icon);
  host.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The title reaches the record when the shown list is painted, hence the event rounds before.
  EXPECT_EQ("Code", header.ColumnRecords()[1].title);
  // Detached from the inside out: the header window belongs to the list, so the object lets go of
  // it before the list is destroyed, and the host comes last.
  header.UnsubclassWindow();
  list.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

}  // namespace
