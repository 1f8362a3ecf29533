// The tree model, the linked list boxes and the flag list.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

#include "format/editor/DraloMenus.h"
#include "format/editor/DraloFlagsReportView.h"
#include "format/editor/U2ListBox.h"
#include "format/editor/UTreeCtrl.h"
#include "platform/ui/MenuResource.h"

namespace {

// A(10) > B(20) > C(30), D(20) > E(40); F(50) under B; G(70) under A; H(60) at the top.
// Callers climb at most one level at a time, except back to level 0.
class UTreeCtrlTest : public ::testing::Test {
 protected:
  // tree_ is declared before model_, so it exists when the model takes its address and outlives
  // it. D repeats B's data 20 for the duplicate test. Image 5 lies outside the icon table, so the
  // nodes start without icons.
  UTreeCtrlTest() : model_(&tree_) {
    const struct {
      int level;
      int data;
      const char* text;
    } nodes[] = {{0, 10, "A"}, {1, 20, "B"}, {2, 30, "C"}, {2, 20, "D"},
                 {3, 40, "E"}, {2, 50, "F"}, {1, 70, "G"}, {0, 60, "H"}};
    for (const auto& node : nodes) model_.AddItem(node.level, node.data, node.text, 5);
  }
  // The node texts are unique, so the first match is the node meant. An empty answer stands for a
  // top node as well as for a text that is not found.
  QString ParentText(const QString& text) {
    const auto found = tree_.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() || !found.front()->parent() ? QString() : found.front()->parent()->text(0);
  }
  QTreeWidget tree_;
  CUTreeCtrl model_;
};

// F shows the climb: it follows E (level 3, under D), so it goes to D's parent, B. H returns to
// level 0 and gets no parent, whatever came before it.
TEST_F(UTreeCtrlTest, NodesHangUnderTheLatestNodeOfTheLevelAbove) {
  const struct {
    const char* node;
    const char* parent;
  } cases[] = {{"A", ""}, {"B", "A"}, {"C", "B"}, {"D", "B"}, {"E", "D"}, {"F", "B"}, {"G", "A"}, {"H", ""}};
  for (const auto& c : cases) EXPECT_EQ(ParentText(c.node), QString(c.parent)) << c.node;
}

// For C (30) the chain is C, B, A, which gives parent 20 and root 10. G (70) has a parent but is
// only at level 1, so its root is -1.
TEST_F(UTreeCtrlTest, SelectionAnswersLevelDataParentAndRoot) {
  const struct {
    int select;
    int level, data, parent, root;
  } cases[] = {
      {10, 0, 10, -1, -1},
      {70, 1, 70, 10, -1},
      {30, 2, 30, 20, 10},
      // Level 3: the grandparent is no top node.
      {40, 3, 40, 20, -1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(model_.SelectByData(c.select), 1);
    EXPECT_EQ(model_.GetSelectedLevel(), c.level) << c.select;
    EXPECT_EQ(model_.GetSelectedData(), c.data) << c.select;
    EXPECT_EQ(model_.GetParentData(), c.parent) << c.select;
    EXPECT_EQ(model_.GetRootData(), c.root) << c.select;
  }
  EXPECT_EQ(model_.SelectByData(99), 0);
}

TEST_F(UTreeCtrlTest, DuplicateDataReachesTheFirstNodeAdded) {
  ASSERT_EQ(model_.SelectByData(20), 1);
  EXPECT_EQ(tree_.currentItem()->text(0), QStringLiteral("B"));
  EXPECT_EQ(model_.SetItemImage(4, 20), 1);
  EXPECT_EQ(model_.FindByData(20)->m_hItem->text(0), QStringLiteral("B"));
  EXPECT_EQ(model_.GetItemImage(20), 4);
  // D carries 20 too; its empty icon shows that the image change stopped at B.
  EXPECT_TRUE(tree_.findItems("D", Qt::MatchExactly | Qt::MatchRecursive).front()->icon(0).isNull());

  ASSERT_EQ(model_.SelectByData(60), 1);
  // With -1 the current node is changed, which is H after the selection above.
  EXPECT_EQ(model_.SetItemImage(3, -1), 1);
  EXPECT_EQ(model_.GetItemImage(60), 3);
  EXPECT_EQ(model_.SetItemImage(2, 99), 0);
}

// The walk follows the list of records, not the searches, so 20 appears twice, once for B and once
// for D.
TEST_F(UTreeCtrlTest, DataIterationFollowsTheOrderAdded) {
  std::vector<int> seen;
  int data = 0;
  for (bool more = model_.GetFirstData(data); more; more = model_.GetNextData(data)) seen.push_back(data);
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 20, 40, 50, 70, 60}));
  // The loop already ended on a false answer; asking again past the end gives the same result and
  // does not start over.
  EXPECT_FALSE(model_.GetNextData(data));
  EXPECT_EQ(data, -1);
}

// Joins text and item data, as in "Area=103", so one comparison covers order, text and data.
QStringList Texts(const QListWidget& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i)
    texts << box.item(i)->text() + "=" + QString::number(box.item(i)->data(Qt::UserRole).toLongLong());
  return texts;
}

TEST(U2ListBoxTest, EntriesMoveWithTheirData) {
  QListWidget first;
  QListWidget second;
  CU2ListBox boxes(&first, &second);
  boxes.AddToFirst(101, "Survey");
  boxes.AddToFirst(102, "FreeStation");
  boxes.AddToFirst(103, "Area");

  boxes.MoveToSecond();  // nothing selected
  EXPECT_EQ(second.count(), 0);
  first.setCurrentRow(1);
  boxes.MoveToSecond();
  EXPECT_EQ(Texts(first), (QStringList{"Survey=101", "Area=103"}));
  EXPECT_EQ(Texts(second), (QStringList{"FreeStation=102"}));
  // Area moved up from row 2 to row 1 when FreeStation left and is now current.
  EXPECT_EQ(first.currentRow(), 1);  // the entry now at the old place

  // Moving the last entry leaves the box without a selection: the next move does nothing.
  second.setCurrentRow(0);
  boxes.MoveToFirst(-1);
  EXPECT_EQ(second.count(), 0);
  // FreeStation came back at the end, behind Survey and Area, so it is now row 2.
  first.setCurrentRow(2);
  boxes.MoveToSecond();
  ASSERT_EQ(Texts(second), (QStringList{"FreeStation=102"}));
  boxes.MoveToSecond();
  EXPECT_EQ(Texts(first), (QStringList{"Survey=101", "Area=103"}));

  // An index of 0 names the entry directly, without going by the selection.
  boxes.MoveToFirst(0);
  EXPECT_EQ(Texts(first), (QStringList{"Survey=101", "Area=103", "FreeStation=102"}));
  // Asking for the selected entry of an empty box must change nothing; the order checked after the
  // next move confirms it.
  boxes.MoveToFirst(-1);  // empty box
  boxes.MoveAllToSecond();
  EXPECT_EQ(first.count(), 0);
  EXPECT_EQ(Texts(second), (QStringList{"Survey=101", "Area=103", "FreeStation=102"}));
  boxes.MoveAllToFirst();
  EXPECT_EQ(second.count(), 0);
  EXPECT_EQ(first.count(), 3);
  boxes.ResetContent();
  EXPECT_EQ(first.count() + second.count(), 0);
}

TEST(U2ListBoxTest, FillingAppendsAndMovingSortsIntoASortedBox) {
  QListWidget first;
  QListWidget second;
  first.setSortingEnabled(true);
  second.setSortingEnabled(true);
  CU2ListBox boxes(&first, &second);
  boxes.AddToFirst(1, "Survey");
  boxes.AddToFirst(2, "Area");
  boxes.AddToSecond(3, "Tie");
  boxes.AddToSecond(4, "Job");
  // Sorting is on, yet Survey stays before Area: filling keeps the order of the calls.
  EXPECT_EQ(Texts(first), (QStringList{"Survey=1", "Area=2"}));
  EXPECT_EQ(Texts(second), (QStringList{"Tie=3", "Job=4"}));

  // Index 1 is Job, since the second box kept Tie, Job. Its arrival sorts the whole first box, so
  // Area and Survey change places too.
  boxes.MoveToFirst(1);
  EXPECT_EQ(Texts(first), (QStringList{"Area=2", "Job=4", "Survey=1"}));
}

// Moving all sorts the receiving box once, however many entries come: a sort per entry made
// "move all" grow with the square of the list.
TEST(U2ListBoxTest, MovingAllSortsTheReceivingBoxOnce) {
  // Both directions run through the same body; the member pointers choose which box is filled and
  // which receives.
  const struct {
    const char* name;
    void (CU2ListBox::*move)();
    bool toSecond;
  } cases[] = {{">>", &CU2ListBox::MoveAllToSecond, true}, {"<<", &CU2ListBox::MoveAllToFirst, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QListWidget first;
    QListWidget second;
    first.setSortingEnabled(true);
    second.setSortingEnabled(true);
    CU2ListBox boxes(&first, &second);
    QListWidget& from = c.toSecond ? first : second;
    QListWidget& to = c.toSecond ? second : first;
    const auto addToTarget = c.toSecond ? &CU2ListBox::AddToSecond : &CU2ListBox::AddToFirst;
    const auto addToSource = c.toSecond ? &CU2ListBox::AddToFirst : &CU2ListBox::AddToSecond;
    (boxes.*addToTarget)(9, "Level");
    // Area occurs twice, with data 1 and 4, and both must arrive: five moved entries and Level
    // make six.
    const QStringList names{"Survey", "Area", "Tie", "Job", "Area"};
    for (int i = 0; i < names.size(); ++i) (boxes.*addToSource)(i, names[i]);
    int sorts = 0;
    // The list's model emits layoutChanged when it sorts. Connecting after the filling counts only
    // what the move causes.
    QObject::connect(to.model(), &QAbstractItemModel::layoutChanged, [&sorts] { ++sorts; });
    (boxes.*c.move)();
    EXPECT_EQ(from.count(), 0);
    const QStringList moved = Texts(to);
    EXPECT_EQ(moved.size(), 6);
    QStringList shown;
    // The data is cut off here, so the order of the two equal Area entries is left open.
    for (const QString& entry : moved) shown << entry.section('=', 0, 0);
    EXPECT_EQ(shown, (QStringList{"Area", "Area", "Job", "Level", "Survey", "Tie"}));
    EXPECT_TRUE(moved.contains("Level=9") && moved.contains("Tie=2") && moved.contains("Survey=0"));
    EXPECT_LE(sorts, 1);
  }
}

TEST(FlagsReportViewTest, FlagsAreRowsWithTicks) {
  // The program's menus, its column menu among them.
  dralo::registerMenus();
  CDraloFlagsReportView view;
  EXPECT_FALSE(view.Fill());  // nothing to show yet: tried again later
  view.AddFlag(nullptr, 1);
  view.AddFlag("A", 0);
  view.AddFlag("B", 1);
  view.AddFlag("A", 1);
  // A null name adds no flag, and the second "A" updates the first one from 0 to 1 instead of
  // adding a row.
  EXPECT_EQ(view.GetCount(), 2);
  view.OnInitialUpdate();
  // The qualified call counts the rows of the base view, which exist after OnInitialUpdate; the
  // view's own GetCount already answered before it.
  ASSERT_EQ(view.CReportView::GetCount(), 2);
  EXPECT_EQ(view.IsChecked(0), 1);
  EXPECT_EQ(view.IsChecked(1), 1);

  // Clearing a row's tick must be written back to the flag, not only shown.
  view.SelectStateIcon(0, false);
  EXPECT_EQ(view.Flag(0)->m_nValue, 0);
  EXPECT_EQ(view.ReportViewItem(1)->GetText(0), QStringLiteral("B"));
}

}  // namespace
