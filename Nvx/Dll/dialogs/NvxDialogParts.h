#pragma once
// What the dialog mix-in asks of the windows around a dialog, each as a small interface
// the classes concerned carry: the dialog or page that holds an embedded dialog
// (CNvxDialog, the library's property page), and a form view inside a dialog (the
// library's form views, which implement it once they exist).

#include "Nvx/Dll/NvxResource.h"

class CNvxInputControlContainer;
class QWidget;

// A dialog or page that embedded dialogs pass their OK and help requests up to.
class NVX_API INvxDialogHost {
 public:
  // Re-evaluates the host's OK button; the verdict.
  virtual BOOL EnableOkButton() = 0;
  // A click on the caption's help button (TRUE) or elsewhere (FALSE) in an embedded dialog.
  virtual void SetHelpStateFromChild(BOOL helpState) = 0;

 protected:
  ~INvxDialogHost() = default;
};

// A form view inside a dialog or page.
class NVX_API INvxDialogFormView {
 public:
  // The view's verdict on the OK button of the dialog around it.
  virtual BOOL OnEnableOkButton(BOOL quiet) = 0;
  // The view's input-control container (a validating form view), null for none.
  virtual CNvxInputControlContainer* GetFormViewContainer() { return nullptr; }

 protected:
  ~INvxDialogFormView() = default;
};

// The dialog host behind a window, null when the window is none.
NVX_API INvxDialogHost* NvxDialogHostOf(QWidget* window);
// The form view behind a window, null when the window is none.
NVX_API INvxDialogFormView* NvxDialogFormViewOf(QWidget* window);

// The change hook a control's notification asks for, by the control's window class
// (compared exactly): a combo box's selection change (code 1) or edit change (code 5), a
// list box's selection change (code 1); None for other controls and codes.
enum class NvxChangeHook { None, ComboBoxSelChange, ComboBoxEditChange, ListBoxSelChange };
NVX_API NvxChangeHook NvxChangeHookOf(WORD code, HWND control);
