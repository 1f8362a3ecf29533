#pragma once
// CPropertySheetEx: the framework property sheet with OK and Cancel only once
// RemoveApplyButton(true) was called, pages that can be hidden and shown again at their
// place, and FitPage for sheets that size themselves to their pages.
//
// In wizard mode (SetWizardMode before DoModal) the tabs, OK and Apply give way to Back,
// Next and Finish, which SetWizardButtons enables. Back and Next ask the page in front
// (CPropertyPageEx::OnWizardBack / OnWizardNext: -1 stays, 0 goes to the neighbouring
// shown page, any other value to the page with that template id); Finish asks
// OnWizardFinish and ends the sheet with ID_WIZFINISH. Enter presses Finish when it is
// enabled, else Next when it is.

#include "maker/uxk002/UavClient.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/PropertySheet.h"

class QPushButton;

class CPropertySheetEx : public platform::ui::PropertySheet, public CUavClient {
  Q_OBJECT

 public:
  enum : unsigned { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };
  enum : int { ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025 };

  CPropertySheetEx() : PropertySheet(QString(), nullptr, 0) {}
  CPropertySheetEx(const QString& caption, QWidget* parent, int selectPage = 0)
      : PropertySheet(caption, parent, selectPage) {}
  CPropertySheetEx(unsigned captionId, QWidget* parent, int selectPage = 0)
      : PropertySheet(captionId, parent, selectPage) {}

  void RemoveApplyButton(bool remove = true) { SetApplyButtonShown(!remove); }
  void HidePage(int index, bool hide = true) { SetPageHidden(index, hide); }
  void HidePage(platform::ui::PropertyPage* page, bool hide = true) { SetPageHidden(GetPageIndex(page), hide); }

  void SetWizardMode();
  bool IsWizardMode() const { return back_ != nullptr; }
  // PSWIZB_* flags: Back and Next enabled as named; Finish takes Next's place when
  // PSWIZB_FINISH (enabled) or PSWIZB_DISABLEDFINISH (greyed) is given.
  void SetWizardButtons(unsigned flags);

  void accept() override;

 protected:
  // Sizes the sheet to its pages; the layout already does, derived sheets may narrow it.
  virtual void FitPage();

 private:
  void wizardBack();
  void wizardNext();
  void wizardFinish();
  // Moves to the page a wizard handler answered (0: the neighbour in direction step).
  void moveTo(int answer, int step);

  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
};
