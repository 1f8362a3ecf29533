// "Choose Location": the result of a location and a name, the stored start folder, the
// rows shown, the existence rule and the stored "InitialPath".

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/views/NvxDriveView.h"
#include "Nvx/Dll/views/NvxSubfolderReading.h"
#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/process/Event.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QTreeView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct ResultCase {
  const char* name;
  const char* location;
  const char* file;
  const char* fullpath;
  const char* directory;
  const char* filename;
};

class BrowseResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(BrowseResultTest, FullPathDirectoryAndName) {
  const ResultCase& c = GetParam();
  const NvxBrowseResult result = NvxBrowseResultOf(c.location, c.file, TRUE);
  EXPECT_EQ(result.strFullpath, c.fullpath);
  EXPECT_EQ(result.strDirectory, c.directory);
  EXPECT_EQ(result.strFilename, c.filename);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, BrowseResultTest,
    testing::Values(ResultCase{"SlashesAndName", "C:/data", "a.txt", "C:\\data\\a.txt", "C:\\data", "a.txt"},
                    ResultCase{"FolderWithoutName", "C:\\data\\", "", "C:\\data", "C:\\", "data"},
                    ResultCase{"DriveRootWithoutName", "C:\\", "", "C:\\", "C:\\", ""},
                    ResultCase{"DriveRootWithName", "C:\\", "job.tesk", "C:\\job.tesk", "C:\\", "job.tesk"},
                    ResultCase{"NestedFolder", "C:\\data\\jobs", "", "C:\\data\\jobs", "C:\\data", "jobs"},
                    ResultCase{"NoSeparator", "data", "", "data", "data", ""}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

class DialogBrowseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The profile goes into the test's own Windows folder, so stored paths are written and read
    // there. It has to be set before a dialog looks up its start folder.
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    std::filesystem::create_directories(root.path() + "/data/jobs");
    root.write("job.tesk", "x");
  }
  // The path is reset because it is shared by the whole program and would otherwise still point
  // into this test's folder.
  void TearDown() override { NvxSetProfilePath(""); }

  // The reference cast throws if the dialog is of another type. The result is null when the
  // control isn't an edit field.
  static QLineEdit* Field(QDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(dynamic_cast<CNvxDialogBrowseCV&>(dialog).GetDlgItem(id));
  }
  // The default "unset" tells an entry that was never written from one that was stored empty.
  static CString Stored() {
    return CNvxProfileEntries::ReadNvxProfileString("CNvxDialogBrowseCV", CNvxDialogBrowseCV::EntryPath(), "unset");
  }
  // Runs the dialog modally with script acting on it; the dialog's result.
  static int Run(CNvxDialogBrowseCV& dialog, const std::function<void(CNvxDialogBrowseCV&)>& script) {
    // Stays -1 if the modal run never delivers a result, so such a failure can't pass for OK or
    // Cancel. The script has to close the dialog itself, as DoModal returns only then.
    int result = -1;
    EXPECT_TRUE(testsupport::whileModal<QDialog>([&](QDialog& open) { script(dynamic_cast<CNvxDialogBrowseCV&>(open)); },
                                                 [&] { result = dialog.DoModal(NvxGetNvxResourceHandle()); }));
    return result;
  }

  testsupport::ScopedRegistry registry;
  // The order matters: the drive below is initialised with this folder's path, and members are
  // destroyed in reverse, so the mapping goes before the folder does.
  testsupport::TempDir root;
  platform::fs::ScopedDrive drive{'T', root.path()};
};

// The answer ends in a backslash and climbs as far as needed: from \data\gone\deeper to \data\,
// and from \gone to the root. A drive that isn't there has no existing parent, so the answer is
// empty.
TEST_F(DialogBrowseTest, StoredStartFolderFallsBackToItsNearestExistingParent) {
  EXPECT_EQ(NvxBrowseNearestExisting("T:\\data\\jobs"), "T:\\data\\jobs\\");
  EXPECT_EQ(NvxBrowseNearestExisting("T:\\data\\gone\\deeper"), "T:\\data\\");
  EXPECT_EQ(NvxBrowseNearestExisting("T:\\gone"), "T:\\");
  EXPECT_EQ(NvxBrowseNearestExisting("Q:\\gone"), "");
  EXPECT_EQ(NvxBrowseNearestExisting(""), "");
}

// With the name field disabled, the result is the location alone: T:\data\jobs is split into the
// directory T:\data and the name "jobs", and the full path is what gets stored.
TEST_F(DialogBrowseTest, TheSelectedFolderFillsTheLocationAndOkStoresIt) {
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\data\\jobs");
  dialog.SetExistence(CNvxDialogBrowseCV::eExistenceMust);
  const int result = Run(dialog, [](CNvxDialogBrowseCV& open) {
    EXPECT_EQ(open.windowTitle(), "Choose Location");
    EXPECT_EQ(Field(open, CNvxDialogBrowseCV::IDC_LOCATION)->text(), "T:\\data\\jobs");
    EXPECT_EQ(open.GetDriveView()->GetTreeWidget()->size(), open.GetDriveView()->size()) << "the tree fills its view";
    EXPECT_FALSE(open.GetDlgItem(CNvxDialogBrowseCV::IDC_NAME)->isEnabled()) << "must-exist disables the name";
    QTest::mouseClick(open.GetDlgItem(1), Qt::LeftButton);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetFullpath(), "T:\\data\\jobs");
  EXPECT_EQ(dialog.GetDirectory(), "T:\\data");
  EXPECT_EQ(dialog.GetFilename(), "jobs");
  EXPECT_EQ(Stored(), "T:\\data\\jobs");
}

// The dialog hooks every window of its controls once it runs, the tree's viewport included:
// the tree still paints its drives and folders there (it painted nothing before).
TEST_F(DialogBrowseTest, TheTreePaintsItsFoldersInsideTheDialog) {
  // A derived class switches off deleting itself, because the dialog is a local variable and is
  // shown modeless here.
  class ModelessBrowse : public CNvxDialogBrowseCV {
   public:
    ModelessBrowse() { AutoDelete(FALSE); }
  } dialog;
  dialog.SetInitialPath("T:\\data\\jobs");
  ASSERT_TRUE(dialog.Create(NvxGetNvxResourceHandle(), static_cast<QWidget*>(nullptr)));
  dialog.show();
  QApplication::processEvents();
  QWidget* viewport = dialog.GetDriveView()->GetTreeWidget()->viewport();
  // The window procedure is compared with the default one first. If the viewport weren't hooked,
  // the picture below would prove nothing about painting through the hook.
  EXPECT_TRUE(platform::ui::GetWindowProc(platform::ui::windowHandle(viewport)) != &platform::ui::WidgetWindowProc)
      << "the viewport's window is hooked";
  const QImage picture = viewport->grab().toImage();
  // The distinct colours of the whole viewport are collected. An unpainted one would show little
  // more than its background, whereas text, icons and the selection bring in many shades.
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << "labels, icons and the selection are drawn";
}

// The blame falls on the field that decides the result. When the target must not exist, an
// existing job.tesk blames the name, but with an empty name the location itself is the target and
// gets the blame.
TEST_F(DialogBrowseTest, ExistenceRulesBlameTheRightField) {
  struct Case {
    CNvxDialogBrowseCV::eExistence existence;
    const char* location;
    const char* name;
    int blamed;  // 0: passes
    UINT text;
  };
  const Case cases[] = {
      {CNvxDialogBrowseCV::eExistenceMust, "T:\\absent", "", CNvxDialogBrowseCV::IDC_LOCATION, 26083},
      {CNvxDialogBrowseCV::eExistenceMust, "T:\\data", "", 0, 0},
      {CNvxDialogBrowseCV::eExistenceMustNot, "T:\\", "job.tesk", CNvxDialogBrowseCV::IDC_NAME, 26088},
      {CNvxDialogBrowseCV::eExistenceMustNot, "T:\\data", "", CNvxDialogBrowseCV::IDC_LOCATION, 26088},
      {CNvxDialogBrowseCV::eExistenceMustNot, "T:\\", "new.tesk", 0, 0},
  };
  for (const Case& c : cases) {
    CNvxDialogBrowseCV dialog;
    dialog.SetInitialPath("T:\\");
    dialog.SetExistence(c.existence);
    Run(dialog, [&](CNvxDialogBrowseCV& open) {
      Field(open, CNvxDialogBrowseCV::IDC_LOCATION)->setText(c.location);
      Field(open, CNvxDialogBrowseCV::IDC_NAME)->setText(c.name);
      unsigned long error = 0;
      CString message;
      // The check is called directly instead of through OK, so the blamed control, the error and
      // the message come back to the test. A null control means that everything passed and maps to
      // the 0 of the table.
      CWnd* blamed = open.ValidateAllDlgCtrls(0, IDOK, error, message);
      const int id = blamed ? platform::ui::GetDlgCtrlID(blamed->GetSafeHwnd()) : 0;
      EXPECT_EQ(id, c.blamed) << c.location << " " << c.name;
      if (c.text) {
        // The expected text is loaded from the same resources as the dialog's, so the test holds
        // whatever its wording.
        CString expected;
        NvxLoadString(NvxGetNvxResourceHandle(), c.text, expected);
        EXPECT_EQ(message, expected) << c.location << " " << c.name;
      }
      open.reject();
    });
  }
}

TEST_F(DialogBrowseTest, HiddenRowsMoveTheLocationRowAndTheTreeUp) {
  struct Case {
    BOOL showName;
    BOOL showLocation;
  };
  for (const Case c : {Case{FALSE, TRUE}, Case{FALSE, FALSE}, Case{TRUE, FALSE}}) {
    // A dialog with both rows visible is measured first; the expected places are worked out from
    // it rather than written as pixel numbers.
    CNvxDialogBrowseCV reference;
    QRect name, location, tree;
    Run(reference, [&](CNvxDialogBrowseCV& open) {
      name = open.GetDlgItem(CNvxDialogBrowseCV::IDC_NAME)->geometry();
      location = open.GetDlgItem(CNvxDialogBrowseCV::IDC_LOCATION)->geometry();
      tree = open.GetDriveView()->geometry();
      open.reject();
    });
    // The distance from one row to the next. With the name at 10, the location at 40 and the tree
    // at 70 it is 30, so one hidden row puts the tree's top at 40 and two put it at 10.
    const int row = location.top() - name.top();
    ASSERT_GT(row, 0);
    CNvxDialogBrowseCV dialog;
    dialog.SetShowName(c.showName);
    dialog.SetShowLocation(c.showLocation);
    Run(dialog, [&](CNvxDialogBrowseCV& open) {
      QWidget* locationField = open.GetDlgItem(CNvxDialogBrowseCV::IDC_LOCATION);
      // Asks whether the field would be visible within the dialog, so the answer doesn't depend on
      // the state of the dialog's own window.
      EXPECT_EQ(locationField->isVisibleTo(&open), c.showLocation != FALSE);
      EXPECT_EQ(open.GetDlgItem(CNvxDialogBrowseCV::IDC_NAME)->isVisibleTo(&open), c.showName != FALSE);
      const QRect view = open.GetDriveView()->geometry();
      // The bottom edge stays put: the tree grows upwards into the freed space instead of moving
      // as a whole.
      EXPECT_EQ(view.bottom(), tree.bottom());
      if (!c.showName && !c.showLocation) {
        EXPECT_EQ(view.top(), name.top());
      } else {
        EXPECT_EQ(view.top(), tree.top() - row);
      }
      // When only the name is hidden, the location takes over its row but keeps its own left edge
      // and width. With the location hidden there is nothing to move.
      if (!c.showName && c.showLocation) EXPECT_EQ(locationField->geometry(), QRect(location.left(), name.top(),
                                                                                     location.width(), name.height()));
      open.reject();
    });
  }
}

// The stored folder is gone, so the dialog opens at its parent T:\data. That fallback must not be
// written back: after Cancel the entry still holds the original path.
TEST_F(DialogBrowseTest, CancelKeepsTheStoredPathAndTheStoredPathOpensTheTree) {
  CNvxProfileEntries::WriteNvxProfileString("CNvxDialogBrowseCV", CNvxDialogBrowseCV::EntryPath(), "T:\\data\\gone");
  CNvxDialogBrowseCV dialog;
  const int result = Run(dialog, [](CNvxDialogBrowseCV& open) {
    EXPECT_EQ(Field(open, CNvxDialogBrowseCV::IDC_LOCATION)->text(), "T:\\data");
    open.reject();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.GetInitialPath(), "T:\\data\\");
  EXPECT_EQ(Stored(), "T:\\data\\gone");
}

// The drive view's folders are the file system's names; the location field and the results
// are GBK text that names the same folder. A folder whose name is no text leaves the
// location empty, and OK is refused rather than answered with a wrong path, saying why.
TEST_F(DialogBrowseTest, AChineseFolderChosenInTheTreeComesBackAsItsGbkPath) {
  // Each folder name is spelled twice: in UTF-8 for the file system and the edit field, and in GBK
  // for the paths passed to the dialog and returned by it.
  const std::string dataUtf8 = "\xe6\x95\xb0\xe6\x8d\xae";  // 数据
  const CString data = "\xca\xfd\xbe\xdd";
  const std::string jobsUtf8 = "\xe5\xb7\xa5\xe4\xbd\x9c";  // 工作
  const CString jobs = "\xb9\xa4\xd7\xf7";
  std::filesystem::create_directories(root.path() + "/" + dataUtf8 + "/" + jobsUtf8);
  // The bytes 0xFF 0xFE are not valid UTF-8, so this folder exists on disk but its name can't be
  // turned into text.
  std::filesystem::create_directories(root.path() + "/" + dataUtf8 + "/bad\xff\xfe");
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\" + data);
  dialog.SetExistence(CNvxDialogBrowseCV::eExistenceMust);
  const int result = Run(dialog, [&](CNvxDialogBrowseCV& open) {
    QLineEdit* location = Field(open, CNvxDialogBrowseCV::IDC_LOCATION);
    // The start path went in as GBK, and the field must show the same folder as Unicode text.
    EXPECT_EQ(location->text(), QString::fromStdString("T:\\" + dataUtf8));
    QTreeView* tree = open.GetDriveView()->GetTreeWidget();
    // The tree takes the focus so that the arrow keys move its selection, which in turn fills the
    // location field.
    tree->setFocus();
    // The first child of the opened folder: "bad..." sorts before the Chinese name.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(location->text(), "") << "a name that is no text has no GBK path";
    const std::string said = open.Tooltip().DisplayText();
    EXPECT_NE(said.find("T:\\"), std::string::npos) << "the folder named by its drive path: " << said;
    EXPECT_NE(said.find("\\bad"), std::string::npos) << "the folder named: " << said;
    EXPECT_NE(said.find("GBK"), std::string::npos) << "why: " << said;
    // OK is clicked while the location is empty; the dialog must stay open so that the next key
    // can still choose a proper folder.
    QTest::mouseClick(open.GetDlgItem(1), Qt::LeftButton);
    EXPECT_TRUE(open.isVisible()) << "an empty location refuses OK";
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(location->text(), QString::fromStdString("T:\\" + dataUtf8 + "\\" + jobsUtf8));
    QTest::mouseClick(open.GetDlgItem(1), Qt::LeftButton);
    // If OK is refused although the location is good, the test notes the failure and closes the
    // dialog itself; otherwise the modal run would not end.
    if (open.isVisible()) {
      ADD_FAILURE() << "OK was refused";
      open.reject();
    }
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetFullpath(), "T:\\" + data + "\\" + jobs);
  EXPECT_EQ(dialog.GetDirectory(), "T:\\" + data);
  EXPECT_EQ(dialog.GetFilename(), jobs);
  // The returned bytes must lead back to the folder on disk, which checks the conversion in the
  // other direction too.
  EXPECT_TRUE(NvxPathExists(dialog.GetFullpath()));
  EXPECT_EQ(Stored(), "T:\\" + data + "\\" + jobs);
  CNvxDialogBrowseCV again;
  // A second dialog is given no start path, so it has to read the stored GBK text and open the
  // tree at that folder.
  Run(again, [&](CNvxDialogBrowseCV& open) {
    EXPECT_EQ(Field(open, CNvxDialogBrowseCV::IDC_LOCATION)->text(),
              QString::fromStdString("T:\\" + dataUtf8 + "\\" + jobsUtf8))
        << "the stored Chinese path opens the tree there";
    open.reject();
  });
}

TEST_F(DialogBrowseTest, NoRenameIsTakenOnlyBeforeTheDriveViewExists) {
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\");
  // Set before the run, the flag reaches the drive view when that is created.
  dialog.SetNoRename(TRUE);
  Run(dialog, [](CNvxDialogBrowseCV& open) {
    EXPECT_TRUE(open.GetDriveView()->GetNoRename());
    // Now that the view exists the call changes nothing, so the getter goes on agreeing with what
    // the view was given.
    open.SetNoRename(FALSE);
    EXPECT_TRUE(open.GetNoRename());
    open.reject();
  });
}

}  // namespace

// A folder of many subfolders: the tree lists them all in name order, those with a folder
// inside offering to open; the window's thread read none of them (a worker did).
TEST_F(DialogBrowseTest, ManySubfoldersAreReadOnAWorkerAndListedInOrder) {
  constexpr int kFolders = 3000;
  std::vector<std::string> names;
  // The folders are made from the highest number down, with upper and lower case alternating. The
  // expected order therefore comes neither from the order of creation nor from a case-sensitive
  // sort, which would put every "D" before the first "d".
  for (int n = kFolders - 1; n >= 0; --n) {
    const std::string name = (n % 2 ? "d" : "D") + std::to_string(n);
    std::filesystem::create_directories(root.path() + "/many/" + name + (n % 10 == 0 ? "/inner" : ""));
    names.push_back(name);
  }
  // The comparison ignores case, as the tree's order does. The numbers differ, so no two names
  // compare equal and the sorted order is unambiguous.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\many");
  // The counter keeps running for this thread, so the readings are compared as differences from a
  // starting value.
  const NvxFolderReads before = NvxFolderReadsOnThisThread();
  Run(dialog, [&](CNvxDialogBrowseCV& open) {
    EXPECT_LT(NvxFolderReadsOnThisThread().entries - before.entries, static_cast<std::size_t>(kFolders))
        << "the subfolders were not opened on the window's thread";
    const CNvxTreeItems& items = open.GetDriveView()->Items();
    const HTREEITEM many = items.GetSelectedItem();
    ASSERT_NE(many, nullptr);
    std::vector<std::string> shown;
    std::size_t openable = 0;
    for (HTREEITEM child : items.Children(many)) {
      shown.push_back(items.GetItemText(child));
      openable += items.ItemHasChildren(child) ? 1 : 0;
    }
    EXPECT_EQ(shown, names);
    // Every tenth folder got an inner one, so 3000 / 10 = 300 of them must offer to open.
    EXPECT_EQ(openable, static_cast<std::size_t>(kFolders / 10));
    // Another program's new subfolder comes in the same way: its neighbours are not opened on
    // the window's thread either.
    const NvxFolderReads beforeChange = NvxFolderReadsOnThisThread();
    std::filesystem::create_directories(root.path() + "/many/Added/inner");
    // True once the new folder is listed and offers to open; an entry that appears before its
    // inside is known keeps the wait going.
    const auto added = [&] {
      for (HTREEITEM child : items.Children(many))
        if (items.GetItemText(child) == "Added") return items.ItemHasChildren(child) != FALSE;
      return false;
    };
    // The wait lets the event loop run, which the tree needs to learn of the change, and gives up
    // after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor(added, 20000)) << "the new folder shows, offering to open";
    EXPECT_LT(NvxFolderReadsOnThisThread().entries - beforeChange.entries, static_cast<std::size_t>(kFolders))
        << "the refresh did not open the subfolders on the window's thread";
    open.reject();
  });
}

// Opening a folder of very many subfolders in the shown tree: past a moment the progress of
// the reading shows with Abort; Abort once the names are read leaves every subfolder listed,
// each one not looked into yet offering to open. The reading is held at its first subfolder
// until the Abort, however fast the disk.
TEST_F(DialogBrowseTest, AbortWhileSubfoldersAreLookedIntoListsThemAll) {
  constexpr int kFolders = 8000;
  for (int n = 0; n < kFolders; ++n) std::filesystem::create_directories(root.path() + "/huge/d" + std::to_string(n));
  // Set by the thread that reads and checked by the test at the end, hence atomic.
  std::atomic<bool> held{false};
  NvxSetSubfolderListingPause([&held, huge = root.path() + "/huge"](NvxReadingStep step, const std::string& native,
                                                                     platform::process::Event& stop) {
    // The exchange comes last, so that only a report about a subfolder of huge can use up the
    // single hold. The slash after the name keeps huge itself out, and every later subfolder
    // passes without waiting.
    if (step != NvxReadingStep::LookingInto || native.rfind(huge + "/", 0) != 0 || held.exchange(true)) return;
    // A time limit of 30 seconds in real time, since the manual clock below doesn't advance by
    // itself. Without it a reading that is never told to stop would hang the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stop.isSet() && std::chrono::steady_clock::now() < giveUp) stop.wait(50);
  });
  // Takes the hook away however the test ends. It is declared after held and thus destroyed first,
  // so the hook is gone before the flag it refers to.
  struct NoPause {
    ~NoPause() { NvxSetSubfolderListingPause({}); }
  } noPauseAfter;
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\data");
  Run(dialog, [&](CNvxDialogBrowseCV& open) {
    bool aborted = false;
    QTimer user;
    // Plays the user while ExpandPath is still busy: every tick moves the clock on by 100 ms, so
    // the moment after which the progress appears comes without a real wait, and then looks for
    // the progress window.
    QObject::connect(&user, &QTimer::timeout, [&] {
      clock.advanceMs(100);
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = dynamic_cast<CNvxDialogProgress*>(window);
        if (aborted || !progress || !progress->isVisible() || !progress->AbortButton()) continue;
        // Once the names are read: the bar counts the subfolders looked into.
        if (!progress->ProgressBar() || progress->ProgressBar()->maximum() != kFolders) continue;
        // Noted before the click, so a tick that arrives while the click is handled does not press
        // Abort again.
        aborted = true;
        QTest::mouseClick(progress->AbortButton()->widget(), Qt::LeftButton);
      }
    });
    user.start(5);
    // The folder counts as found even though looking into its subfolders was aborted.
    EXPECT_TRUE(open.GetDriveView()->ExpandPath("T:\\huge", TRUE));
    user.stop();
    EXPECT_TRUE(aborted) << "the reading showed its progress with Abort";
    EXPECT_TRUE(held) << "the reading looked into its subfolders";
    const CNvxTreeItems& items = open.GetDriveView()->Items();
    const HTREEITEM huge = items.GetSelectedItem();
    ASSERT_NE(huge, nullptr);
    const std::vector<HTREEITEM> children = items.Children(huge);
    EXPECT_EQ(children.size(), static_cast<std::size_t>(kFolders)) << "every subfolder is listed";
    // The reading was held at its first subfolder, so the last one can't have been looked into. It
    // has to offer to open although it is empty.
    EXPECT_TRUE(items.ItemHasChildren(children.back())) << "the last was not looked into: it offers to open";
    open.reject();
  });
}

namespace {

// The listing of one folder, held at its first entry until the reading is told to stop.
class HeldListing {
 public:
  // The hook keeps a pointer to this object, so the object must stay in place until its destructor
  // removes the hook. That is also why it can't be copied.
  explicit HeldListing(std::string folder) {
    NvxSetSubfolderListingPause([this, folder = std::move(folder)](NvxReadingStep step, const std::string& native,
                                                                  platform::process::Event& stop) {
      // Reports of other steps or other folders pass at once, so the rest of the tree reads
      // normally while this folder is held.
      if (step != NvxReadingStep::ListingEntry || native != folder) return;
      // Every entry is counted but only the first one waits. If the reading went on after being
      // stopped, the count would rise above 1 and show it.
      if (m_nEntries++ > 0) return;
      // Set before the wait begins, as the test's timer looks for it to know that the listing is
      // under way.
      m_bHeld = true;
      // A bound for a reading never told to stop, so that such a failure ends.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!stop.isSet() && std::chrono::steady_clock::now() < giveUp) stop.wait(50);
      // Tells a wait ended by the stop event from one that merely ran out of time.
      m_bReleased = stop.isSet();
    });
  }
  ~HeldListing() { NvxSetSubfolderListingPause({}); }
  HeldListing(const HeldListing&) = delete;
  HeldListing& operator=(const HeldListing&) = delete;

  bool Held() const { return m_bHeld; }
  bool Released() const { return m_bReleased; }
  int Entries() const { return m_nEntries; }

 private:
  // The three values are written where the reading runs and read on the window's thread, so they
  // are atomic.
  std::atomic<int> m_nEntries{0};
  std::atomic<bool> m_bHeld{false};
  std::atomic<bool> m_bReleased{false};
};

// How the user ends a reading whose progress shows.
enum class EndOfReading { Abort, Escape, CloseTheDialog };

// Adds the parameter to the existing fixture through the interface class, because that fixture is
// not a parameterised one itself.
class DialogBrowseListingTest : public DialogBrowseTest, public testing::WithParamInterface<EndOfReading> {
 protected:
  static void End(EndOfReading how, CNvxDialogProgress& progress, QDialog& dialog) {
    switch (how) {
      case EndOfReading::Abort: QTest::mouseClick(progress.AbortButton()->widget(), Qt::LeftButton); break;
      case EndOfReading::Escape:
        // Escape goes to whichever control of the progress window has the focus, as a real key
        // would, or to the window itself when none has it.
        QTest::keyClick(progress.focusWidget() ? progress.focusWidget() : &progress, Qt::Key_Escape);
        break;
      // Closes the browse dialog that lies behind the progress, which must end the reading as
      // well.
      case EndOfReading::CloseTheDialog: dialog.close(); break;
    }
  }
  // Looks among the direct children only and gives null when the text isn't there.
  static HTREEITEM Child(const CNvxTreeItems& items, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM child : items.Children(parent))
      if (items.GetItemText(child) == text) return child;
    return nullptr;
  }
};

}  // namespace

// Ending the reading of a big folder while its names are still listed ends the listing: the
// worker stops where it was and has left when the tree takes over again, the folder is shown
// as before it was opened (closed, offering to open), and opening it again lists it whole.
TEST_P(DialogBrowseListingTest, EndingTheReadingWhileNamesAreListedLeavesTheFolderAsItWas) {
  constexpr int kFolders = 500;
  for (int n = 0; n < kFolders; ++n) std::filesystem::create_directories(root.path() + "/huge/d" + std::to_string(n));
  // Placed before the dialog is opened, so the very first entry of the folder is already caught.
  HeldListing listing(root.path() + "/huge");
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\data");
  Run(dialog, [&](CNvxDialogBrowseCV& open) {
    CNvxDriveView& view = *open.GetDriveView();
    bool ended = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      clock.advanceMs(100);
      // Waits until the worker is held inside the listing, so that the end arrives while names are
      // still being read. The clock moves on before this check, so the progress can show in the
      // meantime.
      if (ended || !listing.Held()) return;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = dynamic_cast<CNvxDialogProgress*>(window);
        if (!progress || !progress->isVisible() || !progress->AbortButton()) continue;
        // Set before the action, because closing or clicking may let further ticks through that
        // must not end the reading twice.
        ended = true;
        End(GetParam(), *progress, open);
        return;
      }
    });
    user.start(5);
    EXPECT_TRUE(view.ExpandPath("T:\\huge", TRUE)) << "the folder is found, its opening ended";
    user.stop();
    EXPECT_TRUE(ended) << "the listing showed its progress";
    EXPECT_TRUE(listing.Released()) << "the worker was told to stop and has left";
    // The count stays at the one entry that was held, so no further name was read after the stop.
    EXPECT_EQ(listing.Entries(), 1) << "the listing stopped where it was held";
    const CNvxTreeItems& items = view.Items();
    // The drive is looked up among the roots by its text, as an ended opening gives no assurance
    // that huge is the selected item.
    HTREEITEM drive = items.GetRootItem();
    while (drive && items.GetItemText(drive) != "T:\\") drive = items.GetNextSiblingItem(drive);
    ASSERT_NE(drive, nullptr);
    const HTREEITEM huge = Child(items, drive, "huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_FALSE(view.IsExpanded(huge));
    // The single child left is a placeholder with empty text. It gives the closed folder something
    // to open, and any real name here would mean a partial listing.
    ASSERT_EQ(items.Children(huge).size(), 1u) << "nothing half-listed is left";
    EXPECT_EQ(items.GetItemText(items.GetChildItem(huge)), "") << "the folder still offers to open";

    // The hook is removed so that the second opening runs without it and has to list all 500
    // folders from the start.
    NvxSetSubfolderListingPause({});
    EXPECT_TRUE(view.ExpandPath("T:\\huge", TRUE));
    EXPECT_TRUE(view.IsExpanded(huge));
    EXPECT_EQ(items.Children(huge).size(), static_cast<std::size_t>(kFolders));
    // When the test's way of ending was to close the dialog, it is no longer visible and needs no
    // second end.
    if (open.isVisible()) open.reject();
  });
}

INSTANTIATE_TEST_SUITE_P(Ends, DialogBrowseListingTest,
                         testing::Values(EndOfReading::Abort, EndOfReading::Escape, EndOfReading::CloseTheDialog),
                         [](const testing::TestParamInfo<EndOfReading>& info) {
                           switch (info.param) {
                             case EndOfReading::Abort: return std::string("Abort");
                             case EndOfReading::Escape: return std::string("Escape");
                             case EndOfReading::CloseTheDialog: return std::string("CloseTheDialog");
                           }
                           // Reached only by a value outside the enumeration; it gives the
                           // function a result on every path.
                           return std::string();
                         });

// A folder GBK cannot name, beside a decoy named with the '?' GBK puts for it: the reason
// names the folder selected as the tree shows it, never the decoy.
TEST_F(DialogBrowseTest, AFolderWithoutGbkTextIsNamedAsTheTreeShowsItNotAsItsDecoy) {
  std::filesystem::create_directories(root.path() + "/pick/\xFF\x80");
  std::filesystem::create_directories(root.path() + "/pick/??");
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("T:\\pick");
  Run(dialog, [&](CNvxDialogBrowseCV& open) {
    QLineEdit* location = Field(open, CNvxDialogBrowseCV::IDC_LOCATION);
    QTreeView* tree = open.GetDriveView()->GetTreeWidget();
    tree->setFocus();
    // The order of the two folders isn't assumed: the selection moves down at most twice and stops
    // as soon as the location goes empty, which marks the folder without GBK text.
    for (int row = 0; row < 2 && !location->text().isEmpty(); ++row) QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(location->text(), "") << "the folder without GBK text is selected";
    const QString said = open.Tooltip().DrawnText();
    // The drawn text must carry the two replacement characters, exactly as the tree shows the
    // name, and the check after it rules out the question marks.
    EXPECT_TRUE(said.contains(QString::fromUtf8("T:\\pick\\\uFFFD\uFFFD"))) << said.toStdString();
    EXPECT_FALSE(said.contains("T:\\pick\\??")) << said.toStdString();
    open.reject();
  });
}
