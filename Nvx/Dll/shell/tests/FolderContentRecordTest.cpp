// The folder content view's records built from a fixture folder mapped as drive C.

#include "Nvx/Dll/shell/NvxFolderContentRecord.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace NvxFolderContent;

// Fills a temporary folder with real entries, maps it as drive C and checks the records
// SetupItemData makes from the shell items found there. The constructor writes the common files, a
// test may add special entries, and Records then enumerates the drive and keys the accepted
// records by display name, so whatever a test needs must exist before that call. The drive test
// starts from the computer item instead, and the desktop test sets up its items by hand.
class FolderContentRecordTest : public ::testing::Test {
 protected:
  FolderContentRecordTest() : drive('C', dir.path() + "/c") {
    std::filesystem::create_directories(dir.path() + "/c/Data");
    Write("a.tesk", 0);
    Write("big.frt", 1536);
    Write(".hidden.cde", 10);
    Write("desk.CPL", 1);
    Write("测量点.tesk", 2048);
  }
  void Write(const std::string& name, std::size_t bytes) {
    std::ofstream(dir.path() + "/c/" + name) << std::string(bytes, 'x');
  }
  // Returns a value, so it can't use ASSERT_*, which needs a void function; a failed lookup is
  // reported and gives an empty map, and the callers' size or count assertions then stop the test.
  // Items SetupItemData turns down are left out.
  std::map<std::string, ITEM_DATA> Records(const RecordOptions& options) {
    std::map<std::string, ITEM_DATA> records;
    const auto folder = NvxShellItemOfPath("C:\\");
    EXPECT_TRUE(folder.has_value());
    if (!folder) return records;
    const auto items = NvxShellEnumerate(*folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    EXPECT_TRUE(items.has_value());
    if (!items) return records;
    for (const NvxShellItem& item : *items) {
      ITEM_DATA record;
      if (SetupItemData(item, options, record)) records[record.strDisplayName] = record;
    }
    return records;
  }
  // Must stay ahead of drive: members are built in this order, and drive's initialiser reads
  // dir.path().
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive;
};

TEST_F(FolderContentRecordTest, FilesShowSizeAttributesAndKind) {
  const std::map<std::string, ITEM_DATA> records = Records({});
  ASSERT_EQ(records.size(), 6u);
  // Sizes show in whole KB with 1 as the least: 0 and 10 bytes give "1 KB", 1536 gives "2 KB" and
  // 2048 exactly "2 KB". desk.CPL holds a byte yet shows no size because it counts as an applet,
  // its ending matched in capitals too.
  const struct {
    const char* name;
    const char* size;
    const char* attributes;
    BOOL bFolder;
    BOOL bApplet;
  } cases[] = {{"a.tesk", "1 KB", "", FALSE, FALSE},        {"big.frt", "2 KB", "", FALSE, FALSE},
               {".hidden.cde", "1 KB", "H", FALSE, FALSE},   {"desk.CPL", "", "", FALSE, TRUE},
               {"测量点.tesk", "2 KB", "", FALSE, FALSE},    {"Data", "", "", TRUE, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(records.count(c.name), 1u);
    const ITEM_DATA& record = records.at(c.name);
    EXPECT_EQ(record.bFolder, c.bFolder);
    EXPECT_EQ(record.bControlPanelApplet, c.bApplet);
    EXPECT_EQ(DisplaySize(record) ? FormatSize(record.dSize, record.eMagnitude) : "", c.size);
    EXPECT_EQ(GetStringAttributes(record.findData.dwFileAttributes), c.attributes);
    EXPECT_EQ(record.strPath, std::string("C:\\") + c.name);
    // The high word counts steps of 2^32 * 100 ns, about 429 seconds from 1601, so any real file
    // time makes it non-zero.
    EXPECT_NE(record.findData.ftLastWriteTime.dwHighDateTime, 0u);
  }
  EXPECT_EQ(records.at("Data").strTypeName, "File Folder");
  EXPECT_EQ(records.at("a.tesk").strTypeName, "TESK File");
  EXPECT_EQ(records.at("big.frt").strTypeName, "FRT File");
}

// A FIFO and a socket show their kind and no size, never the type of their name's ending.
TEST_F(FolderContentRecordTest, FifosAndSocketsShowTheirKindAndNoSize) {
  // Building the record must not open the FIFO for a blocking read: with no writer at the other
  // end, that open would hang the test.
  ASSERT_EQ(0, ::mkfifo((dir.path() + "/c/pipe.tesk").c_str(), 0600));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.path() + "/c/talk.tesk";
  // sun_path is a fixed array, and the copy below includes the terminating zero, hence strictly
  // less. A long temporary path fails here instead of overrunning the array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // bind alone creates the socket's entry in the folder; no listen is needed, and closing the
  // descriptor doesn't remove the entry.
  ASSERT_EQ(0, ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  const std::map<std::string, ITEM_DATA> records = Records({});
  ::close(listening);
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {{"pipe.tesk", "FIFO"}, {"talk.tesk", "Socket"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(records.count(c.name), 1u);
    const ITEM_DATA& record = records.at(c.name);
    EXPECT_EQ(record.strTypeName, c.kind);
    EXPECT_FALSE(DisplaySize(record)) << "no size";
  }
}

// A link that leads nowhere (a loop, or a dangling one) shows its own time, never the zero
// time (01/01/1601).
TEST_F(FolderContentRecordTest, ALinkThatLeadsNowhereShowsItsOwnTime) {
  // Link targets are relative to the link's own folder, so "loop" points at itself and "dangling"
  // at a file that is never made. Following either fails, which leaves only the link's own status
  // to take a time from.
  ASSERT_EQ(0, ::symlink("loop", (dir.path() + "/c/loop").c_str()));
  ASSERT_EQ(0, ::symlink("gone.tesk", (dir.path() + "/c/dangling").c_str()));
  const std::map<std::string, ITEM_DATA> records = Records({});
  for (const char* name : {"loop", "dangling"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(records.count(name), 1u);
    const ITEM_DATA& record = records.at(name);
    EXPECT_NE(record.findData.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_EQ(record.strTypeName, "Shortcut");
  }
}

TEST_F(FolderContentRecordTest, DriveRootShowsCapacityAndHidesByOptions) {
  const auto computer = NvxShellItemOfPath(NvxShellHelper::kMyComputerParseName);
  ASSERT_TRUE(computer.has_value());
  const auto drives = NvxShellEnumerate(*computer, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  ASSERT_TRUE(drives.has_value());
  // Points into drives, which must stay alive and unchanged while c is used.
  const NvxShellItem* c = nullptr;
  for (const NvxShellItem& item : *drives)
    if (item.strParseName == "C:") c = &item;
  ASSERT_NE(c, nullptr);
  RecordOptions options;
  options.drives.bFolderIsMyComputer = TRUE;
  ITEM_DATA record;
  ASSERT_TRUE(SetupItemData(*c, options, record));
  EXPECT_TRUE(record.bDriveRoot);
  EXPECT_EQ(record.strParseName, "C:");
  EXPECT_EQ(record.strPath, "C:\\");
  EXPECT_EQ(record.nDriveType, static_cast<UINT>(c->nDriveType));
  // The capacity depends on the machine running the test, so it is checked only where a size is
  // shown, and then only for being positive.
  if (DisplaySize(record)) {
    EXPECT_GT(record.dSize, 0.0);
  }
  // The kind of drive also depends on the machine. Just the option that governs this kind is
  // turned off; the default branch clears the three remaining ones together.
  switch (c->nDriveType) {
    case DRIVE_FIXED:
      options.drives.bShowDrivesFixed = FALSE;
      break;
    case DRIVE_REMOVABLE:
      options.drives.bShowDrivesRemovable = FALSE;
      break;
    default:
      options.drives.bShowDrivesRemote = options.drives.bShowDrivesCdrom = options.drives.bShowDrivesRamdisk = FALSE;
  }
  // No option above covers an unknown kind, so the hiding check can't apply; the checks before
  // this point have already run.
  if (c->nDriveType == DRIVE_UNKNOWN) GTEST_SKIP() << "drive kind unknown on this machine";
  EXPECT_FALSE(SetupItemData(*c, options, record));
}

TEST(DesktopEntriesTest, VirtualEntriesOtherThanSpecialsAreHidden) {
  // The bin and the network entry each follow their own option, while the computer shows even with
  // both off. Another virtual entry stays hidden even with both on, and a file system entry shows.
  const struct {
    const char* name;
    bool bRecycleBin, bMyComputer, bNetwork, bFileSystem;
    BOOL showRecycle, showNetwork;
    BOOL expected;
  } cases[] = {{"BinShown", true, false, false, false, TRUE, TRUE, TRUE},
               {"BinHidden", true, false, false, false, FALSE, TRUE, FALSE},
               {"NetworkHidden", false, false, true, false, TRUE, FALSE, FALSE},
               {"ComputerShown", false, true, false, false, FALSE, FALSE, TRUE},
               {"OtherVirtualHidden", false, false, false, false, TRUE, TRUE, FALSE},
               {"FileSystemShown", false, false, false, true, TRUE, TRUE, TRUE}};
  for (const auto& c : cases) {
    NvxShellItem item;
    item.strDisplayName = c.name;
    // The virtual entries share one path, so only their flags can tell the bin, the computer and
    // the network apart.
    item.strPath = c.bFileSystem ? "" : "::{Other}";
    item.strParseName = item.strPath;
    item.bFolder = true;
    item.bRecycleBin = c.bRecycleBin;
    item.bMyComputer = c.bMyComputer;
    item.bMyNetworkPlaces = c.bNetwork;
    item.bFileSystem = c.bFileSystem;
    RecordOptions options;
    options.bFolderIsDesktop = TRUE;
    options.bShowRecycleBin = c.showRecycle;
    options.bShowMyNetworkPlaces = c.showNetwork;
    ITEM_DATA record;
    EXPECT_EQ(SetupItemData(item, options, record), c.expected) << c.name;
  }
}

}  // namespace
