#pragma once
// What the dialog mix-in asks of the windows around a dialog, each as a small interface
// the classes concerned carry: the dialog or page that holds an embedded dialog
// (CNvxDialog, the library's property page), and a form view inside a dialog (the
// library's form views, which implement it once they exist).

#include "Nvx/Dll/NvxResource.h"

#include <string>
#include <vector>

class CNvxInputControlContainer;
class QKeyEvent;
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

// The verdicts of the form views among window's direct children, in z-order: the first
// FALSE, TRUE when all agree or there is none.
NVX_API BOOL NvxFormViewsEnableOk(QWidget* window, BOOL quiet);
// The input-control containers of the validating form views among window's direct
// children, in z-order.
NVX_API std::vector<CNvxInputControlContainer*> NvxFormViewContainersOf(QWidget* window);
// The window class a control notifying its dialog has ("ComboBox", "ListBox", else the
// widget's own class name); empty for no window.
NVX_API std::string NvxControlClassName(HWND control);
// The change notification a WM_COMMAND from a control brings a dialog or page: codes 1
// and 5 of a combo box, code 1 of a list box; None for everything else.
enum class NvxChangeNotification { None, ComboSelection, ComboEdit, ListSelection };
NVX_API NvxChangeNotification NvxChangeNotificationOf(WPARAM wParam, LPARAM lParam);
// Triggers the enabled action of mainWindow (the program's main frame) whose shortcut is
// the key; FALSE when none has it or there is no main window.
NVX_API BOOL NvxTranslateInheritedAccelerator(QWidget* mainWindow, const QKeyEvent& key);
