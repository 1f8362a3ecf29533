// The plain list view's property display (offscreen): one row shown as a list of its
// columns in the property control, deleting the shown row, back to the list, and saving
// the property list.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture builds an offscreen view with three named columns and three rows, and the tests
// drive it through its public calls. The shown row is read back through Rows(), which joins the
// property control's two columns into name=value strings, so a whole display is compared at once.
// The property control exists only after the first DisplayItemProperties, and both helpers accept
// its absence. The last test installs a file chooser that is held statically and has to be removed
// again.
constexpr UINT kNone = static_cast<UINT>(-1);

class ListViewPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    // The delete test calls HandleDelete directly and expects the shown row to go, so deletion is
    // allowed up front.
    view.SetDeleteAllowed(TRUE);
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "East", LVCFMT_LEFT, 80);
    list.InsertColumn(2, "North", LVCFMT_LEFT, 80);
    const char* const rows[][3] = {{"P1", "10.0", "20.0"}, {"P2", "11.5", ""}, {"P3", "12.0", "22.0"}};
    for (UINT row = 0; row < 3; ++row) {
      ASSERT_TRUE(view.InsertItem(row, rows[row][0], 0, kNone));
      view.SetItem(row, 1, rows[row][1], 0);
      view.SetItem(row, 2, rows[row][2], 0);
    }
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    CNvxListViewPropCtrl* props = view.GetPropCtrl();
    // Without a property control the result is empty, the same as for an emptied control; a test
    // that must tell them apart checks GetPropCtrl as well.
    for (int row = 0; props && row < props->GetItemCount(); ++row)
      rows.push_back(props->GetItemText(row, 0) + "=" + props->GetItemText(row, 1));
    return rows;
  }
  QAbstractItemView* PropWindow() const { return view.GetPropCtrl() ? view.GetPropCtrl()->treeView() : nullptr; }

  CNvxListView view;
};

TEST_F(ListViewPropertiesTest, ARowShowsAsItsColumnsInThePropertyControl) {
  EXPECT_EQ(nullptr, view.GetPropCtrl()) << "made on first use";
  EXPECT_EQ(-1, view.GetPropertyViewItem());
  view.DisplayItemProperties(1);
  ASSERT_NE(nullptr, view.GetPropCtrl());
  EXPECT_EQ(CNvxListView::eDisplayItemProperties, view.GetDisplayStyle());
  EXPECT_EQ(1, view.GetPropertyViewItem());
  EXPECT_EQ((std::vector<std::string>{"Point=P2", "East=11.5", "North="}), Rows());
  EXPECT_EQ(static_cast<int>(CNvxListViewPropCtrl::kCtrlId), view.GetPropCtrl()->GetDlgCtrlID());
  EXPECT_EQ(400, PropWindow()->width()) << "the property control fills the view";
  EXPECT_EQ(0, view.GetListCtrl().itemView()->width()) << "the list is shrunk away";
  CNvxListViewPropCtrl* first = view.GetPropCtrl();
  view.DisplayItemProperties(2);
  EXPECT_EQ(first, view.GetPropCtrl()) << "one property control for the view's life";
  EXPECT_EQ((std::vector<std::string>{"Point=P3", "East=12.0", "North=22.0"}), Rows());
}

TEST_F(ListViewPropertiesTest, DeletingTheShownLastRowShowsTheOneBefore) {
  view.DisplayItemProperties(2);
  // Row 2 is the last of three, so its index is out of range after the delete and the display
  // steps back to 1, which is P2.
  view.HandleDelete();
  EXPECT_EQ(2u, view.GetItemCount());
  EXPECT_EQ(1, view.GetPropertyViewItem());
  EXPECT_EQ((std::vector<std::string>{"Point=P2", "East=11.5", "North="}), Rows());
  view.DisplayItemProperties(0);
  // P1 and P2 are left here. Deleting index 0 moves P2 into its place, so the index stays while
  // the shown text changes.
  view.HandleDelete();
  EXPECT_EQ(0, view.GetPropertyViewItem()) << "the same index again";
  EXPECT_EQ((std::vector<std::string>{"Point=P2", "East=11.5", "North="}), Rows());
}

TEST_F(ListViewPropertiesTest, BackToTheListEmptiesAndShrinksThePropertyControl) {
  view.DisplayNormal();
  EXPECT_EQ(nullptr, view.GetPropCtrl()) << "nothing to go back from";
  view.DisplayItemProperties(0);
  view.DisplayNormal();
  EXPECT_EQ(CNvxListView::eDisplayNormal, view.GetDisplayStyle());
  EXPECT_EQ(-1, view.GetPropertyViewItem());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(0, PropWindow()->width());
  EXPECT_EQ(400, view.GetListCtrl().itemView()->width());
}

TEST_F(ListViewPropertiesTest, SavingInPropertyDisplaySavesThePropertyListWhole) {
  view.DisplayItemProperties(0);
  CNvxListCtrlQuickDraw* saved = nullptr;
  BOOL fixed = FALSE;
  // The starting values all differ from the expected ones, so the test also fails if the chooser
  // is not run.
  int what = -1;
  CNvxListViewSaveAsDlgCV::SetFileChooser([&](CNvxListViewSaveAsDlgCV& dialog) {
    saved = dialog.ListCtrl();
    fixed = dialog.SaveAsInfo().bSaveWhatFixed;
    what = dialog.SaveAsInfo().nSaveWhat;
    // Cancelling ends the save after the dialog's record has been looked at.
    return platform::ui::IDCANCEL;
  });
  view.SaveAs(7L);
  // The lambda refers to locals of this test, so it must not stay installed after they are gone.
  CNvxListViewSaveAsDlgCV::SetFileChooser(nullptr);
  EXPECT_EQ(view.GetPropCtrl(), saved);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(0, what);
}

}  // namespace
