#pragma once
// CPropertySheetEx: the framework property sheet with OK and Cancel only once
// RemoveApplyButton(true) was called, pages that can be hidden and shown again at their
// place, and FitPage for sheets that size themselves to their pages.

#include "maker/uxk002/UavClient.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/PropertySheet.h"


class CPropertySheetEx : public platform::ui::PropertySheet, public CUavClient {
  Q_OBJECT

 public:
  CPropertySheetEx() : PropertySheet(QString(), nullptr, 0) {}
  CPropertySheetEx(const QString& caption, QWidget* parent, int selectPage = 0)
      : PropertySheet(caption, parent, selectPage) {}
  CPropertySheetEx(unsigned captionId, QWidget* parent, int selectPage = 0)
      : PropertySheet(captionId, parent, selectPage) {}

  void RemoveApplyButton(bool remove = true) { SetApplyButtonShown(!remove); }
  void HidePage(int index, bool hide = true) { SetPageHidden(index, hide); }
  void HidePage(platform::ui::PropertyPage* page, bool hide = true) { SetPageHidden(GetPageIndex(page), hide); }

 protected:
  // Sizes the sheet to its pages; the layout already does, derived sheets may narrow it.
  virtual void FitPage();
};
