#pragma once
// CNvxDialog: the base of every dialog of the library and of the programs using it: a
// framework dialog made from a template of a module the caller names, joined with the
// dialog mix-in (CNvxDialogExtensions).
// - DoModal(module) runs the dialog modally (-1 when the module lacks the template);
//   Create(module, ...) makes it modeless; OK and Cancel of a modeless dialog destroy its
//   window, and with AutoDelete (the default) the object is deleted afterwards (once
//   control has returned to the event loop: a button of the dialog may still be in its
//   click). The framework's DoModal() and Create(id, parent) are hidden.
// - WM_NVX_POST_INITDIALOG, posted at the end of OnInitDialog, runs OnPostInitDialog
//   once the dialog is shown.
// - WM_COMMAND codes 1 and 5 from combo boxes and code 1 from list boxes reach
//   OnComboBoxSelChange, OnComboBoxEditChange and OnListBoxSelChange.
// - EnableOkButton sets IDOK and ID_APPLY_NOW by OnEnableOkButton(TRUE) (the child
//   dialog's and the form views' verdicts); an embedded dialog asks its parent instead.
// - Context help: F1 (WM_HELP) shows the help id + 0x20000 (HELP_CONTEXT) through the
//   library's help app; after a click on the caption's help button or with Shift, a
//   control's context id as a popup. Embedded dialogs pass help up.
// - Timer 1 (a clock timer) and every move of the dialog hide the mix-in's tooltip.
// - With UseInheritedAccelerators, the shortcuts of the application's main frame work
//   inside the dialog.

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"
#include "Nvx/Dll/dialogs/NvxDialogParts.h"
#include "Nvx/Dll/dialogs/NvxTemplateDialog.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QPointer>

#include <cstdint>

class QEventLoop;

// WM_HELP and its record (the fields the dialog reads).
enum : UINT { WM_HELP = 0x0053 };
enum : int { HELPINFO_WINDOW = 1, HELPINFO_MENUITEM = 2 };
enum : UINT { HELP_CONTEXT = 0x0001, HELP_CONTEXTPOPUP = 0x0008 };
enum : DWORD { HID_BASE_RESOURCE = 0x00020000 };
enum : int { HTHELP = 21 };
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = HELPINFO_WINDOW;
  int iCtrlId = 0;
  HWND hItemHandle = nullptr;
  std::uintptr_t dwContextId = 0;
  POINT MousePos{};
};

class NVX_API CNvxDialog : public CNvxTemplateDialog,
                           public CObject,
                           public CNvxDialogExtensions,
                           public INvxDialogHost {
  DECLARE_DYNCREATE(CNvxDialog)

 public:
  CNvxDialog();
  CNvxDialog(UINT templateId, QWidget* parent);
  CNvxDialog(const CString& templateName, QWidget* parent);
  ~CNvxDialog() override;
  CNvxDialog(const CNvxDialog&) = delete;
  CNvxDialog& operator=(const CNvxDialog&) = delete;

  virtual operator CNvxDialogExtensions*() { return this; }
  // The modal run from the module's template: the value given to EndDialog, -1 when the
  // module lacks the template or creation fails.
  virtual int DoModal(HINSTANCE module);
  virtual BOOL Create(HINSTANCE module, UINT templateId, QWidget* parent);
  virtual BOOL Create(HINSTANCE module, const char* templateName, QWidget* parent);
  // The template given to the constructor; -1 without one.
  virtual BOOL Create(HINSTANCE module, QWidget* parent);
  virtual void OnPostInitDialog() {}
  virtual BOOL OnEnableOkButton(BOOL quiet);
  virtual void OnComboBoxSelChange(UINT controlId) {}
  virtual void OnComboBoxEditChange(UINT controlId) {}
  virtual void OnListBoxSelChange(UINT controlId) {}

  BOOL EnableOkButton() override;
  void SetHelpStateFromChild(BOOL helpState) override { m_bHelpState = helpState; }

  BOOL AutoDelete() const { return m_bAutoDelete; }
  void AutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }
  BOOL Modeless() const { return m_bModeless; }
  BOOL UseInheritedAccelerators() const { return m_bUseInheritedAccelerators; }
  void UseInheritedAccelerators(BOOL use) { m_bUseInheritedAccelerators = use; }
  BOOL InitDialogDone() const { return m_bInitDialogDone; }
  BOOL HelpState() const { return m_bHelpState; }
  DWORD GetHelpID() const { return m_nIDHelp; }
  void SetHelpID(DWORD helpId) { m_nIDHelp = helpId; }

 protected:
  // The template a later DoModal or Create uses (derived dialogs that take a template id
  // at run time).
  void SetTemplateId(UINT templateId) { m_nTemplateId = templateId; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void done(int result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void moveEvent(QMoveEvent* event) override;
  // Keys the dialog's controls leave: the main frame's shortcuts first when inherited.
  void keyPressEvent(QKeyEvent* event) override;
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnHelpInfo(const HELPINFO* info);
  virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
  virtual void OnTimer(WPARAM id);
  virtual void OnDestroy();

  BOOL m_bInitDialogDone = FALSE;
  BOOL m_bModeless = FALSE;
  BOOL m_bAutoDelete = TRUE;
  BOOL m_bUseInheritedAccelerators = FALSE;
  BOOL m_bHelpState = FALSE;
  DWORD m_nIDHelp = 0;

 private:
  int DoModal() override { return -1; }
  BOOL CreateModeless(HINSTANCE module, QWidget* parent);
  BOOL TranslateInheritedAccelerator(const QKeyEvent& key);

  UINT m_nTemplateId = 0;
  CString m_strTemplateName;
  QPointer<QWidget> m_pAccelInherited;
  QEventLoop* m_pModalLoop = nullptr;
  BOOL m_bEnded = FALSE;
};
