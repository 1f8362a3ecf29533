#pragma once
// CNvxPropSheetCV: the validating property sheet, a CNvxPropSheet that is also a
// CNvxInputControlContainer on the sheet's window. Its validating pages (CNvxPropPageCV)
// form one validation scope: OK, Apply and Finish stay disabled while a required field is
// empty on any shown page with a window (hidden pages never count); OK, Apply, Next and
// Finish validate first (Next the active page only) and bring the page of an invalid
// field to the front; a click on the disabled OK, Apply or Finish explains why.
// Pages are searched in page order: the active page first, then the others by index.

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/dialogs/NvxPropSheet.h"

#include <vector>

class CNvxPropPageCV;

class NVX_API CNvxPropSheetCV : public CNvxPropSheet, public CNvxInputControlContainer {
 public:
  explicit CNvxPropSheetCV(const CString& caption = CString(), QWidget* parent = nullptr, int selectPage = 0);
  ~CNvxPropSheetCV() override;

  void AddPage(CPropertyPage* page) override;
  // The framework's removal, then the empty state is evaluated again.
  void RemovePage(int page);
  void RemovePage(CPropertyPage* page);
  BOOL HidePage(UINT page, BOOL hide) override;
  void OnPostInitDialog() override;
  BOOL OnEnableOkButton(BOOL quiet) override;
  virtual void OnDisabledOkButtonClicked(UINT id);

  int FocusIsBlocked() override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& page, CString& message) override;
  CWnd* GetFirstEmptyDlgItem(unsigned long& page) override;
  int OnDlgItemGainFocus(HWND control) override;
  void OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) override;
  void OnPrepareShowValidationText(HWND window, UINT id, unsigned long page, CString* message) override;
  void OnShowValidationText(HWND window, UINT id, unsigned long page, CString* message) override;
  void OnEmptyFieldsChanged(int hasEmptyFields) override;

  void accept() override;

 protected:
  bool OnInitDialog() override;
  void OnApplyClicked() override;
  void OnWizardNext() override;
  void mousePressEvent(QMouseEvent* event) override;
  // The validating pages with windows, shown, in page order (the active one first).
  std::vector<CNvxPropPageCV*> PagesInOrder() const;
  // Recomputes the sheet-wide empty state; EnableOkButton when it changed.
  void ReevaluateEmptyFields();
  static CNvxPropPageCV* PageOf(unsigned long value) { return reinterpret_cast<CNvxPropPageCV*>(value); }
};
