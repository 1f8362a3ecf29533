#pragma once
// CNvxPropSheet: the library's property sheet on the framework sheet.
// - OK, Cancel and Apply can be removed (asked before the run; the remaining buttons move
//   into the freed places) or renamed (after initialisation).
// - OK enabling: every shown library page with a window is asked (OnEnableOkButton);
//   the verdict enables OK and, through the first page's changed flag, Apply; in a wizard
//   whose Finish follows OK, the Finish button.
// - HandleApplyButton (the default): Apply runs OnApplyButtonClicked, then OnApply of the
//   active page, then of the others, and nothing of the framework's apply. With OK
//   removed and Apply kept, Enter (OK) applies and the sheet stays open.
// - HidePage takes a page's tab away and puts it back at its place (pages keep their
//   index); every page window is made once while the sheet initialises.
// - Wizard mode: Back, Next and Finish instead of OK, Cancel and Apply.
// - The dialog document is handed to every library page (also to pages added later); the
//   sheet can carry a dialog toolbar (CNvxDlgToolBar) beside its buttons.
// - The caption's context-help button is there unless removed before the run; a click on
//   it (WM_NCLBUTTONDOWN with HTHELP) makes the next help request of a page a popup of the
//   control's context id.

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxPtrSmart.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Wnd.h"

class CNvxDlgToolBar;
class CNvxPropPage;
class QPushButton;

// Wizard button flags.
enum : DWORD { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };

class NVX_API CNvxPropSheet : public CPropertySheet {
 public:
  explicit CNvxPropSheet(const CString& caption = CString(), QWidget* parent = nullptr, int selectPage = 0);
  ~CNvxPropSheet() override;
  CNvxPropSheet(const CNvxPropSheet&) = delete;
  CNvxPropSheet& operator=(const CNvxPropSheet&) = delete;

  virtual void AddPage(CPropertyPage* page);
  // FALSE in wizard mode, before initialisation, for an unknown page or one that is not
  // hidden when shown; TRUE for a page already hidden, and after the change.
  virtual BOOL HidePage(UINT page, BOOL hide);
  virtual void OnPostInitDialog() {}
  virtual BOOL OnEnableOkButton(BOOL quiet);
  virtual void OnApplyButtonClicked() {}
  virtual void OnOkButtonClicked() {}
  virtual CNvxPtrSmart<CNvxDocument> GetDialogDocument() const { return m_pDialogDocument; }
  // Nothing for the document already set; otherwise the old one is unset first.
  virtual void SetDialogDocument(const CNvxPtrSmart<CNvxDocument>& document);
  virtual void UnsetDialogDocument();
  // Enables the toolbar and makes it from the module's toolbar resource; FALSE when it
  // cannot be made.
  virtual BOOL CreateToolbar(HINSTANCE module, UINT bitmapId, UINT controlId, DWORD style = 0);
  // Pass the document to (take it from) every library page.
  virtual void OnSetDialogDocument();
  virtual void OnUnsetDialogDocument();
  // A control id no child window of the sheet uses.
  virtual UINT GetNextFreeDlgItemID();

  void RemoveOKButton(BOOL remove);
  void RemoveCancelButton(BOOL remove);
  void RemoveApplyButton(BOOL remove);
  // Also in wizard mode; only before the run.
  void RemoveContextHelpButton(BOOL remove);
  BOOL HasContextHelpButton() const { return !m_bRemoveContextHelp; }
  void RenameOKButton(const CString& text);
  void RenameCancelButton(const CString& text);
  void RenameApplyButton(const CString& text);
  void HandleApplyButton(BOOL handle) { m_bHandleApply = handle && !m_bRemoveApply; }
  BOOL HandleApplyButton() const { return m_bHandleApply && !m_bRemoveApply; }
  BOOL EnableOkButton();

  void SetWizardMode();
  BOOL IsWizardMode() const { return m_bWizard; }
  void SetWizardButtons(DWORD flags);
  QPushButton* WizardButton(UINT id) const;

  BOOL Modeless() const { return m_bModeless; }
  BOOL Initialized() const { return m_bInitialized; }
  void HelpState(BOOL state) { m_bHelpState = state; }
  BOOL HelpState() const { return m_bHelpState; }
  CWnd* SheetWnd() { return &m_wndSheet; }
  // Makes the toolbar object (TRUE) when there is none, or deletes it (FALSE).
  void EnableToolbar(BOOL enable);
  BOOL IsToolbarEnabled() const { return m_pToolbar != nullptr; }
  CNvxDlgToolBar* GetToolbar() const { return m_pToolbar; }
  QPushButton* CancelButton() const;

  int DoModal() override;
  void accept() override;

 protected:
  // The sheet's window object: carries the posted post-initialisation to the sheet.
  class CSheetWnd : public CWnd {
   public:
    explicit CSheetWnd(CNvxPropSheet* sheet) : m_pSheet(sheet) {}

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxPropSheet* m_pSheet;
  };

  int OnCreate() override;
  bool OnInitDialog() override;
  // A press in the caption: on its help button (HTHELP) the help state is set, else cleared.
  virtual void OnNcLButtonDown(UINT hitTest);
  void ApplyContextHelpButton();
  void keyPressEvent(QKeyEvent* event) override;
  // Once initialised, a move of the sheet hides the tooltips of the library pages.
  void moveEvent(QMoveEvent* event) override;
  virtual void OnApplyClicked();
  // The removals asked for, carried out once the buttons have their places.
  void RemoveButtons();
  CNvxPropPage* LibraryPage(int index) const;
  // The page that Next (step 1) or Back (-1) goes to; -1 for none.
  int WizardStep(int step) const;
  virtual void OnWizardNext();

  BOOL m_bInitialized = FALSE;
  BOOL m_bModeless = FALSE;
  BOOL m_bWizard = FALSE;
  BOOL m_bWizardBack = TRUE;
  BOOL m_bWizardNext = TRUE;
  BOOL m_bWizardFinishByOk = FALSE;
  BOOL m_bRemoveApply = FALSE;
  BOOL m_bRemoveCancel = FALSE;
  BOOL m_bRemoveOK = FALSE;
  BOOL m_bHandleApply = TRUE;
  BOOL m_bRemoveContextHelp = FALSE;
  BOOL m_bHelpState = FALSE;
  CNvxPtrSmart<CNvxDocument> m_pDialogDocument;
  CNvxDlgToolBar* m_pToolbar = nullptr;
  CSheetWnd m_wndSheet;
  QPushButton* m_pBack = nullptr;
  QPushButton* m_pNext = nullptr;
  QPushButton* m_pFinish = nullptr;
};
