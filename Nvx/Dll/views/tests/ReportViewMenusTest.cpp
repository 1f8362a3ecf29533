// The report view's context menus and commands (offscreen): the columns block, Shift
// flags, "%GLOBAL" added by the hook, Sort Ascending writing once, columns from 1000 on,
// and the "Sort by multiple columns" dialog.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxReportViewMenuPopUp.h"
#include "Nvx/Dll/views/NvxReportViewSortMultipleDlg.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/winapi/InputState.h"

#include <QAbstractButton>
#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr UINT kMenuId = 30731;
// Answer of idOf when no entry has the text.
constexpr UINT kNone = static_cast<UINT>(-1);

void registerColumnMenu() {
  namespace ui = platform::ui;
  // Each top-level entry becomes one column, and "&&" turns into a single "&" in its label. Only
  // the first entry carries pop-ups, so the other two columns have to borrow them. "ItemBk" has no
  // "%GLOBAL", which lets a test see what the hook adds.
  ui::registerMenu(kMenuId, {ui::menuPopup("Name", {ui::menuPopup("Column", {ui::menuCommand(1, "%GLOBAL")}),
                                                    ui::menuPopup("Item", {ui::menuCommand(2, "%GLOBAL")}),
                                                    ui::menuPopup("ItemBk", {ui::menuCommand(3, "Refresh")})}),
                             ui::menuCommand(4, "Key && Value"), ui::menuCommand(5, "Tag")});
}

// Every entry as "text=id" (pop-ups as "text>" followed by their entries and "<").
void flatten(const CMenu& menu, std::vector<std::string>& out) {
  for (int p = 0; p < menu.GetMenuItemCount(); ++p) {
    std::string text;
    menu.GetMenuString(static_cast<UINT>(p), text, MF_BYPOSITION);
    // Pop-ups are tested before separators because Win32's GetMenuState puts a pop-up's entry
    // count into the high byte, where eight entries would read as MF_SEPARATOR.
    if (const CMenu* sub = menu.GetSubMenu(p)) {
      out.push_back(text + ">");
      flatten(*sub, out);
      out.push_back("<");
    } else if (menu.GetMenuState(static_cast<UINT>(p), MF_BYPOSITION) & MF_SEPARATOR) {
      out.push_back("-");
    } else {
      out.push_back(text + "=" + std::to_string(menu.GetMenuItemID(p)));
    }
  }
}

// Takes ownership: the menu is deleted here and the caller must not touch it again. A null menu
// gives an empty list.
std::vector<std::string> entries(CNvxReportViewMenuPopUp* menu) {
  std::vector<std::string> out;
  if (menu) flatten(*menu, out);
  delete menu;
  return out;
}

bool has(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Compares the whole text up to "=", so "Tag" finds "Tag=5" but not "Tags=5", and a shortcut after
// a tab has to be part of the text. The first match wins, and pop-ups are not found because they
// end in ">".
UINT idOf(const std::vector<std::string>& list, const std::string& text) {
  for (const std::string& entry : list)
    if (entry.rfind(text + "=", 0) == 0) return static_cast<UINT>(std::stoul(entry.substr(text.size() + 1)));
  return kNone;
}

// Keeps the context of a menu without running it, and adds "%GLOBAL" in its hook.
class MenuReportView : public TestReportView {
 public:
  using CNvxReportView::OnHeaderContextMenu;
  using CNvxReportView::OnItemBkContextMenu;
  BOOL addGlobal = FALSE;
  std::vector<std::string> shown;

 protected:
  // Appends the raw placeholder, so it is only replaced if the view fills placeholders after
  // calling this hook.
  void OnModifyContextMenu(CNvxReportViewMenuPopUp* menu, UINT, UINT) override {
    if (addGlobal) menu->AppendMenu(MF_STRING, 99, "%GLOBAL");
  }
  // Returns at once instead of waiting for a choice; the menu is freed inside entries.
  void RunContextMenu(CNvxReportViewMenuPopUp* menu, CPoint) override { shown = entries(menu); }
};

// Reads the INI file through a separate program, so the tests see what reached the disk and not a
// value held in memory. The output keeps its line end, hence "1;1;\n". Errors are discarded, so a
// missing key gives an empty string.
std::string crudiniGet(const std::string& file, const char* key) {
  std::string output;
  const std::string command = "crudini --get '" + file + "' CNvxReportView " + key + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

class ReportMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerColumnMenu();
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
  }
  void TearDown() override {
    // The key state is global and would otherwise stay pressed for the next test.
    platform::ui::setKeyDown(VK_SHIFT, false);
    NvxSetProfilePath("");
  }
  // Not part of SetUp, because one test adds its own columns. Real items 0, 1 and 2 get the keys
  // 5, 2 and 8. A failing ASSERT here leaves only this function, and the test goes on.
  void Fill() {
    ASSERT_TRUE(view.AddRealColsFromMenu(NvxGetNvxResourceHandle(), kMenuId));
    for (int key : {5, 2, 8}) view.AddRealItem(new KeyItem(&view, key));
    view.DisplayRealItems(TRUE);
  }
  testsupport::ScopedRegistry registry;
  MenuReportView view;
};

TEST_F(ReportMenusTest, ColumnsComeFromTheMenuAndShareTheFirstColumnsPopUps) {
  Fill();
  ASSERT_EQ(3u, view.GetRealColumns());
  EXPECT_EQ(CString("Key & Value"), view.GetRealCol(1)->GetLabel());
  const auto menu = entries(view.BuildHeaderContextMenu(2, 2));
  EXPECT_TRUE(has(menu, "Sort>")) << "column 2 has no pop-up of its own and uses the first one's";
}

TEST_F(ReportMenusTest, TheFirstScreenColumnOffersNoHideAndOthersHideThemselves) {
  Fill();
  // Hides column 2 so that the first column's menu has something to offer for showing. The command
  // id carries the real column as an offset from kViewColFirst.
  view.HideRealCol(2, TRUE, TRUE);
  const auto first = entries(view.BuildHeaderContextMenu(0, 0));
  EXPECT_EQ(kNone, idOf(first, "Nascondi"));
  EXPECT_TRUE(has(first, "Visualizza>"));
  EXPECT_EQ(CNvxReportView::kViewColFirst + 2, idOf(first, "Tag"));
  EXPECT_NE(kNone, idOf(first, "Hide all"));
  const auto second = entries(view.BuildHeaderContextMenu(1, 1));
  EXPECT_EQ(CNvxReportView::kHideColFirst + 1, idOf(second, "Nascondi"));
  EXPECT_EQ(kNone, idOf(second, "Name")) << "the first screen column is never offered";
}

TEST_F(ReportMenusTest, ShiftAddsTheShiftFlags) {
  Fill();
  // The flags are set once; only the Shift key changes between the two menus, so its state must be
  // read while a menu is being built.
  view.HeaderMenu(0x2, 0x1);
  EXPECT_EQ(kNone, idOf(entries(view.BuildHeaderContextMenu(1, 1)), "Auto arrange"));
  platform::ui::setKeyDown(VK_SHIFT, true);
  EXPECT_EQ(WM_NVX_REPORTVIEW_AUTO_ARRANGE, idOf(entries(view.BuildHeaderContextMenu(1, 1)), "Auto arrange"));
}

TEST_F(ReportMenusTest, AGlobalPlaceholderAddedByTheHookIsFilledToo) {
  Fill();
  // Without the hook the background menu holds just its own entry, which is the baseline for the
  // second build.
  const auto plain = entries(view.BuildItemBkContextMenu());
  EXPECT_EQ((std::vector<std::string>{"Refresh=3"}), plain);
  view.addGlobal = TRUE;
  const auto filled = entries(view.BuildItemBkContextMenu());
  EXPECT_EQ(WM_NVX_REPORTVIEW_SELECT_ALL, idOf(filled, "Select All\tCtrl+A"));
  EXPECT_EQ(kNone, idOf(filled, "%GLOBAL"));
}

TEST_F(ReportMenusTest, SortAscendingTwiceWritesOnce) {
  Fill();
  // Sets the context column that the sort commands below act on.
  view.OnHeaderContextMenu(1u, 1u, CPoint(5, 5));
  ASSERT_EQ(1u, view.GetContextRealCol());
  ASSERT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_SORT_ASCENDING, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ("1;1;\n", crudiniGet(registry.windowsDir() + "/Nvx220.INI", "SortState"));
  // Plants a different value behind the view's back. A second write of the same sort would replace
  // it with "1;1;", so finding "0;0;" again shows that nothing was written.
  ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString("CNvxReportView", "SortState", "0;0;"));
  view.OnCmdMsg(WM_NVX_REPORTVIEW_SORT_ASCENDING, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ("0;0;\n", crudiniGet(registry.windowsDir() + "/Nvx220.INI", "SortState")) << "nothing changed, nothing written";
  // Descending does change the sort, so this time the planted value is replaced; the second number
  // goes from 1 to 0.
  view.OnCmdMsg(WM_NVX_REPORTVIEW_SORT_DESCENDING, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ("1;0;\n", crudiniGet(registry.windowsDir() + "/Nvx220.INI", "SortState"));
}

TEST_F(ReportMenusTest, ColumnThousandShowsAndHidesItselfNotColumnZero) {
  view.SerializeColWidthAndHidden(FALSE);
  view.SerializeColOrder(FALSE);
  std::vector<CString> labels;
  // Gives real columns 0 to 1001, so column 1000 has a neighbour on each side, and 1001 shows
  // whether a command lands one too far.
  for (int i = 0; i < 1002; ++i) labels.push_back("C" + std::to_string(i));
  ASSERT_TRUE(view.AddRealCols(labels));
  // Columns made from labels bring no menu along, so each gets the registered one before header
  // menus are built.
  for (UINT r = 0; r < view.GetRealColumns(); ++r) view.GetRealCol(r)->SetMenu(NvxGetNvxResourceHandle(), kMenuId, 0);
  ASSERT_TRUE(view.HideRealCol(1000, TRUE, TRUE));
  // Takes the id from the menu and sends it back unchanged, which tests both directions of the
  // mapping. If ids wrapped after a thousand columns, the command would reach column 0 instead.
  UINT id = idOf(entries(view.BuildHeaderContextMenu(1, 1)), "C1000");
  ASSERT_NE(kNone, id);
  ASSERT_TRUE(view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(view.GetRealCol(1000)->IsVisible());
  EXPECT_TRUE(view.GetRealCol(0)->IsVisible());
  // Now the reverse way: column 1000 hides itself from its own header menu, which needs its
  // current screen position.
  id = idOf(entries(view.BuildHeaderContextMenu(1000, view.RealColToScreen(1000))), "Nascondi");
  ASSERT_NE(kNone, id);
  ASSERT_TRUE(view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(view.GetRealCol(1000)->IsVisible());
  EXPECT_TRUE(view.GetRealCol(0)->IsVisible());
  EXPECT_TRUE(view.GetRealCol(1001)->IsVisible());
}

class SortDialogTest : public ReportMenusTest {
 protected:
  void Open() {
    Fill();
    // Gives the dialog two filled levels and leaves the third empty: column 1 ascending, then
    // column 2 descending.
    view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}, {2, FALSE}});
    dialog = new CNvxReportViewSortMultipleDlg(nullptr, &view);
    // The fixture deletes the dialog itself, so it must not also delete itself on closing.
    dialog->AutoDelete(FALSE);
    ASSERT_TRUE(dialog->Create(NvxGetNvxResourceHandle(), nullptr));
    QApplication::processEvents();
  }
  void TearDown() override {
    // Goes before the view, whose address the dialog was given. If Open stopped early the pointer
    // is still null, and deleting it does nothing.
    delete dialog;
    ReportMenusTest::TearDown();
  }
  CNvxReportViewSortMultipleDlg* dialog = nullptr;
};

TEST_F(SortDialogTest, OpensWithTheSortStateAndRefusesAColumnTwice) {
  Open();
  EXPECT_EQ(1, dialog->Level(0).GetLong());
  EXPECT_EQ(2, dialog->Level(1).GetLong());
  EXPECT_EQ(CNvxReportViewSortMultipleDlg::kNoSelection, dialog->Level(2).GetLong());
  // Levels count from 0: level 1 is column 2, sorted descending. Level 2 has no column, so its
  // ascending box is checked but disabled.
  EXPECT_FALSE(dialog->Ascending(1)->isChecked());
  EXPECT_TRUE(dialog->Ascending(2)->isChecked());
  EXPECT_FALSE(dialog->Ascending(2)->isEnabled());
  // Column 1 is now chosen on levels 0 and 1; validation returns the later of the two controls.
  dialog->Level(1).SetLong(1);
  unsigned long errorId = 0;
  CString message;
  EXPECT_EQ(&dialog->Level(1), dialog->ValidateAllDlgCtrls(0, IDOK, errorId, message));
  EXPECT_EQ(CString("Same column selected twice"), message);
  // OK must be refused as well, so the view keeps the sort it had before the dialog opened.
  platform::ui::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  std::vector<CNvxReportView::SORT_STATE_REALCOL> state;
  view.GetSortState(state);
  EXPECT_EQ((std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}, {2, FALSE}}), state) << "not confirmed";
}

TEST_F(SortDialogTest, NoSelectionOnLevelOneClearsAllAndConfirmsUnsorted) {
  Open();
  dialog->Level(0).SetLong(CNvxReportViewSortMultipleDlg::kNoSelection);
  // Calls the change handler directly after setting the value; the handler is what clears and
  // disables the lower levels.
  dialog->OnComboBoxSelChange(CNvxReportViewSortMultipleDlg::kComboIds[0]);
  EXPECT_EQ(CNvxReportViewSortMultipleDlg::kNoSelection, dialog->Level(1).GetLong());
  EXPECT_EQ(CNvxReportViewSortMultipleDlg::kNoSelection, dialog->Level(2).GetLong());
  EXPECT_FALSE(dialog->Level(1).widget()->isEnabled());
  platform::ui::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  std::vector<CNvxReportView::SORT_STATE_REALCOL> state;
  view.GetSortState(state);
  EXPECT_TRUE(state.empty());
  // Back to the order of insertion. Sorted by key, the rows were 2, 5, 8, that is real items 1, 0,
  // 2.
  EXPECT_EQ((std::vector<UINT>{0, 1, 2}), view.ScreenItems());
}

}  // namespace
