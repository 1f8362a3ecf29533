#pragma once
// CNvxMessageBoxMngmtDialog: "Messagebox Management" (template 26240), where the user sees
// every registered extended message box and chooses, per box, whether it is shown again.
// The dialog edits a copy of the process-wide table (the explorer CNvxMessageBoxMngmtView
// in place of the frame 26501): OK puts the copy back and writes "DoNotPromptInFuture" and
// "defaultvalue" of every box to the library profile; Cancel drops it.

#include "Nvx/Dll/NvxMessageBoxTable.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtView.h"

#include <QPointer>

class CNvxMessageBoxMngmtMsgsView;

class NVX_API CNvxMessageBoxMngmtDialog : public CNvxDialog {
  DECLARE_DYNCREATE(CNvxMessageBoxMngmtDialog)

 public:
  enum : UINT { IDD = 26240, IDC_VIEW = 26501 };

  CNvxMessageBoxMngmtDialog();
  CNvxMessageBoxMngmtDialog(const CNvxMessageBoxMngmtDialog&) = delete;
  CNvxMessageBoxMngmtDialog& operator=(const CNvxMessageBoxMngmtDialog&) = delete;
  ~CNvxMessageBoxMngmtDialog() override;

  // With bOnlyHeld only the boxes suppressed when the dialog opens are listed.
  int DoModal(BOOL bOnlyHeld);
  // Makes the dialog modeless from the library's template (for pictures of it).
  BOOL CreateModeless(BOOL bOnlyHeld, QWidget* parent = nullptr);

  // The copy the dialog edits.
  const CNvxMessageBoxSettingsLookupTable& GetWorkingTable() const { return m_table; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CNvxMessageBoxMngmtView* GetMngmtView() const { return m_pView; }
  CNvxMessageBoxMngmtMsgsView* GetMsgsView() const;

  BOOL m_bOnlyHeld = FALSE;
  QPointer<CNvxMessageBoxMngmtView> m_pView;
  CNvxMessageBoxSettingsLookupTable m_table;
};
