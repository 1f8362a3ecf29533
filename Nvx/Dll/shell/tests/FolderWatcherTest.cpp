// The folder watcher: folder-name changes only, posted to a window; stopped, joined and
// started again.

#include "Nvx/Dll/shell/NvxFolderWatcher.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

namespace {

// Exercises the watcher's two event filters on single inotify masks, then a real CNvxFolderWatcher
// on folders in a temporary directory. A change made on disk has to come back as a kChanged
// message to the fixture's window, where a handler counts it and keeps its WPARAM, the number that
// was given to Start. The handler runs only while the test pumps events, so a test starts the
// watcher, changes the disk, and then calls WaitForPost before it looks at the count or the
// number.
constexpr UINT kChanged = WM_USER + 77;

// The name becomes the last part of the test's name, so it has to be unique within its table and
// made of letters, digits or underscores.
struct MaskCase {
  const char* name;
  std::uint32_t mask;
  bool expected;
};

class FolderNameChangeTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FolderNameChangeTest, OnlyFoldersCount) { EXPECT_EQ(NvxIsFolderNameChange(GetParam().mask), GetParam().expected); }

// Making, removing and renaming count only together with IN_ISDIR: IN_CREATE | IN_ISDIR is true,
// IN_CREATE alone false. The watched folder's own events and the lost-events mark count without
// that bit, and IN_OPEN | IN_ISDIR shows that the bit alone is not enough.
INSTANTIATE_TEST_SUITE_P(Masks, FolderNameChangeTest,
                         ::testing::Values(MaskCase{"FolderMade", IN_CREATE | IN_ISDIR, true},
                                           MaskCase{"FolderRemoved", IN_DELETE | IN_ISDIR, true},
                                           MaskCase{"FolderRenamedAway", IN_MOVED_FROM | IN_ISDIR, true},
                                           MaskCase{"FolderRenamedHere", IN_MOVED_TO | IN_ISDIR, true},
                                           MaskCase{"WatchedFolderRemoved", IN_DELETE_SELF, true},
                                           MaskCase{"WatchedFolderMoved", IN_MOVE_SELF, true},
                                           MaskCase{"EventsLost", IN_Q_OVERFLOW, true},
                                           MaskCase{"FileMade", IN_CREATE, false},
                                           MaskCase{"FileRemoved", IN_DELETE, false},
                                           MaskCase{"FileRenamed", IN_MOVED_TO, false},
                                           MaskCase{"FolderOpened", IN_OPEN | IN_ISDIR, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class FolderContentChangeTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FolderContentChangeTest, FilesCountToo) {
  EXPECT_EQ(NvxIsFolderContentChange(GetParam().mask), GetParam().expected);
}

// IN_CREATE without IN_ISDIR is false in the table above and true here. Closing counts only after
// writing, so a reader of the folder causes no notice.
INSTANTIATE_TEST_SUITE_P(Masks, FolderContentChangeTest,
                         ::testing::Values(MaskCase{"FolderMade", IN_CREATE | IN_ISDIR, true},
                                           MaskCase{"FileMade", IN_CREATE, true},
                                           MaskCase{"FileRemoved", IN_DELETE, true},
                                           MaskCase{"FileRenamed", IN_MOVED_TO, true},
                                           MaskCase{"FileWrittenAndClosed", IN_CLOSE_WRITE, true},
                                           MaskCase{"AttributesChanged", IN_ATTRIB, true},
                                           MaskCase{"WatchedFolderRemoved", IN_DELETE_SELF, true},
                                           MaskCase{"EventsLost", IN_Q_OVERFLOW, true},
                                           MaskCase{"FileOpened", IN_OPEN, false},
                                           MaskCase{"FileReadAndClosed", IN_CLOSE_NOWRITE, false},
                                           MaskCase{"FileRead", IN_ACCESS, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A test's watcher is a local of the test body, so it is gone before the window and the directory
// that it uses.
class FolderWatcherTest : public ::testing::Test {
 protected:
  FolderWatcherTest() {
    hwnd = platform::ui::windowHandle(&window);
    platform::ui::setMessageHandler(hwnd, kChanged, [this](WPARAM wParam, LPARAM) {
      ++posts;
      lastWParam = wParam;
      return LRESULT{0};
    });
  }
  // Lets posted messages in until one has come (a generous bound, not a speed test).
  bool WaitForPost() {
    // Only posts handled after this point count. Events pumped between the disk change and this
    // call would use up the post, and the wait would run to its limit.
    const int before = posts;
    QElapsedTimer timer;
    timer.start();
    while (posts == before && timer.elapsed() < 20000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return posts > before;
  }
  // Makes the folder before returning its path, so that it exists when Start sees it.
  std::string Folder(const std::string& name) {
    const std::string path = dir.path() + "/" + name;
    std::filesystem::create_directories(path);
    return path;
  }

  testsupport::TempDir dir;
  QWidget window;
  HWND hwnd = nullptr;
  int posts = 0;
  // Starts at 0, so the tests pass numbers such as 3 and 5 that cannot be mistaken for it.
  WPARAM lastWParam = 0;
};

TEST_F(FolderWatcherTest, AFolderMadeInAWatchedFolderIsPosted) {
  CNvxFolderWatcher watcher;
  ASSERT_TRUE(watcher.Start({Folder("数据")}, hwnd, kChanged, 3));
  std::filesystem::create_directory(dir.path() + "/数据/Nuova Cartella");
  ASSERT_TRUE(WaitForPost());
  EXPECT_EQ(lastWParam, 3u);
}

TEST_F(FolderWatcherTest, AContentWatcherPostsAWrittenFile) {
  CNvxFolderWatcher watcher(TRUE);
  ASSERT_TRUE(watcher.Start({Folder("jobs")}, hwnd, kChanged, 5));
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // wait begins.
  std::ofstream(dir.path() + "/jobs/a.tesk") << "1";
  ASSERT_TRUE(WaitForPost());
  EXPECT_EQ(lastWParam, 5u);
}

// A content watcher posts once until its changes are taken, however many come, and gives
// the changed names once each; a change of the folder itself asks for everything.
TEST_F(FolderWatcherTest, AContentWatcherGathersABurstIntoOneNoticeWithItsNames) {
  CNvxFolderWatcher watcher(TRUE);
  const std::string folder = Folder("burst");
  ASSERT_TRUE(watcher.Start({folder}, hwnd, kChanged, 7));
  // Fifty appends go to five files: n % 5 gives p0 to p4, ten writes each.
  for (int n = 0; n < 50; ++n) std::ofstream(folder + "/p" + std::to_string(n % 5) + ".tesk", std::ios::app) << "x";
  std::ofstream(folder + "/\xe6\xb5\x8b\xe9\x87\x8f.tesk") << "x";  // 测量.tesk
  ASSERT_TRUE(WaitForPost());
  // About 200 ms of further pumping gives a surplus second notice time to arrive; it would make
  // posts 2.
  for (int round = 0; round < 40; ++round) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_EQ(posts, 1) << "one notice until the changes are taken";
  // Set to true so that the false expected below must have been written by TakeChanges.
  bool everything = true;
  std::vector<std::string> names = watcher.TakeChanges(everything);
  EXPECT_FALSE(everything);
  // The order of the names is not promised; sorted by bytes, the Chinese name comes after the p
  // names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p0.tesk", "p1.tesk", "p2.tesk", "p3.tesk", "p4.tesk",
                                             "\xe6\xb5\x8b\xe9\x87\x8f.tesk"}));
  EXPECT_TRUE(watcher.TakeChanges(everything).empty());

  std::filesystem::remove(folder + "/p0.tesk");
  ASSERT_TRUE(WaitForPost()) << "a change after the taking posts again";
  EXPECT_EQ(watcher.TakeChanges(everything), std::vector<std::string>{"p0.tesk"});
  ::chmod(folder.c_str(), 0750);
  // The chmod touches the watched folder itself, so there is no entry name to report.
  ASSERT_TRUE(WaitForPost());
  watcher.TakeChanges(everything);
  EXPECT_TRUE(everything) << "the folder's own change";
}

TEST_F(FolderWatcherTest, AFolderAddedWhileRunningIsWatched) {
  CNvxFolderWatcher watcher;
  ASSERT_TRUE(watcher.Start({Folder("a")}, hwnd, kChanged, 2));
  ASSERT_TRUE(watcher.AddFolder(Folder("b")));
  // Adding a watched folder again succeeds without a second entry, so the count stays at 2.
  EXPECT_TRUE(watcher.AddFolder(dir.path() + "/b"));
  EXPECT_EQ(watcher.Folders().size(), 2u);
  EXPECT_FALSE(watcher.AddFolder(dir.path() + "/missing"));
  std::filesystem::create_directory(dir.path() + "/b/new");
  EXPECT_TRUE(WaitForPost());
}

TEST_F(FolderWatcherTest, AWatcherStartedAgainRunsUntilStoppedAgain) {
  CNvxFolderWatcher watcher;
  const std::string folder = Folder("jobs");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(watcher.Start({folder}, hwnd, kChanged, static_cast<WPARAM>(round)));
    // A running watcher refuses Start; the number checked below is still the round's, not this
    // call's 0.
    EXPECT_FALSE(watcher.Start({folder}, hwnd, kChanged, 0));
    // A new name each round, since making a folder that exists changes nothing on disk.
    std::filesystem::create_directory(folder + "/round" + std::to_string(round));
    ASSERT_TRUE(WaitForPost());
    EXPECT_EQ(lastWParam, static_cast<WPARAM>(round));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
    EXPECT_TRUE(watcher.Folders().empty());
  }
  // Stopping a watcher that is already stopped has to be harmless.
  watcher.Stop();
}

TEST_F(FolderWatcherTest, NothingToWatchStartsNoThread) {
  CNvxFolderWatcher watcher;
  const std::string file = dir.path() + "/points.tesk";
  std::ofstream(file) << "1";
  // A missing path and a plain file are both no folders, so nothing is left to watch.
  EXPECT_FALSE(watcher.Start({dir.path() + "/missing", file}, hwnd, kChanged, 0));
  EXPECT_FALSE(watcher.IsRunning());
  EXPECT_FALSE(watcher.Start(std::vector<std::string>{}, hwnd, kChanged, 0));
}

}  // namespace
