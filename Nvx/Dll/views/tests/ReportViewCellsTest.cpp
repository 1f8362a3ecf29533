// The report view's cells through the list view's services: colours, tool tips and images
// of real items, context menus reaching the real-level hooks, and the property control's
// tool tips, value colours and pointer tracking.

#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>

#include <algorithm>

namespace {

// Drives a real report view with three items and checks both what it paints and which hooks it
// calls. The items write each colour request into a string list owned by the fixture, and the view
// writes each menu hook it receives into a list of its own, so a test triggers a paint or an input
// event and then compares log lines or pixels. Both logs accumulate, which is why they are cleared
// between steps. The second fixture builds on the first and switches the same view to showing one
// item as properties, where each row stands for a real column.
constexpr UINT kNone = static_cast<UINT>(-1);

std::string pointText(CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// Key 8 is red on every cell; tool tips name the key and real column (none for column 0);
// pictures: image 0 in every cell asked.
class CellItem : public KeyItem {
 public:
  // The log pointer is borrowed and may be null, in which case nothing is recorded. It has to
  // outlive the item.
  CellItem(CNvxReportView* view, int key, std::vector<std::string>* colors) : KeyItem(view, key), colors(colors) {}
  // A request for a whole row carries the all-ones UINT as its column. The cast to int turns that
  // into a readable -1 in the log. For keys other than 8, both colours stay as the caller passed
  // them in.
  void OnGetItemColor(UINT real, UINT screen, UINT realCol, UINT screenCol, COLORREF& text, COLORREF& back) override {
    if (colors)
      colors->push_back("color " + std::to_string(real) + " " + std::to_string(screen) + " " +
                       std::to_string(static_cast<int>(realCol)) + " " + std::to_string(static_cast<int>(screenCol)));
    if (key == 8) back = RGB(255, 0, 0);
    (void)text;
  }
  // Returning FALSE leaves the text untouched and means the cell has no tip. For key 8 and real
  // column 2 the text is "key 8 col 2".
  BOOL OnGetItemToolTip(UINT, UINT realCol, CString& text) override {
    if (realCol == 0) return FALSE;
    text = "key " + std::to_string(key) + " col " + std::to_string(realCol);
    return TRUE;
  }
  int OnGetItemImage(UINT, UINT) override { return 0; }
  std::vector<std::string>* colors;
};

// Logs the menu hooks instead of opening menus, which would wait for input. The using declaration
// makes the list view's handler public so that tests can call it directly with chosen coordinates.
class CellReportView : public TestReportView {
 public:
  std::vector<std::string> menus;
  using CNvxListView::OnContextMenu;

 protected:
  void OnRealItemContextMenu(UINT realItem, UINT screenItem, UINT realCol, UINT screenCol, UINT, CPoint point) override {
    menus.push_back("item " + std::to_string(realItem) + " " + std::to_string(screenItem) + " " + std::to_string(realCol) + " " +
                    std::to_string(screenCol) + " " + pointText(point));
  }
  void OnItemBkContextMenu(CPoint point) override { menus.push_back("bk " + pointText(point)); }
  // Overriding one overload hides the base class's others of the same name; the using declaration
  // after it keeps them reachable.
  void OnHeaderContextMenu(UINT realCol, UINT screenCol, CPoint point) override {
    menus.push_back("header " + std::to_string(realCol) + " " + std::to_string(screenCol) + " " + pointText(point));
  }
  using CNvxReportView::OnHeaderContextMenu;
};

class ReportCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    const std::vector<CString> labels{"Name", "Key", "Tag"};
    const std::vector<UINT> widths{100, 80, 80};
    ASSERT_TRUE(view.AddRealCols(labels, nullptr, &widths));
    // Real indexes follow insertion: key 5 is real item 0, key 8 is 1 and key 3 is 2. The tests'
    // expected strings depend on this order.
    for (int key : {5, 8, 3}) view.AddRealItem(new CellItem(&view, key, &asked));
    view.DisplayRealItems(TRUE);
    // With stretching on, the last column would grow to fill the 400 wide view instead of keeping
    // its 80.
    tree()->header()->setStretchLastSection(false);
    tree()->show();
  }
  void TearDown() override { NvxSetProfilePath(""); }
  QTreeView* tree() { return view.GetListCtrl().treeView(); }
  QWidget* items() { return tree()->viewport(); }
  // Converts a rectangle with exclusive right and bottom edges into a QRect, whose right() is
  // inclusive. Edges 100 and 180 give a width of 80 and right() 179.
  QRect cell(int row, int column) {
    RECT r{};
    view.GetListCtrl().GetSubItemRect(row, column, LVIR_LABEL, r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  // Both loops include the end value because QRect's bottom() and right() are the last pixels
  // inside. An empty rectangle gives false.
  static bool contains(const QImage& shot, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixelColor(x, y) == color) return true;
    return false;
  }
  testsupport::ScopedRegistry registry;
  // Declared before the view, so it is destroyed after it and the items' pointer to it stays valid
  // for as long as the view exists.
  std::vector<std::string> asked;
  CellReportView view;
};

TEST_F(ReportCellsTest, RealItemsColourTheirRowsThroughTheScreenMaps) {
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}});  // keys 3, 5, 8 on screen
  view.CustomItemColors(TRUE, FALSE);
  // Drops requests logged so far, so that the list holds just those of the following paint.
  asked.clear();
  const QImage shot = items()->grab().toImage();
  // Samples near the top right corner, two pixels in from the edges, to hit the background and not
  // the text.
  EXPECT_EQ(QColor(255, 0, 0), shot.pixelColor(cell(2, 1).right() - 2, cell(2, 1).top() + 2));
  EXPECT_NE(QColor(255, 0, 0), shot.pixelColor(cell(0, 1).right() - 2, cell(0, 1).top() + 2));
  // The row's colours: real item 1 (key 8) shown third, no column.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "color 1 2 -1 -1"), asked.end());
  // With the second flag also set, colours are asked for each cell, so the same row now reports
  // its real and screen column, here 2 and 2.
  view.CustomItemColors(TRUE, TRUE);
  asked.clear();
  items()->grab();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "color 1 2 2 2"), asked.end());
}

TEST_F(ReportCellsTest, CellToolTipsComeFromTheRealItem) {
  view.ItemTooltips(TRUE, FALSE);
  view.OnShowItemToolTip(1, 2);
  EXPECT_TRUE(view.GetItemToolTip().IsTooltipVisible());
  // The expected text goes through the same conversion as the shown one, so the comparison doesn't
  // depend on how the tip formats it.
  EXPECT_EQ(CNvxWndToolTip::DisplayTextOf("key 8 col 2"), view.GetItemToolTip().DisplayText());
  // Column 0 has no tip, so this call must also take down the one still showing from the call
  // before.
  view.OnShowItemToolTip(1, 0);
  EXPECT_FALSE(view.GetItemToolTip().IsTooltipVisible());
}

TEST_F(ReportCellsTest, CellsShowTheImagesOfTheirRealColumns) {
  CBitmap picture;
  ASSERT_TRUE(picture.CreateBitmap(16, 16, 1, 32, nullptr));
  picture.image()->fill(QColor(64, 128, 192));
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
  // The mask colour doesn't occur in the picture, so no pixel turns transparent. Index 0 is the
  // one the items return for their image.
  ASSERT_EQ(0, images.Add(&picture, RGB(1, 2, 3)));
  const QColor drawn = images.image(0).pixelColor(8, 8);
  ASSERT_EQ(QColor(64, 128, 192), drawn);
  // Proves that the colour is absent from the cell beforehand; otherwise finding it later would
  // show nothing.
  const QImage before = items()->grab().toImage();
  EXPECT_FALSE(contains(before, cell(0, 1), drawn));
  view.SetItemImages(&images, 0);
  view.ShowRealItemImage(1, TRUE);
  const QImage shot = items()->grab().toImage();
  EXPECT_TRUE(contains(shot, cell(0, 0), drawn)) << "column 0 shows its images";
  EXPECT_TRUE(contains(shot, cell(1, 1), drawn)) << "column 1 is switched on";
  EXPECT_FALSE(contains(shot, cell(1, 2), drawn)) << "column 2 is not";
  // The image list is local and goes away before the view does, so the view has to let go of it
  // here.
  view.SetItemImages(nullptr, 0);
}

TEST_F(ReportCellsTest, MenusOfRowsAndHeaderReachTheRealLevel) {
  const QPoint onCell = cell(1, 2).center();
  QTest::mouseClick(items(), Qt::RightButton, {}, onCell);
  // The view is unsorted, so real and screen numbers agree. The hook gets the point in the
  // viewport's own coordinates, just as it was clicked.
  EXPECT_EQ((std::vector<std::string>{"item 1 1 2 2 " + pointText(CPoint(onCell.x(), onCell.y()))}), view.menus);
  view.menus.clear();
  QWidget* header = tree()->header()->viewport();
  // Ten pixels into the section keeps the click off the divider between two columns.
  const QPoint onColumn(tree()->header()->sectionViewportPosition(1) + 10, 5);
  QTest::mouseClick(header, Qt::RightButton, {}, onColumn);
  EXPECT_EQ((std::vector<std::string>{"header 1 1 " + pointText(CPoint(onColumn.x(), onColumn.y()))}), view.menus);
  view.menus.clear();
  // Shift+F10 on a focused row that is not selected: the background's menu at (0, 0).
  view.SelectAllItems(FALSE, FALSE, TRUE);
  view.FocusItem(1, TRUE);
  QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<std::string>{"bk 0,0"}), view.menus);
  // While one item shows as properties, the request goes to the property control.
  view.DisplayRealItemProperties(0, nullptr);
  view.menus.clear();
  // The point (-1, -1) is the Windows convention for a context menu opened from the keyboard.
  view.OnContextMenu(items(), CPoint(-1, -1));
  EXPECT_EQ((std::vector<std::string>{"bk 0,0"}), view.menus);
  view.menus.clear();
  CNvxReportViewPropCtrl* props = view.GetReportViewPropCtrl();
  QTreeView* rows = props->treeView();
  // This handler takes screen coordinates, hence the mapping. Row 2, column 1 of the property tree
  // is the value of real column 2.
  const QPoint value = rows->viewport()->mapToGlobal(rows->visualRect(rows->model()->index(2, 1)).center());
  view.OnContextMenu(items(), CPoint(value.x(), value.y()));
  ASSERT_EQ(1u, view.menus.size());
  // Searching backwards from position 0 tests for a prefix, so the numbers are checked and the
  // point is left open.
  EXPECT_EQ(0u, view.menus[0].rfind("item 0 0 2 2 ", 0)) << view.menus[0];
}

class ReportPropCellsTest : public ReportCellsTest {
 protected:
  void SetUp() override {
    ReportCellsTest::SetUp();
    // Real item 1 is the one with key 8, so red and "key 8" are what the tests look for.
    view.DisplayRealItemProperties(1, nullptr);
    props = view.GetReportViewPropCtrl();
    ASSERT_TRUE(props);
    props->treeView()->show();
    // Lets pending layout and show events run before the tests read cell rectangles.
    QApplication::processEvents();
  }
  QPoint center(int row, int column) {
    QTreeView* t = props->treeView();
    return t->visualRect(t->model()->index(row, column)).center();
  }
  // Right of any text of the cell.
  QPoint corner(int row, int column) {
    QTreeView* t = props->treeView();
    const QRect r = t->visualRect(t->model()->index(row, column));
    return QPoint(r.right() - 2, r.top() + 2);
  }
  CNvxReportViewPropCtrl* props = nullptr;
};

TEST_F(ReportPropCellsTest, ThePointerOverAValueCellShowsItsToolTip) {
  QWidget* rows = props->treeView()->viewport();
  const QPoint value = center(2, 1);
  QMouseEvent move(QEvent::MouseMove, value, rows->mapToGlobal(value), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(rows, &move);
  // Tracking starts with the first move even while tips are off, since the leave event at the end
  // relies on it.
  EXPECT_TRUE(props->IsMouseTracking());
  EXPECT_FALSE(props->GetToolTip().IsTooltipVisible()) << "tool tips are off";
  view.ItemTooltips(TRUE, FALSE);
  props->OnMouseMove(0, CPoint(value.x(), value.y()));
  EXPECT_TRUE(props->GetToolTip().IsTooltipVisible());
  EXPECT_EQ(CNvxWndToolTip::DisplayTextOf("key 8 col 2"), props->GetToolTip().DisplayText());
  // Left aligned at the cell's left edge, centred on its row.
  const QRect r = props->treeView()->visualRect(props->treeView()->model()->index(2, 1));
  const QPoint anchor = rows->mapToGlobal(QPoint(r.left(), r.top() + r.height() / 2));
  EXPECT_EQ(CNvxWndToolTip::AnchoredRect(CNvxWndToolTip::Left, CNvxWndToolTip::Centered, anchor.x(), anchor.y(),
                                         props->GetToolTip().TextSize()),
            props->GetToolTip().ShownRect());
  // The title column and the real column 0 have none.
  props->OnMouseMove(0, CPoint(center(2, 0).x(), center(2, 0).y()));
  EXPECT_FALSE(props->GetToolTip().IsTooltipVisible());
  // Brings the tip back first, so that hiding it over row 0 is the work of the next move and not
  // left over from the title column.
  props->OnMouseMove(0, CPoint(value.x(), value.y()));
  props->OnMouseMove(0, CPoint(center(0, 1).x(), center(0, 1).y()));
  EXPECT_FALSE(props->GetToolTip().IsTooltipVisible());
  props->OnMouseMove(0, CPoint(value.x(), value.y()));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(rows, &leave);
  EXPECT_FALSE(props->IsMouseTracking());
  EXPECT_FALSE(props->GetToolTip().IsTooltipVisible());
}

TEST_F(ReportPropCellsTest, ValueCellsTakeTheColoursAskedOncePerPaintOrPerCell) {
  QWidget* rows = props->treeView()->viewport();
  view.CustomItemColors(TRUE, FALSE);
  asked.clear();
  const QImage shot = rows->grab().toImage();
  // The whole list is compared, not searched, so a second request during the same paint would fail
  // here.
  EXPECT_EQ((std::vector<std::string>{"color 1 1 -1 -1"}), asked) << "one pair for the whole value column";
  const QPoint value = corner(1, 1), title = corner(1, 0);
  EXPECT_EQ(QColor(255, 0, 0), shot.pixelColor(value));
  EXPECT_NE(QColor(255, 0, 0), shot.pixelColor(title)) << "the title column keeps its colours";
  view.CustomItemColors(TRUE, TRUE);
  asked.clear();
  rows->grab();
  // One request for each property row, top to bottom. Row and real column match because no column
  // was moved or hidden.
  EXPECT_EQ((std::vector<std::string>{"color 1 1 0 0", "color 1 1 1 1", "color 1 1 2 2"}), asked);
  view.CustomItemColors(FALSE, FALSE);
  asked.clear();
  const QImage plain = rows->grab().toImage();
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(QColor(255, 0, 0), plain.pixelColor(value));
}

}  // namespace
