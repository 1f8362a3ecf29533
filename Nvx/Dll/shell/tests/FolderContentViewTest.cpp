// The folder content view in its window: columns and the stored state, the order, the
// filters, My Computer's drive options, SelectItem, icons and the notify windows.

#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/tests/FolderContentViewFixture.h"

#include <QHeaderView>
#include <QTreeView>

namespace {

using FolderContentViewTest = FolderContentViewFixture;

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
  EXPECT_EQ(Crudini("FCV_ColWidth"), "250;80;120;115;60;\n");
  EXPECT_EQ(Crudini("FCV_ViewStyle"), "3\n");
}

TEST_F(FolderContentViewTest, StoredStateIsReadBackAndBadValuesFallBackToDefaults) {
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
    UINT column = 99;
    BOOL ascending = 7;
    view->GetSortState(&column, &ascending);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(ascending, c.ascending);
    EXPECT_EQ(view->GetViewType(), c.type);
    std::vector<int> widths;
    for (int at = 0; at < 5; ++at) widths.push_back(view->GetListCtrl().DetailsView()->header()->sectionSize(at));
    EXPECT_EQ(widths, c.expectedWidths);
    view.reset();
  }
}

TEST_F(FolderContentViewTest, AColumnClickSortsAndStoresTheSortState) {
  Make();
  Show("C:\\");
  EXPECT_EQ(Names(), (std::vector<std::string>{"archive", "Jobs", "a.tesk", "B.frt", "c.cde"}));
  QHeaderView* header = view->GetListCtrl().DetailsView()->header();
  emit header->sectionClicked(0);
  EXPECT_EQ(Crudini("FCV_SortState"), "0;0;\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.cde", "B.frt", "a.tesk", "Jobs", "archive"}))
      << "descending reverses folders-first too";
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
    Make([&](TestFolderContentView& v) {
      v.SetShowOnlyDrivesInMyComputer(c.onlyDrives);
      v.SetShowDrivesCdrom(c.cdrom);
    });
    Show(NvxShellHelper::kMyComputerParseName, c.bMyComputer);
    bool c_shown = false, d_shown = false, other = false;
    for (const auto& item : view->Items()) {
      if (item.strParseName == "C:") c_shown = true;
      if (item.strParseName == "D:") d_shown = true;
      if (!item.bDriveRoot) other = true;
    }
    EXPECT_EQ(c_shown, c.showsC);
    EXPECT_EQ(d_shown, c.showsD);
    if (c.onlyDrives && c.bMyComputer) EXPECT_FALSE(other);
    view.reset();
  }
}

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
  const int first = view->ImageOfRecord(view->ScreenItemToReal(Row("a.tesk")));
  EXPECT_GE(first, 2);
  EXPECT_EQ(view->ImageOfRecord(view->ScreenItemToReal(Row("second.tesk"))), first);
  EXPECT_NE(view->ImageOfRecord(view->ScreenItemToReal(Row("Jobs"))), first);
  EXPECT_FALSE(view->GetModel().data(view->GetModel().index(Row("a.tesk"), 0), Qt::DecorationRole).isNull());
  EXPECT_TRUE(view->GetModel().data(view->GetModel().index(Row("a.tesk"), 1), Qt::DecorationRole).isNull())
      << "only the name column shows the icon";
  const int images = view->ImageCount();
  view->Refresh();
  EXPECT_EQ(view->ImageCount(), images) << "a refresh starts the images again";
}

TEST_F(FolderContentViewTest, SettingAFolderWhileSelectedNotifiesEvenWhenTheNewOneIsEmpty) {
  std::filesystem::create_directories(dir.path() + "/c/Jobs");
  Make();
  Show("C:\\");
  view->GetListCtrl().SetItemState(Row("a.tesk"), LVIS_SELECTED, LVIS_SELECTED);
  selectionNotices = 0;
  Show("C:\\Jobs");
  EXPECT_EQ(view->GetListCtrl().GetItemCount(), 0);
  EXPECT_EQ(selectionNotices, 1);
}

TEST_F(FolderContentViewTest, NotifyWindowsAreKeptOnceAndDroppedWhenDestroyed) {
  Make();
  view->AddItemNotification(platform::ui::windowHandle(notify));
  EXPECT_EQ(view->NotifyWindowCount(), 1);
  auto* other = new QWidget(&parent);
  view->AddItemNotification(platform::ui::windowHandle(other));
  EXPECT_EQ(view->NotifyWindowCount(), 2);
  delete other;
  EXPECT_EQ(view->NotifyWindowCount(), 1);
  view->NotifyWindows(WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED, 0, 0);
  EXPECT_EQ(selectionNotices, 1);
}

}  // namespace
