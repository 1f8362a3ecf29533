// The shell helper functions: wildcard filters, folder paths, links, the floppy form
// factor, Explorer's hidden-files value and the verb menus.

#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Menu.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace NvxShellHelper;

// Runs the shell helpers through value tables and small fixtures. The wildcard and hidden-files
// tests are parameterised, and each row's own name becomes the test's suffix. The path tests map
// drive C to a folder in a temporary directory, so that std::filesystem prepares real files and
// the helpers then see them under drive paths such as C:\Data. Drive map, mount table and registry
// are replaced by scoped objects, which have to be set up before the helper under test is called.
struct FilterCase {
  const char* name;
  const char* pattern;
  int star;
  int question;
  // Counts characters of the pattern, not bytes: "测量*" passes 3 although each Chinese character
  // takes three bytes in UTF-8. What lies behind n is ignored, so "*.teskxyz" with 6 works as
  // "*.tesk" and matches "a.tesk".
  int n;
  const char* candidate;
  BOOL expected;
};

class StringMatchesFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(StringMatchesFilterTest, FileFinderRulesCaseFolded) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(StringMatchesFilter(c.pattern, c.star, c.question, c.n, c.candidate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, StringMatchesFilterTest,
    ::testing::Values(FilterCase{"StarAloneTakesAll", "*", 1, 0, 1, "Job.tesk", TRUE},
                      FilterCase{"PrefixStarFoldsCase", "ab*", 1, 0, 3, "ABC", TRUE},
                      FilterCase{"QuestionTakesOne", "a?c", 0, 1, 3, "abc", TRUE},
                      FilterCase{"QuestionNotTwo", "a?c", 0, 1, 3, "abcd", FALSE},
                      FilterCase{"LeadingStarIsNoPrefixMatch", "*abc", 1, 0, 4, "xyz", FALSE},
                      FilterCase{"LeadingStarMatchesTheEnd", "*abc", 1, 0, 4, "xyzABC", TRUE},
                      FilterCase{"LetterAfterQuestionsMustExist", "a??b*", 1, 1, 5, "a", FALSE},
                      FilterCase{"ExtensionPattern", "*.tesk", 1, 0, 6, "Line1.TESK", TRUE},
                      FilterCase{"ExtensionPatternOtherType", "*.tesk", 1, 0, 6, "Line1.frt", FALSE},
                      FilterCase{"OnlyTheFirstNCharactersCount", "*.teskxyz", 1, 0, 6, "a.tesk", TRUE},
                      FilterCase{"PlainNamesIgnoreCase", "Data.FRT", 0, 0, 8, "data.frt", TRUE},
                      FilterCase{"PlainNamesDiffer", "data.frt", 0, 0, 8, "data.cde", FALSE},
                      FilterCase{"ChineseFolded", "测量*", 1, 0, 3, "测量点.tesk", TRUE}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform's '?' may take nothing at the end of a name, as the file finder's does, so
// "a?*" still finds "a": the one home of wildcard rules decides.
TEST(StringMatchesFilterEdge, QuestionAtTheEndMayTakeNothing) {
  EXPECT_TRUE(StringMatchesFilter("a?*", 1, 1, 3, "a"));
  EXPECT_FALSE(StringMatchesFilter("a?*", 1, 1, 3, "b"));
}

class ShellPathsTest : public ::testing::Test {
 protected:
  // The drive is built from dir.path(), so dir has to stay declared before drive. On the way out
  // the mapping then goes first and the folder after it.
  ShellPathsTest() : drive('C', dir.path() + "/c") { std::filesystem::create_directories(dir.path() + "/c/Data"); }
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive;
};

TEST_F(ShellPathsTest, ConvertPathToFolderPathPutsMyComputerFirst) {
  // The old text shows that a refused path also empties the output instead of leaving the caller's
  // earlier value in it.
  std::string out = "old";
  EXPECT_FALSE(ConvertPathToFolderPath(nullptr, out));
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_FALSE(ConvertPathToFolderPath("", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ConvertPathToFolderPath("Data\\x", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ConvertPathToFolderPath("C:\\Da|ta", out));
  ASSERT_TRUE(ConvertPathToFolderPath("C:\\Data", out));
  EXPECT_EQ(out, "\\::{MyComputer}\\C:\\Data");
}

TEST_F(ShellPathsTest, ResolveShortcutFollowsLinksOnly) {
  std::ofstream(dir.path() + "/c/Data/job.tesk") << "x";
  std::filesystem::create_symlink(dir.path() + "/c/Data/job.tesk", dir.path() + "/c/link1");
  // A relative target is read from the link's own folder, so link2 leads to link1 and from there
  // to Data/job.tesk. The helper has to follow the whole chain, not one step.
  std::filesystem::create_symlink("link1", dir.path() + "/c/link2");
  std::filesystem::create_symlink(dir.path() + "/c/gone", dir.path() + "/c/dangling");
  EXPECT_EQ(ResolveShortcut("C:\\link2"), "C:\\Data\\job.tesk");
  // An empty result covers three cases alike: a file that is no link, a link whose target is gone,
  // and a name that does not exist.
  EXPECT_EQ(ResolveShortcut("C:\\Data\\job.tesk"), "");
  EXPECT_EQ(ResolveShortcut("C:\\dangling"), "");
  EXPECT_EQ(ResolveShortcut("C:\\missing"), "");
}

TEST_F(ShellPathsTest, CutAndCopyPutTheItemsFileUriOnTheClipboard) {
  struct Case {
    const char* verb;
    const char* marker;
  };
  for (const Case& c : {Case{"copy", "copy\n"}, Case{"cut", "cut\n"}}) {
    // Emptied in each round, so that the cut round cannot pass on what the copy round left behind.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(ProcessContextMenuCommand("C:\\Data", c.verb, nullptr)) << c.verb;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 1);
    // The URI carries the native path behind the drive letter, which is what other desktop
    // programs can open.
    EXPECT_EQ(data->urls().front().toLocalFile().toStdString(), dir.path() + "/c/Data");
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith(c.marker)) << c.verb;
  }
  // Drive Q has no mapping here, so there is no native file to put on the clipboard and the
  // command reports failure.
  EXPECT_FALSE(ProcessContextMenuCommand("Q:\\Data", "copy", nullptr));
}

TEST_F(ShellPathsTest, VirtualFoldersParseWithClassIds) {
  EXPECT_TRUE(IsVirtualPath(GetSpecialFolderPath(CSIDL_DRIVES)));
  EXPECT_TRUE(IsVirtualPath(GetSpecialFolderPath(CSIDL_BITBUCKET)));
  EXPECT_TRUE(IsVirtualPath(GetSpecialFolderPath(CSIDL_NETWORK)));
  EXPECT_FALSE(IsVirtualPath("C:\\Data"));
  EXPECT_EQ(GetSpecialFolderName(CSIDL_DRIVES), "My Computer");
}

TEST(DriveFormFactorTest, OnlyAFloppyDeviceCounts) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/by-uuid");
  std::filesystem::create_directories(dir.path() + "/floppy");
  std::filesystem::create_directories(dir.path() + "/disk");
  // The table ties each temporary folder to a device. Both drives below are mapped with the same
  // flag, so only the device, /dev/fd0 against /dev/sdb1, can make their results differ.
  std::ofstream(dir.path() + "/mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/fd0 " << dir.path()
                                        << "/floppy vfat rw 0 0\n/dev/sdb1 " << dir.path() << "/disk vfat rw 0 0\n";
  platform::fs::ScopedMountTable table(dir.path() + "/mounts", dir.path() + "/by-uuid");
  platform::fs::ScopedDrive a('A', dir.path() + "/floppy", true);
  platform::fs::ScopedDrive d('D', dir.path() + "/disk", true);
  // Drives are numbered from 1 for A, so D is 4. The numbers 0 and 27 lie just outside A to Z and
  // give eDffNone.
  EXPECT_EQ(GetDriveFormFactor(1), eDff35Inch);
  EXPECT_EQ(GetDriveFormFactor(4), eDffNone);
  EXPECT_EQ(GetDriveFormFactor(0), eDffNone);
  EXPECT_EQ(GetDriveFormFactor(27), eDffNone);
}

struct HiddenCase {
  const char* name;
  int value;  // -1: no value
  BOOL expected;
};

class ShowHiddenFilesTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(ShowHiddenFilesTest, BitZeroOfTheUsersValue) {
  testsupport::ScopedRegistry registry;
  // A value of -1 must not be written: cast to 32 unsigned bits it would have bit zero set and
  // read as "show". Skipping the write leaves the value missing, which reads as FALSE.
  if (GetParam().value >= 0) {
    ASSERT_TRUE(platform::registry::writeDword(platform::registry::Hive::CurrentUser,
                                               "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                                               "Hidden", static_cast<std::uint32_t>(GetParam().value)));
  }
  EXPECT_EQ(GetWindowExplorerShowHiddenFiles(), GetParam().expected);
}

// Only the lowest bit decides: 1 is binary 01 and 3 is 11, both TRUE, while 2 is 10 and gives
// FALSE.
INSTANTIATE_TEST_SUITE_P(Values, ShowHiddenFilesTest,
                         ::testing::Values(HiddenCase{"Show", 1, TRUE}, HiddenCase{"Hide", 2, FALSE},
                                           HiddenCase{"Missing", -1, FALSE}, HiddenCase{"ThreeHasBitZero", 3, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellMenuTest, ClipboardEntriesGoWithTheirSeparators) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  ASSERT_TRUE(popup.AppendMenu(MF_STRING, 40000, "Own"));
  ASSERT_TRUE(popup.AppendMenu(MF_SEPARATOR));
  const std::vector<std::string> verbs = GetItemVerbs("C:\\Data", true);
  // The verbs go in at position 2, behind "Own" and its separator, with command ids from 1 up to
  // at most 30000. The id 40000 lies outside that range, so the menu's own entry cannot be taken
  // for a verb.
  ASSERT_EQ(QueryContextMenu(verbs, popup, 2, 1, 30000), verbs.size());
  ASSERT_TRUE(popup.AppendMenu(MF_SEPARATOR));
  RemoveClipboardEntries(verbs, 1, popup);
  std::vector<std::string> left;
  for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
    const UINT id = popup.GetMenuItemID(i);
    // A verb's index is its command id less the first id, 1. Separators report id 0 and are listed
    // as "0", so the expected list also proves that the last separator went and the one after
    // "Own" stayed.
    left.push_back(id >= 1 && id <= 30000 ? GetCommandVerb(verbs, id - 1) : std::to_string(id));
  }
  EXPECT_EQ(left, (std::vector<std::string>{"40000", "0", "open", "delete", "rename"}));
}

TEST(ShellMenuTest, VirtualItemsOfferOnlyOpen) {
  EXPECT_EQ(GetItemVerbs("::{MyComputer}", true), std::vector<std::string>{"open"});
  EXPECT_TRUE(GetBackgroundVerbs("::{RecycleBin}").empty());
  EXPECT_FALSE(ProcessDefaultCommand("::{MyComputer}", nullptr));
  EXPECT_FALSE(ProcessContextMenuCommand("C:\\Data", "rename", nullptr));
}

}  // namespace
