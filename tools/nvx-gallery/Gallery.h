#pragma once
// The gallery's pages: one per class of the class library that has something to show. A
// page builds a window that shows its class at work and owns whatever the window needs.
// Later parts of the library add their pages to the table in Gallery.cpp.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

class Page {
 public:
  virtual ~Page() = default;
  // The window to show, live; owned by the page.
  virtual QWidget* window() = 0;
  // The page's photograph: its window, and what a page draws beside it (a tooltip, a window
  // of its own, where it stands on the screen).
  virtual QPixmap picture() { return window()->grab(); }
  // Runs show (which shows the window, photographs it when asked and returns): pages whose
  // window runs a modal loop of its own call it from inside that loop, then end the loop when
  // show says so (a photograph taken); otherwise the window stays until the user closes it.
  virtual void whileShown(const std::function<bool()>& show) { show(); }
};

struct PageEntry {
  const char* className;
  std::unique_ptr<Page> (*make)();
};

const std::vector<PageEntry>& pages();
// Null when no page shows that class.
std::unique_ptr<Page> makePage(const std::string& className);
// Takes "--rows N" out of the arguments (the new argc); requestedRows() answers N, or
// fallback when the option was not given or not a positive number.
int takeRowsOption(int argc, char** argv);
int requestedRows(int fallback);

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
std::unique_ptr<Page> makeListViewIconsPage();
std::unique_ptr<Page> makeReportViewPage();
std::unique_ptr<Page> makeListViewFindPage();
std::unique_ptr<Page> makeReportViewColumnsPage();
std::unique_ptr<Page> makePictureListPage();
std::unique_ptr<Page> makeShortcutCtrlPage();
std::unique_ptr<Page> makeTreeViewPage();
std::unique_ptr<Page> makeDriveViewPage();
std::unique_ptr<Page> makeFormViewPage();
std::unique_ptr<Page> makeFormViewCVPage();
std::unique_ptr<Page> makeMessageBoxPage();
std::unique_ptr<Page> makeMessageBoxMngmtPage();
std::unique_ptr<Page> makeMapViewPage();
std::unique_ptr<Page> makeTreeViewFoldersPage();
std::unique_ptr<Page> makeComboBoxFolderPage();
std::unique_ptr<Page> makeFolderContentViewPage();
std::unique_ptr<Page> makeSplitterViewPage();
std::unique_ptr<Page> makeSplitterViewCollapsedPage();
std::unique_ptr<Page> makeExplorerViewPage();
std::unique_ptr<Page> makeExplorerViewCollapsedPage();
std::unique_ptr<Page> makeDialogAboutPage();
std::unique_ptr<Page> makeDialogCustomFilePage();
std::unique_ptr<Page> makeDialogProgressPage();
std::unique_ptr<Page> makeSelectFilenameDlgPage();
std::unique_ptr<Page> makeDialogBrowsePage();
std::unique_ptr<Page> makeTabCtrlPage();
std::unique_ptr<Page> makePickersPage();
std::unique_ptr<Page> makeUnitCombosPage();
std::unique_ptr<Page> makeDibPage();
std::unique_ptr<Page> makeSplashPage();
std::unique_ptr<Page> makeToolTipPage();
std::unique_ptr<Page> makeMenuSliderPage();

}  // namespace gallery
