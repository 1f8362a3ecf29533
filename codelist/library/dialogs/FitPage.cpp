/*
 * Works out in fitPageLayout, from plain numbers, how far a sheet can narrow, and applies the
 * sheet width in fitSheetToPages.
 */
#include "codelist/library/dialogs/FitPage.h"

#include "maker/uxk002/PropertySheetEx.h"

#include <QPushButton>
#include <QSize>

#include <algorithm>

namespace kdr {

FitPageLayout fitPageLayout(const std::vector<int>& createdWidths, int activeWidth, int helpButtonWidth) {
  FitPageLayout layout;
  int width = 0;
  for (int created : createdWidths) width = std::max(width, created);
  if (activeWidth <= width) return layout;
  // With pages created 300 and 340 wide, an active page of 400 and a Help button of 40, the shrink
  // is 60: page 340, tab 348, sheet 370, and a button shift of 60 - 40 - 6 = 14.
  const int shrink = activeWidth - width;
  layout.shrink = true;
  layout.pageWidth = width;
  layout.tabWidth = width + 8;
  layout.sheetWidth = width + 30;
  layout.buttonShift = shrink - helpButtonWidth - 6;
  return layout;
}

void fitSheetToPages(CPropertySheetEx& sheet, const std::vector<QSize>& createdSizes) {
  std::vector<int> widths;
  for (const QSize& size : createdSizes)
    if (size.isValid()) widths.push_back(size.width());
  platform::ui::PropertyPage* active = sheet.GetActivePage();
  QPushButton* help = sheet.HelpButton();
  const FitPageLayout layout = fitPageLayout(widths, active ? active->width() : 0, help ? help->width() : 0);
  if (help) help->hide();
  if (layout.shrink) sheet.resize(layout.sheetWidth, sheet.height());
}

}  // namespace kdr
