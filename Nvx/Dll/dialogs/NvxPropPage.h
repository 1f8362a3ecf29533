#pragma once
// CNvxPropPage: the base of the library's property pages, a framework page joined with
// the dialog mix-in (CNvxDialogExtensions).
// - m_bActive follows activation; leaving the page hides the mix-in's tooltip.
// - OnEnableOkButton is the page's verdict on OK (the visible child dialog's); a page
//   asks its sheet to decide again with EnableOkButton (TRUE outside a library sheet).
// - OnApply applies only while the sheet's OK verdict is TRUE (a library sheet).
// - F1 asks the help app for the page's help id + 0x20000 (HELP_CONTEXT); after the
//   caption's help button or with Shift, a control's context id as a popup.
// - OnPostInitDialog runs once the sheet has finished making and showing the page.
// - WM_COMMAND codes 1 and 5 from combo boxes and code 1 from list boxes reach
//   OnComboBoxSelChange, OnComboBoxEditChange and OnListBoxSelChange.
// - The verdict on OK includes the form views on the page.
// - With UseInheritedAccelerators, the shortcuts of the application's main frame work on
//   the page.
//
// CNvxPropPageCV: the validating page, also a CNvxInputControlContainer on the page's
// window. It hooks the page's input controls, keeps the empty-fields state, refuses OK
// while a required field is empty and, asked to explain (quiet FALSE), brings itself to
// the front, focuses the field and shows "Field must not be empty" for 3000 ms. Empty
// changes are reported to a validating sheet, which keeps one state for all pages. Its
// checks ask its own controls, then the visible validating child dialog, then the
// validating form views on the page.

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"
#include "Nvx/Dll/dialogs/NvxDialogParts.h"
#include "platform/ui/PropertyPage.h"

#include <QPointer>

#include <vector>

class CNvxPropSheet;
class CNvxPropSheetCV;

class NVX_API CNvxPropPage : public CPropertyPage,
                             public CObject,
                             public CNvxDialogExtensions,
                             public INvxDialogHost {
  DECLARE_DYNCREATE(CNvxPropPage)

 public:
  explicit CNvxPropPage(UINT templateId = 0, UINT captionId = 0);
  ~CNvxPropPage() override;
  CNvxPropPage(const CNvxPropPage&) = delete;
  CNvxPropPage& operator=(const CNvxPropPage&) = delete;

  virtual operator CNvxDialogExtensions*() { return this; }
  virtual void OnPostInitDialog() {}
  virtual BOOL OnEnableOkButton(BOOL quiet);
  virtual void OnComboBoxSelChange(UINT) {}
  virtual void OnComboBoxEditChange(UINT) {}
  virtual void OnListBoxSelChange(UINT) {}

  BOOL IsActive();
  BOOL EnableOkButton() override;
  void SetHelpStateFromChild(BOOL helpState) override;
  BOOL Modeless() const;
  CNvxPropSheet* GetSafeParentNvxPropSheet() const;
  CPropertySheet* GetSafeParentPropertySheet() const { return Sheet(); }
  BOOL InitDialogDone() const { return m_bInitDialogDone; }
  BOOL UseInheritedAccelerators() const { return m_bUseInheritedAccelerators; }
  void UseInheritedAccelerators(BOOL use) { m_bUseInheritedAccelerators = use; }
  DWORD GetHelpID() const { return m_nIDHelp; }
  void SetHelpID(DWORD helpId) { m_nIDHelp = helpId; }
  // The window of the page's controls (a new one each time the sheet runs).
  CWnd* PageWnd() { return &m_wndPage; }

  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;

 protected:
  // The page's window object: carries the posted post-initialisation, F1, help requests
  // and timer 1 to the page.
  class CPageWnd : public CWnd {
   public:
    explicit CPageWnd(CNvxPropPage* page) : m_pPage(page) {}

    // The window's own handling of a message, without the page.
    LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam) { return CWnd::WindowProc(message, wParam, lParam); }

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxPropPage* m_pPage;
  };

  bool OnInitDialog() override;
  void OnDestroy() override;
  // The window's handling first (its result is returned), then the change notifications.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Keys the page's controls leave: the main frame's shortcuts first when inherited.
  void keyPressEvent(QKeyEvent* event) override;
  virtual BOOL OnHelpInfo(const HELPINFO* info);
  virtual void OnTimer(WPARAM id);

  BOOL m_bInitDialogDone = FALSE;
  BOOL m_bActive = FALSE;
  BOOL m_bUseInheritedAccelerators = FALSE;
  DWORD m_nIDHelp = 0;
  QPointer<QWidget> m_pAccelInherited;
  CPageWnd m_wndPage;
};

class NVX_API CNvxPropPageCV : public CNvxPropPage, public CNvxInputControlContainer {
  DECLARE_DYNCREATE(CNvxPropPageCV)

 public:
  explicit CNvxPropPageCV(UINT templateId = 0, UINT captionId = 0);
  ~CNvxPropPageCV() override;

  static constexpr UINT kValidationTextMs = 3000;

  void OnPostInitDialog() override;
  BOOL OnEnableOkButton(BOOL quiet) override;
  BOOL SwitchChildDialog(UINT number, BOOL byId = FALSE) override;
  CNvxPropSheetCV* GetSafeParentNvxPropSheetCV() const;
  // The visible child dialog when it is a validating one, else null.
  CNvxDialogCV* GetSafeCurrentChildNvxDialogCV() const;

  int FocusIsBlocked() override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;
  CWnd* GetFirstEmptyDlgItem(unsigned long& errorId) override;
  int OnDlgItemGainFocus(HWND control) override;

  void OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) override;
  void OnShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) override;
  void OnHideValidationText() override;
  void OnEmptyFieldsChanged(int hasEmptyFields) override;
  CNvxInputControlContainer* GetActiveContainer() override;
  void SetActiveContainer(CNvxInputControlContainer* container) override;
  // The text at the lower-left corner of window for 3000 ms.
  void ShowTextAt(HWND window, const CString& text);
  // Recomputes the empty-fields state from the page's controls.
  void RecomputeEmptyFields();

  BOOL m_bHookAllDlgCtrls = TRUE;

 protected:
  bool OnInitDialog() override;

  BOOL m_bContainerHooked = FALSE;

 private:
  // The visible validating child dialog, then the validating form views on the page.
  std::vector<CNvxInputControlContainer*> ChainedContainers() const;
};
