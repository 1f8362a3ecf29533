// The folder content view in its window: columns and the stored state, the order, the
// filters, My Computer's drive options, SelectItem, icons and the notify windows.

#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/NvxShellIcons.h"
#include "Nvx/Dll/shell/tests/FolderContentViewFixture.h"

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTreeView>

#include <sys/stat.h>

#include <algorithm>

namespace {

using FolderContentViewTest = FolderContentViewFixture;

// A view that was never given a folder still has its model, header and column headings. The stored
// values are read after the view is gone, because destroying it is what writes them here.
TEST_F(FolderContentViewTest, AViewWithoutFolderShowsFiveEmptyColumnsAndStoresItsStateOnDestroy) {
  Make();
  EXPECT_EQ(view->GetViewType(), CNvxFolderContentView::eDetails);
  EXPECT_EQ(view->GetColumns(), 5u);
  EXPECT_EQ(view->GetListCtrl().GetItemCount(), 0);
  QHeaderView* header = view->GetListCtrl().DetailsView()->header();
  const char* headings[] = {"Nome", "Size", "Tipo", "Modifed", "Attributes"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(view->GetModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              headings[column]);
  EXPECT_FALSE(header->isHidden());
  view.reset();
  // Each width is written with a semicolon after it, the last one included. The style 3 is the
  // number of eDetails, the type the view started with.
  EXPECT_EQ(Crudini("FCV_ColWidth"), "250;80;120;115;60;\n");
  EXPECT_EQ(Crudini("FCV_ViewStyle"), "3\n");
}

// The stored values must be in place before Make, as the new view takes its sort, widths and style
// from them.
TEST_F(FolderContentViewTest, StoredStateIsReadBackAndBadValuesFallBackToDefaults) {
  // "2;0;" is column 2 descending. "1;" has no direction and "1;0;1;" has a number too many, so
  // both fall back to column 0 ascending. Widths fall back one by one: "100;90;" keeps its two and
  // takes 120, 115 and 60 for the rest. The style 5 matches no type and gives eDetails.
  const struct {
    const char* sortState;
    const char* widths;
    const char* style;
    UINT column;
    BOOL ascending;
    std::vector<int> expectedWidths;
    CNvxFolderContentView::eViewType type;
  } cases[] = {
      {"2;0;", "100;90;130;140;70;", "0", 2, FALSE, {100, 90, 130, 140, 70}, CNvxFolderContentView::eLargeIcons},
      {"1;", "100;90;", "5", 0, TRUE, {100, 90, 120, 115, 60}, CNvxFolderContentView::eDetails},
      {"1;0;1;", "", "2", 0, TRUE, {250, 80, 120, 115, 60}, CNvxFolderContentView::eList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sortState);
    CrudiniSet("FCV_SortState", c.sortState);
    CrudiniSet("FCV_ColWidth", c.widths);
    CrudiniSet("FCV_ViewStyle", c.style);
    Make();
    // No case expects 99 or 7, so a GetSortState that left either variable unwritten would fail.
    UINT column = 99;
    BOOL ascending = 7;
    view->GetSortState(&column, &ascending);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(ascending, c.ascending);
    EXPECT_EQ(view->GetViewType(), c.type);
    std::vector<int> widths;
    for (int at = 0; at < 5; ++at) widths.push_back(view->GetListCtrl().DetailsView()->header()->sectionSize(at));
    EXPECT_EQ(widths, c.expectedWidths);
    // The view goes before the next row's values are set. Destroyed later, it would write its own
    // widths and style over them.
    view.reset();
  }
}

// A click on the column already sorted by turns the direction round; a click on another column
// sorts by that one, ascending.
TEST_F(FolderContentViewTest, AColumnClickSortsAndStoresTheSortState) {
  Make();
  Show("C:\\");
  // Folders come first, then files, both by name without regard to case: a.tesk stands before
  // B.frt, though a capital B has the smaller byte.
  EXPECT_EQ(Names(), (std::vector<std::string>{"archive", "Jobs", "a.tesk", "B.frt", "c.cde"}));
  QHeaderView* header = view->GetListCtrl().DetailsView()->header();
  emit header->sectionClicked(0);
  EXPECT_EQ(Crudini("FCV_SortState"), "0;0;\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.cde", "B.frt", "a.tesk", "Jobs", "archive"}))
      << "descending reverses folders-first too";
  // The size sort starts from the reversed list of the click before. Jobs therefore stays ahead of
  // archive, where a new sort by name would have put archive first, while a.tesk passes B.frt
  // because its size is smaller.
  emit header->sectionClicked(1);
  EXPECT_EQ(Crudini("FCV_SortState"), "1;1;\n");
  // Equal sizes keep the order they had (the sort is stable).
  EXPECT_EQ(Names(), (std::vector<std::string>{"Jobs", "archive", "c.cde", "a.tesk", "B.frt"}));
  EXPECT_EQ(header->sortIndicatorSection(), 1);
}

TEST_F(FolderContentViewTest, FiltersKeepMatchingFilesAndEveryFolder) {
  Write("c/A.TXT", 1);
  Write("c/a.txt.bak", 1);
  Make();
  view->SetFilter({{"*", "txt"}});
  Show("C:\\");
  EXPECT_EQ(Names(), (std::vector<std::string>{"archive", "Jobs", "A.TXT"}));
  std::vector<NvxShellHelper::FILTER> filters;
  view->GetFilter(filters);
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].strExt, "txt");
}

TEST_F(FolderContentViewTest, MyComputerFollowsTheDriveOptions) {
  // Leaving out CD-ROMs hides D: and keeps C:. The last row turns them off as well and still
  // expects D:, because the options count only when the folder is shown as My Computer.
  const struct {
    const char* name;
    BOOL bMyComputer;
    BOOL onlyDrives;
    BOOL cdrom;
    bool showsC;
    bool showsD;
  } cases[] = {{"all", TRUE, FALSE, TRUE, true, true},
               {"no CD-ROMs", TRUE, FALSE, FALSE, true, false},
               {"only drives", TRUE, TRUE, TRUE, true, true},
               {"not My Computer", FALSE, TRUE, FALSE, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are set while the view is being made, so they hold before Show lists the drives.
    Make([&](TestFolderContentView& v) {
      v.SetShowOnlyDrivesInMyComputer(c.onlyDrives);
      v.SetShowDrivesCdrom(c.cdrom);
    });
    // The parse name is the same in all rows. Only the flag differs, so it is the flag that brings
    // the drive options into play.
    Show(NvxShellHelper::kMyComputerParseName, c.bMyComputer);
    bool c_shown = false, d_shown = false, other = false;
    for (const auto& item : view->Items()) {
      if (item.strParseName == "C:") c_shown = true;
      if (item.strParseName == "D:") d_shown = true;
      if (!item.bDriveRoot) other = true;
    }
    EXPECT_EQ(c_shown, c.showsC);
    EXPECT_EQ(d_shown, c.showsD);
    EXPECT_FALSE(other) << "My Computer shows drives only";
    view.reset();
  }
}

// Focus and selection are separate states of a row: SelectItem moves the first and leaves the
// second alone. A name that differs only in case finds nothing and sets no focus.
TEST_F(FolderContentViewTest, SelectItemIsCaseSensitiveAndFocusesWithoutSelecting) {
  Make();
  Show("C:\\");
  EXPECT_FALSE(view->SelectItem("b.frt"));
  EXPECT_EQ(view->GetFocusedItem(), nullptr);
  ASSERT_TRUE(view->SelectItem("B.frt"));
  ASSERT_NE(view->GetFocusedItem(), nullptr);
  EXPECT_EQ(view->GetFocusedItem()->strDisplayName, "B.frt");
  std::vector<CNvxFolderContentView::ITEM_DATA> selected;
  view->GetSelectedItems(selected);
  EXPECT_TRUE(selected.empty());
}

TEST_F(FolderContentViewTest, FilesOfOneKindShareOneCachedIcon) {
  Write("c/second.tesk", 1);
  Make();
  Show("C:\\");
  // A row on the screen and a record in the list are different numbers, as sorting moves rows. Row
  // gives the first, ScreenItemToReal turns it into the second, and the image is kept by record.
  const int first = view->ImageOfRecord(view->ScreenItemToReal(Row("a.tesk")));
  EXPECT_GE(first, 2);
  EXPECT_EQ(view->ImageOfRecord(view->ScreenItemToReal(Row("second.tesk"))), first);
  EXPECT_NE(view->ImageOfRecord(view->ScreenItemToReal(Row("Jobs"))), first);
  EXPECT_FALSE(view->GetModel().data(view->GetModel().index(Row("a.tesk"), 0), Qt::DecorationRole).isNull());
  EXPECT_TRUE(view->GetModel().data(view->GetModel().index(Row("a.tesk"), 1), Qt::DecorationRole).isNull())
      << "only the name column shows the icon";
  // Were the new images added behind the old ones, the count would grow with each refresh.
  const int images = view->ImageCount();
  view->Refresh();
  EXPECT_EQ(view->ImageCount(), images) << "a refresh starts the images again";
}

TEST_F(FolderContentViewTest, AFifoAndAChineseNameAreListedWithoutBeingOpened) {
  const std::string fifo = dir.path() + "/c/pipe";
  // A plain open of a pipe for reading waits until somebody opens it for writing. Nobody does
  // here, so a listing that opened its files would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Write("c/测量点.tesk", 5);
  Make();
  Show("C:\\");
  const std::vector<std::string> names = Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "pipe"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "测量点.tesk"), names.end());
  // Finding the icon must do without opening the pipe too.
  EXPECT_FALSE(view->GetModel().data(view->GetModel().index(Row("pipe"), 0), Qt::DecorationRole).isNull());
}

TEST_F(FolderContentViewTest, SettingAFolderWhileSelectedNotifiesEvenWhenTheNewOneIsEmpty) {
  std::filesystem::create_directories(dir.path() + "/c/Jobs");
  Make();
  Show("C:\\");
  view->GetListCtrl().SetItemState(Row("a.tesk"), LVIS_SELECTED, LVIS_SELECTED);
  // Selecting the row may notify by itself, so the count starts again just before the folder
  // changes.
  selectionNotices = 0;
  // The new folder has no row whose state could change. The one notice must come from dropping the
  // old folder's selection.
  Show("C:\\Jobs");
  EXPECT_EQ(view->GetListCtrl().GetItemCount(), 0);
  EXPECT_EQ(selectionNotices, 1);
}

TEST_F(FolderContentViewTest, NotifyWindowsAreKeptOnceAndDroppedWhenDestroyed) {
  Make();
  // This window gets notices in the test above without being added there, so here it is added
  // again, and the count must stay at 1.
  view->AddItemNotification(platform::ui::windowHandle(notify));
  EXPECT_EQ(view->NotifyWindowCount(), 1);
  auto* other = new QWidget(&parent);
  view->AddItemNotification(platform::ui::windowHandle(other));
  EXPECT_EQ(view->NotifyWindowCount(), 2);
  QWidget stranger;
  view->RemoveItemNotification(platform::ui::windowHandle(&stranger));
  EXPECT_EQ(view->NotifyWindowCount(), 2) << "an unknown window changes nothing";
  // Nobody calls RemoveItemNotification for this window; its destruction alone must take it off
  // the list, or later notices would go to a dead handle. Deleting a child also takes it from its
  // parent, so it is not deleted twice.
  delete other;
  EXPECT_EQ(view->NotifyWindowCount(), 1);
  view->NotifyWindows(WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED, 0, 0);
  // One call gives one notice; a window listed twice would have counted 2.
  EXPECT_EQ(selectionNotices, 1);
}

// Symbolic links are the shortcuts of this system: marked as links, typed "Shortcut", shown
// without a size, with the icon of what they point to and the link overlay drawn over it.
TEST_F(FolderContentViewTest, SymbolicLinksAreShortcutsWithTheLinkOverlayOnTheirIcon) {
  // The targets are relative, so they are looked up from the link's own folder. The third link
  // points to nothing and must be listed all the same.
  std::filesystem::create_symlink("a.tesk", dir.path() + "/c/link.tesk");
  std::filesystem::create_symlink("Jobs", dir.path() + "/c/JobsLink");
  std::filesystem::create_symlink("nowhere.tesk", dir.path() + "/c/gone.tesk");
  Make();
  Show("C:\\");
  const auto record = [&](const char* name) { return view->ScreenItemToReal(Row(name)); };
  const auto data = [&](const char* name) { return view->Items().at(static_cast<std::size_t>(record(name))); };
  for (const char* link : {"link.tesk", "JobsLink", "gone.tesk"}) {
    EXPECT_TRUE(data(link).bLink) << link;
    EXPECT_FALSE(data(link).bFolder) << link << ": a link to a folder is no folder";
    EXPECT_EQ(view->GetStringTypeName(data(link)), "Shortcut") << link;
    EXPECT_EQ(view->GetModel().data(view->GetModel().index(Row(link), 1), Qt::DisplayRole).toString(), "") << link;
    EXPECT_EQ(view->OverlayOfRecord(record(link)), CNvxFolderContentView::kLinkOverlayImage) << link;
  }
  for (const char* plain : {"a.tesk", "Jobs"}) {
    EXPECT_FALSE(data(plain).bLink) << plain;
    EXPECT_EQ(view->OverlayOfRecord(record(plain)), 0) << plain;
  }
  // A link has the same image number as its target. The overlay is a number of its own, so the
  // cache needs no second picture for links.
  EXPECT_EQ(view->ImageOfRecord(record("link.tesk")), view->ImageOfRecord(record("a.tesk")));
  EXPECT_EQ(view->ImageOfRecord(record("JobsLink")), view->ImageOfRecord(record("Jobs"))) << "the folder's icon";

  // Both pictures are drawn at one size and in one pixel format, so that comparing them compares
  // only what is drawn.
  const auto picture = [&](const char* name) {
    const QVariant icon = view->GetModel().data(view->GetModel().index(Row(name), 0), Qt::DecorationRole);
    return icon.value<QIcon>().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const QImage file = picture("a.tesk");
  const QImage link = picture("link.tesk");
  // QIcon may give a smaller pixmap than asked for, and the fixed pixel positions below need the
  // full 32 by 32.
  ASSERT_EQ(file.size(), QSize(32, 32));
  ASSERT_EQ(link.size(), file.size());
  EXPECT_NE(link, file) << "the overlay is drawn over the link's icon";
  // The copied square covers x 16 to 31 and y 0 to 15.
  EXPECT_EQ(link.copy(16, 0, 16, 16), file.copy(16, 0, 16, 16)) << "the upper right stays the icon's own";
  EXPECT_EQ(link.pixel(2, 18), qRgba(255, 255, 255, 255)) << "the overlay's box at the lower left";
}

TEST(ShellIconsTest, TheOverlayIsDrawnOverTheIconAtTheLowerLeftOnly) {
  QPixmap red(32, 32);
  // The icon is plain red, so a pixel of another colour can only come from the overlay.
  red.fill(Qt::red);
  const QIcon composed = NvxShellOverlaidIcon(QIcon(red), NvxShellLinkOverlay());
  for (int size : {16, 32}) {
    const QImage image = composed.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(image.pixel(size - 2, 1), qRgba(255, 0, 0, 255)) << size;
    // This point lies just up and right of the centre, at (10, 6) for size 16 and (18, 14) for
    // size 32. It catches an overlay that reaches out of its quarter.
    EXPECT_EQ(image.pixel(size / 2 + 2, size / 2 - 2), qRgba(255, 0, 0, 255)) << size;
    // One changed pixel in the lower left quarter is enough, as scaling may blend the overlay's
    // colours at the smaller size.
    bool drawnOver = false;
    for (int y = size / 2; y < size; ++y)
      for (int x = 0; x < size / 2; ++x) drawnOver |= image.pixel(x, y) != qRgba(255, 0, 0, 255);
    EXPECT_TRUE(drawnOver) << size;
  }
  const QImage large = composed.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(large.pixel(2, 18), qRgba(255, 255, 255, 255));
}

}  // namespace
