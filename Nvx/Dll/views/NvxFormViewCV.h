#pragma once
// CNvxFormViewCV: a validating form view, a CNvxFormView that is also an input-control
// container over the form's window.
// - From the post-initial update on every input control of the form is hooked, the empty
//   state is computed and the form's OK and Apply follow it (in a library dialog the
//   dialog decides, asking the form).
// - While a field that must not be empty is empty, OK stays disabled; a click on the
//   disabled OK or Apply shows why: the current control's own text, or "Field must not
//   be empty" under the first empty field, which takes the focus.
// - Validation texts show in the view's tool tip at the lower-left corner of the field
//   for 3000 ms (timer 1 hides them).
// - Empty-state changes go on to the parent window; inside a CNvxDialogCV the form shares
//   the dialog's active container.

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/views/NvxFormView.h"

class CNvxDialogCV;

class NVX_API CNvxFormViewCV : public CNvxFormView, public CNvxInputControlContainer {
  DECLARE_DYNAMIC(CNvxFormViewCV)

 public:
  CNvxFormViewCV(HINSTANCE hInstance, UINT nIDTemplate, QWidget* parent = nullptr);
  ~CNvxFormViewCV() override;
  CNvxFormViewCV(const CNvxFormViewCV&) = delete;
  CNvxFormViewCV& operator=(const CNvxFormViewCV&) = delete;

  static constexpr UINT kValidationTextMs = 3000;

  void OnInitialUpdate() override;
  // TRUE without empty mandatory fields; otherwise FALSE, and unless bCheckOnly the first
  // empty field is shown with "Field must not be empty" and takes the focus.
  BOOL OnEnableOkButton(BOOL bCheckOnly) override;
  CNvxInputControlContainer* GetFormViewContainer() override { return this; }

  void OnDlgCtrlEmptyChanged(UINT nID, int bEmpty) override;
  void OnShowValidationText(HWND hCtrl, UINT nID, unsigned long dwCode, CString* pText) override;
  void OnHideValidationText() override;
  void OnEmptyFieldsChanged(int bHasEmptyFields) override;
  CNvxInputControlContainer* GetActiveContainer() override;
  void SetActiveContainer(CNvxInputControlContainer* pContainer) override;

 protected:
  void OnPostInitialUpdate() override;
  virtual void OnDisabledOkButtonClicked(UINT nID);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL m_bHookAllDlgCtrls = TRUE;

 private:
  // The validating dialog the form lies in directly; null otherwise.
  CNvxDialogCV* ParentDialogCV() const;
  // The text at the lower-left corner of window for 3000 ms (over its upper-left corner
  // when below it the text would lie over OK or Apply).
  void ShowTextAt(HWND window, const CString& text);

  // The container's object for the form's window.
  CWnd m_wndForm;
};
