// The folder tree: filling, order, dummies, media, filters and folder paths.

#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/NvxMessages.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <QIcon>

#include "FolderTreeFixture.h"

#include <QWidget>

namespace {

using ITEM_DATA = CNvxTreeCtrlFolders::ITEM_DATA;

// Fills in just the label and the folder flag; the other fields keep the defaults of ITEM_DATA, so
// an order case differs only in what it names.
ITEM_DATA Folder(const char* label) {
  ITEM_DATA item;
  item.strDisplayName = label;
  item.bFolder = true;
  return item;
}
// Leaves bFolder at its default, which is what sets it apart from Folder() in the
// FoldersBeforeFiles case.
ITEM_DATA File(const char* label) {
  ITEM_DATA item;
  item.strDisplayName = label;
  return item;
}
// The label is the first two characters of the path, so "C:\\" becomes "C:" and replaces the whole
// path that Folder() had put there; strPath keeps the backslash.
ITEM_DATA DriveRoot(const char* path) {
  ITEM_DATA item = Folder(path);
  item.strPath = path;
  item.bDriveRoot = true;
  item.strDisplayName = std::string(path).substr(0, 2);
  return item;
}
// The flag arrives as a pointer to member, so one helper serves each kind of special item. The
// item is also a folder, as Folder() sets that.
ITEM_DATA Special(bool ITEM_DATA::*flag, const char* label) {
  ITEM_DATA item = Folder(label);
  item.*flag = true;
  return item;
}

// A pair of siblings in the order the tree has to show them; name becomes the suffix of the test's
// name, so it has to be a unique identifier.
struct OrderCase {
  const char* name;
  ITEM_DATA first;
  ITEM_DATA second;
};

class SiblingOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Both directions are asked because a sort needs a strict order: a comparison that said true both
// ways would pass the first check and still break sorting.
TEST_P(SiblingOrderTest, FirstComesBeforeSecond) {
  EXPECT_TRUE(CNvxTreeCtrlFolders::SiblingLess(GetParam().first, GetParam().second));
  EXPECT_FALSE(CNvxTreeCtrlFolders::SiblingLess(GetParam().second, GetParam().first));
}

// The pairs form a chain: My Documents, My Computer, network, recycle bin, drives, folders, files.
// In several of them the labels alone would give the opposite answer, so the kind has to decide:
// "zeta" goes before "alpha", and "Z:" before "!bang". The two IgnoreCase pairs would turn round
// under a byte comparison, where "B" (0x42) comes before "a" (0x61).
INSTANTIATE_TEST_SUITE_P(
    Pairs, SiblingOrderTest,
    ::testing::Values(
        OrderCase{"FoldersBeforeFiles", Folder("zeta"), File("alpha")},
        OrderCase{"MyDocumentsBeforeMyComputer", Special(&ITEM_DATA::bMyDocuments, "My Documents"),
                  Special(&ITEM_DATA::bMyComputer, "My Computer")},
        OrderCase{"MyComputerBeforeNetwork", Special(&ITEM_DATA::bMyComputer, "My Computer"),
                  Special(&ITEM_DATA::bMyNetworkPlaces, "My Network Places")},
        OrderCase{"NetworkBeforeRecycleBin", Special(&ITEM_DATA::bMyNetworkPlaces, "My Network Places"),
                  Special(&ITEM_DATA::bRecycleBin, "Recycle Bin")},
        OrderCase{"RecycleBinBeforeDrives", Special(&ITEM_DATA::bRecycleBin, "Recycle Bin"), DriveRoot("A:\\")},
        OrderCase{"DrivesByLetter", DriveRoot("C:\\"), DriveRoot("E:\\")},
        OrderCase{"DrivesBeforeFolders", DriveRoot("Z:\\"), Folder("!bang")},
        OrderCase{"FoldersIgnoreCase", Folder("alpha"), Folder("BETA")},
        OrderCase{"FilesIgnoreCase", File("a.tesk"), File("B.frt")}),
    [](const auto& info) { return std::string(info.param.name); });

struct DriveIndexCase {
  const char* name;
  const char* path;
  UINT expected;
};

class DriveAsIntegerTest : public ::testing::TestWithParam<DriveIndexCase> {};

// The index is the distance from "A", so "C:\\" gives 2 and "Z:\\x" gives 25. The result is
// unsigned, so "no drive" is -1 cast to UINT, the largest value, and a check for less than zero
// would never catch it. A lower-case letter is not folded, and the colon has to be the second
// character.
TEST_P(DriveAsIntegerTest, UpperCaseLettersOnly) {
  EXPECT_EQ(CNvxTreeCtrlFolders::GetDriveAsInteger(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, DriveAsIntegerTest,
                         ::testing::Values(DriveIndexCase{"A", "A:", 0u}, DriveIndexCase{"Croot", "C:\\", 2u},
                                           DriveIndexCase{"Z", "Z:\\x", 25u},
                                           DriveIndexCase{"LowerCase", "c:", static_cast<UINT>(-1)},
                                           DriveIndexCase{"Short", "C", static_cast<UINT>(-1)},
                                           DriveIndexCase{"NoColon", "CC", static_cast<UINT>(-1)},
                                           DriveIndexCase{"Virtual", "::{MyComputer}", static_cast<UINT>(-1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// DeskFolder is the one real folder on the fixture's desktop, and it comes after the special items
// although its label would sort before theirs.
TEST_F(FolderTreeFixture, TheDesktopShowsTheSpecialItemsFirst) {
  ASSERT_TRUE(tree->DisplayFolders());
  EXPECT_EQ(Labels(tree->GetRootItem()), (std::vector<std::string>{"My Documents", "My Computer", "My Network Places",
                                                                   "Recycle Bin", "DeskFolder"}));
  // DisplayFolders expands the root itself; no Expand call comes before this check.
  EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
}

// Both switches are set before DisplayFolders, which builds the desktop level from them. My
// Documents and My Computer stay.
TEST_F(FolderTreeFixture, TheRecycleBinAndNetworkPlacesCanBeHidden) {
  tree->SetShowRecycleBin(FALSE);
  tree->SetShowMyNetworkPlaces(FALSE);
  ASSERT_TRUE(tree->DisplayFolders());
  EXPECT_EQ(Labels(tree->GetRootItem()), (std::vector<std::string>{"My Documents", "My Computer", "DeskFolder"}));
}

// E: is the fixture's removable drive, so the removable filter is expected to take it away and
// leave C: in place.
TEST_F(FolderTreeFixture, DriveFiltersTakeEffectAtTheNextDisplay) {
  ASSERT_TRUE(tree->DisplayFolders());
  Drive("C:");
  std::vector<std::string> drives = Labels(tree->GetMyComputerItem());
  EXPECT_NE(std::find(drives.begin(), drives.end(), "E:"), drives.end());
  tree->SetShowDrivesRemovable(FALSE);
  ASSERT_TRUE(tree->DisplayFolders());
  // The second display builds the tree afresh, so My Computer has to be expanded again before its
  // drives can be listed; an item handle from before it must not be used.
  Drive("C:");
  drives = Labels(tree->GetMyComputerItem());
  EXPECT_EQ(std::find(drives.begin(), drives.end(), "E:"), drives.end());
  EXPECT_LT(std::find(drives.begin(), drives.end(), "C:"), std::find(drives.begin(), drives.end(), "Z:"));
}

// A folder on a fixed drive is looked into when its parent is filled, so one without subfolders
// gets no button at once. On a removable drive the look is put off: each folder gets a dummy
// child, which gives it a button, until it is expanded.
TEST_F(FolderTreeFixture, AnEmptyFixedFolderHasNoExpandButtonARemovableOneHasUntilRead) {
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM cDrive = Drive("C:");
  ASSERT_TRUE(tree->Expand(cDrive, TVE_EXPAND));
  EXPECT_FALSE(tree->Items().ItemHasChildren(Child(cDrive, "Empty")));
  EXPECT_NE(tree->GetDummyEntry(Child(cDrive, "Data")), nullptr);
  const HTREEITEM eDrive = Drive("E:");
  EXPECT_NE(tree->GetDummyEntry(eDrive), nullptr);
  ASSERT_TRUE(tree->Expand(eDrive, TVE_EXPAND));
  const HTREEITEM empty = Child(eDrive, "EmptyToo");
  ASSERT_NE(empty, nullptr);
  EXPECT_NE(tree->GetDummyEntry(empty), nullptr);
  // The result is not asserted because there is nothing to open: reading the folder removes the
  // dummy and puts no child in its place, so the item ends without a button and not expanded.
  tree->Expand(empty, TVE_EXPAND);
  EXPECT_FALSE(tree->Items().ItemHasChildren(empty));
  EXPECT_FALSE(tree->IsExpanded(empty));
}

// The medium's UUID decides whether children already read still stand when a drive is expanded
// again.
TEST_F(FolderTreeFixture, ANewMediumIsReadAgainAtExpansionTheSameOneIsNot) {
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM eDrive = Drive("E:");
  ASSERT_TRUE(tree->Expand(eDrive, TVE_EXPAND));
  ASSERT_TRUE(tree->Expand(eDrive, TVE_COLLAPSE));
  // Made while E: is collapsed and its UUID unchanged, so the next expansion still shows the two
  // folders read before.
  std::filesystem::create_directories(dir.path() + "/usb/Later");
  ASSERT_TRUE(tree->Expand(eDrive, TVE_EXPAND));
  EXPECT_EQ(Labels(eDrive), (std::vector<std::string>{"EmptyToo", "Jobs"}));
  tree->Expand(eDrive, TVE_COLLAPSE);
  // With another UUID the old children no longer count, and the expansion reads the drive again
  // and finds Later. The collapse comes first because the check is made on expanding.
  SetMediumUuid("5E6F-7081");
  ASSERT_TRUE(tree->Expand(eDrive, TVE_EXPAND));
  EXPECT_EQ(Labels(eDrive), (std::vector<std::string>{"EmptyToo", "Jobs", "Later"}));
}

// Refreshing a drive whose medium has changed does not read the new one: the node is collapsed and
// gets its dummy back, as if never read, and the next expansion does the reading.
TEST_F(FolderTreeFixture, RefreshOfAChangedMediumEmptiesTheDrive) {
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM eDrive = Drive("E:");
  ASSERT_TRUE(tree->Expand(eDrive, TVE_EXPAND));
  SetMediumUuid("5E6F-7081");
  tree->RefreshNode(eDrive);
  EXPECT_FALSE(tree->IsExpanded(eDrive));
  EXPECT_NE(tree->GetDummyEntry(eDrive), nullptr);
}

TEST_F(FolderTreeFixture, FolderPathsRoundTrip) {
  ASSERT_TRUE(tree->DisplayFolders());
  std::string path;
  ASSERT_TRUE(NvxShellHelper::ConvertPathToFolderPath("C:\\Data\\Sub", path));
  ASSERT_TRUE(tree->SetFolderPath(path));
  EXPECT_EQ(tree->GetFolderDisplayName(), "Sub");
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data\\Sub");
  EXPECT_EQ(tree->GetFolderPath(), path);
  std::vector<std::string> parts;
  tree->GetFolderPath(parts);
  // The list form has the same parts as the string form without the leading backslash, so
  // "\\::{MyComputer}\\C:\\Data\\Sub" makes four entries.
  EXPECT_EQ(parts, (std::vector<std::string>{"::{MyComputer}", "C:", "Data", "Sub"}));
  // Moves the selection elsewhere first; otherwise the last check would hold even if setting the
  // path from the parts did nothing.
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyDocuments}\\Reports"));
  EXPECT_EQ(tree->GetFolderDisplayName(), "Reports");
  ASSERT_TRUE(tree->SetFolderPath(parts));
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data\\Sub");
}

TEST_F(FolderTreeFixture, AMissingThirdPartSelectsTheSecondAMissingFirstFails) {
  ASSERT_TRUE(tree->DisplayFolders());
  // Two of the three parts are found, so the call succeeds and the selection stops at C:.
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Nowhere"));
  EXPECT_EQ(tree->GetFolderDisplayName(), "C:");
  // Nothing matches the first part, so the call fails and the selection stays on C:.
  EXPECT_FALSE(tree->SetFolderPath("\\::{Nowhere}\\C:"));
  EXPECT_EQ(tree->GetFolderDisplayName(), "C:");
  // No parts at all means the root. Its file path is C:\Desktop because the fixture maps C: to the
  // home folder.
  ASSERT_TRUE(tree->SetFolderPath(std::vector<std::string>{}));
  EXPECT_EQ(tree->Items().GetSelectedItem(), tree->GetRootItem());
  EXPECT_EQ(tree->GetFilePath(), "C:\\Desktop");
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}"));
  // My Computer is no directory on disk, so it has a folder path but an empty file path.
  EXPECT_EQ(tree->GetFilePath(), "");
}

// Items on the fixed drive, the desktop and My Documents count as monitored, and so does what lies
// below them; My Computer, the removable drive and its folders do not, and neither does a null
// item.
TEST_F(FolderTreeFixture, IsMonitoredFollowsTheWatchedRoots) {
  ASSERT_TRUE(tree->DisplayFolders());
  // Selecting a path fills the nodes on the way, which is how the deep items come to exist. Their
  // handles are kept while other paths are selected, since the tree is not displayed again in
  // between.
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data\\Sub"));
  const HTREEITEM sub = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\E:\\Jobs"));
  const HTREEITEM jobs = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyDocuments}\\Reports"));
  const HTREEITEM reports = tree->Items().GetSelectedItem();
  struct Case {
    const char* name;
    HTREEITEM item;
    BOOL monitored;
  };
  // Inside the loop c is the case at hand and hides the fixture's drive of that name.
  for (const Case& c : {Case{"Desktop", tree->GetRootItem(), TRUE}, Case{"MyComputer", tree->GetMyComputerItem(), FALSE},
                        Case{"FixedDrive", Child(tree->GetMyComputerItem(), "C:"), TRUE}, Case{"BelowFixed", sub, TRUE},
                        Case{"Removable", Child(tree->GetMyComputerItem(), "E:"), FALSE}, Case{"BelowRemovable", jobs, FALSE},
                        Case{"BelowMyDocuments", reports, TRUE},
                        Case{"DesktopFolder", Child(tree->GetRootItem(), "DeskFolder"), TRUE},
                        Case{"RecycleBin", Child(tree->GetRootItem(), "Recycle Bin"), TRUE},
                        Case{"NoItem", nullptr, FALSE}})
    EXPECT_EQ(tree->IsMonitored(c.item), c.monitored) << c.name;
}

TEST_F(FolderTreeFixture, SelectionsAndClicksReachTheLiveRegisteredWindows) {
  std::vector<WPARAM> heard;
  QWidget listener;
  auto gone = std::make_unique<QWidget>();
  const HWND hwnd = platform::ui::windowHandle(&listener);
  platform::ui::setMessageHandler(hwnd, WM_NVX_TREECTRL_FOLDER_SELECTIONCHANGED, [&](WPARAM wParam, LPARAM) {
    heard.push_back(wParam);
    return LRESULT{0};
  });
  tree->AddItemNotification(hwnd);
  // Registered twice on purpose: the window must still hear a selection once, and a single removal
  // must end it.
  tree->AddItemNotification(hwnd);
  tree->AddItemNotification(platform::ui::windowHandle(gone.get()));
  // Destroys a window that is still registered, so the tree has to pass over its dead handle when
  // it notifies.
  gone.reset();
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SelectItem(tree->GetMyComputerItem(), TVC_BYKEYBOARD));
  // The message's wParam carries the action given to SelectItem. The single entry also shows that
  // DisplayFolders itself announced nothing.
  EXPECT_EQ(heard, std::vector<WPARAM>{TVC_BYKEYBOARD});
  tree->RemoveItemNotification(hwnd);
  ASSERT_TRUE(tree->SelectItem(tree->GetRootItem()));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(FolderTreeFixture, FoldersShareTheirIconsAndTheDesktopHasItsOwn) {
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM cDrive = Drive("C:");
  // Counted after the drives are shown but before the folders of C: are, so the difference further
  // down is what those folders add: at most two pictures, however many folders there are.
  const int before = tree->ImageCount();
  ASSERT_TRUE(tree->Expand(cDrive, TVE_EXPAND));
  const HTREEITEM data = Child(cDrive, "Data");
  const HTREEITEM empty = Child(cDrive, "Empty");
  EXPECT_EQ(tree->Items().GetItemImage(data), tree->Items().GetItemImage(empty));
  EXPECT_LE(tree->ImageCount() - before, 2);
  EXPECT_NE(tree->Items().GetItemImage(tree->GetRootItem()), tree->Items().GetItemImage(data));
  // Only the parse name is set, so this is a file and not a folder; GetIcons succeeds but reports
  // -1 for the selected state.
  CNvxTreeCtrlFolders::ITEM_DATA file;
  file.strParseName = "applet.cpl";
  CNvxTreeCtrlFolders::ICON_INDEX icons;
  ASSERT_TRUE(tree->GetIcons(file, icons));
  EXPECT_EQ(icons.nSelected, -1);
}

TEST_F(FolderTreeFixture, LongNamesAreShownWhole) {
  std::string name;
  // Each character takes three bytes in UTF-8, and 84 times 3 stays just below the 255 bytes that
  // common Linux file systems allow for one name.
  for (int i = 0; i < 84; ++i) name += "测";  // 252 bytes
  std::filesystem::create_directories(dir.path() + "/home/Data/" + name);
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data\\" + name));
  EXPECT_EQ(tree->GetFolderDisplayName(), name);
  EXPECT_EQ(tree->GetFilePath(), "C:\\Data\\" + name);
}

TEST_F(FolderTreeFixture, FilesShowWhenAskedAfterTheFolders) {
  std::ofstream(dir.path() + "/home/Data/a.tesk") << "1";
  std::ofstream(dir.path() + "/home/Data/.hidden") << "1";
  tree->SetShowNonfoldersAlso(TRUE);
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  const HTREEITEM data = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->Expand(data, TVE_EXPAND));
  // Sub comes first because folders precede files, although "a.tesk" would sort before it. The dot
  // file is left out until hidden items are asked for.
  EXPECT_EQ(Labels(data), (std::vector<std::string>{"Sub", "a.tesk"}));
  tree->SetShowHidden(TRUE);
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  // The item is taken from the selection again, since data belongs to the tree as it was before
  // the second display.
  ASSERT_TRUE(tree->Expand(tree->Items().GetSelectedItem(), TVE_EXPAND));
  EXPECT_EQ(Labels(tree->Items().GetSelectedItem()), (std::vector<std::string>{"Sub", ".hidden", "a.tesk"}));
}

// Folders named in GBK bytes (a Chinese Windows machine named them) show as their characters,
// and the one beside its UTF-8 twin is told apart as the content view tells it.
TEST_F(FolderTreeFixture, AFolderInGbkBytesBesideItsTwinIsToldApart) {
  // File names on Linux are plain bytes, so the first two are separate directories that read the
  // same. The third is in GBK bytes too but has no twin, so it must show without a mark.
  for (const char* folder : {"\xB2\xE2\xC1\xBF", "测量", "\xCA\xFD\xBE\xDD"})
    std::filesystem::create_directories(dir.path() + "/home/Data/" + folder);
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  const HTREEITEM data = tree->Items().GetSelectedItem();
  ASSERT_TRUE(tree->Expand(data, TVE_EXPAND));
  QStringList shown;
  // Reads the display role, the text a view paints, because the mark belongs to what is shown.
  for (HTREEITEM item = tree->Items().GetChildItem(data); item; item = tree->Items().GetNextSiblingItem(item))
    shown << tree->Items().IndexOf(item).data(Qt::DisplayRole).toString();
  // Both lists are sorted by the same rule, so the check covers the names and not their order.
  shown.sort();
  QStringList expected{QStringLiteral("Sub"), QStringLiteral("数据"), QStringLiteral("测量"), QStringLiteral("测量 (GBK)")};
  expected.sort();
  EXPECT_EQ(shown, expected);
}

}  // namespace

namespace {

// The icon theme of the process, put back when the object goes, also when an assertion
// ends the case early.
class ScopedIconTheme {
 public:
  // The old settings are saved in the initializers, before the body replaces them. The fallback
  // theme is set to the same name, so a missing icon is not found in another theme.
  ScopedIconTheme(const QStringList& searchPaths, const QString& name)
      : paths_(QIcon::themeSearchPaths()), theme_(QIcon::themeName()), fallback_(QIcon::fallbackThemeName()) {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(name);
    QIcon::setFallbackThemeName(name);
  }
  ~ScopedIconTheme() {
    QIcon::setThemeSearchPaths(paths_);
    QIcon::setThemeName(theme_);
    QIcon::setFallbackThemeName(fallback_);
  }
  // A copy would put the settings back a second time, perhaps in the middle of another case.
  ScopedIconTheme(const ScopedIconTheme&) = delete;
  ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

 private:
  QStringList paths_;
  QString theme_;
  QString fallback_;
};

// Every item of the tree, drives and folders included, has a picture even where no icon
// theme is installed: the style's built-in ones stand in.
TEST_F(FolderTreeFixture, WithoutAnIconThemeEveryItemStillHasAnIcon) {
  // The search path names a directory that does not exist. The object needs a name: an unnamed
  // temporary would restore the theme at the end of this statement.
  const ScopedIconTheme noTheme({QString::fromStdString(dir.path() + "/no-icons")}, QStringLiteral("none"));
  ASSERT_TRUE(tree->DisplayFolders());
  const HTREEITEM c = Drive("C:");
  ASSERT_TRUE(tree->Expand(c, TVE_EXPAND));
  // The invalid index stands for the invisible root. The loop takes parents from the end of the
  // list and adds each item it sees, so it reaches every filled level without recursion.
  std::vector<QModelIndex> pending{QModelIndex()};
  int seen = 0;
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
      const QModelIndex index = tree->model()->index(row, 0, parent);
      const QString label = index.data(Qt::DisplayRole).toString();
      if (label.isEmpty() || label.startsWith("\\/")) continue;  // the dummy of an unread folder
      ++seen;
      EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull()) << label.toStdString();
      pending.push_back(index);
    }
  }
  // Guards against a walk that saw nothing: the desktop and its five children alone make six.
  EXPECT_GT(seen, 5);
}

}  // namespace
