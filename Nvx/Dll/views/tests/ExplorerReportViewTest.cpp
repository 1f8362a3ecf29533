// The explorer tree beside its report views: rows that come, go, hide, show, change their
// text and their disabled state in the report view do so in the tree; a rebuild of the rows
// keeps what was open and selected; selecting a row shows it in its report view; Delete,
// menus and colours of rows; nodes that share one report view with documents of their own.

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QBrush>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = CNvxExplorerTreeViewItem;

// A report view that writes down the menus it is asked to show instead of showing them.
class MenuReportView : public CNvxReportView {
  DECLARE_DYNCREATE(MenuReportView)

 public:
  // Row, column and hit flags go into one string that a test can compare whole. The point is
  // dropped, so the expected strings do not depend on where a menu would open.
  void ShowRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nHitFlags, CPoint) override {
    menus.push_back("row " + std::to_string(nRealItem) + " col " + std::to_string(nRealCol) + " flags " +
                    std::to_string(nHitFlags));
  }
  void ShowItemBkContextMenu(CPoint) override { menus.push_back("background"); }
  // Strings pile up in call order over a whole test, so a later check must clear the list first or
  // count what came before.
  std::vector<std::string> menus;
};
// The DYNCREATE macros let the switched view below take this class as a RUNTIME_CLASS and make the
// object itself. That goes through the default constructor, so the class must keep one.
IMPLEMENT_DYNCREATE(MenuReportView, CNvxReportView)

// The blank view, then one report view made with the switched view.
class RowsSwitchedView : public CNvxExplorerSwitchedView {
  DECLARE_DYNCREATE(RowsSwitchedView)

 public:
  // FALSE makes the report view together with the switched view instead of on demand. The blank
  // view is member 0, so this one is member 1, the index the tests pass to GetView.
  RowsSwitchedView() { AddView(RUNTIME_CLASS(MenuReportView), FALSE); }
};
IMPLEMENT_DYNCREATE(RowsSwitchedView, CNvxExplorerSwitchedView)

// A row whose main text (the tree's text) can change.
class NamedRow : public CNvxReportViewItem {
 public:
  NamedRow(CNvxReportView* owner, const std::string& text, BOOL hidden = FALSE)
      : CNvxReportViewItem(owner, hidden), text(text) {}
  // Both text hooks ignore row and column and hand out the current text, so the list and the tree
  // read the same string whenever they ask.
  BOOL OnGetMainItemText(UINT, CString& out) override {
    out = text;
    return TRUE;
  }
  BOOL OnGetItemText(UINT, UINT, CString& out) override {
    out = text;
    return TRUE;
  }
  // Writing to this field tells nobody. The tree's text follows only after RefreshRealItem is
  // called for the row with TRUE.
  CString text;
};

// A row item that counts how often it is told its report view got a new document.
class CountingRowItem : public Item {
 public:
  using Item::Item;
  // The base is not called, so the disabled state that the shared report view test sees taken over
  // again has to come from outside this hook.
  void OnRestoreRealReportViewItemIndex(CNvxReportView*) override { ++restored; }
  int restored = 0;
};

// A tree whose rows are counting row items.
class CountingTree : public CNvxExplorerTreeView {
  DECLARE_DYNCREATE(CountingTree)

 public:
  // Makes the tree entry for one row. The entry finds its row by index, not by the row pointer,
  // which stays unused here. TVI_LAST keeps the entries in the order the rows are offered, and a
  // hidden row is passed on as a hidden entry.
  BOOL OnInsertReportViewItem(Item* pNode, HTREEITEM hNode, CNvxReportViewItem*, UINT index, BOOL bHidden) override {
    InsertEntry(new CountingRowItem(this, pNode, index, -1, Item::SelectRVIProperties), bHidden, hNode, TVI_LAST, 0);
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CountingTree, CNvxExplorerTreeView)

// A tree whose background menu a test can ask for.
class OpenTree : public CNvxExplorerTreeView {
  DECLARE_DYNCREATE(OpenTree)

 public:
  using CNvxExplorerTreeView::OnItemBkContextMenu;
};
IMPLEMENT_DYNCREATE(OpenTree, CNvxExplorerTreeView)

void pressDelete(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers at once and does not take the event over, so the event may live on the
  // stack, and a deletion it causes is done when this returns.
  QApplication::sendEvent(widget, &press);
}

// Reads the direct children only, in tree order. A hidden row has no tree item and is missing
// here; GetRealItemConnected still finds it.
std::vector<std::string> childTexts(const CNvxExplorerTreeView& tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM h = tree.Items().GetChildItem(parent); h; h = tree.Items().GetNextSiblingItem(h))
    texts.push_back(tree.Items().GetItemText(h));
  return texts;
}

// An explorer whose report view holds the points P1..P3, shown in the tree under "Job" as
// the node "Points" (a fixed document: its rows are there at once).
class ExplorerRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the view is created, so that profile entries touched from then on go to this
    // test's own directory.
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
    // Called by hand, as no frame does it here. After the tree's initial update the report view
    // sends its delete, hide, refresh and disable notifications; a new report view keeps them off,
    // and row changes would then not reach the tree.
    view.OnInitialUpdate();
    tree = view.GetTreeView();
    ASSERT_NE(nullptr, tree);
    rv = dynamic_cast<MenuReportView*>(view.GetSwitchedView()->GetView(1));
    ASSERT_NE(nullptr, rv);
    rv->DisableRealItemsEnabled(TRUE);
    // FALSE appends quietly. No node is connected to the report view yet, so the tree has nothing
    // to follow; it picks the rows up once "Points" is there.
    for (const char* text : {"P1", "P2", "P3"}) rv->AppendRealItem(new NamedRow(rv, text), FALSE);
    rv->DisplayRealItems(FALSE);
    // Without a document the tree ignores refreshes, cleanups and rebuilds of the report view, so
    // most tests below depend on this call.
    tree->SetViewDocument(document);
    job = new Item(tree, nullptr, "Job", 1);
    hJob = tree->InsertExpandedNode(job, FALSE, nullptr, TVI_LAST, 0);
    // The last two flags say whether the document is fixed and whether it is a single one. TRUE,
    // FALSE means the node takes the document the report view already has.
    points = new Item(tree, job, rv, "Points", 2, TRUE, FALSE);
    hPoints = tree->InsertCollapsedNode(points, FALSE, hJob, TVI_LAST, 0);
    ASSERT_NE(nullptr, hPoints);
    ASSERT_TRUE(tree->Expand(hPoints, TVE_EXPAND));
    ASSERT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), childTexts(*tree, hPoints));
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // The index is the row's real index, which still counts hidden rows: with P2 hidden, rowItem(2)
  // is still P3 and rowItem(1) is null. Ask again after a rebuild, since the old handles went with
  // the old rows.
  HTREEITEM rowItem(UINT index) const {
    const Item* row = tree->GetRealItemConnected(points, index);
    return row ? row->GetTreeItem() : nullptr;
  }
  // Asks the Qt widget, while tree->IsExpanded asks the tree view. The tests check both, because a
  // node can count as open in one and be drawn closed in the other.
  bool shownOpen(HTREEITEM h) const { return tree->GetTreeWidget()->isExpanded(tree->Items().IndexOf(h)); }

  testsupport::TempDir scratch;
  // Declared before the view, so it is destroyed after it. The other way round, the parent would
  // try to delete its child, which is a member and not on the heap.
  QWidget parent;
  CNvxPtrSmart<CNvxDocument> document{new CNvxDocument};
  // 30 is the tree's share of the width in percent. The tree is an OpenTree so that the menu test
  // can call its background menu handler.
  CNvxExplorerView view{RUNTIME_CLASS(OpenTree), RUNTIME_CLASS(RowsSwitchedView), 30, FALSE, 60};
  CNvxExplorerTreeView* tree = nullptr;
  MenuReportView* rv = nullptr;
  Item* job = nullptr;
  Item* points = nullptr;
  HTREEITEM hJob = nullptr;
  HTREEITEM hPoints = nullptr;
};

// A rebuild is a cleanup, new rows and a display, each of them announced. The tree items are new
// afterwards, so only their texts can tell which one was selected: "P2" is found again, while "P2
// moved" is not, and the selection stays on the node "Points".
TEST_F(ExplorerRowsTest, ARebuildOfTheRowsKeepsWhatWasOpenAndSelectedByText) {
  struct Case {
    const char* name;
    std::vector<std::string> rebuilt;
    const char* selected;
  };
  const Case cases[] = {
      {"the same texts select the same row", {"P1", "P2", "P3"}, "P2"},
      {"a changed text selects the node", {"P1", "P2 moved", "P3"}, "Points"},
  };
  // Both rounds need "P2" at index 1. The second gets it from the first round's rebuild, so a case
  // added after "P2 moved" would start from that text.
  for (const Case& c : cases) {
    ASSERT_TRUE(tree->SelectItem(rowItem(1))) << c.name;
    // TRUE announces the cleanup. The tree then selects the node, holds the open and selected
    // state, and drops the entries, as the next three checks show.
    rv->CleanupRealItems(TRUE);
    EXPECT_EQ(std::vector<std::string>{}, childTexts(*tree, hPoints)) << c.name << ": the rows left with the cleanup";
    EXPECT_EQ(hPoints, tree->Items().GetSelectedItem()) << c.name << ": the node took the selection";
    EXPECT_TRUE(tree->HasHeldTreeState()) << c.name;
    for (const std::string& text : c.rebuilt) rv->AddRealItem(new NamedRow(rv, text));
    // Ends the rebuild: the tree has its entries again, applies the held state and forgets it, so
    // a second display would find nothing to restore.
    rv->DisplayRealItems(TRUE);
    EXPECT_EQ(c.rebuilt, childTexts(*tree, hPoints)) << c.name;
    EXPECT_EQ(c.selected, tree->Items().GetItemText(tree->Items().GetSelectedItem())) << c.name;
    EXPECT_FALSE(tree->HasHeldTreeState()) << c.name;
    EXPECT_TRUE(tree->IsExpanded(hPoints)) << c.name;
    EXPECT_TRUE(shownOpen(hPoints)) << c.name << ": the tree widget shows the node open too";
    EXPECT_EQ(3u, points->GetRealReportViewItemCount()) << c.name;
  }
}

TEST_F(ExplorerRowsTest, WithoutADocumentTheTreeIgnoresRebuildsAndRefreshes) {
  // A null document replaces the one from SetUp. Everything after this is announced with TRUE just
  // as in the other tests, so the missing document alone explains why the tree stands still.
  tree->SetViewDocument(CNvxPtrSmart<CNvxDocument>());
  static_cast<NamedRow*>(rv->GetRealItem(0))->text = "P1 moved";
  rv->RefreshRealItem(0, TRUE);
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), childTexts(*tree, hPoints)) << "no refresh";
  rv->CleanupRealItems(TRUE);
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), childTexts(*tree, hPoints)) << "no cleanup";
  EXPECT_FALSE(tree->HasHeldTreeState());
  // The report view now holds one row, Q1, while the tree keeps its three old entries. The two
  // stay apart for the rest of the test.
  rv->AddRealItem(new NamedRow(rv, "Q1"));
  rv->DisplayRealItems(TRUE);
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), childTexts(*tree, hPoints)) << "no display end";
}

// The steps build on each other. P4 gets real index 3, hiding P2 moves no index, and P4 is deleted
// last, so indices 0 to 3 mean the same rows throughout.
TEST_F(ExplorerRowsTest, RowChangesInTheReportViewReachTheTree) {
  rv->AppendRealItem(new NamedRow(rv, "P4"), TRUE);
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3", "P4"}), childTexts(*tree, hPoints)) << "append";
  EXPECT_EQ(4u, points->GetRealReportViewItemCount());

  ASSERT_TRUE(tree->SelectItem(rowItem(2)));
  // The first TRUE hides the row, the second announces it. P3 is selected and keeps its tree item,
  // so the selection must survive the change beside it.
  ASSERT_TRUE(rv->HideRealItem(1, TRUE, TRUE));
  EXPECT_EQ((std::vector<std::string>{"P1", "P3", "P4"}), childTexts(*tree, hPoints)) << "hide";
  EXPECT_EQ("P3", tree->Items().GetItemText(tree->Items().GetSelectedItem())) << "the selection stays";
  EXPECT_TRUE(shownOpen(hPoints));
  ASSERT_NE(nullptr, tree->GetRealItemConnected(points, 1));
  EXPECT_TRUE(tree->GetRealItemConnected(points, 1)->IsHidden());
  // P2 must return between P1 and P3, not at the end: its real index 1 decides the place among the
  // visible entries.
  ASSERT_TRUE(rv->HideRealItem(1, FALSE, TRUE));
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3", "P4"}), childTexts(*tree, hPoints)) << "shown in its place";

  static_cast<NamedRow*>(rv->GetRealItem(2))->text = "P3 moved";
  rv->RefreshRealItem(2, TRUE);
  EXPECT_EQ("P3 moved", tree->Items().GetItemText(rowItem(2))) << "refresh";

  // The last TRUE passes the change on to the tree, which marks the entry with TVIS_CUT; with
  // FALSE the entry would keep its old state.
  ASSERT_TRUE(rv->DisableRealItem(0, TRUE, TRUE));
  EXPECT_TRUE(tree->GetRealItemConnected(points, 0)->IsDisabled());
  EXPECT_EQ(static_cast<UINT>(TVIS_CUT), tree->Items().GetItemState(rowItem(0), TVIS_CUT)) << "disable";
  ASSERT_TRUE(rv->DisableRealItem(0, FALSE, TRUE));
  EXPECT_FALSE(tree->GetRealItemConnected(points, 0)->IsDisabled());
  EXPECT_EQ(0u, tree->Items().GetItemState(rowItem(0), TVIS_CUT)) << "enable";

  ASSERT_TRUE(rv->DeleteRealItem(3, TRUE));
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3 moved"}), childTexts(*tree, hPoints)) << "delete";
}

TEST_F(ExplorerRowsTest, ANodeOpenedAgainShowsItsRowsAndItsImageFollows) {
  tree->AutoExpandCollapseImage(TRUE);
  // Hiding does not renumber, so counting up reaches all three rows. Afterwards "Points" has no
  // visible child, although its three items still exist.
  for (UINT i = 0; i < 3; ++i) ASSERT_TRUE(rv->HideRealItem(i, TRUE, TRUE));
  EXPECT_FALSE(tree->Items().ItemHasChildren(hPoints));
  EXPECT_EQ(static_cast<int>(tree->DefaultItemImageCollapsed()), tree->Items().GetItemImage(hPoints))
      << "a node without children shows the collapsed image";
  // The node was open before it lost its last visible child. The first row to return has to open
  // it again in the tree view and in the widget, and bring back the expanded image.
  ASSERT_TRUE(rv->HideRealItem(1, FALSE, TRUE));
  EXPECT_EQ(std::vector<std::string>{"P2"}, childTexts(*tree, hPoints));
  EXPECT_TRUE(tree->IsExpanded(hPoints));
  EXPECT_TRUE(shownOpen(hPoints)) << "the row that came back is shown";
  EXPECT_EQ(static_cast<int>(tree->DefaultItemImageExpanded()), tree->Items().GetItemImage(hPoints));
  EXPECT_TRUE(shownOpen(hJob));

  // Below a closed node: the rows change, nothing opens.
  ASSERT_TRUE(tree->Expand(hJob, TVE_COLLAPSE));
  // "Points" itself is open here, only its parent "Job" is closed. P4 must be entered below it
  // without opening "Job". P1 and P3 are still hidden, which leaves P2 and P4.
  rv->AppendRealItem(new NamedRow(rv, "P4"), TRUE);
  EXPECT_FALSE(tree->IsExpanded(hJob));
  EXPECT_FALSE(shownOpen(hJob));
  EXPECT_EQ((std::vector<std::string>{"P2", "P4"}), childTexts(*tree, hPoints));
}

TEST_F(ExplorerRowsTest, DeleteRemovesARowOnlyWhereTreeAndReportViewAllowIt) {
  struct Case {
    BOOL treeAllows;
    BOOL viewAllows;
    bool deleted;
  };
  const Case cases[] = {{TRUE, TRUE, true}, {TRUE, FALSE, false}, {FALSE, TRUE, false}, {FALSE, FALSE, false}};
  // The rounds share the rows. The first deletes P1 and takes the count from 3 to 2; the other
  // three must leave it at 2. Count and first child are therefore read anew each time.
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.treeAllows) + "/" + std::to_string(c.viewAllows);
    const UINT before = rv->GetScreenItemCount();
    const HTREEITEM h = tree->Items().GetChildItem(hPoints);
    ASSERT_NE(nullptr, h) << name;
    // Copied before the key press, since the tree item may be gone when the text is looked up
    // again.
    const std::string text = tree->Items().GetItemText(h);
    ASSERT_TRUE(tree->SelectItem(h)) << name;
    tree->DeleteReportViewItemsAllowed(c.treeAllows);
    rv->SetDeleteAllowed(c.viewAllows);
    pressDelete(tree->GetTreeWidget());
    EXPECT_EQ(c.deleted ? before - 1 : before, rv->GetScreenItemCount()) << name;
    EXPECT_EQ(!c.deleted, tree->FindItem(hPoints, text) != nullptr) << name;
  }
  tree->DeleteReportViewItemsAllowed(TRUE);
  rv->SetDeleteAllowed(TRUE);
  ASSERT_TRUE(tree->SelectItem(hPoints));
  pressDelete(tree->GetTreeWidget());
  // 2 is the three rows less the one deleted in the first round. Both permissions are on, so the
  // refusal comes from the selection being a node.
  EXPECT_EQ(2u, rv->GetScreenItemCount()) << "Delete on the node deletes nothing";
}

TEST_F(ExplorerRowsTest, MenusOfNodesAndRowsAreTheReportViewsOnceSwitchedOn) {
  ASSERT_TRUE(tree->SelectItem(rowItem(2)));
  // By Windows convention -1, -1 marks a menu opened from the keyboard. It has no mouse position,
  // so the selected item decides which menu is meant.
  tree->OnContextMenu(CPoint(-1, -1));
  EXPECT_EQ(std::vector<std::string>{}, rv->menus) << "switched off by default";

  tree->AutoCallRvContextMenu(TRUE);
  tree->OnContextMenu(CPoint(-1, -1));
  ASSERT_TRUE(tree->SelectItem(hPoints));
  tree->OnContextMenu(CPoint(-1, -1));
  ASSERT_TRUE(tree->SelectItem(hJob));
  tree->OnContextMenu(CPoint(-1, -1));
  // Three calls leave two strings: P3 gives its real index 2, "Points" the background menu, and
  // "Job" nothing.
  EXPECT_EQ((std::vector<std::string>{"row 2 col 0 flags 4", "background"}), rv->menus)
      << "a row's menu, the node's background menu, nothing for a node without a report view";

  // The background below the items: the selected row's or node's report view.
  rv->menus.clear();
  auto* open = dynamic_cast<OpenTree*>(tree);
  ASSERT_NE(nullptr, open);
  ASSERT_TRUE(tree->SelectItem(rowItem(0)));
  open->OnItemBkContextMenu(CPoint(5, 200));
  ASSERT_TRUE(tree->SelectItem(hPoints));
  open->OnItemBkContextMenu(CPoint(5, 200));
  ASSERT_TRUE(tree->SelectItem(hJob));
  open->OnItemBkContextMenu(CPoint(5, 200));
  EXPECT_EQ((std::vector<std::string>{"background", "background"}), rv->menus) << "nothing for the job";
  tree->AutoCallRvContextMenu(FALSE);
  ASSERT_TRUE(tree->SelectItem(rowItem(0)));
  open->OnItemBkContextMenu(CPoint(5, 200));
  // The list was not cleared after the last check, so 2 means that this call added nothing.
  EXPECT_EQ(2u, rv->menus.size()) << "switched off again";
}

TEST_F(ExplorerRowsTest, ADisabledRowIsGreyUnlessSelected) {
  ASSERT_TRUE(rv->DisableRealItem(1, TRUE, TRUE));
  const QAbstractItemModel* model = tree->Items().Model();
  const QVariant grey = model->data(tree->Items().IndexOf(rowItem(1)), Qt::ForegroundRole);
  ASSERT_TRUE(grey.canConvert<QBrush>());
  EXPECT_EQ(platform::ui::GetSysColor(COLOR_GRAYTEXT), platform::ui::colorRefOf(grey.value<QBrush>().color()));
  // An invalid value means the model gives no colour of its own and leaves the choice to the view.
  EXPECT_FALSE(model->data(tree->Items().IndexOf(rowItem(0)), Qt::ForegroundRole).isValid()) << "an enabled row";
  ASSERT_TRUE(tree->SelectItem(rowItem(1)));
  const QVariant selected = model->data(tree->Items().IndexOf(rowItem(1)), Qt::ForegroundRole);
  // Once the row is selected the model may give another colour or none at all. None is read as the
  // normal window text colour, so both answers pass.
  EXPECT_NE(platform::ui::GetSysColor(COLOR_GRAYTEXT),
            selected.isValid() ? platform::ui::colorRefOf(selected.value<QBrush>().color()) : platform::ui::GetSysColor(COLOR_WINDOWTEXT));
}

// Each row item has its own behaviour. With SelectRVIProperties, the value found here on untouched
// rows, selecting the row opens its properties; with SelectRVIDisplay the list stays and the row
// is selected in it.
TEST_F(ExplorerRowsTest, SelectingARowShowsItInItsReportView) {
  Item* second = tree->GetRealItemConnected(points, 1);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(Item::SelectRVIProperties, second->GetSelectRVIBehavior());
  ASSERT_TRUE(tree->SelectItem(second->GetTreeItem()));
  EXPECT_EQ(rv, view.GetSwitchedView()->GetSelectedWnd());
  EXPECT_EQ(CNvxListView::eDisplayItemProperties, rv->GetDisplayStyle()) << "the row's properties";
  // The property view keeps a screen index, so the real index has to be converted before the two
  // are compared.
  EXPECT_EQ(static_cast<long>(rv->RealItemToScreen(1)), rv->GetPropertyViewItem());
  EXPECT_TRUE(rv->GetRealItemSelected(1));
  EXPECT_EQ(1u, rv->GetFocusedRealItem());

  ASSERT_TRUE(tree->SelectItem(hPoints));
  EXPECT_EQ(CNvxListView::eDisplayNormal, rv->GetDisplayStyle()) << "the node shows the list";

  Item* third = tree->GetRealItemConnected(points, 2);
  third->SetSelectRVIBehavior(Item::SelectRVIDisplay);
  ASSERT_TRUE(tree->SelectItem(third->GetTreeItem()));
  EXPECT_EQ(CNvxListView::eDisplayNormal, rv->GetDisplayStyle());
  EXPECT_TRUE(rv->GetRealItemSelected(2));
  // Row 1 was selected by the first step, so this also shows that the earlier selection is taken
  // back and not added to.
  EXPECT_FALSE(rv->GetRealItemSelected(1)) << "the row alone is selected";
  EXPECT_EQ(2u, rv->GetFocusedRealItem());

  ASSERT_TRUE(rv->DisableRealItem(0, TRUE, TRUE));
  Item* first = tree->GetRealItemConnected(points, 0);
  first->SetSelectRVIBehavior(Item::SelectRVIDisplay);
  ASSERT_TRUE(tree->SelectItem(first->GetTreeItem()));
  // The focus still moves to row 0; only the selection is empty. Code that wants the current row
  // of a disabled entry must ask for the focus.
  EXPECT_EQ(0u, rv->GetSelectedCount()) << "a disabled row deselects all";
  EXPECT_EQ(0u, rv->GetFocusedRealItem());
}

TEST_F(ExplorerRowsTest, ARowWithAReportViewOfItsOwn) {
  // Done quietly, and before the items below are built, so they meet a row that is already
  // disabled. These items are never inserted into the tree; the checks cover what they know from
  // construction alone.
  ASSERT_TRUE(rv->DisableRealItem(2, TRUE, FALSE));
  CNvxReportView other;
  CNvxPtrSmart<CNvxDocument> otherDoc(new CNvxDocument);
  other.SetViewDocument(otherDoc);
  const Item fixed(tree, points, 2, &other, 7, TRUE, FALSE);
  EXPECT_EQ(Item::ConnectedToReportViewItem | Item::ConnectedToReportView, fixed.GetConnectedTo());
  EXPECT_EQ(&other, fixed.GetConnectedReportView());
  EXPECT_EQ(rv, fixed.OnGetParentReportView()) << "its row is of the node's report view";
  EXPECT_EQ(2u, fixed.GetRealReportViewItemIndex());
  EXPECT_TRUE(fixed.IsDisabled()) << "disabled as its row";
  EXPECT_EQ(otherDoc.Get(), fixed.GetConnectedWndDocument().Get()) << "a fixed document is the report view's";
  EXPECT_TRUE(fixed.GetConnectedWndIsReady());
  // The flags are the other way round: not fixed, but single. Such an item does not take the
  // document of its report view, so it has none and is not ready, even though the report view has
  // one.
  const Item switching(tree, points, 0, &other, 7, FALSE, TRUE);
  EXPECT_FALSE(switching.IsDisabled());
  EXPECT_EQ(nullptr, switching.GetConnectedWndDocument().Get());
  EXPECT_FALSE(switching.GetConnectedWndIsReady());
  EXPECT_TRUE(switching.GetConnectedWndDocumentSingle());
}

// Two nodes share the report view, each with a document of its own.
TEST(ExplorerSharedReportViewTest, SelectingARowPutsItsNodesDocumentIntoTheReportView) {
  testsupport::TempDir scratch;
  NvxSetProfilePath(scratch.file("Nvx220.INI"));
  QWidget parent;
  CNvxExplorerView view(RUNTIME_CLASS(CountingTree), RUNTIME_CLASS(RowsSwitchedView), 30, FALSE, 60);
  ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 59648));
  view.OnInitialUpdate();
  CNvxExplorerTreeView* tree = view.GetTreeView();
  auto* rv = dynamic_cast<CNvxReportView*>(view.GetSwitchedView()->GetView(1));
  ASSERT_NE(nullptr, rv);
  rv->DisableRealItemsEnabled(TRUE);
  for (const char* text : {"P1", "P2"}) rv->AppendRealItem(new NamedRow(rv, text), FALSE);
  rv->DisplayRealItems(FALSE);

  CNvxPtrSmart<CNvxDocument> docA(new CNvxDocument);
  CNvxPtrSmart<CNvxDocument> docB(new CNvxDocument);
  // FALSE for the fixed document: the node keeps the document set on the next line and puts it
  // into the shared report view when it is expanded or selected.
  auto* nodeA = new Item(tree, nullptr, rv, "Area A", 2, FALSE, FALSE);
  nodeA->SetConnectedWndDocument(docA);
  auto* nodeB = new Item(tree, nullptr, rv, "Area B", 2, FALSE, FALSE);
  nodeB->SetConnectedWndDocument(docB);
  const HTREEITEM hA = tree->InsertCollapsedNode(nodeA, FALSE, nullptr, TVI_LAST, 0);
  const HTREEITEM hB = tree->InsertCollapsedNode(nodeB, FALSE, nullptr, TVI_LAST, 0);
  ASSERT_TRUE(tree->Expand(hA, TVE_EXPAND));
  EXPECT_EQ(docA.Get(), rv->GetViewDocument().Get()) << "expanding gives the report view the node's document";
  // B is expanded last, so the report view holds B's document from here on. Selecting a row of A
  // below is therefore a real change of document.
  ASSERT_TRUE(tree->Expand(hB, TVE_EXPAND));
  EXPECT_EQ(docB.Get(), rv->GetViewDocument().Get());

  // The cast also proves that the rows came from CountingTree's own insert method. Index 1 is P2
  // under both nodes, one row with two tree entries.
  auto* rowA = dynamic_cast<CountingRowItem*>(tree->GetRealItemConnected(nodeA, 1));
  auto* rowB = dynamic_cast<CountingRowItem*>(tree->GetRealItemConnected(nodeB, 1));
  ASSERT_NE(nullptr, rowA);
  ASSERT_NE(nullptr, rowB);
  ASSERT_TRUE(rv->DisableRealItem(1, TRUE, FALSE));  // quietly: the tree hears nothing
  ASSERT_TRUE(tree->SelectItem(rowA->GetTreeItem()));
  EXPECT_EQ(docA.Get(), rv->GetViewDocument().Get()) << "a row of A: A's document";
  EXPECT_EQ(1, rowA->restored);
  EXPECT_EQ(0, rowB->restored);
  EXPECT_TRUE(rowA->IsDisabled()) << "the disabled state is taken from the row again";
  EXPECT_EQ(static_cast<UINT>(TVIS_CUT), tree->Items().GetItemState(rowA->GetTreeItem(), TVIS_CUT));
  // The row itself is disabled, but B's entry learns it only when B's document returns to the
  // report view. Until then the two entries of one row differ.
  EXPECT_FALSE(rowB->IsDisabled()) << "B's rows were not told";

  ASSERT_TRUE(tree->SelectItem(rowB->GetTreeItem()));
  EXPECT_EQ(docB.Get(), rv->GetViewDocument().Get());
  EXPECT_EQ(1, rowB->restored);
  EXPECT_TRUE(rowB->IsDisabled());
  ASSERT_TRUE(tree->SelectItem(tree->GetRealItemConnected(nodeB, 0)->GetTreeItem()));
  EXPECT_EQ(1, rowB->restored) << "the document stayed: nobody is told";
  // The change from B back to A is the second one for A's rows, hence 2.
  ASSERT_TRUE(tree->SelectItem(hA));
  EXPECT_EQ(docA.Get(), rv->GetViewDocument().Get()) << "selecting a node: its document";
  EXPECT_EQ(2, rowA->restored);
  NvxSetProfilePath("");
}

}  // namespace
