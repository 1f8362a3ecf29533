/*
 * Checks how CFileList collects files from a drive pattern, filling either inside its constructor
 * or, when the third argument is true, on a later Start. Each test works on its own temporary
 * folder, mapped as drive D. The first tests read the lists straight after construction. The last
 * one holds a fill open with an observer while two other threads ask for its result, then lets it
 * go and stops the list.
 */
#include "data-exchange/application/fileutil/FileList.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>

namespace fileutil {
namespace {

class FileListTest : public ::testing::Test {
 protected:
  // The FIFO and the link are named *.txt too, so a lister that took more than regular files would
  // show them as extra names.
  void SetUp() override {
    dir.write("data/a.txt", "aaaa");
    dir.write("data/b.txt", "b");
    dir.write("data/c.frt", "cc");
    dir.write("data/sub/d.txt", "ddddddd");
    dir.write("data/sub/deeper/e.txt", "ee");
    ::mkfifo((dir.path() + "/data/pipe.txt").c_str(), 0600);
    ::symlink((dir.path() + "/data/a.txt").c_str(), (dir.path() + "/data/link.txt").c_str());
  }
  testsupport::TempDir dir;
  // Declared after dir because it needs its path; it is also destroyed first.
  platform::fs::ScopedDrive drive{'D', dir.path()};
};

TEST_F(FileListTest, ListsOnlyFilesAndSorts) {
  CFileList list("D:\\data\\*.txt", false, false);
  EXPECT_EQ(list.names, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(list.shortNames, (std::vector<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_EQ(list.paths, (std::vector<std::string>{"D:\\data\\a.txt", "D:\\data\\b.txt"}));
  EXPECT_EQ(list.Sort(1), 2);
  EXPECT_EQ(list.names, (std::vector<std::string>{"b.txt", "a.txt"}));
  list.Sort(6);
  EXPECT_EQ(list.names, (std::vector<std::string>{"b.txt", "a.txt"}));
  ASSERT_NE(list.GetAt(1), nullptr);
  // After sorting, index 1 is a.txt with its 4 bytes, so records move along with names. Two
  // entries make 0 and 1 the valid indexes.
  EXPECT_EQ(list.GetAt(1)->size, 4u);
  EXPECT_EQ(list.GetAt(2), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST_F(FileListTest, RecursiveListsEveryFolderBelowDepthFirst) {
  CFileList list("D:\\data\\*.txt", true, false);
  EXPECT_EQ(list.folders, (std::vector<std::string>{"D:\\data\\", "D:\\data\\sub\\", "D:\\data\\sub\\deeper\\"}));
  EXPECT_EQ(list.names, (std::vector<std::string>{"a.txt", "b.txt", "d.txt", "e.txt"}));
}

// An observer that holds the fill in its first folder until released.
class GateObserver : public FileListObserver {
 public:
  void folder(int, const std::string&) override {
    std::unique_lock<std::mutex> l(m);
    entered = true;
    cv.notify_all();
    // The wait gives up m, so the test can lock it and set released.
    cv.wait(l, [&] { return released; });
  }
  void done(bool stopped) override { doneCalls++; }
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, released = false;
  std::atomic<int> doneCalls{0};
};

TEST_F(FileListTest, WaitIdleAlwaysWaitsForARunningFill) {
  CFileList list("D:\\data\\*.txt", false, true);
  GateObserver observer;
  list.Start(&observer);
  {
    std::unique_lock<std::mutex> l(observer.m);
    observer.cv.wait(l, [&] { return observer.entered; });
  }
  std::atomic<int> count{-1};
  std::thread reader([&] { count = list.GetCount(); });
  std::thread second([&] { list.WaitIdle(); });
  EXPECT_EQ(count.load(), -1);
  {
    std::lock_guard<std::mutex> l(observer.m);
    // Changed under m, so the observer cannot miss it between testing the flag and going to sleep.
    observer.released = true;
  }
  observer.cv.notify_all();
  reader.join();
  second.join();
  EXPECT_EQ(count.load(), 2);
  list.Stop();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(observer.doneCalls.load(), 1);
}

}  // namespace
}  // namespace fileutil
