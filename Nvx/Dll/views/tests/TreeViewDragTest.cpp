// Dragging items out of the tree view: the drag's decisions as plain functions, the drag
// the view starts (the modal drag replaced by a recorder), the refusal of drops on the
// dragged item itself or below it; the quick-draw default and custom item colours.

#include "Nvx/Dll/NvxHeaderCtrl.h"
#include "Nvx/Dll/views/NvxTreeDrag.h"
#include "Nvx/Dll/views/NvxTreeView.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QBrush>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks drags that start in the tree view and drops that arrive on it, from plain decision
// functions up to real mouse and drag events. The functions derive the offered effects, and the
// fate of the dragged item, from the cut and delete permissions. For whole drags DoCutCopy calls
// DragTree's DoDragDrop, which records the offer, runs the test's callback while the drag is still
// in progress and returns the effect the test chose. The view then deletes the source or keeps it.
// The quick-draw default and the item colours are checked on the same kind of tree.
struct EffectsCase {
  BOOL cut, del;
  DWORD offered;
  // What the end of a drag with copy, move and none does to the dragged item.
  bool removedAfterCopy, removedAfterMove, removedAfterNone;
};

class TreeDragEffects : public ::testing::TestWithParam<EffectsCase> {};

TEST_P(TreeDragEffects, MoveIsOfferedAndRemovesOnlyWhereCutAndDeleteAreAllowed) {
  const EffectsCase& c = GetParam();
  // A move is offered only with both permissions, since it means taking the item out as well as
  // handing it on.
  EXPECT_EQ(NvxTreeDragEffects(c.cut, c.del), c.offered);
  EXPECT_EQ(NvxTreeDragRemovesSource(DROPEFFECT_COPY, c.cut, c.del), c.removedAfterCopy);
  // The permissions count again at the end: a target that answers move where only copy was offered
  // must not cost the user the item.
  EXPECT_EQ(NvxTreeDragRemovesSource(DROPEFFECT_MOVE, c.cut, c.del), c.removedAfterMove);
  EXPECT_EQ(NvxTreeDragRemovesSource(DROPEFFECT_NONE, c.cut, c.del), c.removedAfterNone);
}

// The table holds all four permission pairs. Only the last offers a move, and even there copy and
// none leave the item in place.
INSTANTIATE_TEST_SUITE_P(Table, TreeDragEffects,
                         ::testing::Values(EffectsCase{FALSE, FALSE, DROPEFFECT_COPY, false, false, false},
                                           EffectsCase{TRUE, FALSE, DROPEFFECT_COPY, false, false, false},
                                           EffectsCase{FALSE, TRUE, DROPEFFECT_COPY, false, false, false},
                                           EffectsCase{TRUE, TRUE, DROPEFFECT_COPY | DROPEFFECT_MOVE, false, true,
                                                       false}));

TEST(TreeDragActions, EffectsAndQtActionsMapBothWays) {
  EXPECT_EQ(NvxDropActionsOf(DROPEFFECT_COPY), Qt::DropActions(Qt::CopyAction));
  EXPECT_EQ(NvxDropActionsOf(DROPEFFECT_COPY | DROPEFFECT_MOVE), Qt::CopyAction | Qt::MoveAction);
  EXPECT_EQ(NvxDropActionsOf(DROPEFFECT_NONE), Qt::DropActions());
  EXPECT_EQ(NvxDropEffectOf(Qt::CopyAction), DROPEFFECT_COPY);
  EXPECT_EQ(NvxDropEffectOf(Qt::MoveAction), DROPEFFECT_MOVE);
  // With TargetMoveAction Qt leaves the moving to the target; it maps to an ordinary move here.
  EXPECT_EQ(NvxDropEffectOf(Qt::TargetMoveAction), DROPEFFECT_MOVE);
  EXPECT_EQ(NvxDropEffectOf(Qt::IgnoreAction), DROPEFFECT_NONE);
  // A link has no counterpart among the effects used here, so it counts as no drop.
  EXPECT_EQ(NvxDropEffectOf(Qt::LinkAction), DROPEFFECT_NONE);
}

// A tree whose modal drag is a recorder: it notes what the drag offered and carried, runs
// what the test wants "during" the drag and ends with the effect the test chose.
class DragTree : public CNvxTreeView {
 public:
  // The default is the answer of a cancelled drag, so a test that sets nothing keeps its items.
  DWORD answer = DROPEFFECT_NONE;
  std::function<void()> during;
  std::vector<DWORD> offered;
  std::vector<std::string> carried;
  std::vector<std::string> deleted;
  std::vector<std::string> pasted;
  std::string refusedDelete;
  std::vector<std::string> colored;

 protected:
  // The override takes ownership of the data. The unique_ptr frees it on return, so the text is
  // copied out first and the callback may still use the data.
  DWORD DoDragDrop(QMimeData* data, DWORD effects) override {
    std::unique_ptr<QMimeData> owned(data);
    offered.push_back(effects);
    carried.push_back(data->text().toStdString());
    // The callback runs before the answer is given, while the view still knows its drag source.
    if (during) during();
    return answer;
  }
  // The label is read while the item still exists. Answering FALSE refuses the deletion.
  BOOL OnDeleteItem(HTREEITEM item) override {
    deleted.push_back(Items().GetItemText(item));
    return Items().GetItemText(item) != refusedDelete;
  }
  // Each item is acceptable to the hook, so a refusal seen in a test comes from the view's own
  // guard on the dragged item.
  BOOL DropDataObjectAcceptable(HTREEITEM, const QMimeData*, BOOL) override { return TRUE; }
  BOOL PasteClipboardData(HTREEITEM item, const QMimeData*, const CPoint*, DWORD*) override {
    pasted.push_back(Items().GetItemText(item));
    return TRUE;
  }
  // A reference that is not assigned keeps the tree's own colour, so each label here changes one
  // colour at most.
  void OnGetItemColor(HTREEITEM item, COLORREF& text, COLORREF& back) const override {
    const std::string label = Items().GetItemText(item);
    if (label == "Warning") text = RGB(200, 0, 0);
    if (label == "Done") back = RGB(0, 160, 0);
  }
};

// R ( A ( A1 ), B )
class TreeViewDragTest : public ::testing::Test {
 protected:
  // R and A are expanded so that A1 has a visible row to drop on. Suppression of notifications is
  // lifted only once the items are in.
  TreeViewDragTest() {
    tree.resize(300, 200);
    r = tree.InsertExpandedNode("R", 1, TVI_ROOT);
    a = tree.InsertExpandedNode("A", 2, r);
    a1 = tree.InsertEntry("A1", 3, a);
    b = tree.InsertEntry("B", 4, r);
    tree.SetSuppressAllNotifications(FALSE);
  }
  // visualRect answers in viewport coordinates, while OnDragOver and OnDrop expect those of the
  // view, so the centre is mapped up to the tree.
  CPoint ViewPointOf(HTREEITEM item) {
    QTreeView* widget = tree.GetTreeWidget();
    const QPoint center = widget->visualRect(tree.Items().IndexOf(item)).center();
    const QPoint at = widget->viewport()->mapTo(&tree, center);
    return CPoint(at.x(), at.y());
  }

  DragTree tree;
  HTREEITEM r, a, a1, b;
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct EndCase {
  const char* name;
  BOOL cut, del;
  DWORD answer;
  bool removed;
};

class TreeViewDragEnd : public TreeViewDragTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TreeViewDragEnd, TheDraggedItemGoesOnlyAfterAnAllowedMove) {
  const EndCase& c = GetParam();
  tree.SetCutAllowed(c.cut);
  tree.SetDeleteAllowed(c.del);
  tree.answer = c.answer;
  // The TRUE asks for a drag. The call answers TRUE for a cancelled drag too; FALSE is left for a
  // move whose deletion was refused.
  EXPECT_TRUE(tree.DoCutCopy(a, FALSE, TRUE));
  EXPECT_EQ(tree.offered, std::vector<DWORD>{NvxTreeDragEffects(c.cut, c.del)});
  EXPECT_EQ(tree.carried, std::vector<std::string>{"A"});
  EXPECT_EQ(tree.Items().Exists(a), !c.removed);
  EXPECT_EQ(tree.Items().Exists(a1), !c.removed) << "the subtree goes with it";
  // The source has to be forgotten after each outcome, or the item would go on refusing drops.
  EXPECT_EQ(tree.GetDragSourceItem(), nullptr);
}

// In MoveWithoutDelete the target answers move although only copy was offered, and A stays
// together with A1.
INSTANTIATE_TEST_SUITE_P(Table, TreeViewDragEnd,
                         ::testing::Values(EndCase{"MoveAllowed", TRUE, TRUE, DROPEFFECT_MOVE, true},
                                           EndCase{"CopyAllowedMove", TRUE, TRUE, DROPEFFECT_COPY, false},
                                           EndCase{"Cancelled", TRUE, TRUE, DROPEFFECT_NONE, false},
                                           EndCase{"MoveWithoutDelete", TRUE, FALSE, DROPEFFECT_MOVE, false},
                                           EndCase{"MoveWithoutCut", FALSE, TRUE, DROPEFFECT_MOVE, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TreeViewDragTest, AMoveWhoseDeletionIsRefusedAnswersFalse) {
  tree.SetCutAllowed(TRUE);
  tree.SetDeleteAllowed(TRUE);
  tree.answer = DROPEFFECT_MOVE;
  // OnDeleteItem compares labels, so deleting B is refused although both permissions are given.
  tree.refusedDelete = "B";
  EXPECT_FALSE(tree.DoCutCopy(b, FALSE, TRUE));
  EXPECT_TRUE(tree.Items().Exists(b));
}

TEST_F(TreeViewDragTest, AnItemThatVanishedDuringTheDragIsNotDeletedAgain) {
  tree.SetCutAllowed(TRUE);
  tree.SetDeleteAllowed(TRUE);
  tree.answer = DROPEFFECT_MOVE;
  // The item goes in the middle of the drag, and the hook is not asked for this deletion. When the
  // drag then ends as a move, the view has to notice that the handle is gone and skip its own
  // deletion.
  tree.during = [this] { tree.DeleteItem(b, FALSE); };
  EXPECT_TRUE(tree.DoCutCopy(b, FALSE, TRUE));
  EXPECT_TRUE(tree.deleted.empty()) << "the hook heard no second deletion";
}

// While A is dragged, A and A1 take no drop; R and B do.
TEST_F(TreeViewDragTest, NoDropOnTheDraggedItemOrBelowIt) {
  struct Seen {
    std::string item;
    DWORD effect;
    BOOL dropped;
  };
  // The answers are collected inside the callback, because the guard works only while the drag is
  // running, and are compared after it.
  std::vector<Seen> seen;
  QMimeData data;
  data.setText("A");
  tree.during = [&] {
    // The order fixes the entries below: 0 is A, 1 is A1, 2 is R and 3 is B.
    for (HTREEITEM target : {a, a1, r, b}) {
      const CPoint at = ViewPointOf(target);
      const DWORD effect = tree.OnDragOver(&data, 0, at);
      seen.push_back({tree.Items().GetItemText(target), effect, tree.OnDrop(&data, DROPEFFECT_MOVE, at)});
    }
  };
  // The rows need a finished layout before their rectangles can serve as drop points.
  tree.show();
  QApplication::processEvents();
  // The recorder answers none here, so A is still in the tree for the check after the drag.
  tree.DoCutCopy(a, FALSE, TRUE);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].effect, DROPEFFECT_NONE);
  EXPECT_FALSE(seen[0].dropped);
  EXPECT_EQ(seen[1].effect, DROPEFFECT_NONE);
  EXPECT_FALSE(seen[1].dropped);
  EXPECT_EQ(seen[2].effect, DROPEFFECT_MOVE);
  EXPECT_TRUE(seen[2].dropped);
  EXPECT_EQ(seen[3].effect, DROPEFFECT_MOVE);
  EXPECT_TRUE(seen[3].dropped);
  // The paste hook is never reached for A or A1: the guard stops a drop before it.
  EXPECT_EQ(tree.pasted, (std::vector<std::string>{"R", "B"}));
  // Once the drag is over the item takes drops again.
  EXPECT_EQ(tree.OnDragOver(&data, 0, ViewPointOf(a)), DROPEFFECT_MOVE);
}

TEST(TreeDropInsideSource, OnlyTheSourceAndItsSubtree) {
  CNvxTreeItems items;
  const HTREEITEM r = items.InsertItem("R", 0, 0, TVI_ROOT, TVI_LAST);
  const HTREEITEM a = items.InsertItem("A", 0, 0, r, TVI_LAST);
  const HTREEITEM a1 = items.InsertItem("A1", 0, 0, a, TVI_LAST);
  const HTREEITEM b = items.InsertItem("B", 0, 0, r, TVI_LAST);
  EXPECT_TRUE(NvxTreeDropInsideSource(items, a, a));
  EXPECT_TRUE(NvxTreeDropInsideSource(items, a1, a));
  EXPECT_FALSE(NvxTreeDropInsideSource(items, r, a));
  EXPECT_FALSE(NvxTreeDropInsideSource(items, b, a));
  // Without a source no drag of this tree is running, so even a drop on A1 is free.
  EXPECT_FALSE(NvxTreeDropInsideSource(items, a1, nullptr));
  // A1 goes with its parent, and the handle of A is stale from here on. The function has to cope
  // with a stale source.
  items.DeleteItem(a);
  EXPECT_FALSE(NvxTreeDropInsideSource(items, b, a)) << "a source that is gone guards nothing";
}

// The user's drag: pressing a selected item and moving beyond the drag distance starts the
// view's drag of that item.
TEST_F(TreeViewDragTest, DraggingASelectedItemWithTheMouseStartsTheDrag) {
  tree.show();
  QApplication::processEvents();
  // The drag is expected from an item that is already selected, so B is selected before the press.
  ASSERT_TRUE(tree.SelectItem(b));
  QWidget* viewport = tree.GetTreeWidget()->viewport();
  const QPoint at = tree.GetTreeWidget()->visualRect(tree.Items().IndexOf(b)).center();
  // 20 pixels more than the start distance put this point beyond the limit whatever the platform
  // sets.
  const QPoint far = at + QPoint(QApplication::startDragDistance() + 20, 0);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(viewport, at + QPoint(1, 0));  // the view begins dragging
  EXPECT_TRUE(tree.carried.empty()) << "not yet beyond the drag distance";
  // The recorder returns at once, so the drag is over within this move and the release below is
  // still delivered.
  QTest::mouseMove(viewport, far);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, far);
  EXPECT_EQ(tree.carried, std::vector<std::string>{"B"});
  // This test grants neither cut nor delete, so only a copy is offered.
  EXPECT_EQ(tree.offered, std::vector<DWORD>{DROPEFFECT_COPY});
}

TEST(TreeViewQuickDraw, ANewViewTakesTheClassDefaultAndPassesItToTheHeader) {
  ASSERT_TRUE(CNvxTreeView::QuickDrawDefault());
  CNvxTreeView first;
  EXPECT_TRUE(first.QuickDraw());
  EXPECT_TRUE(first.GetHeaderCtrl()->GetQuickDraw());
  // The default is shared by the whole class. It is set back right after the second view is made,
  // so that later tests find it on.
  CNvxTreeView::QuickDrawDefault(FALSE);
  CNvxTreeView second;
  CNvxTreeView::QuickDrawDefault(TRUE);
  EXPECT_FALSE(second.QuickDraw());
  EXPECT_FALSE(second.GetHeaderCtrl()->GetQuickDraw());
  EXPECT_TRUE(first.QuickDraw()) << "views made earlier keep their flag";
  // Changing the flag later has to reach the header too, not just the value taken at construction.
  second.QuickDraw(TRUE);
  EXPECT_TRUE(second.GetHeaderCtrl()->GetQuickDraw());
}

TEST_F(TreeViewDragTest, CustomColoursComeFromTheHookOnlyWhileSwitchedOn) {
  const HTREEITEM warning = tree.InsertEntry("Warning", 5, r);
  const HTREEITEM done = tree.InsertEntry("Done", 6, r);
  const QAbstractItemModel* model = tree.Items().Model();
  // The colours are read through the model's roles, as Qt's own painting does; an invalid value
  // means that the item sets no colour.
  auto color = [&](HTREEITEM item, int role) { return model->data(tree.Items().IndexOf(item), role); };
  EXPECT_FALSE(tree.CustomItemColors());
  EXPECT_FALSE(color(warning, Qt::ForegroundRole).isValid()) << "off: the tree's own colours";
  tree.CustomItemColors(TRUE);
  EXPECT_EQ(color(warning, Qt::ForegroundRole).value<QBrush>().color(), platform::ui::colorOf(RGB(200, 0, 0)));
  EXPECT_FALSE(color(warning, Qt::BackgroundRole).isValid()) << "a colour the hook left stays the tree's";
  EXPECT_EQ(color(done, Qt::BackgroundRole).value<QBrush>().color(), platform::ui::colorOf(RGB(0, 160, 0)));
  EXPECT_FALSE(color(done, Qt::ForegroundRole).isValid());
  EXPECT_FALSE(color(b, Qt::ForegroundRole).isValid());
  // Switching off takes effect at the next query, so no colour from the hook may be kept in the
  // items.
  tree.CustomItemColors(FALSE);
  EXPECT_FALSE(color(done, Qt::BackgroundRole).isValid());
}

// Real drag events over the tree's viewport reach the view's drag protocol: the position is
// taken from the viewport into the view (the other way round it walked off the parents).
TEST_F(TreeViewDragTest, DragEventsOverTheTreeReachTheView) {
  tree.show();
  QApplication::processEvents();
  // Qt delivers an item view's drag events to its viewport, so the positions are viewport
  // coordinates as well.
  QWidget* viewport = tree.GetTreeWidget()->viewport();
  const QPoint overB = tree.GetTreeWidget()->visualRect(tree.Items().IndexOf(b)).center();
  QMimeData data;
  data.setText("job.tesk");
  QDragEnterEvent enter(overB, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(overB, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  // Both actions are on offer and no key is held, which the view answers with a move.
  EXPECT_EQ(move.dropAction(), Qt::MoveAction);
  EXPECT_EQ(tree.GetDropHighlightItem(), b);
  QDropEvent drop(QPointF(overB), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(tree.pasted, std::vector<std::string>{"B"});
  // The drop ends the drag over this view, so the highlight set by the move has to go as well.
  EXPECT_EQ(tree.GetDropHighlightItem(), nullptr);
}

}  // namespace
