#include "Nvx/Dll/dialogs/NvxDialogParts.h"

#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

#include <string>

namespace {

// The window itself, or the object tied to its handle.
template <class Part>
Part* partOf(QWidget* window) {
  if (!window) return nullptr;
  if (auto* part = dynamic_cast<Part*>(window)) return part;
  return dynamic_cast<Part*>(CWnd::FromHandlePermanent(platform::ui::windowHandle(window)));
}

// The window classes of the controls a template names.
std::string windowClassOf(HWND window) {
  QWidget* widget = platform::ui::widgetFromHandle(window);
  if (!widget) return {};
  if (widget->inherits("QComboBox")) return "ComboBox";
  if (widget->inherits("QListWidget") || widget->inherits("QListView")) return "ListBox";
  return widget->metaObject()->className();
}

}  // namespace

NvxChangeHook NvxChangeHookOf(WORD code, HWND control) {
  constexpr WORD kSelectionChange = 1;
  constexpr WORD kEditChange = 5;
  if ((code != kSelectionChange && code != kEditChange) || !control) return NvxChangeHook::None;
  const std::string name = windowClassOf(control);
  if (name == "ComboBox")
    return code == kSelectionChange ? NvxChangeHook::ComboBoxSelChange : NvxChangeHook::ComboBoxEditChange;
  if (name == "ListBox" && code == kSelectionChange) return NvxChangeHook::ListBoxSelChange;
  return NvxChangeHook::None;
}

INvxDialogHost* NvxDialogHostOf(QWidget* window) { return partOf<INvxDialogHost>(window); }

INvxDialogFormView* NvxDialogFormViewOf(QWidget* window) { return partOf<INvxDialogFormView>(window); }
