// The explorer view: a tree on the left and a switched view on the right, the blank view
// for tree items without a window, membership of windows, the tree's width.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = CNvxExplorerTreeViewItem;

// Sets up an explorer with a plain tree and a switched view that holds nothing but the blank view.
// Tests add the windows and items they need, so the first view added gets index 1.
class ExplorerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
    // Has to run before a test selects anything: the first test checks that the tree does not
    // suppress selection after it, and selecting is what switches the view on the right.
    view.OnInitialUpdate();
    tree = view.GetTreeView();
    switched = view.GetSwitchedView();
    ASSERT_NE(nullptr, tree);
    ASSERT_NE(nullptr, switched);
  }
  void TearDown() override { NvxSetProfilePath(""); }

  testsupport::TempDir scratch;
  // Stands before the view so that it is destroyed after it; a parent widget deletes the children
  // it still has, and the view is a member, not a heap object.
  QWidget parent;
  CNvxExplorerView view{RUNTIME_CLASS(CNvxExplorerTreeView), RUNTIME_CLASS(CNvxExplorerSwitchedView), 30, FALSE, 60};
  CNvxExplorerTreeView* tree = nullptr;
  CNvxExplorerSwitchedView* switched = nullptr;
};

TEST_F(ExplorerViewTest, TheTreeTakesItsShareOfTheWidthAndFindsItsExplorer) {
  CNvxSplitterViewWnd* wnd = view.GetSplitterWnd();
  const int inner = wnd->width() - CNvxSplitterViewWnd::kGap;
  // Both shares are cut to whole pixels on their own, so they can add up to one less than the
  // inner width: 395 gives 118 and 276, together 394.
  EXPECT_EQ(inner * 30 / 100, wnd->ColumnIdeal(0));
  EXPECT_EQ(inner * 70 / 100, wnd->ColumnIdeal(1));
  EXPECT_EQ(&view, tree->GetExplorerView());
  EXPECT_EQ(switched, tree->GetSwitchedView());
  ASSERT_EQ(1u, switched->GetViewCount()) << "the blank view is member 0";
  EXPECT_NE(nullptr, dynamic_cast<CDummyView*>(switched->GetView(0)));
  EXPECT_FALSE(tree->GetSuppress(CNvxTreeView::SuppressSelected)) << "the initial update reached the tree";
  EXPECT_FALSE(tree->GetDeleteAllowed());

  QWidget loose;
  // Declared after its parent, so it is destroyed first and has left the parent by the time that
  // goes.
  CNvxExplorerTreeView alone;
  alone.setParent(&loose);
  EXPECT_EQ(nullptr, alone.GetExplorerView()) << "a tree outside an explorer finds none";
  EXPECT_EQ(nullptr, alone.GetSwitchedView());
}

TEST_F(ExplorerViewTest, SelectingAnItemShowsItsWindowOrTheBlankView) {
  // The window is made by the test and handed to the switched view, which puts it behind the blank
  // view at index 1.
  auto* plan = new CNvxView;
  const UINT planIndex = switched->AddView(plan);
  ASSERT_EQ(1u, planIndex);
  auto* jobs = new Item(tree, nullptr, "Jobs", 1);
  const HTREEITEM hJobs = tree->InsertExpandedNode(jobs, FALSE, nullptr, TVI_LAST, 0);
  ASSERT_NE(nullptr, hJobs);
  // Connects the item to the window. The item's place in the tree comes from hJobs at insertion,
  // its parent item from jobs here; the two have to name the same node.
  auto* planItem = new Item(tree, jobs, plan, "A1.tesk", 2, TRUE, FALSE);
  const HTREEITEM hPlan = tree->InsertEntry(planItem, FALSE, hJobs, TVI_LAST, 0);
  ASSERT_NE(nullptr, hPlan);
  EXPECT_EQ("A1.tesk", tree->Items().GetItemText(hPlan));
  EXPECT_EQ(Item::ConnectedToWnd, planItem->GetConnectedTo());
  EXPECT_EQ(jobs, tree->GetRealParentItem(planItem));
  // 7 is a value the call has to overwrite. "Jobs" was inserted first and has index 0, so the
  // plan's item has index 1 in the tree's list of real items.
  UINT index = 7;
  EXPECT_EQ(planItem, tree->GetRealItem(hPlan, &index));
  EXPECT_EQ(1u, index);

  ASSERT_TRUE(tree->SelectItem(hPlan));
  EXPECT_EQ(plan, switched->GetSelectedWnd());
  EXPECT_EQ(planItem, tree->GetRealItemConnected(platform::ui::windowHandle(plan)));
  ASSERT_TRUE(tree->SelectItem(hJobs));
  EXPECT_EQ(0u, switched->GetSelectedIndex()) << "an item without a window shows the blank view";
  // The blank view belongs to no item of its own. Asked for its handle, the tree answers with
  // "Jobs", the selected item that shows it.
  EXPECT_EQ(jobs, tree->GetRealItemConnected(platform::ui::windowHandle(switched->GetView(0))));

  // Deletes the window behind the item's back. The item must notice that its window is gone;
  // selecting it then falls back to the blank view instead of using a dead pointer.
  delete plan;
  ASSERT_TRUE(tree->SelectItem(hPlan));
  EXPECT_EQ(0u, switched->GetSelectedIndex()) << "a window deleted elsewhere reads as none";

  EXPECT_EQ(nullptr, tree->InsertEntry(std::string("text only"), 0, hJobs)) << "items come with a real item";
  // Takes the whole branch: the count falls from two to none, so planItem must not be used after
  // this either.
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
  // The explorer is no member of itself: only the tree, the switched view and the views available
  // in it count. A null handle is answered with FALSE.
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
  // The handle is taken while the view is still there, because the pointer may no longer be good
  // once the view is removed.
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
  // One item runs through all cases, so their order matters. A kind that is not taken leaves the
  // last good one: 3 after 2 reads 2, 0 after 8 reads 8, 16 after 12 reads 12, and -1 after 1
  // reads 1.
  for (const auto& c : cases) {
    item.SetConnectedTo(c.kind);
    EXPECT_EQ(c.expected, item.GetConnectedTo()) << c.kind;
  }
  // The cast gives the null pointer a type, so that the constructor for a window is chosen.
  Item none(nullptr, nullptr, static_cast<QWidget*>(nullptr), "nothing", 1, FALSE, FALSE);
  EXPECT_EQ(Item::ConnectedToNothing, none.GetConnectedTo()) << "a window item without a window";
  // Hiding stores what the tree item carried, so that it can be rebuilt later: the item data,
  // whether it had a placeholder, and the placeholder's type. The getters below read these back.
  none.HideItem(TRUE, 42, TRUE, 5);
  EXPECT_TRUE(none.IsHidden());
  EXPECT_EQ(42u, none.GetHeldItemData());
  EXPECT_TRUE(none.GetHeldItemHasDummy());
  EXPECT_EQ(5, none.GetHeldItemDummyItemType());
}


// The texts of the children of a tree item, in order.
std::vector<std::string> childTexts(const CNvxExplorerTreeView& tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  // Goes by tree items, not real items: hidden entries are left out, while a placeholder shows up
  // with its own text.
  for (HTREEITEM h = tree.Items().GetChildItem(parent); h; h = tree.Items().GetNextSiblingItem(h))
    texts.push_back(tree.Items().GetItemText(h));
  return texts;
}

TEST_F(ExplorerViewTest, AHeldTreeStateComesBackByText) {
  struct Case {
    const char* name;
    const char* rebuiltEntry;
    bool sameReportView;
    const char* selected;
    bool areaExpanded;
  };
  const Case cases[] = {
      {"same texts", "A1.tesk", true, "A1.tesk", true},
      {"a changed text selects the deepest matching ancestor", "A1-new.tesk", true, "Area 1", true},
      {"another report view discards the state", "A1.tesk", false, "Jobs", false},
  };
  QWidget otherReportView;
  // Each round builds the whole tree and deletes it at the end. The closing check for no real
  // items keeps one case from leaking into the next.
  for (const Case& c : cases) {
    auto* jobs = new Item(tree, nullptr, "Jobs", 1);
    const HTREEITEM hJobs = tree->InsertExpandedNode(jobs, FALSE, nullptr, TVI_LAST, 0);
    auto* area1 = new Item(tree, jobs, "Area 1", 2);
    const HTREEITEM hArea1 = tree->InsertCollapsedNode(area1, FALSE, hJobs, TVI_LAST, 0);
    const HTREEITEM hA1 = tree->InsertEntry(new Item(tree, area1, "A1.tesk", 3), FALSE, hArea1, TVI_LAST, 0);
    auto* area2 = new Item(tree, jobs, "Area 2", 2);
    const HTREEITEM hArea2 = tree->InsertCollapsedNode(area2, FALSE, hJobs, TVI_LAST, 0);
    // "Area 2" is never expanded, so it must come back collapsed. That shows the restore opens
    // only what was open.
    tree->InsertEntry(new Item(tree, area2, "B2.tesk", 3), FALSE, hArea2, TVI_LAST, 0);
    ASSERT_TRUE(tree->Expand(hArea1, TVE_EXPAND)) << c.name;
    ASSERT_TRUE(tree->SelectItem(hA1)) << c.name;

    // What a report view's cleanup does: the node selected, the state held, the rows gone.
    ASSERT_TRUE(tree->SelectItem(hJobs)) << c.name;
    // The old selection is passed in, since the tree's own selection has already moved to "Jobs".
    // It has to happen before the rows are deleted: the state is kept as texts, and those are read
    // from items that still exist.
    tree->HoldTreeState(hA1, hJobs, nullptr);
    ASSERT_TRUE(tree->HasHeldTreeState()) << c.name;
    // 2 counts the direct children, "Area 1" and "Area 2"; the entries below them go along but are
    // not counted.
    EXPECT_EQ(2u, tree->DeleteRealChildItems(jobs, TRUE)) << c.name;
    // And its display end: the rows again, collapsed.
    auto* newArea1 = new Item(tree, jobs, "Area 1", 2);
    // Inserted collapsed, so an open "Area 1" after the restore can only come from the held state.
    const HTREEITEM hNewArea1 = tree->InsertCollapsedNode(newArea1, FALSE, hJobs, TVI_LAST, 0);
    tree->InsertEntry(new Item(tree, newArea1, c.rebuiltEntry, 3), FALSE, hNewArea1, TVI_LAST, 0);
    auto* newArea2 = new Item(tree, jobs, "Area 2", 2);
    const HTREEITEM hNewArea2 = tree->InsertCollapsedNode(newArea2, FALSE, hJobs, TVI_LAST, 0);
    tree->InsertEntry(new Item(tree, newArea2, "B2.tesk", 3), FALSE, hNewArea2, TVI_LAST, 0);
    // The state was held for a null report view. Null matches and the state is applied; the other
    // address does not match, and the state is dropped unused.
    tree->RestoreHeldTreeState(hJobs, c.sameReportView ? nullptr : reinterpret_cast<CNvxReportView*>(&otherReportView));

    EXPECT_FALSE(tree->HasHeldTreeState()) << c.name;
    EXPECT_EQ(c.areaExpanded, tree->IsExpanded(hNewArea1) != FALSE) << c.name;
    EXPECT_FALSE(tree->IsExpanded(hNewArea2)) << c.name << ": it was collapsed";
    // The held path is "Jobs", "Area 1", "A1.tesk". With "A1-new.tesk" it matches down to "Area
    // 1", which is selected. When the state is dropped, "Jobs" simply stays selected.
    EXPECT_EQ(c.selected, tree->Items().GetItemText(tree->Items().GetSelectedItem())) << c.name;
    EXPECT_TRUE(tree->DeleteRealItem(jobs, TRUE)) << c.name;
    EXPECT_EQ(0u, tree->GetRealItemCount()) << c.name;
  }
}

TEST_F(ExplorerViewTest, AHiddenItemComesBackAfterItsVisibleSiblingWithTheLargestSmallerIndex) {
  auto* jobs = new Item(tree, nullptr, "Jobs", 1);
  const HTREEITEM hJobs = tree->InsertExpandedNode(jobs, FALSE, nullptr, TVI_LAST, 0);
  std::vector<Item*> rows;
  for (UINT i = 0; i < 4; ++i) {
    rows.push_back(new Item(tree, jobs, "Row " + std::to_string(i), 3));
    // This index decides where an entry returns after hiding, so it is set before the entry goes
    // in. The data, 100 to 103, shows later whether the right value was kept.
    rows.back()->SetRealReportViewItemIndex(i);
    tree->InsertEntry(rows.back(), FALSE, hJobs, TVI_LAST, static_cast<long>(100 + i));
  }
  ASSERT_TRUE(tree->HideRealItem(rows[1], TRUE));
  ASSERT_TRUE(tree->HideRealItem(rows[2], TRUE));
  EXPECT_EQ((std::vector<std::string>{"Row 0", "Row 3"}), childTexts(*tree, hJobs));
  // A hidden item has no handle at all. Its data moves from the tree into the item and waits
  // there, 102 for row 2.
  EXPECT_EQ(nullptr, rows[2]->GetTreeItem());
  EXPECT_EQ(102u, rows[2]->GetHeldItemData());
  // Row 1 is still hidden and does not count, so the visible sibling with the largest smaller
  // index is row 0, and row 2 goes right after it.
  ASSERT_TRUE(tree->ViewRealItem(rows[2], TRUE));
  EXPECT_EQ((std::vector<std::string>{"Row 0", "Row 2", "Row 3"}), childTexts(*tree, hJobs));
  EXPECT_EQ(102, tree->Items().GetItemData(rows[2]->GetTreeItem())) << "the held data comes back";
  ASSERT_TRUE(tree->HideRealItem(rows[0], TRUE));
  // Rows 2 and 3 are visible, and neither has an index below 1, so row 1 goes to the front.
  ASSERT_TRUE(tree->ViewRealItem(rows[1], TRUE));
  EXPECT_EQ((std::vector<std::string>{"Row 1", "Row 2", "Row 3"}), childTexts(*tree, hJobs)) << "first when none is smaller";

  ASSERT_TRUE(tree->HideRealItem(jobs, TRUE));
  EXPECT_EQ(nullptr, tree->Items().GetChildItem(nullptr)) << "the node and its rows are hidden";
  EXPECT_TRUE(rows[3]->IsHidden());
  // Row 0 was hidden on its own before the node was, so it stays hidden. The node gets a new tree
  // item, which is why the old hJobs is no longer used.
  ASSERT_TRUE(tree->ViewRealItem(jobs, TRUE));
  EXPECT_EQ((std::vector<std::string>{"Row 1", "Row 2", "Row 3"}), childTexts(*tree, jobs->GetTreeItem()))
      << "a node brings back the rows it hid";
}

TEST_F(ExplorerViewTest, APlaceholderGivesANodeItsButtonUntilItHasChildren) {
  auto* jobs = new Item(tree, nullptr, "Jobs", 1);
  const HTREEITEM hJobs = tree->InsertCollapsedNode(jobs, FALSE, nullptr, TVI_LAST, 0);
  // Starts at 7 to show that the search writes to it even when it finds nothing: it then sets -1.
  long type = 7;
  EXPECT_FALSE(tree->DummyEntryFound(hJobs, type));
  EXPECT_EQ(-1, type);
  ASSERT_TRUE(tree->InsertDummyEntry(jobs, hJobs, 5));
  // The placeholder counts as a child, so a second one is refused and the type stays 5.
  EXPECT_FALSE(tree->InsertDummyEntry(jobs, hJobs, 6)) << "only under a node without children";
  EXPECT_TRUE(tree->DummyEntryFound(hJobs, type));
  EXPECT_EQ(5, type);
  EXPECT_EQ(nullptr, tree->GetRealItem(tree->Items().GetChildItem(hJobs))) << "the placeholder has no real item";
  // The placeholder goes with the node's tree item. Only the flag and the type kept in the node
  // allow it to be made again when the node returns.
  ASSERT_TRUE(tree->HideRealItem(jobs, TRUE));
  EXPECT_TRUE(jobs->GetHeldItemHasDummy());
  EXPECT_EQ(5, jobs->GetHeldItemDummyItemType());
  ASSERT_TRUE(tree->ViewRealItem(jobs, TRUE));
  EXPECT_TRUE(tree->DummyEntryFound(jobs->GetTreeItem(), type)) << "the placeholder comes back with its node";
  EXPECT_EQ(5, type);
  EXPECT_TRUE(tree->DeleteDummyEntry(jobs, jobs->GetTreeItem()));
  // The second call finds no placeholder and says so with FALSE, so a caller may try without
  // checking first.
  EXPECT_FALSE(tree->DeleteDummyEntry(jobs, jobs->GetTreeItem()));
  EXPECT_FALSE(tree->Items().ItemHasChildren(jobs->GetTreeItem()));
}

TEST_F(ExplorerViewTest, TextsComeFromTheRealItem) {
  struct Dashed : Item {
    using Item::Item;
    // FALSE says there is no text. The tree then shows a dash, even though the item was
    // constructed with a text.
    BOOL OnGetItemText(CString&, int) override { return FALSE; }
  };
  auto* plain = new Item(tree, nullptr, "Jobs", 1);
  auto* dashed = new Dashed(tree, nullptr, "never shown", 1);
  const HTREEITEM hPlain = tree->InsertEntry(plain, FALSE, nullptr, TVI_LAST, 0);
  const HTREEITEM hDashed = tree->InsertEntry(dashed, FALSE, nullptr, TVI_LAST, 0);
  EXPECT_EQ("-", tree->Items().GetItemText(hDashed)) << "no text: a dash";
  plain->SetItemText("Jobs 2026");
  // The tree keeps the old text until it is told to refresh. 0 is the index among the real items,
  // here "plain", which was inserted first.
  tree->RefreshRealItemText(0u, FALSE);
  EXPECT_EQ("Jobs 2026", tree->Items().GetItemText(hPlain));
  tree->RefreshRealItemText(99u, FALSE);
  EXPECT_EQ("Jobs 2026", tree->Items().GetItemText(hPlain)) << "an index out of range changes nothing";
}

// A switched view with a report view made with it (member 1) and one made on demand (2).
class ReportSwitchedView : public CNvxExplorerSwitchedView {
  DECLARE_DYNCREATE(ReportSwitchedView)

 public:
  // The blank view is already member 0. TRUE in the second call puts off making the view until it
  // is first selected.
  ReportSwitchedView() {
    AddView(RUNTIME_CLASS(CNvxReportView), FALSE);
    AddView(RUNTIME_CLASS(CNvxReportView), TRUE);
  }
};
IMPLEMENT_DYNCREATE(ReportSwitchedView, CNvxExplorerSwitchedView)

TEST(ExplorerReportViewsTest, EveryReportViewOfTheSwitchedViewReportsToTheTree) {
  testsupport::TempDir scratch;
  NvxSetProfilePath(scratch.file("Nvx220.INI"));
  QWidget parent;
  CNvxExplorerView view(RUNTIME_CLASS(CNvxExplorerTreeView), RUNTIME_CLASS(ReportSwitchedView), 30, FALSE, 60);
  ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
  view.OnInitialUpdate();
  CNvxExplorerSwitchedView* switched = view.GetSwitchedView();
  ASSERT_NE(nullptr, switched);
  ASSERT_TRUE(switched->IsViewAvailable(1));
  ASSERT_FALSE(switched->IsViewAvailable(2)) << "made on demand";
  // True only if all four kinds are let through. One that is still suppressed would let the tree
  // fall behind in just that kind of change.
  auto notificationsOn = [](CNvxReportView* rv) {
    return !rv->GetSuppressDeletionNotifications() && !rv->GetSuppressHideNotifications() &&
           !rv->GetSuppressRefreshNotifications() && !rv->GetSuppressDisableNotifications();
  };
  auto* made = dynamic_cast<CNvxReportView*>(switched->GetView(1));
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(notificationsOn(made)) << "a report view there at the tree's initial update";
  // Selecting is what makes the view. It did not exist at the tree's initial update, so its
  // notifications must be turned on at this point.
  auto* later = dynamic_cast<CNvxReportView*>(switched->SelectView(2));
  ASSERT_NE(nullptr, later);
  EXPECT_TRUE(notificationsOn(later)) << "a report view made later, announced to the tree";
  CNvxReportView outside;
  // A report view starts with notifications suppressed, so the two checks above show something the
  // explorer did, not a default.
  EXPECT_FALSE(notificationsOn(&outside)) << "a new report view keeps them off";
  NvxSetProfilePath("");
}

// A row of a report view with its main text.
class PointRow : public CNvxReportViewItem {
 public:
  PointRow(CNvxReportView* owner, const char* text, BOOL hidden) : CNvxReportViewItem(owner, hidden), text_(text) {}
  BOOL OnGetMainItemText(UINT, CString& text) override {
    text = text_;
    return TRUE;
  }

 private:
  CString text_;
};

TEST(ExplorerReportViewsTest, ANodeShowsItsRowsOnceExpandedAndLosesADeletedOne) {
  testsupport::TempDir scratch;
  NvxSetProfilePath(scratch.file("Nvx220.INI"));
  QWidget parent;
  CNvxExplorerView view(RUNTIME_CLASS(CNvxExplorerTreeView), RUNTIME_CLASS(ReportSwitchedView), 30, FALSE, 60);
  ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
  view.OnInitialUpdate();
  CNvxExplorerTreeView* tree = view.GetTreeView();
  auto* rv = dynamic_cast<CNvxReportView*>(view.GetSwitchedView()->GetView(1));
  ASSERT_NE(nullptr, rv);
  rv->AppendRealItem(new PointRow(rv, "P1", FALSE), FALSE);
  // P2 is created hidden: it must count as a row of the node and have an item, but no visible
  // entry.
  rv->AppendRealItem(new PointRow(rv, "P2", TRUE), FALSE);
  rv->AppendRealItem(new PointRow(rv, "P3", FALSE), FALSE);

  // The document is not fixed, so the node does not read its rows on insertion. It gets a
  // placeholder, which gives it a button to expand.
  auto* points = new Item(tree, nullptr, rv, "Points", 1, FALSE, FALSE);
  const HTREEITEM hPoints = tree->InsertCollapsedNode(points, FALSE, nullptr, TVI_LAST, 0);
  ASSERT_NE(nullptr, hPoints);
  EXPECT_EQ((std::vector<std::string>{"__DUMMY__"}), childTexts(*tree, hPoints)) << "a placeholder until expanded";
  ASSERT_TRUE(tree->Expand(hPoints, TVE_EXPAND));
  EXPECT_EQ((std::vector<std::string>{"P1", "P3"}), childTexts(*tree, hPoints)) << "rows became entries";
  // Counts all rows, the hidden one included, while the tree shows two.
  EXPECT_EQ(3u, points->GetRealReportViewItemCount());
  Item* hidden = tree->GetRealItemConnected(points, 1);
  ASSERT_NE(nullptr, hidden);
  EXPECT_TRUE(hidden->IsHidden()) << "a hidden row is a hidden entry";
  EXPECT_EQ(points, tree->GetRealItemConnected(rv));

  ASSERT_TRUE(rv->DeleteRealItem(0, TRUE));
  EXPECT_EQ((std::vector<std::string>{"P3"}), childTexts(*tree, hPoints)) << "a row deleted in the report view leaves the tree";
  // No entry answers to index 0 any more: P2, the next row, has not moved up to it in the tree.
  EXPECT_EQ(nullptr, tree->GetRealItemConnected(points, 0));
  NvxSetProfilePath("");
}
}  // namespace
