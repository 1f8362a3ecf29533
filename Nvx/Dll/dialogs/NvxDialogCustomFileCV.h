#pragma once
// CNvxDialogCustomFileCV: the customised file dialog with field validation. Its name field
// is a validated text edit that must not be empty (at most 260 characters per allowed
// file); the input controls of the file dialog and of the visible child dialog (a
// CNvxDialogCV) are checked like those of a CNvxDialogCV: OK stays disabled while a required
// field is empty, a click on the disabled OK explains why, and an open dialog refuses more
// names than AllowMultiSelect allows ("Maximum number of selected files is %d").

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"

#include <memory>

class CNvxDialogCV;

class NVX_API CNvxDialogCustomFileCV : public CNvxDialogCustomFile, public CNvxInputControlContainer {
  DECLARE_DYNAMIC(CNvxDialogCustomFileCV)

 public:
  // The file dialog's name field.
  enum : UINT { IDC_FILE_NAME = 0x480 };
  static constexpr UINT kValidationTextMs = 3000;

  CNvxDialogCustomFileCV(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                         QWidget* parent = nullptr);
  ~CNvxDialogCustomFileCV() override;
  CNvxDialogCustomFileCV(const CNvxDialogCustomFileCV&) = delete;
  CNvxDialogCustomFileCV& operator=(const CNvxDialogCustomFileCV&) = delete;

  void AllowMultiSelect(int maximum) override;
  BOOL SwitchChildDialog(UINT number, BOOL byId = FALSE) override;
  int FocusIsBlocked() override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;
  CWnd* GetFirstEmptyDlgItem(unsigned long& errorId) override;
  int OnDlgItemGainFocus(HWND control) override;
  void OnShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) override;
  void OnHideValidationText() override;
  void OnEmptyFieldsChanged(int hasEmptyFields) override;
  virtual void OnDisabledOkButtonClicked(UINT buttonId);

  CNvxEditString& FileNameField() { return m_edit; }

 protected:
  BOOL OnInitDialogCustomFile() override;
  void OnPostInitDialog() override;
  BOOL OnEnableOkButton(BOOL quiet) override;
  BOOL CanAcceptOk() override;
  void OnEditChanged() override;

  BOOL m_bHookAllDlgCtrls = TRUE;
  BOOL m_bContainerHooked = FALSE;

 private:
  CNvxDialogCV* ValidatingChild() const;
  void ShowTextAt(HWND window, const CString& text);

  // The file dialog's window, watched by the container.
  CWnd m_fileDialogWnd;
  CNvxEditString m_edit;
  // Sees the press on the disabled OK before the container's own filter refuses it.
  std::unique_ptr<QObject> m_pDisabledOkWatch;
};
