// The list view's copy: selected rows in row order, cells in screen order separated by tabs,
// CR LF, no header, 510 bytes a cell cut at a character start; the buffer estimate.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewClipboardText.h"
#include "platform/text/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the copy at two levels: the free functions that cut cells, join rows and estimate the
// buffer are tried with tables of values, and a real list view then copies and cuts through the
// system clipboard. The fixture swaps its two columns on screen, so text in column order would
// fail.
constexpr UINT kNone = static_cast<UINT>(-1);

TEST(ListViewClipboardTextTest, CellsAreCutAtACharacterStart) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {{std::string(600, 'a'), 510}, {std::string(510, 'a'), 510}, {"ab", 2},
               {std::string(509, 'a') + "\xD6\xD0", 509}, {std::string(508, 'a') + "\xD6\xD0", 510}};
  for (const auto& c : cases) EXPECT_EQ(c.length, NvxClipboardCell(c.text).size()) << c.text.size();
  // An empty cell keeps its tab, so later cells stay in their column.
  EXPECT_EQ("a\tb\r\n\tc\r\n", NvxClipboardText({{"a", "b"}, {"", "c"}}));
}

TEST(ListViewClipboardTextTest, TheEstimateGrowsByTheAverageSoFar) {
  const struct {
    UINT current, rows, columns, row, column, extra, expected;
  } cases[] = {
      {2048, 0, 3, 5, 1, 512, 0},       {2048, 10, 3, 0, 1, 512, 2560},  {2048, 10, 3, 1, 1, 512, 2560},
      {2000, 10, 2, 3, 1, 512, 10512},  // 10 x 2 x (2000 / 4) + 512
      {2000, 10, 0, 3, 1, 512, 10512},  // no columns count as one: 10 x 1 x (2000 / 2) + 512
      {5000, 2, 1, 3, 1, 512, 5512},    // the estimate below current + extra
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, NvxEstimateCacheSize(c.current, c.rows, c.columns, c.row, c.column, c.extra))
        << c.current << " " << c.rows << " " << c.columns << " " << c.row;
}

class ListViewClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    view.GetListCtrl().InsertColumn(1, "Code", LVCFMT_LEFT, 100);
    for (UINT row = 0; row < 5; ++row) {
      ASSERT_TRUE(view.InsertItem(row, "P" + std::to_string(row), 0, kNone));
      view.SetItem(row, 1, "c" + std::to_string(row), 0);
    }
    // Code now stands before Name on screen, which is why the expected lines begin with "c".
    view.GetListCtrl().treeView()->header()->moveSection(1, 0);
  }
  std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
  CNvxListView view;
};

TEST_F(ListViewClipboardTest, SelectedRowsGoInRowOrderWithCellsInScreenOrder) {
  // The marker text shows that a copy without a selection returns FALSE and leaves the clipboard
  // as it was.
  QGuiApplication::clipboard()->setText("before");
  EXPECT_FALSE(view.DoCutCopy(FALSE, FALSE));
  EXPECT_EQ("before", clipboard());
  // The rows are given as 3, 1 and must still come out as 1, 3.
  view.SetItemSelection(std::vector<UINT>{3, 1}, FALSE);
  view.OnCmdEditCopy();
  EXPECT_EQ("c1\tP1\r\nc3\tP3\r\n", clipboard());
  view.SetItem(3, 0, std::string(600, 'x'), 0);
  view.OnCmdEditCopy();
  EXPECT_EQ("c1\tP1\r\nc3\t" + std::string(510, 'x') + "\r\n", clipboard());
}

// Permission to delete is not enough: the first cut leaves the five rows in place. Once cutting is
// allowed too, the same selection goes to the clipboard and its row is removed, leaving four.
TEST_F(ListViewClipboardTest, CutDeletesOnlyWhenCuttingIsAllowed) {
  view.SetItemSelection(std::vector<UINT>{2}, FALSE);
  view.SetDeleteAllowed(TRUE);
  view.OnCmdEditCut();
  EXPECT_EQ(5u, view.GetItemCount());
  view.SetCutAllowed(TRUE);
  view.OnCmdEditCut();
  EXPECT_EQ("c2\tP2\r\n", clipboard());
  EXPECT_EQ(4u, view.GetItemCount());
}

}  // namespace
