/*
 * Runs file searches with CNvxFileList on real temporary folders mapped to a drive letter, then
 * compares what the list reports with what the disk holds. Two views of a hit are checked side by
 * side: its GBK text, as a Windows caller would see it, and the disk path in bytes that opens it.
 * Searches start in the constructor, through DoIt, or on a worker through Search. For the worker,
 * a recording window and plain function callbacks show which notices arrive, and posted events
 * must be delivered before the window's messages can be counted.
 */
#include "Nvx/Dll/NvxFileList.h"
#include "Nvx/Dll/NvxMessages.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GBK names of the fixture and their UTF-8 forms on disk.
const CString kMeasure = "\xb2\xe2\xc1\xbf";      // 测量
const CString kSubfolder = "\xd7\xd3\xc4\xbf\xc2\xbc";  // 子目录
const CString kDeep = "\xc9\xee";                  // 深
const std::string kMeasureUtf8 = "\xe6\xb5\x8b\xe9\x87\x8f";
const std::string kSubfolderUtf8 = "\xe5\xad\x90\xe7\x9b\xae\xe5\xbd\x95";
const std::string kDeepUtf8 = "\xe6\xb7\xb1";

// The access time comes first and the write time second, the order utimensat expects. A failed
// ASSERT returns from this helper alone; the fixture constructor that called it goes on.
void setTimes(const std::string& path, long accessSeconds, long writeSeconds) {
  const timespec times[2] = {{accessSeconds, 0}, {writeSeconds, 0}};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// T: is a tree of .tesk files with Chinese names:
//   A.tesk (10 bytes)  b.tesk (3)  测量.tesk (1)  note.txt
//   子目录/c.tesk  子目录/深/d.tesk  z/e.tesk  z/link -> ../子目录 (never entered)
class NvxFileListTest : public ::testing::Test {
 protected:
  NvxFileListTest() : drive_('T', dir_.path()) {
    // The times run against each other: by last write the order is A, 测量, b (1000, 2000, 3000), by
    // last access b, 测量, A. A sort that took the wrong time field would therefore give the
    // reversed list.
    setTimes(dir_.write("A.tesk", "0123456789"), 3000, 1000);
    setTimes(dir_.write("b.tesk", "abc"), 1000, 3000);
    setTimes(dir_.write(kMeasureUtf8 + ".tesk", "x"), 2000, 2000);
    dir_.write("note.txt", "n");
    dir_.write(kSubfolderUtf8 + "/c.tesk", "c");
    dir_.write(kSubfolderUtf8 + "/" + kDeepUtf8 + "/d.tesk", "d");
    dir_.write("z/e.tesk", "e");
    ::symlink(("../" + kSubfolderUtf8).c_str(), dir_.file("z/link").c_str());
  }

  // Must stay declared before drive_: the drive is built from this folder's path, and members are
  // destroyed in reverse order, so the mapping ends before the folder does.
  testsupport::TempDir dir_;
  platform::fs::ScopedDrive drive_;
};

// Collects the names without their folders, in the list's current order. The conversion operator
// is called by name to reach the find data of an entry, and each name is copied into a CString.
std::vector<CString> names(CNvxFileList& list) {
  std::vector<CString> result;
  for (UINT i = 0; i < list.Size(); ++i) result.push_back((*list[i]).operator const WIN32_FIND_DATAA*()->cFileName);
  return result;
}

TEST_F(NvxFileListTest, OneFolderWithAndWithoutAPattern) {
  // With 1 as the last argument the list is already filled when the constructor returns; the tests
  // that pass 0 there start the search themselves with DoIt or Search.
  CNvxFileList list("T:\\*.tesk", 0, 0, 1);
  EXPECT_EQ(3u, list.Size());
  EXPECT_EQ(3u, list.AllFullFilenames().size());
  EXPECT_FALSE(list.Failed());
  // A reverse search from position 0 can match at the very start alone, so this is a prefix test.
  for (const CString& full : list.AllFullFilenames()) EXPECT_EQ(0u, full.rfind("T:\\", 0)) << full;
  CNvxFileList bare("*.tesk", 0, 0, 1);
  EXPECT_EQ(0u, bare.Size()) << "a pattern without a backslash finds nothing";
  EXPECT_FALSE(bare.Failed());
  CNvxFileList missing("T:\\none\\*.tesk", 0, 0, 1);
  EXPECT_EQ(0u, missing.Size());
  EXPECT_TRUE(missing.Failed()) << "a missing folder is an error (3), not a silent miss";
  EXPECT_EQ(3u, missing.GetLastError());
}

// A folder as a Chinese Windows machine leaves it: every name the disk holds is a file of the
// list, as the count counts it, each opened by its bytes whatever its text reads: a name in GBK
// bytes as its characters, a backslash inside a name, a character GBK cannot hold as '?'.
TEST(NvxFileListNames, EveryNameTheDiskHoldsIsListedByItsBytes) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('U', dir.path());
  const std::string pin = "\xF0\x9F\x93\x8D.tesk";  // 📍
  // Holds the disk paths as write returns them, to be compared with the paths the list gives for
  // its entries.
  std::set<std::string> files;
  for (const std::string name : {"a.tesk", "a\\b.tesk", "\xB2\xE2.tesk", "\xF0\x9F\x93\x8D.tesk", "高程.tesk"})
    files.insert(dir.write(name, name));
  CNvxFileList list("U:\\*.tesk", 0, 0, 1);
  EXPECT_EQ(5u, list.Size());
  // The count comes from a separate function, so this keeps the two in step for names that are
  // hard to convert.
  EXPECT_EQ(NvxFileCount("U:\\*.tesk", nullptr, nullptr), list.Size());
  std::set<std::string> opened;
  for (UINT i = 0; i < list.Size(); ++i) opened.insert(list[i]->GetDiskPath());
  // Together with the size of 5 above, equal sets of five paths also prove that no file is listed
  // twice.
  EXPECT_EQ(files, opened);
  const std::vector<CString> texts = names(list);
  // B2 E2 is not valid UTF-8 and stays as it is, taken as GBK; the four bytes of the pin become a
  // single '?'; 高程 is converted from UTF-8 to B8 DF B3 CC.
  EXPECT_EQ((std::set<CString>{"a.tesk", "a\\b.tesk", "\xB2\xE2.tesk", "?.tesk", "\xB8\xDF\xB3\xCC.tesk"}),
            std::set<CString>(texts.begin(), texts.end()));
}

// A caller acts on each full file name: each leads back to its own file, once. Twins, a name
// whose '?' form names a decoy beside it, and x\\y beside x/y list by their bytes only.
TEST(NvxFileListNames, EachFullFilenameNamesItsOwnFileOnce) {
  // One folder layout. The number of hits must equal the size of files, while named may be
  // shorter, since a hit whose text does not lead back to it is left out of the full file names.
  struct Case {
    const char* what;
    std::vector<std::string> files;  // below the drive's folder
    std::vector<std::string> named;  // the files the full file names lead to
  };
  // Both twins read 测量.tesk as GBK text, one stored in four GBK bytes and one in six UTF-8 bytes.
  // The text leads to the GBK one, so that is the twin expected in named.
  const std::string gbkTwin = "\xB2\xE2\xC1\xBF.tesk";
  const std::string utf8Twin = "\xE6\xB5\x8B\xE9\x87\x8F.tesk";
  // Its text is "a?.tesk". Beside a real file of that name the text would lead to the wrong file,
  // and without one it leads nowhere, so in neither case may it be named.
  const std::string pin = "a\xF0\x9F\x93\x8D.tesk";
  const Case cases[] = {
      {"twins", {gbkTwin, utf8Twin, "b.tesk"}, {gbkTwin, "b.tesk"}},
      {"a decoy", {pin, "a?.tesk"}, {"a?.tesk"}},
      {"no decoy", {pin}, {}},
      {"x\\y beside x/y", {"x\\y/in.tesk", "x/y/in.tesk"}, {}},
      {"x/y alone", {"x/y/in.tesk"}, {"x/y/in.tesk"}},
  };
  // Each case gets a fresh folder, and its drive mapping ends with the pass, so U: is free again
  // for the next one.
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    platform::fs::ScopedDrive drive('U', dir.path());
    for (const std::string& file : c.files) dir.write(file, file);
    CNvxFileList list("U:\\*.tesk", 1, 0, 1);
    EXPECT_EQ(c.files.size(), list.Size()) << c.what << ": every file is a hit";
    // A multiset keeps repeats, so a file named twice fails the comparison where a set would hide
    // it.
    std::multiset<std::string> named;
    for (const CString& full : list.AllFullFilenames())
      named.insert(std::filesystem::relative(platform::fs::pathOfGbkText(full), dir.path()).string());
    EXPECT_EQ(std::multiset<std::string>(c.named.begin(), c.named.end()), named) << c.what;
  }
}

// The link z/link points at a folder with matches; were it followed, c.tesk and d.tesk would turn
// up a second time below z.
TEST_F(NvxFileListTest, RecursiveSearchListsEachFolderBeforeItsSubfoldersAndNeverFollowsLinks) {
  CNvxFileList list("T:\\*.tesk", 1, 1, 0);
  EXPECT_EQ(1, list.AddSearchPattern("*.txt"));
  EXPECT_EQ(1, list.AddSearchPattern("*.TXT")) << "already listed in another case: nothing added";
  // A further pattern is a bare file pattern; one with a folder in it is refused with 0.
  EXPECT_EQ(0, list.AddSearchPattern("sub\\*.txt"));
  list.DoIt();
  // Sorting makes the result independent of the order in which the disk yields its entries. GBK
  // lead bytes lie above ASCII, so the Chinese names come after z.
  list.Sort(CNvxFileList::eFullName);
  const std::vector<CString> expected = {
      "T:\\A.tesk",
      "T:\\b.tesk",
      "T:\\note.txt",
      "T:\\z\\e.tesk",
      "T:\\" + kMeasure + ".tesk",
      "T:\\" + kSubfolder + "\\c.tesk",
      "T:\\" + kSubfolder + "\\" + kDeep + "\\d.tesk",
  };
  EXPECT_EQ(expected, list.AllFullFilenames());
  ASSERT_EQ(expected.size(), list.Size());
  for (UINT i = 0; i < list.Size(); ++i) EXPECT_EQ(expected[i], list[i]->GetFullFilename());
  // An index equal to the size gives a null pointer, so callers can test the result.
  EXPECT_EQ(nullptr, list[list.Size()]);
}

// Beside the subfolder y of x, a folder whose own name is "x\\y": each is searched by its
// bytes, so each file is listed once, under the path that opens it.
TEST_F(NvxFileListTest, AFolderWhoseNameHoldsABackslashIsListedWithItsOwnFiles) {
  dir_.write("x/y/3.tesk", "3");
  dir_.write("x\\y/4.tesk", "4");
  CNvxFileList list("T:\\*.tesk", 1, 1, 0);
  list.DoIt();
  std::multiset<std::string> below;
  for (UINT i = 0; i < list.Size(); ++i) {
    const std::string& path = list[i]->GetDiskPath();
    // The prefix has no trailing slash on purpose: it has to match both x/y and the folder named
    // x\y. No file of the fixture begins with x.
    if (path.rfind(dir_.file("x"), 0) != 0) continue;
    below.insert(path);
    struct stat info {};
    EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
  }
  EXPECT_EQ((std::multiset<std::string>{dir_.file("x/y/3.tesk"), dir_.file("x\\y/4.tesk")}), below);
}

TEST_F(NvxFileListTest, DirectoriesComeDepthFirstAfterTheRootsChildren) {
  std::vector<std::string> folders;
  // The callback is a plain function pointer, so its lambda cannot capture; a static pointer gives
  // it access to the local vector.
  static std::vector<std::string>* seen;
  seen = &folders;
  CNvxFileList list("T:\\*.tesk", 1, 1, 0);
  list.SetCallbackSearchDirectory([](DWORD user, int counter, const char* path) {
    EXPECT_EQ(57u, user);
    // The counter starts at 1: at the first call seen is still empty, and 0 + 1 = 1.
    EXPECT_EQ(static_cast<int>(seen->size()) + 1, counter);
    seen->push_back(path);
  }, 57);
  list.DoIt();
  ASSERT_EQ(3u, folders.size()) << "z, 子目录 and 深; the link is not entered; no . or ..";
  // A folder that was not reported gets position 3, the size of the vector, so the comparisons
  // below fail for it instead of passing by chance.
  const auto position = [&](const std::string& folder) {
    return std::find(folders.begin(), folders.end(), folder) - folders.begin();
  };
  const std::string deep = "T:\\" + kSubfolder + "\\" + kDeep + "\\";
  // z and 子目录 may come in either order at positions 0 and 1, as the disk yields them; 深 has to
  // wait until both are reported.
  EXPECT_EQ(2, position(deep)) << "the grandchild follows both children of the root";
  EXPECT_LT(position("T:\\z\\"), 2);
  EXPECT_LT(position("T:\\" + kSubfolder + "\\"), 2);
}

TEST_F(NvxFileListTest, EverySortModeIsAStrictOrder) {
  using Mode = CNvxFileList::eSortMode;
  struct Case {
    Mode mode;
    std::vector<CString> expected;  // empty: only checked for order
  };
  const Case cases[] = {
      {CNvxFileList::eUnsorted, {kMeasure + ".tesk", "b.tesk", "A.tesk"}},  // sorts as by name
      {CNvxFileList::eName, {kMeasure + ".tesk", "b.tesk", "A.tesk"}},      // descending: Z before A
      {CNvxFileList::eFullName, {"A.tesk", "b.tesk", kMeasure + ".tesk"}},
      {CNvxFileList::eShortName, {}},
      {CNvxFileList::eCreationTime, {}},
      {CNvxFileList::eLastWriteTime, {"A.tesk", kMeasure + ".tesk", "b.tesk"}},
      {CNvxFileList::eLastAccessTime, {"b.tesk", kMeasure + ".tesk", "A.tesk"}},
      {CNvxFileList::eSize, {kMeasure + ".tesk", "b.tesk", "A.tesk"}},
      {static_cast<Mode>(8), {kMeasure + ".tesk", "b.tesk", "A.tesk"}},  // beyond 7: as by name
  };
  // A new list per mode, so no order is left over from the mode before. Sizes 1, 3 and 10 give 测量,
  // b, A, the same sequence as the descending names.
  for (const Case& c : cases) {
    CNvxFileList list("T:\\*.tesk", 0, 0, 1);
    list.Sort(c.mode);
    ASSERT_EQ(3u, list.Size());
    if (!c.expected.empty()) {
      EXPECT_EQ(c.expected, names(list)) << "mode " << c.mode;
    }
    EXPECT_EQ(names(list), list.AllFilenames()) << "the name lists follow the entries, mode " << c.mode;
    for (UINT i = 0; i < list.Size(); ++i) {
      // A comparison that held an entry less than itself would break the rules std::sort relies
      // on.
      EXPECT_FALSE(*list[i] < *list[i]) << "irreflexive, mode " << c.mode;
      if (i + 1 < list.Size()) {
        // Asks that no entry is less than the one before it, so neighbours with equal keys pass as
        // well.
        EXPECT_FALSE(*list[i + 1] < *list[i]) << "ordered, mode " << c.mode;
      }
    }
  }
  // Explicit paths instead of a pattern: the missing file and the folder z are dropped without
  // counting as a failure, and the rest is sorted by size, 3 before 10.
  CNvxFileList listed({"T:\\b.tesk", "T:\\A.tesk", "T:\\missing.tesk", "T:\\z"}, CNvxFileList::eSize);
  EXPECT_EQ((std::vector<CString>{"b.tesk", "A.tesk"}), listed.AllFilenames());
  EXPECT_FALSE(listed.Failed());
}

// The messages a window gets from a search, in order.
struct Recorder {
  // Must come before hwnd, whose initialiser takes the handle of this widget.
  QWidget window;
  HWND hwnd = platform::ui::windowHandle(&window);
  std::vector<std::pair<UINT, WPARAM>> messages;
  std::vector<std::string> announced;

  Recorder() {
    // The handlers capture this, so a recorder has to stay where it was built; the tests declare
    // it before the list, which is therefore destroyed first.
    for (UINT message : {WM_NVX_FILESEARCHTHREAD_BEGIN, WM_NVX_FILESEARCHTHREAD_TERMINATE, WM_NVX_FILESEARCHTHREAD_ABORT,
                         WM_NVX_FILESEARCHTHREAD_SEARCHDIRECTORY})
      platform::ui::setMessageHandler(hwnd, message, [this, message](WPARAM w, LPARAM) {
        messages.emplace_back(message, w);
        return 0;
      });
    platform::ui::setMessageHandler(hwnd, WM_NVX_FILESEARCHTHREAD_FILESEARCHINDIRECTORY, [this](WPARAM, LPARAM l) {
      // The text is copied while the message is handled, which also shows that the pointer sent
      // with it is still readable by then.
      announced.emplace_back(reinterpret_cast<const char*>(l));
      return 0;
    });
  }
  int count(UINT message) const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.first == message; }));
  }
  // 99 stands for "never received", distinct from the 0 and 1 that the tests expect.
  WPARAM last(UINT message) const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->first == message) return it->second;
    return 99;
  }
};

TEST_F(NvxFileListTest, AWorkerSearchReportsBeginAndTerminateAndCopiesTheFolderTexts) {
  Recorder recorder;
  static int terminated;
  // Starting at -1 tells a callback that never ran from one that reported 0.
  terminated = -1;
  CNvxFileList list("T:\\*.tesk", 1, 1, 0);
  list.SetCallbackThreadTerminate([](DWORD, int stopped) { terminated = stopped; }, 0);
  list.Search(recorder.hwnd);
  list.Wait();
  // Six files match: A, b, 测量, c, d and e.
  EXPECT_EQ(6u, list.Size());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, recorder.count(WM_NVX_FILESEARCHTHREAD_BEGIN));
  EXPECT_EQ(1, recorder.count(WM_NVX_FILESEARCHTHREAD_TERMINATE));
  EXPECT_EQ(0u, recorder.last(WM_NVX_FILESEARCHTHREAD_TERMINATE)) << "completed";
  EXPECT_EQ(0, terminated);
  EXPECT_EQ(3, recorder.count(WM_NVX_FILESEARCHTHREAD_SEARCHDIRECTORY));
  // One more than the three subfolders above, because the root is searched in as well but is not
  // reported as a found directory.
  ASSERT_EQ(4u, recorder.announced.size()) << "each folder searched in, text still readable";
  EXPECT_EQ("T:\\", recorder.announced.front());
}

TEST_F(NvxFileListTest, AFailedWorkerSearchTerminatesWithOne) {
  Recorder recorder;
  static int terminated;
  terminated = -1;
  CNvxFileList list("T:\\none\\*.tesk", 0, 1, 0);
  list.SetCallbackThreadTerminate([](DWORD, int stopped) { terminated = stopped; }, 0);
  list.Search(recorder.hwnd);
  EXPECT_TRUE(list.Failed());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1u, recorder.last(WM_NVX_FILESEARCHTHREAD_TERMINATE));
  EXPECT_EQ(1, terminated);
}

TEST_F(NvxFileListTest, AbortLeavesNoEntriesWithOneAbortMessageAndCallback) {
  Recorder recorder;
  // The worker waits in its first folder until the test has asked for the abort.
  static std::mutex lock;
  static std::condition_variable changed;
  static bool inFolder, abortAsked;
  static int aborts;
  // Statics outlive a run, so they are reset here in case the test is repeated in the same
  // process.
  inFolder = abortAsked = false;
  aborts = 0;
  CNvxFileList list("T:\\*.tesk", 1, 1, 0);
  list.SetCallbackSearchInDirectory([](DWORD, int, const char*) {
    std::unique_lock<std::mutex> held(lock);
    inFolder = true;
    changed.notify_all();
    // Waiting releases the lock, which lets the test thread see inFolder and set abortAsked. The
    // predicate covers a wake-up without cause and a flag that was set earlier.
    changed.wait(held, [] { return abortAsked; });
  }, 0);
  list.SetCallbackThreadAbort([](DWORD) { ++aborts; }, 0);
  list.Search(recorder.hwnd);
  {
    std::unique_lock<std::mutex> held(lock);
    // From here on the search is known to be under way, so the abort does not meet a worker that
    // has yet to start.
    changed.wait(held, [] { return inFolder; });
    abortAsked = true;
    changed.notify_all();
  }
  list.Abort();
  // Checked straight after Abort without a Wait: the lists have to be empty and the callback made
  // by the time it returns.
  EXPECT_EQ(0u, list.Size());
  EXPECT_TRUE(list.AllFilenames().empty());
  EXPECT_TRUE(list.AllFullFilenames().empty());
  EXPECT_EQ(1, aborts);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, recorder.count(WM_NVX_FILESEARCHTHREAD_ABORT));
  // An aborted search still sends its terminate message besides the abort message.
  EXPECT_EQ(1, recorder.count(WM_NVX_FILESEARCHTHREAD_TERMINATE));
}

TEST_F(NvxFileListTest, SearchReturnsAlsoWhenTheWorkerHasAlreadyEnded) {
  // An empty search ends at once; Search must not wait for a worker that is gone.
  for (int i = 0; i < 20; ++i) {
    // A pattern without a backslash finds nothing, so the worker has next to no work. Twenty
    // rounds give the two threads a chance to meet in different orders.
    CNvxFileList list("nothing", 0, 1, 0);
    list.Search(nullptr);
    EXPECT_EQ(0u, list.Size());
  }
}

}  // namespace
