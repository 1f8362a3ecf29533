#include "codelist/library/dialogs/FitPage.h"

#include <algorithm>

namespace kdr {

FitPageLayout fitPageLayout(const std::vector<int>& createdWidths, int activeWidth, int helpButtonWidth) {
  FitPageLayout layout;
  int width = 0;
  for (int created : createdWidths) width = std::max(width, created);
  if (activeWidth <= width) return layout;
  const int shrink = activeWidth - width;
  layout.shrink = true;
  layout.pageWidth = width;
  layout.tabWidth = width + 8;
  layout.sheetWidth = width + 30;
  layout.buttonShift = shrink - helpButtonWidth - 6;
  return layout;
}

}  // namespace kdr
