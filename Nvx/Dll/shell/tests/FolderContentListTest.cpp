// The folder content view's list: keys, clicks, renaming in place, the entry and
// background menus, deleting, and the watcher of the folder.

#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "Nvx/Dll/shell/tests/FolderContentViewFixture.h"
#include "platform/ui/MainFrame.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/WindowTimer.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QEventLoop>
#include <QTimer>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include <sys/mount.h>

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

// Select all and deselect all are one step of the selection model each (one range), however
// many rows: the cost grows with the rows, never with their square (timed in bench/nvx-shell).
TEST_F(FolderContentListTest, SelectAllAndDeselectAllOfABigFolderAreOneRangeAndOneNotice) {
  constexpr int kFiles = 3000;
  std::filesystem::create_directories(dir.path() + "/c/big");
  for (int n = 0; n < kFiles; ++n) std::ofstream(dir.path() + "/c/big/p" + std::to_string(n) + ".tesk");
  Make();
  Show("C:\\big");
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), kFiles);
  view->SetMultilineSelection(TRUE);
  selectionNotices = 0;
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selectionNotices, 1);
  QItemSelectionModel* selection = view->GetListCtrl().CurrentView()->selectionModel();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->selection().size(), 1) << "one range";
  std::vector<CNvxFolderContentView::ITEM_DATA> selected;
  view->GetSelectedItems(selected);
  EXPECT_EQ(selected.size(), static_cast<std::size_t>(kFiles));
  view->GetListCtrl().SelectAllItems(FALSE);
  EXPECT_EQ(selectionNotices, 2);
  EXPECT_FALSE(selection->hasSelection());
  view->GetListCtrl().SelectAllItems(FALSE);
  EXPECT_EQ(selectionNotices, 2) << "nothing was selected";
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
  // A name taken by another file is said with its reason; a name that is no name beeps and
  // is said with its own.
  const std::string taken = std::strerror(EEXIST);
  const std::string noName = NvxShellText(IDS_NVX_SHELL_NOT_A_PLAIN_NAME);
  const struct {
    const char* newName;
    bool taken;
    const char* label;
    int beeps;
    std::vector<unsigned> shown;
    std::string reason;
  } cases[] = {{"B.frt", false, "a.tesk", 0, {IDS_NVX_SHELL_NOT_RENAMED}, taken},
               {"..", false, "a.tesk", 1, {IDS_NVX_SHELL_NOT_RENAMED}, noName},
               {"x/y", false, "a.tesk", 1, {IDS_NVX_SHELL_NOT_RENAMED}, noName},
               {"x\\y", false, "a.tesk", 1, {IDS_NVX_SHELL_NOT_RENAMED}, noName},
               {"z.tesk", true, "z.tesk", 0, {}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName);
    beeps.Clear();
    prompt.clear();
    const std::string before = std::string("a.tesk");
    Focus(before, true);
    Key(Qt::Key_F2);
    QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(c.newName));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(beeps.Count(), c.beeps);
    EXPECT_EQ(prompt.shownIds(), c.shown);
    if (!c.shown.empty())
      EXPECT_EQ(prompt.shown().at(0).text,
                NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED, {"C:\\a.tesk", c.reason}));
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
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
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
  QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "a.tesk");
  ASSERT_NE(view->GetListCtrl().GetLabelEditor(), nullptr);
  EXPECT_EQ(view->GetListCtrl().GetLabelEditor()->GetSafeHwnd(), platform::ui::windowHandle(edit))
      << "the library's text edit edits the label";
  edit->setText("b.tesk");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(edit, &escape);
  EXPECT_FALSE(view->GetListCtrl().IsEditing());
  EXPECT_TRUE(Exists("c/a.tesk"));
  EXPECT_FALSE(Exists("c/b.tesk"));
  EXPECT_EQ(beeps.Count(), 0);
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

// A delete the trash cannot take (its volume is full) keeps the files, and one message names
// them with the reason, for one file and for several; the list still shows them.
TEST_F(FolderContentListTest, ADeleteTheTrashCannotTakeKeepsTheFilesAndNamesThemWithTheReason) {
  const std::string volume = dir.path() + "/c/mnt";
  testsupport::SmallTmpfs tmpfs(volume, "size=16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  std::ofstream(dir.path() + "/mounts", std::ios::app) << "tmpfs " << volume << " tmpfs rw 0 0\n";
  Write("c/mnt/y.tesk", 100);
  Write("c/mnt/z.tesk", 100);
  {
    std::ofstream filler(volume + "/filler", std::ios::binary);
    const std::string block(1024, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  Make();
  Show("C:\\mnt");
  const std::string noSpace = std::strerror(ENOSPC);
  const struct {
    std::vector<std::string> names;
    std::vector<unsigned> ids;
  } cases[] = {
      {{"y.tesk"}, {IDS_NVX_SHELL_TRASH_QUESTION, IDS_NVX_SHELL_NOT_DELETED}},
      {{"y.tesk", "z.tesk"}, {IDS_NVX_SHELL_TRASH_MANY_QUESTION, IDS_NVX_SHELL_MANY_NOT_DELETED}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    prompt.clear();
    view->GetListCtrl().SelectAllItems(FALSE);
    for (const std::string& name : c.names) Focus(name, true);
    prompt.queue(Answer::Yes);
    Key(Qt::Key_Delete);
    ASSERT_EQ(prompt.shownIds(), c.ids);
    const std::string said = prompt.shown().at(1).text;
    for (const std::string& name : c.names) {
      EXPECT_NE(said.find("C:\\mnt\\" + name), std::string::npos) << said;
      EXPECT_TRUE(Exists("c/mnt/" + name));
      EXPECT_NE(Row(name), -1);
    }
    EXPECT_NE(said.find(noSpace), std::string::npos) << said;
  }
}

// An open, a paste, a new folder or a rename that fails names the file and the reason in one
// message, as a failed delete does, and the files stay as they were: a paste (copied or cut)
// onto a full volume and into a read-only one, a new folder and a rename (F2, a name, Enter)
// on a read-only volume, an open without a program to open with and of a file gone behind
// the list's back.
TEST_F(FolderContentListTest, AFailedOpenPasteOrNewFolderNamesTheFileAndTheReason) {
  const std::string volume = dir.path() + "/c/mnt";
  testsupport::SmallTmpfs tmpfs(volume, "size=16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  std::ofstream(dir.path() + "/mounts", std::ios::app) << "tmpfs " << volume << " tmpfs rw 0 0\n";
  Write("c/mnt/y.tesk", 100);
  tmpfs.fill();
  // No program to open with is found (and none is started).
  testsupport::TempDir noPrograms;
  testsupport::ScopedEnv path("PATH", noPrograms.path());
  auto clipboard = [&](const char* marker) {
    auto* data = new QMimeData;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(dir.path() + "/c/B.frt"));
    data->setUrls({url});
    data->setData("x-special/gnome-copied-files", (QString::fromLatin1(marker) + url.toString()).toUtf8());
    QApplication::clipboard()->setMimeData(data);
  };
  auto background = [&](const char* entry) {
    view->choose = entry;
    view->OnBkContextMenu(CPoint(0, 0));
  };
  auto readOnly = [&] { ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0); };
  auto rename = [&](const std::string& name, const char* newName) {
    Focus(name, true);
    Key(Qt::Key_F2);
    QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromUtf8(newName));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
  };
  Make();
  Show("C:\\mnt");
  const struct {
    const char* name;
    std::function<void()> command;
    unsigned id;
    std::string named;
    std::string reason;
  } cases[] = {
      {"CopyOntoAFullVolume", [&] { clipboard("copy\n"), background("Paste"); }, IDS_NVX_SHELL_NOT_PASTED, "C:\\B.frt",
       std::strerror(ENOSPC)},
      {"CutOntoAFullVolume", [&] { clipboard("cut\n"), background("Paste"); }, IDS_NVX_SHELL_NOT_PASTED, "C:\\B.frt",
       std::strerror(ENOSPC)},
      {"OpenWithNoProgram", [&] { DoubleClick(Row("filler")); }, IDS_NVX_SHELL_NOT_OPENED, "C:\\mnt\\filler",
       NvxShellText(IDS_NVX_SHELL_NO_OPENER)},
      {"OpenOfAFileGone",
       [&] {
         std::filesystem::remove(volume + "/y.tesk");
         view->choose = "Open";
         EntryMenu("y.tesk");
       },
       IDS_NVX_SHELL_NOT_OPENED, "C:\\mnt\\y.tesk", std::strerror(ENOENT)},
      {"NewFolderOnAReadOnlyVolume", [&] { readOnly(), background("New Folder"); }, IDS_NVX_SHELL_FOLDER_NOT_MADE,
       "C:\\mnt\\Nuova Cartella", std::strerror(EROFS)},
      {"CopyIntoAReadOnlyVolume", [&] { clipboard("copy\n"), background("Paste"); }, IDS_NVX_SHELL_NOT_PASTED,
       "C:\\B.frt", std::strerror(EROFS)},
      {"RenameOnAReadOnlyVolume", [&] { rename("filler", "w.tesk"); }, IDS_NVX_SHELL_NOT_RENAMED,
       "C:\\mnt\\filler", std::strerror(EROFS)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.clear();
    std::vector<std::string> listed = Names();
    std::erase(listed, "y.tesk");
    c.command();
    ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{c.id});
    EXPECT_EQ(prompt.shown().at(0).text, NvxShellFilledText(c.id, {c.named, c.reason}));
    EXPECT_TRUE(Exists("c/B.frt"));
    std::vector<std::string> now = Names();
    std::erase(now, "y.tesk");
    EXPECT_EQ(now, listed) << "nothing new is listed";
    EXPECT_FALSE(Exists("c/mnt/B.frt"));
    EXPECT_FALSE(Exists("c/mnt/Nuova Cartella"));
    EXPECT_TRUE(Exists("c/mnt/filler"));
    EXPECT_FALSE(Exists("c/mnt/w.tesk"));
  }
}

// No to the question deletes nothing and reads nothing again: a file made meanwhile behind
// the list's back (no watcher) is not listed, the rows stay as they were.
TEST_F(FolderContentListTest, NoToTheDeleteQuestionReadsTheFolderNoAgain) {
  Make();
  Show("C:\\");
  const std::vector<std::string> before = Names();
  Write("c/later.tesk", 3);
  view->GetListCtrl().SelectAllItems(FALSE);
  Focus("a.tesk", true);
  prompt.queue(Answer::No);
  Key(Qt::Key_Delete);
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_TRASH_QUESTION});
  EXPECT_TRUE(Exists("c/a.tesk"));
  EXPECT_EQ(Names(), before) << "the folder was not read again";
}

// A file whose name is no UTF-8 keeps its bytes: F2 and Enter rename nothing, an edited
// name keeps the bytes it did not touch, and the trash records the name it really had.
TEST_F(FolderContentListTest, ANameThatIsNoUtf8KeepsItsBytesThroughEditRenameAndTrash) {
  const std::string bad = "bad\xff\xfe";
  Write("c/" + bad + ".txt", 7);
  Make();
  Show("C:\\");
  Focus(bad + ".txt", true);
  Key(Qt::Key_F2);
  QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
  ASSERT_NE(edit, nullptr);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  EXPECT_FALSE(view->GetListCtrl().IsEditing());
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(Exists("c/" + bad + ".txt")) << "F2 and Enter renamed nothing";

  Focus(bad + ".txt", true);
  Key(Qt::Key_F2);
  edit = view->GetListCtrl().GetLabelEdit();
  ASSERT_NE(edit, nullptr);
  QString text = edit->text();
  text.replace(".txt", ".tesk");
  edit->setText(text);
  QApplication::sendEvent(edit, &enter);
  EXPECT_TRUE(Exists("c/" + bad + ".tesk")) << "the untouched bytes stay";
  EXPECT_FALSE(Exists("c/" + bad + ".txt"));
  EXPECT_NE(Row(bad + ".tesk"), -1);

  view->GetListCtrl().SelectAllItems(FALSE);
  Focus(bad + ".tesk", true);
  prompt.queue(Answer::Yes);
  Key(Qt::Key_Delete);
  EXPECT_FALSE(Exists("c/" + bad + ".tesk"));
  std::ifstream info(dir.path() + "/data/Trash/info/" + bad + ".tesk.trashinfo");
  const std::string record((std::istreambuf_iterator<char>(info)), {});
  EXPECT_NE(record.find("Path=" + dir.path() + "/c/bad%FF%FE.tesk\n"), std::string::npos) << record;
}

// 测量.tesk in GBK bytes (a Chinese Windows machine named it) beside its UTF-8 twin: the two
// rows are told apart, F2 shows the GBK one's name as characters, Enter renames nothing, and
// an edited name is written in UTF-8.
TEST_F(FolderContentListTest, ANameInGbkBytesIsRenamedByItsCharactersAndToldApartFromItsTwin) {
  const std::string gbk = "\xB2\xE2\xC1\xBF.tesk";
  Write("c/" + gbk, 5);
  Write("c/测量.tesk", 6);
  Make();
  Show("C:\\");
  const auto shown = [&](const std::string& name) {
    return view->GetModel().data(view->GetModel().index(Row(name), 0), Qt::DisplayRole).toString();
  };
  EXPECT_EQ(shown(gbk), QStringLiteral("测量.tesk (GBK)"));
  EXPECT_EQ(shown("测量.tesk"), QStringLiteral("测量.tesk"));

  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  Focus(gbk, true);
  Key(Qt::Key_F2);
  QLineEdit* edit = view->GetListCtrl().GetLabelEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("测量.tesk"));
  QApplication::sendEvent(edit, &enter);
  EXPECT_TRUE(Exists("c/" + gbk)) << "Enter on the label as it was renamed nothing";

  Focus(gbk, true);
  Key(Qt::Key_F2);
  edit = view->GetListCtrl().GetLabelEdit();
  ASSERT_NE(edit, nullptr);
  edit->setText(QStringLiteral("测绘.tesk"));
  QApplication::sendEvent(edit, &enter);
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_FALSE(Exists("c/" + gbk));
  EXPECT_TRUE(Exists("c/测绘.tesk"));
  EXPECT_TRUE(Exists("c/测量.tesk")) << "the twin stays";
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

// A watched list sorted by size moves a file that grew past another: a changed row takes its
// place by the sort as a new one does.
TEST_F(FolderContentListTest, AFileThatGrowsInAListSortedBySizeMovesToItsPlace) {
  std::filesystem::create_directories(dir.path() + "/c/sized");
  Write("c/sized/small.tesk", 1024);
  Write("c/sized/large.tesk", 3 * 1024);
  Make();
  Show("C:\\sized", FALSE, TRUE);
  ASSERT_TRUE(view->IsMonitoring());
  emit view->GetListCtrl().DetailsView()->header()->sectionClicked(1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"small.tesk", "large.tesk"}));
  std::ofstream(dir.path() + "/c/sized/small.tesk", std::ios::app) << std::string(4 * 1024, 'x');
  EXPECT_TRUE(Until([&] { return Names() == std::vector<std::string>{"large.tesk", "small.tesk"}; }))
      << Names().front();
}

// A burst of writes into a watched folder of 5,000 entries: the notices are gathered, only
// the rows of the written, made and removed names change (the folder is never read again
// whole), and the window's thread stays free: a timer on it keeps firing throughout.
TEST_F(FolderContentListTest, ABurstOfWritesUpdatesOnlyTheirRowsAndTheWindowKeepsResponding) {
  constexpr int kEntries = 5000;
  constexpr int kWrites = 100;
  std::filesystem::create_directories(dir.path() + "/c/busy");
  for (int n = 0; n < kEntries; ++n) std::ofstream(dir.path() + "/c/busy/p" + std::to_string(n) + ".tesk");
  Make();
  Show("C:\\busy", FALSE, TRUE);
  ASSERT_TRUE(view->IsMonitoring());
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), kEntries);
  const int fillings = view->fillings;

  testsupport::WindowTimer ticker(10);
  ticker.start();
  std::atomic<bool> written{false};
  std::thread writer([&] {
    for (int n = 0; n < kWrites; ++n) {
      std::ofstream(dir.path() + "/c/busy/p" + std::to_string(n) + ".tesk", std::ios::app) << std::string(2048, 'x');
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ofstream(dir.path() + "/c/busy/made.tesk") << "x";
    std::filesystem::remove(dir.path() + "/c/busy/p4999.tesk");
    written = true;
  });
  // The rows' sizes, read in one pass per look: the test's own reading must not be what holds
  // the window's thread.
  // The time the looks take is counted apart: it is the test's, not the view's.
  std::map<std::string, long> sizes;
  qint64 lookingMs = 0;
  const auto look = [&] {
    QElapsedTimer looking;
    looking.start();
    sizes.clear();
    for (int item = 0; item < view->GetListCtrl().GetItemCount(); ++item)
      sizes[view->GetScreenItemData(item).strDisplayName] =
          static_cast<long>(view->GetScreenItemData(item).findData.nFileSizeLow);
    lookingMs += looking.elapsed();
  };
  const auto size = [&](const std::string& name) -> long {
    const auto found = sizes.find(name);
    return found == sizes.end() ? -1 : found->second;
  };
  QElapsedTimer burst;
  burst.start();
  // The event loop runs freely between looks; a look every quarter second keeps the test's own
  // reading of 5,000 rows out of what the timer measures.
  const auto done = [&] {
    look();
    return size("p0.tesk") == 2048 && size("p99.tesk") == 2048 && size("made.tesk") == 1 && size("p4999.tesk") == -1;
  };
  bool settled = false;
  for (int round = 0; round < 240 && !settled; ++round) {
    QEventLoop quarter;
    QTimer::singleShot(250, &quarter, &QEventLoop::quit);
    quarter.exec();
    settled = written && done();
  }
  writer.join();
  ticker.stop();
  const qint64 burstMs = burst.elapsed() - lookingMs;
  look();
  EXPECT_TRUE(settled) << "the rows follow the disk";
  EXPECT_EQ(view->GetListCtrl().GetItemCount(), kEntries) << "one made, one removed";
  EXPECT_EQ(size("p100.tesk"), 0) << "an untouched row";
  EXPECT_EQ(view->fillings, fillings) << "the folder was never read again whole";
  // A 10-ms timer on a free thread fires many times in every half second, however long the
  // burst; the bounds leave room for a loaded machine's scheduling, while a folder laid out
  // again for every batch holds the thread for many seconds.
  EXPECT_GE(ticker.ticks() * 500, burstMs) << ticker.ticks() << " ticks in " << burstMs << " ms besides " << lookingMs
                                           << " ms of looks";
  EXPECT_LT(ticker.longestGapMs(), 3000) << "the window's thread was never held for long";
}

TEST_F(FolderContentListTest, ChangesDuringADeleteGiveOneRefreshAtItsEnd) {
  Make();
  Show("C:\\", FALSE, TRUE);
  Focus("a.tesk", true);
  view->fillings = 0;
  prompt.queue(Answer::Yes);
  Key(Qt::Key_Delete);
  EXPECT_EQ(view->fillings, 1);
  // A later change is reported, as its own row: the folder is not read again for it, nor
  // for a notice of the delete.
  Write("later.tesk", 1);
  std::filesystem::rename(dir.path() + "/later.tesk", dir.path() + "/c/later.tesk");
  ASSERT_TRUE(Until([&] {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), "later.tesk") != names.end();
  }));
  EXPECT_EQ(view->fillings, 1);
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::find(names.begin(), names.end(), "a.tesk"), names.end());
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

TEST_F(FolderContentListTest, F5RefreshesButNotWhileALabelIsEdited) {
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
  Key(Qt::Key_F5);
  EXPECT_EQ(view->fillings, fillings + 1) << "F5 refreshes (the menu's text says F6)";
}

TEST_F(FolderContentListTest, ARefreshFromWithinARefreshDoesNothing) {
  Make();
  Show("C:\\");
  std::unique_ptr<TestFolderContentView> other = std::make_unique<TestFolderContentView>();
  ASSERT_TRUE(other->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 2));
  other->OnInitialUpdate();
  view->duringFilling = [&] {
    view->Refresh();
    other->Refresh();
  };
  view->fillings = 0;
  view->Refresh();
  EXPECT_EQ(view->fillings, 1);
  EXPECT_EQ(other->fillings, 0) << "the guard holds across views";
  EXPECT_EQ(Names().size(), 5u);
}

}  // namespace

namespace {

// While a menu of the view is open, its window procedure is the menu hook: the highlighted
// verb's help text stands in the frame's status bar, submenus and the view's own commands
// leave it, and closing the menu clears it and puts the view's own procedure back.
class FolderContentMenuHelpTest : public FolderContentListTest {
 protected:
  // Opens a menu through open(), highlighting the entries whose texts begin with those
  // given, one after the other; what the status bar shows after each.
  std::vector<std::string> Hover(const std::vector<const char*>& entries, const std::function<void()>& open) {
    std::vector<std::string> shown;
    const HWND hwnd = platform::ui::windowHandle(view.get());
    const WNDPROC before = platform::ui::GetWindowProc(hwnd);
    view->trackForReal = true;
    platform::ui::setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
      EXPECT_EQ(platform::ui::GetWindowProc(hwnd), &TestFolderContentView::HookWndProcForMenu);
      for (const char* entry : entries) {
        QAction* found = nullptr;
        for (QAction* action : menu.actions())
          if (!found && action->text().startsWith(QString::fromUtf8(entry))) found = action;
        EXPECT_NE(found, nullptr) << entry;
        if (found) found->hover();
        shown.push_back(frame.statusBar()->currentMessage().toStdString());
      }
      return nullptr;
    });
    open();
    platform::ui::setMenuTracker({});
    view->trackForReal = false;
    EXPECT_EQ(platform::ui::GetWindowProc(hwnd), before) << "the view's own procedure is back";
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty()) << "closing the menu clears the text";
    return shown;
  }

  platform::ui::MainFrame frame{0, false};
};

TEST_F(FolderContentMenuHelpTest, TheEntryMenusVerbsShowTheirHelpInTheFramesStatusBar) {
  // The view lives in the fixture's window, which leaves the frame before the frame goes.
  frame.setCentralWidget(&parent);
  struct Detach {
    QWidget* widget;
    ~Detach() { widget->setParent(nullptr); }
  } detach{&parent};
  Make([](TestFolderContentView& v) { v.SetAddSelectToContextMenu(TRUE); });
  Show("C:\\");
  const std::vector<std::string> shown =
      Hover({"Open", "Rename", "Select", "Delete"}, [&] { view->OnEntryContextMenu(Row("a.tesk"), 0, 0, CPoint(5, 5)); });
  using NvxShellHelper::GetCommandHelpText;
  EXPECT_EQ(shown, (std::vector<std::string>{GetCommandHelpText("open"), GetCommandHelpText("rename"),
                                             GetCommandHelpText("rename"), GetCommandHelpText("delete")}))
      << "the view's own Select leaves the text";
  EXPECT_FALSE(shown.front().empty());
}

TEST_F(FolderContentMenuHelpTest, TheBackgroundMenusVerbsShowTheirHelpAndTheViewsEntriesLeaveIt) {
  frame.setCentralWidget(&parent);
  struct Detach {
    QWidget* widget;
    ~Detach() { widget->setParent(nullptr); }
  } detach{&parent};
  Make();
  Show("C:\\");
  const std::vector<std::string> shown =
      Hover({"New Folder", "Visualizza", "Refresh"}, [&] { view->OnBkContextMenu(CPoint(0, 0)); });
  const std::string help = NvxShellHelper::GetCommandHelpText("newfolder");
  EXPECT_EQ(shown, (std::vector<std::string>{help, help, help}));
  EXPECT_FALSE(help.empty());
}

TEST_F(FolderContentMenuHelpTest, WithoutAFrameTheMenuStillOpensAndTheProcedureComesBack) {
  Make();
  Show("C:\\");
  // The fixture's window is no main window and no program runs: no text anywhere.
  const std::vector<std::string> shown = Hover({"Open"}, [&] { view->OnEntryContextMenu(Row("a.tesk"), 0, 0, CPoint(5, 5)); });
  EXPECT_EQ(shown, std::vector<std::string>{""});
}

}  // namespace
