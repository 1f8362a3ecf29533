// The explorer view: a tree on the left and a switched view on the right, the blank view
// for tree items without a window, membership of windows, the tree's width.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Item = CNvxExplorerTreeViewItem;

class ExplorerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
    view.OnInitialUpdate();
    tree = view.GetTreeView();
    switched = view.GetSwitchedView();
    ASSERT_NE(nullptr, tree);
    ASSERT_NE(nullptr, switched);
  }
  void TearDown() override { NvxSetProfilePath(""); }

  testsupport::TempDir scratch;
  QWidget parent;
  CNvxExplorerView view{RUNTIME_CLASS(CNvxExplorerTreeView), RUNTIME_CLASS(CNvxExplorerSwitchedView), 30, FALSE, 60};
  CNvxExplorerTreeView* tree = nullptr;
  CNvxExplorerSwitchedView* switched = nullptr;
};

TEST_F(ExplorerViewTest, TheTreeTakesItsShareOfTheWidthAndFindsItsExplorer) {
  CNvxSplitterViewWnd* wnd = view.GetSplitterWnd();
  const int inner = wnd->width() - CNvxSplitterViewWnd::kGap;
  EXPECT_EQ(inner * 30 / 100, wnd->ColumnIdeal(0));
  EXPECT_EQ(inner * 70 / 100, wnd->ColumnIdeal(1));
  EXPECT_EQ(&view, tree->GetExplorerView());
  EXPECT_EQ(switched, tree->GetSwitchedView());
  ASSERT_EQ(1u, switched->GetViewCount()) << "the blank view is member 0";
  EXPECT_NE(nullptr, dynamic_cast<CDummyView*>(switched->GetView(0)));
  EXPECT_FALSE(tree->GetSuppress(CNvxTreeView::SuppressSelected)) << "the initial update reached the tree";
  EXPECT_FALSE(tree->GetDeleteAllowed());

  QWidget loose;
  CNvxExplorerTreeView alone;
  alone.setParent(&loose);
  EXPECT_EQ(nullptr, alone.GetExplorerView()) << "a tree outside an explorer finds none";
  EXPECT_EQ(nullptr, alone.GetSwitchedView());
}

TEST_F(ExplorerViewTest, SelectingAnItemShowsItsWindowOrTheBlankView) {
  auto* plan = new CNvxView;
  const UINT planIndex = switched->AddView(plan);
  ASSERT_EQ(1u, planIndex);
  auto* jobs = new Item(tree, nullptr, "Jobs", 1);
  const HTREEITEM hJobs = tree->InsertExpandedNode(jobs, FALSE, nullptr, TVI_LAST, 0);
  ASSERT_NE(nullptr, hJobs);
  auto* planItem = new Item(tree, jobs, plan, "A1.tesk", 2, TRUE, FALSE);
  const HTREEITEM hPlan = tree->InsertEntry(planItem, FALSE, hJobs, TVI_LAST, 0);
  ASSERT_NE(nullptr, hPlan);
  EXPECT_EQ("A1.tesk", tree->Items().GetItemText(hPlan));
  EXPECT_EQ(Item::ConnectedToWnd, planItem->GetConnectedTo());
  EXPECT_EQ(jobs, tree->GetRealParentItem(planItem));
  UINT index = 7;
  EXPECT_EQ(planItem, tree->GetRealItem(hPlan, &index));
  EXPECT_EQ(1u, index);

  ASSERT_TRUE(tree->SelectItem(hPlan));
  EXPECT_EQ(plan, switched->GetSelectedWnd());
  EXPECT_EQ(planItem, tree->GetRealItemConnected(platform::ui::windowHandle(plan)));
  ASSERT_TRUE(tree->SelectItem(hJobs));
  EXPECT_EQ(0u, switched->GetSelectedIndex()) << "an item without a window shows the blank view";
  EXPECT_EQ(jobs, tree->GetRealItemConnected(platform::ui::windowHandle(switched->GetView(0))));

  delete plan;
  ASSERT_TRUE(tree->SelectItem(hPlan));
  EXPECT_EQ(0u, switched->GetSelectedIndex()) << "a window deleted elsewhere reads as none";

  EXPECT_EQ(nullptr, tree->InsertEntry(std::string("text only"), 0, hJobs)) << "items come with a real item";
  EXPECT_TRUE(tree->DeleteRealItem(jobs, TRUE));
  EXPECT_EQ(0u, tree->GetRealItemCount()) << "the children went with their node";
  EXPECT_EQ(nullptr, tree->Items().GetChildItem(nullptr));
}

TEST_F(ExplorerViewTest, MembersAreTheTreeTheSwitchedViewAndItsAvailableViews) {
  auto* plan = new CNvxView;
  const UINT planIndex = switched->AddView(plan);
  QWidget stranger;
  struct Case {
    const char* name;
    HWND hwnd;
    BOOL member;
  };
  const Case cases[] = {
      {"tree", platform::ui::windowHandle(tree), TRUE},
      {"switched view", platform::ui::windowHandle(switched), TRUE},
      {"blank view", platform::ui::windowHandle(switched->GetView(0)), TRUE},
      {"added view", platform::ui::windowHandle(plan), TRUE},
      {"the explorer itself", platform::ui::windowHandle(&view), FALSE},
      {"a stranger", platform::ui::windowHandle(&stranger), FALSE},
      {"no window", nullptr, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.member, view.IsMember(c.hwnd)) << c.name;
  const HWND planHandle = platform::ui::windowHandle(plan);
  switched->RemoveView(planIndex);
  EXPECT_FALSE(view.IsMember(planHandle)) << "a removed view is no member";
}

TEST(ExplorerTreeViewItemTest, OnlyTheFiveKindsAreTaken) {
  Item item(nullptr, nullptr, "Jobs", 1);
  const struct {
    long kind;
    long expected;
  } cases[] = {{2, 2}, {3, 2}, {4, 4}, {8, 8}, {0, 8}, {12, 12}, {16, 12}, {1, 1}, {-1, 1}};
  for (const auto& c : cases) {
    item.SetConnectedTo(c.kind);
    EXPECT_EQ(c.expected, item.GetConnectedTo()) << c.kind;
  }
  Item none(nullptr, nullptr, nullptr, "nothing", 1, FALSE, FALSE);
  EXPECT_EQ(Item::ConnectedToNothing, none.GetConnectedTo()) << "a window item without a window";
  none.HideItem(TRUE, 42, TRUE, 5);
  EXPECT_TRUE(none.IsHidden());
  EXPECT_EQ(42u, none.GetHeldItemData());
  EXPECT_TRUE(none.GetHeldItemHasDummy());
  EXPECT_EQ(5, none.GetHeldItemDummyItemType());
}

}  // namespace
