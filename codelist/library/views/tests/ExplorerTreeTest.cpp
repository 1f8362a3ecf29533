// The explorer in its test host: wiring, the tree's items and selection, its editing
// commands and menus, and the question before closing.

#include "ExplorerHost.h"

#include "codelist/library/views/KDRFormView.h"
#include "maker/uxk002/DialogEx.h"
#include "platform/text/qt/QtText.h"
#include "tools/testsupport/Hand.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <filesystem>
#include <fstream>

namespace kdrtest {
namespace {

using platform::prompt::Answer;

// Adds right clicks to the host. Each one reaches the tree as a context-menu event, and the
// resulting menu is read from tree->menus.
class ExplorerTree : public ExplorerTest {
 protected:
  // A right click on the tree at a point of its control's viewport.
  void rightClickAt(const QPoint& viewportPoint) {
    // The point is converted twice, from viewport to screen and from screen to the tree, because
    // the event goes to the tree and not to the control inside it.
    const QPoint global = tree->GetTreeCtrl().viewport()->mapToGlobal(viewportPoint);
    QContextMenuEvent event(QContextMenuEvent::Mouse, tree->mapFromGlobal(global), global);
    // sendEvent delivers at once, so the event can live on the stack and the menu is recorded
    // before this returns.
    QApplication::sendEvent(tree, &event);
  }
  void rightClickOn(const std::vector<std::string>& path) {
    // item opens the ancestors on the way; an item in a closed branch would have no visible
    // rectangle to click.
    QTreeWidgetItem* target = item(path);
    ASSERT_NE(target, nullptr);
    rightClickAt(tree->GetTreeCtrl().visualItemRect(target).center());
  }
  // Five pixels in from the lower left corner, which is empty only while the opened rows do not
  // reach the bottom of the control.
  void rightClickOnEmptyArea() { rightClickAt(QPoint(5, tree->GetTreeCtrl().viewport()->height() - 5)); }
};

TEST_F(ExplorerTree, TheExplorerWiresTheTreeAndThePanesWithTheirPeers) {
  start();
  EXPECT_EQ(tree->GetCLObjectManager(), &manager());
  // Asserted rather than expected, since the calls below index views up to 4.
  ASSERT_EQ(tree->GetCountOfView(), 5u);
  EXPECT_EQ(tree->GetView(0u), codelists);
  EXPECT_EQ(tree->GetView(4u), attributes);
  // The code-list pane knows the tree and panes 1 to 3, not the attribute pane.
  EXPECT_EQ(codelists->GetKDRTreeView(), tree);
  EXPECT_EQ(codelists->GetView<CKDRLayerView>(), layers);
  EXPECT_EQ(codelists->GetView<CKDRAttributeView>(), nullptr);
  EXPECT_EQ(attributes->GetView<CKDRCodeView>(), codes);
  EXPECT_EQ(attributes->GetView<CKDRLayerView>(), nullptr);
  EXPECT_EQ(manager().GetInitKDRExplorerView().GetCKDRExplorerView(), static_cast<CKDRExplorerViewPort*>(view));
  EXPECT_EQ(view->GetKDRFormView(), codelists);
}

// A manager that counts its deletions.
class CountedManager : public CCLObjectManager {
 public:
  explicit CountedManager(int& deleted) : deleted_(deleted) {}
  ~CountedManager() override { ++deleted_; }

 private:
  // Refers to the test's counter, which must outlive the manager because the destructor still
  // writes to it.
  int& deleted_;
};

// The first window waits only for the pane it shows: the first update lays out the code-list
// pane's grid; each pane the window does not show has its headings once the window is up.
TEST_F(ExplorerTree, TheFirstUpdateLaysOutOnlyTheShownPaneAndTheOthersOnceTheWindowIsUp) {
  // Filled by the hook inside start; by the time start returns, all panes have their headings and
  // the difference can no longer be seen.
  std::vector<std::pair<std::string, bool>> headedAtFirstUpdate;
  // GetCellText takes the column first: this is column 2 of row 0, the heading row. Column 1 holds
  // the properties button.
  const auto headed = [](CKDRListView* pane) { return !pane->Sheet().GetCellText(2, 0).empty(); };
  start(false, false, [&] {
    headedAtFirstUpdate = {{"code lists", headed(codelists)}, {"layers", headed(layers)}, {"codes", headed(codes)},
                           {"all codes", headed(allCodes)}, {"attributes", headed(attributes)}};
  });
  const std::vector<std::pair<std::string, bool>> expected = {
      {"code lists", true}, {"layers", false}, {"codes", false}, {"all codes", false}, {"attributes", false}};
  EXPECT_EQ(headedAtFirstUpdate, expected);
  for (CKDRListView* pane : std::initializer_list<CKDRListView*>{codelists, layers, codes, allCodes, attributes})
    EXPECT_TRUE(headed(pane)) << pane->metaObject()->className();
}

// The tree's first update fills the shown pane from the manager; nothing lays it out empty and
// fills it again before the first window.
TEST_F(ExplorerTree, TheFirstUpdateFillsTheShownPaneOnce) {
  // No real count is negative, so the test also fails if the hook does not run.
  int fillsAtFirstUpdate = -1;
  // The cast to a reference throws if the explorer made a pane other than the counting one.
  start(false, false, [&] { fillsAtFirstUpdate = dynamic_cast<CountedCodelists&>(*codelists).fills; });
  EXPECT_EQ(fillsAtFirstUpdate, 1);
}

TEST_F(ExplorerTree, TheExplorerOwnsTheManagerItWasGivenAndDeletesAReplacedOne) {
  // Declared outside the block because the explorer's destructor, at the end of the block, raises
  // it a last time.
  int deleted = 0;
  {
    auto* given = new CountedManager(deleted);
    CKDRExplorerView explorer(*given);
    // Giving the explorer the manager it already has must not delete it, so the counter stays 0.
    explorer.AddCLObjectManager(*given);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(&explorer.GetCLObjectManager(), given);
    // Replacing the manager deletes the first one (1); the end of the block deletes the second
    // with the explorer (2).
    explorer.AddCLObjectManager(*new CountedManager(deleted));
    EXPECT_EQ(deleted, 1);
  }
  EXPECT_EQ(deleted, 2);
}

TEST_F(ExplorerTree, WithLayersHiddenACodelistsChildrenAreItsCodesLayerByLayer) {
  start();
  addTwoLists();
  EXPECT_EQ(children({}), (std::vector<std::string>{"Roads", "Rivers"}));
  EXPECT_EQ(children({"Roads"}), (std::vector<std::string>{"L1", "L2"}));
  // Switches the layer level off. The codes of L1 (1001, 1002) and L2 (2001) then hang directly
  // under Roads.
  tree->OnDisplayLayer();
  EXPECT_FALSE(manager().IsLayerViewEnabled());
  EXPECT_EQ(children({"Roads"}), (std::vector<std::string>{"1001", "1002", "2001"}));
  EXPECT_EQ(children({"Roads", "1001"}), (std::vector<std::string>{"X", "Y", "Z"}));
  // The path names no layer, yet the manager's current layer must follow the code: 2001 belongs to
  // L2.
  select({"Roads", "2001"});
  EXPECT_EQ(manager().GetCurrentLayer(), "L2");
  EXPECT_EQ(manager().GetCurrentCode(), "2001");
  EXPECT_EQ(rightPane(), attributes);
  // With no layer items in the tree there is no layer id to report, although the manager has a
  // current layer.
  EXPECT_EQ(tree->GetCurrentLayerId(), CKDRTreeView::kNoId);
}

TEST_F(ExplorerTree, ASecondAttributeOfTheSameCodeChangesNothing) {
  start();
  addTwoLists();
  select({"Roads", "L1", "1001", "X"});
  ASSERT_EQ(manager().GetCurrentAttribute(), "X");
  ASSERT_EQ(rightPane(), attributes);
  // Y belongs to the same code as X, whose attributes the pane already shows, so the manager's
  // current attribute stays X.
  select({"Roads", "L1", "1001", "Y"});
  EXPECT_EQ(manager().GetCurrentAttribute(), "X");
  EXPECT_EQ(manager().GetCurrentCode(), "1001");
  EXPECT_EQ(rightPane(), attributes);
  // An attribute of another code is a selection.
  select({"Roads", "L1", "1002"});
  EXPECT_EQ(manager().GetCurrentCode(), "1002");
}

TEST_F(ExplorerTree, DeletingTheShownCodelistShowsTheNextOnesLayersThenTheCodelistPane) {
  start();
  addTwoLists();
  select({"Roads"});
  ASSERT_EQ(rightPane(), layers);
  // The answer is queued first because the command asks its question before it returns.
  prompt_.queue(Answer::Ok);
  tree->OnDeleteCodelist();
  EXPECT_EQ(children({}), std::vector<std::string>{"Rivers"});
  EXPECT_EQ(manager().GetCountOfCodelist(), 1u);
  EXPECT_EQ(rightPane(), layers);
  EXPECT_EQ(manager().GetCurrentCodelist(), "Rivers");
  // The pane must have moved on to Rivers with the tree; a stale id here would leave it tied to
  // the deleted list.
  EXPECT_EQ(layers->GetSuperiorId(), tree->GetCurrentCodelistId());
  EXPECT_EQ(utf8(layers->Sheet().GetCellText(2, 1)), "R1");
  prompt_.queue(Answer::Ok);
  tree->OnDeleteCodelist();
  EXPECT_EQ(manager().GetCountOfCodelist(), 0u);
  EXPECT_EQ(rightPane(), codelists);
}

TEST_F(ExplorerTree, DeletingACodelistNothingOnTheRightShowsLeavesThePaneAlone) {
  start();
  addTwoLists();
  select({"Rivers", "R1"});
  ASSERT_EQ(rightPane(), codes);
  // Only the manager's current list changes. The pane still shows the codes of R1 in Rivers, so
  // deleting Roads takes nothing away from it.
  manager().SetCurrentCodelist("Roads");
  prompt_.queue(Answer::Ok);
  tree->OnDeleteCodelist();
  EXPECT_EQ(children({}), std::vector<std::string>{"Rivers"});
  EXPECT_EQ(rightPane(), codes);
}

TEST_F(ExplorerTree, DisplayLayerWhileALayersCodesShowSwitchesToAllCodes) {
  start();
  addTwoLists();
  select({"Roads", "L1"});
  ASSERT_EQ(rightPane(), codes);
  tree->OnDisplayLayer();
  EXPECT_EQ(rightPane(), allCodes);
  // Row 3 follows 1001 and 1002 of L1 and comes from L2, which shows that the pane lists the codes
  // of every layer.
  EXPECT_EQ(utf8(allCodes->Sheet().GetCellText(2, 3)), "2001");
  EXPECT_EQ(allCodes->GetSuperiorId(), tree->GetCurrentCodelistId());
  // Switching back shows the layers of the list, not the codes of L1 that were shown before the
  // first switch.
  tree->OnDisplayLayer();
  EXPECT_EQ(rightPane(), layers);
  screenshot("explorer-layers.png");
}

TEST_F(ExplorerTree, CancelInAnyAddLeavesNothingAndRestoresTheSelection) {
  start();
  addTwoLists();
  select({"Roads", "L1", "1001"});
  // The objects (the dump before its selection part) and the selection by name.
  auto state = [this] {
    const std::string dump = CLObjectManagerTestAccess::dump(manager());
    // Cut before the dump's own selection part, and the selection is added by name instead. For
    // the start below, the text ends in "|Roads|L1|1001|" with an empty attribute.
    return dump.substr(0, dump.find("current ")) + "|" + manager().GetCurrentCodelist() + "|" +
           manager().GetCurrentLayer() + "|" + manager().GetCurrentCode() + "|" + manager().GetCurrentAttribute();
  };
  const std::string before = state();
  // Makes sure the selection took hold; otherwise the comparisons below could pass on an empty
  // one.
  ASSERT_NE(before.find("|Roads|L1|1001|"), std::string::npos);
  const std::vector<std::string> treeBefore = children({"Roads", "L1", "1001"});
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"code list", [this] { tree->OnAddCodelist(); }},      {"layer", [this] { tree->OnAddLayer(); }},
      {"code", [this] { tree->OnAddCode(); }},               {"attribute", [this] { tree->OnAddAttribute(); }},
      {"inserted layer", [this] { tree->OnInsertLayer(); }}, {"inserted attribute", [this] { tree->OnInsertAttribute(); }}};
  // The cases share one explorer, so whatever a cancelled command left behind would also show in
  // the cases after it.
  for (const auto& [what, command] : cases) {
    // A new script set for each case, so that shown() counts the dialogs of this command alone.
    ModalScripts dialogs;
    dialogs.add([](QWidget& dialog) { dynamic_cast<QDialog&>(dialog).reject(); });
    command();
    EXPECT_EQ(dialogs.shown(), 1) << what;
    EXPECT_EQ(state(), before) << what;
    EXPECT_EQ(children({}), (std::vector<std::string>{"Roads", "Rivers"})) << what;
    EXPECT_EQ(children({"Roads", "L1", "1001"}), treeBefore) << what;
  }
}

TEST_F(ExplorerTree, AddLayerOnOkShowsTheNewLayerInTheTreeAndTheLayerPane) {
  start();
  addTwoLists();
  select({"Roads"});
  ModalScripts dialogs;
  // The script is added before the command, which does not return until its dialog has been
  // answered. The text set in the field comes back below as the new layer's name.
  dialogs.add([](QWidget& dialog) {
    auto& layer = dynamic_cast<CDialogEx&>(dialog);
    layer.PicEdit(1032)->setText(QStringLiteral("道路边线"));
    layer.OkButton()->click();
  });
  tree->OnAddLayer();
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_EQ(children({"Roads"}), (std::vector<std::string>{"L1", "L2", "道路边线"}));
  // The new layer goes to the end: rows 1 and 2 are L1 and L2, row 3 is the new one.
  EXPECT_EQ(utf8(layers->Sheet().GetCellText(2, 3)), "道路边线");
  EXPECT_EQ(manager().GetCurrentCodelist(), "Roads");
}

TEST_F(ExplorerTree, SingleCodelistModeEmptiesMenu210AndLeavesDisplayLayerIn193) {
  start(true);
  // The lists are added through the manager, so there are two even in single mode; the mode is
  // tested on the menus.
  addTwoLists();
  rightClickOnEmptyArea();
  // menus grows by one with each right click and is not cleared, so the size is checked before the
  // newest entry is read.
  ASSERT_EQ(tree->menus.size(), 1u);
  EXPECT_EQ(tree->menus[0], std::vector<int>{kdr::ID_DISPLAY_LAYER});
  manager().GetDefVals().ReadTemplate(2100);  // "LayerOn" 0: menu 210
  rightClickOnEmptyArea();
  ASSERT_EQ(tree->menus.size(), 2u);
  EXPECT_EQ(tree->menus[1], std::vector<int>{});
  // The code list's own menu loses add, insert, delete and import; a layer's keeps all.
  rightClickOn({"Roads"});
  ASSERT_EQ(tree->menus.size(), 3u);
  // Checks only that these ids are absent, so other entries of the menu may change without
  // breaking the test.
  for (int gone : {kdr::ID_CODELIST_INSERT, kdr::ID_CODELIST_DELETE})
    EXPECT_EQ(std::count(tree->menus[2].begin(), tree->menus[2].end(), gone), 0) << gone;
}

TEST_F(ExplorerTree, AttrNameEditOffLeavesOnlyAttributeInTheAttributeMenuAndDeleteDoesNothing) {
  start();
  addTwoLists();
  rightClickOn({"Roads", "L1", "1001", "X"});
  ASSERT_EQ(tree->menus.size(), 1u);
  EXPECT_EQ(tree->menus[0].size(), 5u);
  // Read while the explorer runs: the second right click on the same attribute must already follow
  // the new setting.
  manager().GetDefVals().ReadTemplate(2100);  // "AttrNameEditOn" 0
  rightClickOn({"Roads", "L1", "1001", "X"});
  ASSERT_EQ(tree->menus.size(), 2u);
  EXPECT_EQ(tree->menus[1], std::vector<int>{kdr::ID_ATTRIBUTE_PROPERTIES});
  select({"Roads", "L1", "1001", "Z"});
  // Drops earlier prompts, so that an empty record below means the delete command did not even
  // ask.
  prompt_.clear();
  tree->OnDeleteAttribute();
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(children({"Roads", "L1", "1001"}), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(ExplorerTree, DeletingAnAttributeNeverSwitchesThePane) {
  start();
  addTwoLists();
  select({"Roads", "L1", "1001", "Y"});
  ASSERT_EQ(rightPane(), attributes);
  prompt_.queue(Answer::Ok);
  tree->OnDeleteAttribute();
  EXPECT_EQ(children({"Roads", "L1", "1001"}), (std::vector<std::string>{"X", "Z"}));
  EXPECT_EQ(rightPane(), attributes);
  // Y was in row 2; with it gone, Z moves up from row 3.
  EXPECT_EQ(utf8(attributes->Sheet().GetCellText(2, 2)), "Z");
}

TEST_F(ExplorerTree, MirroringChangesNothingForEqualOrEmptyNamesAndAddsUnderTheNamedCode) {
  start();
  addTwoLists();
  ASSERT_EQ(children({"Roads", "L1", "1002"}), std::vector<std::string>{});
  select({"Roads", "L1", "1001"});
  // Three calls that must do nothing: equal names, an empty old name and an empty new name. The
  // code 9999 must not appear.
  tree->UpdateCodeItem("1001", "1001");
  tree->UpdateCodeItem("", "9999");
  tree->UpdateCodeItem("1001", "");
  EXPECT_EQ(children({"Roads", "L1"}), (std::vector<std::string>{"1001", "1002"}));
  // A real rename keeps the item's place: 1003 stands before 1002, where 1001 was.
  tree->UpdateCodeItem("1001", "1003");
  EXPECT_EQ(children({"Roads", "L1"}), (std::vector<std::string>{"1003", "1002"}));
  // Renamed back, so that the checks below find the code under its first name.
  tree->UpdateCodeItem("1003", "1001");
  // Another code of the current layer by name; the current code when the name is empty.
  tree->AddAttributeItem("W", "1002");
  tree->AddAttributeItem("V", "");
  EXPECT_EQ(children({"Roads", "L1", "1002"}), std::vector<std::string>{"W"});
  EXPECT_EQ(children({"Roads", "L1", "1001"}), (std::vector<std::string>{"X", "Y", "Z", "V"}));
  std::string text;
  // Adding items must not move the selection: it is still the code chosen at the start. The call
  // returns the kind of item and puts its name in text.
  EXPECT_EQ(tree->GetSelectedItem(text), CKDRTreeView::AE_TreeCode);
  EXPECT_EQ(text, "1001");
}

TEST_F(ExplorerTree, OpeningTheExistingListsSkipsTheTemplateAndABadTemplateRefusesToStart) {
  // This template stays in place for both explorers below, so only the open-existing option can
  // explain why the second one starts.
  writeTemplate(templateText("[OstraD_基础]\nID=2000\n", "[FileHeader]\nType=SOMETHING_ELSE\nVersion=1\n"));
  prompt_.clear();
  CKDRExplorerView refused;
  EXPECT_FALSE(refused.InitializeView(CInitKDRExplorerView(false, false)));
  EXPECT_EQ(prompt_.shown().size(), 1u);
  // Even a refused start leaves the manager linked to its explorer.
  EXPECT_EQ(refused.GetCLObjectManager().GetInitKDRExplorerView().GetCKDRExplorerView(),
            static_cast<CKDRExplorerViewPort*>(&refused));
  prompt_.clear();
  CKDRExplorerView opening;
  EXPECT_TRUE(opening.InitializeView(CInitKDRExplorerView(true, true)));
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ExplorerTree, TabInTheTreeMovesIntoThePaneOnTheRight) {
  start();
  addTwoLists();
  select({"Roads"});
  ASSERT_EQ(rightPane(), layers);
  tree->GetTreeCtrl().setFocus();
  QTest::keyClick(&tree->GetTreeCtrl(), Qt::Key_Tab);
  // Asks the window for its focus child rather than the application, so the check does not depend
  // on the window being active.
  QWidget* focus = window->focusWidget();
  // The focus may rest on the pane itself or on any widget inside it, such as its grid.
  EXPECT_TRUE(focus == layers || layers->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
}

// Each list pane of the explorer, brought to the right by the selection that shows it (and
// "Display Layer" switched off for all codes).
enum class Pane { CodeLists, Layers, Codes, AllCodes, Attributes };
// One parameter of the pane tests: the tree path to select and the pane it must bring up. An empty
// selection keeps the pane shown at the start.
struct ShownPane {
  const char* name;
  std::vector<std::string> selection;
  Pane pane;
  std::vector<int> untyped;  // the columns whose text the view never takes from the grid
};

// GoogleTest finds this by its name and parameter type, so it must stay in the namespace of
// ShownPane. Failures then print the pane's name instead of raw bytes.
void PrintTo(const ShownPane& shown, std::ostream* out) { *out << shown.name; }

class EveryListPane : public ExplorerTree, public ::testing::WithParamInterface<ShownPane> {
 protected:
  // Starts the explorer itself, so call it once per test, before anything else that uses the view.
  CKDRListView& shown() {
    start();
    addTwoLists();
    const ShownPane& shown = GetParam();
    if (!shown.selection.empty()) select(shown.selection);
    // Needs the selected layer's codes on the right first; the switch then replaces them with all
    // codes.
    if (shown.pane == Pane::AllCodes) tree->OnDisplayLayer();
    // Indexed by the value of Pane, so the order here must match the enum.
    CKDRListView* const panes[] = {codelists, layers, codes, allCodes, attributes};
    CKDRListView* pane = panes[static_cast<int>(shown.pane)];
    // EXPECT because the function returns a reference: an ASSERT can only be used in functions
    // returning void.
    EXPECT_EQ(rightPane(), pane);
    return *pane;
  }
  static QModelIndex cell(CKDRListView& pane, int col, int row) {
    // The sheet counts cells from 1 and the model from 0: column 2, row 1 of the sheet is index
    // (0, 1) of the model.
    return pane.Sheet().model()->index(row - 1, col - 1);
  }
};

// A right click on a row, as the window system delivers it (the press, the request for a
// context menu that comes with it, the release): one pop-up menu, the row's.
TEST_P(EveryListPane, ARightClickOnARowShowsOneMenu) {
  CKDRListView& pane = shown();
  int menus = 0;
  QTimer closer;
  // Connected and started before the click, because an open menu may hold up the code that opened
  // it. Each tick closes the menu it finds, so a second one would be counted separately.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      ++menus;
      menu->close();
    }
  });
  closer.start(10);
  hand::rightClick(&pane.Sheet(), cell(pane, 2, 1));
  // Leaves time for about ten more ticks, enough to catch a second menu that opens late.
  QTest::qWait(100);
  EXPECT_EQ(1, menus);
}

// Column 1 is the row's properties button (the attribute pane's column 6 its values button),
// the code lists' column 4 the model's date: a letter typed there is no text of the row, and
// the grid keeps none.
TEST_P(EveryListPane, ALetterTypedWhereTheViewStoresNothingLeavesTheCellAsItWas) {
  CKDRListView& pane = shown();
  CKDRSpreadSheet& sheet = pane.Sheet();
  for (const int col : GetParam().untyped) {
    const std::string before = utf8(sheet.GetCellText(col, 1));
    // Clicks column 2, which is in no untyped list, so the mouse does not touch the column under
    // test. SetActiveCell then moves there without a click.
    hand::click(&sheet, cell(pane, 2, 1));
    sheet.SetActiveCell(col, 1);
    sheet.setFocus();
    hand::type("zz");
    // Return would commit an edit, so text the grid had wrongly accepted would show up in the
    // comparison below.
    hand::key(Qt::Key_Return);
    EXPECT_FALSE(sheet.GetEditMode()) << "column " << col;
    EXPECT_EQ(before, utf8(sheet.GetCellText(col, 1))) << "column " << col;
  }
}

// Runs each pane test once for each of the five panes. The name at the end becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Panes, EveryListPane,
                         ::testing::Values(ShownPane{"CodeLists", {}, Pane::CodeLists, {1, 4}},
                                           ShownPane{"Layers", {"Roads"}, Pane::Layers, {1}},
                                           ShownPane{"Codes", {"Roads", "L1"}, Pane::Codes, {1}},
                                           ShownPane{"AllCodes", {"Roads", "L1"}, Pane::AllCodes, {1}},
                                           ShownPane{"Attributes", {"Roads", "L1", "1001"}, Pane::Attributes, {1, 6}}),
                         [](const ::testing::TestParamInfo<ShownPane>& info) { return std::string(info.param.name); });

// Closing: the tree's question before its window goes.
class Closing : public ExplorerTree {
 protected:
  std::string folder() const { return folder_.path() + "/代码表"; }
  // Roads stored in the code-list folder, then changed.
  void storedAndChanged() {
    start();
    buildRoads(manager(), false);
    manager().SetCurrentCodelist("Roads");
    // Set before saving, so the list has a folder to go to. The path passes through gbk for the
    // manager, while readBytes takes it unconverted.
    manager().UpdateCurrentCodelistDBName(gbk(folder()));
    manager().SaveCurrentCodelist();
    // A change after the save makes the list saveable again, which the question on closing depends
    // on.
    manager().UpdateCurrentCodelistAuthor("Surveyor");
    ASSERT_TRUE(manager().IsOneCodelistSaveable());
  }
};

TEST_F(Closing, CancelKeepsTheWindowNoClosesYesStores) {
  storedAndChanged();
  // The order matters: Cancel and No both leave the list unsaved, so the next CanClose has
  // something to ask about. Yes comes last because it stores the list.
  prompt_.queue(Answer::Cancel);
  EXPECT_FALSE(view->CanClose());
  EXPECT_TRUE(manager().IsOneCodelistSaveable());
  prompt_.queue(Answer::No);
  EXPECT_TRUE(view->CanClose());
  EXPECT_TRUE(manager().IsOneCodelistSaveable());
  prompt_.queue(Answer::Yes);
  EXPECT_TRUE(view->CanClose());
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
}

TEST_F(Closing, YesWithAFailingStoreKeepsTheWindowWithTheMessage) {
  storedAndChanged();
  // Read before the folder changes, to show later that the failed store left the earlier file
  // alone.
  const std::string oldBytes = readBytes(folder() + "/Roads.crf");
  // The list's folder becomes a path under a regular file: it cannot be stored there.
  std::ofstream(folder_.path() + "/plain") << "x";
  manager().UpdateCurrentCodelistDBName(gbk(folder_.path() + "/plain"));
  prompt_.clear();
  prompt_.queue(Answer::Yes);
  EXPECT_FALSE(view->CanClose());
  // At least two prompts: the question about saving and then the message about the failure.
  EXPECT_GE(prompt_.shown().size(), 2u);
  EXPECT_EQ(readBytes(folder() + "/Roads.crf"), oldBytes);
}

TEST_F(Closing, YesWithTheSaveAsOfANewListCancelledKeepsTheWindow) {
  start();
  // Built but not stored, so the list has no folder yet and Yes leads to a dialog, which the
  // script cancels.
  buildRoads(manager(), false);
  tree->RedrawView();
  ModalScripts dialogs;
  dialogs.add([](QWidget& dialog) { dynamic_cast<QDialog&>(dialog).reject(); });
  prompt_.queue(Answer::Yes);
  EXPECT_FALSE(view->CanClose());
  EXPECT_EQ(dialogs.shown(), 1);
  // The cancelled dialog must not mark the list as stored, or its content would be lost at the
  // next close.
  EXPECT_TRUE(manager().IsOneCodelistSaveable());
}

TEST_F(Closing, NothingToSaveClosesWithoutAQuestion) {
  start();
  // Forgets prompts from the start, so the empty record below speaks for CanClose alone.
  prompt_.clear();
  EXPECT_TRUE(view->CanClose());
  EXPECT_TRUE(prompt_.shown().empty());
}

}  // namespace
}  // namespace kdrtest
