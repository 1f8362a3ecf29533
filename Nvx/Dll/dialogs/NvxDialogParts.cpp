/*
 * Finds the dialog-related interfaces behind plain widgets and puts simple questions to them. A
 * lookup tries the widget itself first, then the CWnd permanently mapped to its handle, so native
 * widgets and wrapped windows answer alike. The form-view functions run that lookup over the
 * direct child windows, while the notification functions turn a control's handle and message words
 * into a class name and a change kind.
 */
#include "Nvx/Dll/dialogs/NvxDialogParts.h"

#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

// The window itself, or the object tied to its handle.
template <class Part>
Part* partOf(QWidget* window) {
  if (!window) return nullptr;
  // The interfaces are not bases of QWidget, so this is a cross-cast that needs the runtime type
  // of the object.
  if (auto* part = dynamic_cast<Part*>(window)) return part;
  return dynamic_cast<Part*>(CWnd::FromHandlePermanent(platform::ui::windowHandle(window)));
}

}  // namespace

INvxDialogHost* NvxDialogHostOf(QWidget* window) { return partOf<INvxDialogHost>(window); }

INvxDialogFormView* NvxDialogFormViewOf(QWidget* window) { return partOf<INvxDialogFormView>(window); }

namespace {

// The child windows (not top-level ones) of window, in z-order.
std::vector<QWidget*> childWindowsOf(QWidget* window) {
  std::vector<QWidget*> windows;
  if (!window) return windows;
  for (QObject* object : window->children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow()) windows.push_back(child);
  return windows;
}

}  // namespace

BOOL NvxFormViewsEnableOk(QWidget* window, BOOL quiet) {
  // The first refusal ends the loop, so views later in the order are not asked at all.
  for (QWidget* child : childWindowsOf(window))
    if (INvxDialogFormView* view = NvxDialogFormViewOf(child); view && !view->OnEnableOkButton(quiet)) return FALSE;
  return TRUE;
}

std::vector<CNvxInputControlContainer*> NvxFormViewContainersOf(QWidget* window) {
  std::vector<CNvxInputControlContainer*> containers;
  for (QWidget* child : childWindowsOf(window))
    if (INvxDialogFormView* view = NvxDialogFormViewOf(child))
      if (CNvxInputControlContainer* container = view->GetFormViewContainer()) containers.push_back(container);
  return containers;
}

std::string NvxControlClassName(HWND control) {
  QWidget* widget = platform::ui::widgetFromHandle(control);
  if (!widget) return {};
  // The window classes of the controls a template names.
  if (widget->inherits("QComboBox")) return "ComboBox";
  if (widget->inherits("QListWidget") || widget->inherits("QListView")) return "ListBox";
  return widget->metaObject()->className();
}

NvxChangeNotification NvxChangeNotificationOf(WPARAM wParam, LPARAM lParam) {
  constexpr WORD kSelectionChange = 1;
  constexpr WORD kEditChange = 5;
  // The notification code is the high word: wParam 0x00050064 gives code 5 from control id 0x64.
  const WORD code = HIWORD(wParam);
  // A zero lParam means no control sent the command, as with menu items and accelerators.
  if ((code != kSelectionChange && code != kEditChange) || !lParam) return NvxChangeNotification::None;
  const std::string name = NvxControlClassName(reinterpret_cast<HWND>(lParam));
  if (name == "ComboBox")
    return code == kSelectionChange ? NvxChangeNotification::ComboSelection : NvxChangeNotification::ComboEdit;
  if (name == "ListBox" && code == kSelectionChange) return NvxChangeNotification::ListSelection;
  return NvxChangeNotification::None;
}

BOOL NvxTranslateInheritedAccelerator(QWidget* mainWindow, const QKeyEvent& key) {
  if (!mainWindow) return FALSE;
  const QKeySequence pressed(key.keyCombination());
  // The search covers nested descendants too, and the first enabled match ends it, so one key
  // press triggers a single action.
  for (QAction* action : mainWindow->findChildren<QAction*>())
    if (action->isEnabled() && action->shortcuts().contains(pressed)) {
      action->trigger();
      return TRUE;
    }
  return FALSE;
}
