#include "data-exchange/application/explorer/tests/ExplorerFixture.h"

#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/drivers/TreeItemData.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/ui/TreeBlankClick.h"
#include "tools/testsupport/Hand.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <utility>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::prompt::Answer;

namespace {

constexpr int kRightPane = 0x2F;

// Types text into the open label editor of the view as the user types it and ends the edit
// with Enter.
void finishLabelEdit(CDriveViewEx& view, const QString& text) {
  auto* tree = static_cast<explorer::DriveTree*>(view.Tree());
  QTreeWidgetItem* item = tree->editingItem();
  ASSERT_NE(item, nullptr) << "no label is being edited";
  auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->indexFromItem(item)));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QInputMethodEvent typed;  // Chinese names come through the input method
  typed.setCommitString(text);
  QApplication::sendEvent(editor, &typed);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor's Enter ends the edit from the event loop
}

bool enabled(CDriveViewEx& view, int command) {
  platform::ui::CmdUI ui(command);
  EXPECT_TRUE(view.RunUpdate(ui));
  return ui.enabled;
}

}  // namespace

TEST_F(ExplorerTest, NewFolderTakesTheNextFreeNumberAndOpensItsLabel) {
  makeFolder(cFile("New folder"));
  makeFolder(cFile("New folder (2)"));
  auto& view = addView(kRightPane);
  show();
  QTreeWidgetItem* c = root(view, "C:\\");
  view.Tree()->setCurrentItem(c);
  view.OnNewFolder();
  EXPECT_TRUE(fs::is_directory(cFile("New folder (3)")));
  QTreeWidgetItem* made = child(c, "New folder (3)");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(view.Tree()->currentItem(), made);
  EXPECT_EQ(static_cast<explorer::DriveTree*>(view.Tree())->editingItem(), made);
  finishLabelEdit(view, "Jobs");
  EXPECT_TRUE(fs::is_directory(cFile("Jobs")));
  EXPECT_EQ(made->text(0), "Jobs");
  EXPECT_TRUE(prompt_.shown().empty());
}

// A rename onto a name the folder holds already (or one Windows takes for it) changes nothing
// and says nothing, as on Windows; a label that names no entry of the same folder renames
// nothing and says why.
TEST_F(ExplorerTest, ARenameOntoAnExistingNameChangesNothingAndSaysNothing) {
  dir_.write("c/a.txt", "first");
  dir_.write("c/b.txt", "second");
  dir_.write("c/\xB2\xE2\xC1\xBF.txt", "gbk");  // 测量.txt in GBK bytes
  makeFolder(cFile("folder"));
  auto& view = addView(kRightPane);
  show();
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  // The name itself, a file's or a folder's; a name differing only in ASCII case; the UTF-8
  // spelling of a name in GBK bytes.
  // The name as Windows stores it, trailing dots and blanks dropped, is such a name too.
  for (const QString& taken : {QString("b.txt"), QString("folder"), QString("B.TXT"), QStringLiteral("测量.txt"),
                               QString("b.txt."), QString("B.TXT "), QString("folder. .")}) {
    SCOPED_TRACE(taken.toStdString());
    prompt_.clear();
    QTreeWidgetItem* a = child(c, "a.txt");
    view.Tree()->setCurrentItem(a);
    view.OnRename();
    finishLabelEdit(view, taken);
    EXPECT_EQ(a->text(0), "a.txt");
    EXPECT_EQ(dir_.read("c/a.txt"), "first");
    EXPECT_EQ(dir_.read("c/b.txt"), "second");
    EXPECT_TRUE(fs::is_directory(cFile("folder")));
    EXPECT_FALSE(fs::exists(cFile(taken.toStdString())) && taken != "b.txt" && taken != "folder") << "a twin was made";
    EXPECT_TRUE(prompt_.shown().empty());
  }
  prompt_.clear();
  QTreeWidgetItem* a = child(c, "a.txt");
  view.Tree()->setCurrentItem(a);
  for (const QString& outside : {QString("..\\escaped.txt"), QString("x/y.txt"), QString("..")}) {
    SCOPED_TRACE(outside.toStdString());
    prompt_.clear();
    view.OnRename();
    finishLabelEdit(view, outside);
    EXPECT_TRUE(fs::exists(cFile("a.txt"))) << "a label names an entry of the same folder only";
    EXPECT_EQ(a->text(0), "a.txt");
    EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{909})) << "the user is told why";
  }
  prompt_.clear();
  view.OnRename();
  finishLabelEdit(view, "c.txt");
  EXPECT_EQ(a->text(0), "c.txt");
  EXPECT_EQ(dir_.read("c/c.txt"), "first");
  view.OnRename();
  finishLabelEdit(view, "C.txt");
  EXPECT_EQ(a->text(0), "C.txt") << "a name's own case changes";
  EXPECT_EQ(dir_.read("c/C.txt"), "first");
  view.OnRename();
  finishLabelEdit(view, "d.txt. ");
  EXPECT_EQ(a->text(0), "d.txt") << "the name is the one Windows stores";
  EXPECT_EQ(dir_.read("c/d.txt"), "first");
  EXPECT_FALSE(fs::exists(cFile("d.txt. ")));
  EXPECT_TRUE(prompt_.shown().empty());
}

// A file another program holds, or a folder holding one, is not renamed, and the box says which
// file is held and why, by its drive path (a name in GBK bytes beside its UTF-8 twin with its
// mark); one box per refused rename.
TEST_F(ExplorerTest, ARefusedRenameOfAHeldFileSaysWhichFileAndWhy) {
  dir_.write("c/held.txt", "held");
  dir_.write("c/jobs/deeper/job.tesk", "job");
  // "测试.tesk" in GBK bytes beside its UTF-8 twin: the held one is named with its mark.
  dir_.write("c/twins/\xB2\xE2\xCA\xD4.tesk", "job");
  dir_.write("c/twins/测试.tesk", "twin");
  auto& view = addView(kRightPane);
  show();
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  const struct {
    QString node, renamed;
    std::string held, named;
  } cases[] = {{"held.txt", "renamed.txt", "c/held.txt", "C:\\held.txt"},
               {"jobs", "jobs2", "c/jobs/deeper/job.tesk", "C:\\jobs\\deeper\\job.tesk"},
               {"twins", "twins2", "c/twins/\xB2\xE2\xCA\xD4.tesk", "C:\\twins\\测试.tesk (GBK) is open"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.node.toStdString());
    prompt_.clear();
    const platform::fs::testing::HeldByAnotherProgram there(cFile(k.held.substr(2)));
    ASSERT_TRUE(there.holds());
    QTreeWidgetItem* node = child(c, k.node);
    ASSERT_NE(node, nullptr);
    view.Tree()->setCurrentItem(node);
    view.OnRename();
    finishLabelEdit(view, k.renamed);
    EXPECT_EQ(node->text(0), k.node);
    EXPECT_EQ(dir_.read(k.held), k.held == "c/held.txt" ? "held" : "job");
    EXPECT_FALSE(fs::exists(cFile(k.renamed.toStdString())));
    const std::vector<platform::prompt::Message> shown = prompt_.shown();
    ASSERT_EQ(shown.size(), 1u) << "one box for one refused rename";
    EXPECT_NE(shown.front().text.find(k.named), std::string::npos) << shown.front().text;
    EXPECT_NE(shown.front().text.find("open in another program"), std::string::npos) << shown.front().text;
    EXPECT_EQ(shown.front().text.find(dir_.path()), std::string::npos) << "a machine path: " << shown.front().text;
  }
}

TEST_F(ExplorerTest, ALabelEditOfAGbkNameRenamesOnlyWhenTheTextChanged) {
  // Folders a program of code page 936 named: GBK bytes, no UTF-8. "乗" is 0x81 0x5C, whose
  // second byte is no separator.
  const struct {
    std::string gbk;
    QString shown;
  } cases[] = {{"\xB2\xE2\xCA\xD4", QStringLiteral("测试")}, {"\x81\x5C", QStringLiteral("乗")}};
  for (const auto& c : cases) makeFolder(cFile(c.gbk));
  auto& view = addView(kRightPane);
  show();
  QTreeWidgetItem* root_ = root(view, "C:\\");
  expand(root_);
  auto* tree = static_cast<explorer::DriveTree*>(view.Tree());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    QTreeWidgetItem* folder = child(root_, c.shown);
    ASSERT_NE(folder, nullptr);
    view.Tree()->setCurrentItem(folder);
    view.OnRename();
    auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->indexFromItem(folder)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), c.shown);
    tree->commitLabelEdit();
    EXPECT_TRUE(fs::is_directory(cFile(c.gbk))) << "Enter on the unchanged label renames nothing";
    view.OnRename();
    finishLabelEdit(view, c.shown + "2");
    EXPECT_FALSE(fs::exists(cFile(c.gbk)));
    const std::string renamed = (c.shown + "2").toStdString();
    EXPECT_TRUE(fs::is_directory(cFile(renamed))) << "a typed name is written as the disk writes names";
    EXPECT_EQ(view.GetItemPath(folder), "C:\\" + renamed);
    EXPECT_EQ(folder->text(0), c.shown + "2");
  }
  EXPECT_TRUE(prompt_.shown().empty());
}

// The path bar names the node the user sees: a file in GBK bytes beside its UTF-8 twin with
// its mark, and a node given a new name by F2 by that name.
TEST_F(ExplorerTest, ThePathBarNamesATwinByItsMarkAndARenamedNodeByItsNewName) {
  dir_.write("c/测量.txt", "UTF-8\r\n");
  dir_.write("c/\xB2\xE2\xC1\xBF.txt", "GBK\r\n");
  auto& view = addView(kRightPane);
  show();
  QLabel label;
  view.SetPathLabel(&label);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  QTreeWidgetItem* twin = child(c, QStringLiteral("测量.txt (GBK)"));
  ASSERT_NE(twin, nullptr) << texts(c).join(',').toStdString();
  view.Tree()->setCurrentItem(twin);
  EXPECT_EQ(label.text(), QStringLiteral(" C:\\测量.txt (GBK)"));
  view.OnRename();
  finishLabelEdit(view, QStringLiteral("改名.txt"));
  ASSERT_TRUE(fs::exists(cFile("改名.txt")));
  EXPECT_EQ(view.Tree()->currentItem(), twin);
  EXPECT_EQ(label.text(), QStringLiteral(" C:\\改名.txt"));
}

TEST_F(ExplorerTest, DriveRootsAndNodesWithoutTheRenameBitKeepTheirLabels) {
  dir_.write("c/ro.txt", "x");
  ::chmod(cFile("ro.txt").c_str(), 0444);
  auto& view = addView(kRightPane);
  show();
  QTreeWidgetItem* c = root(view, "C:\\");
  view.Tree()->setCurrentItem(c);
  view.OnRename();
  EXPECT_EQ(static_cast<explorer::DriveTree*>(view.Tree())->editingItem(), nullptr);
  expand(c);
  view.Tree()->setCurrentItem(child(c, "ro.txt"));
  view.OnRename();
  EXPECT_EQ(static_cast<explorer::DriveTree*>(view.Tree())->editingItem(), nullptr);
}

// The selected folder's name clicked, then the blank below the nodes at once: no rename
// editor opens on the folder a moment later.
TEST_F(ExplorerTest, AClickOnTheBlankSoonAfterOneOnTheSelectedNameStartsNoRename) {
  platform::ui::KeepTreeSelectionsOnBlankClicks();
  makeFolder(cFile("MV"));
  auto& view = addView(kRightPane);
  show();
  auto* tree = static_cast<explorer::DriveTree*>(view.Tree());
  hand::activate(splitter_.get());
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  QTreeWidgetItem* mv = child(c, "MV");
  ASSERT_NE(mv, nullptr);
  hand::clickText(tree, tree->indexFromItem(mv));
  hand::waitPastDoubleClick();
  ASSERT_EQ(tree->currentItem(), mv);
  ASSERT_EQ(tree->editingItem(), nullptr);

  QWidget* blank = tree->viewport();
  const QPoint below(blank->width() / 2, blank->height() - 5);
  ASSERT_EQ(tree->itemAt(below), nullptr) << "the point is below the nodes";
  hand::clickText(tree, tree->indexFromItem(mv));
  QTest::qWait(50);
  hand::clickAt(blank, below);
  QTest::qWait(1000);
  EXPECT_EQ(tree->editingItem(), nullptr);
  EXPECT_EQ(mv->text(0), "MV");
  EXPECT_TRUE(fs::is_directory(cFile("MV")));
  EXPECT_TRUE(mv->isSelected());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ExplorerTest, DeletingAFoldersLastEntryCollapsesIt) {
  makeFolder(cFile("data"));
  dir_.write("c/data/only.txt", "x");
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  QTreeWidgetItem* data = child(c, "data");
  expand(data);
  view.Tree()->setCurrentItem(child(data, "only.txt"));
  prompt_.queue(Answer::Yes);
  view.OnDelete();
  EXPECT_FALSE(fs::exists(cFile("data/only.txt")));
  data = child(c, "data");
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->isExpanded());
  EXPECT_EQ(data->childCount(), 0);
}

TEST_F(ExplorerTest, DeletingAFolderFollowsNoLink) {
  makeFolder(cFile("data"));
  const std::string outside = dir_.path() + "/outside";
  makeFolder(outside);
  dir_.write("outside/keep.txt", "x");
  fs::create_directory_symlink(outside, cFile("data/link"));
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  view.Tree()->setCurrentItem(child(c, "data"));
  prompt_.queue(Answer::Yes);
  view.OnDelete();
  EXPECT_FALSE(fs::exists(cFile("data")));
  EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
  view.Tree()->setCurrentItem(root(view, "C:\\"));
  prompt_.queue(Answer::Yes);
  view.OnDelete();
  EXPECT_TRUE(fs::is_directory(cFolder_)) << "a drive's root is never removed";
}

// Answers Yes to every question, after what happens while the first is up: the window's
// events run under a question, so a look at the drive lands and other programs change the
// folder meanwhile.
class YesAfter : public platform::prompt::PromptPort {
 public:
  explicit YesAfter(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)), scope_(this) {}
  platform::prompt::Reply ask(const platform::prompt::Message& message) override {
    shown.push_back(message.text);
    if (meanwhile_) std::exchange(meanwhile_, nullptr)();
    return {Answer::Yes, false};
  }
  std::vector<std::string> shown;

 private:
  std::function<void()> meanwhile_;
  platform::prompt::ScopedPort scope_;
};

// Yes to the delete question deletes the entry the question named: one replaced or gone while
// the question was up is refused with a box, and the file now at its name stays.
TEST_F(ExplorerTest, ADeleteActsOnlyOnTheEntryItsQuestionNamed) {
  struct Case {
    const char* meanwhile;
    bool replaced;  // another file put at the name
    bool lookedAt;  // the drive's nodes merged with the folder as it is now
  };
  const Case cases[] = {
      {"the file replaced under its name", true, false},
      {"the file removed, then the drive looked at", false, true},
      {"the file replaced, then the drive looked at", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    fs::remove_all(cFile("data"));
    makeFolder(cFile("data"));
    dir_.write("c/data/a.txt", "asked");
    dir_.write("c/data/b.txt", "other");
    auto& view = addView(kRightPane);
    expand(root(view, "C:\\"));
    QTreeWidgetItem* data = child(root(view, "C:\\"), "data");
    ASSERT_NE(data, nullptr);
    expand(data);
    view.Tree()->setCurrentItem(child(data, "a.txt"));
    YesAfter user([&] {
      // Another program saves by rename, or removes the file.
      if (c.replaced)
        fs::rename(dir_.write("c/data/a.txt.new", "new"), cFile("data/a.txt"));
      else
        fs::remove(cFile("data/a.txt"));
      if (c.lookedAt) view.RefreshDrive('C' - 'A');
    });
    view.OnDelete();
    EXPECT_EQ(user.shown.size(), 2u) << "the question, then the refusal";
    if (c.replaced) EXPECT_EQ(dir_.read("c/data/a.txt"), "new");
    EXPECT_EQ(dir_.read("c/data/b.txt"), "other");
  }
}

TEST_F(ExplorerTest, CommandsAreEnabledByTheNodeData) {
  makeFolder(cFile("plain"));
  makeFolder(cFile("locked"));
  dir_.write("c/file.txt", "x");
  dir_.write("c/ro.txt", "x");
  ::chmod(cFile("locked").c_str(), 0555);
  ::chmod(cFile("ro.txt").c_str(), 0444);
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  struct Case {
    const char* node;
    bool rename, remove, newFolder;
  } cases[] = {{"plain", true, true, true},
               {"locked", false, false, false},
               {"file.txt", true, true, false},
               {"ro.txt", false, false, false}};
  for (const Case& k : cases) {
    view.Tree()->setCurrentItem(child(c, k.node));
    EXPECT_EQ(enabled(view, ID_RENAME), k.rename) << k.node;
    EXPECT_EQ(enabled(view, ID_DELETE), k.remove) << k.node;
    EXPECT_EQ(enabled(view, ID_NEW_FOLDER), k.newFolder) << k.node;
  }
  view.Tree()->setCurrentItem(c);
  EXPECT_FALSE(enabled(view, ID_RENAME));
  EXPECT_FALSE(enabled(view, ID_DELETE));
  EXPECT_TRUE(enabled(view, ID_NEW_FOLDER));
  ::chmod(cFile("locked").c_str(), 0755);
}

TEST_F(ExplorerTest, ThePopUpMenuFollowsTheDisplayFlags) {
  auto& ports = addView(0x70 | DV_FIXED);
  auto& drives = addView(kRightPane);
  show();
  struct Case {
    CDriveViewEx* view;
    QString present, absent;
  } cases[] = {{&ports, "Port Settings", "File Info"}, {&drives, "File Info", "Port Settings"}};
  for (const Case& k : cases) {
    QStringList entries;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions()) entries << action->text();
      menu->close();
    });
    k.view->OnRClick(pointOf(*k.view, root(*k.view, "C:\\")));
    // Each entry has an access key of its own.
    QString keys;
    for (const QString& entry : entries) {
      const qsizetype at = entry.indexOf(QLatin1Char('&'));
      ASSERT_TRUE(at >= 0 && at + 1 < entry.size()) << entry.toStdString();
      EXPECT_FALSE(keys.contains(entry[at + 1].toLower())) << entry.toStdString();
      keys += entry[at + 1].toLower();
    }
    entries.replaceInStrings(QStringLiteral("&"), QString());
    EXPECT_TRUE(entries.contains(k.present)) << entries.join(",").toStdString();
    EXPECT_FALSE(entries.contains(k.absent)) << entries.join(",").toStdString();
  }
}
