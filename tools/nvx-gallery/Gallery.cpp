#include "tools/nvx-gallery/Gallery.h"

namespace gallery {

const std::vector<PageEntry>& pages() {
  static const std::vector<PageEntry> table = {
      {"CNvxButtonOwnerDraw", &makeButtonOwnerDrawPage},
      {"CNvxComboBoxColor", &makeComboBoxGraphicPage},
      {"CNvxComboBoxMulti", &makeComboBoxMultiPage},
      {"CNvxEditFloating", &makeEditFloatingPage},
      {"CNvxEditLatitude", &makeEditLatitudePage},
      {"CNvxGeoView", &makeMapViewPage},
      {"CNvxHeaderCtrlSort", &makeHeaderCtrlSortPage},
      {"CNvxListView", &makeListViewPage},
      {"CNvxMessageBoxDialog", &makeMessageBoxPage},
      {"CNvxPictureListCtrl", &makePictureListPage},
      {"CNvxShortcutCtrl", &makeShortcutCtrlPage},
      {"CNvxSizeGripper", &makeSizeGripperPage},
      {"CNvxSplitterView", &makeSplitterViewPage},
      {"CNvxSplitterViewCollapsed", &makeSplitterViewCollapsedPage},
      {"CNvxSubclassWnd", &makeSubclassWndPage},
      {"CNvxWinThread", &makeWinThreadPage},
      {"CNvxDialogCV", &makeDialogCVPage},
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
  };
  return table;
}

std::unique_ptr<Page> makePage(const std::string& className) {
  for (const PageEntry& entry : pages())
    if (className == entry.className) return entry.make();
  return nullptr;
}

}  // namespace gallery
