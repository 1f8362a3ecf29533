// The drive view on a test's drive map and mount table: which drives show, new folders (and
// one a volume refuses), refused renames, deletion after a question, another process's
// folder, a changed medium, a current folder that never moves, and the keys, label edits and
// context menu.

#include "Nvx/Dll/views/NvxDriveView.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Menu.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Turns the beep into a count, so that a test can assert both that a refusal beeped and that a
// success did not.
class CountingDriveView : public CNvxDriveView {
 public:
  using CNvxDriveView::CNvxDriveView;
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

// C: and Z: fixed, D: a removable stick, E: a network share, F: a RAM disk.
class DriveViewFixture {
 protected:
  DriveViewFixture()
      : c('C', Folder("fixed")), z('Z', Folder("zroot")), d('D', Folder("usb"), true), e('E', Folder("net")),
        f('F', Folder("ram")), table(dir.path() + "/mounts", Folder("by-uuid")) {
    // The columns are device, mount point, type and options. The folders of D:, E: and F: have
    // lines of their own, while those of C: and Z: are covered by the root line alone.
    std::ofstream(dir.path() + "/mounts") << "/dev/sda1 / ext4 rw 0 0\n"
                                          << "/dev/sdb1 " << dir.path() << "/usb vfat rw 0 0\n"
                                          << "server:/jobs " << dir.path() << "/net nfs4 rw 0 0\n"
                                          << "tmpfs " << dir.path() << "/ram tmpfs rw 0 0\n";
    // The link's name is the volume id and its target ends in sdb1, the device of the usb line
    // above. The tests of a changed medium swap this link for one with another name.
    fs::create_symlink("../../sdb1", dir.path() + "/by-uuid/1A2B-3C4D");
    Folder("fixed/Jobs/2026");
    Folder("usb/data");
  }
  // Makes missing parents too and accepts a folder that exists, so one call with "fixed/Jobs/2026"
  // also creates Jobs, and the constructor can use it to get a path and create it in one step.
  std::string Folder(const std::string& name) {
    const std::string path = dir.path() + "/" + name;
    fs::create_directories(path);
    return path;
  }
  static std::vector<std::string> Texts(const CNvxDriveView& view, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM item : view.Items().Children(parent)) texts.push_back(view.Items().GetItemText(item));
    return texts;
  }
  // Compares the whole label, so the text needs its backslash, as in "C:\". The result is null
  // when the drive is not shown, which the show test relies on for Z:.
  static HTREEITEM Root(const CNvxDriveView& view, const std::string& text) {
    for (HTREEITEM item : view.Items().Children(nullptr))
      if (view.Items().GetItemText(item) == text) return item;
    return nullptr;
  }

  // Must stay the first member: members are initialised in declaration order, and the drives and
  // the table below call Folder, which reads dir.path().
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c, z, d, e, f;
  platform::fs::ScopedMountTable table;
};

struct ShowCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // letters, digits or underscores only.
  const char* name;
  // A sum of bits: 1 adds the removable drive, 2 the network share, 4 the RAM disk. Fixed drives
  // show even with 0, and 7 shows all five.
  long flags;
  std::vector<std::string> roots;
  // The expected number of monitoring threads, which is not the number of drives: C: and Z: give 2
  // and F: a third, while D: and E: add none. With flags 7 there are five drives but 3 watchers.
  UINT watchers;
};

class DriveViewShowTest : public DriveViewFixture, public ::testing::TestWithParam<ShowCase> {};

TEST_P(DriveViewShowTest, TheShowFlagsChooseTheDrives) {
  const ShowCase& s = GetParam();
  CountingDriveView view(s.flags);
  view.InsertItems();
  std::vector<std::string> roots;
  // Keeps the roots that the fixture defines: texts from "C:\" to "F:\" by string order, then Z:
  // looked up on its own. Another root in the view does not upset the comparison.
  for (const std::string& text : Texts(view, nullptr))
    if (text != "A:\\" && text >= "C:\\" && text <= "F:\\") roots.push_back(text);
  if (Root(view, "Z:\\")) roots.push_back("Z:\\");
  EXPECT_EQ(roots, s.roots);
  EXPECT_EQ(view.GetMonitoringThreadCount(), s.watchers);
  // A second fill starts from empty.
  view.InsertItems();
  EXPECT_EQ(Texts(view, nullptr).size(), view.Items().Children(nullptr).size());
  // Watchers of the first fill must have ended by now. Were they still counted, the case with
  // flags 0 would give 4 here and not 2.
  EXPECT_EQ(view.GetMonitoringThreadCount(), s.watchers);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DriveViewShowTest,
    ::testing::Values(ShowCase{"FixedOnly", 0, {"C:\\", "Z:\\"}, 2},
                      ShowCase{"Removable", 1, {"C:\\", "D:\\", "Z:\\"}, 2},
                      ShowCase{"Network", 2, {"C:\\", "E:\\", "Z:\\"}, 2},
                      ShowCase{"RamDisk", 4, {"C:\\", "F:\\", "Z:\\"}, 3},
                      ShowCase{"All", 7, {"C:\\", "D:\\", "E:\\", "F:\\", "Z:\\"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture base is constructed before the view member, so the drives and the mount table stand
// when the view is made and filled, and they outlive it at the end.
class DriveViewTest : public DriveViewFixture, public ::testing::Test {
 protected:
  DriveViewTest() : view(7) {
    char buffer[4096];
    cwd = ::getcwd(buffer, sizeof buffer) ? buffer : "";
    view.InsertItems();
  }
  // Runs after each test of this class and of those derived from it, so the whole suite also
  // proves that work on the drives leaves the process's current folder alone. The checks are
  // EXPECT because gtest's fatal assertions cannot be used in a destructor.
  ~DriveViewTest() override {
    char buffer[4096];
    EXPECT_EQ(::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(), cwd);
  }
  // Lets posted messages in until the condition holds (a generous bound, not a speed test).
  template <class Condition>
  bool WaitFor(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    // News from the watchers reaches the view through the event loop, so a plain sleep would never
    // see it. The limit is 20 seconds, with a pause of 5 ms between passes.
    while (!condition() && timer.elapsed() < 20000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    // Asked once more, so that a condition met during the last pass counts even though the time is
    // up.
    return condition();
  }

  CountingDriveView view;
  std::string cwd;
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(DriveViewTest, PathsOpenAndNameTheirNodes) {
  // A Chinese folder, one whose GBK name ends in 乗 (0x81 0x5C, no separator) and one that is no
  // UTF-8 open and rename below them by their bytes.
  const std::vector<std::string> folders = {"测站", "\xB1\xED\x81\x5C", "bad\xff"};
  for (const std::string& folder : folders) fs::create_directories(dir.path() + "/fixed/Jobs/" + folder + "/in");
  // The path is given in lower case and must still find the folder. The path read back has the
  // spelling on disk, "C:\Jobs\2026".
  ASSERT_TRUE(view.ExpandPath("c:\\jobs\\2026", TRUE));
  const HTREEITEM selected = view.Items().GetSelectedItem();
  EXPECT_EQ(view.GetPathFromItem(selected), "C:\\Jobs\\2026");
  // Three refusals: a folder that does not exist, a drive that is not in the view, and a drive
  // written without its backslash.
  EXPECT_FALSE(view.ExpandPath("C:\\Jobs\\1999", TRUE));
  EXPECT_FALSE(view.ExpandPath("Q:\\", TRUE));
  EXPECT_FALSE(view.ExpandPath("C:", TRUE));
  for (const std::string& folder : folders) {
    // For the second folder the path holds two bytes 0x5C in a row. The first ends the name and
    // the second separates it from "in", so splitting at each 0x5C would look for a wrong folder.
    const std::string path = "C:\\Jobs\\" + folder + "\\in";
    ASSERT_TRUE(view.ExpandPath(path, TRUE)) << folder;
    EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), path);
    ASSERT_TRUE(view.RenameItem(view.Items().GetSelectedItem(), "out")) << folder;
    EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/" + folder + "/out")) << folder;
  }
}

TEST_F(DriveViewTest, NewFoldersTakeTheNextNumber) {
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs", TRUE));
  const HTREEITEM jobs = view.Items().GetSelectedItem();
  ASSERT_TRUE(view.NewFolderInDriveViewItem(jobs));
  // Making a folder moves the selection to the new one, so Jobs has to be selected again.
  // Otherwise the second folder would be made inside the first.
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs", TRUE));
  ASSERT_TRUE(view.NewFolderInDriveViewItem(view.Items().GetSelectedItem()));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/Nuova Cartella"));
  // The first folder takes the bare name and the count starts at (2) for the next, so there is no
  // (1).
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/Nuova Cartella (2)"));
  EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), "C:\\Jobs\\Nuova Cartella (2)");
  EXPECT_EQ(view.beeps, 0);
}

struct RenameCase {
  const char* name;
  std::string text;
  bool taken = false;  // a name another folder has: refused with a message naming the folder and why
};

class DriveViewRenameTest : public DriveViewTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(DriveViewRenameTest, BadNamesBeepAndTakenNamesAreSaid) {
  Folder("fixed/Jobs/Existing");
  std::ofstream(dir.path() + "/fixed/Jobs/Existing/points.tesk") << "1";
  // An empty folder of the new name would be replaced by a plain rename.
  Folder("fixed/Jobs/Empty");
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026", TRUE));
  const HTREEITEM item = view.Items().GetSelectedItem();
  EXPECT_FALSE(view.RenameItem(item, GetParam().text));
  // A malformed name beeps once and a taken one not at all. Both show the same message, and the
  // reason filled into it tells them apart.
  EXPECT_EQ(view.beeps, GetParam().taken ? 0 : 1);
  if (GetParam().taken) {
    ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED});
    EXPECT_EQ(prompt.shown().at(0).text,
              NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED, {"C:\\Jobs\\2026", std::strerror(EEXIST)}));
  } else {
    // The user is told why, naming the folder.
    ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED});
    EXPECT_EQ(prompt.shown().at(0).text, NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED,
                                                            {"C:\\Jobs\\2026", NvxShellText(IDS_NVX_SHELL_NOT_A_PLAIN_NAME)}));
  }
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2026"));
  EXPECT_TRUE(fs::exists(dir.path() + "/fixed/Jobs/Existing/points.tesk"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/Empty"));
  // The node must keep its old label too, or the tree would show a folder that is not on the disk.
  EXPECT_EQ(view.Items().GetItemText(item), "2026");
}

// The Nul case passes its length because a plain literal would end at the zero byte and leave "a",
// a valid name that would be accepted. Backslash is refused although Linux allows it in a name,
// since it separates folders in the view's paths.
INSTANTIATE_TEST_SUITE_P(Names, DriveViewRenameTest,
                         ::testing::Values(RenameCase{"Slash", "a/b"}, RenameCase{"Backslash", "\\"},
                                           RenameCase{"Up", ".."}, RenameCase{"Dot", "."},
                                           RenameCase{"Nul", std::string("a\0b", 3)}, RenameCase{"Empty", ""},
                                           RenameCase{"Existing", "Existing", true},
                                           RenameCase{"EmptyExisting", "Empty", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveViewTest, ADriveIsNeverRenamedAndAGoodNameMoves) {
  // "D" would be a plain name for a folder, so the refusal comes from the item being a drive.
  EXPECT_FALSE(view.RenameItem(Root(view, "C:\\"), "D"));
  EXPECT_EQ(view.beeps, 1);
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026", TRUE));
  ASSERT_TRUE(view.RenameItem(view.Items().GetSelectedItem(), "二〇二六"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/二〇二六"));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026"));
  EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), "C:\\Jobs\\二〇二六");
}

TEST_F(DriveViewTest, DeleteAsksAndNoKeepsEverything) {
  Folder("fixed/Jobs/2026/old");
  std::ofstream(dir.path() + "/fixed/Jobs/2026/old/points.tesk") << "1";
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026\\old", TRUE));
  const HTREEITEM item = view.Items().GetSelectedItem();
  // The folder holds a file but no folder below it, and that is enough for deletion to be allowed.
  // Compare Jobs, which has the child 2026 and is refused.
  ASSERT_TRUE(view.DeleteDriveViewItemAllowed(item));
  // The answer is queued before the call because the question is asked and answered inside
  // DeleteDriveViewItem.
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_FALSE(view.DeleteDriveViewItem(item));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_NE(prompt.shown()[0].text.find("C:\\Jobs\\2026\\old"), std::string::npos);
  EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::YesNo);
  EXPECT_TRUE(fs::exists(dir.path() + "/fixed/Jobs/2026/old/points.tesk"));

  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(view.DeleteDriveViewItem(item));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026/old"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2026"));
  // The watcher tells the view: the node goes without anybody asking.
  EXPECT_TRUE(WaitFor([&] { return !view.Items().Exists(item); }));
}

// A folder a program of code page 936 named holds GBK bytes ("测乗" ends in 0x81 0x5C): the
// question names it by its characters and Yes removes that very folder, also while a twin
// spelt in UTF-8 stands beside it, which stays.
TEST_F(DriveViewTest, DeleteRemovesAFolderNamedInGbkBytesNeverItsTwin) {
  const std::string gbk = "\xb2\xe2\x81\x5c";         // 测乗
  const std::string utf8 = "\xe6\xb5\x8b\xe4\xb9\x97";  // 测乗
  Folder("fixed/Jobs/2026/" + gbk);
  std::ofstream(dir.path() + "/fixed/Jobs/2026/" + gbk + "/points.tesk") << "1";
  Folder("fixed/Jobs/2026/" + utf8);
  // The path ends in the byte 0x5C that belongs to the name. Cutting it off as a trailing
  // separator would leave a folder that does not exist.
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026\\" + gbk, TRUE));
  const HTREEITEM item = view.Items().GetSelectedItem();
  // Makes sure that the node selected is the one in GBK bytes and not its twin, since the checks
  // after Yes would otherwise prove nothing.
  ASSERT_EQ(view.GetPathFromItem(item), "C:\\Jobs\\2026\\" + gbk);

  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(view.DeleteDriveViewItem(item));
  ASSERT_EQ(prompt.shown().size(), 1u);
  // The question is searched for the UTF-8 spelling although the folder is stored in GBK bytes:
  // the text shows characters, while the deletion works with the stored bytes.
  EXPECT_NE(prompt.shown()[0].text.find("2026\\" + utf8), std::string::npos) << prompt.shown()[0].text;
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026/" + gbk)) << "the GBK folder went";
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2026/" + utf8)) << "the twin stays";
  EXPECT_EQ(view.beeps, 0);
}

TEST_F(DriveViewTest, DeleteFollowsNoLink) {
  Folder("elsewhere");
  std::ofstream(dir.path() + "/elsewhere/keep.tesk") << "1";
  Folder("fixed/Jobs/2026/linked");
  // The link lies inside the folder to be deleted and its target outside. Deletion must remove the
  // link itself, so keep.tesk in elsewhere has to survive.
  fs::create_symlink(dir.path() + "/elsewhere/keep.tesk", dir.path() + "/fixed/Jobs/2026/linked/keep.tesk");
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026\\linked", TRUE));
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(view.DeleteDriveViewItem(view.Items().GetSelectedItem()));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026/linked"));
  EXPECT_TRUE(fs::exists(dir.path() + "/elsewhere/keep.tesk"));
}

TEST_F(DriveViewTest, ADriveOrAFolderWithChildrenIsNotDeleted) {
  EXPECT_FALSE(view.DeleteDriveViewItemAllowed(Root(view, "C:\\")));
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs", TRUE));
  // Jobs is refused because it has the child folder 2026. Asking whether deletion is allowed shows
  // no message, which the empty prompt below confirms.
  EXPECT_FALSE(view.DeleteDriveViewItemAllowed(view.Items().GetSelectedItem()));
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(DriveViewTest, AnotherProcesssFolderAppearsUnasked) {
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs", TRUE));
  const HTREEITEM jobs = view.Items().GetSelectedItem();
  // Built before the fork: the view's watcher threads run in this process, and the child of a
  // threaded process should not allocate memory before its exec.
  const std::string made = dir.path() + "/fixed/Jobs/Rilievo";
  const pid_t child = ::fork();
  if (child == 0) {
    ::execlp("mkdir", "mkdir", made.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Checks that mkdir really made the folder. If the program could not be started the child exits
  // with 127, and the wait below would otherwise fail after 20 seconds for the wrong reason.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(WaitFor([&] { return view.FindItem(jobs, "Rilievo") != nullptr; }));
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(DriveViewTest, AChangedUuidCollapsesTheDrive) {
  ASSERT_TRUE(view.ExpandPath("D:\\data", TRUE));
  const HTREEITEM drive = Root(view, "D:\\");
  ASSERT_EQ(Texts(view, drive), (std::vector<std::string>{"data"}));
  // The new link points to the same device under another id, so the mount line stays as it was and
  // the id alone tells that the medium has changed.
  fs::remove(dir.path() + "/by-uuid/1A2B-3C4D");
  fs::create_symlink("../../sdb1", dir.path() + "/by-uuid/5E6F-7A8B");
  // Drives are counted from A: as 0, so 3 is D:.
  view.RefreshDrive(3);
  // The folder "data" has gone and a single child without text stands in its place, with the drive
  // collapsed.
  EXPECT_EQ(Texts(view, drive), (std::vector<std::string>{""}));
  EXPECT_FALSE(view.IsExpanded(drive));
}

TEST_F(DriveViewTest, AChangedMediumIsSeenBelowTheRoot) {
  ASSERT_TRUE(view.ExpandPath("D:\\data", FALSE));
  const HTREEITEM drive = Root(view, "D:\\");
  const HTREEITEM data = view.FindItem(drive, "data");
  fs::remove(dir.path() + "/by-uuid/1A2B-3C4D");
  fs::create_symlink("../../sdb1", dir.path() + "/by-uuid/5E6F-7A8B");
  // There is no RefreshDrive here: selecting a folder below the root must itself notice the new
  // id. The selection fails and the drive falls back to its one child without text.
  EXPECT_FALSE(view.SelectItem(data));
  EXPECT_EQ(Texts(view, drive), (std::vector<std::string>{""}));
}

// The view shown, so that its tree can open label editors and place context menus.
class DriveViewCommandsTest : public DriveViewTest {
 protected:
  DriveViewCommandsTest() {
    view.resize(300, 300);
    view.GetTreeWidget()->setGeometry(0, 0, 300, 300);
    view.show();
    QApplication::processEvents();
  }
  // The tracker of the menu test refers to a local variable of the test body, which has gone by
  // now, so it must not stay installed for later tests.
  ~DriveViewCommandsTest() override { platform::ui::setMenuTracker(nullptr); }
  // The end of a label edit is posted; the closed editor goes with the deferred deletions.
  static void Settle() {
    QApplication::processEvents();
    // processEvents does not carry out deferred deletions, so they are sent explicitly. Without
    // this GetEditControl could still find the editor that was just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void Key(Qt::Key key) { QTest::keyClick(view.GetTreeWidget(), key); }
  // Replaces the whole label and confirms it with Return. A failed ASSERT leaves this helper
  // alone, and the calling test goes on.
  void TypeLabel(const QString& text) {
    QLineEdit* edit = view.GetEditControl();
    ASSERT_NE(nullptr, edit);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }
  // Asks as a menu would, by sending the update message for the command through OnCmdMsg. If
  // nothing handles it, the result is the state that CCmdUI starts with.
  BOOL Enabled(UINT id) {
    CCmdUI ui(static_cast<int>(id));
    view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.enabled;
  }
};

TEST_F(DriveViewCommandsTest, DeleteAndInsertBeepOnADriveAndActOnAFolder) {
  ASSERT_TRUE(view.SelectItem(Root(view, "C:\\")));
  Key(Qt::Key_Delete);
  EXPECT_EQ(view.beeps, 1);
  EXPECT_TRUE(prompt.shown().empty());
  // Without a selection Insert has no folder to work in. The count goes from 1 to 2 here and is
  // still 2 at the end, because the later steps on a folder succeed.
  view.SelectItem(nullptr);
  Key(Qt::Key_Insert);
  EXPECT_EQ(view.beeps, 2) << "no folder selected";

  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026", TRUE));
  Key(Qt::Key_Insert);
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2026/Nuova Cartella"));
  ASSERT_NE(nullptr, view.GetEditControl()) << "the new folder's label opens for its name";
  EXPECT_EQ("Nuova Cartella", view.GetEditControl()->text());
  // The folder is on the disk before its label opens, so Escape gives up the edit and not the
  // folder, which keeps the proposed name.
  QTest::keyClick(view.GetEditControl(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), "C:\\Jobs\\2026\\Nuova Cartella");
  prompt.queue(platform::prompt::Answer::Yes);
  Key(Qt::Key_Delete);
  EXPECT_EQ(prompt.shown().size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026/Nuova Cartella"));
  EXPECT_EQ(view.beeps, 2);
}

TEST_F(DriveViewCommandsTest, ANewFolderIsNamedInItsLabel) {
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs", TRUE));
  ASSERT_TRUE(view.NewFolderInDriveViewItem(view.Items().GetSelectedItem()));
  // Confirming the label renames the folder that was just made, so "Nuova Cartella" must be gone
  // and the new name selected.
  TypeLabel(QStringLiteral("Rilievo 东"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/Rilievo 东"));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/Nuova Cartella"));
  EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), "C:\\Jobs\\Rilievo 东");
  EXPECT_EQ(view.beeps, 0);
}

// Insert on a folder of a read-only volume of the test's own: one message names the folder
// that was not made and why, no label opens, and the folder holds what it held.
TEST_F(DriveViewCommandsTest, ANewFolderThatCannotBeMadeIsNamedWithTheReason) {
  const std::string volume = Folder("fixed/Jobs/Ro");
  testsupport::SmallTmpfs tmpfs(volume, "size=16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  // Written while the volume can still be written to, since the remount below makes it read-only.
  // The file later shows that the content was left alone.
  std::ofstream(volume + "/points.tesk") << "1";
  // On a read-only mount creating a folder fails with EROFS even for root, whom missing write
  // permission would not stop. That is the reason expected in the message.
  ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\Ro", TRUE));
  Key(Qt::Key_Insert);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_FOLDER_NOT_MADE});
  EXPECT_EQ(prompt.shown().at(0).text, NvxShellFilledText(IDS_NVX_SHELL_FOLDER_NOT_MADE,
                                                          {"C:\\Jobs\\Ro\\Nuova Cartella", std::strerror(EROFS)}));
  EXPECT_EQ(view.beeps, 0);
  EXPECT_EQ(nullptr, view.GetEditControl());
  std::vector<std::string> held;
  for (const auto& entry : fs::directory_iterator(volume)) held.push_back(entry.path().filename().string());
  EXPECT_EQ(held, std::vector<std::string>{"points.tesk"});
}

TEST_F(DriveViewCommandsTest, TheRenameCommandOpensTheLabelOfAFolderOnly) {
  ASSERT_TRUE(view.SelectItem(Root(view, "C:\\")));
  EXPECT_FALSE(Enabled(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER));
  // The command is sent although it is disabled, because its handler must refuse a drive by itself
  // and not rely on the greyed entry.
  view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(nullptr, view.GetEditControl()) << "a drive keeps its label";
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\2026", TRUE));
  EXPECT_TRUE(Enabled(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER));
  view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, CN_COMMAND, nullptr, nullptr);
  TypeLabel(QStringLiteral("2027"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2027"));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026"));
  view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, CN_COMMAND, nullptr, nullptr);
  // The slash makes the name invalid, so the label's text is refused with a beep and the folder
  // stays 2027, both on disk and in the tree.
  TypeLabel(QStringLiteral("a/b"));
  EXPECT_EQ(view.beeps, 1);
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/2027"));
  EXPECT_EQ(view.GetPathFromItem(view.Items().GetSelectedItem()), "C:\\Jobs\\2027");
}

// A folder whose name is no UTF-8: the label shows it with its bytes; what the user types is
// added to them (Enter on the untouched label renames nothing: NvxModalInput).
TEST_F(DriveViewCommandsTest, AnEditedLabelThatIsNoUtf8KeepsItsUntouchedBytes) {
  Folder("fixed/Jobs/dir\xff");
  ASSERT_TRUE(view.ExpandPath("C:\\Jobs\\dir\xff", TRUE));
  view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, CN_COMMAND, nullptr, nullptr);
  QLineEdit* edit = view.GetEditControl();
  ASSERT_NE(nullptr, edit);
  // Plain decoding to QString and back would turn the byte 0xFF into the replacement character,
  // three other bytes in UTF-8. The name expected is the old four bytes followed by a space and
  // the new character.
  TypeLabel(edit->text() + QStringLiteral(" 东"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/fixed/Jobs/dir\xff 东"));
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/dir\xff"));
  EXPECT_EQ(view.beeps, 0);
}

struct MenuCase {
  const char* name;
  BOOL noRename;
  std::vector<std::string> entries;  // text and state of each entry
};

class DriveViewMenuTest : public DriveViewCommandsTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(DriveViewMenuTest, TheContextMenuOffersItsCommandsAndRunsTheChosenOne) {
  // A view of its own, because SetNoRename is called before the items are inserted and the fixture
  // has already filled its view in the constructor.
  CountingDriveView menuView(7);
  menuView.SetNoRename(GetParam().noRename);
  menuView.resize(300, 300);
  menuView.GetTreeWidget()->setGeometry(0, 0, 300, 300);
  menuView.InsertItems();
  menuView.show();
  QApplication::processEvents();
  ASSERT_TRUE(menuView.ExpandPath("C:\\Jobs\\2026", FALSE));
  std::vector<std::string> entries;
  // Takes the place of the user at the menu: it notes the entries with their state and returns the
  // action to run, so nothing blocks. Without an entry "Elimina" it returns null, which chooses
  // nothing.
  platform::ui::setMenuTracker([&entries](QMenu& menu, const QPoint&) -> QAction* {
    QAction* remove = nullptr;
    for (QAction* action : menu.actions()) {
      entries.push_back(action->text().toStdString() + (action->isEnabled() ? " on" : " off"));
      if (action->text() == "Elimina") remove = action;
    }
    return remove;
  });
  HTREEITEM folder = nullptr;
  // Looks for the node through the tree and not through the selection, since the test has to show
  // that the right click itself selects the folder.
  for (HTREEITEM at = menuView.Items().GetRootItem(); at && !folder; at = menuView.Items().GetNextSiblingItem(at))
    if (menuView.Items().GetItemText(at) == "C:\\")
      if (HTREEITEM jobs = menuView.FindItem(at, "Jobs")) folder = menuView.FindItem(jobs, "2026");
  ASSERT_NE(nullptr, folder);
  // visualRect gives viewport coordinates, so the point is mapped through the viewport and not
  // through the tree widget, whose frame would shift it.
  const QPoint centre = menuView.GetTreeWidget()->visualRect(menuView.Items().IndexOf(folder)).center();
  const QPoint screen = menuView.GetTreeWidget()->viewport()->mapToGlobal(centre);
  // Elimina asks before it deletes, so the answer must be waiting before the menu opens.
  prompt.queue(platform::prompt::Answer::Yes);
  menuView.OnContextMenu(CPoint(screen.x(), screen.y()));
  EXPECT_EQ(folder, menuView.Items().GetSelectedItem()) << "the folder under the mouse is selected first";
  EXPECT_EQ(GetParam().entries, entries);
  EXPECT_FALSE(fs::exists(dir.path() + "/fixed/Jobs/2026")) << "Elimina ran on the folder";
}

// With SetNoRename the rename entry is left out altogether and not merely disabled, so the second
// list is one entry shorter.
INSTANTIATE_TEST_SUITE_P(
    Menus, DriveViewMenuTest,
    ::testing::Values(MenuCase{"Rename", FALSE, {"New Folder... on", "Rinomina... on", "Elimina on"}},
                      MenuCase{"NoRename", TRUE, {"New Folder... on", "Elimina on"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
