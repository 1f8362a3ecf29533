// The folder content view's entries: shown sizes, column texts, filters, drive options
// and the order of entries.

#include "Nvx/Dll/shell/NvxFolderContentItems.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace NvxFolderContent;

// Checks the rules that turn a folder entry into what the content view shows: its size text, type
// name, attribute letters, whether filters and drive options let it through, and where it sorts.
// File, Folder and Drive build ITEM_DATA entries by hand and the tests pass these straight to the
// rule functions, so no view or window is created. The builders set only basic fields; a test that
// needs a link, an applet or a special folder sets that flag itself, because the name alone does
// not. Order is checked through SortedNames, which sorts a copy with CompareForSort. Tests share
// no state, and only the one on real entries creates a file.
constexpr std::uint64_t kKB = 1024;
constexpr std::uint64_t kMB = 1024 * kKB;

struct SizeCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores; googletest rejects other names.
  const char* name;
  std::uint64_t bytes;
  int magnitude;
  const char* text;
};

class ShownSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ShownSizeTest, UnitChosenBeforeRounding) {
  const SizeCase& c = GetParam();
  ITEM_DATA item;
  SetSize(item, c.bytes);
  EXPECT_EQ(item.eMagnitude, c.magnitude);
  EXPECT_EQ(FormatSize(item.dSize, item.eMagnitude), c.text);
}

// The cases sit on the edges of the rules. A unit is left at 1000, not 1024, though division is
// still by 1024: 1000 KB becomes 1000/1024 = 0.98 MB. In KB, 1535 bytes is 1.499 and rounds down,
// 1536 is exactly 1.5 and rounds up, and an empty file still shows 1 KB. GB is the largest unit,
// so a terabyte reads 1024 GB.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ShownSizeTest,
    ::testing::Values(SizeCase{"EmptyFileShowsOneKB", 0, eKiloBytes, "1 KB"},
                      SizeCase{"JustBelowHalfRoundsDown", 1535, eKiloBytes, "1 KB"},
                      SizeCase{"HalfRoundsUp", 1536, eKiloBytes, "2 KB"},
                      SizeCase{"NearlyThousandStaysKB", 999 * kKB + 615, eKiloBytes, "1000 KB"},
                      SizeCase{"ThousandKBIsMB", 1000 * kKB, eMegaBytes, "0.98 MB"},
                      SizeCase{"TenTwentyThreeKB", 1023 * kKB, eMegaBytes, "1.00 MB"},
                      SizeCase{"FiveMBTwoDecimals", 5 * kMB, eMegaBytes, "5.00 MB"},
                      SizeCase{"FiftyMBOneDecimal", 50 * kMB, eMegaBytes, "50.0 MB"},
                      SizeCase{"FiveHundredMBNoDecimal", 500 * kMB, eMegaBytes, "500 MB"},
                      SizeCase{"ThousandMBIsGB", 1000 * kMB, eGigaBytes, "0.98 GB"},
                      SizeCase{"TerabyteInGB", 1024 * 1024 * kMB, eGigaBytes, "1024 GB"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrecisionCase {
  double value;
  int magnitude;
  UINT decimals;
};

// KB has no decimals. MB and GB keep about three digits: two decimals below 10, one from 10 up to
// 100, none from 100. Magnitude 7 is no known unit; it gets one decimal whatever the value, where
// 5.0 MB would get two, and is labelled KB.
TEST(GetPrecisionSizeTest, DecimalsByUnitAndValue) {
  const PrecisionCase cases[] = {{500.0, eKiloBytes, 0}, {9.99, eMegaBytes, 2},  {10.0, eMegaBytes, 1},
                                 {99.9, eGigaBytes, 1},   {100.0, eGigaBytes, 0}, {5.0, 7, 1}};
  for (const PrecisionCase& c : cases)
    EXPECT_EQ(GetPrecisionSize(c.value, c.magnitude), c.decimals) << c.value << " " << c.magnitude;
  EXPECT_EQ(FormatSize(12.0, 7), "12.0 KB");
}

// The size is split over two 32-bit words, so the high word counts as 2^32: 1 * 4294967296 + 5 =
// 4294967301. Reading the low word alone would give 5.
TEST(FindDataSizeTest, HighWordCounts) {
  platform::fs::WIN32_FIND_DATAA data;
  data.nFileSizeHigh = 1;
  data.nFileSizeLow = 5;
  EXPECT_EQ(SizeOfFindData(data), 4294967301ULL);
}

// Leaves the path, size and type name unset, and derives nothing from the extension: File("a.lnk")
// is a plain file until bLink is set.
ITEM_DATA File(const char* name) {
  ITEM_DATA item;
  item.strDisplayName = item.strParseName = name;
  item.bFileSystem = TRUE;
  return item;
}

ITEM_DATA Folder(const char* name) {
  ITEM_DATA item = File(name);
  item.bFolder = TRUE;
  return item;
}

// The path needs its trailing backslash, as in "C:\\": the first two characters, "C:", become the
// parse name and "Drive C:" the shown name. A drive root is also marked as a folder, so rules that
// treat the two differently have to test for the drive first.
ITEM_DATA Drive(const char* path, UINT type) {
  ITEM_DATA item;
  item.strPath = path;
  item.strParseName = std::string(path).substr(0, 2);
  item.strDisplayName = "Drive " + item.strParseName;
  item.bDriveRoot = item.bFolder = item.bFileSystem = TRUE;
  item.nDriveType = type;
  return item;
}

// A folder shows no size, but a fixed or remote drive does although its bFolder is set too.
// Removable and CD drives show none.
TEST(DisplaySizeTest, FilesAndFixedDrivesOnly) {
  ITEM_DATA link = File("a.lnk");
  link.bLink = TRUE;
  ITEM_DATA applet = File("desk.cpl");
  applet.bControlPanelApplet = TRUE;
  EXPECT_TRUE(DisplaySize(File("a.tesk")));
  EXPECT_FALSE(DisplaySize(link));
  EXPECT_FALSE(DisplaySize(applet));
  EXPECT_FALSE(DisplaySize(Folder("Data")));
  EXPECT_TRUE(DisplaySize(Drive("C:\\", DRIVE_FIXED)));
  EXPECT_TRUE(DisplaySize(Drive("N:\\", DRIVE_REMOTE)));
  EXPECT_FALSE(DisplaySize(Drive("A:\\", DRIVE_REMOVABLE)));
  EXPECT_FALSE(DisplaySize(Drive("E:\\", DRIVE_CDROM)));
}

// The search stops at the first ".cpl", which must also be the end of the name. In
// "applet.cpl.cpl" the first one is followed by more text, so the name is refused although it ends
// in .cpl. Case is ignored, and "cpl" without a dot does not count.
TEST(ControlPanelAppletTest, FirstCplMustEndTheName) {
  EXPECT_TRUE(IsControlPanelApplet("desk.CPL"));
  EXPECT_FALSE(IsControlPanelApplet("applet.cpl.cpl"));
  EXPECT_FALSE(IsControlPanelApplet("desk.cpl.bak"));
  EXPECT_FALSE(IsControlPanelApplet("cpl"));
  EXPECT_TRUE(IsControlPanelApplet("a.cpl"));
}

struct NameFilterCase {
  const char* name;
  const char* pattern;
  const char* ext;
  const char* file;
  BOOL expected;
};

class NameFilterTest : public ::testing::TestWithParam<NameFilterCase> {};

TEST_P(NameFilterTest, TitleAndExtensionBothMatch) {
  const NameFilterCase& c = GetParam();
  // CompileFilter lowers the patterns and the match ignores the file name's case, so JOB* with
  // TESK accepts job1.tesk. The extension is what follows the last dot: a.txt.bak has bak and
  // fails txt. A name without a dot passes only if the extension pattern accepts an empty one, as
  // * does.
  EXPECT_EQ(NameMatchesFilter(CompileFilter({c.pattern, c.ext}), c.file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, NameFilterTest,
    ::testing::Values(NameFilterCase{"AnyNameTxtKeepsUpperCase", "*", "txt", "A.TXT", TRUE},
                      NameFilterCase{"SecondExtensionDropped", "*", "txt", "a.txt.bak", FALSE},
                      NameFilterCase{"PatternsLowered", "JOB*", "TESK", "job1.tesk", TRUE},
                      NameFilterCase{"NameMustMatch", "job*", "tesk", "line.tesk", FALSE},
                      NameFilterCase{"NoExtensionAgainstStar", "*", "*", "README", TRUE},
                      NameFilterCase{"NoExtensionAgainstTxt", "*", "txt", "README", FALSE},
                      NameFilterCase{"QuestionTakesOne", "a?", "frt", "ab.frt", TRUE},
                      NameFilterCase{"ChineseName", "测量*", "tesk", "测量点.tesk", TRUE}),
    [](const auto& info) { return std::string(info.param.name); });

// One matching filter is enough: road.FRT fails txt but passes frt. An empty list lets everything
// through. Folders pass whatever their extension, here data.bak. PublicFilter returns the lowered
// patterns, not the spelling first given.
TEST(FilterListTest, FoldersAndVirtualEntriesAreNeverFiltered) {
  const std::vector<FILTER> filters = {CompileFilter({"*", "txt"}), CompileFilter({"*", "frt"})};
  ITEM_DATA printers;
  printers.strDisplayName = "Printers";
  EXPECT_TRUE(PassesFilters(filters, Folder("data.bak")));
  EXPECT_TRUE(PassesFilters(filters, printers));
  EXPECT_TRUE(PassesFilters(filters, File("road.FRT")));
  EXPECT_FALSE(PassesFilters(filters, File("road.cde")));
  EXPECT_TRUE(PassesFilters({}, File("road.cde")));
  const NvxShellHelper::FILTER back = PublicFilter(CompileFilter({"Job*", "TXT"}));
  EXPECT_EQ(back.strName, "job*");
  EXPECT_EQ(back.strExt, "txt");
}

// The options take effect only once bFolderIsMyComputer is set; before that, the same panel and CD
// drive pass with the same flags. A drive of unknown type still passes in My Computer.
TEST(DriveOptionsTest, OnlyInMyComputer) {
  DriveOptions options;
  options.bShowOnlyDrivesInMyComputer = TRUE;
  options.bShowDrivesCdrom = FALSE;
  const ITEM_DATA panel = Folder("Control Panel");
  const ITEM_DATA cdrom = Drive("E:\\", DRIVE_CDROM);
  EXPECT_TRUE(PassesDriveOptions(options, panel));
  EXPECT_TRUE(PassesDriveOptions(options, cdrom));
  options.bFolderIsMyComputer = TRUE;
  EXPECT_FALSE(PassesDriveOptions(options, panel));
  EXPECT_FALSE(PassesDriveOptions(options, cdrom));
  EXPECT_TRUE(PassesDriveOptions(options, Drive("C:\\", DRIVE_FIXED)));
  EXPECT_TRUE(PassesDriveOptions(options, Drive("Z:\\", DRIVE_UNKNOWN)));
  options.bShowOnlyDrivesInMyComputer = FALSE;
  EXPECT_TRUE(PassesDriveOptions(options, panel));
  const struct {
    UINT type;
    // A pointer to member lets one loop switch off a different flag for each drive type.
    BOOL DriveOptions::*option;
  } kinds[] = {{DRIVE_REMOVABLE, &DriveOptions::bShowDrivesRemovable},
               {DRIVE_FIXED, &DriveOptions::bShowDrivesFixed},
               {DRIVE_REMOTE, &DriveOptions::bShowDrivesRemote},
               {DRIVE_RAMDISK, &DriveOptions::bShowDrivesRamdisk}};
  for (const auto& kind : kinds) {
    // Fresh options for each type leave just one flag off, so the CD drive that still passes shows
    // that the flags do not affect each other.
    DriveOptions one;
    one.bFolderIsMyComputer = TRUE;
    one.*kind.option = FALSE;
    EXPECT_FALSE(PassesDriveOptions(one, Drive("D:\\", kind.type))) << kind.type;
    EXPECT_TRUE(PassesDriveOptions(one, Drive("D:\\", DRIVE_CDROM))) << kind.type;
  }
}

// The column texts are UTF-8, so the floppy sizes keep their ½ and ¼.
TEST(TypeNameTest, DrivesByKind) {
  // The form factor matters only for removable drives, where 0 gives the general "Removable Disk".
  // Types without a name of their own, such as 0, 1 and 9, fall back to "Disk".
  const struct {
    UINT type;
    int formFactor;
    const char* text;
  } cases[] = {{0, 0, "Disk"},
               {1, 0, "Disk"},
               {DRIVE_REMOVABLE, 1, "3½-Inch Floppy Disk"},
               {DRIVE_REMOVABLE, 2, "5¼-Inch Floppy Disk"},
               {DRIVE_REMOVABLE, 3, "9-Inch Floppy Disk"},
               {DRIVE_REMOVABLE, 0, "Removable Disk"},
               {DRIVE_FIXED, 0, "Local Disk"},
               {DRIVE_REMOTE, 0, "Network Drive"},
               {DRIVE_CDROM, 0, "Compact Disc"},
               {DRIVE_RAMDISK, 0, "RAM Drive"},
               {9, 0, "Disk"}};
  for (const auto& c : cases) EXPECT_EQ(DriveTypeName(c.type, c.formFactor), c.text) << c.type;
}

// Files are named after their upper-cased extension. A leading dot starts no extension, so
// .profile is just "File", like README. A drive gets its drive name although it is also a folder.
TEST(TypeNameTest, FoldersLinksAndFiles) {
  ITEM_DATA virtualFolder = Folder("My Computer");
  virtualFolder.bFileSystem = FALSE;
  virtualFolder.strPath = "::{MyComputer}";
  ITEM_DATA link = File("x.lnk");
  link.bLink = TRUE;
  EXPECT_EQ(FallbackTypeName(Folder("Data")), "File Folder");
  EXPECT_EQ(FallbackTypeName(virtualFolder), "System Folder");
  EXPECT_EQ(FallbackTypeName(link), "Shortcut");
  EXPECT_EQ(FallbackTypeName(File("a.tesk")), "TESK File") << "the shell's name of a type of its own";
  EXPECT_EQ(FallbackTypeName(File("\xe6\xb5\x8b\xe9\x87\x8f.frt")), "FRT File");
  EXPECT_EQ(FallbackTypeName(File("README")), "File");
  EXPECT_EQ(FallbackTypeName(File(".profile")), "File");
  EXPECT_EQ(FallbackTypeName(Drive("C:\\", DRIVE_FIXED)), "Local Disk");
}

// Letters follow a fixed order, not the order in which flags are combined: offline, encrypted,
// compressed and system give "SCEO". The directory flag has no letter.
TEST(AttributesTest, LettersInColumnOrder) {
  EXPECT_EQ(GetStringAttributes(0), "");
  EXPECT_EQ(GetStringAttributes(kAttributeDirectory), "");
  EXPECT_EQ(GetStringAttributes(kAttributeArchive | kAttributeHidden | kAttributeReadOnly), "RHA");
  EXPECT_EQ(GetStringAttributes(kAttributeOffline | kAttributeEncrypted | kAttributeCompressed | kAttributeSystem),
            "SCEO");
}

TEST(AttributesTest, EntriesOnThisSystemShowOnlyReadOnlyAndHidden) {
  testsupport::TempDir dir;
  const std::string file = dir.path() + "/.hidden.tesk";
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // attributes are read.
  std::ofstream(file) << "1";
  EXPECT_EQ(AttributesOfEntry(file, ".hidden.tesk", false), kAttributeHidden);
  EXPECT_EQ(AttributesOfEntry(dir.path(), "Data", true), kAttributeDirectory);
  // An entry that does not exist is reported as read-only instead of failing.
  EXPECT_EQ(AttributesOfEntry(dir.path() + "/missing", "missing", false), kAttributeReadOnly);
}

// Takes the entries by value, so the caller's list keeps its order for the next call. The sort
// must be stable: entries that compare equal keep their given order, which the column -1 check
// relies on.
std::vector<std::string> SortedNames(std::vector<ITEM_DATA> items, int column, BOOL ascending) {
  std::stable_sort(items.begin(), items.end(), [&](const ITEM_DATA& a, const ITEM_DATA& b) {
    return CompareForSort(a, b, column, ascending) < 0;
  });
  std::vector<std::string> names;
  for (const ITEM_DATA& item : items) names.push_back(item.strDisplayName);
  return names;
}

// Descending reverses the whole order, so folders come last, not just the names within each group.
// Case is ignored: alpha precedes Zeta, though a byte comparison would put Z first. Column -1
// means unsorted and leaves the input order.
TEST(OrderTest, FoldersFirstReversedWhenDescending) {
  const std::vector<ITEM_DATA> items = {File("b.tesk"), Folder("Zeta"), File("A.frt"), Folder("alpha")};
  EXPECT_EQ(SortedNames(items, 0, TRUE), (std::vector<std::string>{"alpha", "Zeta", "A.frt", "b.tesk"}));
  EXPECT_EQ(SortedNames(items, 0, FALSE), (std::vector<std::string>{"b.tesk", "A.frt", "Zeta", "alpha"}));
  EXPECT_EQ(SortedNames(items, -1, TRUE), (std::vector<std::string>{"b.tesk", "Zeta", "A.frt", "alpha"}));
}

// Comparing the numbers alone would put 900 KB after 2 MB, since 900 > 2; the unit decides first.
// Equal sizes give 0 even when the names differ.
TEST(OrderTest, SizeComparesUnitFirst) {
  ITEM_DATA small = File("small");
  ITEM_DATA big = File("big");
  ITEM_DATA bigToo = File("bigToo");
  SetSize(small, 900 * kKB);
  SetSize(big, 2 * kMB);
  SetSize(bigToo, 2 * kMB);
  EXPECT_LT(OnCompareItemsByColumn(small, big, 1), 0);
  EXPECT_GT(OnCompareItemsByColumn(big, small, 1), 0);
  EXPECT_EQ(OnCompareItemsByColumn(big, bigToo, 1), 0);
  // Writes the numbers directly and leaves the units alone, so 999 in KB still sorts before 1 in
  // MB.
  small.dSize = 999.0;
  big.dSize = 1.0;
  EXPECT_LT(OnCompareItemsByColumn(small, big, 1), 0);
}

// The write time compares its high word first: 2 there outweighs a full low word with a high word
// of 0. Read-only sorts before archive, although their letters, R and A, would sort the other way.
// A column past the last one compares equal.
TEST(OrderTest, OtherColumns) {
  ITEM_DATA a = File("a");
  ITEM_DATA b = File("b");
  a.strTypeName = "tesk File";
  b.strTypeName = "FRT File";
  a.findData.ftLastWriteTime.dwHighDateTime = 2;
  b.findData.ftLastWriteTime.dwLowDateTime = 0xFFFFFFFF;
  a.findData.dwFileAttributes = kAttributeReadOnly;
  b.findData.dwFileAttributes = kAttributeArchive;
  EXPECT_GT(OnCompareItemsByColumn(a, b, 2), 0);
  EXPECT_GT(OnCompareItemsByColumn(a, b, 3), 0);
  EXPECT_LT(OnCompareItemsByColumn(a, b, 4), 0);
  EXPECT_EQ(OnCompareItemsByColumn(a, b, 5), 0);
  EXPECT_EQ(OnCompareItemsByColumn(File("ABC"), File("abc"), 0), 0);
}

// Special folders and drives keep their places ahead of ordinary entries whichever column is
// sorted, and ordinary folders still precede files. Drives are ordered by path, so C: comes before
// D: although it is listed later and has another type.
TEST(OrderTest, SpecialEntriesByKeyUnderEveryColumn) {
  ITEM_DATA documents = Folder("Documents");
  documents.bMyDocuments = TRUE;
  ITEM_DATA computer = Folder("Computer");
  computer.bMyComputer = TRUE;
  ITEM_DATA network = Folder("Network");
  network.bNetwork = TRUE;
  ITEM_DATA bin = Folder("Bin");
  bin.bRecycleBin = TRUE;
  const std::vector<ITEM_DATA> items = {Folder("Apps"),         File("a.tesk"), Drive("D:\\", DRIVE_FIXED), bin,
                                        Drive("C:\\", DRIVE_CDROM), network,   computer,                   documents};
  const std::vector<std::string> expected = {"Documents", "Computer", "Network", "Bin", "Drive C:",
                                             "Drive D:",  "Apps",     "a.tesk"};
  for (int column = 0; column < 5; ++column) EXPECT_EQ(SortedNames(items, column, TRUE), expected) << column;
  // The leading space is part of the key; a space sorts before letters and digits.
  EXPECT_EQ(SpecialSortKey(Drive("C:\\", DRIVE_FIXED)), " C:\\");
}

}  // namespace
