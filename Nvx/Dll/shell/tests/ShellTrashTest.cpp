// The trash of another file system: the top folder's ".Trash/$uid" or ".Trash-$uid" by the
// freedesktop.org rules, refused when a link, a file or another user's folder is in the
// way; records relative to the top folder. All in a temporary folder standing for a mount.

#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks which trash folder is chosen for a top folder and what moving an item into it leaves
// behind. Each table row prepares a top folder and names the result: ".Trash/uid" when the shared
// folder qualifies, ".Trash-uid" when it does not, or a refusal when that one is blocked too. The
// MediumTrash tests pass the chosen folder on to NvxMoveToTrashIn and read the path back from the
// .trashinfo record. The last test calls NvxMoveToTrash instead, with the home trash redirected by
// XDG_DATA_HOME.
std::string Uid() { return std::to_string(::getuid()); }

// Uses lstat, so a link to a suitable folder does not count. The mask 07777 keeps the setuid,
// setgid and sticky bits in the comparison, so 0700 has to match exactly.
bool IsOwnRealFolder(const std::string& path, mode_t mode) {
  struct stat status{};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
         (status.st_mode & 07777) == mode;
}

struct TopdirCase {
  const char* name;
  // Prepares the top folder.
  std::function<void(const std::string& top)> prepare;
  // The trash expected, relative to the top folder; empty: refused.
  std::function<std::string()> expected;
};

class TopdirTrash : public ::testing::TestWithParam<TopdirCase> {
 protected:
  testsupport::TempDir dir;
};

TEST_P(TopdirTrash, PicksTheSharedOrTheOwnTrashByTheRules) {
  const std::string top = dir.path() + "/medium";
  fs::create_directories(top);
  GetParam().prepare(top);
  const std::optional<std::string> trash = NvxTopdirTrashFolder(top);
  const std::string expected = GetParam().expected();
  // An empty string stands for a refusal. Without the early return, the checks below would look
  // for a folder where none may be given.
  if (expected.empty()) {
    // The value is read only if the expectation fails, which is just when there is one.
    EXPECT_FALSE(trash.has_value()) << *trash;
    return;
  }
  ASSERT_TRUE(trash.has_value());
  EXPECT_EQ(*trash, top + "/" + expected);
  EXPECT_TRUE(IsOwnRealFolder(*trash, 0700)) << "made for the user only";
}

// The mode is set by a separate chmod because the umask would take bits away from a newly made
// folder. 01777 is the sticky bit plus full access for everybody.
void StickyShared(const std::string& top) {
  fs::create_directories(top + "/.Trash");
  ::chmod((top + "/.Trash").c_str(), 01777);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TopdirTrash,
    ::testing::Values(
        TopdirCase{"NothingThereMakesTheOwnTrash", [](const std::string&) {}, [] { return ".Trash-" + Uid(); }},
        TopdirCase{"StickySharedTrash", StickyShared, [] { return ".Trash/" + Uid(); }},
        TopdirCase{"SharedTrashWithoutStickyBit",
                   [](const std::string& top) {
                     // Without the sticky bit, any user with write access could rename or remove
                     // another user's folder in here, so the shared trash is passed over.
                     fs::create_directories(top + "/.Trash");
                     ::chmod((top + "/.Trash").c_str(), 0777);
                   },
                   [] { return ".Trash-" + Uid(); }},
        TopdirCase{"SharedTrashIsALink",
                   [](const std::string& top) {
                     // The link's target is itself a proper sticky folder, so only the link can be
                     // the reason for passing it over.
                     StickyShared(top + "/elsewhere");
                     fs::create_directory_symlink(top + "/elsewhere/.Trash", top + "/.Trash");
                   },
                   [] { return ".Trash-" + Uid(); }},
        TopdirCase{"SharedTrashIsAFile",
                   [](const std::string& top) { std::ofstream(top + "/.Trash") << "x"; },
                   [] { return ".Trash-" + Uid(); }},
        TopdirCase{"OwnTrashIsALink",
                   [](const std::string& top) {
                     fs::create_directories(top + "/target");
                     // The user's own trash is the last choice, so a link in its place leads to a
                     // refusal and not to another folder.
                     fs::create_directory_symlink(top + "/target", top + "/.Trash-" + Uid());
                   },
                   [] { return std::string(); }},
        TopdirCase{"OwnTrashIsAFile",
                   [](const std::string& top) { std::ofstream(top + "/.Trash-" + Uid()) << "x"; },
                   [] { return std::string(); }},
        TopdirCase{"OwnTrashOfAnotherUser",
                   [](const std::string& top) {
                     const std::string own = top + "/.Trash-" + Uid();
                     fs::create_directories(own);
                     // Giving a folder to another user normally takes root rights; without them
                     // this row fails here. The offset makes sure that the owner differs from the
                     // user running the test.
                     ASSERT_EQ(::chown(own.c_str(), ::getuid() + 4242, ::getgid()), 0);
                   },
                   [] { return std::string(); }},
        TopdirCase{"UserFolderInSharedTrashIsALink",
                   [](const std::string& top) {
                     StickyShared(top);
                     fs::create_directories(top + "/target");
                     // A bad user folder inside a good shared trash is no refusal: the choice
                     // falls back to ".Trash-uid" in the top folder.
                     fs::create_directory_symlink(top + "/target", top + "/.Trash/" + Uid());
                   },
                   [] { return ".Trash-" + Uid(); }}),
    [](const ::testing::TestParamInfo<TopdirCase>& info) { return std::string(info.param.name); });

TEST(TopdirTrashPath, ARelativeTopFolderIsRefused) {
  EXPECT_FALSE(NvxTopdirTrashFolder("").has_value());
  EXPECT_FALSE(NvxTopdirTrashFolder("medium").has_value());
}

std::string RecordedPath(const std::string& infoFile) {
  std::ifstream info(infoFile);
  std::string line;
  while (std::getline(info, line))
    if (line.rfind("Path=", 0) == 0) return line.substr(5);
  return "<none>";
}

TEST(MediumTrash, TheRecordIsRelativeToTheTopFolderAndTheItemMoves) {
  testsupport::TempDir dir;
  const std::string top = dir.path() + "/medium";
  fs::create_directories(top + "/Jobs/测量 1");
  std::ofstream(top + "/Jobs/测量 1/line.tesk") << "1";
  const std::optional<std::string> trash = NvxTopdirTrashFolder(top);
  ASSERT_TRUE(trash.has_value());
  const std::optional<std::string> name = NvxMoveToTrashIn(top + "/Jobs/测量 1", *trash, top);
  ASSERT_EQ(name, std::optional<std::string>("测量 1"));
  EXPECT_FALSE(fs::exists(top + "/Jobs/测量 1"));
  // The item and its record share one name: files/测量 1 belongs to info/测量 1.trashinfo.
  EXPECT_TRUE(fs::exists(*trash + "/files/测量 1/line.tesk"));
  // The path is encoded byte by byte in UTF-8: 测 gives %E6%B5%8B, 量 gives %E9%87%8F and the blank
  // %20, while the slash between folders stays as it is.
  EXPECT_EQ(RecordedPath(*trash + "/info/测量 1.trashinfo"), "Jobs/%E6%B5%8B%E9%87%8F%201");
}

TEST(MediumTrash, AnItemOutsideTheTopFolderKeepsItsAbsolutePath) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() + "/other/Old");
  fs::create_directories(dir.path() + "/medium");
  const std::optional<std::string> trash = NvxTopdirTrashFolder(dir.path() + "/medium");
  ASSERT_TRUE(trash.has_value());
  ASSERT_TRUE(NvxMoveToTrashIn(dir.path() + "/other/Old", *trash, dir.path() + "/medium").has_value());
  // With no path below the top folder to record, the full one is written, so the item can still be
  // put back.
  EXPECT_EQ(RecordedPath(*trash + "/info/Old.trashinfo"), dir.path() + "/other/Old");
}

// An item on the home trash's file system goes to the home trash, never to a top folder's.
TEST(MediumTrash, TheSameFileSystemUsesTheHomeTrash) {
  testsupport::TempDir dir;
  // Points the home trash into the same temporary folder as the item, which puts both on one file
  // system and keeps the user's real trash out of the test.
  testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir.path() + "/data");
  fs::create_directories(dir.path() + "/work/Old");
  ASSERT_TRUE(NvxMoveToTrash(dir.path() + "/work/Old").has_value());
  EXPECT_TRUE(fs::exists(dir.path() + "/data/Trash/files/Old"));
  EXPECT_FALSE(fs::exists(dir.path() + "/.Trash-" + Uid()));
  EXPECT_FALSE(fs::exists(dir.path() + "/work/.Trash-" + Uid()));
}

}  // namespace
