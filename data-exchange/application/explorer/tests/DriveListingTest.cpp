/*
 * Checks the listing functions against real temporary folders: which entries are listed and in
 * what order, how odd names are read, and how a drive's medium and serial follow the folder it is
 * mapped to.
 */
#include "data-exchange/application/explorer/DriveListing.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(DriveListing, ListsPlainFoldersAndFilesOnlyWithChineseNames) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() + "/测量");
  dir.write("数据.tesk", "x");
  dir.write("b.TXT", "x");
  // The pipe and the link must be left out, which is why two files are expected below although
  // four names that are no folder exist.
  ASSERT_FALSE(testsupport::makeFifo(dir.file("pipe")).empty());
  fs::create_symlink(dir.file("b.TXT"), dir.file("link.txt"));
  const explorer::FolderListing listing = explorer::listFolder(dir.path(), true, "*");
  ASSERT_TRUE(listing.readable);
  ASSERT_EQ(listing.folders.size(), 1u);
  EXPECT_EQ(listing.folders[0].name, "测量");
  ASSERT_EQ(listing.files.size(), 2u);
  EXPECT_EQ(listing.files[0].name, "b.TXT");
  EXPECT_EQ(listing.files[1].name, "数据.tesk");
  struct ::stat st {};
  ASSERT_EQ(::lstat(dir.file("数据.tesk").c_str(), &st), 0);
  EXPECT_EQ(listing.files[1].inode, static_cast<std::uint64_t>(st.st_ino)) << "each entry with the identity it was listed with";
  // Files are not counted here, so the one subfolder alone makes this true. The next check counts
  // files too, and the empty folder still has nothing to show.
  EXPECT_TRUE(explorer::hasSubItems(dir.path(), false, "*"));
  EXPECT_FALSE(explorer::hasSubItems(dir.path() + "/测量", true, "*"));
  EXPECT_FALSE(explorer::listFolder(dir.path() + "/missing", true, "*").readable);
}

// A folder is listed by its own bytes: "x\y" shows its entries, never those of y in x.
TEST(DriveListing, AFolderNamedWithABackslashListsItsOwnEntries) {
  testsupport::TempDir dir;
  dir.write("x\\y/own.txt", "x");
  dir.write("x/y/other.txt", "x");
  const explorer::FolderListing listing = explorer::listFolder(dir.path() + "/x\\y", true, "*");
  ASSERT_EQ(listing.files.size(), 1u);
  EXPECT_EQ(listing.files[0].name, "own.txt");
}

TEST(DriveListing, MediumAndSerialFollowTheDrivesFolder) {
  testsupport::TempDir dir;
  // The drive is mapped before its folder exists, which stands for a drive without a medium: the
  // letter keeps its kind, but the serial is -1.
  platform::fs::ScopedDrive e('E', dir.path() + "/card", true);
  EXPECT_EQ(explorer::driveKind('E'), explorer::DriveKind::Removable);
  EXPECT_TRUE(explorer::isMemoryCardLetter('e'));
  EXPECT_FALSE(explorer::isMemoryCardLetter('A'));
  EXPECT_FALSE(explorer::mediumPresent('E'));
  EXPECT_EQ(explorer::volumeSerial('E'), -1);
  fs::create_directories(dir.path() + "/card");
  EXPECT_TRUE(explorer::mediumPresent('E'));
  const int first = explorer::volumeSerial('E');
  EXPECT_NE(first, -1);
  // The old folder is renamed, not deleted, so it keeps its inode and the new folder at the same
  // path cannot be given that number. The serial must then differ, as for a changed card.
  fs::rename(dir.path() + "/card", dir.path() + "/old");
  fs::create_directories(dir.path() + "/card");
  EXPECT_NE(explorer::volumeSerial('E'), first);
}
