/*
 * Runs the tree panes against real temporary folders that stand in for drives, and compares the
 * node texts and node data with what is on the disk. Folders are listed lazily: an unopened one
 * has at most a placeholder child, which expanding replaces with the entries. Later changes come
 * in through OnRefresh, which merges at once, or through a busy spell from MarkDriveBusy to
 * DriveDone, whose reading ends later, so those tests wait in the event loop. Drives are numbered
 * from A: as 0, which makes C: 2 and D: 3.
 */
#include "data-exchange/application/explorer/tests/ExplorerFixture.h"

#include "data-exchange/application/fileutil/FileState.h"
#include "data-exchange/drivers/TreeItemData.h"

#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tid = drivers::tid;
namespace fs = std::filesystem;

namespace {
// Tests that look at C: in the left pane add DV_FIXED to these flags; those that need only the
// card drive E: do not.
constexpr int kLeftPane = 0x70;
constexpr int kRightPane = 0x2F;
}  // namespace

// Sorting ignores case: a.tesk comes before B.TXT, although by bytes B (0x42) would precede a
// (0x61). Dot names, the file marked hidden and the symbolic link are all left out.
TEST_F(ExplorerTest, ExpandingListsFoldersThenFilesEachSortedWithoutHiddenOnes) {
  for (const char* folder : {"b", "A", "c", ".dot"}) makeFolder(cFile(folder));
  for (const char* file : {"z.txt", "B.TXT", "a.tesk", ".hidden"}) dir_.write(std::string("c/") + file, "x");
  dir_.write("c/marked.txt", "x");
  ASSERT_TRUE(fileutil::SetFileHidden("C:\\marked.txt"));
  fs::create_symlink(cFile("b"), cFile("link"));
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(view.GetNodeData(c), tid::kDriveRoot);
  EXPECT_EQ(c->childCount(), 1) << "lazy: only a placeholder before the first expansion";
  expand(c);
  EXPECT_EQ(texts(c), (QStringList{"A", "b", "c", "a.tesk", "B.TXT", "z.txt"}));
  EXPECT_EQ(view.GetNodeData(child(c, "A")), tid::kFolder);
  EXPECT_EQ(view.GetNodeData(child(c, "z.txt")), tid::kFile);
}

TEST_F(ExplorerTest, TheFilterTakesTheTextAfterTheFirstDot) {
  for (const char* file : {"A.B.TXT", "c.txt", "d.tesk"}) dir_.write(std::string("c/") + file, "x");
  auto& view = addView(kRightPane);
  view.SetFilter("txt");
  view.RefreshDevices(2, 1, 0);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  EXPECT_EQ(texts(c), QStringList{"c.txt"});
}

TEST_F(ExplorerTest, AMemoryCardDriveWithoutItsFolderShowsNoCard) {
  auto& left = addView(kLeftPane);
  QTreeWidgetItem* e = root(left, "E:\\");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(left.GetNodeData(e), tid::kCardDriveNoMedium);
  EXPECT_EQ(texts(e), QStringList{"<no memory card plugged in>"});
  EXPECT_EQ(left.GetNodeData(e->child(0)), 0u);
  // It starts as true so that the false below must come from FindMemoryCard. The return value
  // tells that a card drive exists, medium whether its folder is there.
  bool medium = true;
  EXPECT_TRUE(left.FindMemoryCard(medium));
  EXPECT_FALSE(medium);
  makeFolder(eFolder_);
  EXPECT_TRUE(left.FindMemoryCard(medium));
  EXPECT_TRUE(medium);
  expand(e);
  EXPECT_FALSE(e->isExpanded()) << "an empty card stays closed";
  EXPECT_EQ(left.GetNodeData(e), tid::kDriveRoot);
  EXPECT_EQ(texts(e), QStringList{""});
  auto& right = addView(kRightPane);
  EXPECT_EQ(root(right, "E:\\"), nullptr) << "memory-card drives belong to the left pane";
}

// The special folder data depends on the place as well as the name: Tesk directly under E: gets
// kTeskFolder, while Tesk inside it and Tesk on C: are plain folders. Missing write permission
// selects the read-only kinds.
TEST_F(ExplorerTest, NodeDataFollowsDriveAndAttributes) {
  makeFolder(eFile("Tesk"));
  makeFolder(eFile("Tesk/Tesk"));
  makeFolder(cFile("Tesk"));
  makeFolder(cFile("locked"));
  dir_.write("c/fixed.txt", "x");
  ::chmod(cFile("locked").c_str(), 0555);
  ::chmod(cFile("fixed.txt").c_str(), 0444);
  auto& view = addView(kLeftPane | DV_FIXED);
  QTreeWidgetItem* e = root(view, "E:\\");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(view.GetNodeData(e), tid::kDriveRoot);
  expand(e);
  QTreeWidgetItem* cardTesk = child(e, "Tesk");
  EXPECT_EQ(view.GetNodeData(cardTesk), tid::kTeskFolder);
  expand(cardTesk);
  EXPECT_EQ(view.GetNodeData(child(cardTesk, "Tesk")), tid::kFolder) << "only the card's own data folder";
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  EXPECT_EQ(view.GetNodeData(child(c, "Tesk")), tid::kFolder);
  EXPECT_EQ(view.GetNodeData(child(c, "locked")), tid::kReadOnlyFolder);
  EXPECT_EQ(view.GetNodeData(child(c, "fixed.txt")), tid::kReadOnlyFile);
  ::chmod(cFile("locked").c_str(), 0755);
}

TEST_F(ExplorerTest, AFileMadeWhileTheDriveIsBusyAppearsOnceInBothPanesWhenItIsDone) {
  makeFolder(cFile("data"));
  auto& left = addView(kLeftPane | DV_FIXED);
  auto& right = addView(kRightPane);
  QTreeWidgetItem* leftC = root(left, "C:\\");
  QTreeWidgetItem* rightC = root(right, "C:\\");
  expand(leftC);
  expand(rightC);
  ASSERT_TRUE(left.WatcherStarted(2));
  ASSERT_TRUE(right.WatcherStarted(2));

  dir_.write("c/idle.txt", "x");
  // The wait gives the watcher time to report the file, so the missing node shows that an idle
  // drive's change is held back and not merely late.
  QTest::qWait(50);
  QApplication::processEvents();
  EXPECT_EQ(child(leftC, "idle.txt"), nullptr) << "changes seen while the drive is idle wait for Update";

  // Marking the drive in one pane shows in the other as well. The state goes from 0 (idle) to 1
  // (busy), to 2 once a change is seen, and back to 0 at DriveDone; the new node must not appear
  // before that.
  left.MarkDriveBusy(2);
  EXPECT_EQ(right.DriveBusyState(2), 1);
  dir_.write("c/new.txt", "x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return left.DriveBusyState(2) == 2 && right.DriveBusyState(2) == 2; }, 5000));
  EXPECT_EQ(child(leftC, "new.txt"), nullptr);
  left.DriveDone(2);
  EXPECT_EQ(left.DriveBusyState(2), 0);
  EXPECT_EQ(right.DriveBusyState(2), 0);
  // The folders are read off the window's thread; the nodes follow once that is done.
  EXPECT_TRUE(QTest::qWaitFor([&] { return texts(leftC).count("new.txt") == 1 && texts(rightC).count("new.txt") == 1; },
                              20000));
  EXPECT_EQ(texts(leftC).count("new.txt"), 1);
  EXPECT_EQ(texts(rightC).count("new.txt"), 1);
}

// A pane closed while its drive's folders are still being read is left alone when the reading
// ends; the other pane shows what changed.
TEST_F(ExplorerTest, APaneClosedWhileItsDriveIsReadIsLeftAlone) {
  dir_.write("c/old.txt", "x");
  auto& left = addView(kLeftPane | DV_FIXED);
  auto* right = &addView(kRightPane);
  QTreeWidgetItem* leftC = root(left, "C:\\");
  expand(leftC);
  expand(root(*right, "C:\\"));
  left.MarkDriveBusy(2);
  dir_.write("c/new.txt", "x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return left.DriveBusyState(2) == 2; }, 5000));
  // Every worker of the pool waits until the pane is gone, so the reading cannot end before.
  QThreadPool& pool = *QThreadPool::globalInstance();
  QSemaphore release;
  const int workers = pool.maxThreadCount();
  // One blocked task for each pool thread leaves none free for the folder reading that DriveDone
  // starts. The time limit of 30 seconds keeps a failed test from blocking the pool for good.
  for (int i = 0; i < workers; ++i) pool.start([&release] { release.tryAcquire(1, 30000); });
  left.DriveDone(2);
  // The pane leaves the document before it is deleted, so the document does not keep a pointer to
  // a dead view.
  document_.RemoveView(right);
  delete right;
  release.release(workers);
  // The tasks use the local semaphore by reference, so they must have ended before this function
  // returns. The results still need the event loop, which the next wait runs.
  ASSERT_TRUE(pool.waitForDone(30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return texts(leftC).count("new.txt") == 1; }, 20000))
      << texts(leftC).join(", ").toStdString();
}

TEST_F(ExplorerTest, TheEndOfABusyDriveTouchesOnlyTheEntriesThatChanged) {
  makeFolder(cFile("data/sub"));
  for (const char* name : {"a.txt", "c.txt", "d.txt"}) dir_.write(std::string("c/data/") + name, "x");
  auto& left = addView(kLeftPane | DV_FIXED);
  auto& right = addView(kRightPane);
  expand(root(right, "C:\\"));
  QTreeWidgetItem* data = child(root(right, "C:\\"), "data");
  expand(data);
  ASSERT_EQ(texts(data), (QStringList{"sub", "a.txt", "c.txt", "d.txt"}));
  // These pointers are compared after the update: equal texts alone would also pass if all nodes
  // were thrown away and rebuilt, which would lose selection and expansion.
  QTreeWidgetItem* sub = child(data, "sub");
  QTreeWidgetItem* kept = child(data, "c.txt");
  left.MarkDriveBusy(2);
  dir_.write("c/data/b.txt", "x");
  std::filesystem::remove(cFile("data/d.txt"));
  // The other pane ends the busy spell, and there is no wait for state 2 first, so the list must
  // come out right whether or not the watcher has reported yet.
  right.DriveDone(2);
  const QStringList now{"sub", "a.txt", "b.txt", "c.txt"};
  EXPECT_TRUE(QTest::qWaitFor([&] { return texts(data) == now; }, 20000)) << texts(data).join(", ").toStdString();
  EXPECT_EQ(child(data, "sub"), sub) << "an unchanged entry keeps its node";
  EXPECT_EQ(child(data, "c.txt"), kept);
}

TEST_F(ExplorerTest, UpdateMergesChangesAndKeepsSubFoldersExpanded) {
  makeFolder(cFile("data/deep"));
  dir_.write("c/data/old.txt", "x");
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  QTreeWidgetItem* data = child(c, "data");
  expand(data);
  ASSERT_EQ(texts(data), (QStringList{"deep", "old.txt"}));
  dir_.write("c/data/new.txt", "x");
  makeFolder(cFile("data/also"));
  fs::remove(cFile("data/old.txt"));
  makeFolder(cFile("another"));
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  // The checks follow without running the event loop, so the merge has to be complete when
  // OnRefresh returns, at the root and in the expanded folder below it.
  view.OnRefresh();
  char after[4096];
  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after) << "no refresh changes the current directory";
  EXPECT_EQ(child(c, "data"), data) << "the same node, merged";
  EXPECT_TRUE(data->isExpanded());
  EXPECT_EQ(texts(data), (QStringList{"also", "deep", "new.txt"}));
  EXPECT_EQ(texts(c), (QStringList{"another", "data"}));
}

TEST_F(ExplorerTest, AnUnreadableDriveListsNothingAndKeepsAPlaceholderToRetry) {
  const std::string dFolder = dir_.path() + "/d";
  makeFolder(dFolder + "/inside");
  platform::fs::ScopedDrive d('D', dFolder);
  auto& view = addView(kRightPane);
  QTreeWidgetItem* node = root(view, "D:\\");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->childCount(), 1);
  fs::rename(dFolder, dir_.path() + "/d-away");
  // A plain file now sits where the drive's folder was, so the path exists but cannot be listed.
  // The node must stay closed with its placeholder, or there would be nothing left to expand once
  // the folder is back.
  dir_.write("d", "not a folder");
  expand(node);
  EXPECT_FALSE(node->isExpanded());
  EXPECT_EQ(texts(node), QStringList{""}) << "one placeholder child";
  fs::remove(dFolder);
  fs::rename(dir_.path() + "/d-away", dFolder);
  expand(node);
  EXPECT_TRUE(node->isExpanded());
  EXPECT_EQ(texts(node), QStringList{"inside"});

  makeFolder(dFolder + "/inside/deeper");
  QTreeWidgetItem* inside = child(node, "inside");
  // The folder was empty when it was listed; the refresh gives it a placeholder because it now has
  // content, without listing that content.
  view.RefreshDrive(3);
  ASSERT_EQ(inside->childCount(), 1) << "an expand button for the new content";
  fs::remove_all(dFolder + "/inside");
  dir_.write("d/inside", "a file now");
  expand(inside);
  EXPECT_EQ(inside->childCount(), 0) << "a folder that cannot be listed opens empty";
}

TEST_F(ExplorerTest, AnExchangedCardCollapsesTheWholeDrive) {
  makeFolder(eFile("jobs/old"));
  auto& view = addView(kLeftPane);
  QTreeWidgetItem* e = root(view, "E:\\");
  expand(e);
  QTreeWidgetItem* jobs = child(e, "jobs");
  ASSERT_NE(jobs, nullptr);
  // The new card has a jobs folder at the same path, so finding that the path exists is not enough
  // to notice the exchange. The node is looked up again afterwards, since the old pointer may no
  // longer be valid.
  fs::rename(eFolder_, dir_.path() + "/other-card");
  makeFolder(eFile("jobs/new"));
  expand(jobs);
  EXPECT_FALSE(e->isExpanded());
  EXPECT_EQ(child(e, "jobs"), nullptr);
}

TEST_F(ExplorerTest, PortRefreshFlagsCoverEveryPortNumber) {
  auto& view = addView(kLeftPane);
  EXPECT_TRUE(view.PortRefreshPending(1));
  EXPECT_TRUE(view.PortRefreshPending(255));
  EXPECT_FALSE(view.PortRefreshPending(256));
  view.OnRefresh();
  EXPECT_FALSE(view.PortRefreshPending(255));
}

// The port name is the text before the first colon or backslash: COM12 comes out of "COM12:
// Instrument\\Jobs". The eight characters of LONGNAME give an empty name, and a drive path gives
// its bare letter, so a result alone does not prove a port.
TEST(DriveViewPaths, ItemPathsAndPortNames) {
  struct Case {
    std::string path;
    std::string port;
  } cases[] = {{"COM1\\JOB", "COM1"}, {"COM12: Instrument\\Jobs", "COM12"}, {"LONGNAME\\x", ""}, {"C:\\Data", "C"}};
  for (const Case& c : cases) EXPECT_EQ(CDriveViewEx::GetPortName(c.path), c.port) << c.path;
  EXPECT_TRUE(CDriveViewEx::IsDrivePath("C:"));
  EXPECT_FALSE(CDriveViewEx::IsDrivePath("COM1"));
  EXPECT_TRUE(CDriveViewEx::IsMemoryCardDrive("e:\\"));
  EXPECT_FALSE(CDriveViewEx::IsMemoryCardDrive("B:\\"));
}

TEST_F(ExplorerTest, ItemPathsJoinNodeTexts) {
  makeFolder(cFile("Data"));
  dir_.write("c/Data/Job.txt", "x");
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  EXPECT_EQ(view.GetItemPath(c), "C:\\");
  expand(c);
  expand(child(c, "Data"));
  // The root text already ends in a backslash, so none is added after it: "C:\\" and "Data" join
  // directly, and the next separator comes before "Job.txt".
  EXPECT_EQ(view.GetItemPath(child(child(c, "Data"), "Job.txt")), "C:\\Data\\Job.txt");
  QLabel label;
  view.SetPathLabel(&label);
  EXPECT_TRUE(view.SelectPath("C:\\Data\\Job.txt", true));
  EXPECT_EQ(view.Tree()->currentItem()->text(0), "Job.txt");
  EXPECT_EQ(label.text(), QStringLiteral(" C:\\Data\\Job.txt"));
  EXPECT_FALSE(view.SelectPath("C:\\Data\\Missing.txt", true));
}

// "测试" as a program of code page 936 names a folder on the disk: GBK bytes, no UTF-8.
namespace {
const std::string kGbkFolder = "\xB2\xE2\xCA\xD4";
const QString kShownFolder = QStringLiteral("测试");
}  // namespace

TEST_F(ExplorerTest, AFolderNamedInGbkIsShownDecodedAndReachedByItsBytesBeforeAndAfterUpdate) {
  makeFolder(cFile(kGbkFolder + "/inner"));
  // The file name is UTF-8 inside a folder named in GBK, so one path mixes both encodings and
  // cannot be decoded as a whole.
  dir_.write("c/" + kGbkFolder + "/点.tesk", "x");
  makeFolder(cFile("测量"));
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  // The GBK name starts with byte 0xB2 and the UTF-8 one with 0xE6, hence this order.
  ASSERT_EQ(texts(c), (QStringList{kShownFolder, "测量"})) << "sorted by the bytes, shown decoded";
  QTreeWidgetItem* folder = child(c, kShownFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->childCount(), 1) << "its expand button: the folder was looked into by its bytes";
  expand(folder);
  EXPECT_EQ(texts(folder), (QStringList{"inner", "点.tesk"}));
  // The item path keeps the bytes on the disk, so it can open the file; only the label further
  // down shows decoded text.
  EXPECT_EQ(view.GetItemPath(child(folder, "点.tesk")), "C:\\" + kGbkFolder + "\\点.tesk");
  QLabel label;
  view.SetPathLabel(&label);
  view.Tree()->setCurrentItem(child(folder, "点.tesk"));
  EXPECT_EQ(label.text(), QStringLiteral(" C:\\测试\\点.tesk"));

  view.OnRefresh();
  ASSERT_EQ(child(c, kShownFolder), folder);
  EXPECT_EQ(texts(folder), (QStringList{"inner", "点.tesk"})) << "the merge finds the entries it shows";
  folder->setExpanded(false);
  view.OnRefresh();
  EXPECT_EQ(texts(folder), QStringList{""}) << "closed, it keeps its expand button";
  expand(folder);
  EXPECT_EQ(texts(folder), (QStringList{"inner", "点.tesk"}));
  EXPECT_TRUE(view.SelectPath("C:\\" + kGbkFolder + "\\inner", true));
  EXPECT_EQ(view.Tree()->currentItem(), child(child(c, kShownFolder), "inner"));
}

TEST_F(ExplorerTest, AFolderWhoseGbkNameEndsInTheByte0x5CKeepsItAndIsJoinedAndSelectedByItsBytes) {
  // "表乗" in code page 936 is 0xB1 0xED 0x81 0x5C: its last byte is half of 乗, no separator.
  const std::string biaoJo = "\xB1\xED\x81\x5C";
  makeFolder(cFile(biaoJo + "/inner"));
  dir_.write("c/" + biaoJo + "/点.tesk", "x");
  auto& view = addView(kRightPane);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  QTreeWidgetItem* folder = child(c, QStringLiteral("表乗"));
  ASSERT_NE(folder, nullptr);
  expand(folder);
  EXPECT_EQ(texts(folder), (QStringList{"inner", "点.tesk"}));
  // The name's own 0x5C is followed by the separator 0x5C. Treating the pair as a doubled
  // separator would cut the last character in half and lead to a folder that does not exist.
  EXPECT_EQ(view.GetItemPath(child(folder, "点.tesk")), "C:\\" + biaoJo + "\\点.tesk");
  EXPECT_TRUE(view.SelectPath("C:\\" + biaoJo + "\\inner", true));
  EXPECT_EQ(view.Tree()->currentItem(), child(folder, "inner"));
}

TEST_F(ExplorerTest, AFileWrittenIntoAnUnlistedFolderShowsWhenTheDriveIsDone) {
  makeFolder(cFile("只读"));
  auto& left = addView(kLeftPane | DV_FIXED);
  auto& right = addView(kRightPane);
  QTreeWidgetItem* c = root(right, "C:\\");
  expand(c);
  QTreeWidgetItem* folder = child(c, "只读");
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->childCount(), 0) << "an empty folder has no expand button";
  left.MarkDriveBusy(2);
  dir_.write("c/只读/JOB2.crd", "x");
  right.DriveDone(2);
  EXPECT_EQ(right.DriveBusyState(2), 0);
  // The result of the wait is ignored because the assertion after it checks the same count and
  // reports a timeout.
  QTest::qWaitFor([&] { return folder->childCount() == 1; }, 20000);
  ASSERT_EQ(folder->childCount(), 1) << "the folder was looked at again at the end";
  expand(folder);
  EXPECT_EQ(texts(folder), QStringList{"JOB2.crd"});
}
