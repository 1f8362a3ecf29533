// In-place editing of a report view's cells by real item and real column, "Modify..." of
// the item context menu, the property form's editing, and saves that arrive while or after
// the real items were cleaned up.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "Nvx/Dll/views/NvxListViewEditPropCtrl.h"
#include "Nvx/Dll/views/NvxReportViewEdit.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answer of GetEditedRealItem and GetEditedRow while no cell is being edited, so comparing with it
// shows that an edit ended or did not start.
constexpr UINT kNone = static_cast<UINT>(-1);
using Type = CNvxReportViewEdit::eEditType;

// Runs several rounds because handling one batch of events can post new ones that a single pass
// may leave in the queue.
void Settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

// Stores an edited key back into the item (column 1 holds the key) and writes it down.
class EditReportView : public CNvxReportViewEdit {
 public:
  // One "item,column=value" entry per save that reached the view, such as "1,1=40". If it stays
  // empty, the save was dropped before OnControlSaveValue.
  std::vector<std::string> stored;
  int cancels = 0;
  // Makes the save handler remove the real items while their own save is still running.
  BOOL cleanupWhileStoring = FALSE;
  // Sets the cell that "Modify..." works on directly, so a test needs no context menu to choose
  // it.
  void SetContext(UINT realItem, UINT realCol) {
    m_nContextRealItem = realItem;
    m_nContextRealCol = realCol;
  }
  void OnControlSaveValue(UINT realItem, UINT realCol, CNvxInputControl* control, CObject*) override {
    const CString value = control ? control->GetString() : CString();
    stored.push_back(std::to_string(realItem) + "," + std::to_string(realCol) + "=" + value);
    // Only column 1 writes back, and empty text leaves the key as it was. std::stoi throws on text
    // that does not start with a number, so tests must type numbers into this column. A save in
    // column 2 is recorded but changes no item.
    if (auto* item = static_cast<KeyItem*>(GetRealItem(realItem)); item && realCol == 1 && !value.empty()) item->key = std::stoi(value);
    // Must stay the last step: the item pointer fetched above is not used once the cleanup has
    // run.
    if (cleanupWhileStoring) CleanupRealItems(TRUE);
  }
  void OnCancelInline(UINT, UINT) override { ++cancels; }
};

// Real items 0, 1 and 2 hold the keys 30, 10 and 20. They are shown unsorted, so screen row and
// real item agree until a test sorts. Columns 1 and 2 get an edit type, while column 0 keeps type
// 0 and serves as the column that refuses editing.
class ReportViewEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    const std::vector<CString> labels{"Name", "Key", "Tag"};
    const std::vector<UINT> widths{120, 80, 60};
    ASSERT_TRUE(view.AddRealCols(labels, nullptr, &widths));
    view.DisplayRealCols(FALSE);
    for (int key : {30, 10, 20}) view.AddRealItem(new KeyItem(&view, key));
    view.DisplayRealItems(TRUE);
    view.SetRealColEditType(1, Type::eEditTypeEdit);
    view.SetRealColEditType(2, Type::eEditTypeEdit);
    Settle();
  }
  void TearDown() override {
    // A test may end with an edit still open, so the container is hidden here, before the view
    // member is destroyed.
    view.GetControlContainer().hide();
    NvxSetProfilePath("");
  }
  // The same text control serves the cells of the view and the value rows of the property list, so
  // tests read and type through it in both cases.
  CNvxInputControl* Editor() { return static_cast<CNvxInputControl*>(view.Editors().m_Edit); }
  // Plays the editor reporting its end to the window that started the edit, either the view or the
  // property list. With next = 1 the edit moves on as Tab does; with 0 and 0 the value is stored
  // and the edit ends.
  void Save(HWND to, WPARAM next, LPARAM previous) {
    platform::ui::SendMessage(to, WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE, next, previous);
  }
  HWND ViewHwnd() { return platform::ui::windowHandle(&view); }
  // Starts from enabled, so a false result can only come from the view's own update handler.
  bool ModifyEnabled() {
    CCmdUI ui(static_cast<int>(WM_NVX_REPORTVIEW_MODIFY));
    ui.enabled = true;
    view.OnCmdMsg(WM_NVX_REPORTVIEW_MODIFY, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.enabled;
  }
  // The item must exist, since the pointer is used without a check.
  int Key(UINT realItem) const { return static_cast<KeyItem*>(view.GetRealItem(realItem))->key; }

  testsupport::ScopedRegistry registry;
  EditReportView view;
};

TEST(EditingViewClasses, AreMadeByClassWithModifyInTheItemMenu) {
  struct Case {
    const CRuntimeClass* made;
    const char* name;
  } cases[] = {{RUNTIME_CLASS(CNvxListViewEdit), "CNvxListViewEdit"},
               {RUNTIME_CLASS(CNvxReportViewEdit), "CNvxReportViewEdit"},
               {RUNTIME_CLASS(CNvxListViewEditPropCtrl), "CNvxListViewEditPropCtrl"},
               {RUNTIME_CLASS(CNvxReportViewEditPropCtrl), "CNvxReportViewEditPropCtrl"}};
  // The casts pick the checks that fit each object, so one loop covers the four classes and
  // compares the class name for each of them.
  for (const Case& c : cases) {
    CObject* object = c.made->CreateObject();
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.name);
    if (auto* report = dynamic_cast<CNvxReportViewEdit*>(object)) {
      EXPECT_EQ(report->ItemMenu() & CNvxReportViewEdit::kItemMenuModify, CNvxReportViewEdit::kItemMenuModify);
      EXPECT_TRUE(report->GetEditAllowed());
      EXPECT_TRUE(report->GetHandleTab());
    }
    if (auto* list = dynamic_cast<CNvxListViewEdit*>(object))
      EXPECT_EQ(list->GetPropCtrlClass(), RUNTIME_CLASS(CNvxListViewEditPropCtrl));
    delete object;
  }
}

TEST_F(ReportViewEditTest, ModifyIsGreyedForTwoSelectedAndOtherRefusals) {
  // Each refusal differs from the first, accepted row in exactly one field, so a failing row
  // points to a single condition.
  struct Case {
    std::vector<UINT> selected;
    UINT contextCol;
    BOOL allowed;
    BOOL disabled;
    bool enabled;
    const char* name;
  } cases[] = {
      {{0}, 1, TRUE, FALSE, true, "one selected editable cell"},
      {{0, 2}, 1, TRUE, FALSE, false, "two selected"},
      {{0}, 0, TRUE, FALSE, false, "a column of type 0"},
      {{0}, 1, FALSE, FALSE, false, "editing not allowed"},
      {{0}, 1, TRUE, TRUE, false, "a disabled item"},
  };
  view.DisableRealItemsEnabled(TRUE);
  for (const Case& c : cases) {
    // Clears the selection of the previous row first; otherwise the {0, 2} case could leave item 2
    // selected for the cases after it.
    view.SelectAllItems(FALSE, FALSE, TRUE);
    view.DisableRealItem(0, c.disabled, FALSE);
    view.SelectRealItems(c.selected, TRUE, FALSE, TRUE);
    view.SetEditAllowed(c.allowed);
    view.SetContext(0, c.contextCol);
    EXPECT_EQ(ModifyEnabled(), c.enabled) << c.name;
  }
}

TEST_F(ReportViewEditTest, ModifyEditsTheContextCellAndComesFirstInTheMenu) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  view.InsertGlobalItemMenu(&menu, 0, FALSE, 1, 1, 1, 1);
  std::string first;
  menu.GetMenuString(0, first, MF_BYPOSITION);
  EXPECT_EQ(first, "Modify...");
  EXPECT_EQ(menu.GetMenuItemID(0), WM_NVX_REPORTVIEW_MODIFY);
  CMenu without;
  ASSERT_TRUE(without.CreatePopupMenu());
  // With editing off the entry has to be absent, not just greyed, so a second menu is built from
  // scratch.
  view.SetEditAllowed(FALSE);
  view.InsertGlobalItemMenu(&without, 0, FALSE, 1, 1, 1, 1);
  std::string entry;
  // An empty menu has no position 0 to read. The entry then stays empty, which also counts as "no
  // Modify".
  if (without.GetMenuItemCount() > 0) without.GetMenuString(0, entry, MF_BYPOSITION);
  EXPECT_NE(entry, "Modify...");
  view.SetEditAllowed(TRUE);

  // Real item 1 holds key 10, so the editor must open with "10".
  view.SetContext(1, 1);
  ASSERT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_MODIFY, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(view.GetEditedRealItem(), 1u);
  EXPECT_EQ(view.GetEditedRealCol(), 1u);
  EXPECT_EQ(Editor()->GetString(), "10");
}

TEST_F(ReportViewEditTest, ASortedViewStartsTheEditWithTheCellsOwnText) {
  // Ascending by key gives 10, 20, 30, which are real items 1, 2, 0. Screen row 0 therefore shows
  // real item 1; taking the row for a real item would start the edit with "30".
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}});
  ASSERT_EQ(view.ScreenItemToReal(0), 1u);
  ASSERT_TRUE(view.EditRealItem(Type::eEditTypeEdit, 1, 0, 1, 1, TRUE));
  EXPECT_EQ(Editor()->GetString(), "10");
  EXPECT_EQ(view.GetEditedItem(), 0u);
  Editor()->SetString("40");
  Save(ViewHwnd(), 0, 0);
  EXPECT_EQ(Key(1), 40);
  EXPECT_EQ(view.stored, (std::vector<std::string>{"1,1=40"}));
  EXPECT_EQ(view.GetEditedRealItem(), kNone);
}

TEST_F(ReportViewEditTest, TabMovesByScreenOrderAndSkipsDisabledItems) {
  view.DisableRealItemsEnabled(TRUE);
  ASSERT_TRUE(view.DisableRealItem(1, TRUE, FALSE));
  // Starts in the last column of row 0, so Tab has to change rows. Row 1 is disabled and column 0
  // has type 0, which leaves row 2, column 1 as the next cell.
  ASSERT_TRUE(view.EditRealItem(Type::eEditTypeEdit, 0, 0, 2, 2, TRUE));
  Save(ViewHwnd(), 1, 0);
  EXPECT_EQ(view.GetEditedRealItem(), 2u) << "real item 1 (screen row 1) is disabled";
  EXPECT_EQ(view.GetEditedRealCol(), 1u);
  EXPECT_FALSE(view.EditRealItem(Type::eEditTypeEdit, 1, 1, 1, 1, TRUE)) << "a disabled item is never edited";
}

TEST_F(ReportViewEditTest, ASlowDoubleClickEditsTheRealCellUnderIt) {
  // The order on screen is real items 0, 2, 1, so a click on row 1 must reach real item 2 and not
  // real item 1.
  view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, FALSE}});  // 30, 20, 10
  view.DisableRealItemsEnabled(TRUE);
  ASSERT_TRUE(view.DisableRealItem(0, TRUE, FALSE));
  // Aims a few pixels inside the cell's top left corner and packs the point into lParam, so the
  // view has to find row and column from the position alone.
  const auto click = [this](UINT row, UINT col) {
    RECT cell{};
    view.GetListCtrl().GetSubItemRect(static_cast<int>(row), static_cast<int>(col), LVIR_LABEL, cell);
    platform::ui::SendMessage(ViewHwnd(), WM_NVX_DBLCLK_SLOW, 0,
                              MAKELPARAM(static_cast<unsigned>(cell.left + 5), static_cast<unsigned>(cell.top + 3)));
  };
  click(0, 1);
  EXPECT_EQ(view.GetEditedRealItem(), kNone) << "screen row 0 is real item 0, disabled";
  click(1, 0);
  EXPECT_EQ(view.GetEditedRealItem(), kNone) << "column 0 has type 0";
  click(1, 2);
  EXPECT_EQ(view.GetEditedRealItem(), 2u);
  EXPECT_EQ(view.GetEditedRealCol(), 2u);
  EXPECT_EQ(Editor()->GetString(), "t20");
}

TEST_F(ReportViewEditTest, ASaveAfterCleanupIsIgnored) {
  ASSERT_TRUE(view.EditRealItem(Type::eEditTypeEdit, 1, 1, 1, 1, TRUE));
  Editor()->SetString("99");
  // The editor is still open with "99" in it when its item goes away.
  view.CleanupRealItems(TRUE);
  EXPECT_TRUE(view.IsCleanupPending());
  // The new items take the old indices, so a late save for real item 1 would hit the item with key
  // 2 if it were let through.
  for (int key : {1, 2, 3}) view.AddRealItem(new KeyItem(&view, key));
  view.DisplayRealItems(TRUE);
  Save(ViewHwnd(), 0, 0);
  platform::ui::SendMessage(ViewHwnd(), WM_NVX_INPUT_CONTROL_CANCEL_INLINE, 0, 0);
  EXPECT_TRUE(view.stored.empty());
  EXPECT_EQ(view.cancels, 0);
  EXPECT_EQ(Key(1), 2) << "the new item in the old place is untouched";

  ASSERT_TRUE(view.EditRealItem(Type::eEditTypeEdit, 0, 0, 1, 1, TRUE));
  EXPECT_FALSE(view.IsCleanupPending()) << "the next edit clears the flag";
  // Second half: the items vanish inside the save itself. The value has already arrived, hence one
  // stored entry, but the requested Tab finds no cell to go to.
  view.cleanupWhileStoring = TRUE;
  Editor()->SetString("5");
  Save(ViewHwnd(), 1, 0);
  EXPECT_EQ(view.stored.size(), 1u);
  EXPECT_EQ(view.GetEditedRealItem(), kNone) << "the items went while storing: no next cell";
  EXPECT_FALSE(view.GetControlContainer().isVisible());
}

TEST_F(ReportViewEditTest, APropertyListEditsTheValueColumnOnly) {
  // The list shows one row per real column, with the label in column 0 and the value in column 1.
  // Row 1 is thus the key of real item 2, which is 20.
  view.DisplayRealItemProperties(2, nullptr);
  CNvxReportViewEditPropCtrl* props = view.GetReportViewEditPropCtrl();
  ASSERT_NE(props, nullptr) << "the editing view makes an editing property list";
  props->OnDblClick(1, 0);
  EXPECT_EQ(props->GetEditedRow(), kNone) << "the label column starts nothing";
  EXPECT_FALSE(props->GetControlContainer().isVisible());
  props->OnDblClick(1, 1);
  ASSERT_EQ(props->GetEditedRow(), 1u);
  EXPECT_EQ(Editor()->GetString(), "20");
  Editor()->SetString("25");
  // Sent to the list, not the view, yet the value ends up in the item through the view's
  // OnControlSaveValue, and the row's text is refreshed.
  Save(props->GetSafeHwnd(), 1, 0);
  EXPECT_EQ(Key(2), 25);
  EXPECT_EQ(props->GetItemText(1, 1), "25");
  EXPECT_EQ(props->GetEditedRow(), 2u) << "Tab goes on to the Tag row";
  // Row 2 is the last one and row 0 belongs to the column of type 0, so Tab wraps to row 1.
  Save(props->GetSafeHwnd(), 1, 0);
  EXPECT_EQ(props->GetEditedRow(), 1u) << "and wraps to the first editable row";
  props->GetControlContainer().hide();
}

TEST_F(ReportViewEditTest, APropertyListStoresNothingIntoAnItemDeletedMeanwhile) {
  view.SetDeleteAllowed(TRUE);
  view.DisplayRealItemProperties(1, nullptr);
  CNvxReportViewEditPropCtrl* props = view.GetReportViewEditPropCtrl();
  ASSERT_NE(props, nullptr);
  props->OnDblClick(1, 1);
  ASSERT_EQ(props->GetEditedRow(), 1u);
  Editor()->SetString("77");
  // Deletes the item while the list's editor still holds "77" for it.
  ASSERT_TRUE(view.DeleteRealItem(1, FALSE));
  Save(props->GetSafeHwnd(), 0, 0);
  // OnControlSaveValue records even when it finds no item, so an empty list shows that the save
  // stopped before that call.
  EXPECT_TRUE(view.stored.empty());
  EXPECT_EQ(props->GetEditedRow(), kNone);
  props->GetControlContainer().hide();
}

TEST_F(ReportViewEditTest, InThePropertyFormModifyEditsThereAndAnItemWithoutTextShowsADash) {
  view.AddRealItem(new KeyItem(&view, -1));
  view.DisplayRealItems(TRUE);
  // The new item comes last: with four items this is real item 3.
  const UINT silent = view.GetRealItemCount() - 1;
  view.DisplayRealItemProperties(0, nullptr);
  // The form is open on item 0, but the edit is asked of the view for another item. The form must
  // switch to that item and open the editor in its own row.
  ASSERT_TRUE(view.EditRealItem(Type::eEditTypeEdit, silent, view.RealItemToScreen(silent), 1, 1, TRUE));
  CNvxReportViewEditPropCtrl* props = view.GetReportViewEditPropCtrl();
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->GetRealItem(), silent) << "the item is shown first";
  EXPECT_EQ(props->GetEditedRow(), 1u);
  // Empty text does not change the key in OnControlSaveValue, so the item still has no text and
  // the row shows the dash.
  Editor()->SetString("");
  Save(props->GetSafeHwnd(), 0, 0);
  EXPECT_EQ(props->GetItemText(1, 1), "-");
  props->GetControlContainer().hide();
}

}  // namespace
