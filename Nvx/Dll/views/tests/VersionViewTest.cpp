// The version view: components resolved by name (as a path, along LD_LIBRARY_PATH, a
// Windows name as its shared object), their version values read from the file without
// loading it, missing names disabled or left out, rows before and after the initial update,
// column headings from menu 26266 and sorting by a column's texts.
#include "Nvx/Dll/views/NvxVersionView.h"

#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/tests/DialogHostFixture.h"
#include "maker/qv32220/VersionInfo.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

namespace {

// Full path of the probe library. It has to come before the two constants below, which are
// computed from it, since objects at namespace scope in one file are initialised in order of
// declaration.
const std::string kProbe = NVX_VERSION_PROBE;
const std::string kProbeFolder = std::filesystem::path(kProbe).parent_path().string();
const std::string kProbeName = std::filesystem::path(kProbe).filename().string();

class VersionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dialog is a member of the fixture, so it must not delete itself when its window goes
    // away.
    dialog.AutoDelete(FALSE);
    ASSERT_TRUE(dialog.Create(nvxtest::dialogHostModule(), nullptr));
  }
  // The text a screen row shows in a column, as the view's item gives it.
  CString cell(CNvxVersionView& view, UINT row, UINT column) {
    // Stays empty when the row does not exist, which looks the same as an empty cell; the tests
    // therefore check the item count first. Sorting changes the screen order, so the row is
    // translated to its real index before the item is asked for its text.
    CString text;
    if (CNvxReportViewItem* item = view.GetItem(row)) item->OnGetItemText(view.ScreenItemToReal(row), column, text);
    return text;
  }
  // Also FALSE for a row that does not exist.
  BOOL disabled(CNvxVersionView& view, UINT row) { return view.GetItem(row) && view.GetItem(row)->IsDisabled(); }

  testsupport::ScopedRegistry registry;
  // Lets the tests add the probe by its bare file name. Both scoped members stand before `dialog`,
  // so they are in force before it is built and until after it is destroyed.
  testsupport::ScopedEnv libraryPath{"LD_LIBRARY_PATH", kProbeFolder};
  CNvxDialog dialog{nvxtest::kHostTemplate, nullptr};
};

TEST(VersionComponentTest, ANameResolvesAsAPathAlongTheLibraryPathOrAsTheWindowsNameOfItsLibrary) {
  // The first folder does not exist, so the search has to go on to the second entry to find the
  // probe.
  testsupport::ScopedEnv libraryPath("LD_LIBRARY_PATH", "/nonexistent-terrak:" + kProbeFolder);
  // Drops the 3 characters of "lib" and the 3 of ".so": a name such as "libabc.so" has 9
  // characters, and substr(3, 3) leaves "abc".
  const std::string stem = kProbeName.substr(3, kProbeName.size() - 6);  // lib<stem>.so
  struct Case {
    std::string name;
    bool found;
  };
  // Every form that is found must give the same native path, kProbe, whichever way the name was
  // written; a name that is not found gives an empty string.
  const Case cases[] = {
      {kProbeName, true},
      {stem + ".dll", true},
      {stem + ".DLL", true},
      {platform::fs::nativeToDrive(kProbe), true},
      {"nvx220-no-such-module.dll", false},
      {kProbeFolder, false},  // a folder is no module
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.found ? kProbe : std::string(), NvxFindComponentFile(c.name)) << c.name;
}

TEST(VersionComponentTest, TheFieldsComeFromTheFileWhichIsNeverLoaded) {
  testsupport::ScopedEnv libraryPath("LD_LIBRARY_PATH", kProbeFolder);
  const NVX_VERSION_COMPONENT component = NvxReadVersionComponent(kProbeName);
  // Reads the same file directly, so the expected versions come from the library itself and need
  // not be repeated here when the build changes them.
  CQv32FileVersionInfo info;
  ASSERT_NE(0, info.Open(kProbe.c_str()));
  // Zeroed so that both are valid empty strings even if a field is not filled in.
  char file[64] = {}, product[64] = {};
  info.GetFileVersion(file, sizeof file);
  info.GetProductVersion(product, sizeof product);
  EXPECT_EQ(kProbeName, component.strName);
  EXPECT_EQ("nvx220_version_probe", component.strInternalName);
  EXPECT_EQ(file, component.strFileVersion);
  // Guards the comparison above, which would also hold if both sides were empty.
  EXPECT_NE("", component.strFileVersion);
  EXPECT_EQ(product, component.strProductVersion);
  // The path is reported in its drive form, not as the native path that NvxFindComponentFile
  // returns.
  EXPECT_EQ(platform::fs::nativeToDrive(kProbe), component.strPath);
  EXPECT_EQ("", component.strComments);
  EXPECT_EQ("", component.strSpecialBuild);
  EXPECT_EQ("", component.strPrivateBuild);
  // Reading it ran none of its code: the loader does not know it.
  EXPECT_EQ(nullptr, ::dlopen(kProbe.c_str(), RTLD_NOW | RTLD_NOLOAD));
}

TEST(VersionComponentTest, ColumnTextsAndComparisons) {
  NVX_VERSION_COMPONENT a, b;
  a.strName = "Alpha";
  b.strName = "beta";
  // The private builds run against the order of the names, so a comparison that ignored the
  // requested column would give the wrong sign.
  a.strPrivateBuild = "z";
  b.strPrivateBuild = "a";
  a.strProductVersion = "2.10";
  b.strProductVersion = "2.9";
  CString text;
  EXPECT_TRUE(NvxVersionComponentText(a, NVX_VERSION_COMPONENT::eName, text));
  EXPECT_EQ("Alpha", text);
  // Columns run from 0 to 7. For 8 there is no text, and the comparison further down treats the
  // two components as equal.
  EXPECT_FALSE(NvxVersionComponentText(a, 8, text));
  EXPECT_LT(NvxCompareVersionComponents(a, b, NVX_VERSION_COMPONENT::eName), 0) << "case-sensitive bytes";
  EXPECT_GT(NvxCompareVersionComponents(a, b, NVX_VERSION_COMPONENT::ePrivateBuild), 0);
  // "2.10" sorts before "2.9" because the third characters are compared as text and '1' is less
  // than '9'.
  EXPECT_LT(NvxCompareVersionComponents(a, b, NVX_VERSION_COMPONENT::eProductVersion), 0) << "texts, not numbers";
  EXPECT_EQ(0, NvxCompareVersionComponents(a, b, 8));
}

TEST_F(VersionViewTest, ATestLibrarysFieldsFillItsRowUnderTheMenusHeadings) {
  CNvxVersionView* view = new CNvxVersionView(&dialog, nvxtest::kPlaceholder);
  // Built on a placeholder that exists in the dialog, the view finishes its initial update within
  // the constructor, so rows can be added and read at once.
  ASSERT_TRUE(view->IsInitialUpdateDone());
  ASSERT_EQ(8u, view->GetColumns());
  ASSERT_NE(nullptr, view->GetRealCol(7));
  EXPECT_EQ(nullptr, view->GetRealCol(8));
  const char* headings[] = {"Nome", "Versione", "Special Build", "Path", "Internal Name", "Commento",
                            "Product Version", "Private Build"};
  // The headings are read from the Qt header itself, so the test sees what is displayed.
  QHeaderView* header = view->GetListCtrl().treeView()->header();
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(QString::fromLatin1(headings[column]),
              header->model()->headerData(column, Qt::Horizontal).toString()) << column;
  ASSERT_TRUE(view->AddComponent(kProbeName.c_str(), FALSE));
  ASSERT_EQ(1u, view->GetItemCount());
  EXPECT_EQ(kProbeName, cell(*view, 0, 0));
  EXPECT_EQ("nvx220_version_probe", cell(*view, 0, 4));
  EXPECT_EQ(platform::fs::nativeToDrive(kProbe), cell(*view, 0, 3));
  EXPECT_NE("", cell(*view, 0, 1));
  EXPECT_FALSE(disabled(*view, 0));
  EXPECT_EQ(platform::fs::nativeToDrive(kProbe),
            dynamic_cast<CNvxVersionViewItem*>(view->GetItem(0))->GetPath());
}

TEST_F(VersionViewTest, AMissingNameGivesADisabledRowOrFalseWithRemoval) {
  CNvxVersionView* view = new CNvxVersionView(&dialog, nvxtest::kPlaceholder);
  // The second argument chooses what happens to a name that cannot be found: TRUE leaves it out
  // and answers FALSE, while FALSE keeps it as a disabled row and answers TRUE.
  EXPECT_FALSE(view->AddComponent("nvx220-no-such-module.dll", TRUE));
  EXPECT_EQ(0u, view->GetItemCount());
  EXPECT_TRUE(view->AddComponent("nvx220-no-such-module.dll", FALSE));
  ASSERT_EQ(1u, view->GetItemCount());
  EXPECT_TRUE(disabled(*view, 0));
  EXPECT_EQ("nvx220-no-such-module.dll", cell(*view, 0, 0));
  // Only the name is known for a missing component, so the other seven columns stay empty.
  for (UINT column = 1; column < 8; ++column) EXPECT_EQ("", cell(*view, 0, column)) << column;
  view->GetItem(0)->SelectItem(TRUE, FALSE);
  EXPECT_FALSE(view->GetItem(0)->IsSelected()) << "a disabled row cannot be selected";
}

TEST_F(VersionViewTest, ComponentsAddedBeforeTheInitialUpdateShowAfterItAndSortingComparesAColumnsTexts) {
  // A view not yet in its place: components wait for the initial update.
  struct Late : CNvxVersionView {
    // With 0xFFFF in place of the placeholder's id, the constructor leaves the initial update
    // undone, as the first check below confirms.
    Late(CDialog* dialog) : CNvxVersionView(dialog, 0xFFFF) {}
  };
  Late* late = new Late(&dialog);
  EXPECT_FALSE(late->IsInitialUpdateDone());
  ASSERT_TRUE(late->AddComponent("zz-missing.dll", FALSE));
  ASSERT_TRUE(late->AddComponent(kProbeName.c_str(), FALSE));
  // Both calls succeeded, but the components are only being held; there are no rows until the
  // update.
  EXPECT_EQ(0u, late->GetItemCount());
  // Puts the view in the placeholder and runs the initial update, which turns the waiting
  // components into rows in the order they were added.
  ASSERT_TRUE(late->ExchangeDlgItem(&dialog, nvxtest::kPlaceholder, TRUE, 5, CNvxPtrSmart<CNvxDocument>()));
  ASSERT_EQ(2u, late->GetItemCount());
  EXPECT_EQ("zz-missing.dll", cell(*late, 0, 0));
  // TRUE sorts ascending, so the probe's "lib" name moves ahead of "zz-missing.dll".
  late->SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{NVX_VERSION_COMPONENT::eName, TRUE}});
  EXPECT_EQ(kProbeName, cell(*late, 0, 0));
  EXPECT_EQ("zz-missing.dll", cell(*late, 1, 0));
  late->SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{NVX_VERSION_COMPONENT::eInternalName, FALSE}});
  EXPECT_EQ(kProbeName, cell(*late, 0, 0)) << "its internal name sorts after the empty one, descending first";
  // Appended while sorted: the new row takes its sorted place.
  ASSERT_TRUE(late->AddComponent("aa-missing.dll", FALSE));
  // The sort by internal name, descending, is still in force. The new row has no internal name, so
  // the probe stays on top.
  EXPECT_EQ(kProbeName, cell(*late, 0, 0));
}

}  // namespace
