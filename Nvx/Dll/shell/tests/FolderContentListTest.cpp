// The folder content view's list: keys, clicks, renaming in place, the entry and
// background menus, deleting, and the watcher of the folder.

#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "Nvx/Dll/shell/tests/FolderContentViewFixture.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>

namespace {

using platform::prompt::Answer;

class FolderContentListTest : public FolderContentViewFixture {
 protected:
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = view->GetListCtrl().CurrentView();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
  }
  void Click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = view->GetListCtrl().CurrentView()->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(target->mapToGlobal(at)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(target->mapToGlobal(at)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  void DoubleClick(int row) {
    QAbstractItemView* list = view->GetListCtrl().CurrentView();
    const QPoint at = list->visualRect(view->GetModel().index(row, 0)).center();
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
  }
  void Focus(const std::string& name, bool select) {
    const int row = Row(name);
    view->GetListCtrl().SetItemState(row, LVIS_FOCUSED | (select ? LVIS_SELECTED : 0u), LVIS_FOCUSED | LVIS_SELECTED);
  }
  // The menu on an entry, opened as a right click on it opens it.
  void EntryMenu(const std::string& name) {
    QAbstractItemView* list = view->GetListCtrl().CurrentView();
    const QPoint at = list->visualRect(view->GetModel().index(Row(name), 0)).center();
    view->GetListCtrl().OnContextMenu(list->viewport()->mapToGlobal(at));
  }
  bool Has(const RecordedMenu& menu, const std::string& text) {
    return std::find(menu.texts.begin(), menu.texts.end(), text) != menu.texts.end();
  }
};

TEST_F(FolderContentListTest, CtrlABeepsInSingleSelectionAndSelectsAllWithOneNotice) {
  Make();
  Show("C:\\");
  view->SetMultilineSelection(FALSE);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(view->GetListCtrl().GetNextItem(-1, LVNI_SELECTED), -1);
  EXPECT_EQ(selectionNotices, 0);
  view->SetMultilineSelection(TRUE);
  Key(Qt::Key_A, Qt::ControlModifier);
  std::vector<CNvxFolderContentView::ITEM_DATA> selected;
  view->GetSelectedItems(selected);
  EXPECT_EQ(selected.size(), 5u);
  EXPECT_EQ(selectionNotices, 1);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selectionNotices, 1) << "all were selected already";
  EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(FolderContentListTest, AClickOnEmptySpaceDeselectsWithOneNotice) {
  Make();
  Show("C:\\");
  view->GetListCtrl().SelectAllItems(TRUE);
  selectionNotices = 0;
  Click(QPoint(300, 380));
  EXPECT_EQ(view->GetListCtrl().GetNextItem(-1, LVNI_SELECTED), -1);
  EXPECT_EQ(selectionNotices, 1);
  Click(QPoint(300, 380), Qt::RightButton);
  EXPECT_EQ(selectionNotices, 1) << "nothing was selected";
}

TEST_F(FolderContentListTest, BackspaceSendsUpOneLevelToTheNotifyWindows) {
  Make();
  Show("C:\\");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(commands, std::vector<UINT>{56123u});
}

TEST_F(FolderContentListTest, F2OnAnEntryThatCannotBeRenamedBeeps) {
  Make();
  Show(NvxShellHelper::kMyComputerParseName, TRUE);
  ASSERT_GT(view->GetListCtrl().GetItemCount(), 0);
  view->GetListCtrl().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  Key(Qt::Key_F2);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_FALSE(view->GetListCtrl().IsEditing());
}

TEST_F(FolderContentListTest, RenamesFollowTheNameRulesAndNeverReplace) {
  Make();
  Show("C:\\");
  const struct {
    const char* newName;
    bool taken;
    const char* label;
  } cases[] = {{"B.frt", false, "a.tesk"}, {"..", false, "a.tesk"}, {"x/y", false, "a.tesk"},
               {"x\\y", false, "a.tesk"},  {"z.tesk", true, "z.tesk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName);
    beeps.Clear();
    const std::string before = std::string("a.tesk");
    Focus(before, true);
    Key(Qt::Key_F2);
    QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(c.newName));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(beeps.Count(), c.taken ? 0 : 1);
    EXPECT_NE(Row(c.label), -1);
    EXPECT_EQ(Exists("c/z.tesk"), c.taken);
  }
  std::ifstream kept(dir.path() + "/c/B.frt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}).size(), 3000u) << "B.frt was never replaced";
}

TEST_F(FolderContentListTest, TheMenuKeyOpensTheBackgroundMenuAtTheTopLeft) {
  Make();
  Show("C:\\");
  Focus("a.tesk", true);
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5));
  QApplication::sendEvent(view->GetListCtrl().CurrentView(), &event);
  ASSERT_EQ(view->menus.size(), 1u);
  EXPECT_EQ(view->menus[0].texts.at(0), "Visualizza");
  EXPECT_EQ(view->menus[0].ptScreen, view->GetListCtrl().CurrentView()->viewport()->mapToGlobal(QPoint(0, 0)));
}

TEST_F(FolderContentListTest, TheEntryMenuHasNoClipboardVerbsAndRenameEditsInPlace) {
  Make();
  Show("C:\\");
  Focus("a.tesk", true);
  view->choose = "Rename";
  EntryMenu("a.tesk");
  ASSERT_EQ(view->menus.size(), 1u);
  const RecordedMenu& menu = view->menus[0];
  for (const char* verb : {"Cut", "Copy", "Paste"}) EXPECT_FALSE(Has(menu, verb)) << verb;
  EXPECT_TRUE(Has(menu, "Rename"));
  EXPECT_TRUE(Has(menu, "Delete"));
  ASSERT_NE(view->GetListCtrl().GetLabelEdit(), nullptr);
  EXPECT_EQ(view->GetListCtrl().GetLabelEdit()->text().toStdString(), "a.tesk");
}

TEST_F(FolderContentListTest, DetailsFromTheBackgroundMenuSwitchesAfterTheMenuCloses) {
  Make();
  Show("C:\\");
  ASSERT_TRUE(view->SetViewType(CNvxFolderContentView::eList));
  view->choose = "Visualizza>Details";
  view->OnBkContextMenu(CPoint(0, 0));
  ASSERT_EQ(view->menus.size(), 1u);
  EXPECT_TRUE(Has(view->menus[0], "Visualizza>Large Icons"));
  EXPECT_TRUE(Has(view->menus[0], "Refresh\tF6"));
  EXPECT_EQ(view->GetViewType(), CNvxFolderContentView::eList) << "not while the menu is open";
  EXPECT_TRUE(Until([&] { return view->GetViewType() == CNvxFolderContentView::eDetails; }));
}

TEST_F(FolderContentListTest, WithSelectOnItHeadsTheMenuAndADoubleClickNotifiesTheParseName) {
  Make([](TestFolderContentView& v) { v.SetAddSelectToContextMenu(TRUE); });
  Show("C:\\");
  view->choose = "Select";
  EntryMenu("B.frt");
  ASSERT_EQ(view->menus.size(), 1u);
  EXPECT_EQ(view->menus[0].texts.at(0), "Select");
  EXPECT_EQ(view->menus[0].texts.at(1), "-");
  EXPECT_EQ(chosenNames, std::vector<std::string>{"B.frt"});
  DoubleClick(Row("Jobs"));
  EXPECT_EQ(chosenNames, (std::vector<std::string>{"B.frt", "Jobs"}));
}

TEST_F(FolderContentListTest, DeleteAsksAndTrashesShiftDeleteAsksAndRemoves) {
  const struct {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    unsigned question;
    bool trashed;
  } cases[] = {{"a.tesk", Qt::NoModifier, IDS_NVX_SHELL_TRASH_QUESTION, true},
               {"B.frt", Qt::ShiftModifier, IDS_NVX_SHELL_DELETE_QUESTION, false}};
  Make();
  Show("C:\\");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.clear();
    view->GetListCtrl().SelectAllItems(FALSE);
    Focus(c.name, true);
    prompt.queue(Answer::Yes);
    Key(Qt::Key_Delete, c.modifiers);
    EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{c.question});
    EXPECT_FALSE(Exists(std::string("c/") + c.name));
    const std::vector<std::string> trashed = NvxTrashedNames();
    EXPECT_EQ(std::find(trashed.begin(), trashed.end(), c.name) != trashed.end(), c.trashed);
    for (const std::string& name : Names()) EXPECT_NE(name, c.name) << "the list was refreshed";
  }
}

TEST_F(FolderContentListTest, DeletingVirtualEntriesDoesNothing) {
  Make();
  Show("");
  ASSERT_GT(view->GetListCtrl().GetItemCount(), 0);
  view->GetListCtrl().SelectAllItems(TRUE);
  std::vector<CNvxFolderContentView::ITEM_DATA> selected;
  view->GetSelectedItems(selected);
  for (int item = 0; item < view->GetListCtrl().GetItemCount(); ++item)
    if (!NvxShellHelper::IsVirtualPath(view->GetScreenItemData(item).strPath))
      view->GetListCtrl().SetItemState(item, 0, LVIS_SELECTED);
  const int fillings = view->fillings;
  Key(Qt::Key_Delete);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_EQ(view->fillings, fillings);
}

TEST_F(FolderContentListTest, AFileMadeByAnotherProcessAppearsUnasked) {
  Make();
  Show("C:\\", FALSE, TRUE);
  ASSERT_TRUE(view->IsMonitoring());
  const std::string command = "touch '" + dir.path() + "/c/new.tesk'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(Until([&] {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), "new.tesk") != names.end();
  }));
}

TEST_F(FolderContentListTest, ChangesDuringADeleteGiveOneRefreshAtItsEnd) {
  Make();
  Show("C:\\", FALSE, TRUE);
  Focus("a.tesk", true);
  view->fillings = 0;
  prompt.queue(Answer::Yes);
  Key(Qt::Key_Delete);
  EXPECT_EQ(view->fillings, 1);
  // A later change is reported; a notice of the delete would have come before it. The file
  // moves in whole (one event), so the later change is one notice.
  Write("later.tesk", 1);
  std::filesystem::rename(dir.path() + "/later.tesk", dir.path() + "/c/later.tesk");
  ASSERT_TRUE(Until([&] { return view->fillings >= 2; }));
  EXPECT_EQ(view->fillings, 2);
}

TEST_F(FolderContentListTest, FolderSwitchesNeverRunTwoWatchersAndMyComputerRunsNone) {
  Make();
  const std::string native = dir.path() + "/c";
  const struct {
    const char* path;
    BOOL bMyComputer;
    std::vector<std::string> watched;
  } steps[] = {{"C:\\", FALSE, {native}},
               {"C:\\Jobs", FALSE, {native + "/Jobs"}},
               {"C:\\archive", FALSE, {native + "/archive"}},
               {NvxShellHelper::kMyComputerParseName, TRUE, {}},
               {"C:\\", FALSE, {native}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.path);
    Show(step.path, step.bMyComputer, TRUE);
    EXPECT_EQ(view->WatchedFolders(), step.watched);
    EXPECT_EQ(view->IsMonitoring(), !step.watched.empty());
  }
}

TEST_F(FolderContentListTest, RefreshDoesNothingWhileALabelIsEdited) {
  Make();
  Show("C:\\");
  Focus("a.tesk", true);
  Key(Qt::Key_F2);
  ASSERT_TRUE(view->GetListCtrl().IsEditing());
  const int fillings = view->fillings;
  Key(Qt::Key_F5);
  view->Refresh();
  EXPECT_EQ(view->fillings, fillings);
  view->GetListCtrl().EndLabelEdit(FALSE);
  view->Refresh();
  EXPECT_EQ(view->fillings, fillings + 1);
}

}  // namespace
