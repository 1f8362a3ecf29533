#pragma once
// The gallery's pages: one per class of the class library that has something to show. A
// page builds a window that shows its class at work and owns whatever the window needs.
// Later parts of the library add their pages to the table in Gallery.cpp.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace gallery {

class Page {
 public:
  virtual ~Page() = default;
  // The window to show or photograph; owned by the page.
  virtual QWidget* window() = 0;
};

struct PageEntry {
  const char* className;
  std::unique_ptr<Page> (*make)();
};

const std::vector<PageEntry>& pages();
// Null when no page shows that class.
std::unique_ptr<Page> makePage(const std::string& className);

std::unique_ptr<Page> makeSizeGripperPage();
std::unique_ptr<Page> makeButtonOwnerDrawPage();
std::unique_ptr<Page> makeComboBoxMultiPage();
std::unique_ptr<Page> makeComboBoxGraphicPage();
std::unique_ptr<Page> makeSubclassWndPage();
std::unique_ptr<Page> makeWinThreadPage();
std::unique_ptr<Page> makeDialogCVPage();
std::unique_ptr<Page> makeDialogMetricsPage();
std::unique_ptr<Page> makeDlgToolBarPage();
std::unique_ptr<Page> makeEditFloatingPage();
std::unique_ptr<Page> makeEditLatitudePage();
std::unique_ptr<Page> makeHeaderCtrlSortPage();
std::unique_ptr<Page> makeListViewPage();
std::unique_ptr<Page> makePictureListPage();
std::unique_ptr<Page> makeShortcutCtrlPage();
std::unique_ptr<Page> makeTreeViewPage();
std::unique_ptr<Page> makeDriveViewPage();
std::unique_ptr<Page> makeFormViewPage();
std::unique_ptr<Page> makeFormViewCVPage();
std::unique_ptr<Page> makeMessageBoxPage();
std::unique_ptr<Page> makeMapViewPage();
std::unique_ptr<Page> makeTreeViewFoldersPage();
std::unique_ptr<Page> makeComboBoxFolderPage();
std::unique_ptr<Page> makeFolderContentViewPage();
std::unique_ptr<Page> makeSplitterViewPage();
std::unique_ptr<Page> makeSplitterViewCollapsedPage();
std::unique_ptr<Page> makeSelectFilenameDlgPage();
std::unique_ptr<Page> makeDialogBrowsePage();

}  // namespace gallery
