#include "Nvx/Dll/dialogs/NvxDialogParts.h"

#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

namespace {

// The window itself, or the object tied to its handle.
template <class Part>
Part* partOf(QWidget* window) {
  if (!window) return nullptr;
  if (auto* part = dynamic_cast<Part*>(window)) return part;
  return dynamic_cast<Part*>(CWnd::FromHandlePermanent(platform::ui::windowHandle(window)));
}

}  // namespace

INvxDialogHost* NvxDialogHostOf(QWidget* window) { return partOf<INvxDialogHost>(window); }

INvxDialogFormView* NvxDialogFormViewOf(QWidget* window) { return partOf<INvxDialogFormView>(window); }
