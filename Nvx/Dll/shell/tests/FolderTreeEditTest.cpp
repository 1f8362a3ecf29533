// The folder tree: watching another process's changes, refreshing, renaming in place,
// deleting and the item menu.

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/process/Launch.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/TreeBlankClick.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/ModalScript.h"

#include <gtest/gtest.h>

#include "FolderTreeFixture.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStatusBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using platform::prompt::Answer;

// The base of the edit tests. A refusal can be heard as a beep or shown as a box, and the tests
// read both records, so that they also notice a refusal told in the wrong way.
class FolderTreeEditTest : public FolderTreeFixture {
 protected:
  // The change is made by a process of its own, so the tree can learn of it only by watching the
  // disk. A failed ASSERT leaves this function only: the test is marked as failed, but its next
  // lines still run.
  void Run(const char* program, std::vector<std::string> args) {
    const platform::process::LaunchResult result = platform::process::run(program, args);
    ASSERT_TRUE(result.ok && result.exitCode == 0) << program << " " << result.error;
  }
  CNvxBeepRecorder beeps;
  // Answers are queued before the key that leads to the question, and the boxes shown are kept for
  // the test to read.
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(FolderTreeEditTest, AnotherProcessesMkdirAppearsLastRmdirRemovesIt) {
  const HTREEITEM data = ShowData();
  ASSERT_TRUE(tree->IsWatching());
  Run("/bin/mkdir", {dir.path() + "/home/Data/Aaa"});
  // The notice of a change arrives some time after the program has ended, so the test waits for
  // it.
  ASSERT_TRUE(Until([&] { return Child(data, "Aaa") != nullptr; }));
  // Aaa would sort before Sub, but a folder found by watching is put behind the ones already
  // there.
  EXPECT_EQ(Labels(data), (std::vector<std::string>{"Sub", "Aaa"}));
  Run("/bin/rmdir", {dir.path() + "/home/Data/Aaa"});
  ASSERT_TRUE(Until([&] { return Child(data, "Aaa") == nullptr; }));
  EXPECT_EQ(Labels(data), std::vector<std::string>{"Sub"});
}

TEST_F(FolderTreeEditTest, AnotherProcessesRenameRemovesAndAdds) {
  const HTREEITEM data = ShowData();
  const HTREEITEM sub = Child(data, "Sub");
  Run("/bin/mv", {dir.path() + "/home/Data/Sub", dir.path() + "/home/Data/Renamed"});
  ASSERT_TRUE(Until([&] { return Child(data, "Renamed") != nullptr; }));
  // A rename seen from outside is a removal and an addition. The old item is gone, so a handle
  // kept across it must not be used.
  EXPECT_FALSE(tree->Items().Exists(sub));
  EXPECT_EQ(Labels(data), std::vector<std::string>{"Renamed"});
}

TEST_F(FolderTreeEditTest, ALabelEditHoldsRefreshes) {
  const HTREEITEM data = ShowData();
  ASSERT_TRUE(tree->SelectItem(Child(data, "Sub")));
  tree->OnKey(Qt::Key_F2, false);
  ASSERT_NE(tree->GetLabelEdit(), nullptr);
  std::filesystem::create_directories(dir.path() + "/home/Data/Zed");
  // While a label is being edited a refresh changes nothing, so the item under the editor cannot
  // be taken away.
  tree->RefreshNode(data);
  EXPECT_EQ(Child(data, "Zed"), nullptr);
  // FALSE gives the edit up without renaming. The refresh held back is dropped, not made up for:
  // Zed stays missing until its parent is refreshed again.
  tree->EndLabelEdit(FALSE);
  tree->OnKey(Qt::Key_F5, false);
  EXPECT_EQ(Child(data, "Zed"), nullptr) << "F5 refreshes the selected item, Sub";
  tree->RefreshNode(data);
  EXPECT_NE(Child(data, "Zed"), nullptr);
}

// An item not yet expanded holds a dummy child in place of its folders. A refresh must leave that
// very entry, as the folder has not been read.
TEST_F(FolderTreeEditTest, RefreshOnANeverExpandedItemDoesNothing) {
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM cDrive = Drive("C:");
  const HTREEITEM dummy = tree->GetDummyEntry(cDrive);
  ASSERT_NE(dummy, nullptr);
  tree->RefreshNode(cDrive);
  EXPECT_EQ(tree->GetDummyEntry(cDrive), dummy);
}

TEST_F(FolderTreeEditTest, ManyExpandedFoldersAreWatchedAndClosingJoins) {
  for (int i = 0; i < 150; ++i) std::filesystem::create_directories(dir.path() + "/home/Many/f" + std::to_string(i) + "/sub");
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Many"));
  const HTREEITEM many = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->Expand(many, TVE_EXPAND));
  for (HTREEITEM child : tree->Items().Children(many)) ASSERT_TRUE(tree->Expand(child, TVE_EXPAND));
  // The 150 subfolders and Many itself make 151 watched folders, and one above Many makes 152.
  EXPECT_GE(tree->WatchedFolders().size(), 152u);
  Run("/bin/mkdir", {dir.path() + "/home/Many/f149/late"});
  const HTREEITEM last = Child(many, "f149");
  ASSERT_TRUE(Until([&] { return Child(last, "late") != nullptr; }));
  // Hiding the folders ends the watch and empties the tree, even with this many folders watched.
  tree->HideFolders();
  EXPECT_FALSE(tree->IsWatching());
  EXPECT_EQ(tree->Items().GetCount(), 0u);
}

// One name typed into the label editor. The field name goes into the test's name, since text such
// as "a/b" may not stand there.
struct RenameCase {
  const char* name;
  const char* text;
  bool taken = false;  // a name another folder has: refused with a message naming the folder and why
};

class RefusedRenameTest : public FolderTreeEditTest, public ::testing::WithParamInterface<RenameCase> {};

// A text that cannot be a folder's name is refused with a beep and no box. A name already taken
// gets a box and no beep.
TEST_P(RefusedRenameTest, BeepsOrSaysWhyAndLeavesTheDiskAsItWas) {
  std::filesystem::create_directories(dir.path() + "/home/Data/Taken");
  const HTREEITEM data = ShowData();
  const HTREEITEM sub = Child(data, "Sub");
  ASSERT_TRUE(tree->SelectItem(sub));
  RenameSelectedTo(GetParam().text);
  EXPECT_EQ(beeps.Count(), GetParam().taken ? 0 : 1);
  if (GetParam().taken) {
    ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED});
    // The reason is the system's own text for EEXIST, asked for at run time, so the test does not
    // depend on its wording.
    EXPECT_EQ(prompt.shown().at(0).text,
              NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED, {"C:\\Data\\Sub", std::strerror(EEXIST)}));
  } else {
    EXPECT_TRUE(prompt.shown().empty());
  }
  EXPECT_TRUE(Exists("home/Data/Sub/Deep"));
  EXPECT_TRUE(Exists("home/Data/Taken"));
  // A rename that took "a/b" or "a\b" apart at the separator could have left a folder "a" behind.
  EXPECT_FALSE(Exists("home/Data/a"));
  EXPECT_EQ(tree->Items().GetItemText(sub), "Sub");
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedRenameTest,
                         ::testing::Values(RenameCase{"Separator", "a/b"}, RenameCase{"Backslash", "a\\b"},
                                           RenameCase{"Parent", ".."}, RenameCase{"ExistingName", "Taken", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box of a refused rename takes the focus from the label's editor, as a real box does:
// the rename is tried once and told once.
TEST_F(FolderTreeEditTest, ARefusedRenameShowsOneBoxThatTakesTheFocus) {
  std::filesystem::create_directories(dir.path() + "/home/Data/Taken");
  // Focus moves between widgets only in an active window, and losing the focus is what this test
  // is about.
  ASSERT_TRUE(hand::activate(tree.get()));
  const HTREEITEM sub = Child(ShowData(), "Sub");
  ASSERT_TRUE(tree->SelectItem(sub));
  tree->setFocus();
  // Real message boxes are needed here, since the scripted prompt opens no window that could take
  // the focus from the editor.
  const platform::ui::QtPromptPort boxes;
  testsupport::ModalScripts scripts;
  std::string told;
  scripts.add([&](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(box, nullptr) << window.metaObject()->className();
    told = box->text().toStdString();
    // The box is modal, so the rename does not return until somebody closes it.
    box->button(QMessageBox::Ok)->click();
  });
  RenameSelectedTo("Taken");
  // A second try set off by the editor's loss of focus may still wait in the event queue. It is
  // given the chance to run before the boxes are counted.
  QApplication::processEvents();
  EXPECT_EQ(scripts.shown(), 1) << "the refused rename was told twice";
  EXPECT_EQ(scripts.unexpected(), 0);
  EXPECT_NE(told.find("C:\\Data\\Sub"), std::string::npos) << told;
  EXPECT_TRUE(Exists("home/Data/Sub/Deep"));
  EXPECT_EQ(tree->Items().GetItemText(sub), "Sub");
}

// A folder holding a file another program holds is not renamed, as Windows refuses it: the
// box names the file held and why.
TEST_F(FolderTreeEditTest, AFolderHoldingAHeldFileIsNotRenamedAndTheBoxNamesTheFile) {
  // The stream is a temporary and closes at the end of this line, so the test's own process does
  // not keep the file open.
  std::ofstream(dir.path() + "/home/Data/Sub/Deep/job.tesk") << "job";
  // The hold lasts as long as this object, which therefore has to outlive the rename. The file
  // lies two levels down, so looking at the renamed folder's direct entries would not find it.
  const platform::fs::testing::HeldByAnotherProgram there(dir.path() + "/home/Data/Sub/Deep/job.tesk");
  ASSERT_TRUE(there.holds());
  const HTREEITEM sub = Child(ShowData(), "Sub");
  ASSERT_TRUE(tree->SelectItem(sub));
  RenameSelectedTo("测量");
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED});
  EXPECT_EQ(prompt.shown().at(0).text,
            NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED,
                               {"C:\\Data\\Sub", "C:\\Data\\Sub\\Deep\\job.tesk is open in another program"}));
  EXPECT_TRUE(Exists("home/Data/Sub/Deep/job.tesk"));
  EXPECT_FALSE(Exists("home/Data/测量"));
  EXPECT_EQ(tree->Items().GetItemText(sub), "Sub");
}

TEST_F(FolderTreeEditTest, APlainNameRenamesOnDiskAndInTheTree) {
  const HTREEITEM data = ShowData();
  const HTREEITEM sub = Child(data, "Sub");
  ASSERT_TRUE(tree->SelectItem(sub));
  // Sub is expanded first, so that it has been read under its old name when the rename comes.
  ASSERT_TRUE(tree->Expand(sub, TVE_EXPAND));
  RenameSelectedTo("测量");
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(Exists("home/Data/测量/Deep"));
  // Unlike a rename by another process, one made in the tree keeps the item: the same handle now
  // has the new text.
  EXPECT_EQ(tree->Items().GetItemText(sub), "测量");
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data\\测量");
  // The folder below must be reached through the new name. An item that kept its old path would
  // give C:\Data\Sub\Deep, which is no longer on the disk.
  ASSERT_TRUE(tree->Expand(sub, TVE_EXPAND));
  ASSERT_TRUE(tree->SelectItem(Child(sub, "Deep")));
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data\\测量\\Deep");
}

// A folder whose name is no UTF-8 keeps its bytes: F2 and Enter rename nothing, an edited
// name keeps the bytes it did not touch, and the trash records the name it really had.
TEST_F(FolderTreeEditTest, ANameThatIsNoUtf8KeepsItsBytesThroughEditRenameAndTrash) {
  // The bytes FF and FE occur in no UTF-8 text, so decoding them with replacement characters would
  // lose the name.
  const std::string bad = "bad\xff\xfe";
  std::filesystem::create_directories(dir.path() + "/home/Data/" + bad + "/inner");
  const HTREEITEM data = ShowData();
  ASSERT_NE(Child(data, bad), nullptr);
  ASSERT_TRUE(tree->SelectItem(Child(data, bad)));
  tree->OnKey(Qt::Key_F2, false);
  ASSERT_NE(tree->GetLabelEdit(), nullptr);
  // TRUE takes the editor's text, as Enter does. The text is unchanged, which counts neither as a
  // rename nor as a refusal, so there is no beep.
  tree->EndLabelEdit(TRUE);
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(Exists("home/Data/" + bad + "/inner")) << "F2 and Enter renamed nothing";
  EXPECT_EQ(Labels(data), (std::vector<std::string>{bad, "Sub"}));

  tree->OnKey(Qt::Key_F2, false);
  ASSERT_NE(tree->GetLabelEdit(), nullptr);
  // The new name is built from the editor's own text, so the two bytes must survive the way into
  // the editor and back.
  tree->GetLabelEdit()->setText(tree->GetLabelEdit()->text() + "-old");
  tree->EndLabelEdit(TRUE);
  EXPECT_TRUE(Exists("home/Data/" + bad + "-old/inner")) << "the untouched bytes stay";
  ASSERT_NE(Child(data, bad + "-old"), nullptr);

  ASSERT_TRUE(tree->SelectItem(Child(data, bad + "-old")));
  prompt.queue(Answer::Yes);
  tree->OnKey(Qt::Key_Delete, false);
  EXPECT_FALSE(Exists("home/Data/" + bad + "-old"));
  std::ifstream info(dir.path() + "/data/Trash/info/" + bad + "-old.trashinfo");
  const std::string record((std::istreambuf_iterator<char>(info)), {});
  // The record writes bytes outside ASCII as percent codes: FF FE becomes %FF%FE. Had the name
  // passed through replacement characters, %EF%BF%BD would stand there.
  EXPECT_NE(record.find("Path=" + dir.path() + "/home/Data/bad%FF%FE-old\n"), std::string::npos) << record;
}

// A folder a program of code page 936 named (测量 in GBK bytes): the label shows its name as
// characters, Enter on it as it was renames nothing, and an edited name is written in UTF-8.
TEST_F(FolderTreeEditTest, ANameInGbkBytesIsRenamedByItsCharacters) {
  // Four bytes, two characters of two bytes each, and no valid UTF-8.
  const std::string gbk = "\xB2\xE2\xC1\xBF";
  std::filesystem::create_directories(dir.path() + "/home/Data/" + gbk + "/inner");
  const HTREEITEM data = ShowData();
  ASSERT_NE(Child(data, gbk), nullptr);
  ASSERT_TRUE(tree->SelectItem(Child(data, gbk)));
  tree->OnKey(Qt::Key_F2, false);
  ASSERT_NE(tree->GetLabelEdit(), nullptr);
  EXPECT_EQ(tree->GetLabelEdit()->text(), QStringLiteral("测量"));
  tree->EndLabelEdit(TRUE);
  EXPECT_TRUE(Exists("home/Data/" + gbk + "/inner")) << "F2 and Enter renamed nothing";

  RenameSelectedTo("测量-旧");
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(Exists("home/Data/测量-旧/inner"));
  // The edited name is written anew as a whole. Unlike the name in the test above, which has no
  // characters to show for its bytes, nothing of the old spelling is kept.
  EXPECT_FALSE(Exists("home/Data/" + gbk));
}

// A folder named "Sub\Deep" would be "Deep" in "Sub" in drive-letter form: it is not listed,
// so a delete can never reach the other folder through it. A name that a program of code page
// 936 gave holds no backslash where 0x5C is the second byte of a character (乗 is 0x81 0x5C).
TEST_F(FolderTreeEditTest, ANameWithABackslashIsNotListed) {
  // In the last name B1 ED is one character and the 5C after it stands alone, a real backslash, so
  // it is not listed. In the fourth, B1 ED and 81 5C are two characters, and the stray FF behind
  // them does not change that. Its literal is in two pieces because b, a and d are hex digits and
  // would be read as part of the escape.
  for (const char* name : {"Sub\\Deep", "测站", "\x81\x5C", "\xB1\xED\x81\x5C" "bad\xff", "\xB1\xED\\Deep"})
    std::filesystem::create_directories(dir.path() + "/home/Data/" + name);
  const HTREEITEM data = ShowData();
  std::vector<std::string> labels = Labels(data);
  // The test asks which names are listed, not in what order. Strings compare by unsigned byte, so
  // Sub (53) comes first, then 81, B1 and E6.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"Sub", "\x81\x5C", "\xB1\xED\x81\x5C" "bad\xff", "测站"}));
}

TEST_F(FolderTreeEditTest, DrivesAndVirtualItemsAreNotRenamedOrDeleted) {
  ASSERT_TRUE(tree->DisplayFolders());
  for (HTREEITEM item : {Drive("C:"), tree->GetMyComputerItem()}) {
    ASSERT_TRUE(tree->SelectItem(item));
    tree->OnKey(Qt::Key_F2, false);
    tree->OnKey(Qt::Key_Delete, true);
    EXPECT_EQ(tree->GetLabelEdit(), nullptr);
  }
  // Two items with two keys each make four beeps. The refusal comes before any question, so no box
  // is shown.
  EXPECT_EQ(beeps.Count(), 4);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(FolderTreeEditTest, DeleteAsksThenTrashesTheFolder) {
  const HTREEITEM data = ShowData();
  ASSERT_TRUE(tree->SelectItem(Child(data, "Sub")));
  prompt.queue(Answer::Yes);
  tree->OnKey(Qt::Key_Delete, false);
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_TRASH_QUESTION});
  EXPECT_FALSE(Exists("home/Data/Sub"));
  // A trashed folder is two things: the folder under files and its record under info. The tree
  // drops the item at once, without waiting for the watch.
  EXPECT_TRUE(Exists("data/Trash/files/Sub/Deep"));
  EXPECT_TRUE(Exists("data/Trash/info/Sub.trashinfo"));
  EXPECT_EQ(Child(data, "Sub"), nullptr);
}

TEST_F(FolderTreeEditTest, ShiftDeleteAsksThenRemovesTheFolder) {
  const HTREEITEM data = ShowData();
  ASSERT_TRUE(tree->SelectItem(Child(data, "Sub")));
  prompt.queue(Answer::Yes);
  tree->OnKey(Qt::Key_Delete, true);
  // With Shift the question is another one, and after a yes the folder is removed without a copy
  // in the trash.
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_DELETE_QUESTION});
  EXPECT_FALSE(Exists("home/Data/Sub"));
  EXPECT_FALSE(Exists("data/Trash/files/Sub"));
  EXPECT_EQ(Child(data, "Sub"), nullptr);
}

TEST_F(FolderTreeEditTest, NoKeepsEverything) {
  const HTREEITEM data = ShowData();
  const HTREEITEM sub = Child(data, "Sub");
  ASSERT_TRUE(tree->SelectItem(sub));
  for (bool shift : {false, true}) {
    // Each press asks its own question, so each needs its own answer queued.
    prompt.queue(Answer::No);
    tree->OnKey(Qt::Key_Delete, shift);
  }
  EXPECT_EQ(prompt.shown().size(), 2u);
  EXPECT_TRUE(Exists("home/Data/Sub/Deep"));
  EXPECT_TRUE(tree->Items().Exists(sub));
}

TEST_F(FolderTreeEditTest, TheItemMenuHasNoClipboardEntriesAndEndsWithRefresh) {
  const HTREEITEM data = ShowData();
  CMenu popup;
  std::vector<std::string> verbs;
  ASSERT_TRUE(tree->BuildFolderContextMenu(Child(data, "Sub"), popup, verbs));
  std::vector<std::string> texts;
  for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
    std::string text;
    popup.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    texts.push_back(text);
  }
  // The empty text is the separator.
  EXPECT_EQ(texts, (std::vector<std::string>{"Open", "Delete", "Rename", "", "Refresh\tF6"}));
  EXPECT_EQ(popup.GetMenuItemID(popup.GetMenuItemCount() - 1), tree->RefreshCommandId());
  // The verbs' commands are small numbers counted from 1, so an id above 30000 keeps Refresh apart
  // from them.
  EXPECT_GT(tree->RefreshCommandId(), 30000u);
}

TEST_F(FolderTreeEditTest, TheMenuRenameEntryStartsTheLabelEditor) {
  const HTREEITEM data = ShowData();
  const HTREEITEM sub = Child(data, "Sub");
  CMenu popup;
  std::vector<std::string> verbs;
  ASSERT_TRUE(tree->BuildFolderContextMenu(sub, popup, verbs));
  const auto rename = std::find(verbs.begin(), verbs.end(), "rename");
  ASSERT_NE(rename, verbs.end());
  // A verb's command is its place in the list plus one. The place is looked up by name, so the
  // test does not depend on the order of the entries.
  tree->RunContextMenuCommand(sub, verbs, static_cast<UINT>(rename - verbs.begin()) + 1);
  EXPECT_NE(tree->GetLabelEdit(), nullptr);
}

// The selected folder's name clicked, then the blank below the folders at once: no label
// editor opens on the folder a moment later.
TEST_F(FolderTreeEditTest, AClickOnTheBlankSoonAfterOneOnTheSelectedNameStartsNoRename) {
  platform::ui::KeepTreeSelectionsOnBlankClicks();
  ShowData();
  hand::activate(tree.get());
  tree->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return tree->hasFocus(); }, 2000));
  const QModelIndex selected = tree->currentIndex();
  ASSERT_TRUE(selected.isValid());

  QWidget* blank = tree->viewport();
  const QPoint below(blank->width() / 2, blank->height() - 5);
  // If a folder lay under this point, the second click would select it and the test would prove
  // nothing.
  ASSERT_FALSE(tree->indexAt(below).isValid()) << "the point is below the folders";
  hand::clickText(tree.get(), selected);
  // The pause keeps the clicks apart but is short enough that an editor started by the first would
  // still be pending.
  QTest::qWait(50);
  hand::clickAt(blank, below);
  // A click on a selected name opens the editor only after a delay. The wait outlasts it, as an
  // earlier check would pass even with an editor on its way.
  QTest::qWait(1000);
  EXPECT_EQ(tree->GetLabelEdit(), nullptr);
  EXPECT_EQ(tree->currentIndex(), selected);
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data");
  EXPECT_TRUE(Exists("home/Data/Sub"));
}

// The setting takes away more than the menu: F2 opens no editor either.
TEST_F(FolderTreeEditTest, WithoutContextMenusThereIsNoMenuAndNoLabelEditor) {
  tree->SetShowContextMenu(FALSE);
  const HTREEITEM data = ShowData();
  CMenu popup;
  std::vector<std::string> verbs;
  EXPECT_FALSE(tree->BuildFolderContextMenu(Child(data, "Sub"), popup, verbs));
  ASSERT_TRUE(tree->SelectItem(Child(data, "Sub")));
  tree->OnKey(Qt::Key_F2, false);
  EXPECT_EQ(tree->GetLabelEdit(), nullptr);
}

TEST_F(FolderTreeEditTest, TheBackgroundMenuMakesANewFolder) {
  const HTREEITEM data = ShowData();
  CMenu popup;
  std::vector<std::string> verbs;
  ASSERT_TRUE(tree->BuildBkContextMenu(popup, verbs));
  ASSERT_EQ(verbs, (std::vector<std::string>{"paste", "newfolder"}));
  // Command 2 is the second verb, newfolder. No item is passed, so the new folder goes into the
  // selected one, Data.
  tree->RunContextMenuCommand(nullptr, verbs, 2);
  EXPECT_TRUE(Exists("home/Data/Nuova Cartella"));
  EXPECT_NE(Child(data, "Nuova Cartella"), nullptr);
}

TEST_F(FolderTreeEditTest, TheBackgroundMenuPastesCopiedFolders) {
  const HTREEITEM data = ShowData();
  // The clipboard is shared by the whole application and may still hold files from elsewhere.
  QApplication::clipboard()->clear();
  CMenu empty;
  std::vector<std::string> verbs;
  ASSERT_TRUE(tree->BuildBkContextMenu(empty, verbs));
  EXPECT_TRUE(empty.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED) << "nothing to paste";
  std::filesystem::create_directories(dir.path() + "/home/Survey/Day 1");
  auto* files = new QMimeData;
  // The clipboard owns the data once it is set, so the test does not delete it.
  files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.path() + "/home/Survey"))});
  QApplication::clipboard()->setMimeData(files);
  CMenu popup;
  // Whether paste is greyed is settled when the menu is built, so the changed clipboard needs a
  // new menu.
  ASSERT_TRUE(tree->BuildBkContextMenu(popup, verbs));
  EXPECT_FALSE(popup.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
  tree->RunContextMenuCommand(nullptr, verbs, 1);
  EXPECT_TRUE(Exists("home/Data/Survey/Day 1"));
  EXPECT_TRUE(Exists("home/Survey/Day 1")) << "a copy leaves the original";
  EXPECT_NE(Child(data, "Survey"), nullptr);
  EXPECT_EQ(beeps.Count(), 0);
}

// While the item menu is open, the highlighted verb's help text stands in the frame's
// status bar; entries of the tree's own (Refresh) leave it; closing the menu clears it.
TEST_F(FolderTreeEditTest, TheHighlightedVerbsHelpShowsInTheStatusBar) {
  const HTREEITEM data = ShowData();
  platform::ui::MainFrame frame(0, false);
  frame.setCentralWidget(tree.get());
  // The fixture owns the tree: it leaves the frame before the frame goes.
  struct Detach {
    QWidget* widget;
    // detach is declared after frame, so it is destroyed first. The other way round the frame
    // would delete its central widget, which the fixture's pointer would then delete again.
    ~Detach() { widget->setParent(nullptr); }
  } detach{tree.get()};
  ASSERT_TRUE(tree->SelectItem(Child(data, "Sub")));
  std::vector<std::string> shown;
  // The tracker takes the place of the open menu: it highlights three entries in turn, notes the
  // status bar after each, and returns null, so no command is run.
  platform::ui::setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
    for (const char* entry : {"Open", "Rename", "Refresh"}) {
      for (QAction* action : menu.actions())
        if (action->text().startsWith(entry)) action->hover();
      shown.push_back(frame.statusBar()->currentMessage().toStdString());
    }
    return nullptr;
  });
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0));
  QApplication::sendEvent(tree.get(), &event);
  // The tracker refers to local variables of this test and must not stay set after they are gone.
  platform::ui::setMenuTracker({});
  // The third text is still the one for rename, because highlighting Refresh does not touch the
  // status bar.
  EXPECT_EQ(shown, (std::vector<std::string>{NvxShellHelper::GetCommandHelpText("open"),
                                             NvxShellHelper::GetCommandHelpText("rename"),
                                             NvxShellHelper::GetCommandHelpText("rename")}));
  // If the help texts were empty, the comparison above would hold without anything being shown.
  EXPECT_FALSE(shown.front().empty());
  EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty()) << "closing the menu clears the text";
}

}  // namespace
