#pragma once
// The arithmetic both of the library's sheets use to narrow themselves to their pages: the
// widest page's creation width is the target; when the page in front is wider, it, the tab
// control (target + 8) and the sheet (target + 30) take the target width, and Cancel and
// OK move left by the shrink less the Help button's width less 6.

#include <vector>

class CPropertySheetEx;
class QSize;

namespace kdr {

struct FitPageLayout {
  bool shrink = false;
  int pageWidth = 0;
  int tabWidth = 0;
  int sheetWidth = 0;
  int buttonShift = 0;
};

FitPageLayout fitPageLayout(const std::vector<int>& createdWidths, int activeWidth, int helpButtonWidth);
// Narrows sheet as above from its pages' creation sizes (invalid sizes left out) and hides
// its Help button.
void fitSheetToPages(CPropertySheetEx& sheet, const std::vector<QSize>& createdSizes);

}  // namespace kdr
