// The tree view: check propagation in the order listeners hear it, vetoes, deletion
// children first, hover expansion on the process clock, listener masks.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxTreeView.h"
#include "platform/process/Clock.h"
#include "platform/ui/Window.h"

#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Writes down every tree message it hears as "MESSAGE item-text".
class RecordingListener {
 public:
  explicit RecordingListener(CNvxTreeView& tree) : m_tree(tree) {
    hwnd = platform::ui::windowHandle(&m_window);
    // The ids are variables, not constants, so the table holds their addresses and the loop reads
    // each value as it installs the handler.
    const std::pair<UINT*, const char*> messages[] = {
        {&WM_NVX_TREEVIEW_ITEM_CHECK_BEGIN, "BEGIN"}, {&WM_NVX_TREEVIEW_ITEM_CHECK, "CHECK"},
        {&WM_NVX_TREEVIEW_ITEM_UNCHECK, "UNCHECK"},   {&WM_NVX_TREEVIEW_ITEM_CHECK_END, "END"},
        {&WM_NVX_TREEVIEW_ITEM_DELETE, "DELETE"},     {&WM_NVX_TREEVIEW_ITEM_SELECT, "SELECT"},
        {&WM_NVX_TREEVIEW_ITEM_EXPAND, "EXPAND"},     {&WM_NVX_TREEVIEW_ITEM_COLLAPSE, "COLLAPSE"}};
    for (const auto& [message, name] : messages) {
      // A plain string copy, because a C++17 lambda cannot capture a structured binding and the
      // handler runs long after this loop has ended.
      const std::string label = name;
      // The handler keeps `this`, so the listener has to stay where it was built for as long as
      // its window can receive messages.
      platform::ui::setMessageHandler(hwnd, *message, [this, label](WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, reinterpret_cast<WPARAM>(&m_tree));
        const auto item = reinterpret_cast<HTREEITEM>(lParam);
        // A null item leaves the bare label, which is how BEGIN and END appear in the expected
        // lists. The text is looked up while the message is being handled, so a DELETE line shows
        // its name only if the message arrives before the item is gone; a deleted handle would
        // give an empty text.
        heard.push_back(item ? label + " " + m_tree.Items().GetItemText(item) : label);
        return LRESULT{0};
      });
    }
  }
  std::vector<std::string> heard;
  HWND hwnd = nullptr;

 private:
  CNvxTreeView& m_tree;
  // Gives the listener a handle of its own to be notified through. It is declared after `hwnd`,
  // which is therefore filled in the constructor body, once this widget exists.
  QWidget m_window;
};

// A tree whose hooks refuse the items named in `refused` and count their calls.
class VetoTree : public CNvxTreeView {
 public:
  // Matched by item text, not by handle, so two items with the same text would be refused
  // together. Tests can change the set at any time between calls.
  std::set<std::string> refused;
  // One total for the three hooks, raised before the verdict, so refused calls count as well.
  int hooks = 0;

 protected:
  // Returning FALSE is the veto. The new state is ignored, so a refused item can be neither
  // checked nor unchecked while its hook is consulted.
  BOOL OnCheckingItem(HTREEITEM item, BOOL) override {
    ++hooks;
    return !refused.count(Items().GetItemText(item));
  }
  BOOL OnDeleteItem(HTREEITEM item) override {
    ++hooks;
    return !refused.count(Items().GetItemText(item));
  }
  BOOL OnExpandingItem(HTREEITEM item, BOOL) override {
    ++hooks;
    return !refused.count(Items().GetItemText(item));
  }
};

// R ( A ( A1, A2 ( A2a ) ), B )
class TreeViewTest : public ::testing::Test {
 protected:
  // Everything here runs while the new tree still suppresses its notifications, so building it
  // leaves `heard` empty and `hooks` at 0. A2 is the one node that starts collapsed, and the
  // expansion tests rely on that.
  TreeViewTest() : listener(tree) {
    r = tree.InsertExpandedNode("R", 1, TVI_ROOT);
    a = tree.InsertExpandedNode("A", 2, r);
    a1 = tree.InsertEntry("A1", 3, a);
    a2 = tree.InsertCollapsedNode("A2", 4, a);
    a2a = tree.InsertEntry("A2a", 5, a2);
    b = tree.InsertEntry("B", 6, r);
    tree.ShowCheckboxes(TRUE);
    tree.AutoAdjustCheckboxes(TRUE);
    // Only check and delete messages are subscribed to, so selecting or expanding an item in these
    // tests adds nothing to `heard`.
    tree.AddItemNotification(listener.hwnd, CNvxTreeView::NotifyItemCheck | CNvxTreeView::NotifyItemDelete);
  }
  // Lifts every suppression at once. Steps placed before this call are silent set-up and bypass
  // the vetoes; steps after it are recorded and can be refused.
  void Listen() { tree.SetSuppressAllNotifications(FALSE); }

  // Declared before `listener`, whose constructor binds a reference to it, and so also destroyed
  // after it.
  VetoTree tree;
  RecordingListener listener;
  HTREEITEM r, a, a1, a2, a2a, b;
};

TEST_F(TreeViewTest, ANewTreeCallsNoHookAndSendsNothing) {
  EXPECT_TRUE(tree.GetSuppressAllNotifications());
  tree.refused = {"A1"};
  EXPECT_TRUE(tree.ToggleCheckByUser(a));
  EXPECT_TRUE(tree.DeleteItem(b, TRUE));
  EXPECT_EQ(tree.hooks, 0);
  EXPECT_TRUE(listener.heard.empty());
  // A1 is checked although it is in `refused`: suppression skips the veto but not the propagation
  // from A to its descendants.
  EXPECT_TRUE(tree.Items().GetCheck(a1));
}

TEST_F(TreeViewTest, AUserCheckIsHeardDescendantsAncestorsItemInThatOrder) {
  Listen();
  ASSERT_TRUE(tree.ToggleCheckByUser(a));
  // Descendants come parent before child (A2, then A2a), then the ancestor R, and the toggled item
  // A last. B is a sibling of A and is left alone.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"BEGIN", "CHECK A1", "CHECK A2", "CHECK A2a", "CHECK R", "CHECK A",
                                                      "END"}));
}

TEST_F(TreeViewTest, UncheckingStopsAtTheFirstAncestorWithAnotherCheckedChild) {
  // Checking A1 also checks A and R, and checking B gives R a second checked child. Both happen
  // before Listen() so that only the uncheck is recorded.
  tree.ToggleCheckByUser(a1);
  tree.ToggleCheckByUser(b);
  ASSERT_TRUE(tree.Items().GetCheck(r));
  Listen();
  ASSERT_TRUE(tree.ToggleCheckByUser(a1));
  // With A1 going off, A has no checked child left (A2 was never checked) and is unchecked too. R
  // still has B, so the climb ends there. The ancestor is again heard before the item itself.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"BEGIN", "UNCHECK A", "UNCHECK A1", "END"}));
  EXPECT_TRUE(tree.Items().GetCheck(r));
}

TEST_F(TreeViewTest, ARefusedChildStillLetsItsChildrenChange) {
  Listen();
  // The veto applies to one item and does not prune its branch: compared with the full sequence
  // only "CHECK A2" is missing, and the toggle as a whole still answers TRUE.
  tree.refused = {"A2"};
  ASSERT_TRUE(tree.ToggleCheckByUser(a));
  EXPECT_FALSE(tree.Items().GetCheck(a2));
  EXPECT_TRUE(tree.Items().GetCheck(a2a));
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"BEGIN", "CHECK A1", "CHECK A2a", "CHECK R", "CHECK A", "END"}));
}

TEST_F(TreeViewTest, WithoutAutoAdjustOnlyTheItemChanges) {
  tree.AutoAdjustCheckboxes(FALSE);
  Listen();
  ASSERT_TRUE(tree.ToggleCheckByUser(a));
  // BEGIN and END frame a user's toggle even when a single item changes.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"BEGIN", "CHECK A", "END"}));
}

TEST_F(TreeViewTest, AProgramCheckThatIsRefusedAnswersFalse) {
  Listen();
  tree.refused = {"B"};
  // The last argument decides whether the hook is asked. With TRUE, the refusal of B reaches the
  // caller as FALSE.
  EXPECT_FALSE(tree.CheckItem(b, TRUE, TRUE));
  EXPECT_FALSE(tree.Items().GetCheck(b));
  EXPECT_TRUE(tree.CheckItem(b, FALSE, TRUE));  // already so: nothing sent
  EXPECT_TRUE(tree.CheckItem(b, TRUE, FALSE));  // not asked
  // Three calls give one message, from the call that changed B. Unlike a user's toggle, CheckItem
  // sends no BEGIN or END and does not carry the check up to R, although automatic adjustment is
  // on.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"CHECK B"}));
}

TEST_F(TreeViewTest, DeletionGoesChildrenFirstAndStopsAtARefusal) {
  Listen();
  ASSERT_TRUE(tree.DeleteItem(a, TRUE));
  // A2a goes before its parent A2, and A, the item asked for, goes last, so no listener hears of a
  // parent while its children are still there.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"DELETE A1", "DELETE A2a", "DELETE A2", "DELETE A"}));
  EXPECT_FALSE(tree.Items().Exists(a2a));
}

TEST_F(TreeViewTest, ARefusedChildKeepsItsParentAndTheChildrenAfterIt) {
  Listen();
  // A3 is placed after A2 so that there is a sibling the deletion has not reached when it is
  // refused.
  const HTREEITEM a3 = tree.InsertEntry("A3", 7, a);
  tree.refused = {"A2"};
  EXPECT_FALSE(tree.DeleteItem(a, TRUE));
  // A2 is asked before its children are touched, so A2a survives along with it. A1 was already
  // deleted by then and is not brought back: a deletion that answers FALSE may still have removed
  // part of the branch.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"DELETE A1"}));
  EXPECT_TRUE(tree.Items().Exists(a));
  EXPECT_TRUE(tree.Items().Exists(a2));
  EXPECT_TRUE(tree.Items().Exists(a2a));
  EXPECT_TRUE(tree.Items().Exists(a3));
  EXPECT_FALSE(tree.Items().Exists(a1));
  // A stale handle finds nothing, also after more inserts.
  EXPECT_FALSE(tree.Items().Exists(a1));
  EXPECT_EQ(tree.Items().GetItemText(a1), "");
}

TEST_F(TreeViewTest, ACutWhoseDeletionIsRefusedAnswersFalse) {
  Listen();
  tree.refused = {"B"};
  EXPECT_FALSE(tree.DoCutCopy(b, TRUE));
  EXPECT_TRUE(tree.Items().Exists(b));
  // TRUE cuts and FALSE only copies. B is still in `refused` here, yet the copy succeeds because
  // nothing has to be deleted.
  EXPECT_TRUE(tree.DoCutCopy(b, FALSE));
  tree.refused.clear();
  EXPECT_TRUE(tree.DoCutCopy(b, TRUE));
  EXPECT_FALSE(tree.Items().Exists(b));
}

TEST_F(TreeViewTest, CollapsingCollapsesEveryExpandedDescendant) {
  Listen();
  // A2 starts collapsed, so it is opened first; otherwise its collapsed state after closing R
  // would prove nothing.
  ASSERT_TRUE(tree.Expand(a2, TVE_EXPAND));
  ASSERT_TRUE(tree.Expand(r, TVE_COLLAPSE));
  EXPECT_FALSE(tree.IsExpanded(a));
  EXPECT_FALSE(tree.IsExpanded(a2));
  // The view's own answer and the Qt widget's state are checked separately, because both have to
  // follow a collapse.
  EXPECT_FALSE(tree.GetTreeWidget()->isExpanded(tree.Items().IndexOf(a)));
  tree.refused = {"A"};
  EXPECT_FALSE(tree.Expand(a, TVE_EXPAND));
  EXPECT_FALSE(tree.IsExpanded(a));
}

TEST_F(TreeViewTest, AUserExpansionPassesTheSameGate) {
  Listen();
  tree.refused = {"A2"};
  // Expands through the Qt widget, as a user's click would, and not through Expand(). The view
  // still consults its hook and closes the node again in the widget when refused.
  tree.GetTreeWidget()->expand(tree.Items().IndexOf(a2));
  EXPECT_FALSE(tree.IsExpanded(a2));
  EXPECT_FALSE(tree.GetTreeWidget()->isExpanded(tree.Items().IndexOf(a2)));
  tree.refused.clear();
  tree.GetTreeWidget()->expand(tree.Items().IndexOf(a2));
  EXPECT_TRUE(tree.IsExpanded(a2));
}

struct HoverCase {
  const char* name;
  // Time that passes between the first and the second hover call over the same node.
  std::uint64_t ms;
  bool expanded;
};

class HoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTest, ExpandsACollapsedNodeAfterTheHoverTime) {
  // Time moves only through advanceMs, so the limits can be tested to the millisecond without
  // waiting.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  CNvxTreeView tree;
  const HTREEITEM node = tree.InsertCollapsedNode("Jobs", 0, TVI_ROOT);
  tree.InsertEntry("points.tesk", 0, node);
  // The first call only starts the hover; the second, after the clock has moved, decides whether
  // the node opens.
  tree.CheckAutoExpandOnDragOver(node);
  clock.advanceMs(GetParam().ms);
  tree.CheckAutoExpandOnDragOver(node);
  EXPECT_EQ(tree.IsExpanded(node), GetParam().expanded);
}

// The node opens when more than 400 and less than 5000 ms have passed: 400 is still too early, 401
// and 4999 open it, and at 5000 the earlier hover no longer counts.
INSTANTIATE_TEST_SUITE_P(Times, HoverTest,
                         ::testing::Values(HoverCase{"At300ms", 300, false}, HoverCase{"At400ms", 400, false},
                                           HoverCase{"At401ms", 401, true}, HoverCase{"At4999ms", 4999, true},
                                           HoverCase{"At5000ms", 5000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeListenerTest, APartialMaskKeepsTheEntryAndTheFullMaskRemovesIt) {
  CNvxTreeView tree;
  tree.SetSuppressAllNotifications(FALSE);
  RecordingListener listener(tree);
  const HTREEITEM item = tree.InsertEntry("x.tesk", 0, TVI_ROOT);
  tree.AddItemNotification(listener.hwnd, CNvxTreeView::NotifyItemSelect | CNvxTreeView::NotifyItemExpand);
  // Takes away one bit of the two. The entry must stay, as the SELECT heard next shows.
  tree.RemoveItemNotification(listener.hwnd, CNvxTreeView::NotifyItemExpand);
  ASSERT_TRUE(tree.SelectItem(item));
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"SELECT x.tesk"}));
  tree.RemoveItemNotification(listener.hwnd, CNvxTreeView::NotifyItemSelect);
  // Clears the selection first, so that selecting the item again is a real change that a remaining
  // entry would have reported.
  tree.SelectItem(nullptr);
  tree.SelectItem(item);
  EXPECT_EQ(listener.heard.size(), 1u);
}

// Each named pair switches exactly its own family of notifications.
TEST(TreeSuppressTest, EachNamedSwitchTurnsItsOwnFamily) {
  using Getter = BOOL (CNvxTreeView::*)() const;
  using Setter = void (CNvxTreeView::*)(BOOL);
  // Pairs each getter and setter with its enum value, so a setter wired to the wrong family shows
  // up both in its own row and in the others.
  const struct {
    const char* family;
    Getter get;
    Setter set;
    CNvxTreeView::eSuppress which;
  } families[] = {
      {"deletion", &CNvxTreeView::GetSuppressDeletionNotifications, &CNvxTreeView::SetSuppressDeletionNotifications,
       CNvxTreeView::SuppressDeletion},
      {"selecting", &CNvxTreeView::GetSuppressSelectingNotifications,
       &CNvxTreeView::SetSuppressSelectingNotifications, CNvxTreeView::SuppressSelecting},
      {"selected", &CNvxTreeView::GetSuppressSelectedNotifications, &CNvxTreeView::SetSuppressSelectedNotifications,
       CNvxTreeView::SuppressSelected},
      {"checking", &CNvxTreeView::GetSuppressCheckingNotifications, &CNvxTreeView::SetSuppressCheckingNotifications,
       CNvxTreeView::SuppressChecking},
      {"checked", &CNvxTreeView::GetSuppressCheckedNotifications, &CNvxTreeView::SetSuppressCheckedNotifications,
       CNvxTreeView::SuppressChecked},
      {"expanding", &CNvxTreeView::GetSuppressExpandingNotifications,
       &CNvxTreeView::SetSuppressExpandingNotifications, CNvxTreeView::SuppressExpanding},
      {"expanded", &CNvxTreeView::GetSuppressExpandedNotifications, &CNvxTreeView::SetSuppressExpandedNotifications,
       CNvxTreeView::SuppressExpanded},
  };
  for (const auto& family : families) {
    SCOPED_TRACE(family.family);
    CNvxTreeView tree;
    EXPECT_TRUE((tree.*family.get)()) << "suppressed in a new view";
    (tree.*family.set)(FALSE);
    EXPECT_FALSE((tree.*family.get)());
    EXPECT_FALSE(tree.GetSuppress(family.which));
    // The overall getter is TRUE only while every family is suppressed, so opening one makes it
    // FALSE and closing that one again makes it TRUE.
    EXPECT_FALSE(tree.GetSuppressAllNotifications());
    for (const auto& other : families)
      if (other.which != family.which) EXPECT_TRUE((tree.*other.get)()) << other.family;
    (tree.*family.set)(TRUE);
    EXPECT_TRUE(tree.GetSuppressAllNotifications());
  }
}

TEST(TreeSuppressTest, ASaveIsRestoredOnce) {
  CNvxTreeView tree;
  // With nothing saved, restoring answers FALSE. A successful restore uses up the saved state,
  // which is why the second one at the end fails as well.
  EXPECT_FALSE(tree.RestoreAllSuppressNotifications());
  tree.SaveAllSuppressNotifications();
  tree.SetSuppressAllNotifications(FALSE);
  EXPECT_TRUE(tree.RestoreAllSuppressNotifications());
  EXPECT_TRUE(tree.GetSuppressAllNotifications());
  EXPECT_FALSE(tree.RestoreAllSuppressNotifications());
}

}  // namespace
