/*
 * Checks the popup menu helpers: tidying separators and empty submenus, copying, replacing keyword
 * items, finding a command's place, and setting item states before a menu is shown. The tests
 * build small menus with CMenu calls or register them as resources, run one helper, and mostly
 * compare the whole result as one line of text from describe(). Where a menu has to be shown, a
 * tracker function stands in for the user and answers with an item or with nothing. That tracker
 * is shared state, so each test that sets it clears it again.
 */
#include "Nvx/Dll/NvxMenuPopUp.h"
#include "Nvx/Dll/NvxMenuUpdate.h"
#include "Nvx/Dll/NvxMessages.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;

// Items of one level as text: commands by their text, "-" for a separator, "[text]" for
// a popup entry.
std::string describe(CMenu* menu) {
  std::string out;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (!out.empty()) out += ",";
    std::string text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    // A submenu is written with its own items after a colon, by recursion, so a popup L2 holding
    // Deep gives [L2:Deep].
    if (CMenu* sub = menu->GetSubMenu(i))
      out += "[" + text + ":" + describe(sub) + "]";
    else if (NvxMenuIsSeparator(menu, static_cast<UINT>(i)))
      out += "-";
    else
      out += text;
  }
  return out;
}

// The expected text is the menu after Activate, while deletedFirstPass counts what a single run of
// the two check functions removes before that.
struct MenuTidyCase {
  const char* name;
  std::vector<ui::MenuItem> items;
  const char* expected;
  UINT deletedFirstPass;
};

class MenuTidyTest : public testing::TestWithParam<MenuTidyCase> {};

TEST_P(MenuTidyTest, ActivationLeavesNoStraySeparatorOrEmptySubmenu) {
  const MenuTidyCase& c = GetParam();
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // Each row registers its menu under a new id, so no row meets the menu of another.
  static unsigned nextId = 31000;
  const unsigned id = nextId++;
  // The items are wrapped in one popup because loading takes the first submenu of the resource,
  // not its top level.
  ui::registerMenu(id, {ui::menuPopup("popup", c.items)});
  CNvxMenuPopUp popup(ui::resourceModule("Nvx220"), id, nullptr);
  CWnd owner;
  ASSERT_TRUE(popup.SetWindow(&owner));
  // One pass by hand, to count its deletions. Activate below has to finish whatever this pass
  // leaves.
  UINT first = NvxMenuCheckSeparators(&popup) + NvxMenuCheckEmptyPopupMenus(&popup);
  EXPECT_EQ(c.deletedFirstPass, first);
  // Answers that nothing was chosen, so Activate does its preparation and returns without waiting
  // for a user.
  ui::setMenuTracker([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
  popup.Activate(CPoint(0, 0), TPM_RETURNCMD);
  ui::setMenuTracker({});
  EXPECT_EQ(c.expected, describe(&popup));
}

// The second row needs four deletions in total: the two separators inside S, S itself, and one of
// the two separators that then stand side by side. The first pass makes three of them, and
// Activate the last. In the third row T loses its separator, then T goes and then S, three
// deletions in one pass, so the inner submenus are emptied before the outer ones are judged.
INSTANTIATE_TEST_SUITE_P(
    Tables, MenuTidyTest,
    testing::Values(
        MenuTidyCase{"SeparatorsFirstDoubledAndLast",
                     {ui::menuSeparator(), ui::menuCommand(1, "A"), ui::menuSeparator(), ui::menuSeparator(),
                      ui::menuCommand(2, "B"), ui::menuSeparator()},
                     "A,-,B", 3},
        MenuTidyCase{"EmptiedSubmenuGoesOverPasses",
                     {ui::menuCommand(1, "A"), ui::menuSeparator(),
                      ui::menuPopup("S", {ui::menuSeparator(), ui::menuSeparator()}), ui::menuSeparator(),
                      ui::menuCommand(2, "B")},
                     "A,-,B", 3},
        MenuTidyCase{"NestedEmptySubmenus",
                     {ui::menuCommand(1, "A"), ui::menuPopup("S", {ui::menuPopup("T", {ui::menuSeparator()})})},
                     "A", 3},
        MenuTidyCase{"NothingToTidy", {ui::menuCommand(1, "A"), ui::menuSeparator(), ui::menuCommand(2, "B")},
                     "A,-,B", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuFunctionsTest, SeparatorTestRefusesPopupEntries) {
  CMenu menu, sub;
  menu.CreatePopupMenu();
  sub.CreatePopupMenu();
  menu.AppendMenu(MF_SEPARATOR);
  // Detach hands the submenu's handle to the parent. Without it the CMenu object would destroy the
  // submenu in its own destructor while the parent still uses it.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub.Detach()), "S");
  EXPECT_TRUE(NvxMenuIsSeparator(&menu, 0));
  EXPECT_FALSE(NvxMenuIsSeparator(&menu, 1));
  // A position past the end is answered with FALSE.
  EXPECT_FALSE(NvxMenuIsSeparator(&menu, 7));
}

TEST(MenuFunctionsTest, CopyAppendsOrInsertsTextsIdsAndSubmenusButNoStates) {
  CMenu source, sub, target;
  source.CreatePopupMenu();
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 12, "Inner");
  // Greyed and checked on purpose, so that a copied state would show up in the check of
  // GetMenuState below.
  source.AppendMenu(MF_STRING | MF_GRAYED | MF_CHECKED, 10, "One");
  source.AppendMenu(MF_SEPARATOR);
  source.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub.Detach()), "Sub");
  target.CreatePopupMenu();
  target.AppendMenu(MF_STRING, 1, "X");
  target.AppendMenu(MF_STRING, 2, "Y");
  // The result counts the entries of the top level: One, the separator and Sub make 3, and Inner
  // is not counted. Position 1 puts them between X and Y.
  EXPECT_EQ(3u, NvxMenuCopyRecursive(&source, &target, 1));
  EXPECT_EQ("X,One,-,[Sub:Inner],Y", describe(&target));
  EXPECT_EQ(0u, target.GetMenuState(1, MF_BYPOSITION)) << "states are not copied";
  // 0xFFFFFFFF as the position means append at the end.
  EXPECT_EQ(3u, NvxMenuCopyRecursive(&source, &target, 0xFFFFFFFF));
  EXPECT_EQ("X,One,-,[Sub:Inner],Y,One,-,[Sub:Inner]", describe(&target));
  // Sub is at position 3 in the target, behind X, One and the separator, and at 2 in the source. A
  // shared handle would be destroyed along with either menu and leave the other with a dead one.
  EXPECT_NE(target.GetSubMenu(3)->GetSafeHmenu(), source.GetSubMenu(2)->GetSafeHmenu()) << "a copy, not shared";
}

TEST(MenuFunctionsTest, PropertiesKeywordInAnyCaseBecomesTheLibraryItem) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 5, "%properties");
  menu.AppendMenu(MF_STRING, 6, "Other");
  EXPECT_TRUE(NvxMenuCustomize(&menu));
  EXPECT_EQ("Properties...\tAlt+Enter,Other", describe(&menu));
  // The item loses its own id 5 as well as its text.
  EXPECT_EQ(WM_NVX_PROPERTIES, menu.GetMenuItemID(0));
  EXPECT_FALSE(NvxMenuCustomize(&menu)) << "the keyword is gone";
}

// withVector tells an empty list from a null pointer. Both must give a menu without the insert
// entry.
struct InsertCase {
  const char* name;
  std::vector<CString> texts;
  bool withVector;
  const char* expected;
};

class EditPopupInsertTest : public testing::TestWithParam<InsertCase> {};

TEST_P(EditPopupInsertTest, InsertKeywordBecomesSubmenuOfTheCallersTexts) {
  const InsertCase& c = GetParam();
  CMenu source;
  source.CreatePopupMenu();
  // This separator and the one before %SelectAll are missing from the expected texts, while the
  // one before %COPY stays.
  source.AppendMenu(MF_SEPARATOR);
  source.AppendMenu(MF_STRING, 1, "%Undo");
  source.AppendMenu(MF_STRING, 2, "%insert");
  source.AppendMenu(MF_SEPARATOR);
  source.AppendMenu(MF_STRING, 3, "%COPY");
  source.AppendMenu(MF_SEPARATOR);
  source.AppendMenu(MF_STRING, 4, "%SelectAll");
  // The constructor takes a pointer to a vector that may be changed, and the parameter is const,
  // so the popup works on a copy. It is declared before the popup and so outlives it.
  std::vector<CString> texts = c.texts;
  CWnd owner;
  CNvxMenuPopUpEdit popup(&source, &owner, c.withVector ? &texts : nullptr);
  popup.CustomizeMenu();
  EXPECT_EQ(c.expected, describe(&popup));
  // The inserted texts get ids from 2024 upwards. VerifyCommand gives the place in the list in the
  // low word and 1 for the submenu in the high word: Beta has id 2025 and gives 0x10001.
  for (std::size_t t = 0; t < c.texts.size(); ++t)
    EXPECT_EQ(0x10000u + t, popup.VerifyCommand(static_cast<UINT>(2024 + t))) << t;
  EXPECT_EQ(0x0304u, popup.GetMenuItemID(0));
  EXPECT_EQ(WM_NVX_EDIT_SELECT_ALL, popup.GetMenuItemID(popup.GetMenuItemCount() - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EditPopupInsertTest,
    testing::Values(InsertCase{"ThreeTexts", {"Alpha", "Beta", "Gamma"}, true,
                               "Undo\tCtrl+Z,[Inserisci:Alpha,Beta,Gamma],-,Copy\tCtrl+C,Select All\tCtrl+A"},
                    InsertCase{"EmptyVector", {}, true, "Undo\tCtrl+Z,-,Copy\tCtrl+C,Select All\tCtrl+A"},
                    InsertCase{"NoVector", {}, false, "Undo\tCtrl+Z,-,Copy\tCtrl+C,Select All\tCtrl+A"}),
    [](const auto& info) { return std::string(info.param.name); });

// The result holds the item's position within its own menu in the low word and the number of
// submenus entered so far in the high word. The high word is not taken back on leaving a submenu,
// so it does not prove that the command lies in one.
TEST(MenuPopUpTest, VerifyCommandCountsSubmenusDepthFirst) {
  CMenu source, first, second;
  source.CreatePopupMenu();
  first.CreatePopupMenu();
  second.CreatePopupMenu();
  first.AppendMenu(MF_STRING, 100, "a");
  second.AppendMenu(MF_STRING, 200, "b");
  source.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(first.Detach()), "First");
  source.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(second.Detach()), "Second");
  source.AppendMenu(MF_STRING, 300, "Third");
  CNvxMenuPopUp popup(&source, nullptr);
  EXPECT_EQ(0xFFFFFFFFu, popup.VerifyCommand(300)) << "no window: not valid";
  CWnd owner;
  popup.SetWindow(&owner);
  // Third is at position 2 of the top level, but First and Second were searched before it, which
  // gives 0x20002.
  EXPECT_EQ(0x20002u, popup.VerifyCommand(300)) << "the counter keeps the submenus passed";
  EXPECT_EQ(0x20000u, popup.VerifyCommand(200));
  EXPECT_EQ(0x10000u, popup.VerifyCommand(100));
  EXPECT_EQ(0xFFFFFFFFu, popup.VerifyCommand(999));
  CMenu flat;
  flat.CreatePopupMenu();
  for (UINT id : {7u, 8u, 9u}) flat.AppendMenu(MF_STRING, id, "x");
  CNvxMenuPopUp plain(&flat, &owner);
  // Without submenus the result is the bare position.
  EXPECT_EQ(2u, plain.VerifyCommand(9));
}

TEST(MenuPopUpTest, LoadingNeedsAnIdAndAFirstSubmenuAndCustomisesOnceOnly) {
  CNvxMenuPopUp popup;
  EXPECT_FALSE(popup.LoadMenu(ui::resourceModule("Nvx220"), 0u));
  EXPECT_FALSE(popup.SetWindow(nullptr)) << "nothing loaded";
  EXPECT_FALSE(popup.Activate(CPoint(1, 1), TPM_RETURNCMD));
  // A menu whose first entry is not a popup can't be loaded, since there is no submenu to take.
  ui::registerMenu(30990, {ui::menuCommand(1, "no submenu")});
  EXPECT_FALSE(popup.LoadMenu(ui::resourceModule("Nvx220"), 30990u));
  ui::registerMenu(30991, {ui::menuPopup("p", {ui::menuCommand(7, "%PROPERTIES"), ui::menuCommand(8, "Go")})});
  ASSERT_TRUE(popup.LoadMenu(ui::resourceModule("Nvx220"), 30991u));
  EXPECT_EQ(30991u, popup.GetMenuId());
  CWnd owner;
  popup.SetWindow(&owner);
  // Picks the second action, Go, whose id 8 Activate must return.
  ui::setMenuTracker([](QMenu& menu, const QPoint&) -> QAction* { return menu.actions().value(1); });
  EXPECT_EQ(8, popup.Activate(CPoint(3, 4), TPM_RETURNCMD)) << "tracking answers the chosen command";
  EXPECT_TRUE(popup.IsCustomized());
  // Puts the keyword back after the first showing, with id 9. A second customising would change
  // that id to WM_NVX_PROPERTIES, so 9 shows that Activate left the item alone.
  popup.ModifyMenu(1, MF_BYPOSITION | MF_STRING, 9, "%properties");
  popup.Activate(CPoint(3, 4), TPM_RETURNCMD);
  ui::setMenuTracker({});
  EXPECT_EQ(9u, popup.GetMenuItemID(1)) << "customised once per loading";
  // A name of # and digits loads the resource with that number, but GetMenuName keeps the name as
  // given. Loading also clears the customised mark, so the next showing replaces keywords again.
  ASSERT_TRUE(popup.LoadMenu(ui::resourceModule("Nvx220"), CString("#30991")));
  EXPECT_EQ("#30991", popup.GetMenuName());
  EXPECT_FALSE(popup.IsCustomized());
}

TEST(MenuPopUpTest, CopyOfASubmenuByPositionWords) {
  CMenu bar, level1, level2;
  bar.CreateMenu();
  level1.CreatePopupMenu();
  level2.CreatePopupMenu();
  level2.AppendMenu(MF_STRING, 42, "Deep");
  level1.AppendMenu(MF_STRING, 41, "Top");
  level1.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(level2.Detach()), "L2");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(level1.Detach()), "L1");
  // The low word is the position in the bar and the high word the position inside that popup, with
  // 0xFFFF for the popup itself. (0, 0xFFFF) copies L1, and (0, 1) copies L2, the second entry of
  // L1.
  CNvxMenuPopUp whole(bar, MAKEWPARAM(0, 0xFFFF), nullptr);
  EXPECT_EQ("Top,[L2:Deep]", describe(&whole));
  EXPECT_EQ("copy", whole.GetMenuName());
  CNvxMenuPopUp deep(bar, MAKEWPARAM(0, 1), nullptr);
  EXPECT_EQ("Deep", describe(&deep));
  // The bar has no entry 3, so no menu is created and the count is -1, not 0.
  CNvxMenuPopUp missing(bar, MAKEWPARAM(3, 0xFFFF), nullptr);
  EXPECT_EQ(-1, missing.GetMenuItemCount());
}

TEST(MenuPopUpTest, CommandUpdateRecordsWhatHandlersSet) {
  CNvxMenuPopUp::CCmdUIPopUp update;
  EXPECT_TRUE(update.m_bEnabled);
  update.Enable(FALSE);
  update.SetCheck(2);
  update.SetRadio(FALSE);
  EXPECT_FALSE(update.m_bEnabled);
  EXPECT_FALSE(update.enabled);
  EXPECT_EQ(2, update.m_nCheck);
  // Records that a handler called SetRadio at all, so it is TRUE although the value passed was
  // FALSE.
  EXPECT_TRUE(update.m_bRadioSet);
}

// One popup, one command target; what the pass leaves in each item's state.
TEST(MenuUpdateTest, UpdateFunctionsSetStatesAndCommandsWithoutHandlersAreGreyed) {
  enum : UINT { kOff = 100, kHandled = 101, kNobody = 102, kSystem = 0xF060, kChecked = 103, kRemoves = 104, kAfter = 105, kInner = 106 };
  CMenu popup, sub;
  popup.CreatePopupMenu();
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, kInner, "inner");
  popup.AppendMenu(MF_STRING, kOff, "off");
  // Greyed at the start, so the check for 0 below proves that the pass enables a command that has
  // a handler.
  popup.AppendMenu(MF_STRING | MF_GRAYED, kHandled, "handled");
  popup.AppendMenu(MF_STRING, kNobody, "nobody");
  popup.AppendMenu(MF_STRING, kSystem, "close");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub.Detach()), "sub");
  popup.AppendMenu(MF_STRING, kChecked, "checked");
  popup.AppendMenu(MF_STRING, kRemoves, "removes");
  popup.AppendMenu(MF_STRING, kAfter, "after");
  ui::CommandTarget target;
  target.OnUpdateCommand(kOff, [](ui::CmdUI& cmd) { cmd.Enable(false); });
  target.OnCommand(kHandled, [] {});
  // Would grey the inner item if the pass went into submenus. The check below finds it enabled.
  target.OnUpdateCommand(kInner, [](ui::CmdUI& cmd) { cmd.Enable(false); });
  target.OnUpdateCommand(kChecked, [](ui::CmdUI& cmd) {
    cmd.SetCheck(1);
    cmd.SetText(QString::fromUtf8("已选"));
  });
  int removals = 0;
  // The handler removes its own item during the pass. A loop that simply went on to the next index
  // would then skip kAfter, which has moved into the gap.
  target.OnUpdateCommand(kRemoves, [&popup, &removals](ui::CmdUI&) {
    ++removals;
    popup.RemoveMenu(kRemoves, MF_BYCOMMAND);
  });
  NvxUpdateMenuCommands(popup, target);
  // kNobody and kAfter have no handler and turn grey, kSystem has none either but stays enabled.
  const struct {
    UINT id;
    UINT state;  // MF_GRAYED and MF_CHECKED bits
  } expected[] = {
      {kOff, MF_GRAYED}, {kHandled, 0}, {kNobody, MF_GRAYED}, {kSystem, 0}, {kChecked, MF_CHECKED}, {kAfter, MF_GRAYED},
  };
  for (const auto& e : expected)
    EXPECT_EQ(e.state, popup.GetMenuState(e.id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED)) << e.id;
  EXPECT_EQ(0u, popup.GetMenuState(5, MF_BYPOSITION) & MF_GRAYED) << "a submenu entry keeps its state";
  EXPECT_EQ(0u, popup.GetSubMenu(5)->GetMenuState(kInner, MF_BYCOMMAND) & MF_GRAYED) << "its items are not passed";
  std::string text;
  popup.GetMenuString(kChecked, text, MF_BYCOMMAND);
  // The handler sets the text as a QString, and the menu gives it back as GBK bytes.
  EXPECT_EQ(platform::text::toGbk(QString::fromUtf8("已选")), text);
  EXPECT_EQ(1, removals);
  // Nine entries were appended, separator and submenu included, and one was removed.
  EXPECT_EQ(8, popup.GetMenuItemCount());
}

}  // namespace
