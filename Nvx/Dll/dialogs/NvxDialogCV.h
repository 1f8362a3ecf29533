#pragma once
// CNvxDialogCV: a dialog whose fields are validated input controls: a CNvxDialog that is
// also a CNvxInputControlContainer (the container watches the dialog's window).
// - After initialisation every input control is hooked (m_bHookAllDlgCtrls), the empty
//   state is computed and OK and Apply are enabled or disabled by it.
// - While a field that must not be empty is empty, OK and Apply stay disabled; a click on
//   the disabled button shows why (the current control's own text, or "Field must not be
//   empty" at the first empty field) and moves the focus there.
// - Validation texts show in the mix-in's tooltip at the lower-left corner of the field
//   for 3000 ms (timer 1 hides them).
// - The checks reach the visible child dialog (a CNvxDialogCV) and validating form views.
// - An embedded validating dialog reports its empty-state changes to its parent and
//   shares the parent's active container.

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"

#include <functional>
#include <initializer_list>
#include <vector>

class NVX_API CNvxDialogCV : public CNvxDialog, public CNvxInputControlContainer {
  DECLARE_DYNCREATE(CNvxDialogCV)

 public:
  // Whether a tooltip's rectangle (screen) lies over OK, Cancel or Apply of one of hosts.
  static bool CoversConfirmButton(const CRect& shown, std::initializer_list<QWidget*> hosts);
  CNvxDialogCV();
  CNvxDialogCV(UINT templateId, QWidget* parent);
  CNvxDialogCV(const CString& templateName, QWidget* parent);
  ~CNvxDialogCV() override;
  CNvxDialogCV(const CNvxDialogCV&) = delete;
  CNvxDialogCV& operator=(const CNvxDialogCV&) = delete;

  static constexpr UINT kValidationTextMs = 3000;

  void OnPostInitDialog() override;
  BOOL OnEnableOkButton(BOOL quiet) override;
  virtual void OnDisabledOkButtonClicked(UINT buttonId);
  BOOL SwitchChildDialog(UINT number, BOOL byId = FALSE) override;

  int FocusIsBlocked() override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;
  CWnd* GetFirstEmptyDlgItem(unsigned long& errorId) override;
  void OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) override;
  int OnDlgItemGainFocus(HWND control) override;
  void OnShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) override;
  void OnHideValidationText() override;
  void OnEmptyFieldsChanged(int hasEmptyFields) override;
  CNvxInputControlContainer* GetActiveContainer() override;
  void SetActiveContainer(CNvxInputControlContainer* container) override;

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void OnLButtonDown(UINT flags, CPoint point);
  // The visible child dialog when it validates too; null otherwise.
  CNvxDialogCV* GetSafeCurrentChildNvxDialogCV() const;
  // The validating form views among the dialog's direct children, in window order.
  // The visible validating child dialog, then the validating form views.
  std::vector<CNvxInputControlContainer*> ChainedContainers() const;
  // The text at the lower-left corner of window for 3000 ms; over the window instead where
  // it would cover a button of the confirm row.
  void ShowTextAt(HWND window, const CString& text);
  // The same for a text naming a file as the user reads it (UTF-8).
  void ShowShownTextAt(HWND window, const std::string& utf8);

  BOOL m_bHookAllDlgCtrls = TRUE;
  BOOL m_bContainerHooked = FALSE;

 private:
  // The dialog's validating parent when it is embedded in one; null otherwise.
  CNvxDialogCV* ParentDialogCV() const;
  // Shows a validation text by show(vertical anchor, point): below window, or over it where
  // below it would cover a confirm button.
  void ShowBeside(HWND window, const std::function<void(int vertical, QPoint at)>& show);
};

// "Field must not be empty", from the library's own strings.
NVX_API CString NvxFieldMustNotBeEmptyText();

// The containers a validating dialog or page asks after its own: the visible validating
// child dialog (may be null), then the validating form views among window's children.
NVX_API std::vector<CNvxInputControlContainer*> NvxChainedContainers(CNvxDialogCV* child, QWidget* window);
// The checks over such containers, in their order: the first invalid (empty) control,
// whether one blocks the focus, whether all let a control gain the focus.
NVX_API CWnd* NvxChainValidate(const std::vector<CNvxInputControlContainer*>& chain, int mode, int command,
                               unsigned long& errorId, CString& message);
NVX_API CWnd* NvxChainFirstEmpty(const std::vector<CNvxInputControlContainer*>& chain, unsigned long& errorId);
NVX_API int NvxChainFocusBlocked(const std::vector<CNvxInputControlContainer*>& chain);
NVX_API int NvxChainGainFocus(const std::vector<CNvxInputControlContainer*>& chain, HWND control);
