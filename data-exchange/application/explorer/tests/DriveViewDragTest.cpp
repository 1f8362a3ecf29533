/*
 * Drags a file node between two panes that both list C: and checks which pane holds the drag,
 * which drop mode applies and which drops arrive. The tests call the handlers directly:
 * OnBeginDrag starts a drag, DragMouseMove carries it over a point and can hand it to the other
 * pane, and DragRelease goes to the pane that holds it by then. Drops only land in a list, so no
 * file is copied or moved by them.
 */
#include "data-exchange/application/explorer/tests/ExplorerFixture.h"

#include "data-exchange/drivers/TreeItemData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <vector>

namespace {

// A pane that allows drops by the node data between panes only, and records each drop.
class RecordingView : public CDriveViewEx {
 public:
  using CDriveViewEx::CDriveViewEx;
  int GetDropEffect(CDriveViewEx* source, Node dragged, Node target) override {
    // A drag over the pane it started in gets no effect, which the tests see as DROP_NONE.
    if (source == this) return 0;
    return drivers::dropEffect(source->GetNodeData(dragged), GetNodeData(target));
  }
  void DropItem(CDriveViewEx* source, Node dragged, Node target, int mode) override {
    drops.push_back({source, dragged->text(0), target->text(0), mode});
  }
  struct Drop {
    CDriveViewEx* source;
    QString dragged, target;
    int mode;
  };
  std::vector<Drop> drops;
};

// The event carries Qt::NoModifier even for Shift, so a pane cannot learn of the key from the
// modifiers and has to follow its press and release.
void key(CDriveViewEx& view, QEvent::Type type, int k) {
  QKeyEvent event(type, k, Qt::NoModifier);
  QApplication::sendEvent(view.Tree(), &event);
}

}  // namespace

class DragTest : public ExplorerTest {
 protected:
  // The folder and the file are written before the roots are expanded, because a listing is read
  // at expansion; each test then finds both nodes in either pane.
  DragTest() {
    makeFolder(cFile("data"));
    dir_.write("c/job.tesk", "x");
    left = &addView<RecordingView>(0x70 | DV_FIXED);
    right = &addView<RecordingView>(0x2F);
    show();
    leftC = root(*left, "C:\\");
    rightC = root(*right, "C:\\");
    expand(leftC);
    expand(rightC);
  }
  RecordingView* left = nullptr;
  RecordingView* right = nullptr;
  QTreeWidgetItem* leftC = nullptr;
  QTreeWidgetItem* rightC = nullptr;
};

TEST_F(DragTest, ADragIntoTheOtherPaneCopiesByDefault) {
  ASSERT_TRUE(left->OnBeginDrag(child(leftC, "job.tesk")));
  // The true means that the button is still held. Crossing the border hands the drag over: left
  // stops dragging but still names right as the owner, so the release has to go to right.
  left->DragMouseMove(pointOf(*right, child(rightC, "data")), true);
  EXPECT_FALSE(left->IsDragging());
  EXPECT_TRUE(right->IsDragging());
  EXPECT_EQ(left->DragOwner(), right);
  EXPECT_EQ(right->CurrentDropMode(), DROP_COPY);
  right->DragRelease(pointOf(*right, child(rightC, "data")));
  ASSERT_EQ(right->drops.size(), 1u);
  EXPECT_EQ(right->drops[0].source, left);
  EXPECT_EQ(right->drops[0].dragged, "job.tesk");
  EXPECT_EQ(right->drops[0].target, "data");
  EXPECT_EQ(right->drops[0].mode, DROP_COPY);
  EXPECT_EQ(left->DragOwner(), nullptr);
  EXPECT_EQ(right->DragOwner(), nullptr);
}

TEST_F(DragTest, ShiftMovesAndTheModeCrossesPanes) {
  ASSERT_TRUE(left->OnBeginDrag(child(leftC, "job.tesk")));
  left->DragMouseMove(pointOf(*left, child(leftC, "data")), true);
  EXPECT_EQ(left->CurrentDropMode(), DROP_NONE) << "nothing drops within one pane";
  // Shift goes down while left still holds the drag, so DROP_MOVE below shows that the mode
  // travels with the drag.
  key(*left, QEvent::KeyPress, Qt::Key_Shift);
  left->DragMouseMove(pointOf(*right, child(rightC, "data")), true);
  EXPECT_EQ(right->CurrentDropMode(), DROP_MOVE);
  // Keys reach the pane that holds the drag, wherever the focus is.
  key(*left, QEvent::KeyRelease, Qt::Key_Shift);
  EXPECT_EQ(right->CurrentDropMode(), DROP_COPY);
  key(*left, QEvent::KeyPress, Qt::Key_Shift);
  EXPECT_EQ(right->CurrentDropMode(), DROP_MOVE);
  right->DragRelease(pointOf(*right, child(rightC, "data")));
  ASSERT_EQ(right->drops.size(), 1u);
  EXPECT_EQ(right->drops[0].mode, DROP_MOVE);
}

TEST_F(DragTest, NothingDropsWithinOnePaneOrWhenTheButtonIsLetGoOutside) {
  ASSERT_TRUE(left->OnBeginDrag(child(leftC, "job.tesk")));
  left->DragMouseMove(pointOf(*left, child(leftC, "data")), true);
  left->DragRelease(pointOf(*left, child(leftC, "data")));
  EXPECT_TRUE(left->drops.empty());
  EXPECT_FALSE(left->IsDragging());

  ASSERT_TRUE(left->OnBeginDrag(child(leftC, "job.tesk")));
  // With false the button is already up on arrival, so the drag ends in both panes without a drop.
  left->DragMouseMove(pointOf(*right, child(rightC, "data")), false);
  EXPECT_FALSE(left->IsDragging());
  EXPECT_FALSE(right->IsDragging());
  EXPECT_TRUE(right->drops.empty());
}

TEST_F(DragTest, OnlyDraggableNodesStartADrag) {
  EXPECT_FALSE(left->OnBeginDrag(leftC)) << "a drive root cannot be dragged";
  left->SetDragEnabled(false);
  EXPECT_FALSE(left->OnBeginDrag(child(leftC, "job.tesk")));
  EXPECT_EQ(left->DragOwner(), nullptr);
}
