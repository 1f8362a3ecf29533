/*
 * Exercises the tree that fills itself on demand, the explorer that hosts it beside its right-hand
 * panes, the pop-up menu and the combo box with values. Tree and menus take their structure from
 * menus registered under a number, so each test registers its menu before the object loads it.
 * Test subclasses override the hooks and record what they are asked, which shows when the base
 * classes call them. The pop-up menu blocks while it is open, so its choice is queued beforehand.
 */
#include "maker/uxk002/ComboBoxEx.h"
#include "maker/uxk002/ExplorerView.h"
#include "maker/uxk002/PopUpMenu.h"
#include "maker/uxk002/TreeViewEx.h"
#include "platform/ui/MenuResource.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using platform::ui::MenuItem;

constexpr unsigned kTreeTemplate = 216;
constexpr unsigned kContextMenu = 132;

// Code lists > layers > codes > attributes, and code lists > codes > attributes.
void registerTreeTemplate() {
  // The number after the percent sign is the type of a level, and nesting gives the types found
  // below it: 1 holds 2 and 5, 2 holds 3, 3 holds 4, and 5 holds 6. "%01" counts as type 1, as the
  // first request in the test shows.
  platform::ui::registerMenu(
      kTreeTemplate,
      {MenuItem{0, "%01",
                {MenuItem{0, "%2", {MenuItem{0, "%3", {MenuItem{41041, "%4", {}}}}}},
                 MenuItem{0, "%5", {MenuItem{41041, "%6", {}}}}}}});
}

class CodeTree : public CTreeViewEx {
 public:
  std::vector<std::string> asked;
  platform::ui::View* pane = nullptr;

 protected:
  // Records each request as type and parent, so the test can tell when a level was asked for and
  // for which item. It supplies two names per type, such as "t5-2", and sizes the icon list to
  // match them.
  void OnAddItems(unsigned type, QStringList& names, std::vector<QIcon>& icons, int& count,
                  QTreeWidgetItem* parent) override {
    asked.push_back(std::to_string(type) + "@" + (parent ? parent->text(0).toStdString() : "top"));
    for (int i = 1; i <= 2; ++i) names << QStringLiteral("t%1-%2").arg(type).arg(i);
    icons.resize(names.size());
    count = 0;
  }
  // Copies the pane into the item's data at insertion, so pane has to be set before InitTree adds
  // the top items.
  void OnInsertRootItem(unsigned, TreeItemData& data) override { data.pane = pane; }
};

TEST(TreeViewEx, FillsItemsOnDemandFromItsTemplate) {
  registerTreeTemplate();
  CExplorerView explorer;
  CodeTree* tree = nullptr;
  // The explorer makes the tree itself, so the factory also stores the pointer for the test. It
  // stays null until Create has called the factory.
  explorer.Panes([&] { return tree = new CodeTree; }, {[] { return new platform::ui::View; },
                                                       [] { return new platform::ui::View; }});
  ASSERT_TRUE(explorer.Create());
  tree->pane = explorer.GetRightView(1, 0);
  tree->SetExplorer(&explorer);
  ASSERT_TRUE(tree->InitTree(kTreeTemplate));

  EXPECT_EQ(tree->asked, (std::vector<std::string>{"1@top"}));
  QTreeWidget& ctrl = tree->GetTreeCtrl();
  ASSERT_EQ(ctrl.topLevelItemCount(), 2);
  QTreeWidgetItem* list = ctrl.topLevelItem(0);
  EXPECT_EQ(list->childCount(), 0);  // nothing asked before it opens
  list->setExpanded(true);
  // Opening one item asks for both types below type 1, with the item as parent. Two names for each
  // give the four children.
  EXPECT_EQ(tree->asked, (std::vector<std::string>{"1@top", "2@t1-1", "5@t1-1"}));
  EXPECT_EQ(list->childCount(), 4);
  EXPECT_EQ(tree->GetItemData(tree->GetItem("t5-2", 5))->type, 5u);
  EXPECT_EQ(tree->ChildTypes(3), (std::vector<unsigned>{4}));

  // Selecting a code list puts its pane in front in the explorer.
  EXPECT_EQ(explorer.GetRightPane(), explorer.GetRightView(0, 0));
  // Selection reaches the explorer through the item's pane and the SetExplorer call above; without
  // that link the right side would not change.
  ctrl.setCurrentItem(list);
  EXPECT_EQ(explorer.GetRightPane(), explorer.GetRightView(1, 0));
  EXPECT_EQ(tree->CurrentPane(), explorer.GetRightView(1, 0));

  // Rebuilding keeps what was open and selected.
  tree->RedrawTree(true, true, false);
  // The items are fetched from the control again and not through list, because rebuilding may have
  // replaced them.
  EXPECT_TRUE(ctrl.topLevelItem(0)->isExpanded());
  EXPECT_EQ(ctrl.currentItem(), ctrl.topLevelItem(0));
  EXPECT_TRUE(tree->DeleteItem(ctrl.topLevelItem(1)));
  EXPECT_EQ(tree->GetItem("t1-2", 1), nullptr);
}

TEST(ExplorerView, APaneThatCannotBeMadeLeavesNothingBehind) {
  CExplorerView explorer;
  explorer.Panes([] { return new platform::ui::View; },
                 {[] { return new platform::ui::View; }, [] { return static_cast<platform::ui::View*>(nullptr); }});
  // The left view and the first right pane can be made, and only the second right pane fails, so
  // Create has to take back what it had already built.
  EXPECT_FALSE(explorer.Create());
  EXPECT_FALSE(explorer.IsCreated());
  EXPECT_EQ(explorer.Splitter(), nullptr);
  EXPECT_EQ(explorer.GetRightViewCount(), 0);
  explorer.OnInitialUpdate();  // still nothing to update, and no crash
  // The search goes through all descendants, so a pane that was merely hidden or left in a
  // splitter would still be found.
  EXPECT_EQ(explorer.findChildren<platform::ui::View*>().size(), 0);
}

class GreyingMenu : public CPopUpMenu {
 public:
  using CPopUpMenu::CPopUpMenu;

 protected:
  // A nonzero result greys the entry: the test finds "Copy", which has id 2, disabled.
  int OnEnableMenuItem(int id, unsigned) override { return id == 2 ? 1 : 0; }
};

// Chooses the entry with text in the next pop-up menu and reports which entries were enabled.
void chooseInNextMenu(const QString& text, std::map<QString, bool>* enabled) {
  // Must be called before the menu opens; the timer then fires inside the menu's own event loop.
  // The captures are copies because this function has returned by that time, but the map behind
  // enabled must still exist.
  QTimer::singleShot(0, [=] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      ADD_FAILURE() << "no menu shown";
      return;
    }
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      (*enabled)[action->text()] = action->isEnabled();
      if (action->text() == text) chosen = action;
    }
    // Without an entry to choose, the menu is closed, or the caller would wait in it for ever.
    if (!chosen) {
      menu->close();
      return;
    }
    // Makes the entry active and sends Return, so the choice takes the same path as one made from
    // the keyboard.
    menu->setActiveAction(chosen);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
  });
}

TEST(PopUpMenu, ShowsTheRemainingEntriesAndRoutesTheChoiceToItsOwner) {
  platform::ui::registerMenu(kContextMenu, {MenuItem{0, "Popup", {MenuItem{1, "&Rename", {}}, MenuItem{2, "Copy", {}},
                                                                  MenuItem{}, MenuItem{3, "Delete\tDel", {}}}}});
  platform::ui::View owner;
  std::vector<int> received;
  owner.OnCommand(3, [&] { received.push_back(3); });

  GreyingMenu menu(kContextMenu, &owner);
  EXPECT_TRUE(menu.HasItem(1));
  EXPECT_TRUE(menu.RemoveMenu(1));
  EXPECT_FALSE(menu.HasItem(1));
  EXPECT_FALSE(menu.RemoveMenu(99));

  std::map<QString, bool> enabled;
  chooseInNextMenu("Delete", &enabled);
  // The choice comes back twice: as the returned id and as a command to the owner, whose handler
  // for 3 fills received.
  EXPECT_EQ(menu.Activate(QPoint(10, 10), CPopUpMenu::TPM_RIGHTBUTTON), 3);
  EXPECT_EQ(received, (std::vector<int>{3}));
  // "&Rename" is gone because it was removed, and the empty text is the separator. "Delete"
  // appears without the part after the tab, which is why the test can choose it by that name.
  EXPECT_EQ(enabled, (std::map<QString, bool>{{"Copy", false}, {"", true}, {"Delete", true}}));

  CPopUpMenu missing;
  // A menu that was never registered loads as 0, and activating it returns 0 at once with nothing
  // chosen.
  EXPECT_EQ(missing.LoadMenuA(4711), 0);
  EXPECT_EQ(missing.Activate(QPoint(0, 0)), 0);
}

TEST(ComboBoxEx, KeepsEachTextsValueAndSortsWhenItsStyleSays) {
  struct Case {
    bool sorted;
    QStringList order;
  };
  // The sorted order ignores case: by character code "Vint600/800" would come before "levra".
  for (const Case& c : {Case{false, {"Vint600/800", "-None-", "levra"}}, Case{true, {"-None-", "levra", "Vint600/800"}}}) {
    CComboBoxEx box;
    box.SetSortStyle(c.sorted);
    box.AddString(600, "Vint600/800");
    box.AddString(0, "-None-");
    box.AddString(7, "levra");
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    EXPECT_EQ(texts, c.order);
    const std::map<QString, long> values{{"Vint600/800", 600}, {"-None-", 0}, {"levra", 7}};
    // Compares by text and not by position, since sorting moves the entries and each value has to
    // move along.
    for (int i = 0; i < box.count(); ++i) EXPECT_EQ(box.GetItemData(i), values.at(box.itemText(i)));
    // Three entries have the indexes 0 to 2, so 3 is out of range and gives -1.
    EXPECT_EQ(box.GetItemData(3), -1);
  }
}

}  // namespace
