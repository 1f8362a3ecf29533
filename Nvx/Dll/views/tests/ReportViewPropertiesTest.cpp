// The report view's property control: one row per shown-able column (deleted ones left
// out), "-" for a refused text, value-cell menus mapped to the real item and column, the
// keyboard's menu to the background at (0, 0), deleting the item shown.

#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Tests of the control that shows one record as title and value rows. The fixture fills a view
// with three items and four columns, DisplayRealItemProperties switches it to the property
// display, and the tests read the rows back or send menu requests to them. Requests come back
// through the view's two menu hooks, which the derived view writes down as strings. The control
// remembers which real item it shows, and deleting moves it on to a neighbour.
constexpr UINT kNone = static_cast<UINT>(-1);

// Writes down the menus the view is asked to open.
class PropMenuView : public TestReportView {
 public:
  std::vector<std::string> menus;

 protected:
  // Keeps the real item and the real column and ignores the screen indices and the point, so the
  // expected strings do not depend on the layout.
  void OnRealItemContextMenu(UINT realItem, UINT, UINT realCol, UINT, UINT, CPoint) override {
    menus.push_back("item " + std::to_string(realItem) + " col " + std::to_string(realCol));
  }
  void OnItemBkContextMenu(CPoint point) override {
    menus.push_back("background " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
};

class ReportPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    const std::vector<CString> labels{"Name", "Key", "Tag", "Note"};
    ASSERT_TRUE(view.AddRealCols(labels));
    // These become real items 0, 1 and 2. Key -1 makes item 1 refuse every text, and the items
    // answer "t" and the key for "Note" as they do for "Tag".
    for (int key : {5, -1, 8}) view.AddRealItem(new KeyItem(&view, key));
    view.DisplayRealItems(TRUE);
  }
  void TearDown() override { NvxSetProfilePath(""); }
  // Reads each row as "title=value". Without a property control the loop does not run and the list
  // stays empty.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    CNvxReportViewPropCtrl* props = view.GetReportViewPropCtrl();
    for (int row = 0; props && row < props->GetItemCount(); ++row)
      rows.push_back(props->GetItemText(row, 0) + "=" + props->GetItemText(row, 1));
    return rows;
  }
  // visualRect answers in viewport coordinates, while the menu handler is given a screen point,
  // hence the mapping through the viewport.
  QPoint GlobalCenter(int row, int column) {
    QTreeView* tree = view.GetReportViewPropCtrl()->treeView();
    const QRect cell = tree->visualRect(tree->model()->index(row, column));
    return tree->viewport()->mapToGlobal(cell.center());
  }
  // Declared before the view, so it is built first and destroyed last, and the view's whole life
  // falls within the temporary settings.
  testsupport::ScopedRegistry registry;
  PropMenuView view;
};

TEST_F(ReportPropertiesTest, OneRowPerColumnLeavingDeletedOnesOut) {
  ASSERT_TRUE(view.DeleteRealCol(2, TRUE));
  view.DisplayRealItemProperties(0, nullptr);
  EXPECT_EQ(CNvxListView::eDisplayItemProperties, view.GetDisplayStyle());
  EXPECT_EQ((std::vector<std::string>{"Name=n5", "Key=5", "Note=t5"}), Rows());
  EXPECT_EQ(2, view.GetReportViewPropCtrl()->GetColumnCount());
  // The rows follow the order of this list and not that of the columns. Column 2 is deleted and
  // drops out even though it is named, which leaves 3 and 1.
  const std::vector<UINT> chosen{3, 2, 1};
  view.DisplayRealItemProperties(1, &chosen);
  EXPECT_EQ((std::vector<std::string>{"Note=-", "Key=-"}), Rows()) << "a refused text shows as -";
  view.DisplayRealItemProperties(7, nullptr);
  // Item 7 does not exist, so the control still shows item 1 from the call before.
  EXPECT_EQ(1u, view.GetReportViewPropCtrl()->GetRealItem()) << "no such item: nothing changes";
}

TEST_F(ReportPropertiesTest, ValueCellMenusNameTheRealItemAndColumn) {
  view.DisplayRealItemProperties(2, nullptr);
  CNvxReportViewPropCtrl* props = view.GetReportViewPropCtrl();
  // Lets pending layout work finish, since the cell rectangles are asked for right after it.
  QApplication::processEvents();
  // No column is deleted here, so row 1 stands for real column 1 and row 3 for real column 3. The
  // second index picks the value cell (1) or the title cell (0).
  props->OnContextMenu(CPoint(GlobalCenter(1, 1).x(), GlobalCenter(1, 1).y()));
  props->OnContextMenu(CPoint(GlobalCenter(3, 1).x(), GlobalCenter(3, 1).y()));
  props->OnContextMenu(CPoint(GlobalCenter(2, 0).x(), GlobalCenter(2, 0).y()));
  EXPECT_EQ(3u, view.menus.size());
  EXPECT_EQ("item 2 col 1", view.menus.at(0));
  EXPECT_EQ("item 2 col 3", view.menus.at(1));
  // rfind with start 0 tests for a prefix; the coordinates after it depend on the layout and are
  // left out.
  EXPECT_EQ(0u, view.menus.at(2).rfind("background ", 0)) << "the title column opens the background's menu";
}

TEST_F(ReportPropertiesTest, TheKeyboardsMenuGoesToTheBackgroundAtTheOrigin) {
  view.DisplayRealItemProperties(0, nullptr);
  QTreeView* tree = view.GetReportViewPropCtrl()->treeView();
  // The event carries the position (30, 30), yet the view has to receive (0, 0): a menu from the
  // keyboard has no mouse point to open at.
  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(30, 30), tree->viewport()->mapToGlobal(QPoint(30, 30)));
  QApplication::sendEvent(tree->viewport(), &keyboard);
  EXPECT_EQ((std::vector<std::string>{"background 0,0"}), view.menus);
}

TEST_F(ReportPropertiesTest, DeletingTheShownItemShowsTheNextThenThePreviousThenNone) {
  view.SetDeleteAllowed(TRUE);
  view.DisplayRealItemProperties(1, nullptr);
  view.HandleDelete();
  // The deleted record can still be reached under its real index, marked as deleted, so the other
  // indices do not shift.
  EXPECT_TRUE(view.GetRealItem(1)->IsDeleted());
  EXPECT_EQ(2u, view.GetReportViewPropCtrl()->GetRealItem());
  view.HandleDelete();
  EXPECT_EQ(0u, view.GetReportViewPropCtrl()->GetRealItem()) << "the last one went: the one before";
  view.HandleDelete();
  // With items 1, 2 and 0 deleted in turn there is no neighbour left. The title rows stay and
  // their values become empty.
  EXPECT_EQ(kNone, view.GetReportViewPropCtrl()->GetRealItem());
  EXPECT_EQ((std::vector<std::string>{"Name=", "Key=", "Tag=", "Note="}), Rows());
}

}  // namespace
