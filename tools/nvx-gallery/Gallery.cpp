/*
 * Connects class names to the functions that build their gallery pages, and holds the row count
 * taken from the command line. A lookup walks the table and calls the matching function, so a page
 * is built on request and not when the table is set up. The row count lives in a variable private
 * to this file, so the option has to be taken out of the arguments before a page that asks for the
 * count is built.
 */
#include "tools/nvx-gallery/Gallery.h"

#include <cstdlib>
#include <cstring>

namespace gallery {

const std::vector<PageEntry>& pages() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The name on the left is the lookup key and need not resemble the function's name:
  // "CNvxGeoView" leads to makeMapViewPage.
  static const std::vector<PageEntry> table = {
      {"CNvxButtonOwnerDraw", &makeButtonOwnerDrawPage},
      {"CNvxComboBoxColor", &makeComboBoxGraphicPage},
      {"CNvxComboBoxMulti", &makeComboBoxMultiPage},
      {"CNvxEditFloating", &makeEditFloatingPage},
      {"CNvxEditLatitude", &makeEditLatitudePage},
      {"CNvxGeoView", &makeMapViewPage},
      {"CNvxHeaderCtrlSort", &makeHeaderCtrlSortPage},
      {"CNvxListView", &makeListViewPage},
      {"CNvxListViewIcons", &makeListViewIconsPage},
      {"CNvxListViewFindDialog", &makeListViewFindPage},
      {"CNvxMessageBoxDialog", &makeMessageBoxPage},
      {"CNvxMessageBoxMngmtDialog", &makeMessageBoxMngmtPage},
      {"CNvxReportView", &makeReportViewPage},
      {"CNvxReportViewColumnsDlg", &makeReportViewColumnsPage},
      {"CNvxPictureListCtrl", &makePictureListPage},
      {"CNvxShortcutCtrl", &makeShortcutCtrlPage},
      {"CNvxSizeGripper", &makeSizeGripperPage},
      {"CNvxSplitterView", &makeSplitterViewPage},
      {"CNvxSplitterViewCollapsed", &makeSplitterViewCollapsedPage},
      {"CNvxExplorerView", &makeExplorerViewPage},
      {"CNvxExplorerViewCollapsed", &makeExplorerViewCollapsedPage},
      {"CNvxSubclassWnd", &makeSubclassWndPage},
      {"CNvxWinThread", &makeWinThreadPage},
      {"CNvxDialogAbout", &makeDialogAboutPage},
      {"CNvxDialogCV", &makeDialogCVPage},
      {"CNvxDialogCustomFile", &makeDialogCustomFilePage},
      {"CNvxDialogProgress", &makeDialogProgressPage},
      {"CNvxDialogMetrics", &makeDialogMetricsPage},
      {"CNvxDlgToolBar", &makeDlgToolBarPage},
      {"CNvxDriveView", &makeDriveViewPage},
      {"CNvxFormView", &makeFormViewPage},
      {"CNvxFormViewCV", &makeFormViewCVPage},
      {"CNvxTreeView", &makeTreeViewPage},
      {"CNvxComboBoxFolder", &makeComboBoxFolderPage},
      {"CNvxFolderContentView", &makeFolderContentViewPage},
      {"CNvxTreeViewFolders", &makeTreeViewFoldersPage},
      {"CNvxDialogBrowseCV", &makeDialogBrowsePage},
      {"CNvxSelectFilenameDlgCV", &makeSelectFilenameDlgPage},
      {"CNvxTabCtrl", &makeTabCtrlPage},
      {"CNvxDateTimeCtrl", &makePickersPage},
      {"CUnitAngleComboBox", &makeUnitCombosPage},
      {"CNvxDib", &makeDibPage},
      {"CNvxWndSplash", &makeSplashPage},
      {"CNvxWndToolTip", &makeToolTipPage},
      {"CNvxMenuSlider", &makeMenuSliderPage},
  };
  return table;
}

namespace {
// Zero stands for "not given".
int g_rows = 0;
}  // namespace

int takeRowsOption(int argc, char** argv) {
  // The bound i + 1 < argc guarantees a value after the option; a trailing "--rows" without one
  // stays in the arguments.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") != 0) continue;
    // atoi yields 0 for text that is not a number, which requestedRows() turns into its fallback.
    g_rows = std::atoi(argv[i + 1]);
    // The last step, j + 2 == argc, also moves the closing null pointer down. With {prog, --rows,
    // 200, X}, X goes to index 1, the null to index 2, and the new argc is 2.
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    return argc - 2;
  }
  return argc;
}

int requestedRows(int fallback) { return g_rows > 0 ? g_rows : fallback; }

// The match is exact, including case, and each successful call builds a new page that the caller
// owns.
std::unique_ptr<Page> makePage(const std::string& className) {
  for (const PageEntry& entry : pages())
    if (className == entry.className) return entry.make();
  return nullptr;
}

}  // namespace gallery
